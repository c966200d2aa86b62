// The load-step values of a job, run through the command-line front end on
// a rigid and a flexible cap: the values the reader refuses end the run at
// their record with the bound named, and every value it accepts ends the
// run within a minute, with its status file, and with no more than the
// bound of the step records written per analysis.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/step_records.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using quorl::test::readFile;
using quorl::test::TempDir;
using quorl::test::writeFile;

namespace {

constexpr auto kPatience = std::chrono::seconds(60);

// Four pinned vertical piles on linear axial curves under a cap of 3 x 3 m,
// one central load: as a flexible cap a plate of 4 x 4 elements (65
// nodes), as a rigid cap (flexible-cap option 0) a rigid cap in three
// dimensions.  Line 11 (10 of the rigid cap) holds the tolerances and the
// load increments.
std::string fixture(bool flexible, const std::string& increments) {
  return std::string("FOUR VERTICAL PILES UNDER A CAP\n"
                     "SI UNITS - LINEAR AXIAL CURVES\n"
                     "OPTIONS\n") +
         (flexible ? "2 3 0 1 0 1 0 0 0 0 0 0 0 0 0 0\n" : "2 3 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n") +
         "PILE CAP\n"
         "3.0 3.0 1.0\n" +
         (flexible ? "0.0 0.0 4 4 3.0E7 0.2\n" : "") +
         "LOAD CASES\n"
         "1 0 0 0 0\n"
         "1 0 0 1 1 100 100\n"
         "0.000001 0.000001 " +
         increments +
         "\n"
         "CENTRAL LOAD\n"
         "0 0 0 0 0 0 0 0\n"
         "2 1 1.0 0 0.0 0.0 0 0\n"
         "0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
         "1\n"
         "1000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "0\n"
         "0\n"
         "LOAD COMBINATIONS\n"
         "0 0 0 0 0\n"
         "DISTRIBUTED LOAD SETS\n"
         "0\n"
         "PILE GROUP\n"
         "4\n"
         "1 1 1 0 1 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 -1.0 -1.0 0.0 90.0 0.0\n"
         "1 1 1 0 1 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 -1.0 1.0 0.0 90.0 0.0\n"
         "1 1 1 0 1 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 1.0 -1.0 0.0 90.0 0.0\n"
         "1 1 1 0 1 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 1.0 1.0 0.0 90.0 0.0\n"
         "PILE PROPERTIES\n"
         "1\n"
         "1 1\n"
         "20 10.0 1\n"
         "0.0 10.0 1 200000000.0 0 0\n"
         "CROSS SECTIONS\n"
         "1\n"
         "1 1 1\n"
         "'PIPE 610 X 16'\n"
         "0.610 0.578 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "77000000.0 0.029858 0.0013178 0.0013178 0.0 202943.0 2004.6 3179.8 0.0 0\n"
         "SOIL LAYERS\n"
         "1\n"
         "1 4\n"
         "0.0 25.0\n"
         "2 9\n"
         "9.5 0.0 32.0 16300.0 0.0 0.0 0.0 0.0 0.0\n"
         "9.5 0.0 34.0 16300.0 0.0 0.0 0.0 0.0 0.0\n"
         "AXIAL LOAD-DISPLACEMENT CURVES\n"
         "1\n"
         "1 3\n"
         "-100000.0 -1.0\n"
         "0.0 0.0\n"
         "100000.0 1.0\n";
}

struct Ended {
  int code = -1;  // the exit status; minus the signal that ended quorl
  double seconds = 0.0;
  std::string err;
  std::string out;
};

// quorl run job.inp in the folder, killed when it outlives the patience.
Ended runJob(const fs::path& dir) {
  const fs::path err = dir / "console.err", out = dir / "console.out";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0 || !::freopen(out.c_str(), "w", stdout) || !::freopen(err.c_str(), "w", stderr))
      ::_exit(126);
    ::execl(QUORL_CLI_PATH, QUORL_CLI_PATH, "run", "job.inp", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Ended r;
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > kPatience) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      ADD_FAILURE() << "quorl did not end within a minute";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  r.code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.err = readFile(err);
  r.out = readFile(out);
  return r;
}

std::uintmax_t sizeOf(const fs::path& p) { return fs::exists(p) ? fs::file_size(p) : 0; }

// What the run wrote: every file of the job.
std::uintmax_t writtenIn(const fs::path& dir) {
  std::uintmax_t n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("job.") && e.path().extension() != ".inp") n += e.file_size();
  return n;
}

enum class Ends { Refused, Completed, NoLoad };

struct StepCase {
  const char* name;
  bool flexible;
  const char* increments;  // the first and the smallest load increment
  Ends ends;
  const char* message;  // of a refusal: the end of the error stream's line
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class LoadSteps : public ::testing::TestWithParam<StepCase> {};

// The records of the analysis's steps are bounded; what else the analysis
// writes (echo, tables, decks) is some kilobytes.
constexpr std::uintmax_t kBound = quorl::model::kStepRecordBytes + 2'000'000;

#ifdef QUORL_SANITIZED_BUILD
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST_P(LoadSteps, EndWithinAMinuteAndTheBoundOfTheirRecords) {
  const StepCase& c = GetParam();
  // A first increment of 1E-4 steps ten thousand times: a minute's work is
  // many minutes' in a sanitized build.
  if (kSanitized && std::string_view(c.increments).starts_with("1.0E-4 "))
    GTEST_SKIP() << "ten thousand load steps, run by the plain build";
  TempDir dir;
  writeFile(dir / "job.inp", fixture(c.flexible, c.increments));
  const Ended r = runJob(dir.path());
  const std::string sta = readFile(dir / "job.sta");
  switch (c.ends) {
    case Ends::Refused:
      // A fatal input error at the record, status 48, before any analysis:
      // the console counts none.
      EXPECT_EQ(r.out.find("analyses completed"), std::string::npos) << r.out;
      EXPECT_EQ(r.code, 48) << r.err;
      EXPECT_NE(r.err.find(std::string("quorl: job.inp:") + (c.flexible ? "11" : "10") +
                           ": FATAL ERROR IN THE INPUT DATA FILE: SECTION LOAD CASES; " + c.message),
                std::string::npos)
          << r.err;
      EXPECT_EQ(sta.find("ANALYSIS"), std::string::npos) << sta;
      break;
    case Ends::Completed:
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_TRUE(r.out.ends_with("\n1 of 1 analyses completed\n")) << r.out;
      if (!c.flexible) {
        EXPECT_NE(sta.find("    1 ANALYSIS COMPLETED"), std::string::npos) << sta;
      }
      // 10000 steps of the plate reach the bound of the step records: the
      // note, and the last step's block closing the step data.  Ten
      // thousand sums of 1E-4 give 0.9999999999999062, below the full
      // load: the step after them would pass it and ends at it, step 10001.
      if (c.flexible && std::string_view(c.increments).starts_with("1.0E-4")) {
        const std::string steps = readFile(dir / "job.LC001.plate.stp");
        EXPECT_NE(steps.find("\nSTEP   10001\n"), std::string::npos);
        EXPECT_TRUE(steps.ends_with("END_STEP_DATA\n"));
        EXPECT_NE(readFile(dir / "job.LC001.plate.lst").find(" *** THE LOAD STEPS OF THIS PLATE RUN HAVE WRITTEN 100 MB"),
                  std::string::npos);
      }
      break;
    case Ends::NoLoad:
      // The rigid cap reports the unloaded cap, at 0 % of the load; the
      // plate runs no step and writes no step block.  Either way the
      // analysis failed and the run says so.
      EXPECT_EQ(r.code, 100) << r.err;
      EXPECT_TRUE(r.out.ends_with("\n0 of 1 analyses completed, 1 failed\n")) << r.out;
      if (!c.flexible) {
        EXPECT_NE(sta.find("    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"), std::string::npos) << sta;
      } else {
        EXPECT_EQ(readFile(dir / "job.LC001.plate.stp"), "END_STEP_DATA\n");
        EXPECT_EQ(sizeOf(dir / "job.LC001.plate.log"), 0u);
        EXPECT_NE(r.out.find("the plate run applied no load"), std::string::npos) << r.out;
      }
      break;
  }
  EXPECT_LT(r.seconds, 60.0);
  EXPECT_LE(writtenIn(dir.path()), kBound);
}

// The end of the refusal of an increment of 1E-5.
#define STEPS_100000 "TAKES 100000 STEPS TO THE WHOLE LOAD, ABOVE 10000, THE MOST LOAD STEPS OF AN ANALYSIS"

INSTANTIATE_TEST_SUITE_P(
    RigidAndFlexibleCap, LoadSteps,
    ::testing::Values(
        StepCase{"RigidFirstOf1Em5", false, "1.0E-5 0.1", Ends::Refused,
                 "LOAD INCREMENT FACTOR LCREAL(1,3) = 1E-05 " STEPS_100000},
        StepCase{"RigidFirstOf1Em4", false, "1.0E-4 0.1", Ends::Completed, ""},
        StepCase{"RigidFirstOf1_5", false, "1.5 0.1", Ends::NoLoad, ""},
        StepCase{"RigidFirstOf1Ep4", false, "1.0E4 0.1", Ends::NoLoad, ""},
        StepCase{"RigidSmallestOf1Em5", false, "1.0 1.0E-5", Ends::Refused,
                 "MINIMUM LOAD INCREMENT FACTOR LCREAL(1,4) = 1E-05 " STEPS_100000},
        StepCase{"RigidSmallestOf1Em4", false, "1.0 1.0E-4", Ends::Completed, ""},
        StepCase{"RigidSmallestOf1_5", false, "1.0 1.5", Ends::Completed, ""},
        StepCase{"RigidSmallestOf1Ep4", false, "1.0 1.0E4", Ends::Completed, ""},
        StepCase{"FlexibleFirstOf1Em5", true, "1.0E-5 0.1", Ends::Refused,
                 "LOAD INCREMENT FACTOR LCREAL(1,3) = 1E-05 " STEPS_100000},
        StepCase{"FlexibleFirstOf1Em4", true, "1.0E-4 0.1", Ends::Completed, ""},
        StepCase{"FlexibleFirstOf1_5", true, "1.5 0.1", Ends::NoLoad, ""},
        StepCase{"FlexibleFirstOf1Ep4", true, "1.0E4 0.1", Ends::Refused,
                 "LOAD INCREMENT FACTOR LCREAL(1,3) = 10000 IS ABOVE 9999.9999: THE STEPPING RECORD OF THE PLATE DECK "
                 "HOLDS IT IN AN F10.4 FIELD"},
        StepCase{"FlexibleSmallestOf1Em5", true, "1.0 1.0E-5", Ends::Refused,
                 "MINIMUM LOAD INCREMENT FACTOR LCREAL(1,4) = 1E-05 " STEPS_100000},
        StepCase{"FlexibleSmallestOf1Em4", true, "1.0 1.0E-4", Ends::Completed, ""},
        StepCase{"FlexibleSmallestOf1_5", true, "1.0 1.5", Ends::Completed, ""},
        StepCase{"FlexibleSmallestOf1Ep4", true, "1.0 1.0E4", Ends::Refused,
                 "MINIMUM LOAD INCREMENT FACTOR LCREAL(1,4) = 10000 IS ABOVE 9999.9999: THE STEPPING RECORD OF THE "
                 "PLATE DECK HOLDS IT IN AN F10.4 FIELD"}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

}  // namespace
