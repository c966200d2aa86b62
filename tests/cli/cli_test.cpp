// End-to-end tests of the command-line front end: the built quorl program is
// started in a temporary job folder and judged by its exit status, its
// output and the files it leaves.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "model/status_codes.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using quorl::test::readFile;
using quorl::test::snapshot;
using quorl::test::TempDir;
using quorl::test::writeFile;

namespace {

constexpr auto kPatience = std::chrono::seconds(60);

struct Outcome {
  int code = -1;  // the exit status; minus the signal number when a signal ended the program
  std::string out;
  std::string err;
};

::testing::AssertionResult holds(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << part << "\" is not in:\n" << text;
}

::testing::AssertionResult lacks(const std::string& text, const std::string& part) {
  if (text.find(part) == std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << part << "\" is in:\n" << text;
}

int statusOf(int wstatus) { return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus); }

// Waits for the process, killing it when it outlives the tests' patience.
int reap(pid_t pid) {
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      ADD_FAILURE() << "quorl did not end in time";
      return -SIGKILL;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return statusOf(wstatus);
}

std::vector<std::string> commandLine(const std::vector<std::string>& args) {
  std::vector<std::string> cmd{QUORL_CLI_PATH};
  cmd.insert(cmd.end(), args.begin(), args.end());
  return cmd;
}

// quorl started in a folder with its output going to files; with `blocked`,
// it starts with those signals blocked, so that a signal sent at once waits
// for the program to take it.
class Quorl {
 public:
  Quorl(const std::vector<std::string>& args, const fs::path& cwd, const sigset_t* blocked = nullptr) {
    const auto cmd = commandLine(args);
    std::vector<char*> argv;
    for (const auto& a : cmd) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int out = ::open((capture_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((capture_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    sigset_t old;
    if (blocked) ::pthread_sigmask(SIG_BLOCK, blocked, &old);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(cwd.c_str()) != 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (blocked) ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(out);
    ::close(err);
  }

  pid_t pid() const { return pid_; }

  Outcome wait() {
    Outcome o;
    o.code = reap(pid_);
    o.out = readFile(capture_ / "out");
    o.err = readFile(capture_ / "err");
    return o;
  }

 private:
  TempDir capture_;
  pid_t pid_ = -1;
};

Outcome quorl(const std::vector<std::string>& args, const fs::path& cwd) { return Quorl(args, cwd).wait(); }

// quorl started with its standard output on a terminal of the given width;
// returns what the terminal received.
Outcome quorlOnTerminal(const std::vector<std::string>& args, const fs::path& cwd, unsigned short columns) {
  Outcome o;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return o;
  }
  winsize ws{};
  ws.ws_row = 24;
  ws.ws_col = columns;
  ::ioctl(master, TIOCSWINSZ, &ws);
  const std::string slave = ::ptsname(master);
  TempDir capture;
  const int err = ::open((capture / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const auto cmd = commandLine(args);
  std::vector<char*> argv;
  for (const auto& a : cmd) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    ::setsid();
    const int tty = ::open(slave.c_str(), O_RDWR);
    if (tty < 0 || ::chdir(cwd.c_str()) != 0 || ::dup2(tty, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
      ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err);
  // The terminal reports an error once the program has closed its side.
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) o.out.append(buf, static_cast<std::size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  ::close(master);
  o.code = reap(pid);
  o.err = readFile(capture / "err");
  return o;
}

const std::vector<std::string> kExtensions{".echo", ".out", ".sum",  ".plt", ".run",  ".sta",  ".rdat",
                                           ".prog", ".axc", ".flx",  ".dof", ".pscr", ".stop", ".eqk",
                                           ".capk", ".wscr", ".itr", ".lst", ".gra",  ".stfd", ".csum"};

// The 26 records of a Names.dat for the input stem.inp, indexed by record number.
std::map<int, std::string> namesRecords(const std::string& stem) {
  std::map<int, std::string> r{{1, "0.1.0"}, {2, "hand-written job"}, {3, "for the tests"}, {4, "test"}};
  r[5] = stem + ".inp";
  for (std::size_t i = 0; i < kExtensions.size(); ++i) r[6 + static_cast<int>(i)] = stem + kExtensions[i];
  return r;
}

void writeNames(const fs::path& dir, const std::map<int, std::string>& records) {
  std::string text;
  for (const auto& [rec, line] : records) text += line + "\n";
  writeFile(dir / "Names.dat", text);
}

fs::path canonicalOf(const TempDir& t) { return fs::canonical(t.path()); }

TEST(CliRun, WritesNamesFileRunsTheJobAndListsItsReports) {
  TempDir tmp;
  fs::create_directory(tmp / "jobs");
  writeFile(tmp / "jobs" / "job.inp", quorl::test::kEmptyJob);
  const fs::path dir = canonicalOf(tmp) / "jobs";

  const Outcome o = quorl({"run", "jobs/job.inp"}, tmp.path());

  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(readFile(dir / "Names.dat"),
            "0.1.0\n"
            "QUORL pile-group foundation analysis\n"
            "Command-line front end\n"
            "quorl\n"
            "job.inp\n"
            "job.echo\njob.out\njob.sum\njob.plt\njob.run\njob.sta\njob.rdat\njob.prog\njob.axc\njob.flx\n"
            "job.dof\njob.pscr\njob.stop\njob.eqk\njob.capk\njob.wscr\njob.itr\njob.lst\njob.gra\njob.stfd\n"
            "job.csum\n");
  EXPECT_TRUE(fs::is_regular_file(dir / "job.run"));
  EXPECT_TRUE(holds(o.out, "- ANALYSIS STARTED\n"));  // the progress message, on a line of its own
  EXPECT_TRUE(holds(o.out, "    ANALYSIS COMPLETED\n"));
  EXPECT_TRUE(lacks(o.out, "\r"));
  for (const char* report : {"job.echo", "job.out", "job.sum", "job.plt", "job.run"})
    EXPECT_TRUE(holds(o.out, " " + (dir / report).string() + "\n")) << report;
  EXPECT_EQ(o.err, "");
}

TEST(CliRun, RemovesALeftoverStopRequestBeforeTheRun) {
  TempDir tmp;
  writeFile(tmp / "job.inp", quorl::test::kEmptyJob);
  writeFile(tmp / "job.stop", "1\n");

  const Outcome o = quorl({"run", (tmp / "job.inp").string()}, tmp.path());

  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(holds(o.out, "ANALYSIS COMPLETED"));
  EXPECT_TRUE(lacks(o.out, "STOPPED"));
}

struct RefusalCase {
  const char* label;
  std::string input;  // the argument, in the job folder
  bool create;        // the input exists, holding "data"
  bool folder;        // the input is a folder
  const char* reason;
};

class RunRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RunRefusal, LeavesTheFolderUntouched) {
  const RefusalCase& c = GetParam();
  TempDir tmp;
  if (c.create) writeFile(tmp / c.input, "data");
  if (c.folder) fs::create_directory(tmp / c.input);
  writeFile(tmp / "job.stop", "1\n");
  const auto before = snapshot(tmp.path());

  const Outcome o = quorl({"run", c.input}, tmp.path());

  EXPECT_EQ(o.code, 1);
  EXPECT_TRUE(holds(o.err, c.reason));
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(snapshot(tmp.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RunRefusal,
    ::testing::Values(RefusalCase{"Missing", "missing.inp", false, false, "does not exist"},
                      RefusalCase{"Folder", "folder.inp", false, true, "not a regular file"},
                      RefusalCase{"TrailingBlank", "job.inp ", true, false, "ends with a blank"},
                      // 252 characters: JOB.echo would have 257.
                      RefusalCase{"GeneratedNameTooLong", std::string(252, 'a'), true, false, "longer than 256"},
                      RefusalCase{"NamedLikeItsStopFile", "job.stop", true, false, "one of the job's own files"},
                      RefusalCase{"NamedLikeItsResults", "job.out", true, false, "one of the job's own files"},
                      RefusalCase{"NamedLikeTheRunControlFile", "Names.dat", true, false, "Names.dat"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(CliNames, RunsTheFolderAsItStands) {
  TempDir tmp;
  const fs::path dir = canonicalOf(tmp);
  auto records = namesRecords("j");
  records[5] = "data.txt";
  records[6] = "listing/echo.txt";
  records[10] = "log.txt";
  records[18] = "halt.flag   ";  // trailing blanks are no part of the name
  fs::create_directory(tmp / "listing");
  writeNames(tmp.path(), records);
  writeFile(tmp / "data.txt", quorl::test::kEmptyJob);
  writeFile(tmp / "halt.flag", "1\n");
  const std::string names = readFile(tmp / "Names.dat");

  const Outcome o = quorl({"run", "--names", tmp.path().string()}, "/");

  EXPECT_EQ(o.code, 4) << o.err;
  EXPECT_TRUE(holds(o.out, "*** ANALYSIS STOPPED BY USER ***"));
  for (const char* report : {"listing/echo.txt", "j.out", "j.sum", "j.plt", "log.txt"})
    EXPECT_TRUE(holds(o.out, " " + (dir / report).string() + "\n")) << report;
  EXPECT_EQ(readFile(tmp / "Names.dat"), names);
  EXPECT_EQ(readFile(tmp / "halt.flag"), "1\n");
}

TEST(CliNames, RefusesAFolderThatDoesNotExist) {
  TempDir tmp;
  const Outcome o = quorl({"run", "--names", (tmp / "nowhere").string()}, tmp.path());
  EXPECT_EQ(o.code, 1);
  EXPECT_TRUE(holds(o.err, "nowhere"));
  EXPECT_EQ(o.out, "");
}

// A run the engine refuses before opening its files writes nothing: the
// front end shows the engine's message for the code, not the final message
// of an earlier run still in the runtime file.
struct EngineRefusalCase {
  const char* label;
  std::int32_t code;
  void (*prepare)(const fs::path& dir);
};

class EngineRefusal : public ::testing::TestWithParam<EngineRefusalCase> {};

TEST_P(EngineRefusal, ShowsTheMessageOfTheCode) {
  const EngineRefusalCase& c = GetParam();
  TempDir tmp;
  writeFile(tmp / "j.inp", quorl::test::kEmptyJob);
  writeFile(tmp / "j.echo", "earlier echo\n");
  writeFile(tmp / "j.run", "     \n     ANALYSIS COMPLETED\n     Execution Time    :    1 ms\n");
  c.prepare(tmp.path());

  const Outcome o = quorl({"run", "--names", "."}, tmp.path());

  EXPECT_EQ(o.code, c.code) << o.err;
  const auto* m = quorl::status::messageOf(c.code);
  ASSERT_NE(m, nullptr);
  std::string message = std::string(quorl::status::kErrorLine) + "\n" + std::string(m->line1) + "\n";
  if (!m->line2.empty()) message += std::string(m->line2) + "\n";
  EXPECT_TRUE(holds(o.out, message));
  EXPECT_TRUE(lacks(o.out, "ANALYSIS COMPLETED"));
  EXPECT_TRUE(lacks(o.out, "j.echo"));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, EngineRefusal,
    ::testing::Values(EngineRefusalCase{"NamesMissing", quorl::status::NAMES_MISSING, [](const fs::path&) {}},
                      EngineRefusalCase{"NamesShort", quorl::status::NAMES_SHORT,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r.erase(r.find(20), r.end());
                                      writeNames(d, r);
                                    }},
                      EngineRefusalCase{"InputMissing", quorl::status::INPUT_MISSING,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r[5] = "absent.inp";
                                      writeNames(d, r);
                                    }},
                      EngineRefusalCase{"DuplicateNames", quorl::status::NAMES_DUPLICATE,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r[8] = r[7];
                                      writeNames(d, r);
                                    }},
                      EngineRefusalCase{"BlankName", quorl::status::NAMES_BLANK,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r[7] = "    ";
                                      writeNames(d, r);
                                    }}),
    [](const auto& p) { return std::string(p.param.label); });

struct UsageCase {
  const char* label;
  std::vector<std::string> args;
  int code;
};

class Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Usage, ShowsTheUsage) {
  const UsageCase& c = GetParam();
  TempDir tmp;
  const Outcome o = quorl(c.args, tmp.path());
  EXPECT_EQ(o.code, c.code);
  // Asked for, the usage goes to standard output; after a mistake, to the error stream.
  const std::string& usage = c.code == 0 ? o.out : o.err;
  const std::string& other = c.code == 0 ? o.err : o.out;
  EXPECT_TRUE(holds(usage, "quorl run JOB.inp"));
  EXPECT_TRUE(holds(usage, "quorl run --names DIR"));
  EXPECT_TRUE(holds(usage, "255"));
  EXPECT_EQ(other, "");
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Usage,
    ::testing::Values(UsageCase{"Help", {"--help"}, 0}, UsageCase{"ShortHelp", {"-h"}, 0}, UsageCase{"Nothing", {}, 2},
                      UsageCase{"UnknownCommand", {"start", "job.inp"}, 2}, UsageCase{"RunWithoutInput", {"run"}, 2},
                      UsageCase{"TwoInputs", {"run", "a.inp", "b.inp"}, 2},
                      UsageCase{"NamesWithoutFolder", {"run", "--names"}, 2},
                      UsageCase{"UnknownOption", {"run", "--fast", "job.inp"}, 2}),
    [](const auto& p) { return std::string(p.param.label); });

// A stop signal becomes a stop request on the stop-request file named in
// Names.dat, and the program ends with the engine's status, not the signal.
// The signal is sent at once to a program started with it blocked: it is
// taken before the engine starts, so the engine stops at its first check.
class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, BecomesAStopRequest) {
  const int sig = GetParam();
  TempDir tmp;
  auto records = namesRecords("j");
  records[18] = "halt.flag";
  writeNames(tmp.path(), records);
  writeFile(tmp / "j.inp", quorl::test::kEmptyJob);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, sig);

  Quorl run({"run", "--names", "."}, tmp.path(), &blocked);
  ASSERT_EQ(::kill(run.pid(), sig), 0);
  const Outcome o = run.wait();

  EXPECT_EQ(o.code, 4) << o.err;
  EXPECT_EQ(readFile(tmp / "halt.flag"), "1\n");
  EXPECT_TRUE(holds(o.out, "*** ANALYSIS STOPPED BY USER ***"));
  EXPECT_TRUE(holds(o.err, "stop requested"));
}

INSTANTIATE_TEST_SUITE_P(Cli, StopSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& p) { return p.param == SIGINT ? "Interrupt" : "Terminate"; });

// Ctrl-C in the middle of an analysis.
TEST(CliStopSignal, InterruptsARunningAnalysis) {
  const fs::path slow = fs::path(QUORL_EXAMPLES_DIR) / "slow_job.inp";
  if (!fs::is_regular_file(slow)) GTEST_SKIP() << "needs a job that runs long enough to interrupt";
  TempDir tmp;
  fs::copy_file(slow, tmp / "slow_job.inp");
  writeNames(tmp.path(), namesRecords("slow_job"));

  Quorl run({"run", "--names", tmp.path().string()}, tmp.path());
  // The first progress message shows the engine at work.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (readFile(tmp / "slow_job.prog").empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(::kill(run.pid(), SIGINT), 0);
  const Outcome o = run.wait();

  EXPECT_EQ(o.code, 4) << o.err;
  EXPECT_EQ(readFile(tmp / "slow_job.stop"), "1\n");
  EXPECT_TRUE(holds(o.out, "*** ANALYSIS STOPPED BY USER ***"));
}

// On a terminal the progress message rewrites one status line, cut to the
// width of the terminal (an unknown width cuts nothing).
struct TerminalCase {
  unsigned short columns;
  const char* line;
};

class Terminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(Terminal, RewritesOneStatusLine) {
  const TerminalCase& c = GetParam();
  TempDir tmp;
  writeFile(tmp / "job.inp", quorl::test::kEmptyJob);

  const Outcome o = quorlOnTerminal({"run", "job.inp"}, tmp.path(), c.columns);

  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(holds(o.out, "\r" + std::string(c.line) + "\x1b[K\r\n"));
  EXPECT_TRUE(holds(o.out, "ANALYSIS COMPLETED"));
}

INSTANTIATE_TEST_SUITE_P(Cli, Terminal,
                         ::testing::Values(TerminalCase{0, "- ANALYSIS STARTED"}, TerminalCase{12, "- ANALYSIS "}),
                         [](const auto& p) { return "Columns" + std::to_string(p.param.columns); });

}  // namespace
