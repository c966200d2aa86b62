#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/run.hpp"
#include "model/named_files.hpp"
#include "model/status_codes.hpp"
#include "report/report_texts.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"

namespace quorl::control {
namespace {

constexpr std::string_view kTimeLabel = texts::kExecutionTime;
constexpr const char* kProcLabel = "     Number Processors :";

// The execution-time record for t seconds.
void writeElapsed(model::Job& job, double t) {
  auto& io = job.io;
  const int s = static_cast<int>(t);
  const int ms = static_cast<int>((t - s) * 1000.0);
  const int m = s / 60;
  const int h = m / 60;
  if (t < 1.0) {
    io.write(unit::RUNFILE, "(A24,I5,A3)", {kTimeLabel, static_cast<int>(t * 1000.0), " ms"});
  } else if (t < 60.0) {
    io.write(unit::RUNFILE, "(A24,I5,A4,I5,A3)", {kTimeLabel, s, "sec", ms, " ms"});
  } else if (t < 3600.0) {
    io.write(unit::RUNFILE, "(A24,I5,A4,I5,A4,I5,A3)", {kTimeLabel, m, " min", s - 60 * m, " sec", ms, " ms"});
  } else {
    io.write(unit::RUNFILE, "(A24,I8,A3,I5,A4,I5,A4,I5,A3)",
             {kTimeLabel, h, " hr", m - 60 * h, " min", s - 60 * m, " sec", ms, " ms"});
  }
}

void writeStatusMessage(model::Job& job, std::int32_t code) {
  auto& io = job.io;
  if (code != status::COMPLETED && code != status::STOPPED) io.writeFree(unit::RUNFILE, {status::kErrorLine});
  if (const auto* m = status::messageOf(code)) {
    io.writeFree(unit::RUNFILE, {m->line1});
    if (!m->line2.empty()) io.writeFree(unit::RUNFILE, {m->line2});
  } else {
    io.writeFree(unit::RUNFILE, {"    ", code, ", UNKNOWN CODE"});
  }
  for (const auto& line : job.faultDetail) io.writeFree(unit::RUNFILE, {std::string_view(line)});
}

// Ends the open output units except the runtime file, in the order of the
// end of the run.
constexpr std::array<int, 14> kClosedFirst{unit::INPFILE,  unit::RESFILE,  unit::ECHOFILE, unit::SUMFILE,
                                           unit::PLOTFILE, unit::STATFILE, unit::RESDATA,  unit::FLEXSCR,
                                           unit::AXCURVES, unit::ITERDUMP, unit::LSTABLE,  unit::GRAFFILE,
                                           unit::STFDUMP,  unit::CAPSUMF};

}  // namespace

void endOnFailedOutputs(model::Job& job, std::int32_t& status) {
  std::vector<std::string> lines;
  for (const auto& e : model::kUnitTable) {
    // The input is only read, the stop-request file only read, and the
    // progress file's failures are ignored: the run goes on without it.
    if (e.unit == unit::INPFILE || e.unit == unit::PROGFILE || e.unit == unit::STOPFILE) continue;
    if (const auto* f = job.io.failure(e.unit)) lines.push_back(model::fileFault(f->path, f->error));
  }
  if (lines.empty()) return;
  if (status == status::COMPLETED || status == status::STOPPED) {
    status = status::FILE_NOT_OPENED;
    job.faultDetail = std::move(lines);
    return;
  }
  // An earlier fault keeps its code; the files are named after its reason.
  for (auto& l : lines)
    if (std::find(job.faultDetail.begin(), job.faultDetail.end(), l) == job.faultDetail.end())
      job.faultDetail.push_back(std::move(l));
}

void PRTTIME(model::Job& job) {
  writeElapsed(job, job.timing.TRUN);
  job.io.write(unit::RUNFILE, "(A24,I3,A1,I2)", {kProcLabel, job.timing.NTHMAX, "/", job.timing.NPROCS});
}

void PHASETIME(model::Job& job, std::int32_t /*flag*/) {
  auto& t = job.timing;
  writeElapsed(job, t.TCASE);
  job.io.write(unit::RUNFILE, "(A24,I3,A1,I2)", {kProcLabel, t.NTHUSED, "/", t.NPROCS});
  t.TSERIAL = t.TCASE - t.TPARAL - t.TPRINT;
  job.io.write(unit::RUNFILE, "(A24,F10.3,A4)", {"     Serial processing :", t.TSERIAL, " sec"});
  job.io.write(unit::RUNFILE, "(A24,F10.3,A4)", {"     Paral. processing :", t.TPARAL, " sec"});
  job.io.write(unit::RUNFILE, "(A24,F10.3,A4)", {"     Print. processing :", t.TPRINT, " sec"});
}

void ENDRUN(model::Job& job, std::int32_t& status) {
  auto& io = job.io;
  // A run refused before its files were connected writes nothing.
  if (!job.filesOpen) {
    io.closeAll();
    return;
  }
  // The reports are finished and closed before the final message is
  // written, so that a report that could not be written ends the run with
  // a message that names it; the runtime file, which carries the message,
  // is closed last.
  if (status == status::STOPPED) {
    for (int u : {unit::RESFILE, unit::SUMFILE}) {
      io.writeFree(u, {"     "});
      io.writeFree(u, {"     *** ANALYSIS STOPPED BY USER ***"});
    }
  }
  io.close(unit::CAPSUMF);
  io.write(unit::SUMFILE, R"((/,/,/,/,17X,"*****",5X,"SUMMARY FOR LOAD CASES AND COMBINATIONS ",5X,"*****"))");
  if (io.open(unit::CAPSUMF, job.names.file(rec::CAPSUMF))) {
    std::string text;
    while (io.readText(unit::CAPSUMF, 120, text).ok()) {
      std::size_t last = text.find_last_not_of(' ');
      std::size_t len = last == std::string::npos ? 1 : last + 1;
      io.append(unit::SUMFILE, std::string_view(text).substr(0, len));
      report::PRTEOL(io, unit::SUMFILE);
    }
  }
  for (int u : kClosedFirst) io.close(u);
  endOnFailedOutputs(job, status);

  const std::int32_t code = status;
  io.writeFree(unit::RUNFILE, {"    "});
  writeStatusMessage(job, code);
  io.flush(unit::RUNFILE);
  PRTTIME(job);
  io.close(unit::RUNFILE);
  // A runtime file that could not be written cannot carry its message:
  // the returned status still tells.
  if (io.failure(unit::RUNFILE) && (status == status::COMPLETED || status == status::STOPPED))
    status = status::FILE_NOT_OPENED;
}

}  // namespace quorl::control
