// quorl: the command-line front end of the QUORL pile-group engine.
//
// "quorl run JOB.inp" names the job's files after the input in its folder,
// writes the run-control file Names.dat there and runs the job; "quorl run
// --names DIR" runs the Names.dat of DIR as it stands.  A run holds a lock
// on the folder's Names.dat from before it writes it until it has shown
// the outcome, so two runs in one folder take turns.  The engine runs on a
// worker thread while the main thread shows the latest message of the
// progress file and turns Ctrl-C into a stop request on the stop-request
// file, the only channel the engine listens to during a run.

#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <omp.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "control/iquorl.h"
#include "job.hpp"
#include "outcome.hpp"

namespace {

using namespace quorl::cli;

constexpr const char* kUsage =
    "Usage:\n"
    "  quorl run JOB.inp       run the job of the input file JOB.inp\n"
    "  quorl run -- JOB.inp    the same, for an input whose name begins with '-'\n"
    "  quorl run --names DIR   run the job that DIR/Names.dat names, as it stands\n"
    "  quorl run --threads N JOB.inp   the same on N processors (also -j N)\n"
    "  quorl run --help        show the options of run\n"
    "  quorl --version         show the version\n"
    "  quorl --help            show this text\n"
    "\n";

constexpr const char* kExitStatus =
    "Exit status:\n"
    "  0      the run completed, and every analysis of the job completed or\n"
    "         was not performed as the input asks\n"
    "  100    the run completed, but analyses did not: they are listed, and the\n"
    "         last line says how many failed\n"
    "  4      the run was stopped on request\n"
    "  other  the engine's status code (the message says what went wrong); a\n"
    "         code below 0 or above 255 gives 255\n"
    "  1      the job was refused before the engine was called\n"
    "  2      bad usage\n"
    "The table of every status code stands in README.md, under \"Exit statuses\".\n";

constexpr const char* kRunUsage =
    "Usage:\n"
    "  quorl run JOB.inp\n"
    "  quorl run -- JOB.inp\n"
    "  quorl run --names DIR\n"
    "  quorl run --threads N (or -j N) JOB.inp, or --names DIR\n"
    "\n"
    "run JOB.inp writes Names.dat in the input's folder, naming the job's files\n"
    "after the input (JOB.echo, JOB.out, JOB.sum, JOB.plt, JOB.run, ...), and\n"
    "removes a stop-request file JOB.stop left by an earlier run.  run --names\n"
    "runs the files that DIR/Names.dat names; a stop request (1) left in its\n"
    "stop-request file is cleared first.  \"--\" ends the options, so that an\n"
    "input file whose name begins with \"-\" can be named.\n"
    "\n"
    "A run waits while another run holds the folder's Names.dat.  Every file\n"
    "the job names starts the run empty, and the plate files of a flexible cap\n"
    "that an earlier run of the job left (JOB.LCnnn.plate.*, JOB.CBnnn.plate.*,\n"
    "JOB.plate.trc) are removed; the files the run wrote are listed at the end\n"
    "(with the plate files), then every analysis that did not complete, and\n"
    "the count of the job's analyses that did (a flexible-cap analysis\n"
    "completes when its plate run reaches the full load, and fails, with the\n"
    "reason, when its deck fails its checks or its plate run stops short of\n"
    "the full load).  An analysis whose piles went past their axial or torsional\n"
    "capacity is named as well (\"completed, piles may fail in bearing: see\n"
    "JOB.out\").  An input file that is not text is refused.\n"
    "\n"
    "--threads N (-j N) makes N the number of processors the engine counts for\n"
    "this run, as OMP_NUM_THREADS=N does (without either, the runtime's count):\n"
    "a load case whose thread field in the input is 0 then runs on N less 2\n"
    "threads (less 1 when N is 2 or 3, 1 when N is 1), one that asks for more\n"
    "than N threads on N.  The reports are the same at any N.\n"
    "\n"
    "While the job runs the engine's latest progress message is shown.  Ctrl-C\n"
    "(or SIGTERM) asks the engine to stop at its next check; the run then ends\n"
    "with its usual reports.  A closed output (quorl run JOB.inp | head) and\n"
    "a file size limit do not end the run: a file that cannot be written to\n"
    "its end ends it with status 43, naming the file, and is not listed.\n"
    "Errors go to the error stream as \"quorl: FILE:LINE: message\" where the\n"
    "line is known, \"quorl: FILE: message\" for a file.\n"
    "\n";

volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int) { g_stopSignal = 1; }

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
  return printable(msg);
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

int runJob(Job& job, int threads) {
  std::error_code ec;
  fs::current_path(job.dir, ec);
  if (ec) {
    complain(job.dir.string() + ": cannot enter the job folder: " + ec.message());
    return 1;
  }
  const fs::path progress = job.file(quorl::rec::PROGFILE);
  const fs::path stop = job.file(quorl::rec::STOPFILE);
  const fs::path runtime = job.file(quorl::rec::RUNFILE);
  const FileState runtimeBefore = stateOf(runtime);
  // The progress file still shows an earlier run's last message until the
  // engine writes its first one.
  const FileState progressBefore = stateOf(progress);
  // What the job will run, from its input tables; the plate files of an
  // earlier run of it are cleared, so that those found at the end are this
  // run's.
  const JobPlan plan = planOf(job);
  if (!removeEarlierPlateFiles(job)) return 1;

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
      complain(stop.string() + ": cannot write the stop-request file: " + std::strerror(errno));
  };
  // Without a stop-request file a stop cannot be asked for: Ctrl-C then ends
  // the program as usual.
  if (!stop.empty()) catchStopSignals();
  forwardStop();  // a stop asked for before the start ends the run at its first check

  // The progress is looked at every 100 ms, and at once when the engine
  // ends: a short job is not kept waiting for the next look.
  std::mutex doneMutex;
  std::condition_variable doneSignal;
  bool done = false;
  std::int32_t code = 0;
  std::thread worker([&] {
    const sigset_t s = stopSignals();
    ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
    // The engine counts the processors of the thread that calls it.
    if (threads > 0) omp_set_num_threads(threads);
    code = IQUORL(2);
    {
      const std::lock_guard<std::mutex> lock(doneMutex);
      done = true;
    }
    doneSignal.notify_all();
  });
  std::string shown;
  bool fresh = false;
  for (;;) {
    bool finished = false;
    {
      const std::lock_guard<std::mutex> lock(doneMutex);
      finished = done;
    }
    if (!finished) forwardStop();
    if (!progress.empty()) {
      fresh = fresh || stateOf(progress) != progressBefore;
      std::string msg = fresh ? progressMessage(progress) : std::string();
      if (!msg.empty() && msg != shown) {
        shown = msg;
        line.show(std::move(msg));
      }
    }
    if (finished) break;
    std::unique_lock<std::mutex> lock(doneMutex);
    doneSignal.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; });
  }
  worker.join();
  line.end();
  // The engine released the folder's lock when it closed Names.dat.
  job.lock.retake();
  return showOutcome(job, code, stateOf(runtime) != runtimeBefore, plan);
}

// A mistake on the command line: what was wrong, then the usage.
int usageError(const std::string& what) {
  complain(what);
  std::fputs(kUsage, stderr);
  std::fputs(kExitStatus, stderr);
  return 2;
}

// The processor count of --threads N: a whole number from 1 to
// kMaxThreads, 0 when the text is none.
constexpr int kMaxThreads = 1024;

int threadCount(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 4) return 0;
  const int n = std::stoi(text);
  return n >= 1 && n <= kMaxThreads ? n : 0;
}

int runCommand(const std::vector<std::string>& args) {
  std::vector<std::string> inputs;
  std::vector<std::string> folders;
  int threads = 0;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool longForm = a.starts_with("--threads=");
    const bool shortForm = a.size() > 2 && a.starts_with("-j") && !a.starts_with("--");
    if (options && (a == "--threads" || a == "-j" || longForm || shortForm)) {
      const std::string option = longForm ? "--threads" : shortForm ? "-j" : a;
      std::string value;
      if (longForm) value = a.substr(10);
      else if (shortForm) value = a.substr(2);
      else if (i + 1 < args.size()) value = args[++i];
      else return usageError(option + " needs a number of processors");
      threads = threadCount(value);
      if (threads == 0)
        return usageError(option + " takes a whole number of processors from 1 to " + std::to_string(kMaxThreads) +
                          ", not '" + value + "'");
    } else if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      std::fputs(kRunUsage, stdout);
      std::fputs(kExitStatus, stdout);
      return 0;
    } else if (options && a == "--names") {
      if (i + 1 == args.size()) return usageError("--names needs a folder");
      folders.push_back(args[++i]);
    } else if (options && a.size() > 1 && a[0] == '-') {
      return usageError("unknown option '" + a + "' of run");
    } else {
      inputs.push_back(a);
    }
  }
  if (!folders.empty() && !inputs.empty()) return usageError("run takes an input file or --names DIR, not both");
  if (folders.size() > 1) return usageError("run takes one --names folder, got " + std::to_string(folders.size()));
  if (inputs.size() > 1) return usageError("run takes one input file, got " + std::to_string(inputs.size()));
  if (folders.empty() && inputs.empty()) return usageError("run needs an input file or --names DIR");
  Job job;
  const bool ready = folders.empty() ? prepareInput(inputs.front(), job) : prepareFolder(folders.front(), job);
  return ready ? runJob(job, threads) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed console (quorl run JOB.inp | head -1) and a file size limit
  // never end a run: the write that meets them fails instead, a report's
  // write error ends the run with its status and the file's name, and a
  // console that is gone is no longer written to.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usageError("no command given");
  const std::string& command = args[0];
  if (args.size() == 1 && (command == "--help" || command == "-h")) {
    std::fputs(kUsage, stdout);
    std::fputs(kExitStatus, stdout);
    return 0;
  }
  if (args.size() == 1 && command == "--version") {
    std::printf("quorl %s\n", QUORL_VERSION);
    return 0;
  }
  if (command == "run") return runCommand(std::vector<std::string>(args.begin() + 1, args.end()));
  if (command.starts_with("-")) return usageError("unknown option '" + command + "'");
  return usageError("unknown command '" + command + "'");
}
