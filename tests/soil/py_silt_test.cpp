// Silt (soil type 7): the curve of the frictional and cohesive parts
// against hand values, static and cyclic, shallow and deep, with pm above
// and below pu, without cohesion, in English and SI units; the c-phi
// default modulus; the trapezoid sums; statuses 28 and 29 with their
// warnings; the data errors; print and plot mode.
//
// The frictional part of 30 degrees is the sand wedge of py_sand_test.cpp
// (K0 = 0.4 single precision): with b = 24, gamma = 0.06, Pst(24) =
// 158.22850951, Pcd(24) = 993.43161216, Pst(240) = 7528.4509506,
// Pcd(240) = 9934.3161216; in silt both at the model depth H.
// Cohesive part: Np = 3 + gamma H / c + 0.5 H / b, pc = Np c b up to 9 c b.
// pu = A Ps + pc, pm = 1.5 (Ps + pc), ym = b/60 = 0.4, yu = 3b/80 = 0.9,
// m = (pm - pu)/(b/48), n = pm/(m ym), C = pm/ym^(1/n),
// yk = (C/kH)^(n/(n-1)); p = kH y up to yk, then min(C y^(1/n), kH y) to ym,
// min(pm + m (y - ym), kH y) to yu, min(pu, kH y) beyond.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "soil/sand_test_support.hpp"
#include "soil/sand_wedge.hpp"

namespace quorl::soil {
namespace {

constexpr std::int32_t kSilt = 7;

struct Point {
  double y, p;
};

struct SiltCase {
  const char* name;
  std::int32_t units;
  double h, b;
  Soil soil;
  std::int32_t KCYCLIC;
  double z;
  double kH;
  std::vector<Point> points;
};

// English, b = 24, gamma = 0.06, phi = 30, k = 100:
//  c = 5, z = 24, static: Np = 3 + 0.288 + 0.5 = 3.788, pc = 454.56;
//    pu = 2.11 * 158.22850951 + 454.56 = 788.42215506, pm = 919.18276426;
//    m = 261.52121840, n = 8.7868851510, C = 1020.2105763, yk = 0.38086179.
//  c = 0.5, z = 24, static: Np = 6.38, pc = 76.56; pu = 410.42215506 above
//    pm = 352.18276426: m = -116.47878160, n = -7.5589467761,
//    C = 311.97744453, yk = 0.16498317; the parabola falls toward ym.
//  c = 5, z = 240, cyclic: Np = 10.88 > 9, pc = 9 * 5 * 24 = 1080; A 0.88:
//    pu = 7705.0368366, pm = 12912.676426; m = 10415.279179, n = 3.0994551861,
//    C = 17354.279080, yk = 0.61962381 > ym: the line holds up to yk, the
//    curve rises to 2 pm - pu = 18120.32 at yu and steps down to pu.
//  c = 0, z = 24, static: pc = 0; pu = 333.86215506, pm = 237.34276426,
//    m = -193.03878160, n = -3.0737704918, C = 176.16224921, yk = 0.13936093.
// SI, b = 0.6, h = 0.3, c = 30 kPa, gamma = 18, phi = 33, k by default: the
//  cohesive share 67861.78125 (c below 47.88) plus 24430.240234375 (30 < phi <= 36,
//  above the water table) = 92292.021484375; z = 0.6: kH = 55375.212890625;
//  Pst = 36.214415965, Pcd = 270.38131259, Np = 3.86, pc = 69.48;
//  pu = 145.89241769, pm = 158.54162395, m = 1011.9365009, n = 15.667151427,
//  C = 212.71539714, yk = 0.0026290246, ym = 0.01, yu = 0.0225.
const std::vector<SiltCase> kCases{
    {"ShallowStaticPmAbovePu", 1, 12.0, 24.0, {0.06, 30.0, 5.0, 100.0}, 1, 24.0, 2400.0,
     {{0.02, 48.0},
      {0.1, 240.0},
      {0.39, 916.538118525},
      {0.41, 921.797976444},
      {0.89, 1047.32816128},
      {0.91, 788.422155059},
      {5.0, 788.422155059}}},
    {"ShallowStaticPmBelowPu", 1, 12.0, 24.0, {0.06, 30.0, 0.5, 100.0}, 1, 24.0, 2400.0,
     {{0.1, 240.0},
      {0.39, 353.364336895},
      {0.41, 351.017976444},
      {0.89, 295.108161277},
      {0.91, 410.422155059}}},
    {"DeepCyclicLineBeyondYm", 1, 12.0, 24.0, {0.06, 30.0, 5.0, 100.0}, 0, 240.0, 24000.0,
     {{0.1, 2400.0},
      {0.41, 9840.0},
      {0.6, 14400.0},
      {0.89, 18016.1632236},
      {0.91, 7705.03683657},
      {5.0, 7705.03683657}}},
    {"NoCohesion", 1, 12.0, 24.0, {0.06, 30.0, 0.0, 100.0}, 1, 24.0, 2400.0,
     {{0.1, 240.0},
      {0.39, 239.305765035},
      {0.41, 235.412376444},
      {0.89, 142.753761277},
      {0.91, 333.862155059}}},
    {"SIDefaultModulus", 2, 0.3, 0.6, {18.0, 33.0, 30.0, 0.0}, 1, 0.6, 55375.212890625,
     {{0.0005, 27.6876064453},
      {0.005, 151.680313049},
      {0.0099, 158.439953544},
      {0.0101, 158.642817597},
      {0.0224, 171.089636559},
      {0.0226, 145.892417686}}},
};

class SiltCurve : public SandPy, public ::testing::WithParamInterface<SiltCase> {};

TEST_P(SiltCurve, ResistanceAgainstTheHandCurve) {
  const SiltCase& c = GetParam();
  units(c.units);
  geometry(c.h, c.b);
  layer(1, kSilt, 0.0, 50.0 * c.h, c.soil);
  nodes(1, 1, 41);
  job->ctl.KCYCLIC = c.KCYCLIC;
  const int L = nodeAt(c.z);
  for (const Point& pt : c.points) {
    SCOPED_TRACE(pt.y);
    expectClose(resistanceAt(L, pt.y), pt.p);
  }
  EXPECT_EQ(resistanceAt(L, 0.0), 0.0);
  expectClose(ES(L), c.kH, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(SiltCases, SiltCurve, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SiltCase>& p) { return std::string(p.param.name); });

// The c-phi default where the profile's modulus is not positive (English,
// c = 10, gamma 0.05 above the water table): static 500 + 90 (phi 33) = 590,
// cyclic 200 + 90 = 290; phi 25: 500 + 25 = 525.  At z = 24, ES(y = 0) = k z.
// Generic units form no default: a modulus of 0 stays 0 (no resistance).
TEST_F(SandPy, SiltDefaultModulusOfTheCPhiSoil) {
  struct Case {
    std::int32_t units, KCYCLIC;
    double phiDeg, kProfile, k;
  };
  for (const Case& c : {Case{1, 1, 33.0, 0.0, 590.0}, Case{1, 0, 33.0, -3.0, 290.0}, Case{1, 1, 25.0, 0.0, 525.0},
                        Case{3, 1, 33.0, 0.0, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << "units " << c.units << ", loading " << c.KCYCLIC << ", phi " << c.phiDeg);
    units(c.units);
    job->ctl.KCYCLIC = c.KCYCLIC;
    layer(1, kSilt, 0.0, 600.0, {0.05, c.phiDeg, 10.0, c.kProfile});
    nodes(1, 1, 41);
    EXPECT_EQ(resistanceAt(3, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(ES(3), 24.0 * c.k);
    if (c.k == 0.0) {
      EXPECT_EQ(resistanceAt(3, 0.5), 0.0);
    }
  }
}

// The running sum of a layer by the trapezoid rule between the nodes
// evaluated one after the other (c = 5, static).  Layer 1 from 0 to 48:
//  z = 12: Np 3.394, pc 407.28, Ps 62.597127377, A 2.48: pu = 562.52087589
//  z = 24: pu = 788.42215506;  z = 36: Np 4.182, pc 501.84, Ps 286.89414639,
//  A 1.76: pu = 1006.7736976
//  12 (0 + 562.52)/2 + 12 (562.52 + 788.42)/2 + 12 (788.42 + 1006.77)/2
//  + 12 * 1006.77 (to the bottom) = 34333.242929.
// With the ground 48 above the head (a layer from -48 to 600) the sum is
// 0.5 (3 c b + pu) (600 + 48) with pu of the last node, z = 528: Np > 9,
// pc = 1080, Ps = Pcd = 21855.495468, A 0.88, pu = 20312.836011:
// 0.5 * (360 + 20312.836011) * 648 = 6697998.8677.
// Layer 2 of the same silt from 48 takes its equivalent depth from that
// sum: 50 steps of xt / 50 = 6.5479057583 of r(h) = c (3 b + 0.5 h) +
// gamma b h + A(h) gamma b^2 (C1 (h/b)^2 + C2 h/b); the sums pass S in step
// 7: R6 = 30126.384172, R7 = 37844.975105, H = 7 d - d (R7 - S) / (R7 - R6)
// = 42.856235503; at its first node kH = 100 H.
TEST_F(SandPy, SiltRunningSumFollowsTheTrapezoidRule) {
  const Soil silt{0.06, 30.0, 5.0, 100.0};
  layer(1, kSilt, 0.0, 48.0, silt);
  layer(2, kSilt, 48.0, 96.0, silt);
  layer(3, 12, 96.0, 600.0, {0.06, 0.0, 0.0, 100.0});
  nodes(1, 1, 4);
  nodes(2, 5, 8);
  nodes(3, 9, 41);
  resistanceAt(5, 0.0);
  expectClose(job->work.pile(1).LAYPUSUM(1), 34333.242929053, 1e-11);
  expectClose(job->work.pile(1).LAYEQD(2), 42.85623550314557, 1e-10);
  expectClose(ES(5), 4285.623550314557, 1e-10);

  job->soil.NLAYWK = 1;
  layer(1, kSilt, -48.0, 600.0, silt);
  job->piles.PGROUND(1) = -48.0;
  nodes(1, 1, 41);
  resistanceAt(3, 0.1);
  expectClose(job->work.pile(1).LAYPUSUM(1), 6697998.867711, 1e-11);
}

// Soil with neither part (no cohesion and no unit weight), or no width:
// pu = pm = 0, the exponent n = 0/0 has no value, and the curve is 0 with
// a modulus of 0.
TEST_F(SandPy, SiltWithoutResistanceGivesNoResistance) {
  struct Case {
    double gamma, c, b;
  };
  for (const Case& c : {Case{0.0, 0.0, 24.0}, Case{0.06, 5.0, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << "gamma " << c.gamma << ", c " << c.c << ", b " << c.b);
    geometry(12.0, c.b);
    layer(1, kSilt, 0.0, 600.0, {c.gamma, 30.0, c.c, 100.0});
    nodes(1, 1, 41);
    for (const double y : {0.0, 0.02, 0.5, 30.0}) {
      EXPECT_EQ(resistanceAt(3, y), 0.0) << y;
      EXPECT_EQ(ES(3), 0.0) << y;
    }
  }
}

// pm equal to pu makes the slope m beyond ym 0 and the exponent n infinite:
// the parabola is the flat line pm, met by kH y at pm / kH, the limit of a
// slope going to 0.  pm = 100, ym = 0.4, kH = 1000: yk = 0.1.
TEST(SandParabola, FlatLineIsTheLimitOfAnInfiniteExponent) {
  const SandParabola flat = sandParabola(100.0, 0.0, 0.4, 1000.0, 10.0, 24.0);
  EXPECT_FALSE(flat.zero);
  EXPECT_EQ(flat.C, 100.0);
  EXPECT_DOUBLE_EQ(flat.yk, 0.1);
  EXPECT_EQ(parabolaAt(flat, 0.3), 100.0);
  for (const double m : {1e-9, -1e-9}) {
    const SandParabola near = sandParabola(100.0, m, 0.4, 1000.0, 10.0, 24.0);
    EXPECT_NEAR(near.C, 100.0, 1e-7);
    EXPECT_NEAR(near.yk, 0.1, 1e-9);
    EXPECT_NEAR(parabolaAt(near, 0.3), 100.0, 1e-7);
  }
}

// The trapezoid runs through both passes of the layer: with an embedded cap
// (cap width 48) the pile pass's first node takes the cap pass's pu as the
// pu before it.  The head lies 5e-6 below the ground (a curve at the head,
// no replacement of the sum, which needs -1e-5); the sums with and without
// the cap differ by h pu_cap / 2 = 6 pu_cap.  At z = 5e-6 with b = 48:
// Np = 3 + 0.06 * 5e-6 / 5 + 0.5 * 5e-6 / 48 = 3.0000001121, pc = 240 Np =
// 720.0000269, Ps = Pst = 3.8400003e-5, A = 2.83 (H/D = 2e-7):
// pu_cap = 720.00013557, 6 pu_cap = 4320.0008134.
TEST_F(SandPy, SiltRunningSumCarriesThePuOfTheCapPassIntoThePilePass) {
  layer(1, kSilt, 0.0, 54.0, {0.06, 30.0, 5.0, 100.0});
  layer(2, 12, 54.0, 600.0, {0.06, 0.0, 0.0, 100.0});
  job->piles.PGROUND(1) = -5e-6;
  nodes(1, 1, 5);
  nodes(2, 6, 41);
  job->capin.CAPWID = 48.0;
  job->capin.CAPTHK = 12.0;
  resistanceAt(3, 0.1);
  const double withoutCap = job->work.pile(1).LAYPUSUM(1);
  job->opt.ICAPOPT = 1;
  resistanceAt(3, 0.1);
  expectClose(job->work.pile(1).LAYPUSUM(1) - withoutCap, 4320.0008134, 1e-9);
}

// A friction angle below 1e-10 after the layer's first node: status 28, its
// warning on the echo file and the run log.  At the first node, or an angle
// whose 1 - cos^2 is below 1e-10 anywhere: status 29 and its warning, run
// log first.
TEST_F(SandPy, SiltWithoutFrictionStopsWithStatus28Or29) {
  const std::string warning28 =
      "\n"
      "       --------------------WARNING----------------------\n"
      "       THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT\n"
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
  const std::string warning29 =
      "\n\n"
      "       WARNING-------The Angle of the slope can not\n"
      "                     be greater than the internal  \n"
      "                     friction angle of the silt.   \n"
      "\n";
  struct Case {
    double phiDeg;
    int first;
    std::int32_t code;
    const std::string& warning;
  };
  const Case cases[] = {
      {0.0, 1, quorl::status::SILT_NO_FRICTION, warning28},      // node 2 is not the first
      {0.0, 2, quorl::status::SILT_SLOPE_TOO_STEEP, warning29},  // node 2 is the first
      {5.7e-5, 1, quorl::status::SILT_SLOPE_TOO_STEEP, warning29},  // 1e-6 rad: 1 - cos^2 = 1e-12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(job->io.open(unit::RUNFILE, (dir / "job.run").string()));
    ASSERT_TRUE(job->io.open(unit::ECHOFILE, (dir / "job.echo").string()));
    layer(1, kSilt, 0.0, 600.0, {0.06, c.phiDeg, 5.0, 100.0});
    nodes(1, c.first, 41);
    status = 0;
    ES.fill(kUnset);
    Y.fill(0.1);
    run();
    EXPECT_EQ(status, c.code);
    EXPECT_EQ(ES(2), 0.0);
    EXPECT_EQ(ES(3), kUnset);
    job->io.closeAll();
    EXPECT_EQ(test::readFile(dir / "job.run"), c.warning);
    EXPECT_EQ(test::readFile(dir / "job.echo"), c.warning);
  }
}

// Data a silt curve cannot use: a negative cohesion, a negative modulus
// that generic units leave as it is, a friction angle of 90 degrees.
TEST_F(SandPy, SiltValuesTheCurvesCannotUseEndTheRunWithADataError) {
  struct Case {
    std::int32_t units;
    Soil soil;
    std::string what, rule;
  };
  const Case cases[] = {
      {1, {0.06, 30.0, -5.0, 100.0}, "    SOIL LAYER 1 (SILT) AT X = 2.0000 FT: THE COHESION IS -5.0000 LBS/IN**2",
       "    TABLE F, SOIL DATA: THE P-Y CURVES OF SILT NEED A COHESION OF AT LEAST 0"},
      {3, {0.06, 30.0, 5.0, -10.0}, "    SOIL LAYER 1 (SILT) AT X = 2.0000 L: THE SUBGRADE MODULUS K IS -10.000 F/L**3",
       "    TABLE F, SOIL DATA: THE P-Y CURVES OF SILT NEED A SUBGRADE MODULUS OF AT LEAST 0"},
      {1, {0.06, 90.0, 5.0, 100.0}, "    SOIL LAYER 1 (SILT) AT X = 2.0000 FT: THE FRICTION ANGLE IS 90.000 DEG",
       "    TABLE F, SOIL DATA: THE P-Y CURVES OF SILT NEED A FRICTION ANGLE OF AT LEAST 0 AND BELOW 90 DEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    units(c.units);
    layer(1, kSilt, 0.0, 600.0, c.soil);
    nodes(1, 3, 41);
    status = 0;
    job->faultDetail.clear();
    run();
    EXPECT_EQ(status, quorl::status::DATA_ERROR);
    ASSERT_EQ(job->faultDetail.size(), 2u);
    EXPECT_EQ(job->faultDetail[0], c.what);
    EXPECT_EQ(job->faultDetail[1], c.rule);
  }
}

// The listing of the curve at z = 24 (c = 5, static) at 0, 0.1 and 2 with
// the multipliers of pile 2: (0, 0), (0.2, 0.5 * 240 = 120), (4,
// 0.5 * 788.42215506 = 394.21107753).  The header shows A 2.11, B 1.54 (not
// used by the curve), pc = 454.56 and Ps = 158.23 as E10.3; its last
// heading ends in the byte 0xED.
TEST_F(SandPy, SiltPrintModeWritesTheHeaderAndThePointsOfTheCurve) {
  layer(1, kSilt, 0.0, 600.0, {0.06, 30.0, 5.0, 100.0});
  nodes(1, 3, 3);
  printMode(3, {0.0, 0.1, 2.0});
  run(2);
  EXPECT_EQ(status, 0);
  const std::string header =
      "\n\n" + blanks(5) + "DEPTH" + blanks(6) + "DIAM" + blanks(6) + "PHI" + blanks(2) + "GAMMA AVG" + blanks(8) +
      "A" + blanks(9) + "B" + blanks(5) + "Puc" + blanks(7) + "Pu\xED\n" + blanks(7) + "FT" + blanks(8) + "IN" +
      blanks(12) + "LBS/FT**3\n" + "      2.00     24.00      30.0 0.104E+03      2.11      1.54 0.455E+03 0.158E+03\n" +
      "\n" + blanks(37) + "Y" + blanks(19) + "P\n" + blanks(37) + "IN" + blanks(16) + "LBS/IN\n";
  const auto point = [](const std::string& y, const std::string& p) {
    return blanks(21) + right(y, 20) + right(p, 20) + " \n";
  };
  EXPECT_EQ(echo(), header + point("0.00000", "0.00000") + point("0.20000", "120.000") + point("4.00000", "394.211"));
  EXPECT_EQ(plot(), " 24\n"
                    "    0.0000000        0.0000000    \n"
                    "   0.20000000        120.00000    \n"
                    "    4.0000000        394.21108    \n");
}

// Plot mode keeps the unscaled points and the curve type 7; the depth
// record goes to the plot output file.
TEST_F(SandPy, SiltPlotModeKeepsTheUnscaledPoints) {
  layer(1, kSilt, 0.0, 600.0, {0.06, 30.0, 5.0, 100.0});
  nodes(1, 3, 3);
  plotMode(2, {0.1, 2.0});
  run(2);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(plotNode.PLOTY(1), 0.1);
  EXPECT_DOUBLE_EQ(plotNode.PLOTY(2), 2.0);
  expectClose(plotNode.PLOTP(1), 240.0, 1e-13);
  expectClose(plotNode.PLOTP(2), 788.422155059, 1e-10);
  EXPECT_EQ(plotNode.KPLTTYP, 7);
  EXPECT_EQ(echo(), "");
  EXPECT_EQ(test::readFile(dir / "job.plt"), " 24\n");
}

}  // namespace
}  // namespace quorl::soil
