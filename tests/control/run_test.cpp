// The run frame from "Names.dat" to the end-of-run report, run in a
// temporary job folder with a clock of known readings.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <omp.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "control/run.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "support/fake_clock.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace quorl::control {
namespace {

using test::readFile;
using test::writeFile;

// Builds the expected last line of the runtime file. The thread limit is read when the test runs,
// so the expectation follows the machine; with one thread used of 8 the line ends in "  1/ 8".
std::string processorsLine(int used) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "     Number Processors :%3d/%2d\n", used, omp_get_max_threads());
  return buf;
}

class RunFrame : public ::testing::Test {
 protected:
  // The folder must be declared before cwd, which is built from its path; members are destroyed in
  // reverse order, so cwd ends before the folder does. runJob gets no path, only the clock, and so
  // finds Names.dat through the working directory.
  test::TempDir dir;
  test::WorkingDir cwd{dir.path()};
  // The readings are in seconds. The expected 350 ms of the end report is 1000.35 less 1000.0.
  test::FakeClock clock{{1000.0, 1000.0, 1000.35}, {2026, 3, 5, 9, 7, 45}};

  std::string file(const std::string& name) { return readFile(dir / name); }
  bool exists(const std::string& name) { return std::filesystem::exists(dir / name); }
};

// Old contents are planted under several output names first, so an empty file afterwards shows
// that the run emptied it, not merely that nothing was there. The stop file is empty and must
// neither stop the run nor be changed.
TEST_F(RunFrame, RunWithoutAnalysesEndsWithTheReport) {
  test::writeJob(dir.path());
  writeFile(dir / "job.stfd", "stiffness dump of an earlier run\n");
  writeFile(dir / "job.csum", "stale cap summary of an earlier job\n");
  writeFile(dir / "job.lst", "load-movement tables of an earlier run\n");
  writeFile(dir / "job.eqk", "pile stiffness of an earlier run\n");
  writeFile(dir / "job.pscr", "pile records of an earlier run\n");
  writeFile(dir / "job.stop", "");
  EXPECT_EQ(runJob(clock), 0);

  const std::string run = file("job.run");
  const std::string tail = "     \n     ANALYSIS COMPLETED\n     Execution Time    :  350 ms\n" + processorsLine(1);
  // The sizes are unsigned: without this check a file shorter than the expected tail would make
  // the subtraction wrap, and substr would throw instead of giving a readable failure.
  ASSERT_GE(run.size(), tail.size());
  EXPECT_EQ(run.substr(run.size() - tail.size()), tail);
  EXPECT_EQ(file("job.prog"), " - ANALYSIS STARTED\n\n");
  const std::string sum = file("job.sum");
  const std::string banner = "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n";
  ASSERT_GE(sum.size(), banner.size());
  EXPECT_EQ(sum.substr(sum.size() - banner.size()), banner);
  // Every output starts the run empty: files the run never writes hold
  // nothing of an earlier run, and nothing stale is copied from the cap
  // summary.
  EXPECT_EQ(file("job.stfd"), "");
  EXPECT_EQ(file("job.lst"), "");
  EXPECT_EQ(file("job.csum"), "");
  EXPECT_EQ(file("job.eqk"), "");   // opened by later stages, emptied at the start
  EXPECT_EQ(file("job.pscr"), "");
  // The input is the one file with content that must come through unchanged, since the emptying at
  // the start applies to outputs.
  EXPECT_EQ(file("job.inp"), test::kEmptyJob);
  EXPECT_TRUE(exists("job.stop"));
  EXPECT_EQ(file("job.stop"), "");
  EXPECT_TRUE(exists("job.gra"));
  // Scratch files are opened only by the stages that use them.
  EXPECT_FALSE(exists("job.flx"));
  EXPECT_FALSE(exists("job.wscr"));
}

// One content of the stop file and whether it must end the run.
struct StopCase {
  const char* content;
  bool stops;
};

class StopRequest : public RunFrame, public ::testing::WithParamInterface<StopCase> {};

// A stop request returns 4 and anything else lets the job run to 0. The file is compared
// afterwards too, so a request stays in place and would stop the next run as well.
TEST_P(StopRequest, OnlyTheIntegerOneStops) {
  test::writeJob(dir.path());
  writeFile(dir / "job.stop", GetParam().content);
  const std::int32_t code = runJob(clock);
  EXPECT_EQ(code, GetParam().stops ? 4 : 0);
  EXPECT_EQ(file("job.stop"), GetParam().content);  // never written by the engine
}

// Blanks before the 1 and text after it are accepted, and so is a missing line end. "1.0" does not
// count as the integer 1, and empty or blank files are no request rather than an error.
INSTANTIATE_TEST_SUITE_P(Cases, StopRequest,
                         ::testing::Values(StopCase{"1\n", true}, StopCase{"  1  trailing text\n", true},
                                           StopCase{"1", true}, StopCase{"2\n", false}, StopCase{"-1\n", false},
                                           StopCase{"0\n", false}, StopCase{"1.0\n", false},
                                           StopCase{"stop\n", false}, StopCase{"", false},
                                           StopCase{"\n\n", false}));

// A stopped run still gets its closing records. The files are compared whole, so the note must
// come first in each, the timing lines still follow in the runtime file, and the summary banner
// still follows in the summary file.
TEST_F(RunFrame, StopAtTheStartWritesTheStopNotes) {
  test::writeJob(dir.path());
  writeFile(dir / "job.stop", "1\n");
  EXPECT_EQ(runJob(clock), 4);
  EXPECT_EQ(file("job.run"),
            "     \n      *** ANALYSIS STOPPED BY USER ***\n     Execution Time    :  350 ms\n" + processorsLine(1));
  EXPECT_EQ(file("job.out"), "      \n      *** ANALYSIS STOPPED BY USER ***\n");
  EXPECT_EQ(file("job.sum"),
            "      \n      *** ANALYSIS STOPPED BY USER ***\n\n\n\n\n"
            "                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n");
}

// One way to spoil the folder and the status it must give. A case changes a record, drops a file
// or cuts the list of names, and leaves the other fields at values that do nothing.
struct RefusedCase {
  const char* name;
  int record;           // record of Names.dat to change (0: none)
  const char* value;    // its new text
  bool dropNames;       // no Names.dat at all
  // A negative count keeps no record but still writes the file: -1 gives an empty Names.dat, which
  // differs from dropNames, where the file does not exist.
  int keepRecords;      // write only this many records (0: all)
  bool dropInput;
  std::int32_t code;
};

class RefusedRun : public RunFrame, public ::testing::WithParamInterface<RefusedCase> {};

// The folder is compared before and after, names and contents, so a refusal may neither create a
// file nor empty an old one. This holds only if the checks come before the first output is
// emptied.
TEST_P(RefusedRun, LeavesTheFolderAsItWas) {
  const auto& c = GetParam();
  auto names = test::namesFor("job");
  // Records are numbered from 1 and the list from 0, hence the minus one; record 0 skips the
  // change.
  if (c.record > 0) names[static_cast<std::size_t>(c.record - 1)] = c.value;
  std::string text;
  int n = 0;
  // With keepRecords at 25 the counter admits the first 25 records. At -1 even the first test, 0 <
  // -1, fails and the text stays empty.
  for (const auto& r : names)
    if (c.keepRecords == 0 || n++ < c.keepRecords) text += r + "\n";
  if (!c.dropNames) writeFile(dir / "Names.dat", text);
  if (!c.dropInput) writeFile(dir / "job.inp", test::kEmptyJob);
  // The subfolder serves the cases that name a folder as an output, and makes "./sub/../job.out" a
  // path that resolves to job.out.
  std::filesystem::create_directory(dir / "sub");
  writeFile(dir / "job.out", "results of an earlier run\n");
  const auto before = test::snapshot(dir.path());
  EXPECT_EQ(runJob(clock), c.code);
  EXPECT_EQ(test::snapshot(dir.path()), before);
}

// The duplicate cases show that names are compared as files, not as text: "./sub/../job.out"
// clashes with "job.out". Names.dat itself counts among the files an output may not take, and a
// name of three blanks is as blank as an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRun,
    ::testing::Values(
        RefusedCase{"NoNamesFile", 0, "", true, 0, false, status::NAMES_MISSING},
        RefusedCase{"ShortNamesFile", 0, "", false, 25, false, status::NAMES_SHORT},
        RefusedCase{"EmptyNamesFile", 0, "", false, -1, false, status::NAMES_SHORT},
        RefusedCase{"NoInputFile", 0, "", false, 0, true, status::INPUT_MISSING},
        RefusedCase{"InputIsAFolder", rec::INPFILE, ".", false, 0, false, status::INPUT_MISSING},
        RefusedCase{"ResultsOverInput", rec::RESFILE, "job.inp", false, 0, false, status::NAMES_DUPLICATE},
        RefusedCase{"SameFileTwoSpellings", rec::ECHOFILE, "./sub/../job.out", false, 0, false,
                    status::NAMES_DUPLICATE},
        RefusedCase{"OutputOverNamesFile", rec::PLOTFILE, "Names.dat", false, 0, false, status::NAMES_DUPLICATE},
        RefusedCase{"TwoScratchFilesShareAName", rec::DOFSCR, "job.flx", false, 0, false, status::NAMES_DUPLICATE},
        RefusedCase{"BlankRuntimeFile", rec::RUNFILE, "   ", false, 0, false, status::NAMES_BLANK},
        RefusedCase{"BlankStopFile", rec::STOPFILE, "", false, 0, false, status::NAMES_BLANK},
        RefusedCase{"EchoInMissingFolder", rec::ECHOFILE, "no-such-folder/job.echo", false, 0, false,
                    status::FILE_NOT_OPENED},
        RefusedCase{"CapSummaryInMissingFolder", rec::CAPSUMF, "no-such-folder/job.csum", false, 0, false,
                    status::FILE_NOT_OPENED},
        // An output that exists but cannot be written refuses the run
        // before any output is emptied, also one that later stages open.
        RefusedCase{"ResultsAreAFolder", rec::RESFILE, "sub", false, 0, false, status::FILE_NOT_OPENED},
        RefusedCase{"GraphicsFileIsAFolder", rec::GRAFFILE, "sub", false, 0, false, status::FILE_NOT_OPENED}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// Another process runs a job on the folder's Names.dat: the run is refused
// before anything is read or written.  (The lock of the test stands for the
// other process: a lock of an open file description is not the process's.)
TEST_F(RunFrame, RunControlFileLockedByAnotherRunIsRefused) {
  test::writeJob(dir.path());
  writeFile(dir / "job.out", "results of the running job\n");
  const auto before = test::snapshot(dir.path());
  // The descriptor is opened for writing as well because a write lock needs that.
  const int fd = ::open((dir / "Names.dat").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The zeroed fields matter: a length of 0 locks from the start to the end of the file however
  // long it grows, and a lock of an open file description requires a process id of 0.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // This call does not wait; it fails at once if the lock is held, so the test cannot hang here.
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  EXPECT_EQ(runJob(clock), status::NAMES_IN_USE);
  EXPECT_EQ(test::snapshot(dir.path()), before);
  ::close(fd);
  // Once the other run has ended, the job runs; and a run holds the lock
  // for its whole length (a second descriptor of the test could take it
  // now, it is released).
  EXPECT_EQ(runJob(clock), 0);
}

// A report whose records cannot be handed to the system (the full device)
// ends the run with status 43, the message naming the file and the reason.
TEST_F(RunFrame, AReportThatCannotBeWrittenEndsTheRunNamingIt) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
  auto names = test::namesFor("job");
  // Opening this device succeeds and writing to it fails with "no space", so the run passes the
  // opening stage and the failure shows up only when records are written.
  names[rec::RESFILE - 1] = "/dev/full";
  writeFile(dir / "Names.dat", test::namesText(names));
  writeFile(dir / "job.inp", test::kEmptyJob);
  // The same status covers a file that cannot be opened and one that cannot be written; the reason
  // in the message tells them apart.
  EXPECT_EQ(runJob(clock), status::FILE_NOT_OPENED);
  const std::string run = file("job.run");
  EXPECT_NE(run.find("     * ERROR IN ANALYSIS *\n     A FILE NAMED IN Names.dat\n     CANNOT BE OPENED OR WRITTEN\n"
                     "     /dev/full: No space left on device\n     Execution Time"),
            std::string::npos)
      << run;
}

// Unlike the runtime and stop files, whose blank names refuse the run, these two scratch files may
// go unnamed in this job.
TEST_F(RunFrame, BlankNamesOfPerDofScratchFilesAreAllowed) {
  auto names = test::namesFor("job");
  names[rec::FLEXSCR - 1] = "";
  names[rec::DOFSCR - 1] = "";
  writeFile(dir / "Names.dat", test::namesText(names));
  writeFile(dir / "job.inp", test::kEmptyJob);
  EXPECT_EQ(runJob(clock), 0);
}

// The seven characters of "job.inp" and 249 blanks fill the 256 exactly, so "IGNORED" starts at
// the 257th. If it were kept, the input would not be found.
TEST_F(RunFrame, NamesRecordsAreCutAndTrimmed) {
  auto names = test::namesFor("job");
  // A long record uses its first 256 characters; trailing blanks are dropped.
  names[rec::INPFILE - 1] = "job.inp" + std::string(249, ' ') + "IGNORED";
  names[rec::RESFILE - 1] = "job.out      ";
  writeFile(dir / "Names.dat", test::namesText(names));
  writeFile(dir / "job.inp", test::kEmptyJob);
  EXPECT_EQ(runJob(clock), 0);
  EXPECT_TRUE(exists("job.out"));
}

// Both the names and the input get carriage returns, so each reader has to drop them.
TEST_F(RunFrame, CrLfNamesFile) {
  std::string text;
  for (const auto& r : test::namesFor("job")) text += r + "\r\n";
  writeFile(dir / "Names.dat", text);
  std::string input;
  for (const char* c = test::kEmptyJob; *c; ++c) input += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  writeFile(dir / "job.inp", input);
  EXPECT_EQ(runJob(clock), 0);
  EXPECT_TRUE(exists("job.run"));
  // A carriage return is a legal character in a file name here, so one left on the record would
  // silently create a differently named file.
  EXPECT_FALSE(exists("job.run\r"));
}

TEST_F(RunFrame, SecondJobStartsFromAFreshState) {
  test::writeJob(dir.path(), "first");
  EXPECT_EQ(runJob(clock), 0);
  // The outputs and input of the first job stay in the folder; only the list of names goes. A name
  // remembered between runs would let the second job start, where it must be refused.
  std::filesystem::remove(dir / "Names.dat");
  // The second job cannot reuse the first one's file names.
  test::FakeClock clock2{{0.0, 0.0, 0.1}, {2026, 1, 1, 0, 0, 0}};
  EXPECT_EQ(runJob(clock2), status::NAMES_MISSING);
}

// ENDRUN's message for each kind of status code, and the copy of the cap
// summary into the summary file.
class EndOfRun : public RunFrame {
 protected:
  // The job takes the base fixture's clock, which is built earlier, and must itself be declared
  // before the reference bound to it below.
  std::unique_ptr<model::Job> jobPtr = std::make_unique<model::Job>(clock);
  model::Job& job = *jobPtr;

  // Brings the job to the state ENDRUN expects, with its files open. The function returns void
  // because a fatal assertion needs that; a failure leaves this function, not the calling test.
  void start() {
    test::writeJob(dir.path());
    std::int32_t status = 0;
    OPENFILES(job, status);
    ASSERT_EQ(status, 0);
  }
  std::string messageLines() {
    // The runtime file up to the timing report.
    std::string run = file("job.run");
    return run.substr(0, run.find("     Execution Time"));
  }
};

TEST_F(EndOfRun, MessagesByCode) {
  struct Case {
    std::int32_t code;
    const char* lines;
  };
  // Codes without a message of their own print their number, negative ones included. The code for
  // an unopened file has no line with a path and reason here, because no file of these jobs has
  // failed.
  const Case cases[] = {
      {0, "     \n     ANALYSIS COMPLETED\n"},
      {4, "     \n      *** ANALYSIS STOPPED BY USER ***\n"},
      {3, "     \n     * ERROR IN ANALYSIS *\n     PILE LENGTH EXTENDS BELOW THE BOTTOM\n"
          "     OF THE DEEPEST LAYER, NODE\n"},
      {36, "     \n     * ERROR IN ANALYSIS *\n      CONVERGENCE ERROR, \n"
           "      WHILE COMPUTING AXIAL FORCES ALONG PILE\n"},
      {2, "     \n     * ERROR IN ANALYSIS *\n     2, UNKNOWN CODE\n"},
      {7, "     \n     * ERROR IN ANALYSIS *\n     7, UNKNOWN CODE\n"},
      {37, "     \n     * ERROR IN ANALYSIS *\n     37, UNKNOWN CODE\n"},
      {-5, "     \n     * ERROR IN ANALYSIS *\n     -5, UNKNOWN CODE\n"},
      {status::FILE_NOT_OPENED, "     \n     * ERROR IN ANALYSIS *\n     A FILE NAMED IN Names.dat\n"
                                "     CANNOT BE OPENED OR WRITTEN\n"},
  };
  for (const auto& c : cases) {
    // A fresh folder and job for each code, since ENDRUN closes the files and each runtime file
    // must hold one message only.
    test::TempDir d;
    test::WorkingDir w(d.path());
    test::writeJob(d.path());
    auto jPtr = std::make_unique<model::Job>(clock);
    model::Job& j = *jPtr;
    std::int32_t status = 0;
    OPENFILES(j, status);
    ASSERT_EQ(status, 0);
    // The code is set by hand after a good opening, so each message is reached without a job that
    // fails that way.
    status = c.code;
    ENDRUN(j, status);
    EXPECT_EQ(status, c.code);
    std::string run = readFile(d / "job.run");
    // The timing lines depend on clock and machine and are cut off. If they are missing, find
    // gives npos and the whole file is compared.
    EXPECT_EQ(run.substr(0, run.find("     Execution Time")), c.lines) << c.code;
  }
}

TEST_F(EndOfRun, CapSummaryIsCopiedLineByLine) {
  start();
  job.io.write(unit::CAPSUMF, R"((/,/,5X,"* TABLE L *   COMPUTATION ON PILE CAP"))");
  job.io.write(unit::CAPSUMF, "(A)", {std::string_view("     ")});
  // The line has 124 characters. The copy keeps 120, the 118 x's with "AB", and loses "CDEF".
  job.io.write(unit::CAPSUMF, "(A)", {std::string_view(std::string(118, 'x') + "ABCDEF")});
  std::int32_t status = 0;
  ENDRUN(job, status);
  // Each copied line loses its trailing blanks and gets one blank at its end. A line with no text
  // comes out as two blanks, whether it was empty or held five.
  EXPECT_EQ(file("job.sum"),
            "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n"
            "  \n  \n     * TABLE L *   COMPUTATION ON PILE CAP \n  \n" +
                std::string(118, 'x') + "AB \n");
  // ENDRUN has to close both the file it reports to and the one it copies from.
  EXPECT_FALSE(job.io.isOpen(unit::RUNFILE));
  EXPECT_FALSE(job.io.isOpen(unit::CAPSUMF));
}

TEST_F(EndOfRun, RefusedRunWritesNothing) {
  // Nothing was opened: the end of the run only closes.
  std::int32_t status = status::NAMES_MISSING;
  // start() is not called, so the folder is still empty, and ENDRUN may not create any file in it.
  const auto before = test::snapshot(dir.path());
  ENDRUN(job, status);
  EXPECT_EQ(test::snapshot(dir.path()), before);
}

struct TimeCase {
  double t;
  const char* record;
};

class TimingReport : public RunFrame, public ::testing::WithParamInterface<TimeCase> {};

// The timing fields are set directly and PRTTIME is called alone, so the form of the line depends
// on the given seconds and not on a clock.
TEST_P(TimingReport, ExecutionTimeForms) {
  test::writeJob(dir.path());
  std::unique_ptr<model::Job> jobPtr = std::make_unique<model::Job>(clock);
  model::Job& job = *jobPtr;
  std::int32_t status = 0;
  OPENFILES(job, status);
  job.timing.TRUN = GetParam().t;
  job.timing.NTHMAX = 3;
  job.timing.NPROCS = 8;
  PRTTIME(job);
  job.io.close(unit::RUNFILE);
  EXPECT_EQ(file("job.run"), std::string(GetParam().record) + "     Number Processors :  3/ 8\n");
}

// The larger units appear from 1, 60 and 3600 seconds on, and smaller ones are then printed even
// when 0. Milliseconds are cut, not rounded: 0.9999 gives 999. For 7384.25, two hours take 7200
// and three minutes 180, leaving 4 sec 250 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimingReport,
    ::testing::Values(TimeCase{0.0, "     Execution Time    :    0 ms\n"},
                      TimeCase{0.35, "     Execution Time    :  350 ms\n"},
                      TimeCase{0.9999, "     Execution Time    :  999 ms\n"},
                      TimeCase{1.0, "     Execution Time    :    1 sec    0 ms\n"},
                      TimeCase{59.5, "     Execution Time    :   59 sec  500 ms\n"},
                      TimeCase{60.0, "     Execution Time    :    1 min    0 sec    0 ms\n"},
                      TimeCase{75.5, "     Execution Time    :    1 min   15 sec  500 ms\n"},
                      TimeCase{3599.25, "     Execution Time    :   59 min   59 sec  250 ms\n"},
                      TimeCase{7384.25, "     Execution Time    :       2 hr    3 min    4 sec  250 ms\n"},
                      TimeCase{360000.5, "     Execution Time    :     100 hr    0 min    0 sec  500 ms\n"}));

// PHASETIME and PRTTIME write to the same file in turn. The first reports the case time with
// NTHUSED, the second the run time with NTHMAX; TRUN is not set here, so that line shows 0 ms.
TEST_F(RunFrame, PhaseTimeReportsTheCaseAndStoresTheSerialTime) {
  test::writeJob(dir.path());
  std::unique_ptr<model::Job> jobPtr = std::make_unique<model::Job>(clock);
  model::Job& job = *jobPtr;
  std::int32_t status = 0;
  OPENFILES(job, status);
  job.timing.TCASE = 2.5;
  job.timing.TPARAL = 1.25;
  job.timing.TPRINT = 0.5;
  job.timing.NTHUSED = 2;
  job.timing.NPROCS = 16;
  job.timing.NTHMAX = 120;
  PHASETIME(job, 0);
  // The serial time is what remains of the case: 2.5 less 1.25 parallel and 0.5 printing. It is
  // stored in the job as well as printed.
  EXPECT_DOUBLE_EQ(job.timing.TSERIAL, 0.75);
  job.timing.NPROCS = 128;  // more than 99 processors do not fit their field
  PRTTIME(job);
  job.io.close(unit::RUNFILE);
  EXPECT_EQ(file("job.run"),
            "     Execution Time    :    2 sec  500 ms\n"
            "     Number Processors :  2/16\n"
            "     Serial processing :     0.750 sec\n"
            "     Paral. processing :     1.250 sec\n"
            "     Print. processing :     0.500 sec\n"
            "     Execution Time    :    0 ms\n"
            "     Number Processors :120/**\n");
}

}  // namespace
}  // namespace quorl::control
