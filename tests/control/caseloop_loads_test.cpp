// What the analysis loop hands the group solver for each analysis: the load
// at the origin in the solver's order, the point of definition, the control
// block and the loop state, and the distributed-load profiles of the piles.
// Every expected value is worked by hand from the fixture's loads: the
// moments r x F of the offset loads, the factored sums of the combinations,
// and the trapezoidal head loads of global distributed loads on a battered
// pile.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "control/caseloop_test_support.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"

namespace quorl::control {
namespace {

using V6 = std::array<double, 6>;
using V3 = std::array<double, 3>;

const double kCos30 = std::sqrt(3.0) / 2.0;

void expectFirst(const V6& actual, const std::vector<double>& expected, const char* what, double tol = 1e-9) {
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_NEAR(actual[k], expected[k], tol) << what << " component " << k + 1;
}

// A pile's profile: its points, their depths and loads (the sixth value
// beyond the last point of a five-point pile is 0), and its head load.
void expectProfile(const test::PileProfile& p, const std::vector<double>& depths, const std::vector<double>& valy,
                   double head, const char* what) {
  EXPECT_EQ(p.npt, static_cast<std::int32_t>(depths.size())) << what;
  if (!depths.empty()) {
    ASSERT_EQ(p.dep.size(), depths.size()) << what;
    for (std::size_t k = 0; k < depths.size(); ++k)
      EXPECT_NEAR(p.dep[k], depths[k], 1e-12) << what << " depth " << k + 1;
  }
  for (std::size_t k = 0; k < 6; ++k) {
    const double e = k < valy.size() ? valy[k] : 0.0;
    EXPECT_NEAR(p.valy[k], e, 1e-9) << what << " load " << k + 1;
    EXPECT_EQ(p.valz[k], 0.0) << what << " second direction " << k + 1;
  }
  EXPECT_NEAR(p.head, head, 1e-9) << what << " head load";
}

void expectUnloaded(const test::PileProfile& p, const char* what) {
  EXPECT_EQ(p.npt, 0) << what;
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(p.valy[k], 0.0) << what;
    EXPECT_EQ(p.valz[k], 0.0) << what;
  }
  EXPECT_EQ(p.head, 0.0) << what;
}

class CaseLoopLoads : public test::LoopJob {};

// Case 1: FX 100, FY 20, MZ 30 at (x, y) = (4, -6) and FY -5 at (10, 2),
// scale 1.5: moment 30 + 4*20 + 6*100 - 10*5 = 660, so (150, 22.5, 990).
// Case 3: FX 10, FY -4, MZ 5 at (3, 1), scale 2: moment 5 - 12 - 10 = -17,
// so (20, -8, -34).  Combination 1 = 1.2 case 1 + 0.5 case 3.
TEST_F(CaseLoopLoads, TwoDimensionalLoadsReachTheSolverWithTheMomentInPosition3) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  runLoop();
  ASSERT_EQ(status, 0);
  ASSERT_EQ(sv.solves.size(), 3u);
  for (const auto& c : sv.solves) EXPECT_EQ(c.solver, "SOLVE2D");
  EXPECT_EQ(sv.solves[0].kind, 0);
  EXPECT_EQ(sv.solves[1].kind, 0);
  EXPECT_EQ(sv.solves[2].kind, 1);
  expectFirst(sv.solves[0].PAPP, {150.0, 22.5, 990.0}, "case 1");
  expectFirst(sv.solves[1].PAPP, {20.0, -8.0, -34.0}, "case 3");
  expectFirst(sv.solves[2].PAPP, {1.2 * 150.0 + 0.5 * 20.0, 1.2 * 22.5 - 0.5 * 8.0, 1.2 * 990.0 - 0.5 * 34.0},
              "combination 1");
}

// Case 1: FX 5, FY 10, MZ 1, FZ -4, MY 2, MX 3 at (2, -1, 3), scale 2:
//   MX = 3 + y FZ - z FY = 3 + 4 - 30 = -23
//   MY = 2 + z FX - x FZ = 2 + 15 + 8 = 25
//   MZ = 1 + x FY - y FX = 1 + 20 + 5 = 26
// Case 2 has a point of definition at (1.5, -2.5, 0.5), scale 0.5, codes
// X 1, Y 0, RZ 2, Z 1, RY 0, RX 1 (input order); its concentrated load is
// not used.  In the cap order the loads are (100, 0, 400, 600, 0, 300) and
// the displacements (0, 0.02, 0, 0, 0.005, 0.003); at the origin
//   MX = 600 + y 400 - z 0 = -400, MY = 0 + z 100 - x 400 = -550,
//   MZ = 300 + x 0 - y 100 = 550.
// Combination 1 = 0.5 case 1 + 3 case 2 + 0.25 case 1: the point case adds
// nothing.
TEST_F(CaseLoopLoads, ThreeDimensionalLoadsAndThePointOfDefinition) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_3d.inp")));
  runLoop();
  ASSERT_EQ(status, 0);
  ASSERT_EQ(sv.solves.size(), 3u);
  for (const auto& c : sv.solves) EXPECT_EQ(c.solver, "SOLVE3D");
  EXPECT_EQ(sv.solves[2].kind, 1);
  expectFirst(sv.solves[0].PAPP, {10.0, 20.0, -8.0, -46.0, 50.0, 52.0}, "case 1");

  const auto& p = sv.solves[1];
  expectFirst(p.PAPP, {50.0, 0.0, 200.0, -200.0, -275.0, 275.0}, "case 2 load at the origin");
  expectFirst(p.PPT, {50.0, 0.0, 200.0, 300.0, 0.0, 150.0}, "case 2 loads at the point");
  expectFirst(p.UPT, {0.0, 0.01, 0.0, 0.0, 0.0025, 0.0015}, "case 2 displacements at the point", 1e-15);
  EXPECT_EQ(p.XPT, (V3{1.5, -2.5, 0.5}));
  EXPECT_EQ(p.KPTFLG, (std::array<std::int32_t, 6>{1, 0, 1, 1, 0, 2}));

  expectFirst(sv.solves[2].PAPP, {7.5, 15.0, -6.0, -34.5, 37.5, 39.0}, "combination 1");
}

TEST_F(CaseLoopLoads, EachAnalysisGetsItsOwnControlBlock) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_2d.inp")));
  // Whatever the block held before, the loop rewrites it.
  auto& c = job->ctl;
  c.NTHREQ = c.KCYCLIC = c.MAXITCAP = c.MAXITPILE = c.KPRINT = c.NPRNODE = c.KTOLALT = c.KAXDIST = -7;
  c.KSTFMODE = c.NINCCUR = -7;
  c.NCYCLES = c.TOLCAP = c.TOLPILE = c.FACINC = c.FACMIN = c.TOLCAPD = c.TOLCAPR = c.BENDRF = c.SHEARRF = -7.0;
  job->loop.ICASE = job->loop.ICOMB = job->loop.IPOINT = job->loop.NPOINTS = job->loop.ISUBSTEP = -7;
  job->loop.KDOFMODE = -7;
  runLoop();
  ASSERT_EQ(status, 0);
  ASSERT_EQ(sv.solves.size(), 3u);

  struct Expected {
    std::int32_t NTHREQ, KCYCLIC;
    double NCYCLES;
    std::int32_t MAXITCAP, MAXITPILE, KPRINT, NPRNODE, KTOLALT, KAXDIST;
    double TOLCAP, TOLPILE, FACINC, FACMIN, TOLCAPD, TOLCAPR, BENDRF, SHEARRF;
    std::int32_t KSTFMODE, NINCCUR, ICASE, ICOMB;
  };
  const std::array<Expected, 3> expected{{
      // case 1: under static loading the soil models count one cycle
      {2, 1, 1.0, 40, 50, 2, 4, 1, 1, 0.001, 0.002, 0.25, 0.05, 0.01, 0.02, 1.0, 1.0, 0, 0, 1, 0},
      // case 3, with two values in its factor list
      {0, 1, 1.0, 100, 100, 1, 1, 0, 0, 0.00001, 0.00001, 1.0, 0.1, 0.0, 0.0, 1.0, 1.0, 0, 2, 3, 0},
      // combination 1, cyclic loading of 7 cycles; the factor count stays
      // that of the last case
      {3, 0, 7.0, 60, 70, 3, 2, 1, 1, 0.003, 0.004, 0.5, 0.1, 0.03, 0.04, 0.8, 0.9, 0, 2, 1, 1},
  }};
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE("analysis " + std::to_string(n + 1));
    const auto& a = sv.solves[n].ctl;
    const auto& e = expected[n];
    EXPECT_EQ(a.NTHREQ, e.NTHREQ);
    EXPECT_EQ(a.KCYCLIC, e.KCYCLIC);
    EXPECT_EQ(a.NCYCLES, e.NCYCLES);
    EXPECT_EQ(a.MAXITCAP, e.MAXITCAP);
    EXPECT_EQ(a.MAXITPILE, e.MAXITPILE);
    EXPECT_EQ(a.KPRINT, e.KPRINT);
    EXPECT_EQ(a.NPRNODE, e.NPRNODE);
    EXPECT_EQ(a.KTOLALT, e.KTOLALT);
    EXPECT_EQ(a.KAXDIST, e.KAXDIST);
    EXPECT_DOUBLE_EQ(a.TOLCAP, e.TOLCAP);
    EXPECT_DOUBLE_EQ(a.TOLPILE, e.TOLPILE);
    EXPECT_DOUBLE_EQ(a.FACINC, e.FACINC);
    EXPECT_DOUBLE_EQ(a.FACMIN, e.FACMIN);
    EXPECT_DOUBLE_EQ(a.TOLCAPD, e.TOLCAPD);
    EXPECT_DOUBLE_EQ(a.TOLCAPR, e.TOLCAPR);
    EXPECT_DOUBLE_EQ(a.BENDRF, e.BENDRF);
    EXPECT_DOUBLE_EQ(a.SHEARRF, e.SHEARRF);
    EXPECT_EQ(a.KSTFMODE, e.KSTFMODE);
    EXPECT_EQ(a.NINCCUR, e.NINCCUR);
    const auto& l = sv.solves[n].loop;
    EXPECT_EQ(l.ICASE, e.ICASE);
    EXPECT_EQ(l.ICOMB, e.ICOMB);
    EXPECT_EQ(l.IPOINT, 1);
    EXPECT_EQ(l.NPOINTS, 1);
    EXPECT_EQ(l.ISUBSTEP, 1);
    EXPECT_EQ(l.KDOFMODE, 0);
  }
}

// The distributed-load fixture: pile 1 vertical with its head at (0, -36),
// pile 2 battered at 30 degrees with its head at (6, 12), pile 3 vertical;
// piles 1 and 3 have 4 segments over 20 (nodes every 5), pile 2 4 segments
// over 40 (nodes every 10).  Set 1 runs from 10 at depth 0 to 30 at depth
// 10, set 2 from 6 at depth 0 to 2 at depth 40.
//
// Case 1, scale 2, head loads of global rows on:
//   row 1 local, piles 1 to 3 by 2, set 1 x 2  -> piles 1 and 3: 4 x set 1
//   row 2 global, pile 2, set 2 x 1.5          -> w = 3 x set 2 = 18, 15, 12, 9, 6
//   row 3 global (axis 2), pile 1, set 1 x 0.5 -> 1 x set 1 on a vertical pile
// Pile 2: lateral w cos 30; head load sin 30 x 10/2 x (33 + 27 + 21 + 15) = 240.
// Load at the origin: (2000, 100, 0) plus the head load 240 along the pile
// axis (cos 30, sin 30) at (6, 12): moment 6 x 120 - 12 x 240 cos 30.
TEST_F(CaseLoopLoads, DistributedLoadsOfACaseAndTheirHeadLoad) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_dist_2d.inp")));
  runLoop();
  ASSERT_EQ(status, 0);
  ASSERT_EQ(sv.solves.size(), 3u);
  const auto& c = sv.solves[0];
  ASSERT_EQ(c.piles.size(), 3u);
  const std::vector<double> nodes20{0.0, 5.0, 10.0, 15.0, 20.0};
  const std::vector<double> nodes40{0.0, 10.0, 20.0, 30.0, 40.0};
  expectProfile(c.piles[0], nodes20, {40.0 + 10.0, 80.0 + 20.0, 120.0 + 30.0, 0.0, 0.0}, 0.0, "pile 1");
  expectProfile(c.piles[1], nodes40, {18.0 * kCos30, 15.0 * kCos30, 12.0 * kCos30, 9.0 * kCos30, 6.0 * kCos30}, 240.0,
                "pile 2");
  expectProfile(c.piles[2], nodes20, {40.0, 80.0, 120.0, 0.0, 0.0}, 0.0, "pile 3");
  EXPECT_EQ(c.KDLHEAD, 1);
  expectFirst(c.PAPP, {2000.0 + 240.0 * kCos30, 100.0 + 120.0, 6.0 * 120.0 - 12.0 * 240.0 * kCos30}, "case 1");
}

// Case 2, scale 2: a point of definition at (2, -3) with codes X 1, Y 0,
// RZ 2; loads (100, 200, 300), displacements (0.5, 0.02, 0.003) keep the
// load of X, the displacement of Y and both of RZ.  Moment at the origin
// 300 + 2 x 0 + 3 x 100 = 600.  Its concentrated load is not used; its one
// row loads pile 3 locally with 2 x set 1 and forms no head load.
TEST_F(CaseLoopLoads, PointOfDefinitionInTwoDimensions) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_dist_2d.inp")));
  runLoop();
  ASSERT_EQ(status, 0);
  ASSERT_EQ(sv.solves.size(), 3u);
  const auto& c = sv.solves[1];
  expectFirst(c.PAPP, {200.0, 0.0, 1200.0}, "load at the origin");
  expectFirst(c.PPT, {200.0, 0.0, 600.0, 0.0, 0.0, 0.0}, "loads at the point");
  expectFirst(c.UPT, {0.0, 0.04, 0.006}, "displacements at the point, rotation in position 3", 1e-15);
  EXPECT_EQ(c.XPT, (V3{2.0, -3.0, 0.0}));
  EXPECT_EQ(c.KPTFLG[0], 1);
  EXPECT_EQ(c.KPTFLG[1], 0);
  EXPECT_EQ(c.KPTFLG[2], 2);  // the code of the rotation about Z, in position 3 as well
  EXPECT_EQ(c.KPTFLG[5], 2);
  ASSERT_EQ(c.piles.size(), 3u);
  expectUnloaded(c.piles[0], "pile 1");
  expectUnloaded(c.piles[1], "pile 2");
  expectProfile(c.piles[2], {0.0, 5.0, 10.0, 15.0, 20.0}, {20.0, 40.0, 60.0, 0.0, 0.0}, 0.0, "pile 3");
  EXPECT_EQ(c.KDLHEAD, 0);
}

// Combination 1 = 0.5 case 1 + 1.0 case 2: the rows of case 1 with
// 2 x 0.5 = 1, those of case 2 with 2 x 1 = 2, even though case 2 has a
// point of definition.  Pile 3 gets both members' rows.  Load at the
// origin: 0.5 (2000, 100, 0) plus the head load 120 of pile 2.
TEST_F(CaseLoopLoads, CombinationAddsTheRowsOfItsMembers) {
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_dist_2d.inp")));
  runLoop();
  ASSERT_EQ(status, 0);
  ASSERT_EQ(sv.solves.size(), 3u);
  const auto& c = sv.solves[2];
  ASSERT_EQ(c.piles.size(), 3u);
  expectProfile(c.piles[0], {0.0, 5.0, 10.0, 15.0, 20.0}, {20.0 + 5.0, 40.0 + 10.0, 60.0 + 15.0, 0.0, 0.0}, 0.0,
                "pile 1");
  expectProfile(c.piles[1], {0.0, 10.0, 20.0, 30.0, 40.0},
                {9.0 * kCos30, 7.5 * kCos30, 6.0 * kCos30, 4.5 * kCos30, 3.0 * kCos30}, 120.0, "pile 2");
  expectProfile(c.piles[2], {0.0, 5.0, 10.0, 15.0, 20.0}, {20.0 + 20.0, 40.0 + 40.0, 60.0 + 60.0, 0.0, 0.0}, 0.0,
                "pile 3");
  EXPECT_EQ(c.KDLHEAD, 1);
  expectFirst(c.PAPP, {1000.0 + 120.0 * kCos30, 50.0 + 60.0, 6.0 * 60.0 - 12.0 * 120.0 * kCos30}, "combination 1");
}

// A row that the distribution cannot use ends the run before the analysis
// it belongs to; a case that is not analysed shows its faulty row only
// when a combination uses it.
struct BadRowCase {
  const char* name;
  bool skipCase2;
  std::size_t solves;
  const char* progress;
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }

class CaseLoopBadRow : public test::LoopJob, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(CaseLoopBadRow, EndsTheLoopWithTheDataError) {
  const auto& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(prepare(test::loopFixture("caseloop_dist_2d.inp")));
  job->loads.LCDIST(2, 1, 3) = 4;  // case 2, row 1: pile 4 of a group of 3
  if (c.skipCase2) job->loads.LCINT(2, 22) = 1;
  runLoop();
  EXPECT_EQ(status, status::DATA_ERROR);
  EXPECT_EQ(sv.solves.size(), c.solves);
  EXPECT_EQ(job->faultDetail, (std::vector<std::string>{"    LOAD CASE 2, DISTRIBUTED-LOAD ROW 1 LOADS PILES 4 TO 4",
                                                        "    TABLE C: THE PILE GROUP HAS PILES 1 TO 3"}));
  EXPECT_FALSE(job->io.isOpen(unit::CAPKFILE));
  EXPECT_FALSE(job->io.isOpen(unit::EQSTFFILE));
  finish();
  EXPECT_EQ(file(".prog"), c.progress);
  EXPECT_NE(file(".run").find("     \n     * ERROR IN ANALYSIS *\n     FATAL ERROR IN THE JOB DATA\n"
                              "     LOAD CASE 2, DISTRIBUTED-LOAD ROW 1 LOADS PILES 4 TO 4\n"
                              "     TABLE C: THE PILE GROUP HAS PILES 1 TO 3\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CaseLoopRows, CaseLoopBadRow,
                         ::testing::Values(BadRowCase{"InTheCase", false, 1,
                                                      "- ANALYSIS FOR LOAD CASE   2/  2 STARTED\n\n\n"},
                                           BadRowCase{"InAMemberOfTheCombination", true, 1,
                                                      "- ANALYSIS FOR LOAD COMB.   1/  1 STARTED\n\n\n"}),
                         [](const ::testing::TestParamInfo<BadRowCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quorl::control
