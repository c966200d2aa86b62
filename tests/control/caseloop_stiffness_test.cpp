// The points of a load case in a foundation-stiffness mode, with the
// solver stood in for by the recorder (the stiffness routines that only
// write headings run as in the engine): the per-DOF points and the DOF
// without load, the levels of an estimation and the trials of a target
// search on a foundation of known flexibility, a failed level, and the
// state that one case must not leave to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "control/caseloop_test_support.hpp"
#include "group/solver_records.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"

namespace quorl::control {
namespace {

using Events = std::vector<std::string>;

bool contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class StiffnessLoop : public test::LoopJob {
 protected:
  // Case ic in stiffness mode `mode` with the factor list `values`.
  void stiffness(int ic, std::int32_t mode, const std::vector<double>& values, std::int32_t summary = 0) {
    auto& L = job->loads;
    L.LCINT(ic, 9) = mode;
    L.LCINT(ic, 10) = summary;
    L.LCINT(ic, 17) = static_cast<std::int32_t>(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) L.LCINC(ic, static_cast<int>(k) + 1) = values[k];
  }
  // Two levels and the twelve parameters of an estimation.
  static std::vector<double> levels(std::vector<double> params) {
    std::vector<double> v{0.5, 1.0};
    params.resize(12, 0.0);
    v.insert(v.end(), params.begin(), params.end());
    return v;
  }
  // The recorded analyses of a case: those whose case number is ic.
  std::vector<test::SolveCall> of(int ic) const {
    std::vector<test::SolveCall> out;
    for (const auto& c : sv.solves)
      if (c.kind == 0 && c.loop.ICASE == ic) out.push_back(c);
    return out;
  }
  std::size_t position(const std::string& event) const {
    return static_cast<std::size_t>(std::find(sv.events.begin(), sv.events.end(), event) - sv.events.begin());
  }
};

// Two dimensions: three DOF points of two levels each, every analysis with
// only its DOF loaded at the level's share of the case's load, then the
// summary and the total load.
TEST_F(StiffnessLoop, PerDofCaseOfFourPoints) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(3, 1, {0.5, 1.0});
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c = of(3);
  ASSERT_EQ(c.size(), 7u);
  const test::SolveCall& total = c[6];
  EXPECT_EQ(total.loop.IPOINT, 4);
  EXPECT_EQ(total.loop.NPOINTS, 4);
  EXPECT_EQ(total.loop.KDOFMODE, 0);
  for (int d = 1; d <= 3; ++d)
    for (int k = 1; k <= 2; ++k) {
      const test::SolveCall& s = c[static_cast<std::size_t>(2 * (d - 1) + k - 1)];
      EXPECT_EQ(s.loop.IPOINT, d);
      EXPECT_EQ(s.loop.ISUBSTEP, k);
      EXPECT_EQ(s.loop.KDOFMODE, 2);
      EXPECT_TRUE(s.eqstfOpen);
      for (int m = 1; m <= 3; ++m) {
        const auto i = static_cast<std::size_t>(m - 1);
        EXPECT_DOUBLE_EQ(s.PAPP[i], m == d ? (k == 1 ? 0.5 : 1.0) * total.PAPP[i] : 0.0) << d << " " << k << " " << m;
      }
    }
  const std::size_t first = position("DOFHEAD 1");
  ASSERT_LT(first + 12, sv.events.size());
  EXPECT_EQ(
      Events(sv.events.begin() + static_cast<long>(first), sv.events.begin() + static_cast<long>(first) + 13),
      (Events{"DOFHEAD 1", "SOLVE2D 0", "SOLVE2D 0", "FNDSTFTAB 2 1 flag 1", "DOFHEAD 2", "SOLVE2D 0", "SOLVE2D 0",
              "FNDSTFTAB 2 2 flag 1", "DOFHEAD 3", "SOLVE2D 0", "SOLVE2D 0", "FNDSTFTAB 2 3 flag 1", "STFSUM 0 0 2"}));
  EXPECT_EQ(sv.events[first + 13], "SOLVE2D 0");
  finish();
  const std::string sta = file(".sta");
  EXPECT_TRUE(contains(sta, "LOAD CASE :     3\n      DOF :     1 POINT :     1\n"));
  EXPECT_TRUE(
      contains(sta, "      DOF :     3 POINT :     2\n     1 ANALYSIS COMPLETED\n      ANALYSIS DUE TO TOTAL LOAD\n"));
  EXPECT_TRUE(contains(file(".run"), "\n     DOF :     2 POINT :     1\n"));
  EXPECT_TRUE(contains(file(".run"), "\n\n     ANALYSIS DUE TO TOTAL LOAD\n"));
  EXPECT_TRUE(contains(file(".itr"), "     ANALYSIS DUE TO TOTAL LOAD\n"));
  EXPECT_TRUE(contains(file(".out"), "\n\n     * PILE CAP FLEXIBILITY ESTIMATION *\n\n     DOF   : 1 (FORCE X)\n"));
  EXPECT_TRUE(contains(file(".rdat"),
                       "LOAD CASE :     3\n     * PILE CAP FLEXIBILITY ESTIMATION *\n     CAP FLEX., 1, FORCE X\n"));
}

// Three dimensions: six DOF points and the total load.
TEST_F(StiffnessLoop, PerDofCaseOfSevenPoints) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_3d.inp")));
  stiffness(1, 2, {0.5, 1.0}, 1);
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c = of(1);
  ASSERT_EQ(c.size(), 13u);
  for (int d = 1; d <= 6; ++d) {
    EXPECT_EQ(c[static_cast<std::size_t>(2 * d - 2)].loop.IPOINT, d);
    EXPECT_EQ(c[static_cast<std::size_t>(2 * d - 1)].loop.ISUBSTEP, 2);
  }
  EXPECT_EQ(c[12].loop.IPOINT, 7);
  EXPECT_NE(std::find(sv.events.begin(), sv.events.end(), "STFSUM 1 0 2"), sv.events.end());
}

// A per-DOF run takes every value of its list as a level (NSUBST =
// NINCCUR), also past ten and twelve values: 11, 12 and 13 levels of
// 0.1 k, each DOF analysed at every one of them, the summary over all.
class PerDofLevels : public StiffnessLoop, public ::testing::WithParamInterface<int> {};

TEST_P(PerDofLevels, EveryValueIsALevel) {
  const int n = GetParam();
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  std::vector<double> values;
  for (int k = 1; k <= n; ++k) values.push_back(0.1 * k);
  stiffness(3, 1, values);
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c = of(3);
  ASSERT_EQ(c.size(), static_cast<std::size_t>(3 * n + 1));
  const test::SolveCall& total = c.back();
  for (int d = 1; d <= 3; ++d)
    for (int k = 1; k <= n; ++k) {
      const test::SolveCall& a = c[static_cast<std::size_t>(n * (d - 1) + k - 1)];
      EXPECT_EQ(a.loop.IPOINT, d);
      EXPECT_EQ(a.loop.ISUBSTEP, k);
      const auto i = static_cast<std::size_t>(d - 1);
      EXPECT_DOUBLE_EQ(a.PAPP[i], 0.1 * k * total.PAPP[i]) << d << " " << k;
    }
  const std::string sum = "STFSUM 0 0 " + std::to_string(n);
  EXPECT_NE(std::find(sv.events.begin(), sv.events.end(), sum), sv.events.end());
  EXPECT_EQ(std::count_if(sv.events.begin(), sv.events.end(),
                          [](const std::string& e) { return e.rfind("STFBANNER", 0) == 0; }),
            0);
}

INSTANTIATE_TEST_SUITE_P(Counts, PerDofLevels, ::testing::Values(11, 12, 13));

// A DOF without load runs no analysis and no table: its lines come from its
// heading alone.
TEST_F(StiffnessLoop, DofWithoutLoadIsSkipped) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(3, 1, {0.5, 1.0});
  job->loads.LCCONC(3, 1, 2) = 0.0;  // no horizontal load
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c = of(3);
  ASSERT_EQ(c.size(), 5u);
  for (const auto& s : c) EXPECT_NE(s.loop.IPOINT, 2);
  EXPECT_NE(std::find(sv.events.begin(), sv.events.end(), "DOFHEAD 2 skipped"), sv.events.end());
  EXPECT_EQ(std::find(sv.events.begin(), sv.events.end(), "FNDSTFTAB 2 2 flag 1"), sv.events.end());
  finish();
  EXPECT_EQ(count(file(".sta"), "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"), 2);
}

// The tables of the per-DOF runs on the records a solver writes: a level
// that fails, after its first step or not, has its failure records, which
// its DOF's table shows as not converged and the summary as a component
// without estimate at that level only.
TEST_F(StiffnessLoop, FailedDofLevelIsReadBackAsNotConverged) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(3, 1, {0.5, 1.0}, 1);
  sv.runTables = true;
  sv.onSolve = [this](model::Job& j, int n, std::int32_t&) {
    if (j.loop.KDOFMODE != 2) return;
    const auto& c = sv.solves[static_cast<std::size_t>(n - 1)];
    if (j.loop.IPOINT == 2 && j.loop.ISUBSTEP == 2) {
      group::flexFailed(group::Solution(j), 3);
      return;
    }
    // A foundation of flexibility 1e-3 in every DOF, uncoupled.
    const double P = c.PAPP[static_cast<std::size_t>(j.loop.IPOINT - 1)];
    std::vector<double> U(3, 0.0);
    U[static_cast<std::size_t>(j.loop.IPOINT - 1)] = 1e-3 * P;
    group::flexRecords(group::Solution(j), P, U, false);
  };
  runLoop();
  ASSERT_EQ(status, 0);
  finish();
  const std::string out = file(".out");
  EXPECT_EQ(count(out, "         2     NO CONVERGENCE ON PILE CAP\n"), 2);
  const auto warning = out.find("     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K22  \n");
  ASSERT_NE(warning, std::string::npos);
  EXPECT_GT(warning, out.find("       N:    2  FACTOR :    1.0000\n"));
  EXPECT_EQ(count(out, "WARNING : STIFFNESS VALUES"), 1);
  EXPECT_TRUE(contains(file(".rdat"), "\n        -2            0.00000000            0.00000000"));
}

// Two per-DOF cases in a row, neither with its summary: the flexibility
// file holds the columns of the second case alone (the first left it
// connected).
TEST_F(StiffnessLoop, EachPerDofCaseStartsAnEmptyFlexibilityFile) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(1, 1, {0.5, 1.0});
  stiffness(3, 1, {0.5, 1.0});
  job->loads.LCCONC(1, 1, 1) = 0.0;  // case 1: no vertical load
  job->loads.LCCONC(3, 1, 2) = 0.0;  // case 3: no horizontal load
  runLoop();
  ASSERT_EQ(status, 0);
  finish();
  const std::string flex = file(".flx");
  std::istringstream in(flex);
  std::vector<std::vector<double>> records;
  for (std::string l; std::getline(in, l);) {
    std::istringstream r(l);
    records.emplace_back();
    for (double x; r >> x;) records.back().push_back(x);
  }
  EXPECT_EQ(records, (std::vector<std::vector<double>>{{1, 0, 1, 0}, {2, 0, 1, 0}})) << flex;
}

// The load basis: one analysis per level with the case's load times the
// level factor, let through to its stiffness pass (KESTATE 3), then the
// springs and the matrix of the level; the total load last.
TEST_F(StiffnessLoop, LoadLevelsOfOneAnalysisEach) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(3, 11, levels({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0}));
  sv.spring = 1.0e4;
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c = of(3);
  ASSERT_EQ(c.size(), 3u);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(c[static_cast<std::size_t>(p)].KESTMODE, 1);
    EXPECT_EQ(c[static_cast<std::size_t>(p)].KESTATE, model::Kestate::LoadBasis);
    EXPECT_EQ(c[static_cast<std::size_t>(p)].ESTTOL, 1.0);
    for (std::size_t m = 0; m < 3; ++m)
      EXPECT_DOUBLE_EQ(c[static_cast<std::size_t>(p)].PAPP[m], (p == 0 ? 0.5 : 1.0) * c[2].PAPP[m]);
  }
  EXPECT_EQ(c[2].KESTMODE, 0);
  const std::size_t banner = position("STFBANNER 0");
  ASSERT_LT(banner + 6, sv.events.size());
  EXPECT_EQ(Events(sv.events.begin() + static_cast<long>(banner), sv.events.begin() + static_cast<long>(banner) + 7),
            (Events{"STFBANNER 0", "SOLVE2D 0", "RDEQVSTF open", "CAPTSTF 1 0.500000 axial 1 levels 2", "SOLVE2D 0",
                    "RDEQVSTF open", "CAPTSTF 2 1.000000 axial 1 levels 2"}));
  ASSERT_EQ(sv.captstfLoads.size(), 2u);
  EXPECT_DOUBLE_EQ(sv.captstfLoads[1][1], c[2].PAPP[1]);
  EXPECT_DOUBLE_EQ(sv.captstfLoads[1][4], c[2].PAPP[1] / 1.0e4);
  finish();
  const std::string sta = file(".sta");
  EXPECT_TRUE(contains(sta,
                       "      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000\n"
                       "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.50000\n"));
  EXPECT_TRUE(contains(file(".stfd"), "     LOAD CASE=    3     NPOINTS=    2\n     POINT=    1\n     POINT=    2\n"));
  EXPECT_TRUE(contains(file(".out"), "\n       N:    2  FACTOR :    1.0000\n"));
  // Nothing of the estimation goes to the iteration dump.
  EXPECT_FALSE(contains(file(".itr"), "ESTIMATION"));
  EXPECT_FALSE(contains(file(".itr"), "ANALYSIS DUE TO TOTAL LOAD"));
}

// A target basis that allows one analysis per level has no search either:
// its levels too are let through to their stiffness pass.  Its first level
// has no trial yet: factor 0, the unloaded foundation.  Every later level
// starts from the case's first pair, so its one trial is the full level
// load (factor 1): level 2 of factor 1.0 carries the case's whole load.
TEST_F(StiffnessLoop, TargetLevelsOfOneAnalysisAreLetThrough) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(3, 11, levels({1.0, 2.0, 0.0, -0.002, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0}));
  sv.spring = 1.0e3;
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c = of(3);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].KESTATE, model::Kestate::LoadBasis);
  EXPECT_EQ(c[1].KESTATE, model::Kestate::LoadBasis);
  ASSERT_NE(c[2].PAPP[1], 0.0);
  for (std::size_t m = 0; m < 3; ++m) {
    EXPECT_EQ(c[0].PAPP[m], 0.0) << m;
    EXPECT_DOUBLE_EQ(c[1].PAPP[m], c[2].PAPP[m]) << m;
  }
  EXPECT_EQ(std::count_if(sv.events.begin(), sv.events.end(),
                          [](const std::string& e) { return e.rfind("CAPTSTF", 0) == 0; }),
            2);
  finish();
  const std::string sta = file(".sta");
  EXPECT_TRUE(contains(sta,
                       "      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000\n"
                       "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n"));
  EXPECT_TRUE(contains(sta,
                       "      STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      1.00000\n"
                       "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"));
}

// The target search on a foundation of linear flexibility: the first level
// analyses the unloaded foundation (factor 0), then the full level (1),
// then the interpolated factor, which meets the target; the second level
// starts from the case's first trial, so its first trial is the full level
// and its second the interpolated one.
TEST_F(StiffnessLoop, TargetSearchInterpolatesTheFactor) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  // DOF 2 (Y), its target -0.002 times the level, 1 % in at most 5 trials.
  stiffness(3, 11, levels({1.0, 2.0, 0.0, -0.002, 0.0, 0.0, 0.0, 0.0, 1.0, 5.0}));
  sv.spring = 1.0e3;
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c = of(3);
  ASSERT_EQ(c.size(), 6u);
  const double Py = c[5].PAPP[1];
  ASSERT_NE(Py, 0.0);
  // Level 1: target -0.001; the level load Py / 2 moves Y by Py / 2000.
  const double f1 = -0.001 / (0.5 * Py / 1.0e3), f2 = -0.002 / (Py / 1.0e3);
  const double expected[] = {0.0, 0.5, 0.5 * f1, 1.0, f2};
  for (std::size_t t = 0; t < 5; ++t) {
    EXPECT_NEAR(c[t].PAPP[1], expected[t] * Py, 1e-12 * std::fabs(Py)) << t;
    EXPECT_EQ(c[t].IDOFTARG, 2);
    EXPECT_EQ(c[t].KESTATE, model::Kestate::AnotherTrial);
    EXPECT_DOUBLE_EQ(c[t].DEFTARG, t < 3 ? -0.001 : -0.002);
  }
  EXPECT_EQ(std::count_if(sv.events.begin(), sv.events.end(), [](const std::string& e) { return e == "TGTFACTOR 0"; }),
            1);
  EXPECT_EQ(std::count_if(sv.events.begin(), sv.events.end(), [](const std::string& e) { return e == "TGTFACTOR 2"; }),
            2);
  finish();
  const std::string run = file(".run");
  EXPECT_TRUE(contains(run, "\n     STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n\n     LOAD : "));
  EXPECT_TRUE(contains(run, "\n     STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"));
  EXPECT_EQ(count(file(".itr"), "     STIFFNESS ESTIMATION, ITER :"), 5);
}

// A level whose analysis fails gets its "-1" record and neither springs nor
// matrix; the next level follows.
TEST_F(StiffnessLoop, FailedLevelHasItsRecord) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(3, 11, levels({}));
  sv.spring = 1.0e4;
  sv.failing = {2};  // case 1 is analysis 1
  runLoop();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(std::count_if(sv.events.begin(), sv.events.end(),
                          [](const std::string& e) { return e.rfind("RDEQVSTF", 0) == 0; }),
            1);
  EXPECT_NE(std::find(sv.events.begin(), sv.events.end(), "CAPTSTF 2 1.000000 axial 0 levels 2"), sv.events.end());
  finish();
  EXPECT_TRUE(contains(file(".rdat"), "\n       -1   N:    1  FACTOR :    0.5000\n"));
}

// What one case leaves must not steer the next: a case without parameters
// after one with them estimates on the load basis, and a case whose first
// level recorded no trial starts its later levels from the unloaded
// foundation at rest (factor 0, deflection 0), not from an earlier case's
// first trial: their first trial is the full level load.
TEST_F(StiffnessLoop, NoStateCarriesOverFromAnEarlierCase) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(1, 11, levels({1.0, 2.0, 0.0, 0.003, 0.0, 0.0, 0.0, 0.0, 1.0, 5.0}));
  stiffness(3, 11, {0.5, 1.0});
  sv.spring = 1.0e3;
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c3 = of(3);
  ASSERT_EQ(c3.size(), 3u);
  EXPECT_EQ(c3[0].KESTATE, model::Kestate::LoadBasis);
  EXPECT_EQ(c3[0].IDOFTARG, 0);
  EXPECT_EQ(c3[0].DEFTARG, 0.0);
  EXPECT_EQ(c3[1].loop.FACPT(3), 0.0);
  EXPECT_EQ(std::count(sv.events.begin(), sv.events.end(), "STFBANNER 0"), 1);

  // Again, the second case with a target search whose first trial fails.
  sv.solves.clear();
  sv.events.clear();
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(1, 11, levels({1.0, 2.0, 0.0, 0.003, 0.0, 0.0, 0.0, 0.0, 1.0, 5.0}));
  stiffness(3, 11, levels({1.0, 2.0, 0.0, -0.002, 0.0, 0.0, 0.0, 0.0, 1.0, 5.0}));
  const std::size_t case1 = 6;  // 3 + 2 trials and the total load
  sv.failing = {static_cast<int>(case1) + 1};
  runLoop();
  ASSERT_EQ(status, 0);
  ASSERT_EQ(of(1).size(), case1);
  const auto c = of(3);
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(c[0].PAPP[1], 0.0);
  // Level 2 (factor 1.0) begins with its full load.
  EXPECT_EQ(c[1].loop.IPOINT, 2);
  EXPECT_EQ(c[1].PAPP[1], c.back().PAPP[1]);
}

// Twenty trials allowed and none within the tolerance: every trial runs,
// the search table never holds more than the kept trial and one per
// finished trial.
TEST_F(StiffnessLoop, TwentyTrialsRunToTheirEnd) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  stiffness(3, 11, levels({1.0, 2.0, 0.0, -0.002, 0.0, 0.0, 0.0, 0.0, -1.0, 20.0}));
  sv.spring = 1.0e3;
  sv.cubic = 1.0e-3;
  runLoop();
  ASSERT_EQ(status, 0);
  const auto c = of(3);
  ASSERT_EQ(c.size(), 41u);
  EXPECT_EQ(c[19].KESTATE, model::Kestate::LastTrial);
  EXPECT_EQ(c[39].KESTATE, model::Kestate::LastTrial);
  EXPECT_EQ(std::count_if(sv.events.begin(), sv.events.end(), [](const std::string& e) { return e == "TGTFACTOR 20"; }),
            1);
  EXPECT_EQ(std::count_if(sv.events.begin(), sv.events.end(), [](const std::string& e) { return e == "TGTFACTOR 21"; }),
            0);
  EXPECT_EQ(std::count_if(sv.events.begin(), sv.events.end(),
                          [](const std::string& e) { return e.rfind("CAPTSTF", 0) == 0; }),
            2);
}

// A two-dimensional case with a point of definition: every analysis, the
// DOF points and the levels too, has the prescribed rotation in the
// solver's third place; and the target of the rotation is parameter 8.
TEST_F(StiffnessLoop, TwoDimensionalOrderForEveryAnalysis) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  auto& L = job->loads;
  for (int ic : {1, 3}) {
    L.LCSPEC(ic) = 1;
    for (int k = 1; k <= 3; ++k) L.LCSDOF(ic, k) = 1;
    L.LCSDOF(ic, 3) = 0;
    L.LCSVAL(ic, 5) = 0.002;
    L.LCSVAL(ic, 1) = 10.0;
    L.LCSVAL(ic, 4) = 20.0;
  }
  stiffness(1, 1, {1.0});
  stiffness(3, 11, levels({1.0, 6.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.003, 1.0, 1.0}));
  sv.spring = 1.0e3;
  runLoop();
  ASSERT_EQ(status, 0);
  ASSERT_GE(sv.solves.size(), 6u);
  for (const auto& s : sv.solves) {
    if (s.kind != 0) continue;
    EXPECT_DOUBLE_EQ(s.UPT[2], 0.002 * job->loads.LCREAL(s.loop.ICASE, 5)) << s.loop.ICASE << " " << s.loop.IPOINT;
    EXPECT_EQ(s.KPTFLG[2], 0) << s.loop.ICASE << " " << s.loop.IPOINT;
  }
  const auto c = of(3);
  EXPECT_EQ(c[0].IDOFTARG, 3);
  EXPECT_DOUBLE_EQ(c[0].DEFTARG, 0.003 * 0.5);
}

// The engine's own services through an estimation by load levels in both
// dimensions: every level gets its matrix and its records, while its trial
// adds no cap table to the reports and nothing to the envelope counter.
struct EngineCase {
  const char* input;
  int ndof;
};

class StiffnessLoopEngine : public StiffnessLoop, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(StiffnessLoopEngine, LevelsOfAnEstimationRunToTheirMatrices) {
  const EngineCase& e = GetParam();
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture(e.input)));
  runLoop(engineServices());
  ASSERT_EQ(status, 0);
  const std::int32_t ordinary = job->loop.NENVC;
  finish();
  const int tables = count(file(".out"), "* TABLE L *");

  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture(e.input)));
  stiffness(1, 11, levels({}));
  runLoop(engineServices());
  ASSERT_EQ(status, 0) << (job->faultDetail.empty() ? "" : job->faultDetail.front());
  EXPECT_EQ(job->loop.NENVC, ordinary);
  finish();
  EXPECT_EQ(count(file(".out"), "* TABLE L *"), tables);
  EXPECT_EQ(count(file(".out"), "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 2);
  EXPECT_EQ(count(file(".capk"), "\n"), 2 * (e.ndof + 1));
  EXPECT_EQ(count(file(".rdat"), "        1   N:"), 2);
  EXPECT_EQ(count(file(".rdat"), "       -1   N:"), 0);
  EXPECT_EQ(count(file(".stfd"), "     POINT="), 2);
}

INSTANTIATE_TEST_SUITE_P(Dimensions, StiffnessLoopEngine,
                         ::testing::Values(EngineCase{"caseloop_dist_2d.inp", 3}, EngineCase{"caseloop_3d.inp", 6}),
                         [](const ::testing::TestParamInfo<EngineCase>& p) {
                           return std::string(p.param.ndof == 3 ? "TwoD" : "ThreeD");
                         });

}  // namespace
}  // namespace quorl::control
