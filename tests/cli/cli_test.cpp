// End-to-end tests of the command-line front end: the built quorl program is
// started in a temporary job folder and judged by its exit status, its
// output and the files it leaves.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <regex>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <thread>
#include <tuple>
#include <vector>

#include "analyses.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using quorl::test::readFile;
using quorl::test::snapshot;
using quorl::test::TempDir;
using quorl::test::writeFile;

namespace {

constexpr auto kPatience = std::chrono::seconds(60);
// The exit status of a run that ended normally with analyses that did not
// complete.
constexpr int kAnalysesFailed = 100;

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

// The user the tests run quorl as when a run must meet the permissions of
// its files: a superuser writes any file.
constexpr uid_t kNobody = 65534;
// The exit status of a started quorl whose user cannot reach the program
// or the job folder.
constexpr int kUnreachable = 124;

// How quorl is started besides its arguments and folder.
struct Start {
  // Signals blocked at the start, so that a signal sent at once waits for
  // the program to take it.
  const sigset_t* blocked = nullptr;
  // A superuser's test runs quorl as the user nobody.
  bool unprivileged = false;
  // The largest file the program may write, in bytes (0: no limit).
  rlim_t fileSizeLimit = 0;
  // The standard output is a pipe that nobody reads: its reader is closed.
  bool closedOutput = false;
};

// quorl started in a folder with its output going to files.
class Quorl {
 public:
  Quorl(const std::vector<std::string>& args, const fs::path& cwd, const Start& start = {}) {
    const bool asNobody = start.unprivileged && ::geteuid() == 0;
    std::vector<std::string> cmd = commandLine(args);
    // The user nobody may not reach the build folder (a clone in a home
    // folder of mode 700): it runs a copy of quorl and of its library in a
    // folder that every user can enter, the library found through the
    // loader's path.
    if (asNobody) {
      fs::permissions(programs_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
      fs::copy_file(QUORL_CLI_PATH, programs_ / "quorl");
      fs::copy_file(QUORL_LIBRARY_PATH, programs_ / fs::path(QUORL_LIBRARY_PATH).filename());
      cmd[0] = (programs_ / "quorl").string();
    }
    const std::string folder = fs::absolute(cwd).string();
    std::vector<char*> argv;
    for (const auto& a : cmd) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int out = start.closedOutput ? closedPipe()
                                       : ::open((capture_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((capture_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    sigset_t old;
    if (start.blocked) ::pthread_sigmask(SIG_BLOCK, start.blocked, &old);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(cwd.c_str()) != 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
      if (start.fileSizeLimit > 0) {
        const rlimit limit{start.fileSizeLimit, start.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
      }
      if (asNobody) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
        if (::access(argv[0], X_OK) != 0 || ::access(folder.c_str(), W_OK | X_OK) != 0) ::_exit(kUnreachable);
        ::setenv("LD_LIBRARY_PATH", programs_.path().c_str(), 1);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (start.blocked) ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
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
  // The writing end of a pipe whose reading end is already closed.
  static int closedPipe() {
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    ::close(fds[0]);
    return fds[1];
  }

  TempDir capture_;
  TempDir programs_;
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

std::string example(const std::string& name) { return readFile(fs::path(QUORL_EXAMPLES_DIR) / name); }

// The text with its first occurrence of `from` replaced.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The two-pile sample job under another first title line.
std::string sampleTitled(const std::string& title) {
  const std::string in = example("two_piles_2d.inp");
  return title + in.substr(in.find('\n'));
}

// A job that keeps the engine busy for seconds: `cases` copies of the
// sample's first load case on `piles` rows of its pile, 72 in apart, and no
// combinations.
std::string busyJob(int cases, int piles) {
  const std::string in = example("two_piles_2d.inp");
  const auto first = in.find("1 0 0 1 1 100 100");
  const auto second = in.find("2 0 0 1 1 100 100");
  const std::string loadCase = in.substr(first, second - first);
  std::string job = in.substr(0, in.find("LOAD CASES\n")) + "LOAD CASES\n" + std::to_string(cases) + " 0 0 0 0\n";
  for (int i = 0; i < cases; ++i) job += loadCase;
  job += "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nPILE GROUP\n" + std::to_string(piles) + "\n";
  for (int p = 0; p < piles; ++p)
    job += "2 1 1 0 0 0\n0.0 0.0 1.0 1.0 1.0\n0.0 " + std::to_string(72.0 * p - 36.0 * (piles - 1)) + " 0.0 0.0\n";
  return job + in.substr(in.find("PILE PROPERTIES\n"));
}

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
  for (const char* report : {"job.echo", "job.out", "job.sum", "job.run", "job.sta"})
    EXPECT_TRUE(holds(o.out, " " + (dir / report).string() + "\n")) << report;
  // The job has no p-y curves to plot: its empty plot file is not listed.
  EXPECT_TRUE(lacks(o.out, "job.plt"));
  // A job without load cases has no analyses; the count ends the output.
  EXPECT_TRUE(o.out.ends_with("\n0 of 0 analyses completed\n")) << o.out;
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
  bool create;        // the input exists, holding `content`
  bool folder;        // the input is a folder
  const char* reason;
  std::string content = "data";
};

class RunRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RunRefusal, LeavesTheFolderUntouched) {
  const RefusalCase& c = GetParam();
  TempDir tmp;
  if (c.create) writeFile(tmp / c.input, c.content);
  if (c.folder) fs::create_directory(tmp / c.input);
  writeFile(tmp / "job.stop", "1\n");
  const auto before = snapshot(tmp.path());

  const Outcome o = quorl({"run", c.input}, tmp.path());

  EXPECT_EQ(o.code, 1);
  // "quorl: FILE: message"
  EXPECT_TRUE(o.err.starts_with("quorl: " + c.input + ": ")) << o.err;
  EXPECT_TRUE(holds(o.err, c.reason));
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(snapshot(tmp.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RunRefusal,
    ::testing::Values(RefusalCase{"Missing", "missing.inp", false, false, "the input file does not exist"},
                      RefusalCase{"Folder", "folder.inp", false, true, "the input file is not a regular file but a folder"},
                      RefusalCase{"TrailingBlank", "job.inp ", true, false, "ends with a blank"},
                      // 252 characters: JOB.echo would have 257.
                      RefusalCase{"GeneratedNameTooLong", std::string(252, 'a'), true, false, "longer than 256"},
                      RefusalCase{"NamedLikeItsStopFile", "job.stop", true, false, "one of the job's own files"},
                      RefusalCase{"NamedLikeItsResults", "job.out", true, false, "one of the job's own files"},
                      RefusalCase{"NamedLikeTheRunControlFile", "Names.dat", true, false, "Names.dat"},
                      // A binary file would reach the reports raw.
                      RefusalCase{"BinaryInput", "job.inp", true, false, "not a text file (it holds the byte 0x00",
                                  std::string("EMPTY\0JOB\n", 10)},
                      RefusalCase{"EscapeSequenceInInput", "job.inp", true, false, "byte 0x1B at offset 5",
                                  "EMPTY\x1b[2JJOB\n"}),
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
  writeFile(tmp / "halt.flag", "2\n");  // no stop request: left as it is
  const std::string names = readFile(tmp / "Names.dat");

  const Outcome o = quorl({"run", "--names", tmp.path().string()}, "/");

  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(holds(o.out, "ANALYSIS COMPLETED"));
  for (const char* report : {"listing/echo.txt", "j.out", "j.sum", "log.txt"})
    EXPECT_TRUE(holds(o.out, " " + (dir / report).string() + "\n")) << report;
  EXPECT_EQ(readFile(tmp / "Names.dat"), names);
  EXPECT_EQ(readFile(tmp / "halt.flag"), "2\n");
}

// After a stopped run the stop-request file still holds 1 and the progress
// file the stopped run's last message: the next run of the folder clears
// the request, runs to its end and does not show the old message.
TEST(CliNames, ClearsAStopRequestLeftByAnEarlierRun) {
  TempDir tmp;
  writeNames(tmp.path(), namesRecords("j"));
  writeFile(tmp / "j.inp", quorl::test::kEmptyJob);
  writeFile(tmp / "j.stop", "1\n");
  writeFile(tmp / "j.prog", " - ANALYSIS FOR LOAD CASE   7/  9 STARTED\n\n");
  writeFile(tmp / "j.out", "results of the stopped run\n");

  const Outcome o = quorl({"run", "--names", "."}, tmp.path());

  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(holds(o.out, "ANALYSIS COMPLETED"));
  EXPECT_TRUE(lacks(o.out, "STOPPED"));
  EXPECT_TRUE(lacks(o.out, "7/  9"));
  EXPECT_TRUE(o.out.starts_with("- ANALYSIS STARTED\n")) << o.out;
  EXPECT_EQ(readFile(tmp / "j.stop"), "");
  EXPECT_TRUE(lacks(readFile(tmp / "j.out"), "stopped run"));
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
  const char* message;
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
  // The engine's message for the code, on one line of the error stream.
  EXPECT_TRUE(holds(o.err, c.message));
  EXPECT_TRUE(holds(o.err, "[status " + std::to_string(c.code) + "]\n"));
  EXPECT_TRUE(lacks(o.out, "ANALYSIS COMPLETED"));
  EXPECT_TRUE(lacks(o.out, "j.echo"));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, EngineRefusal,
    ::testing::Values(EngineRefusalCase{"NamesMissing", quorl::status::NAMES_MISSING, [](const fs::path&) {},
                                        "quorl: RUN-CONTROL FILE Names.dat IS MISSING OR CANNOT BE READ"},
                      EngineRefusalCase{"NamesShort", quorl::status::NAMES_SHORT,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r.erase(r.find(20), r.end());
                                      writeNames(d, r);
                                    },
                                    "quorl: RUN-CONTROL FILE Names.dat HOLDS FEWER THAN 26 RECORDS"},
                      EngineRefusalCase{"InputMissing", quorl::status::INPUT_MISSING,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r[5] = "absent.inp";
                                      writeNames(d, r);
                                    },
                                    // The file and the system's reason.
                                    "absent.inp: INPUT DATA FILE IS MISSING OR CANNOT BE READ: No such file or directory"},
                      EngineRefusalCase{"InputIsAFolder", quorl::status::INPUT_MISSING,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r[5] = "data";
                                      fs::create_directory(d / "data");
                                      writeNames(d, r);
                                    },
                                    "data: INPUT DATA FILE IS MISSING OR CANNOT BE READ: Is a directory"},
                      EngineRefusalCase{"DuplicateNames", quorl::status::NAMES_DUPLICATE,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r[8] = r[7];
                                      writeNames(d, r);
                                    },
                                    "quorl: TWO RECORDS OF Names.dat NAME THE SAME FILE"},
                      EngineRefusalCase{"BlankName", quorl::status::NAMES_BLANK,
                                    [](const fs::path& d) {
                                      auto r = namesRecords("j");
                                      r[7] = "    ";
                                      writeNames(d, r);
                                    },
                                    "quorl: A FILE NAME IN Names.dat IS BLANK"}),
    [](const auto& p) { return std::string(p.param.label); });

struct UsageCase {
  const char* label;
  std::vector<std::string> args;
  int code;
  const char* mistake = "";
};

class Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Usage, ShowsTheUsage) {
  const UsageCase& c = GetParam();
  TempDir tmp;
  const Outcome o = quorl(c.args, tmp.path());
  EXPECT_EQ(o.code, c.code);
  // Asked for, the usage goes to standard output; after a mistake, to the
  // error stream, after one line that says what was wrong.
  const std::string& usage = c.code == 0 ? o.out : o.err;
  const std::string& other = c.code == 0 ? o.err : o.out;
  EXPECT_TRUE(holds(usage, "quorl run JOB.inp"));
  EXPECT_TRUE(holds(usage, "quorl run --names DIR"));
  if (c.code == 0) {
    EXPECT_TRUE(holds(usage, "255"));
    // The help points to the full table of the statuses.
    EXPECT_TRUE(holds(usage, "README.md, under \"Exit statuses\""));
  } else {
    EXPECT_TRUE(usage.starts_with("quorl: " + std::string(c.mistake) + "\nUsage:\n")) << usage;
  }
  EXPECT_EQ(other, "");
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Usage,
    ::testing::Values(UsageCase{"Help", {"--help"}, 0}, UsageCase{"ShortHelp", {"-h"}, 0}, UsageCase{"RunHelp", {"run", "--help"}, 0},
                      UsageCase{"Nothing", {}, 2, "no command given"},
                      UsageCase{"UnknownCommand", {"rnu", "job.inp"}, 2, "unknown command 'rnu'"},
                      UsageCase{"RunWithoutInput", {"run"}, 2, "run needs an input file or --names DIR"},
                      UsageCase{"TwoInputs", {"run", "a.inp", "b.inp"}, 2, "run takes one input file, got 2"},
                      UsageCase{"NamesWithoutFolder", {"run", "--names"}, 2, "--names needs a folder"},
                      UsageCase{"UnknownOption", {"run", "--fast", "job.inp"}, 2, "unknown option '--fast' of run"},
                      UsageCase{"InputAndFolder", {"run", "a.inp", "--names", "."}, 2,
                                "run takes an input file or --names DIR, not both"},
                      UsageCase{"NoThreads", {"run", "-j", "0", "job.inp"}, 2,
                                "-j takes a whole number of processors from 1 to 1024, not '0'"},
                      UsageCase{"ThreadsNotANumber", {"run", "--threads=many", "job.inp"}, 2,
                                "--threads takes a whole number of processors from 1 to 1024, not 'many'"},
                      UsageCase{"ThreadsWithoutCount", {"run", "job.inp", "--threads"}, 2,
                                "--threads needs a number of processors"}),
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

  Quorl run({"run", "--names", "."}, tmp.path(), {.blocked = &blocked});
  ASSERT_EQ(::kill(run.pid(), sig), 0);
  const Outcome o = run.wait();

  EXPECT_EQ(o.code, 4) << o.err;
  EXPECT_EQ(readFile(tmp / "halt.flag"), "1\n");
  EXPECT_TRUE(holds(o.out, "*** ANALYSIS STOPPED BY USER ***"));
  EXPECT_TRUE(holds(o.err, "stop requested"));
}

INSTANTIATE_TEST_SUITE_P(Cli, StopSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& p) { return p.param == SIGINT ? "Interrupt" : "Terminate"; });

// Waits until the file holds the text (or the tests' patience ends).
bool waitFor(const fs::path& file, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (readFile(file).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The load case that the progress file shows, 0 while it shows none.
int caseInProgress(const fs::path& file) {
  const std::string text = readFile(file);
  const auto at = text.find("LOAD CASE ");
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 10);
}

// Ctrl-C in the middle of an analysis: the job of forty load cases on
// eight piles takes about a second; the signal is sent once the engine has
// begun one of the first ten cases (the progress file shows only the latest
// message, so a busy machine may let the test see a later case than the
// first), and the run ends at the next check, long before the last case is
// begun.
TEST(CliStopSignal, InterruptsARunningAnalysis) {
  TempDir tmp;
  writeFile(tmp / "busy.inp", busyJob(40, 8));
  writeNames(tmp.path(), namesRecords("busy"));

  Quorl run({"run", "--names", tmp.path().string()}, tmp.path());
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int seen = 0;
  while ((seen = caseInProgress(tmp / "busy.prog")) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_GE(seen, 1) << readFile(tmp / "busy.prog");
  ASSERT_LE(seen, 10) << readFile(tmp / "busy.prog");
  ASSERT_EQ(::kill(run.pid(), SIGINT), 0);
  const Outcome o = run.wait();

  EXPECT_EQ(o.code, 4) << o.err;
  EXPECT_EQ(readFile(tmp / "busy.stop"), "1\n");
  EXPECT_TRUE(holds(o.out, "*** ANALYSIS STOPPED BY USER ***"));
  EXPECT_TRUE(holds(o.err, "stop requested"));
  const std::string status = readFile(tmp / "busy.sta");
  EXPECT_TRUE(holds(status, "LOAD CASE :     1\n"));
  EXPECT_TRUE(lacks(status, "LOAD CASE :    40\n"));
  // The count is of the job's forty analyses, not of those begun.
  EXPECT_TRUE(holds(o.out, " of 40 analyses completed, the run was stopped\n")) << o.out;
  EXPECT_TRUE(lacks(o.out, "40 of 40 analyses completed"));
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


TEST(CliOptions, VersionAndDoubleDash) {
  TempDir tmp;
  const Outcome v = quorl({"--version"}, tmp.path());
  EXPECT_EQ(v.code, 0);
  EXPECT_TRUE(v.out.starts_with("quorl ") && v.out.ends_with("\n") && v.out.find('.') != std::string::npos) << v.out;
  // After "--" a name that begins with "-" is the input file.
  writeFile(tmp / "-job.inp", quorl::test::kEmptyJob);
  const Outcome o = quorl({"run", "--", "-job.inp"}, tmp.path());
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(fs::is_regular_file(tmp / "-job.run"));
}

// Two runs in one folder share its Names.dat: the second waits until the
// first has ended, then runs its own job; each run's files are its own.
TEST(CliConcurrentRuns, ASecondRunInTheFolderWaitsForTheFirst) {
  TempDir tmp;
  writeFile(tmp / "first.inp", busyJob(40, 4));  // about a second
  writeFile(tmp / "second.inp", quorl::test::kEmptyJob);

  Quorl first({"run", "first.inp"}, tmp.path());
  ASSERT_TRUE(waitFor(tmp / "first.prog", "ANALYSIS"));
  Quorl second({"run", "second.inp"}, tmp.path());
  const Outcome a = first.wait();
  const Outcome b = second.wait();

  EXPECT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(b.code, 0) << b.err;
  EXPECT_TRUE(holds(b.err, "quorl: waiting for the other run in "));
  EXPECT_TRUE(holds(a.out, "40 of 40 analyses completed"));
  EXPECT_TRUE(holds(b.out, "0 of 0 analyses completed"));
  EXPECT_TRUE(holds(readFile(tmp / "first.run"), "TWO VERTICAL STEEL PIPE PILES"));
  EXPECT_TRUE(holds(readFile(tmp / "second.run"), "EMPTY JOB"));
  EXPECT_TRUE(holds(readFile(tmp / "Names.dat"), "second.inp\n"));
}

// The user's "for f in *.inp; do quorl run $f & done": four jobs started at
// once in one folder each run their own input to the end.
TEST(CliConcurrentRuns, RunsStartedAtOnceEachRunTheirOwnInput) {
  TempDir tmp;
  constexpr int kJobs = 4;
  for (int i = 1; i <= kJobs; ++i)
    writeFile(tmp / ("job" + std::to_string(i) + ".inp"), sampleTitled("SAMPLE JOB NUMBER " + std::to_string(i)));
  std::vector<std::unique_ptr<Quorl>> runs;
  for (int i = 1; i <= kJobs; ++i)
    runs.push_back(std::make_unique<Quorl>(std::vector<std::string>{"run", "job" + std::to_string(i) + ".inp"}, tmp.path()));
  for (int i = 1; i <= kJobs; ++i) {
    const Outcome o = runs[static_cast<std::size_t>(i - 1)]->wait();
    const std::string n = std::to_string(i);
    EXPECT_EQ(o.code, 0) << n << o.err;
    EXPECT_TRUE(holds(o.out, "3 of 3 analyses completed")) << n;
    const std::string log = readFile(tmp / ("job" + n + ".run"));
    EXPECT_TRUE(holds(log, "SAMPLE JOB NUMBER " + n)) << n;
    EXPECT_TRUE(holds(log, "     ANALYSIS COMPLETED\n")) << n;
    for (int j = 1; j <= kJobs; ++j)
      if (j != i) {
        EXPECT_TRUE(lacks(log, "SAMPLE JOB NUMBER " + std::to_string(j))) << n;
      }
  }
}

// A report that cannot be written ends the run with status 43, and the
// error names the file and the system's reason; it is never listed as
// written.
struct UnwritableCase {
  const char* label;
  void (*prepare)(const fs::path& dir);  // makes job.out unwritable; false: the case cannot be set up here
  const char* reason;
  bool unprivileged;
};

class UnwritableReport : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableReport, EndsTheRunWithStatus43NamingTheFile) {
  const UnwritableCase& c = GetParam();
  TempDir tmp;
  fs::permissions(tmp.path(), fs::perms::all);
  writeFile(tmp / "job.inp", quorl::test::kEmptyJob);
  fs::permissions(tmp / "job.inp", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  c.prepare(tmp.path());
  if (::testing::Test::IsSkipped()) return;

  const Outcome o = Quorl({"run", "job.inp"}, tmp.path(), {.unprivileged = c.unprivileged}).wait();
  if (c.unprivileged && o.code == kUnreachable)
    GTEST_SKIP() << "the user nobody cannot enter the job folder " << tmp.path() << " (a temporary folder under "
                 << fs::temp_directory_path() << ")";

  EXPECT_EQ(o.code, quorl::status::FILE_NOT_OPENED) << o.out << o.err;
  EXPECT_TRUE(holds(o.err, "job.out: A FILE NAMED IN Names.dat CANNOT BE OPENED OR WRITTEN: " + std::string(c.reason)));
  EXPECT_TRUE(lacks(o.out, "ANALYSIS COMPLETED"));
  EXPECT_TRUE(lacks(o.out, "job.out"));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UnwritableReport,
    ::testing::Values(UnwritableCase{"AFolder", [](const fs::path& d) { fs::create_directory(d / "job.out"); },
                                     "Is a directory", false},
                      UnwritableCase{"ReadOnly",
                                     [](const fs::path& d) {
                                       writeFile(d / "job.out", "results of an earlier run\n");
                                       fs::permissions(d / "job.out", fs::perms::owner_read | fs::perms::group_read |
                                                                          fs::perms::others_read);
                                     },
                                     "Permission denied", true},
                      // Every write to the full device fails: the report is written at
                      // the end of the run, when its last records are handed on.
                      UnwritableCase{"OnAFullDevice",
                                     [](const fs::path& d) {
                                       if (!fs::exists("/dev/full")) GTEST_SKIP() << "no full device";
                                       fs::create_symlink("/dev/full", d / "job.out");
                                     },
                                     "No space left on device", false}),
    [](const auto& p) { return std::string(p.param.label); });

// A rerun that writes fewer files than an earlier one: the files the new
// job does not write hold nothing of the earlier job and are not listed.
TEST(CliRerun, FilesTheRerunDoesNotWriteAreEmptyAndNotListed) {
  TempDir tmp;
  writeFile(tmp / "job.inp", example("two_piles_2d.inp"));
  const Outcome first = quorl({"run", "job.inp"}, tmp.path());
  ASSERT_EQ(first.code, 0) << first.err;
  for (const char* f : {"job.plt", "job.axc", "job.lst"}) ASSERT_GT(fs::file_size(tmp / f), 0u) << f;
  EXPECT_TRUE(holds(first.out, "plot "));

  writeFile(tmp / "job.inp", quorl::test::kEmptyJob);
  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  EXPECT_EQ(o.code, 0) << o.err;
  for (const char* f : {"job.plt", "job.axc", "job.lst", "job.itr", "job.eqk"}) EXPECT_EQ(readFile(tmp / f), "") << f;
  for (const char* f : {"job.plt", "job.axc", "job.lst", "job.itr"}) EXPECT_TRUE(lacks(o.out, f)) << f;
  EXPECT_TRUE(holds(o.out, "job.echo\n"));
  EXPECT_TRUE(lacks(readFile(tmp / "job.sum"), "TWO VERTICAL STEEL PIPE PILES"));
}

// Piles on user p-y curves take the soil movement in their curves' moduli
// alone: the moving soil adds no load to them.  The user-curve example with
// 0.5 in of soil movement at the top (none from 240 in down) under its
// vertical load alone: the vertical piles have no lateral load, so the cap
// does not move sideways nor rotate, in the first load case of TABLE L.
TEST(CliUserCurves, SoilMovementLoadsNoPileOnUserCurves) {
  TempDir tmp;
  std::string in = replaced(example("user_py_curves_2d.inp"), "1 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0",
                            "1 2 0 0 1 0 0 0 0 0 0 0 0 1 0 0");
  in = replaced(in, "80000.0 10000.0 120000.0 0.0 0.0 0.0 0.0 0.0 0.0", "80000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
  in += "SOIL MOVEMENT\n2\n0.0 0.5 0.0\n240.0 0.0 0.0\n";
  writeFile(tmp / "job.inp", in);
  const Outcome o = quorl({"run", "job.inp"}, tmp.path());
  ASSERT_EQ(o.code, 0) << o.err << o.out;
  const std::string out = readFile(tmp / "job.out");
  const auto at = out.find("* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  ASSERT_NE(at, std::string::npos);
  std::istringstream rows(out.substr(out.find("ROTATION,RAD", at) + 12));
  double vertical = 0.0, horizontal = -1.0, rotation = -1.0;
  rows >> vertical >> horizontal >> rotation;
  EXPECT_GT(vertical, 0.0);
  EXPECT_EQ(horizontal, 0.0);
  EXPECT_EQ(rotation, 0.0);
}

// Analyses that did not complete are listed with their number, name and
// status line, and the output ends with the count of those that did and of
// those that failed; the exit status says that analyses failed.
TEST(CliAnalyses, TheAnalysesThatDidNotCompleteAreShown) {
  TempDir tmp;
  // A lateral load of 4,000,000 lb in load case 2 (and so in the
  // combination) is far beyond what two piles carry.
  writeFile(tmp / "job.inp", replaced(example("two_piles_2d.inp"), "40000.0 4000.0 50000.0", "40000.0 4000000.0 50000.0"));

  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  EXPECT_EQ(o.code, kAnalysesFailed) << o.err;
  EXPECT_TRUE(holds(o.out, "     ANALYSIS COMPLETED\n"));
  // Its piles pass the ends of their axial curves, where they carry
  // nothing: no load step converges.
  EXPECT_TRUE(holds(o.out, "\n  load case 2 \"LIVE LOAD WITH SMALLER LATERAL LOAD\": 3 NO CONVERGENCE ON PILE CAP"));
  EXPECT_TRUE(holds(o.out, "\n  load combination 1 \"1.2 DEAD PLUS 1.6 LIVE\": 3 NO CONVERGENCE ON PILE CAP"));
  EXPECT_TRUE(lacks(o.out, "load case 1 "));
  EXPECT_TRUE(o.out.ends_with("\n1 of 3 analyses completed, 2 failed\n")) << o.out;
}

// Every example of examples/ runs to completion: all its analyses
// complete, and its reports show the optional feature it stands for.
struct ExampleCase {
  const char* name;       // examples/NAME.inp
  const char* extension;  // the report that shows the feature
  const char* shows;      // a line of it
};

class Example : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(Example, RunsToCompletionAndShowsItsFeature) {
  const ExampleCase& c = GetParam();
  TempDir tmp;
  const std::string input = std::string(c.name) + ".inp";
  writeFile(tmp / input, example(input));

  const Outcome o = quorl({"run", input}, tmp.path());

  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  std::smatch m;
  static const std::regex kCompleted(R"(\n([1-9][0-9]*) of ([0-9]+) analyses completed\n$)");
  ASSERT_TRUE(std::regex_search(o.out, m, kCompleted)) << o.out;
  EXPECT_EQ(m[1].str(), m[2].str()) << o.out;
  EXPECT_TRUE(holds(readFile(tmp / (std::string(c.name) + c.extension)), c.shows));
}

const ExampleCase kExamples[] = {
    ExampleCase{"two_piles_2d", ".sum", "* TABLE L *   COMPUTATION ON PILE CAP"},
    ExampleCase{"two_piles_2d_axial_curve", ".echo", "USER DEFINED AXIAL LOAD-DISPLACEMENT CURVE"},
    ExampleCase{"four_piles_3d", ".sum", "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"},
    ExampleCase{"embedded_cap_2d", ".echo", "* PILE CAP IS EMBEDDED AND PASSIVE EARTH"},
    ExampleCase{"embedded_cap_springs_3d", ".echo", "- USING EQUIVALENT LATERAL SPRING"},
    ExampleCase{"user_py_curves_2d", ".echo", "* TABLE G *   INPUT P-Y CURVES"},
    ExampleCase{"torque_rotation_3d", ".echo", "USER DEFINED TORQUE-ROTATION CURVE"},
    ExampleCase{"moment_curvature_2d", ".echo", "* TABLE J *   MOMENT CURVATURE SETS"},
    ExampleCase{"depth_factors_2d", ".echo", "* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH"},
    ExampleCase{"soil_movement_2d", ".echo", "* TABLE J2 *  SOIL MOVEMENT DATA"},
    ExampleCase{"distributed_loads_2d", ".echo", "** SETS OF DISTRIBUTED LOAD **"},
    ExampleCase{"point_of_definition_2d", ".echo", "* SPECIFIED DISPLACEMENTS/LOADS *"},
    ExampleCase{"envelopes_2d", ".out", "COMB. NAME     : MAXIMUM ENVELOPE"},
    ExampleCase{"group_multipliers_3d", ".echo", "* TABLE K *   REDUCTION FACTORS"},
    ExampleCase{"py_print_2d", ".echo", "* TABLE N *   PRINTED P-Y CURVES"},
    ExampleCase{"graphics_2d", ".gra", "         1        10         0"},
    ExampleCase{"stiffness_per_dof_2d", ".out", "* PILE CAP FLEXIBILITY ESTIMATION *"},
    ExampleCase{"stiffness_estimation_2d", ".out", "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"},
    // The answer of a flexible cap is the plate listing of each analysis.
    ExampleCase{"flexible_cap_3d", ".LC001.plate.lst", "MAXIMUM STRESSES"}};

INSTANTIATE_TEST_SUITE_P(Cli, Example, ::testing::ValuesIn(kExamples),
                         [](const auto& p) { return std::string(p.param.name); });

// The suite runs every job of examples/.
TEST(CliExamples, EveryExampleIsRun) {
  for (const auto& e : fs::directory_iterator(QUORL_EXAMPLES_DIR)) {
    if (e.path().extension() != ".inp") continue;
    const std::string name = e.path().stem().string();
    const bool run =
        std::any_of(std::begin(kExamples), std::end(kExamples), [&](const ExampleCase& c) { return name == c.name; });
    EXPECT_TRUE(run) << "examples/" << name << ".inp is not among the examples the suite runs";
  }
}

// A job whose plan is checked: its name and input, and for the jobs made
// here the count of its analyses, worked out by hand (0: not given).
struct PlanJob {
  std::string name;
  std::string input;
  std::size_t analyses = 0;
};

// Every example, and the two stiffness examples with a factor list of no
// value, which take the ten default levels: the per-DOF run 3 degrees of
// freedom times 10 levels and the total load (31 analyses), the estimation
// 10 levels and the total load (11).  A per-DOF run takes every value of
// its list as a level: 13 values are 3 x 13 levels and the total load (40).
std::vector<PlanJob> planJobs() {
  std::vector<PlanJob> jobs;
  for (const auto& c : kExamples) jobs.push_back({c.name, example(std::string(c.name) + ".inp")});
  const std::string perDofLevels =
      "2  two load levels\n0.5  level 1: half the load of each DOF\n1.0  level 2: the whole load\n";
  jobs.push_back({"per_dof_default_levels_2d",
                  replaced(example("stiffness_per_dof_2d.inp"), perDofLevels, "0  no levels: the default ones\n"),
                  31});
  jobs.push_back({"per_dof_13_levels_2d",
                  replaced(example("stiffness_per_dof_2d.inp"), perDofLevels,
                           "13  thirteen levels\n0.1\n0.2\n0.3\n0.4\n0.5\n0.6\n0.7\n0.8\n0.9\n1.0\n1.1\n1.2\n1.3\n"),
                  40});
  const std::string estimation = example("stiffness_estimation_2d.inp");
  const std::string from = "14  two load levels and twelve parameters\n";
  const std::string to = "0  parameter 12: every load component scaled by the level\n";
  const auto begin = estimation.find(from), end = estimation.find(to);
  EXPECT_NE(begin, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  jobs.push_back({"estimation_default_levels_2d",
                  estimation.substr(0, begin) + "0  no levels: the default ones\n" + estimation.substr(end + to.size()),
                  11});
  // The two levels on the target basis (a lateral deflection of 0.1 in)
  // with one trial a level: level 1 at factor 0, level 2 at its whole
  // load, each one analysis, and the total load (3).
  jobs.push_back({"estimation_target_one_trial_2d",
                  replaced(replaced(estimation,
                                    "0  parameter 1: basis, the total applied load\n0  parameter 2: DOF of a target "
                                    "deflection (none)\n0.0  parameters 3 to 8: target deflections, not used\n0.0\n",
                                    "1  target basis\n2  DOF Y\n0.0\n0.1  target Y\n"),
                           "10  parameter 10", "1  parameter 10"),
                  3});
  return jobs;
}

// What the console takes a job to run, the engine's plan of its input
// tables, is what the run does: for every job, the analyses of its status
// file, in order, are those of the plan, and each ended (with a numbered
// status line, or for a flexible cap with its plate run's step data).
TEST(CliExamples, ThePlanOfEveryExampleIsWhatItsStatusFileEndsWith) {
  using quorl::model::PlannedAnalysis;
  auto key = [](const PlannedAnalysis& p) {
    return std::make_tuple(p.comb, p.number, static_cast<int>(p.kind), p.dof, p.level);
  };
  for (const auto& c : planJobs()) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string input = c.name + ".inp";
    writeFile(tmp / input, c.input);
    const Outcome o = quorl({"run", input}, tmp.path());
    ASSERT_EQ(o.code, 0) << o.out << o.err;

    quorl::cli::Job job;
    job.dir = tmp.path();
    job.records[quorl::rec::INPFILE - 1] = input;
    const quorl::cli::JobPlan plan = quorl::cli::planOf(job);
    ASSERT_TRUE(plan.read);
    const quorl::cli::StatusFile status = quorl::cli::statusOf(tmp / (c.name + ".sta"));
    std::vector<decltype(key(plan.analyses.front()))> planned, ran;
    for (const auto& p : plan.analyses) planned.push_back(key(p));
    for (const auto& b : status.blocks)
      for (const auto& a : b.analyses) {
        ran.push_back(key(a.point));
        if (plan.cap == quorl::model::CapAnalysis::Rigid) {
          EXPECT_GT(a.status, 0) << b.number << " " << a.heading;
        } else {
          const std::string tag = std::string(a.point.comb ? "CB" : "LC") + (a.point.number < 10 ? "00" : "0") +
                                  std::to_string(a.point.number);
          EXPECT_TRUE(holds(readFile(tmp / (c.name + "." + tag + ".plate.stp")), "END_STEP_DATA"));
        }
      }
    EXPECT_EQ(ran, planned);
    EXPECT_FALSE(planned.empty());
    if (c.analyses > 0) {
      EXPECT_EQ(planned.size(), c.analyses);
      const std::string n = std::to_string(c.analyses);
      EXPECT_TRUE(o.out.ends_with("\n" + n + " of " + n + " analyses completed\n")) << o.out;
    }
  }
}

// A pile whose tip lies below the deepest soil layer: the strength lookup
// of its generated curves fails there with 23, below a sand as below a
// clay, and the message names the pile and the depth.
struct BelowProfileCase {
  const char* label;
  const char* layer2;  // the type record of layer 2
  const char* top;     // its parameters at the top and the bottom
  const char* bottom;
  std::int32_t code;
  bool cohesion;
};

class BelowTheProfile : public ::testing::TestWithParam<BelowProfileCase> {};

TEST_P(BelowTheProfile, TheMessageNamesThePileAndTheDepth) {
  const BelowProfileCase& c = GetParam();
  TempDir tmp;
  std::string in = replaced(example("two_piles_2d.inp"), "120.0 720.0  top and bottom X", "120.0 590.0");
  in = replaced(in, "2 4  layer 2 - sand", c.layer2);
  in = replaced(in, "0.0347 0.0 32.0 60.0 0.0 0.0 0.0 0.0 0.0  values at the top", c.top);
  in = replaced(in, "0.0347 0.0 35.0 60.0 0.0 0.0 0.0 0.0 0.0  values at the bottom", c.bottom);
  writeFile(tmp / "job.inp", in);

  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  EXPECT_EQ(o.code, c.code) << o.err;
  EXPECT_TRUE(holds(o.err, ": PILE 1, DEPTH X = 600 IN; THE DEEPEST SOIL LAYER ENDS AT X = 590 IN [status " +
                               std::to_string(c.code) + "]\n"));
  EXPECT_EQ(o.err.find("COHESION") != std::string::npos, c.cohesion) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, BelowTheProfile,
    ::testing::Values(BelowProfileCase{"Sand", "2 4", "0.0347 0.0 32.0 60.0 0.0 0.0 0.0 0.0 0.0",
                                       "0.0347 0.0 35.0 60.0 0.0 0.0 0.0 0.0 0.0", quorl::status::BEYOND_STRENGTH,
                                       true},
                      BelowProfileCase{"LiquefiedSand", "2 11", "0.066 2.0 34.0 100.0 0.0 0.01 0.0 0.0 0.0",
                                       "0.066 2.0 34.0 100.0 0.0 0.01 0.0 0.0 0.0", quorl::status::BEYOND_STRENGTH,
                                       true},
                      BelowProfileCase{"SoftClay", "2 1", "0.0289 6.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0",
                                       "0.0289 8.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0", quorl::status::BEYOND_STRENGTH, true}),
    [](const auto& p) { return std::string(p.param.label); });

// Which fault refuses a tip below the deepest layer depends on the pile's
// curves: a generated load-settlement or torque-rotation curve is formed
// before the analyses and meets the end of the profile there (23,
// the pile and the depth named, an empty status file); a pile on input
// curves only reaches its first analysis, whose placing of the nodes
// refuses it (13 in two dimensions, 3 in three), after the heading lines
// of that analysis.
struct TipBelowCase {
  const char* label;
  const char* example;
  std::vector<std::pair<std::string, std::string>> edits;  // every occurrence replaced, in order
  std::string appended;                                     // optional sections after the last
  std::int32_t code;
  std::string message;  // the end of the error stream's line, before " [status n]"
};

constexpr const char* kAxialCurveSI =
    "AXIAL LOAD-DISPLACEMENT CURVES\n1  one curve\n1 5  curve 1 - five points\n-2000.0 -0.05\n-800.0 -0.005\n"
    "0.0 0.0\n1500.0 0.005\n3000.0 0.05\n";

class TipBelowTheDeepestLayer : public ::testing::TestWithParam<TipBelowCase> {};

TEST_P(TipBelowTheDeepestLayer, IsRefusedWhereTheSoilBelowIsFirstRead) {
  const TipBelowCase& c = GetParam();
  TempDir tmp;
  std::string in = example(c.example);
  for (const auto& [from, to] : c.edits) {
    EXPECT_NE(in.find(from), std::string::npos) << from;
    for (auto at = in.find(from); at != std::string::npos; at = in.find(from, at + to.size()))
      in.replace(at, from.size(), to);
  }
  writeFile(tmp / "job.inp", in + c.appended);

  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  EXPECT_EQ(o.code, c.code) << o.err;
  EXPECT_TRUE(holds(o.err, c.message + " [status " + std::to_string(c.code) + "]\n")) << o.err;
  const std::string sta = readFile(tmp / "job.sta");
  if (c.code == quorl::status::BELOW_DEEPEST_LAYER || c.code == quorl::status::BELOW_DEEPEST_LAYER_2D)
    EXPECT_TRUE(sta.ends_with("LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n")) << sta;
  else
    EXPECT_EQ(sta, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, TipBelowTheDeepestLayer,
    ::testing::Values(
        TipBelowCase{"InputAxialCurvesBelowASand",
                     "two_piles_2d_axial_curve.inp",
                     {{"120.0 720.0  top and bottom X", "120.0 590.0"}},
                     "",
                     quorl::status::BELOW_DEEPEST_LAYER_2D,
                     "PILE LENGTH EXTENDS BELOW THE BOTTOM OF THE DEEPEST LAYER, NODE2D"},
        TipBelowCase{"InputAxialCurvesBelowAClay",
                     "two_piles_2d_axial_curve.inp",
                     {{"120.0 720.0  top and bottom X", "120.0 590.0"},
                      {"2 4  layer 2 - sand", "2 1"},
                      {"0.0347 0.0 32.0 60.0 0.0 0.0 0.0 0.0 0.0", "0.0289 6.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0"},
                      {"0.0347 0.0 35.0 60.0 0.0 0.0 0.0 0.0 0.0", "0.0289 8.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0"}},
                     "",
                     quorl::status::BELOW_DEEPEST_LAYER_2D,
                     "PILE LENGTH EXTENDS BELOW THE BOTTOM OF THE DEEPEST LAYER, NODE2D"},
        // The second row on the load-settlement curve generated for its
        // property: the generation refuses it before the analyses.
        TipBelowCase{"OnePileOnAGeneratedAxialCurve",
                     "two_piles_2d_axial_curve.inp",
                     {{"120.0 720.0  top and bottom X", "120.0 590.0"},
                      {"2 1 1 0 1 0  fixed head - one pile - property 1 - axial curve 1\n"
                       "0.0 0.0 1.0 1.0 1.0  spring - spacing - multipliers - axial factor\n0.0 36.0",
                       "2 1 1 0 0 0\n0.0 0.0 1.0 1.0 1.0\n0.0 36.0"}},
                     "",
                     quorl::status::BEYOND_STRENGTH,
                     ": PILE 2, DEPTH X = 600 IN; THE DEEPEST SOIL LAYER ENDS AT X = 590 IN"},
        TipBelowCase{"InputAxialAndTorqueCurvesInThreeDimensions",
                     "torque_rotation_3d.inp",
                     {{"10.0 25.0  top and bottom X", "10.0 17.0"},
                      {"2 3 0 0 0 0 1 0 0 0 0 0 0 0 0 0 ", "2 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 "},
                      {"2 2 1 0 0 1 0 0  pile", "2 2 1 0 1 1 0 0  pile"},
                      {"TORQUE-ROTATION CURVES\n", std::string(kAxialCurveSI) + "TORQUE-ROTATION CURVES\n"}},
                     "",
                     quorl::status::BELOW_DEEPEST_LAYER,
                     "PILE LENGTH EXTENDS BELOW THE BOTTOM OF THE DEEPEST LAYER, NODE"},
        // Input axial curves but the torque-rotation curve generated for
        // the property: its generation meets the end of the profile.
        TipBelowCase{"InputAxialCurvesAndAGeneratedTorqueCurve",
                     "four_piles_3d.inp",
                     {{"10.0 25.0  top and bottom X", "10.0 17.0"},
                      {"2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", "2 3 0 0 0 1 0 0 0 0 0 0 0 0 0 0 "},
                      {"2 2 1 0 0 0 0 0  pile", "2 2 1 0 1 0 0 0  pile"}},
                     kAxialCurveSI,
                     quorl::status::BEYOND_STRENGTH,
                     ": PILE 1, DEPTH X = 18 M; THE DEEPEST SOIL LAYER ENDS AT X = 17 M"}),
    [](const auto& p) { return std::string(p.param.label); });

// A fatal input error goes to the error stream as FILE:LINE: message.
TEST(CliErrors, AnInputErrorNamesTheFileAndTheLine) {
  TempDir tmp;
  writeFile(tmp / "job.inp", replaced(quorl::test::kEmptyJob, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "1 2 0 0 0 0 0 x"));

  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  EXPECT_EQ(o.code, quorl::status::INPUT_ERROR);
  EXPECT_TRUE(o.err.starts_with("quorl: job.inp:4: FATAL ERROR IN THE INPUT DATA FILE: SECTION OPTIONS; ")) << o.err;
  EXPECT_TRUE(holds(o.err, "FOUND \"x\"; THE RECORD HOLDS 7 OF ITS 16 VALUES BEFORE THAT WORD [status 48]\n"));
  EXPECT_TRUE(lacks(o.out, "ERROR"));
}

// ---- The outcome of every kind of job ---------------------------------------

std::string testInput(const std::string& name) {
  return readFile(fs::path(QUORL_TEST_DATA_DIR) / "inputs" / "reference" / name);
}

// An example with its load case 1 in a stiffness mode: `control` is its
// record of load type and mode, `values` its factor list (the count first).
std::string inStiffnessMode(const std::string& name, const std::string& control, const std::string& values) {
  const std::string in = replaced(example(name), "0 0 0 0 0 0 0 0  type dead - ordinary analysis", control);
  return replaced(in, "0  no stiffness levels", values);
}

constexpr const char* kPerDof = "0 1 1 0 0 0 0 0  type dead - flexibility per degree of freedom";
constexpr const char* kEstimation = "0 11 0 0 0 0 0 0  type dead - stiffness estimation";
// Two levels of the total load.
constexpr const char* kTwoLevels = "2\n0.5\n1.0";
// The same levels, then the twelve parameters of an estimation on the
// total applied load.
constexpr const char* kTwoLevelsOfTheLoad = "14\n0.5\n1.0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0";
// The same levels, searched to a lateral deflection of 0.1 in (DOF 2) within
// 1 % in at most five trials.
constexpr const char* kTwoLevelsOfADeflection = "14\n0.5\n1.0\n1\n2\n0\n0.1\n0\n0\n0\n0\n1.0\n5\n0\n0";

struct CountCase {
  const char* label;
  std::string input;
  int code;           // -1: 0 or kAnalysesFailed, as the search goes
  std::string last;   // the last line of the output (its beginning when code is -1)
  std::vector<std::string> shown;
};

class AnalysisCount : public ::testing::TestWithParam<CountCase> {};

// The console counts the analyses the job defines, every one of them
// finished: none is "not finished", and the count is of n of n.
TEST_P(AnalysisCount, CountsEveryAnalysisOfTheJob) {
  const CountCase& c = GetParam();
  TempDir tmp;
  writeFile(tmp / "job.inp", c.input);

  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  if (c.code >= 0) {
    EXPECT_EQ(o.code, c.code) << o.out << o.err;
    EXPECT_TRUE(o.out.ends_with("\n" + c.last + "\n")) << o.out;
  } else {
    EXPECT_TRUE(o.code == 0 || o.code == kAnalysesFailed) << o.out << o.err;
    EXPECT_TRUE(holds(o.out, "\n" + c.last)) << o.out;
  }
  for (const auto& part : c.shown) EXPECT_TRUE(holds(o.out, part));
  EXPECT_TRUE(lacks(o.out, "not finished"));
  EXPECT_TRUE(lacks(o.out, "STIFFNESS ESTIMATION, ITER"));
  EXPECT_EQ(o.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, AnalysisCount,
    ::testing::Values(
        // Two levels and the total load, then case 2 and the combination.
        CountCase{"LoadLevels2D", inStiffnessMode("two_piles_2d.inp", kEstimation, kTwoLevelsOfTheLoad), 0,
                  "5 of 5 analyses completed", {}},
        CountCase{"LoadLevels3D", inStiffnessMode("four_piles_3d.inp", kEstimation, kTwoLevelsOfTheLoad), 0,
                  "5 of 5 analyses completed", {}},
        // Every level is one analysis, however many trials its search takes.
        CountCase{"TargetDeflection2D", inStiffnessMode("two_piles_2d.inp", kEstimation, kTwoLevelsOfADeflection), -1,
                  "", {" of 5 analyses completed"}},
        // Three degrees of freedom at two levels, the total load, case 2
        // and the combination.
        CountCase{"PerDof2D", inStiffnessMode("two_piles_2d.inp", kPerDof, kTwoLevels), 0, "9 of 9 analyses completed",
                  {}},
        // Six degrees of freedom at two levels: the moment about X of the
        // case is 0, its two levels are skipped.
        CountCase{"PerDof3D", inStiffnessMode("four_piles_3d.inp", kPerDof, kTwoLevels), 0,
                  "13 of 15 analyses completed, 2 not performed",
                  {"  load case 1 \"DEAD LOAD WITH LATERAL LOADS AND MOMENTS\", DOF : 4 POINT : 2: 5 ANALYSIS SKIPPPED "
                   "APPLIED FORCE AT CAP IS ZERO\n"}},
        CountCase{"NotAnalysed",
                  replaced(example("two_piles_2d.inp"), "1 1 1.0 0 0.0 0.0 0 0  print cap and heads - scale 1",
                           "1 1 1.0 0 0.0 0.0 0 1  print cap and heads - scale 1 - not analysed"),
                  0, "2 of 3 analyses completed, 1 not performed",
                  {"  load case 2 \"LIVE LOAD WITH SMALLER LATERAL LOAD\": 9 ANALYSIS NOT PERFORMED\n"}}),
    [](const auto& p) { return std::string(p.param.label); });

// ---- The outcome of a flexible-cap job -------------------------------------

// The small flexible-cap job: four piles under a plate of 4 x 4 elements,
// two load cases.
std::string flexcap() { return testInput("flexcap_3d_si.inp"); }

// The job with every occurrence of `from` replaced.
std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  EXPECT_NE(text.find(from), std::string::npos) << from;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Pile 4 on an axial curve of its own that ends at 1 mm and 100 kN: under
// the central load of 1000 kN it settles past it (its force held at
// 100 kN), piles 1 to 3 carrying the rest on the long curve.  The heads are
// fixed: with the fixture's pinned heads the frontal solution of the plate
// meets a pivot too small for its diagonal once pile 4 takes no more load.
std::string flexcapPastTheCurves() {
  const std::string in =
      replaced(replacedAll(flexcap(), "1 1 1 0 1 0 0 0  pinned heads", "2 2 1 0 1 0 0 0  fixed heads"),
               "2 2 1 0 1 0 0 0  fixed heads - property 1 - axial curve 1\n"
               "0.0 0.0 1.0 1.0 1.0 1.0 1.0  springs - multipliers - axial factor\n0.0 1.0 1.0 ",
               "2 2 1 0 2 0 0 0  fixed heads - property 1 - axial curve 2\n"
               "0.0 0.0 1.0 1.0 1.0 1.0 1.0  springs - multipliers - axial factor\n0.0 1.0 1.0 ");
  return replaced(in, "1  one curve\n", "2  two curves\n") + "2 3  axial curve 2\n-100.0 -0.001\n0.0 0.0\n100.0 0.001\n";
}

// The job with a moment of 50 kN-m about X (the vertical) in load case 1.
std::string withMX(const std::string& job) {
  return replaced(job, "1000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0  FX", "1000.0 0.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0  FX");
}

// The piles moved 5 m along Y (to Y = 4 and 6) and the plate with them
// (offset 5 along the length): the plate spans Y = 3.5 to 6.5, the origin
// off it.
std::string originOff() {
  std::string in = replaced(flexcap(), "0.0 0.0 4 4 3.0E7", "5.0 0.0 4 4 3.0E7");
  in = replacedAll(in, "0.0 -1.0 -1.0 0.0 90.0", "0.0 4.0 -1.0 0.0 90.0");
  in = replacedAll(in, "0.0 -1.0 1.0 0.0 90.0", "0.0 4.0 1.0 0.0 90.0");
  in = replacedAll(in, "0.0 1.0 -1.0 0.0 90.0", "0.0 6.0 -1.0 0.0 90.0");
  return replacedAll(in, "0.0 1.0 1.0 0.0 90.0", "0.0 6.0 1.0 0.0 90.0");
}

struct FlexCapCase {
  const char* label;
  std::string input;
  int code;
  std::string last;                // the last line of the output
  std::vector<std::string> shown;  // parts of the output
  std::vector<std::string> listing;  // parts of the plate listing of load case 1
};

class FlexibleCapOutcome : public ::testing::TestWithParam<FlexCapCase> {};

// The console, the exit status and the plate files tell how each plate run
// of a flexible cap ended.
TEST_P(FlexibleCapOutcome, TheConsoleTellsHowEachPlateRunEnded) {
  const FlexCapCase& c = GetParam();
  TempDir tmp;
  writeFile(tmp / "job.inp", c.input);

  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  EXPECT_EQ(o.code, c.code) << o.out << o.err;
  EXPECT_TRUE(o.out.ends_with("\n" + c.last + "\n")) << o.out;
  for (const auto& part : c.shown) EXPECT_TRUE(holds(o.out, part));
  const std::string listing = fs::exists(tmp / "job.LC001.plate.lst") ? readFile(tmp / "job.LC001.plate.lst") : "";
  for (const auto& part : c.listing) EXPECT_TRUE(holds(listing, part));
  EXPECT_TRUE(lacks(o.out, "not finished"));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, FlexibleCapOutcome,
    ::testing::Values(
        // The plate runs write no status line: their files tell that they
        // reached the full load, and are listed.
        FlexCapCase{"Completed", flexcap(), 0, "2 of 2 analyses completed",
                    {"\n  plate listing   ", "/job.LC001.plate.lst\n", "/job.LC002.plate.stp\n",
                     "/job.LC002.plate.log\n", "/job.plate.trc\n"},
                    {"MAXIMUM STRESSES"}},
        // A cap of 1 x 1 m over piles 2 m apart: the four pile heads lie
        // outside the plate, the deck fails its checks and the run ends
        // with the deck's status; the analysis is failed with the reason,
        // load case 2 not begun.
        FlexCapCase{"PilesOutsideThePlate", replaced(flexcap(), "3.0 3.0 1.0  cap", "1.0 1.0 1.0  cap"),
                    quorl::status::PLATE_DECK_ERROR, "0 of 2 analyses completed, 1 failed, the run ended on an error",
                    {"\n  load case 1 \"CENTRAL LOAD\": the plate deck failed its checks: FEINPUT error 39 (4 "
                     "times), pile heads outside the plate (their pile points in no element): the cap's plan "
                     "(CAPDIM, FCOFF) does not cover the pile heads: see job.LC001.plate.lst\n"},
                    {"DIAGNOSIS BY FEINPUT, ERROR 39       ASSOCIATED NUMBER    4"}},
        // A pile past the end of its axial curve at the final
        // displacements: completed, with the rigid cap's warning on the
        // plate listing and the console.
        FlexCapCase{"PilesPastTheirCapacity", flexcapPastTheCurves(), 0, "2 of 2 analyses completed",
                    {"\n  load case 1 \"CENTRAL LOAD\": completed, piles may fail in bearing: see "
                     "job.LC001.plate.lst\n"},
                    {"** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n", "PILE GROUP    4"}},
        // A lateral load of 300 kN on the nonlinear soil: the plate step at
        // the full load and the one at half of it each fail in the two
        // iterations that one cap iteration allows, and the increment
        // halved again falls below the least, 0.5.
        FlexCapCase{"BelowTheFullLoad",
                    replaced(replaced(flexcap(),
                                      "1 0 0 1 1 100 100  static - iteration limits\n0.000001 0.000001 1.0 0.1",
                                      "1 0 0 1 1 1 100  static - one cap iteration\n0.000001 0.000001 1.0 0.5"),
                             "1000.0 0.0 0.0 0.0", "1000.0 300.0 0.0 0.0"),
                    kAnalysesFailed, "1 of 2 analyses completed, 1 failed",
                    {"  load case 1 \"CENTRAL LOAD\": the plate run did not reach the full load (REQUIRED "
                     "INCREMENT LESS THAN MINIMUM SPECIFIED): see job.LC001.plate.log\n"},
                    {}},
        // A first load increment of 1.5: the plate run's first step lies
        // beyond the full load, no step runs, and no analysis completed.
        FlexCapCase{"NoLoadStep",
                    replacedAll(flexcap(), "0.000001 0.000001 1.0 0.1", "0.000001 0.000001 1.5 0.1"),
                    kAnalysesFailed, "0 of 2 analyses completed, 2 failed",
                    {"  load case 1 \"CENTRAL LOAD\": the plate run applied no load: its first load step lies "
                     "beyond the full load: see job.LC001.plate.lst\n",
                     "  load case 2 \"MOMENT ABOUT Z\": the plate run applied no load"},
                    {}},
        // Option 2 writes the decks only.
        FlexCapCase{"DecksOnly", replaced(flexcap(), "2 3 0 1 0 1", "2 3 0 2 0 1"), 0,
                    "0 of 2 analyses completed, 2 not performed",
                    {"  load case 2 \"MOMENT ABOUT Z\": plate decks written, not analysed (flexible-cap option 2)\n",
                     "/job.LC001.plate.dat\n"},
                    {}},
        // The moment about X acts as a ring of eight loads about the origin
        // at the least of the cap's length, width and thickness, here 2.0,
        // past the edges at 1.5: the ring is drawn in to the nearest edge,
        // R = 1.5 (the point at Y = R, Z = 0 stands in the listing as x = 0,
        // y = 1.5), and the job completes.
        FlexCapCase{"TorsionOnAThickCap", withMX(replaced(flexcap(), "3.0 3.0 1.0  cap", "3.0 3.0 2.0  cap")), 0,
                    "2 of 2 analyses completed", {}, {"\n     0.0000    1.5000 ", "\n     0.0000   -1.5000 "}},
        // The mesh offset 0.45 along Y puts the nearest edge at Y = -1.05:
        // the ring of R = 1.5 (the cap's thickness) is drawn in to 1.05.
        FlexCapCase{"TorsionOnAnOffsetMesh",
                    withMX(replaced(replaced(flexcap(), "3.0 3.0 1.0  cap", "3.0 3.0 1.5  cap"), "0.0 0.0 4 4 3.0E7",
                                    "0.45 0.0 4 4 3.0E7")),
                    0, "2 of 2 analyses completed", {}, {"\n     0.0000   -1.0500 ", "\n    -0.7425   -0.7425 "}},
        // The piles and the plate at Y = 3.5 to 6.5 (offset 5): the origin,
        // where the loads act, is off the plate and no ring fits; the
        // console names the origin and the offsets, not the pile heads.
        FlexCapCase{"OriginOffThePlate", withMX(originOff()), quorl::status::PLATE_DECK_ERROR,
                    "0 of 2 analyses completed, 1 failed, the run ended on an error",
                    {"\n  load case 1 \"CENTRAL LOAD\": the plate deck failed its checks: FEINPUT error 51 (9 "
                     "times), loads outside the plate (concentrated loads or springs in no element): the origin, "
                     "where the loads of the analysis act and the ring of the moment about X (MX) lies around it, is "
                     "not inside the plate: the offsets FCOFF move the cap's plan (CAPDIM) off it: see "
                     "job.LC001.plate.lst\n"},
                    {"DIAGNOSIS BY FEINPUT, ERROR 51       ASSOCIATED NUMBER    9"}},
        // With option 2 the console tells that such decks would fail the
        // check: the origin off the plate, and pile heads off it.
        FlexCapCase{"DecksOnlyOriginOffThePlate", replaced(originOff(), "2 3 0 1 0 1", "2 3 0 2 0 1"), 0,
                    "0 of 2 analyses completed, 2 not performed",
                    {"  load case 1 \"CENTRAL LOAD\": plate decks written, not analysed (flexible-cap option 2); "
                     "they would fail the plate run's checks: error 51, loads outside the plate"},
                    {}},
        FlexCapCase{"DecksOnlyPilesOutsideThePlate",
                    replaced(replaced(flexcap(), "3.0 3.0 1.0  cap", "1.0 1.0 1.0  cap"), "2 3 0 1 0 1", "2 3 0 2 0 1"),
                    0, "0 of 2 analyses completed, 2 not performed",
                    {"  load case 2 \"MOMENT ABOUT Z\": plate decks written, not analysed (flexible-cap option 2); "
                     "they would fail the plate run's checks: error 39, pile heads outside the plate (their pile "
                     "points in no element): the cap's plan (CAPDIM, FCOFF) does not cover the pile heads\n"},
                    {}}),
    [](const auto& p) { return std::string(p.param.label); });

// A job run with two load cases, then edited to one and run again in the
// same folder: no plate file of the first run's load case 2 is left for a
// reader of JOB.*.plate.lst to take for this run's, but for a listing that
// is also the load-movement table of another job, job.LC002.plate, whose
// files stand beside it.  A user's file, and another job's, whose names
// begin like the job's plate files stay.
struct RerunCase {
  const char* label;
  // What stands in the folder between the two runs, besides the first
  // run's files: files written, and another job run there.
  std::vector<std::pair<std::string, std::string>> files;
  const char* otherJob;  // the input of the other job run in the folder, or nullptr
  bool listingStays;     // job.LC002.plate.lst is the other job's
};

class PlateRerun : public ::testing::TestWithParam<RerunCase> {};

TEST_P(PlateRerun, NoPlateFileOfAnEarlierRunIsLeft) {
  const RerunCase& c = GetParam();
  TempDir tmp;
  writeFile(tmp / "job.inp", flexcap());
  const Outcome first = quorl({"run", "job.inp"}, tmp.path());
  ASSERT_EQ(first.code, 0) << first.out << first.err;
  ASSERT_TRUE(fs::exists(tmp / "job.LC002.plate.lst"));
  // A user's file and another job's whose names begin like the job's.
  writeFile(tmp / "job.LC002.plate.lst.bak", "kept");
  writeFile(tmp / "jobs.LC002.plate.lst", "kept");
  for (const auto& [name, content] : c.files) writeFile(tmp / name, content);
  if (c.otherJob) {
    writeFile(tmp / c.otherJob, example("two_piles_2d.inp"));
    const Outcome other = quorl({"run", c.otherJob}, tmp.path());
    ASSERT_EQ(other.code, 0) << other.out << other.err;
    ASSERT_TRUE(fs::exists(tmp / "job.LC002.plate.out"));
  }
  const std::string listing = readFile(tmp / "job.LC002.plate.lst");

  // Load case 1 alone.
  const std::string in = replaced(flexcap(), "2 0 0 0 0  two load cases", "1 0 0 0 0  one load case");
  const std::string endOfCase1 = "0  no stiffness levels\n";
  writeFile(tmp / "job.inp",
            in.substr(0, in.find(endOfCase1) + endOfCase1.size()) + in.substr(in.find("LOAD COMBINATIONS\n")));
  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  EXPECT_EQ(o.code, 0) << o.out << o.err;
  EXPECT_TRUE(o.out.ends_with("\n1 of 1 analyses completed\n")) << o.out;
  for (const char* kind : {"dat", "key", "stp", "log"})
    EXPECT_FALSE(fs::exists(tmp / (std::string("job.LC002.plate.") + kind))) << kind;
  EXPECT_EQ(fs::exists(tmp / "job.LC002.plate.lst"), c.listingStays);
  if (c.listingStays) {
    EXPECT_EQ(readFile(tmp / "job.LC002.plate.lst"), listing);
  }
  EXPECT_TRUE(lacks(o.out, "LC002"));
  EXPECT_TRUE(fs::exists(tmp / "job.LC001.plate.lst"));
  EXPECT_EQ(readFile(tmp / "job.LC002.plate.lst.bak"), "kept");
  EXPECT_EQ(readFile(tmp / "jobs.LC002.plate.lst"), "kept");
  for (const auto& [name, content] : c.files) EXPECT_EQ(readFile(tmp / name), content) << name;
  if (c.otherJob) {
    EXPECT_TRUE(holds(readFile(tmp / "job.LC002.plate.out"), "COMPUTATION RESULTS"));
  }
  EXPECT_TRUE(holds(readFile(tmp / "job.plate.trc"), "STEP "));
  EXPECT_TRUE(lacks(readFile(tmp / "job.plate.trc"), "STEP     2"));  // one analysis of one step
}

INSTANTIATE_TEST_SUITE_P(
    Cli, PlateRerun,
    ::testing::Values(
        // Nothing but the user's files: the stale listing goes.
        RerunCase{"APlainRerun", {}, nullptr, false},
        // The input of a job job.LC002.plate, not run yet.
        RerunCase{"AnotherJobsInput", {{"job.LC002.plate.inp", ""}}, nullptr, true},
        // The job job.LC002.plate run from an input of another extension:
        // its report names alone tell it, and its load-movement table is
        // job.LC002.plate.lst.
        RerunCase{"AnotherJobsRun", {}, "job.LC002.plate.txt", true}),
    [](const auto& p) { return std::string(p.param.label); });

// Two piles on axial curves of their own: pile 1's ends at 0.1 in and
// 100000 lb, beyond which it may fail in bearing, pile 2's is the sample's.
// Case 2 presses with 300000 lb: pile 1 settles past the end of its curve
// (its force held at 100000 lb) and pile 2 carries the rest, so the case
// completes with the bearing warning in the report; the combination (1.2
// dead plus 0.1 live, 108000 lb) stays on both curves.
TEST(CliAnalyses, AnAnalysisPastTheAxialCapacityIsNamed) {
  TempDir tmp;
  std::string in = replaced(example("two_piles_2d_axial_curve.inp"), "40000.0 4000.0 50000.0", "300000.0 4000.0 50000.0");
  in = replaced(in, "2 1 1 0 1 0  fixed head - one pile - property 1 - axial curve 1\n0.0 0.0 1.0 1.0 1.0  spring - spacing - multipliers - axial factor\n0.0 36.0",
                "2 1 1 0 2 0  fixed head - one pile - property 1 - axial curve 2\n0.0 0.0 1.0 1.0 1.0  spring - spacing - multipliers - axial factor\n0.0 36.0");
  in = replaced(in, "1  one curve\n1 7  axial curve 1 - seven points",
                "2  two curves\n1 3  axial curve 1\n-300000.0 -2.0\n0.0 0.0\n100000.0 0.1\n2 7  axial curve 2");
  in = replaced(in, "2 1.6  case 2 and its factor", "2 0.1  case 2 and its factor");
  writeFile(tmp / "job.inp", in);

  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  // Piles that may fail do not change the exit status or the status lines.
  EXPECT_EQ(o.code, 0) << o.out << o.err;
  EXPECT_TRUE(holds(readFile(tmp / "job.out"), "** WARNING **  SOME PILES, MAY FAIL IN BEARING!"));
  EXPECT_TRUE(holds(o.out, "\n  load case 2 \"LIVE LOAD WITH SMALLER LATERAL LOAD\": completed, piles may fail in bearing: "
                           "see job.out\n3 of 3 analyses completed\n"));
  EXPECT_TRUE(lacks(o.out, "load case 1 "));
  EXPECT_TRUE(lacks(o.out, "load combination 1 "));
  EXPECT_EQ(readFile(tmp / "job.sta").find("    2 "), std::string::npos);
}

// One pile in soft clay at a pile tolerance of 0.01 in, one step and at
// most five iterations: the pile forces of every analysis stay short of
// the load, and the console names each analysis with the warning of its
// report, without changing the exit status.
TEST(CliAnalyses, AnAnalysisWhoseForcesDoNotBalanceIsNamed) {
  TempDir tmp;
  std::string in = readFile(fs::path(QUORL_TEST_DATA_DIR) / "inputs" / "equilibrium" / "single_pile_coarse_2d.inp");
  for (int k = 0; k < 4; ++k) {
    in = replaced(in, "1e-05 1e-04 0.05 0.005  tolerances", "1e-05 1e-02 1.0 0.005  coarse tolerances");
    in = replaced(in, "1 0 1 1 1 100 100  static", "1 0 1 1 1 5 100  short static");
  }
  writeFile(tmp / "job.inp", in);

  const Outcome o = quorl({"run", "job.inp"}, tmp.path());

  EXPECT_EQ(o.code, 0) << o.out << o.err;
  EXPECT_TRUE(holds(readFile(tmp / "job.out"), "** WARNING **  PILE FORCES DO NOT BALANCE THE LOAD AT THE PILE TOLERANCE"));
  EXPECT_TRUE(holds(o.out, "\n  load case 1 \"C1 SMALL\": completed, pile forces do not balance the load: see job.out\n"))
      << o.out;
  EXPECT_TRUE(holds(o.out, "\n  load combination 1 \"C3 TIMES 1.5\": completed, pile forces do not balance the load: "
                           "see job.out\n4 of 4 analyses completed\n"))
      << o.out;
}

// ---- Threads ------------------------------------------------------------------

// The text without the lines of the date and time of the run.
std::string undated(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    if (line.find("Date:") == std::string::npos) out += line;
    at = end;
  }
  return out;
}

// --threads N sets the number of processors the engine counts, which the
// run log's timing report shows; the reports are the same at every count.
TEST(CliThreads, TheProcessorCountOfTheRunLeavesTheReportsAsTheyAre) {
  TempDir tmp;
  writeFile(tmp / "job.inp", example("four_piles_3d.inp"));
  std::map<std::string, std::string> first;
  for (const auto& [option, count] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"-j", "1"}, "1"}, {{"--threads", "3"}, "3"}, {{"-j2"}, "2"}, {{"--threads=4"}, "4"}}) {
    std::vector<std::string> args{"run"};
    args.insert(args.end(), option.begin(), option.end());
    args.push_back("job.inp");
    const Outcome o = quorl(args, tmp.path());
    ASSERT_EQ(o.code, 0) << option[0] << o.err;
    EXPECT_TRUE(holds(readFile(tmp / "job.run"), "     Number Processors :"));
    EXPECT_TRUE(holds(readFile(tmp / "job.run"), "/ " + count + "\n")) << option[0];
    for (const char* f : {"job.out", "job.sum", "job.sta", "job.rdat"}) {
      const std::string text = undated(readFile(tmp / f));
      if (first.count(f) == 0) first[f] = text;
      else EXPECT_EQ(text, first[f]) << f << " with " << option[0];
    }
  }
  const Outcome help = quorl({"run", "--help"}, tmp.path());
  EXPECT_TRUE(holds(help.out, "--threads N (-j N)"));
  EXPECT_TRUE(holds(help.out, "OMP_NUM_THREADS"));
  EXPECT_TRUE(holds(help.out, "thread field"));
}

// ---- Signals of the shell and write errors ------------------------------------------

// quorl run job.inp | head -1: the console closes after the first line, the
// run goes on to its end and writes every report whole.
TEST(CliSignals, AClosedConsoleLeavesTheReportsWhole) {
  TempDir tmp, reference;
  writeFile(tmp / "job.inp", example("two_piles_2d.inp"));
  writeFile(reference / "job.inp", example("two_piles_2d.inp"));
  ASSERT_EQ(quorl({"run", "job.inp"}, reference.path()).code, 0);

  const Outcome o = Quorl({"run", "job.inp"}, tmp.path(), {.closedOutput = true}).wait();

  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  for (const char* f : {"job.out", "job.sum", "job.sta", "job.rdat", "job.lst"})
    EXPECT_EQ(undated(readFile(tmp / f)), undated(readFile(reference / f))) << f;
  EXPECT_TRUE(holds(readFile(tmp / "job.run"), "     ANALYSIS COMPLETED\n"));
}

// A file size limit below the largest report: the write that meets it
// fails, the run ends with the write-error status naming the file and the
// system's reason, the file is not listed as written, and the other files
// are whole.
TEST(CliSignals, AFileSizeLimitEndsTheRunWithAWriteError) {
  TempDir tmp, reference;
  writeFile(tmp / "job.inp", example("two_piles_2d.inp"));
  writeFile(reference / "job.inp", example("two_piles_2d.inp"));
  ASSERT_EQ(quorl({"run", "job.inp"}, reference.path()).code, 0);
  // The limit lies between the two largest files of the run.
  std::vector<std::pair<std::uintmax_t, std::string>> sizes;
  for (const auto& e : fs::directory_iterator(reference.path()))
    sizes.emplace_back(fs::file_size(e.path()), e.path().filename().string());
  std::sort(sizes.rbegin(), sizes.rend());
  ASSERT_GT(sizes[0].first, sizes[1].first + 2);
  const std::string largest = sizes[0].second;
  const rlim_t limit = (sizes[0].first + sizes[1].first) / 2;

  const Outcome o = Quorl({"run", "job.inp"}, tmp.path(), {.fileSizeLimit = limit}).wait();

  EXPECT_EQ(o.code, quorl::status::FILE_NOT_OPENED) << o.out << o.err;
  EXPECT_TRUE(holds(o.err, "quorl: " + largest + ": A FILE NAMED IN Names.dat CANNOT BE OPENED OR WRITTEN: File too large"));
  EXPECT_EQ(fs::file_size(tmp / largest), limit);  // cut short by the limit
  EXPECT_TRUE(holds(o.out, "\nFiles written:\n"));
  EXPECT_TRUE(lacks(o.out, "/" + largest + "\n"));
  EXPECT_TRUE(holds(o.out, "/job.echo\n"));
  EXPECT_EQ(undated(readFile(tmp / "job.echo")), undated(readFile(reference / "job.echo")));
  // The run log holds the final message.
  EXPECT_TRUE(holds(readFile(tmp / "job.run"), "    CANNOT BE OPENED OR WRITTEN\n"));
}

// A full disk: the job runs in a folder that is a file system of 96 KiB (a
// tmpfs mounted in a mount namespace of the run's own, which needs the
// right to mount; without it the test is skipped).  The disk fills up
// during the run: the file whose write failed is named with the system's
// reason, and no file the run could not write to its end is listed.
TEST(CliSignals, AFullDiskLeavesTheFileCutShortUnlisted) {
  TempDir tmp, capture;
  const fs::path dir = tmp / "disk";
  fs::create_directory(dir);
  fs::create_directory(capture / "files");
  const std::string input = example("two_piles_2d.inp");
  const std::string quorlPath = QUORL_CLI_PATH;
  constexpr int kNoMount = 123;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=96k") != 0)
      ::_exit(kNoMount);
    writeFile(dir / "job.inp", input);
    const int out = ::open((capture / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((capture / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t run = ::fork();
    if (run == 0) {
      if (::chdir(dir.c_str()) != 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
      ::execl(quorlPath.c_str(), quorlPath.c_str(), "run", "job.inp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int ws = 0;
    ::waitpid(run, &ws, 0);
    // The files leave with the mount namespace: they are copied out first.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::copy_file(e.path(), capture / "files" / e.path().filename(), ec);
    ::_exit(WIFEXITED(ws) ? WEXITSTATUS(ws) : 122);
  }
  const int code = reap(pid);
  if (code == kNoMount) GTEST_SKIP() << "no right to mount a small file system here";
  const std::string out = readFile(capture / "out"), err = readFile(capture / "err");

  EXPECT_EQ(code, quorl::status::FILE_NOT_OPENED) << out << err;
  // The files that could not be written, one line each.
  std::vector<std::string> full;
  const std::string reason = ": A FILE NAMED IN Names.dat CANNOT BE OPENED OR WRITTEN: No space left on device";
  for (std::size_t at = err.find(reason); at != std::string::npos; at = err.find(reason, at + 1)) {
    const std::size_t begin = err.rfind("quorl: ", at) + 7;
    full.push_back(err.substr(begin, at - begin));
  }
  ASSERT_FALSE(full.empty()) << err;
  bool cutShort = false;  // a file holds the part written before the disk was full
  for (const auto& f : full) {
    EXPECT_TRUE(lacks(out, "/" + f + "\n")) << f;
    std::error_code ec;
    cutShort = cutShort || fs::file_size(capture / "files" / f, ec) > 0;
  }
  EXPECT_TRUE(cutShort) << err;
  EXPECT_TRUE(holds(out, "/job.echo\n"));
}

}  // namespace
