// Sand (soil type 4): the four-segment curve against hand values, static
// and cyclic, near the surface (wedge) and at depth (flow), in English and
// SI units; the default subgrade modulus; a layered profile with the
// equivalent depth and the running sums; soil without resistance; the data
// a curve cannot use; a node below the profile; print and plot mode.
//
// The hand values of friction angle 30 degrees: alpha = 15, beta = 60 deg,
// tan(beta) = sqrt3, tan(beta - phi) = tan 30 = 1/sqrt3, sin(beta) = sqrt3/2,
// Ka = 1/3, Kp = 3, K0 = 0.4 as a single-precision value,
// 0.4000000059604645; cos 15 = 0.96592582629, tan 15 = 0.26794919243.
//   Pst = gamma H [K0 H (sqrt3/2)/cos15 + K0 H sqrt3 (1/2 - tan15)
//                  + 3 (b + H sqrt3 tan15) - b/3]
//   Pcd = b gamma z (80/3 + 9 K0/sqrt3) = 28.745127667 b gamma z
// Curve: pu = A Ps, pm = B Ps, ym = b/60, yu = 3b/80, m = (pu - pm)/(b/48),
// n = pm/(m ym) = 1.25 B/(A - B), C = pm/ym^(1/n), yk = (C/kH)^(n/(n-1)).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "soil/sand_test_support.hpp"

namespace quorl::soil {
namespace {

constexpr std::int32_t kSand = 4;

struct Point {
  double y, p;
};

struct SandCase {
  const char* name;
  std::int32_t units;
  double h, b;
  double gamma, phiDeg, k;  // k 0: the default
  std::int32_t KCYCLIC;
  double z;
  double kH;  // the modulus at y = 0
  std::vector<Point> points;
};

// b = 24, gamma = 0.06, k = 100 (English):
//  z = 24, H/b = 1: Pst = 1.44 (8.6071247 + 3.8584684 + 105.4153163 - 8)
//    = 158.22850951, Pcd = 993.43161216, Ps = Pst; kH = 2400.
//    static A 2.11, B 1.54: pu = 333.86215506, pm = 243.67190464,
//      m = 180.38050084, n = 3.3771929825, C = 319.62227981, yk = 0.057029961
//    cyclic A 1.07, B 0.83: pu = 169.30450517, pm = 131.32966289,
//      m = 75.949684563, n = 4.3229166667, C = 162.33659104, yk = 0.030072298
//  z = 360, H/b = 15: Pst = 21.6 (129.10687 + 57.87703 + 573.22974 - 8)
//    = 16247.814639, Pcd = 14901.474182 = Ps (flow); kH = 36000; A 0.88.
//    static B 0.50: pu = 13113.297281, pm = 7450.7370912, m = 11325.120379,
//      n = 1.6447368421, C = 13006.090281, yk = 0.074482062
//    cyclic B 0.55: pm = 8195.8108003, m = 9834.9729604, n = 2.0833333333,
//      C = 12723.398463, yk = 0.13531544
// SI, b = 0.6, h = 0.3, gamma = 18 (above the water table, > 12.225), k
// by default 4.1417488e-6 * 30^6.416118 = 12432.779839: z = 0.6, H/b = 1,
//    Pst = 10.8 (0.2151781 + 0.0964617 + 2.6353829 - 0.2) = 29.667845532,
//    Pcd = 186.26842728; kH = 7459.6679035, pu = 62.599154073,
//    pm = 45.68848212, m = 1352.8537563, C = 178.65473135, yk = 0.0049833622,
//    ym = 0.01, yu = 0.0225.
// The points: p = kH y up to yk, C y^(1/n) up to ym, pm + m (y - ym) up to
// yu, pu beyond (each bounded by kH y).
const std::vector<SandCase> kCases{
    {"ShallowStatic", 1, 12.0, 24.0, 0.06, 30.0, 100.0, 1, 24.0, 2400.0,
     {{0.02, 48.0},
      {0.1, 161.634159347},  // 319.62227981 * 0.1^0.29610390
      {0.39, 241.851999253},
      {0.41, 245.475709648},  // 243.67190464 + 0.01 m
      {0.89, 332.05835005},
      {0.91, 333.862155059},
      {5.0, 333.862155059}}},
    {"ShallowCyclic", 1, 12.0, 24.0, 0.06, 30.0, 100.0, 0, 24.0, 2400.0,
     {{0.02, 48.0},
      {0.1, 95.2996094041},
      {0.39, 130.562759014},
      {0.41, 132.089159736},
      {0.89, 168.545008326},
      {0.91, 169.304505172}}},
    {"DeepStatic", 1, 12.0, 24.0, 0.06, 30.0, 100.0, 1, 360.0, 36000.0,
     {{0.02, 720.0},
      {0.1, 3207.3530256},
      {0.39, 7336.92442143},
      {0.41, 7563.988295},
      {0.89, 13000.0460768},
      {0.91, 13113.2972805},
      {40.0, 13113.2972805}}},
    {"DeepCyclic", 1, 12.0, 24.0, 0.06, 30.0, 100.0, 0, 360.0, 36000.0,
     {{0.1, 3600.0},
      {0.2, 5876.21295444},
      {0.39, 8096.81357021},
      {0.41, 8294.16052994},
      {0.89, 13014.9475509},
      {0.91, 13113.2972805}}},
    {"SIShallowStaticDefaultModulus", 2, 0.3, 0.6, 18.0, 30.0, 0.0, 1, 0.6, 7459.6679034789,
     {{0.0005, 3.72983395174},
      {0.005, 37.2109343792},
      {0.0099, 45.5527178874},
      {0.0101, 45.8237674956},
      {0.0224, 62.4638686979},
      {0.0226, 62.5991540735},
      {0.1, 62.5991540735}}},
};

class SandCurve : public SandPy, public ::testing::WithParamInterface<SandCase> {};

TEST_P(SandCurve, ResistanceAgainstTheHandCurve) {
  const SandCase& c = GetParam();
  units(c.units);
  geometry(c.h, c.b);
  layer(1, kSand, 0.0, 50.0 * c.h, {c.gamma, c.phiDeg, 0.0, c.k});
  nodes(1, 1, 41);
  job->ctl.KCYCLIC = c.KCYCLIC;
  const int L = nodeAt(c.z);
  for (const Point& pt : c.points) {
    SCOPED_TRACE(pt.y);
    expectClose(resistanceAt(L, pt.y), pt.p);
  }
  // Below TOL14 the initial slope kH, the line's own value below it.
  expectClose(resistanceAt(L, 0.0), 0.0);
  expectClose(ES(L), c.kH, 1e-12);
  expectClose(resistanceAt(L, 1e-15), c.kH * 1e-15);
  expectClose(ES(L), c.kH, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(SandCases, SandCurve, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SandCase>& p) { return std::string(p.param.name); });

// The default subgrade modulus where the profile's is not positive: a phi^b
// of the friction angle in degrees, at most 40, above the water table when
// the average unit weight exceeds 0.045 lb/in3 or 12.225 kN/m3.  The node at
// z = 24 (English) or 0.6 (SI) has ES = k z at y = 0.
TEST_F(SandPy, DefaultModulusByFrictionAngleWaterTableAndUnits) {
  struct Case {
    std::int32_t units;
    double gamma, phiDeg, kProfile, k;
  };
  const Case cases[] = {
      {1, 0.06, 30.0, 0.0, 45.8018463740872},     // 1.5258031e-8 * 30^6.416118
      {1, 0.06, 30.0, -5.0, 45.8018463740872},    // not positive
      {1, 0.045, 30.0, 0.0, 31.1992211453199},    // at the threshold: 1.2098290e-7 * 30^5.694468
      {1, 0.06, 45.0, 0.0, 290.071246153435},     // 1.5258031e-8 * 40^6.416118
      {2, 18.0, 30.0, 0.0, 12432.7798391315},     // 4.1417488e-6 * 30^6.416118
      {2, 10.0, 45.0, 0.0, 43580.1452322728},     // 3.2840464e-5 * 40^5.694468
      {3, 0.06, 30.0, 0.0, 0.0},                  // generic units: none
      {1, 0.06, 30.0, 80.0, 80.0},                // the profile's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "units " << c.units << ", gamma " << c.gamma << ", phi " << c.phiDeg);
    units(c.units);
    const bool si = c.units == 2;
    geometry(si ? 0.3 : 12.0, si ? 0.6 : 24.0);
    layer(1, kSand, 0.0, 50.0 * h, {c.gamma, c.phiDeg, 0.0, c.kProfile});
    nodes(1, 1, 41);
    const int L = 3;
    const double z = 2.0 * h;
    EXPECT_EQ(resistanceAt(L, 0.0), 0.0);
    expectClose(ES(L), c.k * z, 1e-12);
    // A deflection on the initial line, well below yk.
    const double y = 1e-6 * h;
    expectClose(resistanceAt(L, y), c.k * z * y);
  }
}

// Layer 1 sand of 30 deg from 0 to 48, layer 2 sand of 35 deg from 48 to 96,
// layer 3 an elastic subgrade below; nodes every 12, b = 24, gamma = 0.06,
// k = 100, static loading.
//  Layer 1 (H = z; the head node on the ground line has no curve):
//   z = 12: A 2.48 (H/b 0.5), Ps = Pst = 62.597127377, pu = 155.24087589
//   z = 24: pu = 333.86215506;  z = 36: A 1.76, Ps = 286.89414639,
//   pu = 504.93369765.  Sum: 12 (155.24087589 + 333.86215506 + 504.93369765)
//   plus the part to the bottom 12 * 504.93369765 = 17987.645114927.
//  Layer 2's first node, X = 48, lies on the boundary: the friction angle
//   there is the mean of the two layers', 32.5 deg.  C1 = 2.3840653284,
//   C2 = 3.0214689227, C3 = 39.187476346, xt = (C3 - C2) b / C1 =
//   364.07734629, 50 steps of 7.2815469257 of
//   r(h) = A(h) gamma b^2 (C1 (h/b)^2 + C2 h/b); the rectangle sums pass S
//   in step 6: R5 = 12951.822519, R6 = 18281.958496, so
//   H = 6 d - d (R6 - S) / (R6 - R5) = 43.287217384.
//  The node X = 60, phi 35: H = 55.287217384 for the wedge, z = 60 for the
//   flow: Pst = 816.99519901 < Pcd = 4647.7543713; A 1.3281829712,
//   B 0.93461905808 (H/b = 2.3036341); kH = 5528.7217384,
//   pu = 1085.1191108, pm = 763.57928336, m = 643.07965498,
//   n = 2.9684475222, C = 1039.7064687, yk = 0.080466061.
//  Layer 2's sum, without its first node: 12 pu at X = 60, 72, 84
//   (1085.1191108, 1282.5185717, 1528.0479166) and 12 * 1528.0479166 to the
//   bottom: 65084.802187815.
TEST_F(SandPy, DeeperLayerTakesTheEquivalentDepthForTheWedgeAndTheTrueDepthForTheFlow) {
  layer(1, kSand, 0.0, 48.0, {0.06, 30.0, 0.0, 100.0});
  layer(2, kSand, 48.0, 96.0, {0.06, 35.0, 0.0, 100.0});
  layer(3, 12, 96.0, 600.0, {0.06, 0.0, 0.0, 100.0});
  nodes(1, 1, 4);
  nodes(2, 5, 8);
  nodes(3, 9, 41);
  model::PileState& pile = job->work.pile(1);
  expectClose(resistanceAt(6, 0.01), 55.2872173843, 1e-10);  // on the line: kH y
  expectClose(pile.LAYPUSUM(1), 17987.645114927, 1e-10);
  expectClose(pile.LAYEQD(2), 43.287217384337, 1e-10);
  expectClose(pile.LAYPUSUM(2), 65084.802187815, 1e-10);
  expectClose(resistanceAt(6, 0.2), 604.566706907, 1e-10);
  expectClose(resistanceAt(6, 1.0), 1085.11911084, 1e-10);
  // The first node of layer 2 lies at the equivalent depth itself:
  // kH = 100 * 43.287217384.
  resistanceAt(5, 0.0);
  expectClose(ES(5), 4328.7217384337, 1e-10);
  // Once stored, the depth serves every later call, whatever the sums.
  pile.LAYEQD(2) = 30.0;
  resistanceAt(6, 0.0);
  expectClose(ES(6), 4200.0, 1e-13);  // 100 * (30 + 12)
  // A stored depth of 400: at X = 60 the wedge at H = 412 (Pst =
  // 32281.471182) is far stronger than the flow at z = 60 (Pcd =
  // 4647.7543713, not Pcd(412) = 31914.580017); H/b beyond 6: A = 0.88, so
  // pu = 0.88 * 4647.7543713 = 4090.0238468.
  pile.LAYEQD(2) = 400.0;
  expectClose(resistanceAt(6, 5.0), 4090.0238467789, 1e-10);
}

// Soil without resistance: a friction angle of 0 (Ka = Kp = 1, both
// resistances 0), a unit weight of 0, a width of 0 (every section's
// diameter 0), and the top of a deeper layer whose equivalent depth is 0
// (an elastic layer above adds nothing to the sums).  Every point is 0 and
// so is every modulus.  In generic units the default modulus is 0: the
// line is 0.
TEST_F(SandPy, SoilWithoutResistanceGivesNoResistance) {
  struct Case {
    const char* name;
    double gamma, phiDeg, b, k;
    std::int32_t units;
  };
  const Case cases[] = {
      {"no friction", 0.06, 0.0, 24.0, 100.0, 1},
      {"no unit weight", 0.0, 30.0, 24.0, 100.0, 1},
      {"no width", 0.06, 30.0, 0.0, 100.0, 1},
      {"generic units, no modulus", 0.06, 30.0, 24.0, 0.0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    units(c.units);
    geometry(12.0, c.b);
    layer(1, kSand, 0.0, 600.0, {c.gamma, c.phiDeg, 0.0, c.k});
    nodes(1, 1, 41);
    for (const double y : {0.0, 0.02, 0.5, 30.0}) {
      EXPECT_EQ(resistanceAt(3, y), 0.0) << y;
      EXPECT_EQ(ES(3), 0.0) << y;
    }
  }
  units(1);
  geometry(12.0, 24.0);
  layer(1, 12, 0.0, 48.0, {0.06, 0.0, 0.0, 100.0});
  layer(2, kSand, 48.0, 600.0, {0.06, 30.0, 0.0, 100.0});
  nodes(1, 1, 4);
  nodes(2, 5, 41);
  for (const double y : {0.0, 0.5}) {
    EXPECT_EQ(resistanceAt(5, y), 0.0) << y;
    EXPECT_EQ(ES(5), 0.0) << y;
  }
  EXPECT_EQ(job->work.pile(1).LAYEQD(2), 0.0);
  // One node deeper, H = 12: kH = 1200.
  resistanceAt(6, 0.0);
  EXPECT_DOUBLE_EQ(ES(6), 1200.0);
}

// Values the wedge cannot use end the run with a fatal data error that
// names the layer, the node and the value; the layer's later nodes are not
// reached.  The layer starts at node 3 (X = 24, 2 FT).
TEST_F(SandPy, ValuesTheCurvesCannotUseEndTheRunWithADataError) {
  struct Case {
    double gamma, phiDeg, b;
    std::string what, rule;
  };
  const std::string at = "    SOIL LAYER 1 (SAND) AT X = 2.0000 FT: ";
  const Case cases[] = {
      {0.06, -5.0, 24.0, "THE FRICTION ANGLE IS -5.0000 DEG",
       "TABLE F, SOIL DATA: THE P-Y CURVES OF SAND NEED A FRICTION ANGLE OF AT LEAST 0 AND BELOW 90 DEG"},
      {0.06, 90.0, 24.0, "THE FRICTION ANGLE IS 90.000 DEG",
       "TABLE F, SOIL DATA: THE P-Y CURVES OF SAND NEED A FRICTION ANGLE OF AT LEAST 0 AND BELOW 90 DEG"},
      {-0.06, 30.0, 24.0, "THE AVERAGE EFFECTIVE UNIT WEIGHT IS -6.0000E-02 LBS/IN**3",
       "TABLE F, SOIL DATA: THE P-Y CURVES OF SAND NEED EFFECTIVE UNIT WEIGHTS OF AT LEAST 0"},
      {0.06, 30.0, -24.0, "THE DIAMETER OF PILE 1 IS -24.000 IN",
       "TABLE E, PILE GEOMETRY AND PROPERTIES: THE P-Y CURVES OF SAND NEED A DIAMETER OF AT LEAST 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    geometry(12.0, c.b);
    layer(1, kSand, 0.0, 600.0, {c.gamma, c.phiDeg, 0.0, 100.0});
    nodes(1, 3, 41);
    status = 0;
    job->faultDetail.clear();
    ES.fill(kUnset);
    Y.fill(0.1);
    run();
    EXPECT_EQ(status, quorl::status::DATA_ERROR);
    ASSERT_EQ(job->faultDetail.size(), 2u);
    EXPECT_EQ(job->faultDetail[0], at + c.what);
    EXPECT_EQ(job->faultDetail[1], "    " + c.rule);
    EXPECT_EQ(ES(3), 0.0);
    EXPECT_EQ(ES(4), kUnset);
  }
}

// The profile ends at X = 100: the node at 108 stops the layer with the
// unit-weight warning and status 22; the nodes below keep their values.
TEST_F(SandPy, NodeBelowTheProfileStopsWithTheUnitWeightStatus) {
  layer(1, kSand, 0.0, 100.0, {});
  nodes(1, 1, 41);
  Y.fill(0.1);
  run();
  EXPECT_EQ(status, quorl::status::BEYOND_UNIT_WEIGHT);
  EXPECT_GT(ES(9), 0.0);       // X = 96
  EXPECT_EQ(ES(10), 0.0);      // X = 108: cleared, no curve
  EXPECT_EQ(ES(11), kUnset);
  const std::string warning =
      "\n                             **** WARNING ****\n"
      "     THE VALUE OF X = 0.11E+03IS BEYOND THE EXTENT OF\n"
      "     THE INPUT CURVE FOR UNIT WEIGHT\n";
  EXPECT_EQ(results(), warning);
  EXPECT_EQ(test::readFile(dir / "job.run"), warning);
}

// A point record on the echo file: 21 blanks and PRTREAL(20, 5) fields.
std::string echoPoint(const std::string& y, const std::string& p) {
  return blanks(21) + right(y, 20) + right(p, 20) + " \n";
}

// The listing of one curve at z = 24 (the shallow static curve of the
// table) at the deflections 0, 0.1 and 2 with the multipliers of pile 2
// (PFAC 0.5, YFAC 2): the pairs (2 y, 0.5 p) are (0, 0), (0.2,
// 0.5 * 161.63415935 = 80.817079673) and (4, 0.5 * 333.86215506 =
// 166.93107753).  The header: depth 24/12 = 2.00 FT, diameter 24 IN, phi 30,
// gamma 0.06 * 1728 = 103.68 LBS/FT**3 as E10.2, A 2.11, B 1.54, Pst
// 158.23 and Pcd 993.43 as E10.2.
TEST_F(SandPy, PrintModeWritesTheHeaderAndThePointsOfTheCurve) {
  layer(1, kSand, 0.0, 600.0, {});
  nodes(1, 3, 3);
  printMode(3, {0.0, 0.1, 2.0});
  run(2);
  EXPECT_EQ(status, 0);
  const std::string header =
      "\n" + blanks(11) + "DEPTH BELOW GS" + blanks(6) + "DIAM" + blanks(6) + "PHI" + blanks(5) + "GAMMA" +
      blanks(10) + "A" + blanks(9) + "B" + blanks(15) + "PCT" + blanks(7) + "PCD\n" + blanks(17) + "FT" +
      blanks(13) + "IN" + blanks(13) + "LBS/FT**3\n" + blanks(10) + "      2.00" + blanks(5) + "     24.00" +
      "     30.00" + "  0.10E+03" + "      2.11" + "      1.54" + blanks(10) + "  0.16E+03" + "  0.99E+03\n" +
      "\n" + blanks(38) + "Y" + blanks(19) + "P\n" + blanks(38) + "IN" + blanks(15) + "LBS/IN\n";
  EXPECT_EQ(echo(), header + echoPoint("0.00000", "0.00000") + echoPoint("0.20000", "80.8171") +
                        echoPoint("4.00000", "166.931"));
  EXPECT_EQ(plot(), " 24\n"
                    "   0.0000000       0.0000000    \n"
                    "  0.20000000       80.817080    \n"
                    "   4.0000000       166.93108    \n");
}

// Plot mode without a deflection list: the 17 default deflections of a
// 24-inch pile, 0 to ym = 0.4 in twelve steps of 1/30, yu = 0.9, then 24.9,
// 48.9, 72.9, evaluated unscaled and kept as (2 y, 0.5 p).  p: 0 at y = 0;
// kH y = 2400/30 = 80 at 1/30 (below yk); pm = 243.67190464 at ym; pu =
// 333.86215506 from yu on.  Plot mode prints nothing.
TEST_F(SandPy, PlotModeKeepsTheScaledPointsOfTheDefaultSchedule) {
  layer(1, kSand, 0.0, 600.0, {});
  nodes(1, 3, 3);
  plotMode(0, {});
  run(2);
  EXPECT_EQ(status, 0);
  for (int k = 1; k <= 13; ++k) expectClose(plotNode.PLOTY(k), 2.0 * (k - 1) / 30.0, 1e-14);
  const double after[] = {1.8, 49.8, 97.8, 145.8};
  for (int k = 14; k <= 17; ++k) expectClose(plotNode.PLOTY(k), after[k - 14], 1e-14);
  EXPECT_EQ(plotNode.PLOTY(18), kUnset);
  EXPECT_EQ(plotNode.PLOTP(1), 0.0);
  expectClose(plotNode.PLOTP(2), 40.0, 1e-13);
  expectClose(plotNode.PLOTP(13), 0.5 * 243.67190463996, 1e-10);
  for (int k = 14; k <= 17; ++k) expectClose(plotNode.PLOTP(k), 0.5 * 333.86215505865, 1e-10);
  EXPECT_EQ(plotNode.KPLTTYP, 4);
  EXPECT_EQ(plotNode.KPLTSOIL, 1);
  EXPECT_EQ(plotNode.PLTDEPTH, 24.0);
  EXPECT_EQ(echo(), "");
  EXPECT_EQ(test::readFile(dir / "job.plt"), "");
}

}  // namespace
}  // namespace quorl::soil
