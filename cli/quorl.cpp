// quorl: the command-line front end of the QUORL pile-group engine.
//
// "quorl run JOB.inp" names the job's files after the input in its folder,
// writes the run-control file Names.dat there and runs the job; "quorl run
// --names DIR" runs the Names.dat of DIR as it stands.  The engine runs on a
// worker thread while the main thread shows the latest message of the
// progress file and turns Ctrl-C into a stop request on the stop-request
// file, the only channel the engine listens to during a run.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "control/iquorl.h"
#include "model/status_codes.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  quorl run JOB.inp       run the job of the input file JOB.inp\n"
    "  quorl run --names DIR   run the job that DIR/Names.dat names, as it stands\n"
    "  quorl --help            show this text\n"
    "\n"
    "run JOB.inp writes Names.dat in the input's folder, naming the job's files\n"
    "after the input (JOB.echo, JOB.out, JOB.sum, JOB.plt, JOB.run, ...), and\n"
    "removes a stop-request file JOB.stop left by an earlier run.  run --names\n"
    "writes and removes nothing: a stop-request file that holds 1 stops the run\n"
    "at its first check.\n"
    "\n"
    "While the job runs the engine's latest progress message is shown.  Ctrl-C\n"
    "(or SIGTERM) asks the engine to stop at its next check; the run then ends\n"
    "with its usual reports.\n"
    "\n"
    "Exit status:\n"
    "  0      the analysis completed\n"
    "  4      the analysis was stopped on request\n"
    "  other  the engine's error code (see the final message); a code below 0\n"
    "         or above 255 gives 255\n"
    "  1      the job was refused before the engine was called\n"
    "  2      bad usage\n";

constexpr int kRecords = 26;
constexpr std::size_t kMaxName = 256;
constexpr int kInputRecord = 5;
constexpr int kRuntimeRecord = 10;
constexpr int kProgressRecord = 13;
constexpr int kStopRecord = 18;

// Extensions of the files of records 6 to 26, after the input's stem.
constexpr std::array<std::string_view, kRecords - kInputRecord> kExtensions{
    ".echo", ".out", ".sum", ".plt", ".run", ".sta",  ".rdat", ".prog", ".axc",  ".flx", ".dof",
    ".pscr", ".stop", ".eqk", ".capk", ".wscr", ".itr", ".lst",  ".gra",  ".stfd", ".csum"};

// Records 1 to 4: version, banner lines.
constexpr std::array<std::string_view, 4> kHeader{"0.1.0", "QUORL pile-group foundation analysis",
                                                  "Command-line front end", "quorl"};

struct Report {
  int record;
  const char* label;
};
constexpr std::array<Report, 5> kReports{{{6, "echo"}, {7, "results"}, {8, "summary"}, {9, "plot"}, {10, "run log"}}};

constexpr std::string_view kTimeLabel = "     Execution Time    :";

volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int) { g_stopSignal = 1; }

void complain(const std::string& text) { std::fprintf(stderr, "quorl: %s\n", text.c_str()); }

std::string trimRight(std::string s, std::string_view blanks = " ") {
  s.erase(s.find_last_not_of(blanks) + 1);
  return s;
}

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::vector<std::string> readLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// Replaces the file's content.
bool writeWhole(const fs::path& p, std::string_view content) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 && ok;
}

// A job as the front end sees it: its folder and the records of its
// Names.dat, the file names without their trailing blanks.
struct Job {
  fs::path dir;
  std::vector<std::string> records = std::vector<std::string>(kRecords);

  // The file of a record, or an empty path when the record is blank.
  fs::path file(int record) const {
    const std::string& name = records[static_cast<std::size_t>(record - 1)];
    return name.empty() ? fs::path() : dir / name;
  }
};

// Why a name cannot stand as a record of Names.dat, or nullptr.
const char* nameProblem(const std::string& name) {
  if (name.size() > kMaxName) return "is longer than 256 characters";
  if (name.back() == ' ') return "ends with a blank";
  if (name.find_first_of("\r\n") != std::string::npos) return "holds a line break";
  return nullptr;
}

// The job of "run JOB.inp": names its files, writes its Names.dat and clears
// a stop request left over from an earlier run.
std::optional<Job> prepareInput(const std::string& arg) {
  std::error_code ec;
  const fs::path input = fs::absolute(arg, ec);
  if (ec || !fs::exists(input, ec)) {
    complain("input file " + arg + " does not exist");
    return std::nullopt;
  }
  if (!fs::is_regular_file(input, ec)) {
    complain(arg + " is not a regular file");
    return std::nullopt;
  }
  Job job;
  job.dir = fs::canonical(input.parent_path(), ec);
  if (ec) {
    complain("cannot resolve the folder of " + arg + ": " + ec.message());
    return std::nullopt;
  }
  const std::string name = input.filename().string();
  const std::string stem = input.stem().string();
  for (std::size_t i = 0; i < kHeader.size(); ++i) job.records[i] = kHeader[i];
  job.records[kInputRecord - 1] = name;
  for (std::size_t i = 0; i < kExtensions.size(); ++i)
    job.records[kInputRecord + i] = stem + std::string(kExtensions[i]);

  for (int r = kInputRecord; r <= kRecords; ++r) {
    const std::string& n = job.records[static_cast<std::size_t>(r - 1)];
    if (const char* why = nameProblem(n)) {
      complain("the file name \"" + n + "\" " + why + "; rename the input file");
      return std::nullopt;
    }
    if (r > kInputRecord && n == name) {
      complain("the input file " + name + " has the name of one of the job's own files; rename it");
      return std::nullopt;
    }
  }
  if (name == "Names.dat") {
    complain("the input file cannot be named Names.dat, the run-control file; rename it");
    return std::nullopt;
  }

  std::string names;
  for (const auto& rec : job.records) names += rec + '\n';
  if (!writeWhole(job.dir / "Names.dat", names)) {
    complain("cannot write " + (job.dir / "Names.dat").string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  const fs::path stop = job.file(kStopRecord);
  fs::remove(stop, ec);
  if (ec) {
    complain("cannot remove the stop-request file " + stop.string() + ": " + ec.message());
    return std::nullopt;
  }
  return job;
}

// The job of "run --names DIR", read from its Names.dat as the engine reads
// it.  A missing or short Names.dat leaves records blank: the engine reports it.
std::optional<Job> prepareFolder(const std::string& arg) {
  std::error_code ec;
  Job job;
  job.dir = fs::canonical(fs::absolute(arg, ec), ec);
  if (ec || !fs::is_directory(job.dir, ec)) {
    complain("job folder " + arg + " does not exist or is not a folder");
    return std::nullopt;
  }
  const auto lines = readLines(job.dir / "Names.dat");
  for (std::size_t i = 0; i < lines.size() && i < job.records.size(); ++i)
    job.records[i] = i + 1 < kInputRecord ? lines[i] : trimRight(lines[i].substr(0, kMaxName));
  return job;
}

// The progress message on one line: the file's records trimmed and joined;
// empty while the file is absent or empty.
std::string progressMessage(const fs::path& p) {
  std::string msg;
  for (const auto& line : readLines(p)) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    if (!msg.empty()) msg += ' ';
    msg += trimRight(line.substr(first), " \t");
  }
  return msg;
}

// The progress display: on a terminal one status line rewritten in place,
// elsewhere one line per message.
class ProgressLine {
 public:
  ProgressLine() : tty_(::isatty(STDOUT_FILENO) == 1) {}

  void show(std::string msg) {
    if (tty_) {
      winsize ws{};
      if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 && msg.size() >= ws.ws_col)
        msg.resize(ws.ws_col - 1u);
      std::printf("\r%s\x1b[K", msg.c_str());
      open_ = true;
    } else {
      std::printf("%s\n", msg.c_str());
    }
    std::fflush(stdout);
  }

  // Ends the status line so that other output starts on a line of its own.
  void end() {
    if (!open_) return;
    std::fputc('\n', stdout);
    std::fflush(stdout);
    open_ = false;
  }

 private:
  bool tty_;
  bool open_ = false;
};

sigset_t stopSignals() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  return s;
}

// Ctrl-C and SIGTERM only raise a flag; a signal ignored at the start (a
// job started in the background) stays ignored.  The main thread takes them
// even when it was started with them blocked.
void catchStopSignals() {
  for (int sig : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(sig, &sa, nullptr);
  }
  const sigset_t s = stopSignals();
  ::pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

// What identifies one writing of a file.
struct FileState {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long sec = 0;
  long nsec = 0;

  bool operator==(const FileState&) const = default;
};

FileState stateOf(const fs::path& p) {
  struct stat st {};
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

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

// The final message the engine writes for the code, for runs that wrote no file.
std::vector<std::string> messageOfCode(std::int32_t code) {
  namespace st = quorl::status;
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

int runJob(const Job& job) {
  std::error_code ec;
  fs::current_path(job.dir, ec);
  if (ec) {
    complain("cannot enter the job folder " + job.dir.string() + ": " + ec.message());
    return 1;
  }
  const fs::path progress = job.file(kProgressRecord);
  const fs::path stop = job.file(kStopRecord);
  const fs::path runtime = job.file(kRuntimeRecord);
  const FileState runtimeBefore = stateOf(runtime);

  ProgressLine line;
  bool stopAsked = false;
  // Passes a stop signal on to the engine, once.
  auto forwardStop = [&] {
    if (!g_stopSignal || stopAsked || stop.empty()) return;
    stopAsked = true;
    line.end();
    if (writeWhole(stop, "1\n"))
      std::fputs("quorl: stop requested; the analysis stops at its next check\n", stderr);
    else
      complain("cannot write the stop-request file " + stop.string() + ": " + std::strerror(errno));
  };
  // Without a stop-request file a stop cannot be asked for: Ctrl-C then ends
  // the program as usual.
  if (!stop.empty()) catchStopSignals();
  forwardStop();  // a stop asked for before the start ends the run at its first check

  std::atomic<bool> done{false};
  std::int32_t code = 0;
  std::thread worker([&] {
    const sigset_t s = stopSignals();
    ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
    code = IQUORL(2);
    done.store(true);
  });
  std::string shown;
  for (;;) {
    const bool finished = done.load();
    if (!finished) forwardStop();
    if (!progress.empty()) {
      std::string msg = progressMessage(progress);
      if (!msg.empty() && msg != shown) {
        shown = msg;
        line.show(std::move(msg));
      }
    }
    if (finished) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  worker.join();
  line.end();

  // A run refused before it opened its files leaves the runtime file as it
  // was, and the reports found there are an earlier run's.
  const bool wroteRuntime = stateOf(runtime) != runtimeBefore;
  auto msg = wroteRuntime ? finalMessageOf(runtime) : std::vector<std::string>{};
  if (msg.empty()) msg = messageOfCode(code);
  for (const auto& m : msg) std::printf("%s\n", m.c_str());
  if (wroteRuntime) {
    bool heading = false;
    for (const auto& r : kReports) {
      const fs::path p = job.file(r.record);
      if (p.empty() || !fs::is_regular_file(p, ec)) continue;
      if (!heading) std::printf("\nReports:\n");
      heading = true;
      std::printf("  %-8s %s\n", r.label, p.c_str());
    }
  }
  std::fflush(stdout);
  return code < 0 || code > 255 ? 255 : code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::optional<Job> job;
  if (args.size() == 2 && args[0] == "run" && !args[1].starts_with("-")) {
    job = prepareInput(args[1]);
  } else if (args.size() == 3 && args[0] == "run" && args[1] == "--names") {
    job = prepareFolder(args[2]);
  } else {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return job ? runJob(*job) : 1;
}
