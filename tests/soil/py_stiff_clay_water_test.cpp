// Stiff clay with free water (soil type 2): the static and cyclic curves
// against hand values on both sides of every branch, the cap of the initial
// line, the defaults in English and SI units, the running sum with its
// residual factor and the start of layer 1, the average cohesion along a
// deeper layer (lookups before the ground-line test), the data errors, and
// the records of print mode and the points of plot mode.
//
// The soil of most tests (English units, lb and in): one layer from X = 0
// to 200, c = 10, gamma = 0.05, e50 = 0.005 and k = 1e6 throughout, b = 10,
// nodes every 10 from the head at the ground line; in layer 1 the average
// cohesion is that of the profile, ca = 10, and the model depth is z:
//   pc = (2 ca + gamma z) b + 2.83 ca z = 200 + 0.5 z + 28.3 z,  pd = 11 c b = 1100,
//   y50 = e50 b = 0.05,  depth ratio t = z / 10.
// 2.83 and the table values are single-precision: 28.3 z is 28.29999924 z.
// Node 2 (z = 10, t = 1): pu = 487.9999924, As = 0.46, Ac = 0.29,
//   A y50 = 0.023, 6 A y50 = 0.138, 18 A y50 = 0.414;
//   yp = 4.1 Ac y50 = 0.05945, 0.45 yp = 0.026753, 0.6 yp = 0.03567,
//   1.8 yp = 0.10701.
// Node 6 (z = 50, t = 5): pu = 1100, As = 0.60, Ac = 0.30.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "pile/pile_loop.hpp"
#include "soil/clay_test_support.hpp"
#include "support/loop_status.hpp"

namespace quorl::soil {
namespace {

class StiffClayWater : public ClayJob {
 protected:
  void SetUp() override {
    ClayJob::SetUp();
    soil({uniform()});
  }
  static ClayLayer uniform(double k = 1e6) {
    ClayLayer L;
    L.type = 2;
    L.top = 0.0;
    L.bottom = 200.0;
    L.c = {10.0, 10.0};
    L.gamma = {0.05, 0.05};
    L.e50 = {0.005, 0.005};
    L.k = {k, k};
    return L;
  }
};

struct CurveCase {
  int node;
  std::int32_t KCYCLIC;
  double y, p;
  const char* arithmetic;
};

// 0.5 pu at node 2 is 244 (243.9999962).
const CurveCase kCurve[] = {
    {2, 1, 0.0115, 117.0182873, "0.5 A y50: 244 sqrt(0.23)"},
    {2, 1, 0.023, 165.4888490, "A y50: 244 sqrt(0.46)"},
    {2, 1, 0.0231, 165.8182518, "244 sqrt(0.462) - 0.055 pu (0.0001 / 0.023)^1.25"},
    {2, 1, 0.0805, 225.2275085, "3.5 A y50: 244 sqrt(1.61) - 0.055 pu 2.5^1.25"},
    {2, 1, 0.138, 204.6874414, "6 A y50: 244 sqrt(2.76) - 0.055 pu 5^1.25"},
    {2, 1, 0.1381, 204.7342400, "244 sqrt(2.76) - 0.411 pu - 0.0625 pu 0.0001 / 0.05"},
    {2, 1, 0.276, 120.6152413, "12 A y50: 244 sqrt(2.76) - 0.411 pu - 0.0625 pu 2.76"},
    {2, 1, 0.414, 36.43524263, "18 A y50: the residual (0.5 sqrt(2.76) - 0.411 - 0.345) pu"},
    {2, 1, 1.0, 36.43523805, "beyond: 0.5 sqrt(6 As) - 0.411 - 0.75 As, times pu"},
    {6, 1, 0.5, 151.4516437, "As = 0.6, 6 A y50 = 0.18 < y < 0.54: (0.5 sqrt(3.6) - 0.411) 1100 - 0.0625 * 1100 * 6.4"},
    {2, 0, 0.01, 97.60570181, "Ac pu (1 - |(0.01 - 0.026753) / 0.026753|^2.5)"},
    {2, 0, 0.02675, 141.5199937, "0.45 yp: the peak Ac pu = 0.29 * 488"},
    {2, 0, 0.0356, 132.6185871, "just below 0.6 yp: Ac pu (1 - 0.3306^2.5)"},
    {2, 0, 0.0357, 132.4378243, "just above: 0.936 Ac pu - 0.085 pu (0.0357 - 0.03567) / 0.05"},
    {2, 0, 0.08, 95.68654446, "0.936 Ac pu - 0.085 pu (0.08 - 0.03567) / 0.05"},
    {2, 0, 0.2, 73.27905374, "beyond 1.8 yp: 0.936 Ac pu - 0.102 pu yp / y50"},
    {6, 0, 0.5, 170.8740091, "(0.936 - 0.102 * 4.1) 0.3 * 1100"},
    {2, 2, 0.08, 95.68654446, "any other loading: the cyclic curve"},
};

TEST_F(StiffClayWater, CurveAgainstHandValues) {
  for (const CurveCase& c : kCurve) {
    SCOPED_TRACE(::testing::Message() << "node " << c.node << ", KCYCLIC " << c.KCYCLIC << ", y " << c.y << ": "
                                      << c.arithmetic);
    job->ctl.KCYCLIC = c.KCYCLIC;
    const Point r = at(c.node, c.y);
    EXPECT_EQ(status, 0);
    expectClose(r.p, c.p);
    expectClose(r.es, c.p / c.y);
  }
}

// The initial line k z caps every value: k = 100 at node 2 gives ES0 =
// 1000, so p = min(117.02, 1000 * 0.0115) = 11.5; below TOL14 ES = k z and
// p = y k z.
TEST_F(StiffClayWater, InitialLineCapsTheCurve) {
  soil({uniform(100.0)});
  expectClose(at(2, 0.0115).p, 11.5);
  expectClose(at(2, 0.0115).es, 1000.0);
  for (const double y : {0.0, 1e-20}) {
    const Point r = at(2, y);
    EXPECT_EQ(r.es, 1000.0);
    EXPECT_DOUBLE_EQ(r.p, 1000.0 * y);
  }
  expectClose(at(2, 1.0).p, 36.43523805);
}

// Defaults for c = 10 lb/in2: e50 0.007 (y50 = 0.07000000216 with the
// single-precision value), k 500 static and 200 cyclic.  Node 6 (z = 50):
// at y50 / 4 (below As y50) p = 0.5 pu sqrt(1/4) = 275, under the line
// 25000 y = 437.5; ES0 = 500 * 50 or 200 * 50.
TEST_F(StiffClayWater, DefaultsInEnglishUnits) {
  ClayLayer L = uniform(0.0);
  L.e50 = {0.0, 0.0};
  soil({L});
  expectClose(at(6, 0.017500000540167093).p, 275.0);
  EXPECT_EQ(at(6, 0.0).es, 25000.0);
  job->ctl.KCYCLIC = 0;
  EXPECT_EQ(at(6, 0.0).es, 10000.0);
}

// SI: c = 50 kPa, gamma = 9 kN/m3, b = 0.6 m, node 4 at z = 3 m (t = 5,
// As = 0.6): pc = (100 + 27) 0.6 + 2.83 * 150 = 500.7, pd = 11 * 50 * 0.6 =
// 330; e50 of stiff clay for 50 kPa (47.88 <= c < 95.76) 0.007, y50 =
// 0.0042; at As y50 p = 165 sqrt(0.6) = 127.8085; k of clay for 50 kPa
// (the same band) 135723.5625, ES0 = k z = 407170.6875.
TEST_F(StiffClayWater, DefaultsInSIUnits) {
  units(2);
  geometry(20.0, 20, 0.6);
  ClayLayer L;
  L.type = 2;
  L.top = 0.0;
  L.bottom = 20.0;
  L.c = {50.0, 50.0};
  L.gamma = {9.0, 9.0};
  soil({L});
  expectClose(at(4, 0.0025200001779198677).p, 127.8084530);
  EXPECT_EQ(at(4, 0.0).es, 407170.6875);
}

// The running sum over nodes 2 to 5 of a 40 long pile (z = 10 .. 40, t = 1
// .. 4): F h ((pu_prev + pu) / 2 + pu), pu_prev 0 at the first node;
//   pu:  488, 776, 1064, 1100 (less 7.6e-6 z for the single 2.83)
//   F static = 1.225 sqrt(As) - 0.411 - 0.75 As for As 0.46, 0.55, 0.59,
//     0.60: 0.0748354, 0.0849843, 0.0874404, 0.0878809;
//   F cyclic = 0.936 Ac - 0.418 As for Ac 0.29, 0.30, 0.30, 0.30:
//     0.0791600, 0.0509000, 0.0341800, 0.0300000;
//   sum = 10 (F1 * 732 + F2 * 1408 + F3 * 1984 + F4 * 2182)
//       = 5396.752975 static, 2628.854177 cyclic.
// Any other loading keeps the factor of the node before, 0 at the first:
// the sum stays 0.
TEST_F(StiffClayWater, RunningSumWithTheResidualFactor) {
  geometry(40.0, 4, 10.0);
  ClayLayer L = uniform();
  L.bottom = 40.0;
  soil({L});
  struct Case {
    std::int32_t KCYCLIC;
    double sum;
  };
  for (const Case c : {Case{1, 5396.752975}, Case{0, 2628.854177}, Case{2, 0.0}}) {
    SCOPED_TRACE(c.KCYCLIC);
    job->ctl.KCYCLIC = c.KCYCLIC;
    pile().LAYPUSUM(1) = 5.0;
    run();
    EXPECT_EQ(status, 0);
    expectClose(pile().LAYPUSUM(1), c.sum);
  }
  // The ground 20 above the head, the soil from there (z = X + 20, t = 2 ..
  // 6): the sum starts with -0.5 * (-20) times the soft-clay resistance of
  // node 1, Np = 0.5 * 20 / 10 + 3 + 0.05 * 20 / 10 = 4.1, 410: 4100; then
  // the increments over z = 20 .. 60 (pu 776, 1064, 1100, 1100, 1100):
  // 4100 + 10 (0.0849843 * 1164 + 0.0874404 * 1984 + 0.0878809 (2182 + 2200
  // + 2200)) = 12608.35666.
  L.top = -20.0;
  soil({L});
  ground(-20.0);
  job->ctl.KCYCLIC = 1;
  run();
  expectClose(pile().LAYPUSUM(1), 12608.35666);
}

// With an embedded cap the cap pass handles node 1 with the cap width, and
// its resistance is the pu_prev of the pile pass's first node.  The case of
// the ground 20 above the head (12608.35666 without a cap) with a cap 30
// wide: node 1 (z = 20, t = 2) in the cap pass has pu = (20 + 1) 30 + 28.3
// * 20 = 1196, so the pile pass's node 1 adds F(0.55) * 10 * (1196 / 2)
// more than without it: 0.0849843 * 5980 = 508.2062, 13116.5629 in all.
TEST_F(StiffClayWater, CapPassResistanceCarriesIntoThePilePass) {
  geometry(40.0, 4, 10.0);
  ClayLayer L = uniform();
  L.top = -20.0;
  L.bottom = 40.0;
  soil({L});
  ground(-20.0);
  job->opt.ICAPOPT = 1;
  job->capin.CAPWID = 30.0;
  job->capin.CAPTHK = 5.0;
  run();
  EXPECT_EQ(status, 0);
  expectClose(pile().LAYPUSUM(1), 13116.56289);
  // The cap resistance of the cap pass at the head's deflection 0: y ES0 = 0.
  EXPECT_EQ(pile().CAPPDAT(2), 0.0);
}

// Layer 2 from 25 with c = 20 at its top rising by 0.2 per unit (21 at X =
// 30, 23 at 40, 25 at 50), the ground at X = 45.  The soil lookups come
// before the ground-line test: the average of node X = 50 takes in the
// nodes at 30 and 40 above the ground, ca = ((21 + 23) / 2 * 10 + (23 + 25)
// / 2 * 10) / 20 = 23 (not 25).  Without a curve at the layer's first node
// the equivalent depth stays 0: x = 50 - 25 = 25, t = 2.5, As = 0.57;
// z = 5: pc = (46 + 0.25) 10 + 2.83 * 23 * 5 = 787.95, pd = 2750.  At y =
// y50 / 4 (below As y50) p = 0.25 pu = 196.9875.
TEST_F(StiffClayWater, DeeperLayerAveragesEveryNodeOfTheLayer) {
  ClayLayer top = uniform(), below = uniform();
  top.bottom = 25.0;
  below.top = 25.0;
  below.c = {20.0, 55.0};
  soil({top, below});
  ground(45.0);
  expectClose(at(6, 0.0125).p, 196.9874978);
  EXPECT_EQ(pile().LAYEQD(2), 0.0);
  EXPECT_EQ(status, 0);
  // The listing takes the mean of c and the cohesion at the layer top,
  // (25 + 20) / 2 = 22.5: pc = (45 + 0.25) 10 + 2.83 * 22.5 * 5 = 770.875.
  printMode();
  onlyNode(2, 6);
  requested({0.0125});
  run();
  expectClose(-PSOIL(6), 192.7187479);
}

// What the curve cannot take ends the call with a data error of the layer.
TEST_F(StiffClayWater, DataErrorsNameTheLayerAndTheValue) {
  struct Case {
    const char* name;
    std::int32_t units;
    double c, e50, k;
    std::string what, rule;
  };
  const Case cases[] = {
      {"generic e50", 3, 10.0, 0.0, 1e6, "HAS E50 = 0.0000 AT X = 0.83333 L",
       "TABLE F, SOIL DATA: WITH GENERIC UNITS STIFF CLAY HAS NO DEFAULT E50; IT MUST BE GREATER THAN 0"},
      {"generic k", 3, 10.0, 0.005, -1.0, "HAS K = -1.0000 AT X = 0.83333 L",
       "TABLE F, SOIL DATA: WITH GENERIC UNITS STIFF CLAY HAS NO DEFAULT K; IT MUST NOT BE NEGATIVE"},
      // c = -1: pd = -110.
      {"negative cohesion", 1, -1.0, 0.005, 1e6, "GIVES THE ULTIMATE RESISTANCE PU = -110.00 AT X = 0.83333 FT",
       "P-Y CURVES: C = -1.0000, CAVG = -1.0000 AND GAMMA = 5.0000E-02 GIVE A NEGATIVE ULTIMATE RESISTANCE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    units(c.units);
    ClayLayer L = uniform(c.k);
    L.c = {c.c, c.c};
    L.e50 = {c.e50, c.e50};
    soil({L});
    job->faultDetail.clear();
    status = 0;
    ES.fill(-7.0);
    run();
    EXPECT_EQ(status, quorl::status::DATA_ERROR);
    ASSERT_EQ(job->faultDetail.size(), 2u);
    EXPECT_EQ(job->faultDetail[0], "    SOIL LAYER 1 (STIFF CLAY WITH FREE WATER) " + c.what);
    EXPECT_EQ(job->faultDetail[1], "    " + c.rule);
    EXPECT_EQ(ES(2), 0.0);
    EXPECT_EQ(ES(3), -7.0);
  }
}

// A model depth below 0: the head 10 above the origin, the ground 2 below
// the head, layer 1 from -10 to 0 and layer 2 from 0.  Node 2 (X = 0) is
// the first node of layer 2, z = 8, with no sum above (H = 0) and the
// ground value taken off since layer 1 ends at 0: x = 0 - 0 + 0 - 2 = -2,
// t = -0.2.  The tables' first segments give As = 0.223 - 0.2 * 0.237 =
// 0.1756, whose static residual 0.5 sqrt(1.0536) - 0.411 - 0.1317 = -0.0295
// would be negative: a data error.  Cyclic loading, Ac = 0.2 - 0.2 * 0.09 =
// 0.182, gives a curve that stays positive.
TEST_F(StiffClayWater, NegativeModelDepthWhoseCurveFallsBelowZeroIsADataError) {
  auto& P = job->piles;
  P.XHEAD(1) = -10.0;
  for (int k = 1; k <= 21; ++k) pile().NODEDEP(k) = -10.0 + 10.0 * (k - 1);
  ground(2.0);
  ClayLayer top = uniform(), below = uniform();
  top.top = -10.0;
  top.bottom = 0.0;
  below.top = 0.0;
  soil({top, below});
  run();
  EXPECT_EQ(status, quorl::status::DATA_ERROR);
  ASSERT_EQ(job->faultDetail.size(), 2u);
  EXPECT_EQ(job->faultDetail[0], "    SOIL LAYER 2 (STIFF CLAY WITH FREE WATER) HAS AS = 0.1756 AT X = 0.00000 FT");
  EXPECT_EQ(job->faultDetail[1], "    P-Y CURVES: AT THE MODEL DEPTH -2.0000 THE CURVE WOULD FALL BELOW 0");
  job->faultDetail.clear();
  status = 0;
  job->ctl.KCYCLIC = 0;
  Y.fill(0.5);
  run();
  EXPECT_EQ(status, 0);
  EXPECT_GT(-PSOIL(2), 0.0);
}

// The profile ends at X = 65 while the layer's nodes go on: the node at 70
// stops the layer with the strength warning and status 23 (the stiff clay
// with free water in its lookups before the ground-line test, the others
// in their curves); the node keeps ES = 0, the nodes below their values.
TEST_F(StiffClayWater, NodeBelowTheProfileStopsEveryClayWithTheStrengthStatus) {
  for (const std::int32_t code : {1, 2, 3, 10, 13}) {
    SCOPED_TRACE(code);
    ClayLayer L = uniform();
    L.type = code;
    L.bottom = 65.0;
    L.J = {0.5, 0.5};
    soil({L});
    layerNodes(1, 1, 21);
    job->ctl.NCYCLES = 1.0;
    status = 0;
    ES.fill(-7.0);
    Y.fill(0.1);
    ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
    ASSERT_TRUE(job->io.open(unit::RUNFILE, (dir / "job.run").string()));
    run();
    EXPECT_EQ(status, 23);
    EXPECT_GT(ES(7), 0.0);
    EXPECT_EQ(ES(8), 0.0);
    EXPECT_EQ(ES(9), -7.0);
    EXPECT_EQ(results(), "\n                             **** WARNING ****\n"
                         "     THE VALUE OF X =  0.7E+02 IS BEYOND THE EXTENT OF\n"
                         "     THE INPUT STRENGTH CURVE\n");
  }
}

// ---- Print and plot modes ----------------------------------------------------

// The header of node 2: z = 0.83 ft, b = 10 in, c = ca = 1440 lb/ft2, gamma
// = 86.4 lb/ft3, e50 = 0.005, As 0.46 and Ac 0.29.
std::string englishHeader() {
  return "\n" + blanks(9) + "DEPTH BELOW GS" + blanks(6) + "DIAM" + blanks(8) + "C" + blanks(9) + "CAVG" + blanks(6) +
         "GAMMA" + blanks(8) + "E50\n" + blanks(15) + "FT" + blanks(13) + "IN" + blanks(5) +
         "LBS/FT**2  LBS/FT**2  LBS/FT**3\n" + blanks(9) + "      0.83" + blanks(5) + "    10.000" +
         "   0.14E+04   0.14E+04   0.86E+02  0.5000E-02\n\n" + blanks(13) + "AS = 0.46" + blanks(5) + "AC = 0.29" +
         blanks(5) + "Y,IN" + blanks(13) + "P,LBS/IN\n";
}

// The points at the requested 0, 0.023 (A y50: 165.4888490) and 0.2 (244
// sqrt(2.76) - 0.411 pu - 0.0625 pu * 1.24 = 166.9752406).
TEST_F(StiffClayWater, PrintModeWritesTheHeaderAndThePoints) {
  printMode();
  onlyNode(1, 2);
  requested({0.0, 0.023, 0.2});
  run();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(echo(), englishHeader() + echoPoint("0.00000", "0.00000") + echoPoint("0.0230000", "165.489") +
                        echoPoint("0.20000", "166.975"));
  const std::string g0 = "  0.0000000    ";
  EXPECT_EQ(plot(), " 10\n" + plotPoint(g0, g0) + plotPoint(" 2.30000000E-02", "  165.48885    ") +
                        plotPoint(" 0.20000000    ", "  166.97524    "));
}

// The listing of one curve, pile 1 at X = 10 with the deflections 0.023
// and 0.2: the listing's heads, the node's header and its points.
TEST_F(StiffClayWater, ListingOfOneCurve) {
  listOne(10.0, {0.023, 0.2});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(echo(), listingHead("0.83", 2) + englishHeader() + echoPoint("0.0230000", "165.489") +
                        echoPoint("0.20000", "166.975"));
  EXPECT_EQ(plot(), listingPlotHead(2) + " 10\n" + plotPoint(" 2.30000000E-02", "  165.48885    ") +
                        plotPoint(" 0.20000000    ", "  166.97524    "));
}

// The default schedules at node 2.  Static: 0 to 6 As y50 in steps of
// 0.5 As y50 = 0.0115, then 10, 14, 18 and 200 As y50 (0.23, 0.322, 0.414,
// 4.6).  Cyclic: 0 to 0.6 yp in steps of 0.05 yp, then 1.0, 1.4, 1.8 and 20
// yp; point 10 (0.45 yp) is the peak Ac pu.  The curve type is 2.
TEST_F(StiffClayWater, PlotModeDefaultSchedules) {
  plotMode();
  onlyNode(1, 2);
  mode.NPYPTS = 0;
  run();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(plotNode.KPLTTYP, 2);
  const double Ay50 = 0.023000000417232516;
  for (int k = 1; k <= 13; ++k) EXPECT_NEAR(plotNode.PLOTY(k), 0.5 * Ay50 * (k - 1), 1e-15) << k;
  EXPECT_NEAR(plotNode.PLOTY(14), 10.0 * Ay50, 1e-15);
  EXPECT_NEAR(plotNode.PLOTY(15), 14.0 * Ay50, 1e-15);
  EXPECT_NEAR(plotNode.PLOTY(16), 18.0 * Ay50, 1e-15);
  EXPECT_NEAR(plotNode.PLOTY(17), 200.0 * Ay50, 1e-13);
  EXPECT_EQ(plotNode.PLOTP(1), 0.0);
  expectClose(plotNode.PLOTP(2), 117.0182873, 1e-8);
  expectClose(plotNode.PLOTP(3), 165.4888490, 1e-8);
  expectClose(plotNode.PLOTP(13), 204.6874414, 1e-8);
  expectClose(plotNode.PLOTP(16), 36.43523805, 1e-8);  // 18 A y50: the residual
  expectClose(plotNode.PLOTP(17), 36.43523805, 1e-8);

  job->ctl.KCYCLIC = 0;
  plotMode();
  run();
  EXPECT_EQ(status, 0);
  const double yp = 0.059449996906518976;
  const double step = static_cast<double>(0.05f) * yp, wide = static_cast<double>(0.4f) * yp;
  for (int k = 1; k <= 13; ++k) EXPECT_NEAR(plotNode.PLOTY(k), step * (k - 1), 1e-15) << k;
  for (int k = 14; k <= 16; ++k) EXPECT_NEAR(plotNode.PLOTY(k), 12.0 * step + wide * (k - 13), 1e-15) << k;
  EXPECT_NEAR(plotNode.PLOTY(17), 20.0 * yp, 1e-14);
  expectClose(plotNode.PLOTP(10), 141.5199937, 1e-6);
  EXPECT_EQ(plotNode.PLOTP(1), 0.0);
}

// ---- Several piles at once ---------------------------------------------------

// The running average and the resistance of the node before are the call's
// own: eight piles with their own ground lines and deflections, solved on
// several threads at once, give what each gives alone.
TEST_F(StiffClayWater, ParallelCallsGiveTheSerialResult) {
  constexpr int kPiles = 8;
  ClayLayer top = uniform(), below = uniform();
  top.bottom = 25.0;
  below.top = 25.0;
  below.c = {20.0, 55.0};
  soil({top, below});
  job->piles.NPILES = kPiles;
  for (int p = 2; p <= kPiles; ++p) {
    job->piles.XHEAD(p) = 0.0;
    job->piles.PPROP(p) = 1;
    job->piles.PFAC(p) = job->piles.YFAC(p) = 1.0;
    job->work.pile(p) = pile();
  }
  for (int p = 1; p <= kPiles; ++p) job->piles.PGROUND(p) = 5.0 * (p - 1);
  struct Result {
    model::NodeVec ES;
    double sum1 = 0, sum2 = 0;
  };
  const auto prepare = [](pile::PileWork& w, int p) {
    for (int k = 1; k <= 21; ++k) w.Y(k) = 0.002 * k * p;
    w.ES.fill(0.0);
    w.PSOIL.fill(0.0);
  };
  const PyMode analysis = PyMode::forAnalysis();
  std::vector<Result> serial(kPiles + 1);
  for (int p = 1; p <= kPiles; ++p) {
    pile::PileWork& w = pile::work(job->work, 0);
    prepare(w, p);
    PyArrays arrays = arraysOf(w);
    PYGEN({*job, p, job->work.pile(p), {}}, analysis, 1, arrays);
    serial[static_cast<std::size_t>(p)] = {w.ES, job->work.pile(p).LAYPUSUM(1), job->work.pile(p).LAYPUSUM(2)};
  }
  for (int round = 0; round < 10; ++round) {
    std::vector<Result> parallel(kPiles + 1);
    std::int32_t loopStatus = 0;
    test::intoStatus(loopStatus, pile::forEachPile(*job, 1, kPiles, round % 2 == 0 ? 8 : 3,
                      [&](const model::Job& J, int p, model::PileState& s, pile::PileWork& w) {
                        prepare(w, p);
                        PyArrays arrays = arraysOf(w);
                        PYGEN({J, p, s, {}}, analysis, 1, arrays);
                        parallel[static_cast<std::size_t>(p)] = {w.ES, s.LAYPUSUM(1), s.LAYPUSUM(2)};
                      }));
    ASSERT_EQ(loopStatus, 0);
    for (int p = 1; p <= kPiles; ++p) {
      const Result& one = serial[static_cast<std::size_t>(p)];
      const Result& r = parallel[static_cast<std::size_t>(p)];
      for (int k = 1; k <= 21; ++k) ASSERT_EQ(r.ES(k), one.ES(k)) << "pile " << p << ", node " << k;
      ASSERT_EQ(r.sum1, one.sum1) << p;
      ASSERT_EQ(r.sum2, one.sum2) << p;
    }
  }
  // Pile 1 is the layered case of the ground line at 0; pile 2 has the
  // ground at X = 5: every ES is finite and no node at or above the ground
  // carries soil.
  for (int p = 1; p <= kPiles; ++p)
    for (int k = 1; k <= 21; ++k) {
      EXPECT_TRUE(std::isfinite(serial[static_cast<std::size_t>(p)].ES(k)));
      if (10.0 * (k - 1) <= 5.0 * (p - 1)) {
        EXPECT_EQ(serial[static_cast<std::size_t>(p)].ES(k), 0.0);
      }
    }
}

}  // namespace
}  // namespace quorl::soil
