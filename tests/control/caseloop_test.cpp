// The analysis loop over the load cases and the combinations: the reports
// and the front-end files it writes around each analysis, the stop
// requests, the end of the loop on a failed analysis, the envelope tables,
// the timing of each analysis, and the curve output at the end of the run.
// The group solver, the envelope writers and the curve output are stood in
// for by a recorder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "control/caseloop_test_support.hpp"
#include "echo/echo_test_support.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"

namespace quorl::control {
namespace {

using test::padded;

using Events = std::vector<std::string>;

// 17X,"*****",5X,text,5X,"*****"
std::string starred(const std::string& text) {
  return std::string(17, ' ') + "*****" + std::string(5, ' ') + text + std::string(5, ' ') + "*****";
}

const std::string kTitle2D = padded("CASE LOOP OF A TWO-DIMENSIONAL JOB", 80);

std::string caseName(const std::string& name) { return "     CASE NAME : " + padded(name, 80) + "\n"; }
std::string combName(const std::string& name) { return "     COMB. NAME : " + padded(name, 80) + "\n"; }
std::string loadType(const std::string& name) { return "     LOAD TYPE : " + padded(name, 32) + "\n"; }

// The content of a file from the first occurrence of a text on.
std::string from(const std::string& content, const std::string& start) {
  const auto at = content.find(start);
  return at == std::string::npos ? "(missing: " + start + ")" : content.substr(at);
}

// One unformatted record of 32-bit integers with its length framing.
std::string binaryRecord(std::initializer_list<std::int32_t> values) {
  std::string body;
  for (std::int32_t v : values)
    for (int b = 0; b < 4; ++b) body += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * b)) & 0xFFu);
  std::string frame;
  const auto n = static_cast<std::uint32_t>(body.size());
  for (int b = 0; b < 4; ++b) frame += static_cast<char>((n >> (8 * b)) & 0xFFu);
  return frame + body + frame;
}

class CaseLoopRun : public test::LoopJob {
 protected:
  // Per analysis of the 2-D fixture: the thread count and the parallel and
  // print times the solver reports.
  void timedSolver() {
    sv.onSolve = [](model::Job& j, int n, std::int32_t&) {
      auto& t = j.timing;
      if (n == 1) {
        t.NTHUSED = 3;
        t.TPARAL = 0.1;
        t.TPRINT = 0.05;
      } else if (n == 2) {
        t.NTHUSED = 2;
      } else {
        t.NTHUSED = 1;
        t.TPARAL = 7000.0;
        t.TPRINT = 84.125;
      }
    };
  }
};

// The 2-D fixture: case 2 and combination 2 are marked as not to be
// analysed, both kinds have envelopes, case 1 is of load type 1, case 2 of
// type 0 and case 3 of type 4.
TEST_F(CaseLoopRun, WritesEveryReportInRunOrder) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  timedSolver();
  runLoop();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sv.events, (Events{"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D",
                               "SOLVE2D 1", "ENVEWR2D 2 1", "ENVEWR2D 2 2"}));
  ASSERT_EQ(sv.solves.size(), 3u);
  // The equivalent-stiffness file is open during the analyses of load
  // cases only, the cap-stiffness file until the last load case.
  EXPECT_TRUE(sv.solves[0].eqstfOpen);
  EXPECT_TRUE(sv.solves[1].eqstfOpen);
  EXPECT_FALSE(sv.solves[2].eqstfOpen);
  EXPECT_TRUE(sv.solves[0].capkOpen);
  EXPECT_TRUE(sv.solves[1].capkOpen);
  EXPECT_FALSE(sv.solves[2].capkOpen);
  for (const auto& c : sv.solves) EXPECT_EQ(c.statusOnEntry, 0);
  // The accumulators of the case timing are cleared after each analysis.
  EXPECT_EQ(job->timing.TPARAL, 0.0);
  EXPECT_EQ(job->timing.TPRINT, 0.0);
  EXPECT_EQ(job->timing.TSERIAL, 0.0);
  EXPECT_EQ(job->timing.TPREV, 7459.875);
  EXPECT_EQ(job->timing.TCASE, 7384.125);
  finish();

  EXPECT_EQ(file(".sta"), test::lines({"COMPUTATION RESULTS",
                                       kTitle2D,
                                       "LOAD CASES RESULTS ",
                                       "LOAD CASE :     1",
                                       "      ANALYSIS DUE TO TOTAL LOAD",
                                       "     1 ANALYSIS COMPLETED",
                                       "LOAD CASE :     2",
                                       "       ANALYSIS TO NOT RUN   ",
                                       "     9 ANALYSIS NOT PERFORMED",
                                       "LOAD CASE :     3",
                                       "      ANALYSIS DUE TO TOTAL LOAD",
                                       "     1 ANALYSIS COMPLETED",
                                       "     ENVELOPE 1 1",
                                       "     ENVELOPE 1 2",
                                       "LOAD COMBINATIONS RESULTS ",
                                       "LOAD COMB. :     1",
                                       "      ANALYSIS DUE TO TOTAL LOAD",
                                       "     1 ANALYSIS COMPLETED",
                                       "LOAD COMB. :     2",
                                       "       ANALYSIS TO NOT RUN   ",
                                       "     9 ANALYSIS NOT PERFORMED",
                                       "     ENVELOPE 2 1",
                                       "     ENVELOPE 2 2"}));
  EXPECT_EQ(file(".rdat"), test::lines({"** COMPUTATION RESULTS **", kTitle2D, "LOAD CASES RESULTS ",
                                        "LOAD CASE :     1", "LOAD CASE :     2", "LOAD CASE :     3",
                                        "LOAD COMBINATIONS RESULTS ", "LOAD COMB. :     1", "LOAD COMB. :     2"}));
  EXPECT_EQ(file(".csum"),
            test::lines({"", "", "     * TABLE L *   COMPUTATION ON PILE CAP", "", "", starred("LOAD CASES RESULTS "),
                         "", "     LOAD CASE :     1", "", "     LOAD CASE :     3", "", "",
                         starred("LOAD COMBINATIONS RESULTS "), "", "     LOAD COMB :     1"}));
  EXPECT_EQ(file(".itr"), "LOAD CASE :     1\nLOAD CASE :     3\n");
  // Rewritten for every load case: the header of the last one and what its
  // analysis wrote.
  EXPECT_EQ(file(".eqk"), "LOAD CASE :     3\n     SPRINGS OF ANALYSIS  2\n");
  EXPECT_EQ(file(".capk"), "");

  // The results and the summary file get the same headers; the recorder
  // writes a line of results into the first only.
  const auto reports = [](bool results) {
    const auto analysis = [results](int n) {
      return results ? "     RESULTS OF ANALYSIS  " + std::to_string(n) + "\n" : std::string();
    };
    return "\n\n\n\n" + starred("COMPUTATION RESULTS") + "\n\n" + "\n\n     " + kTitle2D + "\n" + "\n\n\n\n" +
           starred("LOAD CASES RESULTS ") + "\n" +
           // case 1
           "\n\n\n     LOAD CASE :     1\n" + caseName("LATERAL LOAD WITH OFFSET") + loadType("Live, LL") +
           analysis(1) +
           // case 2, not analysed
           "\n\n\n     LOAD CASE :     2\n" + caseName("NOT TO BE ANALYSED") + loadType("Dead, DL") +
           "     NOTE: LOAD CASE WILL NOT BE ANALYZED\n" +
           // case 3
           "\n\n\n     LOAD CASE :     3\n" + caseName("WIND WITH TWO LEVELS") + loadType("Wind, WN") + analysis(2) +
           // combinations
           "\n\n\n\n" + starred("LOAD COMBINATIONS RESULTS ") + "\n" + "\n\n\n     LOAD COMB. :     1\n" +
           combName("1.2 CASE 1 PLUS 0.5 CASE 3") + analysis(3) + "\n\n\n     LOAD COMB. :     2\n" +
           combName("NOT TO BE ANALYSED EITHER") + "     NOTE: LOAD COMB WILL NOT BE ANALYZED\n";
  };
  const std::string opening = "\n\n\n\n" + starred("COMPUTATION RESULTS");
  EXPECT_EQ(from(file(".out"), opening), reports(true));
  // The summary banner of the end-of-run report follows.
  const std::string summary = reports(false) + "\n\n\n\n" + starred("SUMMARY FOR LOAD CASES AND COMBINATIONS ") + "\n";
  EXPECT_EQ(from(file(".sum"), opening).substr(0, summary.size()), summary);

  const std::string runtime =
      "\n\n\n     COMPUTATION IS PROCEEDING......\n"
      // case 1
      "\n\n\n     LOAD CASE :     1\n" +
      caseName("LATERAL LOAD WITH OFFSET") +
      test::lines({"     ANALYSIS FOR LOAD CASE   1/  3 FINISHED", "", "     Execution Time    :  250 ms",
                   "     Number Processors :  3/ 4", "     Serial processing :     0.100 sec",
                   "     Paral. processing :     0.100 sec", "     Print. processing :     0.050 sec"}) +
      // case 2
      "\n\n\n     LOAD CASE :     2\n" + caseName("NOT TO BE ANALYSED") +
      "     NOTE: LOAD CASE WILL NOT BE ANALYZED\n" +
      // case 3
      "\n\n\n     LOAD CASE :     3\n" + caseName("WIND WITH TWO LEVELS") +
      test::lines({"     ANALYSIS FOR LOAD CASE   3/  3 FINISHED", "",
                   "     Execution Time    :    1 min   15 sec  500 ms", "     Number Processors :  2/ 4",
                   "     Serial processing :    75.500 sec", "     Paral. processing :     0.000 sec",
                   "     Print. processing :     0.000 sec"}) +
      // combination 1
      "\n\n\n     LOAD COMB. :     1\n" + combName("1.2 CASE 1 PLUS 0.5 CASE 3") +
      test::lines({"     ANALYSIS FOR LOAD COMB.   1/  2 FINISHED", "",
                   "     Execution Time    :       2 hr    3 min    4 sec  125 ms", "     Number Processors :  1/ 4",
                   "     Serial processing :   300.000 sec", "     Paral. processing :  7000.000 sec",
                   "     Print. processing :    84.125 sec"}) +
      // combination 2
      "\n\n\n     LOAD COMB. :     2\n" + combName("NOT TO BE ANALYSED EITHER") +
      "     NOTE: LOAD COMB WILL NOT BE ANALYZED\n" +
      // the end-of-run report follows
      "     \n     ANALYSIS COMPLETED\n";
  const std::string run = from(file(".run"), "\n\n\n     COMPUTATION IS PROCEEDING");
  EXPECT_EQ(run.substr(0, runtime.size()), runtime);

  // A combination not to be analysed has its STARTED message and no other.
  EXPECT_EQ(file(".prog"), "- ANALYSIS FOR LOAD COMB.   2/  2 STARTED\n\n\n");
}

TEST_F(CaseLoopRun, ProgressFileHoldsOnlyTheLastMessage) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  job->loads.NLCOMB = 0;
  job->loads.LCINT(2, 22) = 0;  // all three cases analysed
  runLoop();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sv.solves.size(), 3u);
  finish();
  EXPECT_EQ(file(".prog"), "- ANALYSIS FOR LOAD CASE   3/  3 FINISHED\n\n\n");
}

TEST_F(CaseLoopRun, JobWithoutLoadCasesGoesOnWithTheCombinations) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  job->loads.NLCASE = 0;
  runLoop();
  EXPECT_EQ(status, 0);
  // The load-case envelopes are asked for: written though nothing was
  // folded into them.
  EXPECT_EQ(sv.events,
            (Events{"ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D", "SOLVE2D 1", "ENVEWR2D 2 1", "ENVEWR2D 2 2"}));
  finish();
  EXPECT_EQ(file(".sta"),
            test::lines({"COMPUTATION RESULTS", kTitle2D, "     ENVELOPE 1 1", "     ENVELOPE 1 2",
                         "LOAD COMBINATIONS RESULTS ", "LOAD COMB. :     1",
                         "      ANALYSIS DUE TO TOTAL LOAD", "     1 ANALYSIS COMPLETED", "LOAD COMB. :     2",
                         "       ANALYSIS TO NOT RUN   ", "     9 ANALYSIS NOT PERFORMED", "     ENVELOPE 2 1",
                         "     ENVELOPE 2 2"}));
  EXPECT_EQ(file(".csum"), test::lines({"", "", starred("LOAD COMBINATIONS RESULTS "), "", "     LOAD COMB :     1"}));
  EXPECT_EQ(file(".capk"), "");
  EXPECT_EQ(file(".itr"), "");
}

// ---------------------------------------------------------------------------
// Stop requests

struct StopCase {
  const char* name;
  int solverCall;      // analysis during which the front end asks (0: before the loop)
  int envelopeKind;    // or the load-case envelope table during which it asks
  std::size_t solves;  // analyses run
  Events events;
  const char* progress;  // what the progress file holds at the end
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class CaseLoopStop : public test::LoopJob, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CaseLoopStop, EndsTheLoopWithStatus4) {
  const auto& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  curveflag = 1;  // the end output would list curves
  const auto stopFile = dir / "job.stop";
  if (c.solverCall == 0 && c.envelopeKind == 0) requestStop();
  sv.onSolve = [&c, stopFile](model::Job&, int n, std::int32_t&) {
    if (n == c.solverCall) test::writeFile(stopFile, "1\n");
  };
  sv.onEnvelope = [&c, stopFile](model::Job&, std::int32_t kind, std::int32_t env) {
    if (kind == c.envelopeKind && env == 2) test::writeFile(stopFile, "1\n");
  };
  runLoop();
  EXPECT_EQ(status, status::STOPPED);
  EXPECT_EQ(sv.solves.size(), c.solves);
  EXPECT_EQ(sv.events, c.events);
  EXPECT_FALSE(job->io.isOpen(unit::CAPKFILE));
  // Nothing of the end output: the p-y print switch stays at rest.
  EXPECT_EQ(job->opt.KPYPRINT, 0);
  finish();
  EXPECT_EQ(file(".prog"), c.progress);
  EXPECT_EQ(file(".echo").find("* TABLE N *"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CaseLoopRequests, CaseLoopStop,
    ::testing::Values(StopCase{"BeforeTheFirstCase", 0, 0, 0, {}, "- ANALYSIS FOR LOAD CASE   1/  3 STARTED\n\n\n"},
                      StopCase{"DuringTheFirstAnalysis",
                               1,
                               0,
                               1,
                               {"ENVCLR2D", "SOLVE2D 0"},
                               "- ANALYSIS FOR LOAD CASE   1/  3 FINISHED\n\n\n"},
                      StopCase{"DuringTheLastCase",
                               2,
                               0,
                               2,
                               {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0"},
                               "- ANALYSIS FOR LOAD CASE   3/  3 FINISHED\n\n\n"},
                      StopCase{"DuringTheCaseEnvelopes",
                               -1,
                               1,
                               2,
                               {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVEWR2D 1 1", "ENVEWR2D 1 2"},
                               "- ANALYSIS FOR LOAD COMB.   1/  2 STARTED\n\n\n"},
                      StopCase{"DuringTheCombination",
                               3,
                               0,
                               3,
                               {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D",
                                "SOLVE2D 1"},
                               "- ANALYSIS FOR LOAD COMB.   1/  2 FINISHED\n\n\n"}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

TEST_F(CaseLoopRun, StopAfterAFinishedCaseKeepsItsReports) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  const auto stopFile = dir / "job.stop";
  sv.onSolve = [stopFile](model::Job&, int, std::int32_t&) { test::writeFile(stopFile, "1\n"); };
  runLoop();
  EXPECT_EQ(status, status::STOPPED);
  finish();
  EXPECT_EQ(file(".sta"), test::lines({"COMPUTATION RESULTS", kTitle2D, "LOAD CASES RESULTS ", "LOAD CASE :     1",
                                       "      ANALYSIS DUE TO TOTAL LOAD", "     1 ANALYSIS COMPLETED"}));
  const std::string run = from(file(".run"), "     ANALYSIS FOR LOAD CASE   1/  3 FINISHED");
  EXPECT_EQ(run.substr(0, run.find("     \n")),
            test::lines({"     ANALYSIS FOR LOAD CASE   1/  3 FINISHED", "", "     Execution Time    :  250 ms",
                         "     Number Processors :  1/ 4", "     Serial processing :     0.250 sec",
                         "     Paral. processing :     0.000 sec", "     Print. processing :     0.000 sec"}));
  EXPECT_EQ(file(".stop"), "1\n");  // never emptied by the engine
}

// ---------------------------------------------------------------------------
// A failed analysis ends the loop

struct FailureCase {
  const char* name;
  int call;           // analysis that fails
  std::int32_t code;  // the status it reports
  Events events;
  const char* progress;
  const char* finished;  // the runtime line the failed analysis would have had
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CaseLoopFailure : public test::LoopJob, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CaseLoopFailure, KeepsTheStatusAndRunsNothingAfterIt) {
  const auto& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  curveflag = 1;
  sv.onSolve = [&c](model::Job&, int n, std::int32_t& s) {
    if (n == c.call) s = c.code;
  };
  runLoop();
  EXPECT_EQ(status, c.code);
  EXPECT_EQ(sv.events, c.events);
  for (const auto& call : sv.solves) EXPECT_EQ(call.statusOnEntry, 0);
  EXPECT_FALSE(job->io.isOpen(unit::CAPKFILE));
  EXPECT_FALSE(job->io.isOpen(unit::EQSTFFILE));
  EXPECT_EQ(job->opt.KPYPRINT, 0);
  finish();
  EXPECT_EQ(file(".prog"), c.progress);
  // No FINISHED line for the failed analysis.
  EXPECT_EQ(file(".run").find(c.finished), std::string::npos);
  EXPECT_EQ(file(".echo").find("* TABLE N *"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CaseLoopCodes, CaseLoopFailure,
                         ::testing::Values(FailureCase{"SingularMatrixInTheFirstCase",
                                                       1,
                                                       7,
                                                       {"ENVCLR2D", "SOLVE2D 0"},
                                                       "- ANALYSIS FOR LOAD CASE   1/  3 STARTED\n\n\n",
                                                       "ANALYSIS FOR LOAD CASE   1/  3 FINISHED"},
                                           FailureCase{"StopRequestInsideTheSolver",
                                                       1,
                                                       4,
                                                       {"ENVCLR2D", "SOLVE2D 0"},
                                                       "- ANALYSIS FOR LOAD CASE   1/  3 STARTED\n\n\n",
                                                       "ANALYSIS FOR LOAD CASE   1/  3 FINISHED"},
                                           FailureCase{"NodeErrorInTheLastCase",
                                                       2,
                                                       13,
                                                       {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0"},
                                                       "- ANALYSIS FOR LOAD CASE   3/  3 STARTED\n\n\n",
                                                       "ANALYSIS FOR LOAD CASE   3/  3 FINISHED"},
                                           FailureCase{"FailureInTheCombination",
                                                       3,
                                                       3,
                                                       {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVEWR2D 1 1",
                                                        "ENVEWR2D 1 2", "ENVCLR2D", "SOLVE2D 1"},
                                                       "- ANALYSIS FOR LOAD COMB.   1/  2 STARTED\n\n\n",
                                                       "ANALYSIS FOR LOAD COMB.   1/  2 FINISHED"}),
                         [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Envelopes

struct EnvelopeCase {
  const char* name;
  const char* fixture;
  bool fold;                          // the solver folds its analyses into the envelopes
  std::vector<const char*> settings;  // changes of the job after the echo
  Events events;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class CaseLoopEnvelopes : public test::LoopJob, public ::testing::WithParamInterface<EnvelopeCase> {
 protected:
  void apply(const std::string& s) {
    auto& L = job->loads;
    if (s == "no case envelopes")
      L.ENVOPT(1, 1) = 0;
    else if (s == "case envelopes")
      L.ENVOPT(1, 1) = 1;
    else if (s == "no combination envelopes")
      L.ENVOPT(2, 1) = 0;
    else if (s == "combination envelopes")
      L.ENVOPT(2, 1) = 2;
    else if (s == "no combinations")
      L.NLCOMB = 0;
    else if (s == "no cases")
      L.NLCASE = 0;
    else if (s == "skip cases")
      L.LCINT(1, 22) = L.LCINT(2, 22) = L.LCINT(3, 22) = 1;
    else if (s == "skip combination 1")
      L.CMINT(1, 13) = 1;
    else
      ADD_FAILURE() << "unknown setting " << s;
  }
};

// The envelopes of a kind are written whenever the input asks for them,
// from what the store holds: also when no analysis of the kind was folded
// in (the reset envelopes, or with no load case the untouched store).  A
// job without combinations has no combination envelopes: its store would
// still hold the load cases'.
TEST_P(CaseLoopEnvelopes, AreWrittenWhenAskedFor) {
  const auto& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture(c.fixture)));
  for (const char* s : c.settings) apply(s);
  sv.fold = c.fold;
  runLoop();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sv.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    CaseLoopKinds, CaseLoopEnvelopes,
    ::testing::Values(
        EnvelopeCase{"TwoDimensional",
                     "caseloop_2d.inp",
                     true,
                     {},
                     {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D", "SOLVE2D 1",
                      "ENVEWR2D 2 1", "ENVEWR2D 2 2"}},
        EnvelopeCase{"NothingFolded",
                     "caseloop_2d.inp",
                     false,
                     {},
                     {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D", "SOLVE2D 1",
                      "ENVEWR2D 2 1", "ENVEWR2D 2 2"}},
        EnvelopeCase{"NotAskedFor",
                     "caseloop_2d.inp",
                     true,
                     {"no case envelopes", "no combination envelopes"},
                     {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVCLR2D", "SOLVE2D 1"}},
        EnvelopeCase{"OnlyForTheCombinations",
                     "caseloop_2d.inp",
                     true,
                     {"no case envelopes"},
                     {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVCLR2D", "SOLVE2D 1", "ENVEWR2D 2 1", "ENVEWR2D 2 2"}},
        EnvelopeCase{"NoCombinations",
                     "caseloop_2d.inp",
                     true,
                     {"no combinations"},
                     {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVEWR2D 1 1", "ENVEWR2D 1 2"}},
        EnvelopeCase{"NoLoadCases",
                     "caseloop_2d.inp",
                     true,
                     {"no cases"},
                     {"ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D", "SOLVE2D 1", "ENVEWR2D 2 1", "ENVEWR2D 2 2"}},
        EnvelopeCase{"NoCaseAnalysed",
                     "caseloop_2d.inp",
                     true,
                     {"skip cases"},
                     {"ENVCLR2D", "ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D", "SOLVE2D 1", "ENVEWR2D 2 1",
                      "ENVEWR2D 2 2"}},
        EnvelopeCase{"NoCombinationAnalysed",
                     "caseloop_2d.inp",
                     true,
                     {"skip combination 1"},
                     {"ENVCLR2D", "SOLVE2D 0", "SOLVE2D 0", "ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D", "ENVEWR2D 2 1",
                      "ENVEWR2D 2 2"}},
        EnvelopeCase{"NothingAnalysed",
                     "caseloop_2d.inp",
                     true,
                     {"skip cases", "skip combination 1"},
                     {"ENVCLR2D", "ENVEWR2D 1 1", "ENVEWR2D 1 2", "ENVCLR2D", "ENVEWR2D 2 1", "ENVEWR2D 2 2"}},
        EnvelopeCase{"ThreeDimensional",
                     "caseloop_3d.inp",
                     true,
                     {"case envelopes", "combination envelopes"},
                     {"ENVCLR3D", "SOLVE3D 0", "SOLVE3D 0", "ENVEWR 1 1", "ENVEWR 1 2", "ENVCLR3D", "SOLVE3D 1",
                      "ENVEWR 2 1", "ENVEWR 2 2"}},
        EnvelopeCase{"ThreeDimensionalNotAskedFor",
                     "caseloop_3d.inp",
                     true,
                     {},
                     {"ENVCLR3D", "SOLVE3D 0", "SOLVE3D 0", "ENVCLR3D", "SOLVE3D 1"}}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& p) { return std::string(p.param.name); });

// The counter the solver adds to: 1 from the reset at the first case and
// again at the first combination, so that the combination envelopes leave
// the load cases out.
TEST_F(CaseLoopRun, EnvelopeCounterStartsAtOneWithEachReset) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  runLoop();
  ASSERT_EQ(sv.solves.size(), 3u);
  EXPECT_EQ(sv.solves[0].loop.NENVC, 1);
  EXPECT_EQ(sv.solves[1].loop.NENVC, 2);
  EXPECT_EQ(sv.solves[2].loop.NENVC, 1);
  EXPECT_EQ(job->loop.NENVC, 2);
}

// The engine's own services hand every analysis of a three-dimensional job
// with a flexible cap to the plate path: with IFLEXCAP 2 each load case and
// combination writes its own pair of decks, with its own loads, and nothing
// is analysed.
TEST_F(CaseLoopRun, AFlexibleCapGivesEveryAnalysisItsOwnDecks) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_3d.inp")));
  auto& c = job->capin;
  job->opt.IFLEXCAP = 2;
  c.FCNEL(1) = c.FCNEL(2) = 2;
  c.FCMAT(1) = 2.0e7;
  c.FCMAT(2) = 0.2;
  runLoop(engineServices());
  EXPECT_EQ(status, 0);
  finish();
  std::vector<std::string> centre;
  for (const char* a : {"LC001", "LC002", "CB001"}) {
    const std::string deck = file(std::string(".") + a + ".plate.dat");
    ASSERT_FALSE(deck.empty()) << a;
    EXPECT_FALSE(file(std::string(".") + a + ".plate.key").empty()) << a;
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string("job.") + a + ".plate.lst"))) << a;
    // The centre load follows the title, the control and stepping records,
    // 4 elements, 21 nodes and the material.
    std::istringstream in(deck);
    std::string line;
    for (int n = 1; n <= 30 && std::getline(in, line); ++n) {
    }
    centre.push_back(line);
  }
  EXPECT_NE(centre[0], centre[2]);
  EXPECT_NE(centre[1], centre[2]);
  EXPECT_NE(file(".prog").find("- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED"), std::string::npos) << file(".prog");
}

// A three-dimensional job is solved through every case and combination.
TEST_F(CaseLoopRun, EngineServicesSolveEveryAnalysisOfAThreeDimensionalJob) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_3d.inp")));
  runLoop(engineServices());
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(job->faultDetail.empty());
  finish();
  EXPECT_NE(file(".prog").find("FINISHED"), std::string::npos) << file(".prog");
}

// A two-dimensional job whose piles take the generated load-settlement
// curves of their properties is solved through every case and combination.
TEST_F(CaseLoopRun, EngineServicesSolveEveryAnalysisOfATwoDimensionalJob) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_dist_2d.inp")));
  for (int p = 1; p <= job->piles.NPILES; ++p) EXPECT_LT(job->piles.KAXCURV(p), 0) << "pile " << p;
  runLoop(engineServices());
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(job->faultDetail.empty());
  finish();
  EXPECT_EQ(file(".prog"), "- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED\n\n\n");
}

// Without soil layers a pile without an input axial curve has no curve at
// all: the first analysis ends with a data error naming it, not with a
// lookup outside the curve tables.
TEST_F(CaseLoopRun, APileWithoutAnyAxialCurveIsADataError) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_dist_2d.inp")));
  job->piles.KAXCURV(2) = 0;
  runLoop(engineServices());
  EXPECT_EQ(status, status::DATA_ERROR);
  EXPECT_EQ(job->faultDetail,
            (std::vector<std::string>{"    PILE 2 HAS NO LOAD-SETTLEMENT CURVE",
                                      "    TABLE D: NO INPUT CURVE IS NAMED AND NO SOIL LAYERS ARE GIVEN TO GENERATE ONE"}));
}

// The run driver hands the loop the engine's services.
TEST_F(CaseLoopRun, RunOfAThreeDimensionalJobCompletes) {
  test::writeJob(dir.path(), "job", test::loopFixture("caseloop_3d.inp"));
  EXPECT_EQ(runJob(clock), 0);
  EXPECT_NE(file(".run").find("     ANALYSIS COMPLETED"), std::string::npos) << file(".run");
  EXPECT_NE(file(".out").find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos);
}

TEST_F(CaseLoopRun, EngineServicesCompleteAJobWithoutAnalyses) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::kEmptyJob));
  runLoop(engineServices());
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(job->faultDetail.empty());
}

// ---------------------------------------------------------------------------
// End-of-run curve output

constexpr const char* kPrintRequests =
    "P-Y PRINT REQUESTS\n"
    "1  requests\n"
    "1 12.0  request 1 pile row and depth\n"
    "0  request 1 deflections\n";
constexpr const char* kGraphics =
    "GRAPHICS OPTIONS\n"
    "4 0 0  graphics segments and lists\n";

struct CurveCase {
  const char* name;
  const char* fixture;
  const char* options;
  bool requests;  // the input has the p-y print requests
  bool graphics;  // and the graphics options
  Events calls;
  std::int32_t printSwitchAfter;
  bool tableN;
  std::string graphicsFile;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class CaseLoopEndOutput : public test::LoopJob, public ::testing::WithParamInterface<CurveCase> {
 protected:
  Events curveCalls() const {
    Events e;
    for (const auto& s : sv.events)
      if (s.rfind("PY", 0) == 0 || s.rfind("PLT", 0) == 0 || s.rfind("AXRESP", 0) == 0 || s.rfind("TORRESP", 0) == 0)
        e.push_back(s);
    return e;
  }
};

TEST_P(CaseLoopEndOutput, WritesTheRequestedCurves) {
  const auto& c = GetParam();
  std::string input = test::withValues(test::loopFixture(c.fixture), "options", c.options);
  if (c.requests) input += kPrintRequests;
  if (c.graphics) input += kGraphics;
  ASSERT_NO_FATAL_FAILURE(prepare(input));
  runLoop();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(curveCalls(), c.calls);
  EXPECT_EQ(job->opt.KPYPRINT, c.printSwitchAfter);
  finish();
  const std::string echo = file(".echo");
  const std::string tableN = "\n\n\n\n\n     * TABLE N *   PRINTED P-Y CURVES\n     CURVES OF THE TEST DOUBLE\n";
  if (c.tableN) {
    ASSERT_GE(echo.size(), tableN.size());
    EXPECT_EQ(echo.substr(echo.size() - tableN.size()), tableN);
  } else {
    EXPECT_EQ(echo.find("* TABLE N *"), std::string::npos);
  }
  EXPECT_EQ(file(".gra"), c.graphicsFile);
}

const Events kPileCalls2D{"PLTGEOM 1 KPYPRINT=1", "PYPLOT 1 KPYPRINT=1",
                          "AXRESP 1 KPYPRINT=1",  "PLTGEOM 2 KPYPRINT=1",
                          "PYPLOT 2 KPYPRINT=1",  "AXRESP 2 KPYPRINT=1"};

Events withListing(const char* first, const Events& rest) {
  Events e{first};
  e.insert(e.end(), rest.begin(), rest.end());
  return e;
}

INSTANTIATE_TEST_SUITE_P(
    CaseLoopSwitches, CaseLoopEndOutput,
    ::testing::Values(
        CurveCase{"NothingAsked", "caseloop_2d.inp", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", false, false, {}, 0, false, ""},
        CurveCase{"ListingOfRequestedCurves",
                  "caseloop_2d.inp",
                  "1 2 0 0 0 0 0 0 0 0 1 0 0 0 0 0",
                  true,
                  false,
                  {"PYPRINT KPYPRINT=1"},
                  0,
                  true,
                  ""},
        // A print switch other than 0 and 1 reads no requests, still asks
        // for the listing, and stays as it is.
        CurveCase{"PrintSwitchTwo",
                  "caseloop_2d.inp",
                  "1 2 0 0 0 0 0 0 0 0 2 0 0 0 0 0",
                  false,
                  false,
                  {"PYPRINT KPYPRINT=2"},
                  2,
                  true,
                  ""},
        CurveCase{"FormattedGraphicsFile", "caseloop_2d.inp", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 1 0", false, true,
                  kPileCalls2D, 0, false, "         2         2         1\n         1\n         2\n"},
        CurveCase{"PrintSwitchTwoAndGraphics", "caseloop_2d.inp", "1 2 0 0 0 0 0 0 0 0 2 0 0 0 1 0", false, true,
                  withListing("PYPRINT KPYPRINT=2", kPileCalls2D), 0, true,
                  "         2         2         1\n         1\n         2\n"},
        CurveCase{"ListingAndUnformattedGraphicsFile3D",
                  "caseloop_3d.inp",
                  "2 3 0 0 0 0 0 0 0 0 1 0 0 0 1 1",
                  true,
                  true,
                  {"PYPRINT KPYPRINT=1", "PLTGEOM 1 KPYPRINT=1", "PYPLOT 1 KPYPRINT=1",
                   "AXRESP 1 KPYPRINT=1", "TORRESP 1 KPYPRINT=1", "PLTGEOM 2 KPYPRINT=1",
                   "PYPLOT 2 KPYPRINT=1", "AXRESP 2 KPYPRINT=1", "TORRESP 2 KPYPRINT=1"},
                  0,
                  true,
                  binaryRecord({2, 3, 2}) + binaryRecord({1}) + binaryRecord({2})}),
    [](const ::testing::TestParamInfo<CurveCase>& p) { return std::string(p.param.name); });

TEST_F(CaseLoopRun, GraphicsFileOfAJobWithoutPilesHasOnlyItsHeader) {
  const std::string input =
      test::replaced(test::kEmptyJob, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "3 2 0 0 0 0 0 0 0 0 0 0 0 0 1 0") + kGraphics;
  ASSERT_NO_FATAL_FAILURE(prepare(input));
  runLoop();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(sv.events.empty());
  EXPECT_EQ(job->opt.KPYPRINT, 0);
  finish();
  EXPECT_EQ(file(".gra"), "         0         2         3\n");
}

// The status word is not tested between the calls of the curve output: an
// error of one pile's records reaches the end of the run, and the other
// piles are still written.
TEST_F(CaseLoopRun, CurveOutputGoesOnAfterAnError) {
  std::string input =
      test::withValues(test::loopFixture("caseloop_2d.inp"), "options", "1 2 0 0 0 0 0 0 0 0 1 0 0 0 1 0");
  input += kPrintRequests;
  input += kGraphics;
  ASSERT_NO_FATAL_FAILURE(prepare(input));
  sv.curveStatus["PYPRINT"] = 22;
  sv.curveStatus["AXRESP 1"] = 32;
  runLoop();
  EXPECT_EQ(status, 32);
  EXPECT_EQ(sv.events.back(), "AXRESP 2 KPYPRINT=1");
}

}  // namespace
}  // namespace quorl::control
