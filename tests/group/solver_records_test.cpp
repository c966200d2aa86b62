// The records of the group solver: status lines, flexibility records,
// progress forms, the copy of the pile failure warnings, the cap summary;
// and the passive resistance of an embedded cap by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "group/group2d_test_support.hpp"
#include "group/solver_records.hpp"
#include "model/step_records.hpp"

namespace quorl::group {
namespace {

class SolverRecords : public Group2DJob {};

// The percentage of status line 2 in 8 columns with two decimals.
TEST_F(SolverRecords, StatusLines) {
  for (int line : {1, 3, 6, 7, 10}) statusLine(Solution(*job), line);
  statusLine(Solution(*job), 2, 0.625);
  EXPECT_EQ(file(".stat"),
            "    1 ANALYSIS COMPLETED\n"
            "    3 NO CONVERGENCE ON PILE CAP\n"
            "    6 NO CONVERGENCE ON PILES   \n"
            "    7 SINGULAR STIFFNESS MATRIX \n"
            "    10 ANALYSIS COMPLETED\n"
            "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD\n");
}

// 5X, I5 sub-step, 2X, then each value G18.8 (scale factor 1) and 3
// blanks between values: magnitudes from 0.1 up to 1e8 in fixed point with
// 8 significant digits in 14 columns and 4 blanks, others as 1P,E18.8; 0
// as F14.7 and 4 blanks.
const std::string kSep = "   ";
std::string lead(int substep) {
  const std::string n = std::to_string(substep);
  return std::string(5, ' ') + std::string(5 - n.size(), ' ') + n + "  ";
}

TEST_F(SolverRecords, FlexibilityRecords) {
  job->loop.ISUBSTEP = 3;
  const double U[3] = {0.5, 0.25, 0.125};
  flexRecords(Solution(*job), 2.0, U, false);
  // U / P = (0.25, 0.125, 0.0625).
  const std::string ratio =
      lead(3) + "    0.25000000    " + kSep + "    0.12500000    " + kSep + "    6.25000000E-02\n";
  EXPECT_EQ(file(".dof"), lead(3) + "     2.0000000    " + kSep + "    0.50000000    " + kSep + "    0.25000000    " +
                              kSep + "    0.12500000    \n" + ratio);
  EXPECT_EQ(file(".flex"), ratio);
}

// A zero load in the loaded degree of freedom writes the displacements
// themselves twice.
TEST_F(SolverRecords, FlexibilityRecordsOfAZeroLoad) {
  job->loop.ISUBSTEP = 1;
  const double U[3] = {0.5, 0.25, 0.125};
  flexRecords(Solution(*job), 0.0, U, true);
  const std::string plain =
      lead(1) + "    0.50000000    " + kSep + "    0.25000000    " + kSep + "    0.12500000    \n";
  EXPECT_EQ(file(".dof"), lead(1) + "     0.0000000    " + kSep + "    0.50000000    " + kSep + "    0.25000000    " +
                              kSep + "    0.12500000    \n" + plain);
  EXPECT_EQ(file(".flex"), plain);
}

// A first step that failed: negative sub-step and zeros, and the unit
// vector of the loaded degree of freedom.
TEST_F(SolverRecords, FlexibilityRecordsOfAFailedFirstStep) {
  job->loop.ISUBSTEP = 2;
  job->loop.IPOINT = 2;
  flexFailed(Solution(*job), 3);
  const std::string z = "     0.0000000    ";
  EXPECT_EQ(file(".dof"), lead(-2) + z + kSep + z + kSep + z + kSep + z + "\n" + lead(-2) + z + kSep + z + kSep + z + "\n");
  EXPECT_EQ(file(".flex"), lead(2) + z + kSep + "     1.0000000    " + kSep + z + "\n");
}

// The progress forms of a point of a per-degree-of-freedom run and of a
// stiffness-estimation trial, and of a combination; only the latest line
// stays in the file.
TEST_F(SolverRecords, ProgressForms) {
  job->loads.NLCOMB = 4;
  job->loop.ICASE = 3;
  job->loop.NPOINTS = 3;
  job->loop.IPOINT = 2;
  job->loop.ISUBSTEP = 5;
  progressLine(Solution(*job), 0, 7, 0.5, 9, true);
  EXPECT_EQ(file(".prog"),
            "- ANALYSIS FOR LOAD CASE   3/  1 ( 1/ 4 proc.)\n DOF:  2/  5 STEP:    7 TCUR:    0.5000 ITERATION:    9\n\n");
  job->grp.KESTMODE = 1;
  progressLine(Solution(*job), 1, 7, 0.5, 9, true);
  EXPECT_EQ(file(".prog"),
            "- ANALYSIS FOR LOAD COMB   3/  4 ( 1/ 4 proc.)\n POINT:  2/  5 STEP:    7 TCUR:    0.500 ITERATION:    9\n\n");
}

// The failure summaries and the warning blocks copied from the scratch
// file: three records per counted warning, each as a 256-column field.
TEST_F(SolverRecords, PileWarningsAreCopiedFromTheScratchFile) {
  test::writeFile(dir / "job.wscr", "B1\nB2\nB3\nP1\nP2\nP3\nNOT COUNTED\n");
  EXPECT_TRUE(copyPileWarnings(Solution(*job), 1, 1, 0, true));
  const auto pad = [](const std::string& s) { return s + std::string(256 - s.size(), ' ') + "\n"; };
  const std::string blocks = pad("B1") + pad("B2") + pad("B3") + pad("P1") + pad("P2") + pad("P3");
  EXPECT_EQ(results(),
            "\n     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"
            "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN\n"
            "                    MAXIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE\n"
            "\n     ** WARNING **  SOME PILES, MAY FAIL IN PULL OUT!\n"
            "                    AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN\n"
            "                    MINIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE\n" +
                blocks);
  EXPECT_EQ(runLog(),
            "\n     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"
            "\n     ** WARNING **  SOME PILES, MAY FAIL IN PULL OUT!\n" +
                blocks);
}

TEST_F(SolverRecords, NoFailingPileWritesNothing) {
  EXPECT_FALSE(copyPileWarnings(Solution(*job), 0, 0, 0, true));
  EXPECT_EQ(results(), "");
}

// The cap summary of a two-dimensional analysis: 8X, then 3X "LOAD X,"
// LBS 2X, 3X "LOAD Y," LBS 2X, 1X " MOM Z," IN "-" LBS; the values by the
// print rule in 15 columns with 5 decimals after 7 blanks.
TEST_F(SolverRecords, CapSummary) {
  const double P[3] = {1.0, 2.5, 0.0};
  const double U[3] = {0.0, 0.0, 0.0};
  capSummary(Solution(*job), P, U, true);
  const std::string text = file(".caps");
  EXPECT_NE(text.find("\n     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *\n"
                      "           LOAD X,LBS     LOAD Y,LBS    MOM Z,IN-LBS\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *\n"
                      "            DISP X,IN      DISP Y,IN      ROT Z,RAD\n"),
            std::string::npos)
      << text;
}

// The passive resistance by hand, resistance m2 = 50 at the cap bottom
// Xb = 0, cap thickness 36:
//   embedded 20 (less than the thickness): a triangle of height 20,
//     P = 50 * 20 / 2 = 500, resultant 20 / 3 above the bottom (Xr =
//     -6.6667), Ms = -Ps Xr = 3333.3;
//   embedded 48: a trapezoid of height 36 with 50 (48 - 36) / 48 = 12.5 at
//     the top, P = (50 + 12.5) 36 / 2 = 1125, resultant 36 (50 + 2 12.5) /
//     (3 (50 + 12.5)) = 14.4 above the bottom.
TEST(PassiveResistance, TrapezoidByHand) {
  Passive2D r = passiveResistance2D(-20.0, 50.0, 0.0, 36.0, 0.1);
  EXPECT_DOUBLE_EQ(r.P, 500.0);
  EXPECT_DOUBLE_EQ(r.Ps, 500.0);
  EXPECT_NEAR(r.Xr, -20.0 / 3.0, 1e-12);
  EXPECT_NEAR(r.Ms, 500.0 * 20.0 / 3.0, 1e-9);
  r = passiveResistance2D(-48.0, 50.0, 0.0, 36.0, -0.1);
  EXPECT_DOUBLE_EQ(r.P, 1125.0);
  EXPECT_DOUBLE_EQ(r.Ps, -1125.0);  // opposing a movement toward -Y
  EXPECT_NEAR(r.Xr, -14.4, 1e-12);
  EXPECT_NEAR(r.Ms, -r.Ps * r.Xr, 1e-9);
  // The cap bottom at Xb = 10 moves the resultant with it.
  r = passiveResistance2D(-20.0, 50.0, 10.0, 36.0, 0.1);
  EXPECT_NEAR(r.Xr, 10.0 - 20.0 / 3.0, 1e-12);
  EXPECT_NEAR(r.Ms, -r.Ps * r.Xr, 1e-9);
}

// At U2 = 0 the movement counts as positive; the sign of the force jumps
// there (P = 500 of the triangle above), and nothing else changes with U2.
TEST(PassiveResistance, SignOfTheMovement) {
  for (auto [U2, s] : {std::pair{0.0, 1.0}, {1e-12, 1.0}, {-1e-12, -1.0}, {-0.1, -1.0}}) {
    const Passive2D r = passiveResistance2D(-20.0, 50.0, 0.0, 36.0, U2);
    EXPECT_DOUBLE_EQ(r.Ps, s * 500.0) << U2;
    EXPECT_NEAR(r.Ms, -r.Ps * r.Xr, 1e-9) << U2;
    EXPECT_NEAR(r.Xr, -20.0 / 3.0, 1e-12) << U2;
  }
}

// No embedment (the ground at or below the cap bottom, to -1e-6), or no
// resistance: no force, the resultant at the cap bottom.
TEST(PassiveResistance, NoForce) {
  for (auto [m1, m2] : {std::pair{0.0, 50.0}, {-9.0e-7, 50.0}, {5.0, 50.0}, {-20.0, 0.0}}) {
    const Passive2D r = passiveResistance2D(m1, m2, 3.0, 36.0, 0.1);
    EXPECT_EQ(r.Ps, 0.0) << m1 << " " << m2;
    EXPECT_EQ(r.Xr, 3.0) << m1 << " " << m2;
    EXPECT_TRUE(std::isfinite(r.Ms));
  }
}

// The trace and the iteration dump are bounded for the whole job: what
// the steps of every analysis write adds up (not what is written between
// two analyses), and the check before the iteration that finds the bound
// reached writes the notes; neither the step line, the iteration records
// nor the dump follow, in this analysis or a later one, while the heading
// and the iteration count of every analysis are written as always.  A
// bound of 1 MB is injected; the job's is 100 MB.
TEST_F(SolverRecords, TraceAndDumpEndAtTheBoundOfTheJobsStepRecords) {
  job->grp.stepRecords = model::StepRecordBudget(1'000'000);
  auto& io = job->io;
  ASSERT_TRUE(io.open(unit::RUNFILE, (dir / "job.runlog").string()));
  const Solution sol(*job);
  const std::string filler = std::string(600'000, 'x') + "\n";
  const double K[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, v[3] = {1, 2, 3};
  // Analysis 1: 600 kB of dump in its step.
  traceHeading(sol);
  traceStep(sol, 1, 1.0, 1.0);
  dumpIteration(sol, 1);
  io.writeRaw(unit::ITERDUMP, filler);
  traceIteration(sol, 1, IterationNorms{});
  traceIterationCount(sol, 1);
  // Between the analyses: no record of a step.
  io.writeRaw(unit::ITERDUMP, filler);
  // Analysis 2: 600 kB more in step 1 reach the bound, before step 2.
  traceHeading(sol);
  traceStep(sol, 1, 0.5, 0.5);
  dumpIteration(sol, 1);
  io.writeRaw(unit::ITERDUMP, filler);
  traceIteration(sol, 1, IterationNorms{});
  traceStep(sol, 2, 1.0, 0.5);
  dumpIteration(sol, 1);
  dumpStiffness(sol, K, 3, true);
  dumpVectors(sol, {v, v, v, v, v, v}, false, true);
  traceIteration(sol, 1, IterationNorms{});
  traceIterationCount(sol, 1);
  // Analysis 3: nothing of its steps.
  traceHeading(sol);
  traceStep(sol, 1, 1.0, 1.0);
  dumpIteration(sol, 1);
  dumpStiffness(sol, K, 3, true);
  dumpVectors(sol, {v, v, v, v, v, v}, false, true);
  traceIteration(sol, 1, IterationNorms{});
  traceIterationCount(sol, 1);
  EXPECT_TRUE(job->grp.stepRecords.ended());

  const std::string heading = "\n     GLOBAL ITERATIONS\n";
  const std::string iteration =
      "     ITERATION    1\n"
      "                   - ErrDsp   0.00000E+00, IncDsp   0.00000E+00, TotDsp   0.00000E+00\n"
      "                   - ErrRot   0.00000E+00, IncRot   0.00000E+00, TotRot   0.00000E+00\n";
  const std::string count = "\n          NUMBER OF GLOBAL ITERATIONS =    1\n\n";
  EXPECT_EQ(file(".runlog"),
            heading + "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n" + iteration + count +
                heading + "     STEP     1, TCUR     0.5000, DTCUR     0.5000\n" + iteration +
                "\n     ** NOTE **  THE LOAD STEPS OF THIS JOB HAVE WRITTEN   1 MB OF TRACE AND ITERATION DUMP:\n"
                "                    NEITHER IS WRITTEN FROM ITERATION     1 OF STEP     2 OF THIS ANALYSIS ON,\n"
                "                    NOR IN THE LATER ANALYSES OF THE JOB\n"
                "\n" +
                count + heading + count);
  EXPECT_EQ(file(".dump"), "\n 1\n" + filler + filler + "\n 1\n" + filler +
                               "\nTHE ITERATION DUMP OF THIS JOB ENDS BEFORE ITERATION     1 OF STEP     2 OF THIS "
                               "ANALYSIS: ITS LOAD STEPS HAVE WRITTEN   1 MB OF TRACE AND DUMP\n");
}

}  // namespace
}  // namespace quorl::group
