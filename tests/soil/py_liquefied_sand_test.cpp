// Liquefied sand (soil type 11): the power law against hand values in SI
// and English units, below and at its caps, at the top of a layer and with
// the first layer above X = 0; the same curve for static and cyclic
// loading; the deflection read through the y-multiplier, a node without
// deflection and soil movement; the trapezoid sums; the diameter below
// which the curve has no meaning; a node below the profile; print and plot
// mode.
//
// The constants (single precision): 3e-7, 6.05, 2.80, 0.11, 2.85, -0.41,
// 3.81, 5.6; English factors 0.0254, 25.4, 12.7, 0.036, 5.7143.
//   t = 1 + gamma d / 10 (SI), 1 + 0.0254 gamma d / 0.036 (English)
//   A = 3e-7 t^6.05, B = 2.80 t^0.11, C = 2.85 t^-0.41,
//   Pd = 3.81 ln(b in metres) + 5.6
//   SI:      p = min(pu, 15, A Pd (1000 B y)^C), pu = A Pd (500 B b)^C
//   English: p = min(pu, 85, 5.7143 A Pd (25.4 B y)^C),
//            pu = 5.7143 A Pd (12.7 B b)^C
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "soil/sand_test_support.hpp"

namespace quorl::soil {
namespace {

constexpr std::int32_t kLiquefied = 11;

// The first default deflection, 10^0.128005370 mm (0.128005370 in single
// precision): 1.3427815659 mm.
constexpr double kFirstMm = 1.3427815659095765;

struct Point {
  double y, p;
};

struct LiquefiedCase {
  const char* name;
  std::int32_t units;
  double h, b, gamma;
  double top;  // of the liquefied layer; an elastic layer lies above
  double X;    // the node
  std::vector<Point> points;
};

// SI, b = 0.5, gamma = 10, d = 1: t = 2, A = 3e-7 * 2^6.05 = 1.9877089869e-5,
//   B = 2.80 * 2^0.11 = 3.0218390095, C = 2.85 * 2^-0.41 = 2.1449765486,
//   Pd = 3.81 ln 0.5 + 5.6 = 2.9591091864, pu = A Pd (250 B)^C = 87.742418399
//   (above the cap 15).
// SI, b = 0.3, at the top of the layer (d = 1e-4): t = 1.0001,
//   A = 3.0018155645e-7, B = 2.8000307509, C = 2.8498830629 (just below
//   2.85), Pd = 1.0128635890, pu = A Pd (150 B)^C = 9.0970855629 (below the
//   cap: the plateau from b/2 = 0.15 on).
// English, b = 24 in, gamma = 0.036, d = 36: t = 1 + 0.0254 * 1.296 / 0.036
//   = 1.9144000283, A = 1.5255242324e-5, B = 3.0073336924, C = 2.1837928652,
//   Pd = 3.81 ln 0.6096 + 5.6 = 3.7142317206, pu = 952.96050609 (cap 85).
const std::vector<LiquefiedCase> kCases{
    {"SIOneMetreBelowTheTop", 2, 0.25, 0.5, 10.0, 0.0, 1.0,
     {{0.005, 0.0199048442817},  // A Pd (15.109195)^C
      {0.01, 0.0880361548241},
      {0.05, 2.77929939567},
      {0.2, 15.0},
      {0.3, 15.0}}},
    {"SIAtTheTopOfTheLayer", 2, 0.25, 0.3, 10.0, 1.0, 1.0,
     {{0.01, 0.00404743348102}, {0.05, 0.397340191482}, {0.1, 2.86459205322}, {0.2, 9.09708556289}}},
    {"English", 1, 12.0, 24.0, 0.036, 0.0, 36.0,
     {{0.1, 0.0274519836615}, {0.5, 0.922527753061}, {2.0, 19.0438062223}, {12.0, 85.0}}},
};

class LiquefiedSandCurve : public SandPy, public ::testing::WithParamInterface<LiquefiedCase> {};

TEST_P(LiquefiedSandCurve, ResistanceAgainstTheHandCurve) {
  const LiquefiedCase& c = GetParam();
  units(c.units);
  geometry(c.h, c.b);
  const int L = nodeAt(c.X);
  if (c.top > 0.0) {
    layer(1, 12, 0.0, c.top, {c.gamma, 0.0, 0.0, 100.0});
    layer(2, kLiquefied, c.top, 50.0 * c.h, {c.gamma, 0.0, 0.0, 0.0});
    nodes(1, 1, L - 1);
    nodes(2, L, 41);
  } else {
    layer(1, kLiquefied, 0.0, 50.0 * c.h, {c.gamma, 0.0, 0.0, 0.0});
    nodes(1, 1, 41);
  }
  // Static and cyclic loading give the same curve.
  for (const std::int32_t KCYCLIC : {1, 0}) {
    job->ctl.KCYCLIC = KCYCLIC;
    for (const Point& pt : c.points) {
      SCOPED_TRACE(::testing::Message() << "y " << pt.y << ", loading " << KCYCLIC);
      expectClose(resistanceAt(L, pt.y), pt.p);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LiquefiedSandCases, LiquefiedSandCurve, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LiquefiedCase>& p) { return std::string(p.param.name); });

// In analysis the curve is read at the deflection over the y-multiplier,
// and a node without deflection takes the first default point; with soil
// movement at |Y - m| itself, the same first point when it moves with the
// soil.  SI, b = 0.5, gamma = 10, the node 1 m below the top (the first
// curve of the table); pile 1 with YFAC 2 and PFAC 1:
//   Y = 0.04: p(0.02) = 0.38937077058, ES = p / (0.02 * 2) = 9.7342692645
//   Y = 0: p(0.0013427816) = 0.0011864598186, ES = p / (0.0013427816 * 2)
//     = 0.44179181810; the reaction is that resistance
//   movement m = 0.01, Y = 0.05: p(0.04) = 1.7221287922, ES = 21.526609903
//   movement m = 0.01, Y = 0.01: as Y = 0 without movement
TEST_F(SandPy, LiquefiedSandReadsTheCurveThroughTheYMultiplier) {
  units(2);
  geometry(0.25, 0.5);
  layer(1, kLiquefied, 0.0, 12.5, {10.0, 0.0, 0.0, 0.0});
  nodes(1, 1, 41);
  job->piles.YFAC(1) = 2.0;
  const auto at = [&](double y) {
    Y(5) = y;
    run();
    EXPECT_EQ(status, 0);
  };
  at(0.04);
  expectClose(ES(5), 9.73426926448067);
  expectClose(PSOIL(5), -0.389370770579227);
  at(0.0);
  expectClose(ES(5), 0.441791818102755);
  expectClose(PSOIL(5), 0.001186459818636111);

  job->optin.NSMOV = 1;
  SMOVA.fill(0.01);  // m = 0.01
  SMOVB.fill(0.0);
  at(0.05);
  expectClose(ES(5), 21.5266099031129);
  expectClose(PMOVE(5), 0.215266099031129);
  at(0.01);
  expectClose(ES(5), 0.441791818102755, 1e-9);
  EXPECT_TRUE(std::isfinite(ES(5)));
}

// The first layer ending above X = 0 measures the depth from the pile's
// ground value: layer 1 from -2 to -0.5, layer 2 from -0.5, the ground 2
// above the head.  The node X = 0.5 has d = 0.5 + 2 = 2.5 (not 1 below its
// layer top): t = 3.5, A = 5.8712833784e-4, B = 3.2137013003,
// C = 1.7052063814, p(0.01) = A Pd (32.137013)^C = 0.645133274346.
TEST_F(SandPy, LiquefiedSandBelowLayersAboveTheOriginTakesTheDepthBelowTheGround) {
  units(2);
  geometry(0.25, 0.5);
  layer(1, kLiquefied, -2.0, -0.5, {10.0, 0.0, 0.0, 0.0});
  layer(2, kLiquefied, -0.5, 12.5, {10.0, 0.0, 0.0, 0.0});
  job->piles.PGROUND(1) = -2.0;
  nodes(1, 0, 0);
  nodes(2, 1, 41);
  expectClose(resistanceAt(3, 0.01), 0.645133274346);
}

// The running sum by the trapezoid rule, not at the layer's first node,
// without a start value for the soil above the head, with the part to the
// layer bottom at the last node.  Layer 1 from -0.5 to 1.1 (the ground 0.5
// above the head), nodes X = 0 .. 1 every 0.25 (d = X + 0.5): pu = 84.533746678,
// 84.202587871, 87.742418399, 94.001024099, 102.47659964;
// 0.25 [(84.53 + 84.20) + (84.20 + 87.74) + (87.74 + 94.00) + (94.00 + 102.48)] / 2
// + 0.1 * 102.47659964 = 100.11046085.
TEST_F(SandPy, LiquefiedSandRunningSumFollowsTheTrapezoidRule) {
  units(2);
  geometry(0.25, 0.5);
  layer(1, kLiquefied, -0.5, 1.1, {10.0, 0.0, 0.0, 0.0});
  layer(2, 12, 1.1, 12.5, {10.0, 0.0, 0.0, 100.0});
  job->piles.PGROUND(1) = -0.5;
  nodes(1, 1, 5);
  nodes(2, 6, 41);
  resistanceAt(3, 0.01);
  expectClose(job->work.pile(1).LAYPUSUM(1), 100.11046084666097, 1e-12);
}

// A diameter below exp(-5.6/3.81) = 0.22996773 m makes the diameter factor
// negative (b = 0.2: Pd = -0.53195845): a fatal data error.  A node below
// the profile stops with the strength status 23, the strength being read
// first.
TEST_F(SandPy, LiquefiedSandSmallDiameterAndNodeBelowTheProfile) {
  units(2);
  geometry(0.25, 0.2);
  layer(1, kLiquefied, 0.0, 12.5, {10.0, 0.0, 0.0, 0.0});
  nodes(1, 5, 41);
  Y.fill(0.01);
  run();
  EXPECT_EQ(status, quorl::status::DATA_ERROR);
  ASSERT_EQ(job->faultDetail.size(), 2u);
  EXPECT_EQ(job->faultDetail[0], "    SOIL LAYER 1 (LIQUEFIED SAND) AT X = 1.0000 M: THE DIAMETER OF PILE 1 IS 0.2000 M");
  EXPECT_EQ(job->faultDetail[1],
            "    TABLE E, PILE GEOMETRY AND PROPERTIES: THE P-Y CURVES OF LIQUEFIED SAND NEED A DIAMETER OF AT LEAST "
            "0.2300 M");
  EXPECT_EQ(ES(6), kUnset);

  geometry(0.25, 0.5);
  layer(1, kLiquefied, 0.0, 1.6, {10.0, 0.0, 0.0, 0.0});
  status = 0;
  ES.fill(kUnset);
  run();
  // The strength lookup comes first: the node below the profile stops the
  // layer with 23, the pile and the depth named.
  EXPECT_EQ(status, quorl::status::BEYOND_STRENGTH);
  EXPECT_EQ(job->faultDetail,
            (std::vector<std::string>{"    PILE 1, DEPTH X = 1.75 M", "    THE DEEPEST SOIL LAYER ENDS AT X = 1.6 M"}));
  EXPECT_GT(ES(7), 0.0);  // X = 1.5
  EXPECT_EQ(ES(8), 0.0);  // X = 1.75, below the profile
  EXPECT_EQ(ES(9), kUnset);
}

// The cap curve of the output modes (embedded cap, cap width 2) takes the
// multipliers like the pile's curves, unlike the frame's unscaled cap pair
// (sand).  The head 1 below the ground, layer 1 from -1: d = 1, t = 2,
// Pd = 3.81 ln 2 + 5.6 = 8.2408906229; p(0.01) = A Pd (30.218390)^C =
// 0.24517389426, kept as the cap resistance; plotted (0.02, 0.12258694713)
// with pile 2's multipliers.
TEST_F(SandPy, LiquefiedSandCapCurveOfTheOutputModesIsScaledLikeThePileCurves) {
  units(2);
  geometry(0.25, 0.5);
  job->opt.ICAPOPT = 1;
  job->capin.CAPWID = 2.0;
  job->capin.CAPTHK = 0.5;
  job->piles.PGROUND(1) = -1.0;
  nodes(1, 1, 1);
  layer(1, kLiquefied, -1.0, 12.5, {10.0, 0.0, 0.0, 0.0});
  plotMode(1, {0.01});
  run(2);
  EXPECT_EQ(status, 0);
  expectClose(job->work.pile(1).CAPPDAT(2), 0.245173894261892);
  expectClose(plotNode.PLOTY(1), 0.02, 1e-15);
  expectClose(plotNode.PLOTP(1), 0.5 * 0.245173894261892);

  layer(1, 4, -1.0, 12.5, {10.0, 30.0, 0.0, 20000.0});
  plotMode(1, {0.01});
  run(2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(plotNode.PLOTY(1), 0.01);
  EXPECT_GT(plotNode.PLOTP(1), 0.0);
  EXPECT_EQ(plotNode.PLOTP(1), job->work.pile(1).CAPPDAT(2));
}

// The listing of the curve 1 m below the top (SI, b = 0.5, gamma = 10) at 0,
// 0.01 and 0.2 with the multipliers of pile 2 (PFAC 0.5, YFAC 2): (0, 0),
// (0.02, 0.5 * 0.088036154824 = 0.044018077412), (0.4, 0.5 * 15 = 7.5).
// The header: depth 1.000 M, diameter 500.000 MM, gamma 10.00000 KN/M**3,
// Pu 87.742 KN/M, the multipliers.  Points: 1 blank, PRTREAL(14, 5) and
// PRTREAL(17, 5); on the plot output file 7X,1P,2G20.8.
TEST_F(SandPy, LiquefiedSandPrintModeWritesTheHeaderAndThePointsOfTheCurve) {
  units(2);
  geometry(0.25, 0.5);
  layer(1, kLiquefied, 0.0, 12.5, {10.0, 0.0, 0.0, 0.0});
  nodes(1, 5, 5);
  printMode(3, {0.0, 0.01, 0.2});
  run(2);
  EXPECT_EQ(status, 0);
  const std::string header =
      "\n\n"
      "       p-y Curve Computed Using Liquefied Sand Criteria\n"
      "       Depth below ground surface       =        1.000  M\n"
      "       Diameter                         =      500.000 MM\n"
      "       Gamma Avg                        =     10.00000  KN/ M**3\n"
      "       Pu                               =       87.742  KN/ M\n"
      "       p-multiplier                     =      0.50000\n"
      "       y-multiplier                     =      2.00000\n"
      "\n"
      "         y,  M            p,  KN/ M\n"
      "       ------------    -------------\n";
  const auto point = [](const std::string& y, const std::string& p) { return " " + right(y, 14) + right(p, 17) + " \n"; };
  EXPECT_EQ(echo(), header + point("0.00000", "0.00000") + point("0.0200000", "0.0440181") +
                        point("0.40000", "7.50000"));
  EXPECT_EQ(plot(), " 1\n" + blanks(7) + "       0.0000000           0.0000000    \n" + blanks(7) +
                        "      2.00000000E-02      4.40180774E-02\n" + blanks(7) +
                        "      0.40000000           7.5000000    \n");
}

// Plot mode keeps the scaled pairs, writes the header and the depth record
// all the same; without a deflection list the 17 points 10^(0.128005370 j)
// mm, j = 1 .. 17, in metres: 0.0013427816 to 0.15 (scaled by YFAC 2).  The
// curve type is 11.
TEST_F(SandPy, LiquefiedSandPlotModeKeepsTheScaledPointsOfTheLogarithmicSchedule) {
  units(2);
  geometry(0.25, 0.5);
  layer(1, kLiquefied, 0.0, 12.5, {10.0, 0.0, 0.0, 0.0});
  nodes(1, 5, 5);
  plotMode(0, {});
  run(2);
  EXPECT_EQ(status, 0);
  for (int j = 1; j <= 17; ++j)
    expectClose(plotNode.PLOTY(j), 2.0 * std::pow(10.0, static_cast<double>(0.128005370f) * j) / 1000.0, 1e-14);
  expectClose(plotNode.PLOTY(1), 2.0 * kFirstMm / 1000.0, 1e-14);
  expectClose(plotNode.PLOTY(17), 0.30000002722020375, 1e-12);  // 150.0000136 mm
  expectClose(plotNode.PLOTP(1), 0.5 * 0.001186459818636111);
  expectClose(plotNode.PLOTP(17), 7.5);
  EXPECT_EQ(plotNode.KPLTTYP, 11);
  EXPECT_NE(echo().find("p-y Curve Computed Using Liquefied Sand Criteria"), std::string::npos);
  EXPECT_EQ(test::readFile(dir / "job.plt"), " 1\n");
}

}  // namespace
}  // namespace quorl::soil
