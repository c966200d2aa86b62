#include "outcome.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_texts.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"

namespace quorl::cli {
namespace {

namespace st = quorl::status;

constexpr std::string_view kTimeLabel = texts::kExecutionTime;

// The files a run writes for a person or a program to read, with their
// labels; the scratch files, the progress file and the stop-request file
// are not among them.
struct Output {
  int record;
  const char* label;
};
constexpr std::array<Output, 15> kOutputs{{{rec::ECHOFILE, "echo"},
                                           {rec::RESFILE, "results"},
                                           {rec::SUMFILE, "summary"},
                                           {rec::PLOTFILE, "plot"},
                                           {rec::RUNFILE, "run log"},
                                           {rec::STATFILE, "status"},
                                           {rec::RESDATA, "results data"},
                                           {rec::AXCURVES, "axial curves"},
                                           {rec::EQSTFFILE, "pile stiffness"},
                                           {rec::CAPKFILE, "cap stiffness"},
                                           {rec::ITERDUMP, "iterations"},
                                           {rec::LSTABLE, "load-movement"},
                                           {rec::GRAFFILE, "graphics"},
                                           {rec::STFDUMP, "stiffness dump"},
                                           {rec::CAPSUMF, "cap summary"}}};

// The outputs in the order the engine opens them at the start of a run,
// then those it empties there: the first that cannot be written is the
// one that refused the run.
constexpr std::array<int, 12> kStartOutputs{rec::ECHOFILE, rec::RESFILE,  rec::SUMFILE,  rec::PLOTFILE,
                                            rec::RUNFILE,  rec::STATFILE, rec::RESDATA,  rec::AXCURVES,
                                            rec::ITERDUMP, rec::LSTABLE,  rec::STFDUMP,  rec::CAPSUMF};
constexpr std::array<int, 7> kLaterOutputs{rec::FLEXSCR,  rec::DOFSCR,  rec::PILESCR, rec::EQSTFFILE,
                                           rec::CAPKFILE, rec::WARNSCR, rec::GRAFFILE};

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The final message at the end of the runtime file: the records between the
// last blank record and the timing report.  Empty when it is not there.
std::vector<std::string> finalMessageOf(const fs::path& runtime) {
  const auto lines = readLines(runtime);
  std::size_t end = lines.size();
  while (end > 0 && !lines[end - 1].starts_with(kTimeLabel)) --end;
  if (end == 0) return {};
  std::size_t begin = end - 1;
  while (begin > 0 && !isBlank(lines[begin - 1])) --begin;
  if (begin == 0) return {};
  std::vector<std::string> msg;
  for (std::size_t i = begin; i < end - 1; ++i) msg.push_back(trimRight(lines[i]));
  return msg;
}

// The lines of the code's message in the engine's table.
std::vector<std::string> messageOfCode(std::int32_t code) {
  std::vector<std::string> msg;
  if (code != st::COMPLETED && code != st::STOPPED) msg.emplace_back(st::kErrorLine);
  if (const auto* m = st::messageOf(code)) {
    msg.emplace_back(m->line1);
    if (!m->line2.empty()) msg.emplace_back(m->line2);
  } else {
    msg.push_back("    " + std::to_string(code) + ", UNKNOWN CODE");
  }
  return msg;
}

// The lines after the code's message in the runtime file's final message:
// what the engine added about the fault.  False when the final message is
// not the code's (a runtime file that could not be written to the end).
bool detailOf(const std::vector<std::string>& final, const std::vector<std::string>& expected,
              std::vector<std::string>& detail) {
  if (final.size() < expected.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (trim(final[i]) != trim(expected[i])) return false;
  for (std::size_t i = expected.size(); i < final.size(); ++i) detail.push_back(printable(trim(final[i])));
  return true;
}

std::string fileReason(const fs::path& p, int error) { return p.string() + ": " + std::strerror(error); }

// Why the input file cannot be read, as the engine found it.
std::vector<std::string> inputFault(const Job& job) {
  const fs::path in = job.file(rec::INPFILE);
  if (in.empty()) return {};
  struct stat s {};
  if (::stat(in.c_str(), &s) != 0) return {fileReason(in, errno)};
  if (S_ISDIR(s.st_mode)) return {fileReason(in, EISDIR)};
  const int fd = ::open(in.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {fileReason(in, errno)};
  ::close(fd);
  return {};
}

// The system's reason why the output cannot be opened for writing, 0 when
// it can; nothing is created or changed.
int notWritable(const fs::path& p, bool mayBeCreated) {
  struct stat s {};
  if (::stat(p.c_str(), &s) != 0) {
    if (!mayBeCreated) return 0;
    const fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    struct stat d {};
    if (::stat(parent.c_str(), &d) != 0) return errno;
    if (!S_ISDIR(d.st_mode)) return ENOTDIR;
    return ::access(parent.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
  }
  if (S_ISDIR(s.st_mode)) return EISDIR;
  const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// The output that refused a run before the engine wrote anything.
std::vector<std::string> outputFault(const Job& job) {
  for (int r : kStartOutputs)
    if (const fs::path p = job.file(r); !p.empty())
      if (const int e = notWritable(p, true)) return {fileReason(p, e)};
  for (int r : kLaterOutputs)
    if (const fs::path p = job.file(r); !p.empty())
      if (const int e = notWritable(p, false)) return {fileReason(p, e)};
  return {};
}

// "NAME: REASON" split at its last ": ".
bool splitFileLine(const std::string& line, std::string& name, std::string& reason) {
  const auto at = line.rfind(": ");
  if (at == std::string::npos || at == 0) return false;
  name = line.substr(0, at);
  reason = line.substr(at + 2);
  return true;
}

// The error stream's lines for a run that ended with an error code:
// "quorl: FILE:LINE: message" where the input line is known, "quorl: FILE:
// message" for a file that could not be read or written.
std::vector<std::string> errorLines(const Job& job, std::int32_t code, const std::vector<std::string>& message,
                                    std::vector<std::string> detail) {
  std::vector<std::string> text;
  for (const auto& l : message)
    if (trim(l) != trim(st::kErrorLine)) text.push_back(trim(l));
  const std::string what = join(text, " ");
  const std::string tag = " [status " + std::to_string(code) + "]";
  std::vector<std::string> out;

  if (code == st::INPUT_ERROR && !detail.empty()) {
    // "INPUT DATA FILE, LINE n, SECTION s" or "INPUT DATA FILE ENDS AFTER LINE n, SECTION s".
    constexpr std::string_view kAt = texts::kInputLine;
    constexpr std::string_view kEnds = texts::kInputEnds;
    std::string& first = detail.front();
    const bool at = first.starts_with(kAt);
    const bool ends = first.starts_with(kEnds);
    if (at || ends) {
      const std::size_t from = (at ? kAt : kEnds).size();
      const long line = std::strtol(first.c_str() + from, nullptr, 10);
      const std::size_t comma = first.find(", ", from);
      if (at) first = comma == std::string::npos ? std::string() : first.substr(comma + 2);
      else first = "THE FILE" + first.substr(texts::kInputFile.size());
      out.push_back(job.inputShown + ":" + std::to_string(line) + ": " + what + ": " + join(detail, "; ") + tag);
      return out;
    }
  }
  if (code == st::FILE_NOT_OPENED || code == st::INPUT_MISSING) {
    std::vector<std::string> rest;
    for (const auto& l : detail) {
      std::string name, reason;
      if (splitFileLine(l, name, reason)) out.push_back(name + ": " + what + ": " + reason + tag);
      else rest.push_back(l);
    }
    if (!rest.empty() || out.empty()) out.push_back(what + (rest.empty() ? "" : ": " + join(rest, "; ")) + tag);
    return out;
  }
  out.push_back(what + (detail.empty() ? "" : ": " + join(detail, "; ")) + tag);
  return out;
}

// The files that the run could not write to the end: the final message of
// a write error names them, one "FILE: reason" line each.
std::vector<fs::path> unwrittenFiles(const Job& job, std::int32_t code, const std::vector<std::string>& detail) {
  std::vector<fs::path> files;
  if (code != st::FILE_NOT_OPENED) return files;
  for (const auto& l : detail) {
    std::string name, reason;
    if (splitFileLine(l, name, reason)) {
      const fs::path p = fs::path(name).is_absolute() ? fs::path(name) : job.dir / name;
      files.push_back(p.lexically_normal());
    }
  }
  return files;
}

// The last line of the console: how many of the job's analyses completed,
// and what became of the others.
std::string countLine(const RunAnalyses& a, std::int32_t code) {
  std::string line = std::to_string(a.completed) + " of " + std::to_string(a.defined) + " analyses completed";
  if (a.notPerformed > 0) line += ", " + std::to_string(a.notPerformed) + " not performed";
  const int failed = code == st::COMPLETED ? a.failed + a.unfinished : a.failed;
  if (failed > 0) line += ", " + std::to_string(failed) + " failed";
  if (code == st::STOPPED) line += ", the run was stopped";
  else if (code != st::COMPLETED) line += ", the run ended on an error";
  return line;
}

}  // namespace

int showOutcome(const Job& job, std::int32_t code, bool started, const JobPlan& plan) {
  const fs::path runtime = job.file(rec::RUNFILE);
  const auto expected = messageOfCode(code);
  std::vector<std::string> final = started ? finalMessageOf(runtime) : std::vector<std::string>{};
  std::vector<std::string> detail;
  const bool told = started && detailOf(final, expected, detail);
  if (!told) {
    final = expected;
    if (!started && code == st::INPUT_MISSING) detail = inputFault(job);
    if (!started && code == st::FILE_NOT_OPENED) detail = outputFault(job);
  }

  if (code == st::COMPLETED || code == st::STOPPED) {
    for (const auto& m : final) std::printf("%s\n", printable(m).c_str());
  } else {
    for (const auto& l : errorLines(job, code, expected, detail)) complain(l);
    if (started && !told) complain(runtime.string() + ": the run log does not hold the run's final message");
  }

  int status = code < 0 || code > 255 ? 255 : code;
  if (started) {
    const RunAnalyses a = analysesOf(job, plan, code);
    // A file that a write error cut short is no file the run wrote.
    const std::vector<fs::path> unwritten = unwrittenFiles(job, code, detail);
    auto whole = [&](const fs::path& p) {
      std::error_code ec;
      if (p.empty() || !fs::is_regular_file(p, ec) || fs::file_size(p, ec) == 0) return false;
      const fs::path n = p.lexically_normal();
      return std::find(unwritten.begin(), unwritten.end(), n) == unwritten.end() && !(!told && n == runtime.lexically_normal());
    };
    bool heading = false;
    auto list = [&](const char* label, const fs::path& p) {
      if (!whole(p)) return;
      if (!heading) std::printf("\nFiles written:\n");
      heading = true;
      std::printf("  %-15s %s\n", label, printable(p.string()).c_str());
    };
    for (const auto& o : kOutputs) list(o.label, job.file(o.record));
    for (const auto& f : a.plateFiles) list(f.label, f.path);
    if (a.loop) {
      std::printf("\n");
      for (const auto& o : a.listed) std::printf("  %s\n", describe(o).c_str());
      std::printf("%s\n", countLine(a, code).c_str());
      // A run that ended normally with analyses that did not complete says
      // so by a status of its own.
      if (code == st::COMPLETED && a.failed + a.unfinished > 0) status = kAnalysesFailedStatus;
    }
  }
  std::fflush(stdout);
  return status;
}

}  // namespace quorl::cli
