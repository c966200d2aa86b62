// The two-dimensional rigid-cap solution on linear piles, where the cap
// displacement follows by hand from the pile stiffnesses; its load
// stepping, status lines, warnings and records; and its reports at any
// thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "group/group2d_test_support.hpp"
#include "group/stepping.hpp"
#include "model/status_codes.hpp"

namespace quorl::group {
namespace {

using std::numbers::pi;

class Solve2D : public Group2DJob {};

// Vertical pinned piles at Y = -60, -20, 20, 60 under a vertical load V and
// a moment M.  A pinned head carries no moment and its lateral force does
// not depend on the rotation, so with every head at X = 0 the cap is held
// in X and in rotation by the axial springs alone:
//   sum N = V, sum (-Y N) = M  (the moment of a head force N at (0, Y) is
//   -Y N),  N_i = ka (U1 - Y_i U3)
// gives, with sum Y = 0, sum N = n ka U1 and sum (-Y N) = ka U3 sum Y^2:
//   U1 = V / (n ka), U3 = M / (ka sum Y^2),  N_i = V/n - M Y_i / sum Y^2
// (a positive moment about Z presses the piles on the negative Y side).
// sum Y^2 = 2 (3600 + 400) = 8000; V = 4e5, M = 8e6:
//   N = 1e5 - 1000 Y_i = 1.6e5, 1.2e5, 8e4, 4e4;
//   U1 = 4e5 / (4 * 2e5) = 0.5, U3 = 8e6 / (2e5 * 8000) = 5e-3.
TEST_F(Solve2D, VerticalPilesShareLoadAndMomentByTheirLeverArms) {
  const double Y[4] = {-60.0, -20.0, 20.0, 60.0};
  for (int p = 1; p <= 4; ++p) addPile(p, Y[p - 1], 0.0, 1);
  a.Papp(1) = 4.0e5;
  a.Papp(3) = 8.0e6;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(Ucap(1), 0.5, 1e-9);
  EXPECT_NEAR(Ucap(2), 0.0, 1e-9);
  EXPECT_NEAR(Ucap(3), 5.0e-3, 1e-12);
  for (int p = 1; p <= 4; ++p)
    EXPECT_NEAR(job->results.pile(p).PILRES(17), 1.0e5 - 1000.0 * Y[p - 1], 1e-3) << "pile " << p;
  EXPECT_EQ(tables, 1);
  EXPECT_NE(file(".stat").find("    1 ANALYSIS COMPLETED\n"), std::string::npos);
}

// The run writes the pile tables of an analysis whose piles recorded their
// results and counts a load case in the envelopes; a level of a
// flexibility run records no piles and does not count, and an analysis
// whose pile tables cannot be written ends the run uncounted.
TEST_F(Solve2D, TheRunCountsTheAnalysesWhosePileTablesItWrites) {
  const double Y[4] = {-60.0, -20.0, 20.0, 60.0};
  for (int p = 1; p <= 4; ++p) addPile(p, Y[p - 1], 0.0, 1);
  Vec6 P;
  P.fill(0.0);
  P(1) = 4.0e5;
  P(3) = 8.0e6;
  solveAsTheRun(false, P);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->loop.NENVC, 2);
  EXPECT_NEAR(job->results.pile(4).PILRES(17), 4.0e4, 1e-3);
  EXPECT_EQ(count(file(".dat"), "* TABLE M *"), 1);

  job->loop.KDOFMODE = 2;
  solveAsTheRun(false, P);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->loop.NENVC, 1);
  EXPECT_EQ(count(file(".dat"), "* TABLE M *"), 1);

  job->loop.KDOFMODE = 0;
  job->names.record(rec::PILESCR) = (dir / "no such folder" / "job.pscr").string();
  solveAsTheRun(false, P);
  EXPECT_EQ(status, status::FILE_NOT_OPENED);
  EXPECT_EQ(job->loop.NENVC, 1);
}

// Batter piles (+-15 degrees) with fixed and pinned heads at Y = -+40, and
// a row standing for two piles, under a horizontal load, a vertical load
// and a moment: the cap displacement of the hand assembly K = sum n A Kp A'
// (see the fixture), the lateral stiffness taken from the lateral solution
// of one pile.  The loads are small so that the axial force, which softens
// the lateral response by Q / (2 sqrt(Es EI)) = N / 4e6, leaves the
// problem linear to 1e-7.
TEST_F(Solve2D, BatterPilesMatchTheHandAssembledStiffness) {
  addPile(1, -40.0, 15.0 * pi / 180.0, 2);
  addPile(2, 40.0, -15.0 * pi / 180.0, 2, 2.0);
  addPile(3, 0.0, 0.0, 1);
  a.Papp(1) = 3.0;
  a.Papp(2) = 0.5;
  a.Papp(3) = -20.0;
  const auto U = handSolution({a.Papp(1), a.Papp(2), a.Papp(3)});
  solve();
  ASSERT_EQ(status, 0);
  for (int k = 1; k <= 3; ++k) {
    const double u = U[static_cast<std::size_t>(k - 1)];
    EXPECT_NEAR(Ucap(k), u, 1e-6 * std::fabs(u)) << "U" << k;
    // The load at the origin is the applied load.
    EXPECT_DOUBLE_EQ(Pcap(k), a.Papp(k));
  }
}

// Moving the origin by oy along Y: the heads lie at Y - oy, the moment of
// the load about the new origin is M + oy FX (pp(3) = M - Xp FY + Yp FX with
// the new origin at (0, oy)), and the displacement of the cap at the new
// origin is the rigid-body motion (U1 - U3 oy, U2, U3).
TEST_F(Solve2D, MovingTheOriginMovesOnlyTheRigidBodyMotion) {
  const double oy = 25.0;
  auto build = [&](double shift) {
    addPile(1, -40.0 - shift, 10.0 * pi / 180.0, 2);
    addPile(2, 40.0 - shift, -10.0 * pi / 180.0, 2);
    addPile(3, 10.0 - shift, 0.0, 1);
    a.Papp(1) = 3.0;
    a.Papp(2) = 0.4;
    a.Papp(3) = 10.0 + shift * 3.0;
  };
  build(0.0);
  solve();
  ASSERT_EQ(status, 0);
  const double U1 = Ucap(1), U2 = Ucap(2), U3 = Ucap(3);
  build(oy);
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(Ucap(1), U1 - U3 * oy, 1e-7 * std::fabs(U1));
  EXPECT_NEAR(Ucap(2), U2, 1e-7 * std::fabs(U2));
  EXPECT_NEAR(Ucap(3), U3, 1e-7 * std::fabs(U3));
}

// A linear group (small loads: see above): the first iteration of a step solves it, the second
// confirms it, and then the step converges (never in iteration 1).
TEST_F(Solve2D, LinearGroupConvergesInTwoIterationsPerStep) {
  addPile(1, -30.0, 0.2, 2);
  addPile(2, 30.0, -0.2, 2);
  a.Papp(1) = 2.0;
  a.Papp(2) = 0.3;
  job->ctl.FACINC = 0.5;
  solve();
  ASSERT_EQ(status, 0);
  const std::string log = file(".run");
  EXPECT_EQ(count(log, "     STEP "), 2);
  EXPECT_EQ(count(log, "     ITERATION    1\n"), 2);
  EXPECT_EQ(count(log, "     ITERATION    2\n"), 2);
  EXPECT_EQ(count(log, "     ITERATION    3\n"), 0);
  EXPECT_NE(log.find("     STEP     1, TCUR     0.5000, DTCUR     0.5000\n"), std::string::npos);
  EXPECT_NE(log.find("     STEP     2, TCUR     1.0000, DTCUR     0.5000\n"), std::string::npos);
  EXPECT_NE(log.find("\n          NUMBER OF GLOBAL ITERATIONS =    2\n\n"), std::string::npos);
  const std::string res = file(".out");
  EXPECT_NE(res.find("          NUMBER OF ITERATIONS =   2\n"), std::string::npos);
}

// Ten increments of 0.1 add up to 0.9999999999999999, below 1: the tenth
// step is solved there, the next fraction 1.0999999999999999 passes the
// full load while the fraction reached is below it and is shortened to 1,
// so an eleventh step ends at the full load exactly.
TEST_F(Solve2D, TenIncrementsOfATenthAndAStepToTheFullLoad) {
  addPile(1, -30.0, 0.0, 2);
  addPile(2, 30.0, 0.0, 2);
  a.Papp(1) = 1.0e5;
  job->ctl.FACINC = 0.1;
  job->ctl.FACMIN = 0.01;
  solve();
  ASSERT_EQ(status, 0);
  const std::string log = file(".run");
  EXPECT_EQ(count(log, "     STEP "), 11);
  EXPECT_NE(log.find("     STEP    10, TCUR     1.0000, DTCUR     0.1000\n"), std::string::npos);
  EXPECT_NE(log.find("     STEP    11, TCUR     1.0000, DTCUR     0.1000\n"), std::string::npos);
  EXPECT_NE(file(".stat").find("    1 ANALYSIS COMPLETED\n"), std::string::npos);
  EXPECT_DOUBLE_EQ(Pcap(1), 1.0e5);  // the load at a fraction of exactly 1
}

// All pile heads at the origin with pinned heads: nothing resists the
// rotation of the cap, the stiffness has a zero diagonal in the rotation,
// every cut fails again, and the analysis ends with status line 7 and the
// warning, without the "DOES NOT CONVERGE" warning and without results.
TEST_F(Solve2D, HeadsAtOnePointGiveASingularMatrix) {
  addPile(1, 0.0, 0.3, 1);
  addPile(2, 0.0, -0.3, 1);
  a.Papp(1) = 1.0e5;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file(".stat"), "    7 SINGULAR STIFFNESS MATRIX \n");
  const std::string res = file(".out");
  EXPECT_NE(res.find("     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n"), std::string::npos);
  EXPECT_EQ(res.find("DOES NOT CONVERGE"), std::string::npos);
  EXPECT_EQ(res.find("TABLE L"), std::string::npos);
  EXPECT_EQ(tables, 0);
  EXPECT_EQ(job->loop.NENVC, 1);
}

// No iteration allowed beyond the first (MAXITCAP = 0): no step can
// converge, every cut halves the increment until it falls below the
// minimum (1, 0.5, 0.25, 0.125 < 0.2 ends), then the warning and status
// line 3, and no results.
TEST_F(Solve2D, NoConvergedStepGivesStatusLineThree) {
  addPile(1, -30.0, 0.0, 2);
  addPile(2, 30.0, 0.0, 2);
  a.Papp(1) = 1.0e5;
  job->ctl.MAXITCAP = 0;
  job->ctl.FACMIN = 0.2;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file(".stat"), "    3 NO CONVERGENCE ON PILE CAP\n");
  const std::string res = file(".out");
  EXPECT_NE(res.find("\n\n     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,    0  ITERATIONS\n"),
            std::string::npos);
  EXPECT_EQ(res.find("TABLE L"), std::string::npos);
  const std::string log = file(".run");
  EXPECT_EQ(count(log, "     STEP     1, TCUR"), 3);
  EXPECT_NE(log.find("     STEP     1, TCUR     0.5000, DTCUR     0.5000\n"), std::string::npos);
  EXPECT_NE(log.find("     STEP     1, TCUR     0.2500, DTCUR     0.2500\n"), std::string::npos);
}

// A lateral solution that never closes (one solve allowed) cuts every step
// at its first iteration: status line 6, no results.
TEST_F(Solve2D, PilesThatDoNotCloseGiveStatusLineSix) {
  addPile(1, -30.0, 0.0, 2);
  addPile(2, 30.0, 0.0, 2);
  a.Papp(2) = 1.0e4;
  job->ctl.MAXITPILE = 1;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file(".stat"), "    6 NO CONVERGENCE ON PILES   \n");
  EXPECT_EQ(count(file(".run"), "     ITERATION "), 0);
  EXPECT_EQ(tables, 0);
}

// A first increment above 1 runs no step: the results describe the
// unloaded cap at 0 % of the load.
TEST_F(Solve2D, FirstIncrementAboveOneReportsTheUnloadedCap) {
  addPile(1, -30.0, 0.0, 2);
  addPile(2, 30.0, 0.0, 2);
  a.Papp(1) = 1.0e5;
  job->ctl.FACINC = 1.5;
  job->py.KSOLCOND = 1;  // left by an earlier analysis: no part of this one
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file(".stat"), "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD\n");
  EXPECT_EQ(Pcap(1), 0.0);
  EXPECT_EQ(Ucap(1), 0.0);
  EXPECT_NE(file(".out").find("       RESULTS ARE FOR     0.00% OF THE TOTAL LOAD\n"), std::string::npos);
}

// Increments of zero or below would step for ever: a fatal data error
// before any output of the analysis.
TEST_F(Solve2D, IncrementsNotAboveZeroAreDataErrors) {
  addPile(1, -30.0, 0.0, 2);
  for (auto [inc, mn] : {std::pair{0.0, 0.1}, {-0.5, 0.1}, {0.5, 0.0}, {0.5, -1.0}}) {
    job->ctl.FACINC = inc;
    job->ctl.FACMIN = mn;
    job->faultDetail.clear();
    solve();
    EXPECT_EQ(status, status::DATA_ERROR) << inc << " " << mn;
    ASSERT_EQ(job->faultDetail.size(), 2u);
    EXPECT_EQ(job->faultDetail[1], "    LOAD CASE 1");
  }
  EXPECT_EQ(file(".stat"), "");
  EXPECT_EQ(count(file(".run"), "GLOBAL ITERATIONS"), 0);
}

// A stop request at the first iteration: status 4 and nothing more.
TEST_F(Solve2D, StopRequestEndsTheAnalysis) {
  addPile(1, -30.0, 0.0, 2);
  addPile(2, 30.0, 0.0, 2);
  a.Papp(1) = 1.0e5;
  test::writeFile(dir / "job.stop", "1\n");
  solve();
  EXPECT_EQ(status, status::STOPPED);
  EXPECT_EQ(file(".stat"), "");
  EXPECT_EQ(file(".prog"),
            "- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 4 proc.)\n STEP:    1 TCUR:    1.0000 ITERATION:    1\n\n");
}

// Any other content of the stop file lets the analysis go on.
TEST_F(Solve2D, OtherStopFileContentsDoNotStop) {
  addPile(1, -30.0, 0.0, 2);
  addPile(2, 30.0, 0.0, 2);
  a.Papp(1) = 1.0e5;
  for (const char* text : {"", "2\n", "stop\n", "0\n"}) {
    test::writeFile(dir / "job.stop", text);
    solve();
    EXPECT_EQ(status, 0) << "'" << text << "'";
  }
}

// A piecewise-linear axial curve whose slope halves at the axial
// displacement d: with one iteration allowed beyond the first, a step that
// stays on one branch converges in two iterations, and a step that crosses
// the kink needs a third and is cut.  Two vertical pinned piles at Y = +-50
// under the vertical load V: each carries V t / 2 at the fraction t, which
// reaches d ka at t = 0.93.
class KinkedGroup : public Group2DJob {
 protected:
  void SetUp() override {
    Group2DJob::SetUp();
    kinkedAxial(ka, 0.01);
    addPile(1, -50.0, 0.0, 1);
    addPile(2, 50.0, 0.0, 1);
    a.Papp(1) = 2.0 * 0.01 * ka / 0.93;
    job->ctl.MAXITCAP = 1;
  }
  // The (step, TCUR) trace of the run log.
  std::vector<std::string> steps() {
    std::vector<std::string> out;
    for (const std::string& l : lines(file(".run")))
      if (l.rfind("     STEP ", 0) == 0) out.push_back(l.substr(5, 27));
    return out;
  }
};

// The cut of a step is retried at the fraction just tried less the halved
// increment.  Increments 0.4: 0.4 and 0.8 converge; the step to 1.2 is
// shortened to 1 and crosses the kink (at 0.93).  Worked by the stepping
// rules (T the fraction tried, DT the increment, Tr the fraction reached):
//   step 3: T 1.0 cut, DT 0.2, T = 1.0 - 0.2 = 0.8 (= Tr): converges, T 1.0
//   step 4: T 1.0 cut, DT 0.1, T 0.9: converges, Tr 0.9, T 1.0
//   step 5: T 1.0 cut, DT 0.05, T 0.95 cut, DT 0.025, T 0.925: converges
//   step 6: T 0.95 cut, DT 0.0125 < FACMIN 0.02: the results are of 0.925.
TEST_F(KinkedGroup, ACutRetriesAtTheFractionTriedLessTheNewIncrement) {
  job->ctl.FACINC = 0.4;
  job->ctl.FACMIN = 0.02;
  solve();
  ASSERT_EQ(status, 0);
  const std::vector<std::string> expected{
      "STEP     1, TCUR     0.4000", "STEP     2, TCUR     0.8000", "STEP     3, TCUR     1.0000",
      "STEP     3, TCUR     0.8000", "STEP     4, TCUR     1.0000", "STEP     4, TCUR     0.9000",
      "STEP     5, TCUR     1.0000", "STEP     5, TCUR     0.9500", "STEP     5, TCUR     0.9250",
      "STEP     6, TCUR     0.9500"};
  EXPECT_EQ(steps(), expected);
  EXPECT_EQ(file(".stat"), "    2 SOLUTION AT    92.50 % OF THE TOTAL LOAD\n");
  EXPECT_NEAR(Pcap(1), 0.925 * a.Papp(1), 1e-9 * a.Papp(1));
  // The accepted step: each pile at 0.925 / 0.93 of d, on the first branch.
  EXPECT_NEAR(Ucap(1), 0.01 * 0.925 / 0.93, 1e-10);
  const std::string res = file(".out");
  EXPECT_NE(res.find("     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,    1  ITERATIONS\n"),
            std::string::npos);
  EXPECT_NE(res.find("     ** WARNING **    QUORL COULD NOT GET SOLUTION FOR 100% OF THE LOAD\n"
                     "                      RESULTS ARE FOR    92.50% OF THE TOTAL LOAD\n"),
            std::string::npos);
  // The count of the last attempt, cut at iteration MAXITCAP + 1.
  EXPECT_NE(res.find("          NUMBER OF ITERATIONS =   2\n"), std::string::npos);
}

// With the minimum increment 0.15 the same group gives up earlier: step 3
// (T 1.0) is cut to DT 0.2, T 0.8, converges; step 4 (T 1.0) is cut to DT
// 0.1 < 0.15: the results are those of 0.8.
TEST_F(KinkedGroup, AMinimumIncrementEndsTheCutsAfterAClampedStep) {
  job->ctl.FACINC = 0.4;
  job->ctl.FACMIN = 0.15;
  solve();
  ASSERT_EQ(status, 0);
  const std::vector<std::string> expected{"STEP     1, TCUR     0.4000", "STEP     2, TCUR     0.8000",
                                          "STEP     3, TCUR     1.0000", "STEP     3, TCUR     0.8000",
                                          "STEP     4, TCUR     1.0000"};
  EXPECT_EQ(steps(), expected);
  EXPECT_EQ(file(".stat"), "    2 SOLUTION AT    80.00 % OF THE TOTAL LOAD\n");
}

// With a point of definition the load at the origin is the pile force of
// the last iteration: after a failed attempt at a higher fraction it is
// still the force of the accepted step, in equilibrium with the load of the
// fraction reached (0.5 here: 0.25 and 0.5 converge, 0.75 and 0.625 cross
// the kink, and the increment 0.0625 is below the minimum 0.1).
TEST_F(KinkedGroup, PartialResultsAreThoseOfTheAcceptedStep) {
  job->loads.LCSPEC(1) = 1;
  a.flags.fill(1);  // loads prescribed in every degree of freedom, at the origin
  a.Papp(1) = 2.0 * 0.01 * ka / 0.6;
  job->ctl.FACINC = 0.25;
  job->ctl.FACMIN = 0.1;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file(".stat"), "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n");
  EXPECT_NEAR(Pcap(1), 0.5 * a.Papp(1), 1e-6 * a.Papp(1));
  EXPECT_NEAR(Ucap(1), 0.01 * 0.5 / 0.6, 1e-10);
  // A point at the origin shows no point blocks.
  EXPECT_EQ(file(".out").find("POINT OF DEFINITION"), std::string::npos);
}

// Two batter piles (+-0.3 rad, pinned, at Y = -+30) on an axial curve that
// ends at the displacement d = 0.01, beyond which a pile may fail in
// bearing.  Each carries the vertical load with k = ka c^2 + kyy s^2 =
// 2e5 * 0.9127 + 2e4 * 0.0873 = 184286 (kyy = 2 EI beta^3 = 2e4 for a
// pinned long pile), so its axial displacement c U1 = c V t / (2 k)
// reaches d at V t = 2 k d / c = 3858: with V = 3858 / 0.69 the curve ends
// at t = 0.69.  Steps 0.25, 0.5 converge, 0.75 passes the end of the curve
// (where the piles carry nothing; the attempt is cut by the iteration
// limit), 0.625 converges, 0.75 fails again, and the increment
// 0.0625 is below the minimum.  The report is that of the accepted step at
// 0.625, which had no failing pile: no bearing warning is copied.
TEST_F(Solve2D, WarningsOfAFailedAttemptAreNotReported) {
  auto& C = job->curves;
  C.AXDISP(1, 1) = -100.0;
  C.AXLOAD(1, 1) = -100.0 * ka;
  C.AXDISP(1, 2) = 0.0;
  C.AXLOAD(1, 2) = 0.0;
  C.AXDISP(1, 3) = 0.01;
  C.AXLOAD(1, 3) = 0.01 * ka;
  C.NAXPT(1) = 3;
  addPile(1, -30.0, 0.3, 1);
  addPile(2, 30.0, -0.3, 1);
  a.Papp(1) = 3858.0 / 0.69;
  job->ctl.FACINC = 0.25;
  job->ctl.FACMIN = 0.1;
  job->ctl.MAXITCAP = 1;
  // The axial force softens the lateral response a little (see above): a
  // step on the curve converges to 1e-4 in its second iteration.
  job->ctl.TOLCAP = 1e-4;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file(".stat"), "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD\n");
  const std::string res = file(".out");
  EXPECT_EQ(res.find("MAY FAIL IN BEARING"), std::string::npos);
  EXPECT_EQ(res.find("AX. DISP.="), std::string::npos);
  EXPECT_NEAR(Pcap(1), 0.625 * a.Papp(1), 1e-9 * a.Papp(1));
}

// Prescribed displacements in every degree of freedom at the point (Xp, Yp)
// = (0, 20): uX = 0.01, uY = 0.02, rotation 1e-3 fix the cap whatever its
// stiffness: U3 = 1e-3, U2 = uY - U3 Xp = 0.02, U1 = uX + U3 Yp = 0.03.
TEST_F(Solve2D, PrescribedDisplacementsAtAPointFixTheCap) {
  addPile(1, -30.0, 0.1, 2);
  addPile(2, 30.0, -0.1, 2);
  job->loads.LCSPEC(1) = 1;
  a.flags.fill(0);
  a.Xpt(1) = 0.0;
  a.Xpt(2) = 20.0;
  a.Upt(1) = 0.01;
  a.Upt(2) = 0.02;
  a.Upt(3) = 1.0e-3;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(Ucap(1), 0.03, 1e-12);
  EXPECT_NEAR(Ucap(2), 0.02, 1e-12);
  EXPECT_NEAR(Ucap(3), 1.0e-3, 1e-14);
  const std::string res = file(".out");
  // The point blocks, displacements marked as prescribed; Y = 20 in is
  // 1.66667 ft.
  EXPECT_NE(res.find("     * POINT OF DEFINITION DISPLACEMENT/LOADS *\n"), std::string::npos);
  EXPECT_NE(res.find("            COORD. X ,FT         COORD. Y ,FT\n"), std::string::npos);
  EXPECT_NE(res.find("                VERTICAL,IN*     HORIZONTAL,IN*    ROTATION,RAD*\n"), std::string::npos);
}

// A prescribed rotation only (small, see above), with zero loads: the rotation reaches the
// prescribed value and the translations follow from equilibrium, so the
// pile force at the origin is 0 in X and Y (the moment is the reaction of
// the constraint), as in the hand solution of K U = (0, 0, M) with U3 given.
TEST_F(Solve2D, PrescribedRotationLeavesTheTranslationsFree) {
  addPile(1, -30.0, 0.25, 2);
  addPile(2, 30.0, -0.1, 2);
  job->loads.LCSPEC(1) = 1;
  a.flags(1) = 1;
  a.flags(2) = 1;
  a.flags(3) = 0;
  a.Upt(3) = 1.0e-7;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(Ucap(3), 1.0e-7, 1e-20);
  // The hand solution for the moment that the piles carry: U is
  // proportional to K^-1 e3, scaled so that U3 = 1e-7.
  const auto u = handSolution({0.0, 0.0, 1.0});
  const double scale = 1.0e-7 / u[2];
  EXPECT_NEAR(Ucap(1), u[0] * scale, 1e-6 * std::fabs(u[0] * scale));
  EXPECT_NEAR(Ucap(2), u[1] * scale, 1e-6 * std::fabs(u[1] * scale));
  EXPECT_NEAR(Pcap(3), scale, 1e-6 * std::fabs(scale));
  // Equilibrium in X and Y: no force beyond the noise of the tangent.
  EXPECT_NEAR(Pcap(1), 0.0, 1e-6 * std::fabs(scale) / 30.0);
  EXPECT_NEAR(Pcap(2), 0.0, 1e-6 * std::fabs(scale) / 30.0);
}

// The reports at one and at three threads are the same, byte for byte:
// the sum over the piles is formed in pile order after the loop.
TEST_F(Solve2D, ReportsAreTheSameAtAnyThreadCount) {
  std::string out[2], dump[2], log[2];
  for (int run = 0; run < 2; ++run) {
    SetUp();
    for (int p = 1; p <= 9; ++p) addPile(p, -40.0 + 10.0 * p, 0.05 * (p - 5), p % 2 == 0 ? 1 : 2);
    a.Papp(1) = 4.0e5;
    a.Papp(2) = 6.0e4;
    a.Papp(3) = 3.0e6;
    job->ctl.FACINC = 0.5;
    job->ctl.NTHREQ = run == 0 ? 1 : 3;
    solve();
    ASSERT_EQ(status, 0);
    out[run] = file(".out");
    dump[run] = file(".dump");
    log[run] = file(".run");
  }
  EXPECT_EQ(job->timing.NTHUSED, 3);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(dump[0], dump[1]);
  EXPECT_EQ(log[0], log[1]);
}

// The singularity test looks at the matrix scaled to a unit diagonal, so
// that it does not depend on the units: a well-conditioned matrix of tiny
// entries (whose determinant 1e-30 an absolute test would call singular)
// is inverted, dependent rows and a zero or non-finite diagonal are
// singular.
TEST(InvertCap, ScaledPivotTest) {
  auto matrix = [](std::initializer_list<double> byRows) {
    Mat3 K;
    int k = 0;
    for (double v : byRows) {
      const int i = k / 3 + 1, j = k % 3 + 1;
      K(3 * (j - 1) + i) = v;
      ++k;
    }
    return K;
  };
  Mat3 inv;
  // diag(1e-10, 2e-10, 4e-10) with small couplings; its inverse times K is
  // the identity.
  const Mat3 small = matrix({1e-10, 1e-11, 0.0, 1e-11, 2e-10, 0.0, 0.0, 0.0, 4e-10});
  ASSERT_TRUE(invertCap(small, inv));
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double s = 0.0;
      for (int m = 1; m <= 3; ++m) s += small(3 * (m - 1) + i) * inv(3 * (j - 1) + m);
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << i << j;
    }
  // Large units: diag(1e12, 1e12, 1e18) is as regular as the identity.
  EXPECT_TRUE(invertCap(matrix({1e12, 0, 0, 0, 1e12, 0, 0, 0, 1e18}), inv));
  EXPECT_FALSE(invertCap(matrix({1, 2, 3, 2, 4, 6, 1, 0, 1}), inv));  // row 2 = 2 row 1
  EXPECT_FALSE(invertCap(matrix({1, 0, 0, 0, 0, 0, 0, 0, 1}), inv));  // zero diagonal
  EXPECT_FALSE(invertCap(matrix({1, 0, 0, 0, NAN, 0, 0, 0, 1}), inv));
  EXPECT_FALSE(invertCap(matrix({1e12, 1e12, 0, 1e12, 1e12, 0, 0, 0, 1}), inv));  // dependent in any units
}

// The tangent steps: 1e-5 in (single precision), its metre value in SI,
// 1e-8 for the rotation, whatever the pile tolerance.
TEST_F(Solve2D, FixedTangentSteps) {
  addPile(1, 0.0, 0.0, 2);
  for (const double tol : {1e-10, 1e-6, 1e-3}) {
    job->ctl.TOLPILE = tol;
    job->opt.IUNITS = 1;
    DifferenceSteps h = tangentSteps(*job);
    EXPECT_EQ(h.translation, 9.999999747378752e-6);
    EXPECT_EQ(h.rotation, 1.0000000222353253e-8);
    job->opt.IUNITS = 2;
    h = tangentSteps(*job);
    EXPECT_EQ(h.translation, 2.5399999051378116e-7);
    EXPECT_EQ(h.rotation, 1.0000000222353253e-8);
  }
}

// The increments the pile solutions resolve: TOLPILE for the translations,
// TOLPILE over the farthest pile head for the rotations (heads at Y = -36
// and 48: 48), over the node spacing (12) when the heads are nearer; in
// three dimensions the head's distance counts all three coordinates.
TEST_F(Solve2D, ClosureFloors) {
  job->ctl.TOLPILE = 1e-5;
  addPile(1, -36.0, 0.0, 2);
  addPile(2, 48.0, 0.0, 2);
  ClosureFloors f = closureFloors(*job);
  EXPECT_EQ(f.translation, 1e-5);
  EXPECT_DOUBLE_EQ(f.rotation, 1e-5 / 48.0);
  job->piles.YHEAD(1) = job->piles.YHEAD(2) = 0.0;
  f = closureFloors(*job);
  EXPECT_DOUBLE_EQ(f.rotation, 1e-5 / 12.0);
  job->opt.KANALYS = 3;
  auto& P = job->piles;
  P.XPILE(1) = 30.0;
  P.YPILE(1) = 40.0;
  P.ZPILE(1) = 120.0;
  f = closureFloors(*job);
  EXPECT_DOUBLE_EQ(f.rotation, 1e-5 / 130.0);
}

// The equilibrium test of an accepted step, by hand: heads at Y = -36 and
// 48 give the lever 48.  A load (1000, 200, 0) has the force scale 1000 and
// the moment scale 48000; a residual of 0.9 in a force or of 40 in the
// moment holds at 0.1 %, 1.1 or 50 does not; TOLCAP below 0.1 % tightens
// it.  A pure moment of 96000 has the force scale 96000 / 48 = 2000.  A
// load of 0 measures against the largest pile force; with no force at all
// any residual fails, none holds.  Components that do not count (a
// displacement prescribed at a point) are left out.
TEST_F(Solve2D, EquilibriumMeasuresTheResidualAgainstTheLoad) {
  addPile(1, -36.0, 0.0, 2);
  addPile(2, 48.0, 0.0, 2);
  job->ctl.TOLCAP = 1e-2;
  const std::int32_t all[3] = {1, 1, 1};
  struct Case {
    std::array<double, 3> P, R;
    double pileForce, tolcap;
    bool holds;
    int component;
  };
  const Case cases[] = {
      {{1000, 200, 0}, {0.9, -0.5, 40}, 0, 1e-2, true, 1},
      {{1000, 200, 0}, {1.1, 0, 0}, 0, 1e-2, false, 1},
      {{1000, 200, 0}, {0, 0, -50}, 0, 1e-2, false, 3},
      {{1000, 200, 0}, {0.9, 0, 0}, 0, 1e-4, false, 1},
      {{0, 0, 96000}, {1.9, 0, 0}, 0, 1e-2, true, 1},
      {{0, 0, 96000}, {2.1, 0, 0}, 0, 1e-2, false, 1},
      {{0, 0, 0}, {0.4, 0, 0}, 500, 1e-2, true, 1},
      {{0, 0, 0}, {0.6, 0, 0}, 500, 1e-2, false, 1},
      {{0, 0, 0}, {1e-9, 0, 0}, 0, 1e-2, false, 1},
      {{0, 0, 0}, {0, 0, 0}, 0, 1e-2, true, 0},
  };
  for (const Case& c : cases) {
    job->ctl.TOLCAP = c.tolcap;
    const Equilibrium e = Equilibrium::of(*job, c.P, 2);
    EXPECT_DOUBLE_EQ(e.lever, 48.0);
    const Residual r = e.measure(c.R, 2, c.pileForce, all);
    EXPECT_EQ(e.holds(r), c.holds) << c.P[0] << " " << c.P[2] << " residual " << c.R[0] << " " << c.R[2];
    EXPECT_EQ(r.component, c.component);
  }
  job->ctl.TOLCAP = 1e-2;
  const Equilibrium e = Equilibrium::of(*job, std::array<double, 3>{1000, 0, 0}, 2);
  const std::int32_t noMoment[3] = {1, 1, 0};
  EXPECT_TRUE(e.holds(e.measure(std::array<double, 3>{0, 0, 1e6}, 2, 0, noMoment)));
  EXPECT_FALSE(e.holds(e.measure(std::array<double, 3>{0, 0, 1e6}, 2, 0, all)));
  // A residual that is not a number never holds.
  EXPECT_FALSE(e.holds(e.measure(std::array<double, 3>{NAN, 0, 0}, 2, 0, all)));
}

}  // namespace
}  // namespace quorl::group
