#include <array>
#include <string>

#include "control/run.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"

namespace quorl::control {
namespace {

constexpr const char* kTimeLabel = "     Execution Time    :";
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

}  // namespace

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
  const std::int32_t code = status;
  io.writeFree(unit::RUNFILE, {"    "});
  writeStatusMessage(job, code);
  io.flush(unit::RUNFILE);
  PRTTIME(job);
  if (code == status::STOPPED) {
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
  static constexpr std::array<int, 15> kClosed{unit::INPFILE,  unit::RESFILE,  unit::ECHOFILE, unit::SUMFILE,
                                               unit::PLOTFILE, unit::RUNFILE,  unit::STATFILE, unit::RESDATA,
                                               unit::FLEXSCR,  unit::AXCURVES, unit::ITERDUMP, unit::LSTABLE,
                                               unit::GRAFFILE, unit::STFDUMP,  unit::CAPSUMF};
  for (int u : kClosed) io.close(u);
}

}  // namespace quorl::control
