// Sand by API criteria (soil type 8): the hyperbolic tangent against hand
// values, static and cyclic, on both sides of the floor of A and of the
// transition depth; the choice of the resistance in a deeper layer and the
// depth below the profile top when the first layers lie above X = 0; the
// running sums; status 30 and its warning; soil without resistance; the
// data errors; print and plot mode.
//
// The hand values of friction angle 30 degrees (alpha 15, beta 60 deg,
// Ka = 1/3, Kp = 3) with K0 = 0.4:
//   C1 = sqrt3 (0.4 [(1/2)(1 + 1/cos15) - tan15] + 3 tan15) = 1.9117045497
//   C2 = 3 - 1/3 = 2.6666666667
//   C3 = 9 (0.4/sqrt3 + 3) - 1/3 = 28.745127636
//   Ht = b (C3 - C2) / C1 = 24 * 26.078461 / 1.9117045 = 327.39528885 (b = 24)
// pu = (C1 H + C2 b) gamma H for H <= Ht, C3 b gamma z below; A =
// max(0.9, 3 - 0.8 H/b) static (0.8 and 0.9 single precision:
// 0.800000011920929, 0.8999999761581421), 0.9 cyclic;
// p = A pu tanh(kH y / (A pu)), kH = k H.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "soil/sand_test_support.hpp"

namespace quorl::soil {
namespace {

constexpr std::int32_t kApiSand = 8;

struct Point {
  double y, p;
};

struct ApiCase {
  const char* name;
  std::int32_t KCYCLIC;
  double z;
  double Apu;  // the plateau
  std::vector<Point> points;
};

// b = 24, gamma = 0.06, k = 100:
//  z = 24:  pu = (45.880909 + 64) 1.44 = 158.22850924; static A = 3 - 0.8 =
//           2.1999999881, A pu = 348.10271844; cyclic A pu = 142.40565454
//  z = 60:  pu = 643.32818274, A = 3 - 2.0000000298 = 0.99999997020 (just
//           above the floor), A pu = 643.32816357
//  z = 72:  pu = 871.09658315, A = max(0.9, 0.59999996) = 0.9, A pu =
//           783.98690407
//  z = 324: shallow, pu = (619.39227 + 64) 19.44 = 13285.145809 (the deep
//           value 13411.326750 is not taken), A pu = 11956.630911
//  z = 336: deep, pu = C3 b gamma z = 28.745127636 * 120.96 = 13908.042555,
//           A pu = 12517.237968
const std::vector<ApiCase> kCases{
    {"ShallowStatic", 1, 24.0, 348.10271843953666,
     {{0.01, 23.9620446774}, {0.1, 208.036497834}, {1.0, 348.102003555}, {10.0, 348.10271844}}},
    {"ShallowCyclic", 0, 24.0, 142.40565454262506,
     {{0.01, 23.7753262522}, {0.1, 132.942702617}, {1.0, 142.405654543}}},
    {"AboveTheFloorOfA", 1, 60.0, 643.328163570984,
     {{0.01, 59.8266359704}, {0.1, 470.804928699}, {1.0, 643.328153372}}},
    {"AtTheFloorOfA", 1, 72.0, 783.9869040672196,
     {{0.01, 71.7982581679}, {0.1, 568.493528766}, {1.0, 783.986887534}}},
    {"AboveTheTransitionDepth", 1, 324.0, 11956.630911182001,
     {{0.01, 323.920719097}, {0.1, 3162.95789674}, {1.0, 11851.1866592}, {10.0, 11956.6309112}}},
    {"BelowTheTransitionDepth", 1, 336.0, 12517.23796815926,
     {{0.01, 335.919322133}, {0.1, 3281.55892244}, {1.0, 12401.1018604}, {10.0, 12517.2379682}}},
};

class ApiSandCurve : public SandPy, public ::testing::WithParamInterface<ApiCase> {};

TEST_P(ApiSandCurve, ResistanceAgainstTheHandCurve) {
  const ApiCase& c = GetParam();
  layer(1, kApiSand, 0.0, 600.0, {});
  nodes(1, 1, 41);
  job->ctl.KCYCLIC = c.KCYCLIC;
  const int L = nodeAt(c.z);
  for (const Point& pt : c.points) {
    SCOPED_TRACE(pt.y);
    expectClose(resistanceAt(L, pt.y), pt.p);
  }
  // Far out the plateau A pu; below TOL14 the modulus kH = 100 z.
  expectClose(resistanceAt(L, 1000.0), c.Apu);
  EXPECT_EQ(resistanceAt(L, 0.0), 0.0);
  expectClose(ES(L), 100.0 * c.z, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(ApiSandCases, ApiSandCurve, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ApiCase>& p) { return std::string(p.param.name); });

// In a deeper layer the choice between the two values is made on the model
// depth H, and the deep value takes the true depth z.  With a stored
// equivalent depth of 300 for layer 2 (48 to 600):
//  X = 60: H = 312 <= Ht: pu = (C1 312 + C2 24) 0.06 312 = 12363.658061,
//          A pu = 11127.291960, kH = 31200: p(0.1) = 3040.72773841
//  X = 84: H = 336 > Ht: pu = C3 24 0.06 84 = 3477.0106388 (not at H),
//          A pu = 3129.3094920, kH = 33600: p(0.1) = 2474.84058036
//
// Computed in analysis at the first node of layer 2 (X = 48) from the sum S
// of layer 1 (below): 50 steps of xt / 50 = 6.5479057770 of
// r(h) = A(h) gamma b^2 (C1 (h/b)^2 + C2 h/b), A = max(0.9, 3 - 0.8 h/b);
// the rectangle sums pass S in step 8: R7 = 16813.300311, R8 = 21048.988417,
// H = 8 d - d (R8 - S) / (R8 - R7) = 48.480032203.
TEST_F(SandPy, ApiDeeperLayerChoosesOnTheModelDepthAndTakesTheTrueDepthForTheDeepValue) {
  layer(1, kApiSand, 0.0, 48.0, {});
  layer(2, kApiSand, 48.0, 600.0, {});
  nodes(1, 1, 4);
  nodes(2, 5, 41);
  resistanceAt(5, 0.0);
  expectClose(job->work.pile(1).LAYEQD(2), 48.4800322030858, 1e-10);
  expectClose(ES(5), 4848.00322030858, 1e-10);  // kH = 100 H
  job->work.pile(1).LAYEQD(2) = 300.0;
  expectClose(resistanceAt(6, 0.1), 3040.72773841, 1e-10);
  expectClose(resistanceAt(6, 10.0), 11127.2919605, 1e-10);
  expectClose(resistanceAt(8, 0.1), 2474.84058036, 1e-10);
  expectClose(resistanceAt(8, 10.0), 3129.30949204, 1e-10);
  // Layer 1's sum: 12 A pu at z = 12, 24, 36 and 12 A pu(36) to the bottom:
  //  z = 12: A = 2.5999999940, pu = 62.597127310, A pu = 162.75253063
  //  z = 24: A pu = 348.10271844;  z = 36: A = 1.7999999821,
  //  pu = 286.89414579, A pu = 516.40945729
  //  12 (162.75253063 + 348.10271844 + 2 * 516.40945729) = 18524.089964
  expectClose(job->work.pile(1).LAYPUSUM(1), 18524.089963769, 1e-10);
}

// When the bottom of layer 1 lies above X = 0 every deeper layer measures
// its model depth below the top of the profile.  Layer 1 from -48 to -12,
// layer 2 from -12 down; the head at X = 0 lies 48 below the ground.  With
// a stored equivalent depth of 100 the node X = 12 would have H = 100 + 24;
// it has H = 12 + 48 = 60: ES at y = 0 is kH = 6000.
TEST_F(SandPy, ApiLayersAboveTheOriginTakeTheDepthBelowTheProfileTop) {
  layer(1, kApiSand, -48.0, -12.0, {});
  layer(2, kApiSand, -12.0, 600.0, {});
  job->piles.PGROUND(1) = -48.0;
  nodes(1, 0, 0);
  nodes(2, 1, 41);
  job->work.pile(1).LAYEQD(2) = 100.0;
  resistanceAt(2, 0.0);
  EXPECT_DOUBLE_EQ(ES(2), 6000.0);
  // The same profile shifted down so that layer 1 ends at X = 0: the
  // equivalent depth holds, H = 100 + 12.
  layer(1, kApiSand, -36.0, 0.0, {});
  layer(2, kApiSand, 0.0, 600.0, {});
  job->piles.PGROUND(1) = -36.0;
  resistanceAt(2, 0.0);
  EXPECT_DOUBLE_EQ(ES(2), 11200.0);
}

// The ground 48 above the head (CAPPDAT(1) = -48, below -1e-5): the sum of
// layer 1 is 0.5 A pu (ZLBOT(1) - ZLTOP(1)) with A pu of its last node,
// X = 480 (z = 528, deep: pu = C3 24 0.06 528 = 21855.494865, A = 0.9):
// 0.5 * 19669.945379 * 648 = 6373062.3026.
TEST_F(SandPy, ApiGroundAboveTheHeadHoldsHalfTheLayersResistance) {
  layer(1, kApiSand, -48.0, 600.0, {});
  job->piles.PGROUND(1) = -48.0;
  nodes(1, 1, 41);
  resistanceAt(1, 0.1);
  expectClose(job->work.pile(1).LAYPUSUM(1), 6373062.302645657, 1e-10);
}

// A friction angle below 1e-10 at a node after the layer's first stops the
// run with status 30 and its warning on the run log and the echo file; at
// the layer's first node it makes every rate 0 and the curve gives nothing
// from TOL14 on.
// Layer 1 is an elastic subgrade (no friction), layer 2 sand by API
// criteria without friction from X = 48 with a stored equivalent depth.
TEST_F(SandPy, ApiZeroFrictionAngleAfterTheFirstNodeStopsWithStatus30) {
  layer(1, 12, 0.0, 48.0, {0.06, 0.0, 0.0, 100.0});
  layer(2, kApiSand, 48.0, 600.0, {0.06, 0.0, 0.0, 100.0});
  nodes(1, 1, 4);
  nodes(2, 5, 5);
  job->work.pile(1).LAYEQD(2) = 100.0;
  // Below TOL14 the initial modulus kH = 100 H, H = 100 at the layer top.
  EXPECT_EQ(resistanceAt(5, 0.0), 0.0);
  EXPECT_EQ(ES(5), 10000.0);
  for (const double y : {0.1, 5.0}) {
    EXPECT_EQ(resistanceAt(5, y), 0.0) << y;
    EXPECT_EQ(ES(5), 0.0) << y;
  }
  nodes(2, 5, 41);
  Y.fill(0.1);
  ES.fill(kUnset);
  run();
  EXPECT_EQ(status, quorl::status::SAND_NO_FRICTION);
  EXPECT_EQ(ES(5), 0.0);
  EXPECT_EQ(ES(6), 0.0);
  EXPECT_EQ(ES(7), kUnset);
  const std::string warning =
      "\n"
      "       --------------------WARNING----------------------\n"
      "       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT\n"
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
  EXPECT_EQ(runLog(), warning);
  EXPECT_EQ(test::readFile(dir / "job.echo"), warning);
  EXPECT_EQ(test::readFile(dir / "job.out"), "");
}

// Without unit weight the ultimate resistance is 0 and the curve gives no
// resistance at any deflection from TOL14 on, while a deflection below TOL14
// keeps the initial modulus kH (k = 100: 100 z at the node).
TEST_F(SandPy, ApiNoUltimateResistanceKeepsTheInitialModulus) {
  layer(1, kApiSand, 0.0, 600.0, {0.0, 30.0, 0.0, 100.0});
  nodes(1, 1, 41);
  const int L = nodeAt(72.0);
  EXPECT_EQ(resistanceAt(L, 0.0), 0.0);
  expectClose(ES(L), 100.0 * 72.0, 1e-13);
  for (const double y : {0.1, 5.0}) {
    EXPECT_EQ(resistanceAt(L, y), 0.0) << y;
    EXPECT_EQ(ES(L), 0.0) << y;
  }
}

// A profile modulus of 0 gives no resistance (the model forms no default);
// a negative modulus, or a negative friction angle at the first node, ends
// the run with a fatal data error.
TEST_F(SandPy, ApiModulusAsTheProfileGivesIt) {
  layer(1, kApiSand, 0.0, 600.0, {0.06, 30.0, 0.0, 0.0});
  nodes(1, 1, 41);
  for (const double y : {0.0, 0.1, 5.0}) {
    EXPECT_EQ(resistanceAt(3, y), 0.0) << y;
    EXPECT_EQ(ES(3), 0.0) << y;
  }
  struct Case {
    double phiDeg, k;
    std::string what, rule;
  };
  const Case cases[] = {
      {30.0, -100.0, "THE SUBGRADE MODULUS K IS -100.00 LBS/IN**3",
       "TABLE F, SOIL DATA: THE P-Y CURVES OF SAND BY API CRITERIA NEED A SUBGRADE MODULUS OF AT LEAST 0"},
      {-5.0, 100.0, "THE FRICTION ANGLE IS -5.0000 DEG",
       "TABLE F, SOIL DATA: THE P-Y CURVES OF SAND BY API CRITERIA NEED A FRICTION ANGLE OF AT LEAST 0 AND "
       "BELOW 90 DEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layer(1, kApiSand, 0.0, 600.0, {0.06, c.phiDeg, 0.0, c.k});
    nodes(1, 3, 41);
    status = 0;
    job->faultDetail.clear();
    run();
    EXPECT_EQ(status, quorl::status::DATA_ERROR);
    ASSERT_EQ(job->faultDetail.size(), 2u);
    EXPECT_EQ(job->faultDetail[0], "    SOIL LAYER 1 (SAND BY API CRITERIA) AT X = 2.0000 FT: " + c.what);
    EXPECT_EQ(job->faultDetail[1], "    " + c.rule);
  }
}

// The listing of the curve at z = 24 (static) at the deflections 0, 0.1, 2
// with the multipliers of pile 2 (PFAC 0.5, YFAC 2): (0, 0), (0.2,
// 0.5 * 208.03649783 = 104.01824892), (4, 0.5 * 348.10271844 = 174.05135922).
// The header: depth 2.00 FT, diameter 24.00 IN, phi 30.0, gamma 103.68
// LBS/FT**3 as E10.3, A 2.20, 0.0 under B, Pst 158.23 and the deep value
// C3 b gamma H = 993.43 as E10.3.  The plot output file has the depth and
// the points in 1P,2(2X,G15.8).
TEST_F(SandPy, ApiPrintModeWritesTheHeaderAndThePointsOfTheCurve) {
  layer(1, kApiSand, 0.0, 600.0, {});
  nodes(1, 3, 3);
  printMode(3, {0.0, 0.1, 2.0});
  run(2);
  EXPECT_EQ(status, 0);
  const std::string header =
      "\n\n" + blanks(5) + "DEPTH" + blanks(6) + "DIAM" + blanks(6) + "PHI" + blanks(2) + "GAMMA AVG" + blanks(8) +
      "A" + blanks(9) + "B" + blanks(5) + "PCT" + blanks(7) + "PCD\n" + blanks(7) + "FT" + blanks(8) + "IN" +
      blanks(12) + "LBS/FT**3\n" + "      2.00     24.00      30.0 0.104E+03      2.20      0.00 0.158E+03 0.993E+03\n" +
      "\n" + blanks(37) + "Y" + blanks(19) + "P\n" + blanks(37) + "IN" + blanks(16) + "LBS/IN\n";
  const auto point = [](const std::string& y, const std::string& p) {
    return blanks(21) + right(y, 20) + right(p, 20) + " \n";
  };
  EXPECT_EQ(echo(), header + point("0.00000", "0.00000") + point("0.20000", "104.018") + point("4.00000", "174.051"));
  const std::string points =
      "    0.0000000        0.0000000    \n"
      "   0.20000000        104.01825    \n"
      "    4.0000000        174.05136    \n";
  EXPECT_EQ(plot(), " 24\n" + points);

  // Under another print switch the depth record is not written.
  ASSERT_TRUE(job->io.open(unit::ECHOFILE, (dir / "job.echo").string()));
  ASSERT_TRUE(job->io.open(unit::PLOTFILE, (dir / "job.plt").string()));
  mode.KPYPRINT = 2;
  run(2);
  EXPECT_EQ(plot(), points);
}

// Plot mode keeps the unscaled points (y, p), whatever the multipliers; the
// depth record goes to the plot output file under print switch 1, nothing
// to the echo file.  Without a deflection list the 17 default deflections
// of a 24-inch pile: 12 steps of 1/30 to 0.4, 0.9, 24.9, 48.9, 72.9.
TEST_F(SandPy, ApiPlotModeKeepsTheUnscaledPoints) {
  layer(1, kApiSand, 0.0, 600.0, {});
  nodes(1, 3, 3);
  plotMode(2, {0.1, 1.0});
  run(2);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(plotNode.PLOTY(1), 0.1);
  EXPECT_DOUBLE_EQ(plotNode.PLOTY(2), 1.0);
  expectClose(plotNode.PLOTP(1), 208.036497834, 1e-10);
  expectClose(plotNode.PLOTP(2), 348.102003555, 1e-10);
  EXPECT_EQ(plotNode.PLOTY(3), kUnset);
  EXPECT_EQ(plotNode.KPLTTYP, 8);

  plotMode(0, {});
  run(2);
  expectClose(plotNode.PLOTY(2), 1.0 / 30.0, 1e-14);
  expectClose(plotNode.PLOTY(13), 0.4, 1e-14);
  expectClose(plotNode.PLOTY(14), 0.9, 1e-14);
  expectClose(plotNode.PLOTY(17), 72.9, 1e-14);
  expectClose(plotNode.PLOTP(17), 348.10271843953666, 1e-12);
  EXPECT_EQ(echo(), "");
  EXPECT_EQ(test::readFile(dir / "job.plt"), " 24\n 24\n");
}

}  // namespace
}  // namespace quorl::soil
