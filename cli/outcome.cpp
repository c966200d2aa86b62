#include "outcome.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/status_codes.hpp"

namespace quorl::cli {
namespace {

namespace st = quorl::status;

constexpr std::string_view kTimeLabel = "     Execution Time    :";

// The files a run writes for a person or a program to read, with their
// labels; the scratch files, the progress file and the stop-request file
// are not among them.
struct Output {
  int record;
  const char* label;
};
constexpr std::array<Output, 15> kOutputs{{{6, "echo"},
                                           {7, "results"},
                                           {8, "summary"},
                                           {9, "plot"},
                                           {10, "run log"},
                                           {11, "status"},
                                           {12, "results data"},
                                           {14, "axial curves"},
                                           {19, "pile stiffness"},
                                           {20, "cap stiffness"},
                                           {22, "iterations"},
                                           {23, "load-movement"},
                                           {24, "graphics"},
                                           {25, "stiffness dump"},
                                           {26, "cap summary"}}};

// The outputs in the order the engine opens them at the start of a run,
// then those it empties there: the first that cannot be written is the
// one that refused the run.
constexpr std::array<int, 12> kStartOutputs{6, 7, 8, 9, 10, 11, 12, 14, 22, 23, 25, 26};
constexpr std::array<int, 7> kLaterOutputs{15, 16, 17, 19, 20, 21, 24};

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// The text with its runs of blanks made single.
std::string collapsed(std::string_view s) {
  std::string out;
  for (char c : trim(s)) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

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
  const fs::path in = job.file(kInputRecord);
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
    constexpr std::string_view kAt = "INPUT DATA FILE, LINE ";
    constexpr std::string_view kEnds = "INPUT DATA FILE ENDS AFTER LINE ";
    std::string& first = detail.front();
    const bool at = first.starts_with(kAt);
    const bool ends = first.starts_with(kEnds);
    if (at || ends) {
      const std::size_t from = (at ? kAt : kEnds).size();
      const long line = std::strtol(first.c_str() + from, nullptr, 10);
      const std::size_t comma = first.find(", ", from);
      if (at) first = comma == std::string::npos ? std::string() : first.substr(comma + 2);
      else first = "THE FILE" + first.substr(std::string_view("INPUT DATA FILE").size());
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

// ---- Analyses ---------------------------------------------------------------

struct Names {
  std::map<int, std::string> cases, combs;
};

// The names of the load cases and combinations, from the echo of the input.
Names namesFromEcho(const fs::path& echo) {
  Names n;
  int c = 0, m = 0;
  bool comb = false;
  auto numberAfterColon = [](const std::string& t) {
    const auto at = t.find(':');
    return at == std::string::npos ? 0 : std::atoi(t.c_str() + at + 1);
  };
  for (const auto& line : readLines(echo)) {
    const std::string t = trim(line);
    if (t.starts_with("LOAD CASE ") && t.find(':') != std::string::npos) {
      c = numberAfterColon(t);
      comb = false;
    } else if (t.starts_with("LOAD COMB. ") && t.find(':') != std::string::npos) {
      m = numberAfterColon(t);
      comb = true;
    } else if (t.starts_with("CASE NAME") && !comb && c > 0) {
      n.cases[c] = printable(trim(t.substr(t.find(':') + 1)));
    } else if (t.starts_with("COMB. NAME") && comb && m > 0) {
      n.combs[m] = printable(trim(t.substr(t.find(':') + 1)));
    }
  }
  return n;
}

struct Analyses {
  bool loop = false;  // the analysis loop began
  int total = 0;
  int completed = 0;
  std::vector<std::string> others;  // every analysis whose status line is not 1
};

// The analyses of the status file: each ends with a numbered status line;
// one that has none was cut short by the end of the run.
Analyses analysesOf(const Job& job) {
  const Names names = namesFromEcho(job.file(kEchoRecord));
  Analyses a;
  enum class Kind { None, Case, Comb, Envelope } kind = Kind::None;
  int number = 0;
  bool pending = false;
  std::string sub;
  auto label = [&] {
    const bool isCase = kind == Kind::Case;
    std::string l = (isCase ? "load case " : "load combination ") + std::to_string(number);
    const auto& table = isCase ? names.cases : names.combs;
    if (auto it = table.find(number); it != table.end() && !it->second.empty()) l += " \"" + it->second + "\"";
    if (!sub.empty()) l += ", " + sub;
    return l;
  };
  auto close = [&] {
    if (!pending) return;
    ++a.total;
    a.others.push_back(label() + ": not finished, the run ended first");
    pending = false;
  };
  for (const auto& line : readLines(job.file(kStatusRecord))) {
    const std::string t = collapsed(line);
    if (t == "COMPUTATION RESULTS") a.loop = true;
    if (t.starts_with("LOAD CASE ENV") || t.starts_with("LOAD COMB. ENV")) {
      close();
      kind = Kind::Envelope;
    } else if (t.starts_with("LOAD CASE :") || t.starts_with("LOAD COMB. :")) {
      close();
      kind = t.starts_with("LOAD CASE") ? Kind::Case : Kind::Comb;
      number = std::atoi(t.c_str() + t.find(':') + 1);
      sub.clear();
    } else if (kind == Kind::Case || kind == Kind::Comb) {
      char* rest = nullptr;
      const long status = std::strtol(t.c_str(), &rest, 10);
      const bool numbered = !t.empty() && rest != t.c_str() && (*rest == ' ' || *rest == '\0');
      if (numbered) {
        ++a.total;
        if (status == 1 || status == 10) ++a.completed;
        if (status != 1) a.others.push_back(label() + ": " + printable(t));
        pending = false;
      } else if (t == "ANALYSIS DUE TO TOTAL LOAD" || t == "ANALYSIS TO NOT RUN") {
        close();
        pending = true;
        sub.clear();
      } else if (t.starts_with("DOF :") || t.starts_with("STIFFNESS ESTIMATION")) {
        // An analysis of a per-DOF run or of a stiffness estimation.
        close();
        pending = true;
        sub = printable(t);
      } else if (t.starts_with("LOAD CASES RESULTS") || t.starts_with("LOAD COMBINATIONS RESULTS")) {
        close();
        kind = Kind::None;
      }
    }
  }
  close();
  return a;
}

}  // namespace

int showOutcome(const Job& job, std::int32_t code, bool started) {
  const fs::path runtime = job.file(kRuntimeRecord);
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
    if (started && !told)
      complain("the run log " + runtime.string() + " does not hold the run's final message");
  }

  if (started) {
    bool heading = false;
    std::error_code ec;
    for (const auto& o : kOutputs) {
      const fs::path p = job.file(o.record);
      if (p.empty() || !fs::is_regular_file(p, ec) || fs::file_size(p, ec) == 0) continue;
      if (!heading) std::printf("\nFiles written:\n");
      heading = true;
      std::printf("  %-15s %s\n", o.label, printable(p.string()).c_str());
    }
    const Analyses a = analysesOf(job);
    if (a.loop) {
      std::printf("\n");
      for (const auto& o : a.others) std::printf("  %s\n", o.c_str());
      std::printf("%d of %d analyses completed\n", a.completed, a.total);
    }
  }
  std::fflush(stdout);
  return code < 0 || code > 255 ? 255 : code;
}

}  // namespace quorl::cli
