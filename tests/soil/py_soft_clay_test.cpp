// Soft clay (soil type 1, and every code outside 1 to 13) and soft clay
// with a factor J of its own (soil type 13): the curve against hand values,
// static and cyclic, shallow and deep, on both sides of every breakpoint;
// the default strain; the initial modulus; soil without resistance; the
// data error of a negative resistance; the running sums and the equivalent
// depth of a deeper layer; the records of print mode and the points of plot
// mode.
//
// The soil of most tests (English units, lb and in): one layer from X = 0
// to 200, c = 2, gamma = 0.04 and e50 = 0.02 throughout, b = 10, nodes
// every 10 from the head at the ground line, so node k lies at x = 10 (k-1):
//   Np = 0.5 x / 10 + 3 + 0.04 x / 2 = 3 + 0.07 x (at most 9, from x = 85.7)
//   pu = Np c b = 20 Np,  y50 = 2.5 * 0.02 * 10 = 0.5,
//   xr = 6 c b / (gamma b + 0.5 c) = 120 / 1.4 = 85.714,
//   p15 = 0.72 pu x / xr = 0.72 pu x * 1.4 / 120.
// Node 2 (x = 10): Np 3.7, pu 74, p15 = 0.72 * 8.6333 = 6.216;
// node 9 (x = 80): Np 8.6, pu 172, p15 = 0.72 * 160.5333 = 115.584;
// node 10 (x = 90) and node 11 (x = 100): Np above 9, pu = 180, deeper than xr.
// 0.72 and the exponent 1/3 are single-precision values: 0.72f = 0.72 (1 +
// 3.97e-8), and (y / y50)^(1/3) carries the factor (y / y50)^9.934e-9.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "model/status_codes.hpp"
#include "soil/clay_test_support.hpp"

namespace quorl::soil {
namespace {

using unit::ECHOFILE;

class SoftClay : public ClayJob {
 protected:
  void SetUp() override {
    ClayJob::SetUp();
    soil({uniform(1)});
  }
  // The soil of the tests, as soil type `type`.
  static ClayLayer uniform(std::int32_t type, double J = 0.5) {
    ClayLayer L;
    L.type = type;
    L.top = 0.0;
    L.bottom = 200.0;
    L.c = {2.0, 2.0};
    L.gamma = {0.04, 0.04};
    L.e50 = {0.02, 0.02};
    L.J = {J, J};
    return L;
  }
};

struct CurveCase {
  int node;
  std::int32_t KCYCLIC;
  double y;
  double p;
  const char* arithmetic;
};

const CurveCase kCurve[] = {
    // Static loading.
    {2, 1, 0.5, 37.0, "y = y50: 0.5 pu"},
    {2, 1, 4.0, 74.0000015286, "8 y50: 0.5 * 74 * 8^(1/3 single) = 74 (1 + 2.07e-8)"},
    {2, 1, 4.0001, 74.0, "beyond 8 y50: pu"},
    {10, 1, 0.5, 90.0, "Np 9.3 capped at 9: 0.5 * 180"},
    {11, 1, 0.0625, 44.99999907, "y / y50 = 1/8: 0.5 * 180 * 0.5 (1 - 2.07e-8)"},
    {11, 1, 1.5, 129.8024627, "3 y50: 90 * 3^(1/3) = 90 * 1.4422496"},
    // Cyclic loading: the cube-root curve up to 3 y50.
    {2, 0, 1.5, 53.36323468, "3 y50: 37 * 1.4422496"},
    // Node 2 is shallower than xr: 0.72 pu = 53.28 at 3 y50 falling to p15 = 6.216 at 15 y50.
    {2, 0, 1.5001, 53.27921772, "53.28 + 0.0001 (6.216 - 53.28) / 6"},
    {2, 0, 4.5, 29.74800118, "53.28 + 3 (6.216 - 53.28) / 6"},
    {2, 0, 7.5, 6.216000247, "15 y50: p15"},
    {2, 0, 10.0, 6.216000247, "beyond 15 y50: p15"},
    {9, 0, 4.5, 119.7120048, "0.72 * 172 = 123.84, + 3 (115.584 - 123.84) / 6"},
    {9, 0, 7.5, 115.5840046, "p15 = 0.72 * 172 * 80 / 85.714"},
    {9, 0, 20.0, 115.5840046, "p15"},
    // Node 11 is deeper than xr: 0.72 pu for every deflection beyond 3 y50.
    {11, 0, 5.0, 129.6000051, "0.72 * 180"},
    {11, 0, 1000.0, 129.6000051, "0.72 * 180"},
};

// Every case in analysis: PSOIL = -p for a positive deflection, ES = p / y.
TEST_F(SoftClay, CurveAgainstHandValues) {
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

// Loading neither static nor cyclic (KCYCLIC 2) takes the cyclic curve.
TEST_F(SoftClay, AnyOtherLoadingTakesTheCyclicCurve) {
  job->ctl.KCYCLIC = 2;
  expectClose(at(2, 4.5).p, 29.74800118);
  expectClose(at(11, 5.0).p, 129.6000051);
}

// SI units (kN and m): c = 30 kPa, gamma = 8 kN/m3, b = 0.6 m, e50 left at 0:
// the soft-clay default for 30 kPa (23.94 <= c < 47.88) is 0.01 in single
// precision (0.0099999998), y50 = 2.5 * 0.01 * 0.6 = 0.0149999997.  Node 4
// at x = 3: Np = 0.5 * 3 / 0.6 + 3 +
// 8 * 3 / 30 = 6.3, pu = 6.3 * 30 * 0.6 = 113.4; xr = 108 / (4.8 + 15) =
// 5.4545, p15 = 0.72 * 113.4 * 3 / 5.4545 = 0.72 * 62.37 = 44.9064.
TEST_F(SoftClay, CurveInSIUnitsWithTheDefaultStrain) {
  units(2);
  geometry(20.0, 20, 0.6);
  ClayLayer L;
  L.top = 0.0;
  L.bottom = 20.0;
  L.c = {30.0, 30.0};
  L.gamma = {8.0, 8.0};
  soil({L});
  struct Case {
    std::int32_t KCYCLIC;
    double y, p;
  };
  const double y50 = 0.014999999664723873;
  for (const Case c : {Case{1, y50, 56.7},                  // 0.5 pu
                       Case{1, 0.015, 56.70000042},         // 56.7 (0.015 / y50)^(1/3) = 56.7 (1 + 7.45e-9)
                       Case{1, 8.0 * y50, 113.4000023},     // 8 y50: pu (1 + 2.07e-8)
                       Case{1, 0.1201, 113.4},              // pu
                       Case{0, 0.0675, 77.05530275},        // 4.5 y50: 81.648 + 1.5 (44.9064 - 81.648) / 12
                       Case{0, 0.225, 44.90640178}}) {      // beyond 15 y50: p15
    SCOPED_TRACE(::testing::Message() << "KCYCLIC " << c.KCYCLIC << ", y " << c.y);
    job->ctl.KCYCLIC = c.KCYCLIC;
    expectClose(at(4, c.y).p, c.p);
  }
}

// e50 not positive takes the soft-clay default of the cohesion: c = 2 lb/in2
// (below 3.47) gives 0.02 in English units, every units code other than 1
// and 2 gives 0.001, both single-precision values.  At y = y50 = 2.5 e50 b
// (2.5 * 0.0199999996 * 10 = 0.4999999888, 2.5 * 0.0010000000475 * 10 =
// 0.0250000012) the resistance is 0.5 pu = 37, at 8 y50 pu (1 + 2.07e-8).
TEST_F(SoftClay, StrainLeftAtZeroTakesTheSoftClayDefault) {
  ClayLayer L = uniform(1);
  for (const double e50 : {0.0, -0.3}) {
    L.e50 = {e50, e50};
    soil({L});
    struct Case {
      std::int32_t units;
      double y50;
    };
    for (const Case c : {Case{1, 0.4999999888241291}, Case{3, 0.025000001187436283}}) {
      SCOPED_TRACE(::testing::Message() << "e50 " << e50 << ", units " << c.units);
      units(c.units);
      expectClose(at(2, c.y50).p, 37.0);
      expectClose(at(2, 8.0 * c.y50).p, 74.0000015286);
    }
  }
}

// Below TOL14 the modulus is the secant of the cube-root curve at TOL14:
// ES0 = 0.5 pu (y50 / 1e-14)^(2/3) / y50 = 74 (5e13)^(2/3) with the single
// exponent 0.6666666865: (5e13)^(2/3) = 1.35721e9 (1 + 31.543 * 1.987e-8)
// = 1.357209e9, ES0 = 1.0043351476e11; p = y ES0 (0 at y = 0).
TEST_F(SoftClay, SmallDeflectionsTakeTheSecantAtTOL14) {
  for (const double y : {0.0, 1e-20, 9.9e-15}) {
    SCOPED_TRACE(y);
    const Point r = at(2, y);
    expectClose(r.es, 1.0043351476e11);
    EXPECT_NEAR(r.p, y * 1.0043351476e11, 1e-9 * y * 1.0043351476e11);
  }
  // Not the secant with the exact 2/3 (1.0043345181e11).
  EXPECT_GT(at(2, 0.0).es, 1.0043348e11);
}

// Codes outside 1 to 13 are soft clay; soft clay with J = 0.5 everywhere is
// the same curve.
TEST_F(SoftClay, OtherCodesAndTheFactorJOfOneHalfGiveTheSoftClayCurve) {
  for (const std::int32_t code : {0, 14, -3, 99, 13}) {
    SCOPED_TRACE(code);
    soil({uniform(code)});
    for (const CurveCase& c : kCurve) {
      job->ctl.KCYCLIC = c.KCYCLIC;
      expectClose(at(c.node, c.y).p, c.p);
    }
  }
}

// Soft clay with its own J: J = 0.25 at node 2 (x = 10): Np = 0.25 + 3 +
// 0.2 = 3.45, pu = 69; J = 0 drops the term: Np 3.2, pu 64.
TEST_F(SoftClay, FactorJOfTheProfile) {
  for (const double J : {0.25, 0.0}) {
    SCOPED_TRACE(J);
    soil({uniform(13, J)});
    expectClose(at(2, 0.5).p, J == 0.0 ? 32.0 : 34.5);
  }
}

// Without unit weight and with J = 0 the transition depth 6 c b / (gamma b
// + J c) is infinite: Np stays 3 (pu = 60), every node is shallower than
// xr and p15 = 0.72 pu x / xr is 0.  Cyclic at node 2: 43.2 at 3 y50
// falling to 0 at 15 y50, 0 beyond.
TEST_F(SoftClay, NoUnitWeightAndNoJGiveAnInfiniteTransitionDepth) {
  ClayLayer L = uniform(13, 0.0);
  L.gamma = {0.0, 0.0};
  soil({L});
  job->ctl.KCYCLIC = 0;
  expectClose(at(2, 4.5).p, 21.60000086);  // 43.2 + 3 (0 - 43.2) / 6, 0.72f * 60 = 43.2000017
  EXPECT_EQ(at(2, 7.5).p, 0.0);
  EXPECT_EQ(at(2, 20.0).p, 0.0);
  EXPECT_EQ(at(2, 20.0).es, 0.0);
  EXPECT_EQ(status, 0);
}

// A J so negative that gamma b + J c is below 0 (J = -0.1, c = 10: 0.4 - 1.0)
// gives a negative transition depth 6 c b / (gamma b + J c), which b = 10
// replaces: node 2 (x = 10, Np = -0.1 + 3 + 0.04 = 2.94, pu = 294) lies at
// xr and keeps 0.72 pu = 0.7200000286102295 * 294 beyond 3 y50 under cyclic
// loading (Np = 3 - 0.006 x stays positive down the layer).
TEST_F(SoftClay, NegativeTransitionDepthTakesTheWidth) {
  ClayLayer L = uniform(13, -0.1);
  L.c = {10.0, 10.0};
  soil({L});
  job->ctl.KCYCLIC = 0;
  for (const double y : {4.5, 7.5, 20.0}) expectClose(at(2, y).p, 0.7200000286102295 * 294.0);
  EXPECT_EQ(status, 0);
}

// A cohesion of 0 (or below), or a pile without width, carries no soil:
// p = 0 and ES = 0 at every deflection, 0 too below TOL14.
TEST_F(SoftClay, NodeWithoutResistanceCarriesNoSoil) {
  ClayLayer L = uniform(1);
  struct Case {
    double c, b;
  };
  for (const Case c : {Case{0.0, 10.0}, Case{-1.0, 10.0}, Case{2.0, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << "c " << c.c << ", b " << c.b);
    L.c = {c.c, c.c};
    geometry(200.0, 20, c.b);
    soil({L});
    for (const std::int32_t KCYCLIC : {1, 0}) {
      job->ctl.KCYCLIC = KCYCLIC;
      for (const double y : {0.0, 1e-15, 0.5, 7.5, 100.0}) {
        const Point r = at(3, y);
        EXPECT_EQ(r.p, 0.0) << y;
        EXPECT_EQ(r.es, 0.0) << y;
      }
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pile().LAYPUSUM(1), 0.0);
  }
}

// A resistance that comes out negative (here J = -10: Np = -10 + 3 + 0.2 =
// -6.8 at node 2, pu = -136) ends the call with a data error that names the
// layer, the node and the values; the layer stops there.
TEST_F(SoftClay, NegativeResistanceIsADataError) {
  soil({uniform(13, -10.0)});
  ES.fill(-7.0);
  Y.fill(0.5);
  run();
  EXPECT_EQ(status, quorl::status::DATA_ERROR);
  ASSERT_EQ(job->faultDetail.size(), 2u);
  EXPECT_EQ(job->faultDetail[0],
            "    SOIL LAYER 1 (SOFT CLAY WITH USER DEFINED J) GIVES THE ULTIMATE RESISTANCE PU = -136.00 AT X = "
            "0.83333 FT");
  EXPECT_EQ(job->faultDetail[1],
            "    P-Y CURVES: C = 2.0000, GAMMA = 4.0000E-02, J = -10.000 AND THE MODEL DEPTH 10.000 GIVE A NEGATIVE "
            "ULTIMATE RESISTANCE");
  EXPECT_EQ(ES(2), 0.0);
  EXPECT_EQ(ES(3), -7.0);
  EXPECT_EQ(results(), "");
}

// The running sum of the layer: h pu over the nodes below the ground line,
// 10 * 20 * (sum of Np) with Np = 3 + 0.07 x at x = 10 .. 80 (8 * 3 + 0.07 *
// 360 = 49.2) and 9 at x = 90 .. 200 (12 * 9 = 108): 10 * 20 * 157.2 =
// 31440.  Cyclic loading: 0.72 of it; any other loading adds nothing.
TEST_F(SoftClay, RunningSumOfTheLayer) {
  struct Case {
    std::int32_t KCYCLIC;
    double sum;
  };
  for (const Case c : {Case{1, 31440.0}, Case{0, 22636.8009}, Case{2, 0.0}}) {
    SCOPED_TRACE(c.KCYCLIC);
    job->ctl.KCYCLIC = c.KCYCLIC;
    pile().LAYPUSUM(1) = 5.0;
    Y.fill(0.1);
    run();
    expectClose(pile().LAYPUSUM(1), c.sum);
  }
  // The ground 20 above the head, the soil from there: z = X + 20, node 1
  // (z = 20, Np 4.4, pu 88) starts the sum with the soil above the head,
  // -0.5 * 88 * (-20) = 880; then 10 * 20 * (7 * 3 + 0.07 * 350 + 14 * 9)
  // over z = 20 .. 80 and 90 .. 220: 880 + 34300.
  ClayLayer L = uniform(1);
  L.top = -20.0;
  soil({L});
  ground(-20.0);
  job->ctl.KCYCLIC = 1;
  run();
  expectClose(pile().LAYPUSUM(1), 35180.0);
}

// Two soft-clay layers: c = 2 from 0 to 50, c = 4 below.  Layer 1 sums
// 10 * 20 * (3.7 + 4.4 + 5.1 + 5.8) = 3800.  At the top of layer 2 (b = 10,
// c = 4, gamma = 0.04): B = 3 c b = 120, a = 0.25 c + 0.5 gamma b = 1.2,
// xt = 240 / 2.4 = 100 with R(xt) = 24000 > 3800, so H = (sqrt(120^2 +
// 4 * 1.2 * 3800) - 120) / 2.4 = (sqrt(32640) - 120) / 2.4 = 25.2772653.
// In layer 2 Np = 3 + 0.05 x + 0.01 x = 3 + 0.06 x, x = X - 50 + H:
//   X = 50:  x = 25.27727, Np = 4.516636, pu = 40 Np = 180.66544
//   X = 100: x = 75.27727, Np = 7.516636, pu = 300.66544
TEST_F(SoftClay, DeeperLayerStartsAtItsEquivalentDepth) {
  ClayLayer top = uniform(1), below = uniform(1);
  top.bottom = 50.0;
  below.top = 50.0;
  below.c = {4.0, 4.0};
  soil({top, below});
  expectClose(at(6, 0.5).p, 0.5 * 180.6654367);
  expectClose(pile().LAYPUSUM(1), 3800.0);
  expectClose(pile().LAYEQD(2), 25.27726527);
  expectClose(at(11, 0.5).p, 0.5 * 300.6654367);
  // Computed once for the run: a later call with other sums keeps it.
  job->ctl.KCYCLIC = 0;
  expectClose(at(11, 0.5).p, 0.5 * 300.6654367);
  expectClose(pile().LAYEQD(2), 25.27726527);

  // Layer 1 ending at X = 0 reduces the depth of a deeper layer by the
  // ground value: ground 20 above the head (CAPPDAT -20), layer 1 from -20
  // to 0, layer 2 from 0 with its equivalent depth already stored as 15:
  // at X = 10, x = 10 - 0 + 15 + 20 = 45, Np = 3 + 0.06 * 45 = 5.7, pu = 228.
  top.top = -20.0;
  top.bottom = 0.0;
  below.top = 0.0;
  soil({top, below});
  ground(-20.0);
  pile().LAYEQD(2) = 15.0;
  job->ctl.KCYCLIC = 1;
  expectClose(at(2, 0.5).p, 114.0);
}

// ---- Print and plot modes ----------------------------------------------------

// The header of node 2 (z = 10 in = 0.83 ft, b = 10 in, c = 2 lb/in2 = 288
// lb/ft2, gamma = 0.04 lb/in3 = 69.12 lb/ft3, e50 = 0.02), English labels.
std::string englishHeader(bool withJ) {
  return "\n" + blanks(9) + "DEPTH BELOW GS" + blanks(6) + "DIAM" + blanks(9) + "C" + blanks(9) + "GAMMA" +
         blanks(9) + "E50" + (withJ ? blanks(11) + "J" : "") + "\n" + blanks(15) + "FT" + blanks(13) + "IN" +
         blanks(7) + "LBS/FT**2" + blanks(4) + "LBS/FT**3\n" + blanks(8) + "      0.83" + blanks(6) + "    10.000" +
         blanks(3) + " 0.2880E+03" + blanks(2) + " 0.6912E+02" + blanks(1) + "  0.2000E-01" +
         (withJ ? "  0.5000E+00" : "") + "\n\n" + blanks(37) + "Y,IN" + blanks(13) + "P,LBS/IN\n";
}

// Requested deflections 0, 1e-15, 0.5 and 4.0001 at node 2: p = 0, 1e-15 *
// ES0 = 1.00433515e-4, 37 and 74.  The second point lies below 1e-14: the
// warning names ES0 = 1.0043e11.  The first point (0) gives none.
TEST_F(SoftClay, PrintModeWritesTheHeaderThePointsAndTheWarning) {
  for (const std::int32_t code : {1, 13}) {
    SCOPED_TRACE(code);
    soil({uniform(code)});
    printMode();
    onlyNode(1, 2);
    requested({0.0, 1e-15, 0.5, 4.0001});
    run();
    EXPECT_EQ(status, 0);
    const std::string warning = "\n" + blanks(29) + "**** WARNING ****\n" + blanks(5) +
                                "DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM\n" + blanks(5) +
                                "USED A SOIL MODULUS OF   0.1004E+12\n";
    EXPECT_EQ(echo(), englishHeader(code == 13) + echoPoint("0.00000", "0.00000") +
                          echoPoint("1.00000E-15", "1.00434E-04") + warning + echoPoint("0.50000", "37.0000") +
                          echoPoint("4.00010", "74.0000"));
    const std::string g0 = "  0.0000000    ";
    EXPECT_EQ(plot(), " 10\n" + plotPoint(g0, g0) + plotPoint(" 1.00000000E-15", " 1.00433515E-04") +
                          plotPoint(" 0.50000000    ", "  37.000000    ") +
                          plotPoint("  4.0001000    ", "  74.000000    "));
  }
}

// The listing of one curve of each soft clay, pile 1 at X = 10 with the
// deflections 0.5 and 4.0001: the listing's heads, the node's header and
// its points.
TEST_F(SoftClay, ListingOfOneCurve) {
  for (const std::int32_t code : {1, 13}) {
    SCOPED_TRACE(code);
    soil({uniform(code)});
    listOne(10.0, {0.5, 4.0001});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(echo(), listingHead("0.83", 2) + englishHeader(code == 13) + echoPoint("0.50000", "37.0000") +
                          echoPoint("4.00010", "74.0000"));
    EXPECT_EQ(plot(), listingPlotHead(2) + " 10\n" + plotPoint(" 0.50000000    ", "  37.000000    ") +
                          plotPoint("  4.0001000    ", "  74.000000    "));
  }
}

// SI: node 4 of a 20 m pile (z = 3 m, b = 600 mm, c = 30 kPa, gamma = 8
// kN/m3, the default e50 0.01).
TEST_F(SoftClay, PrintModeHeaderInSIUnits) {
  units(2);
  geometry(20.0, 20, 0.6);
  ClayLayer L;
  L.top = 0.0;
  L.bottom = 20.0;
  L.c = {30.0, 30.0};
  L.gamma = {8.0, 8.0};
  soil({L});
  printMode();
  onlyNode(1, 4);
  requested({0.015});
  run();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(echo(), "\n" + blanks(9) + "DEPTH BELOW GS" + blanks(6) + "DIAM" + blanks(9) + "C" + blanks(9) + "GAMMA" +
                        blanks(9) + "E50\n" + blanks(15) + " M" + blanks(13) + "MM" + blanks(7) + " KN/ M**2" +
                        blanks(4) + " KN/ M**3\n" + blanks(8) + "      3.00" + blanks(6) + "   600.000" + blanks(3) +
                        " 0.3000E+02" + blanks(2) + " 0.8000E+01" + blanks(1) + "  0.1000E-01\n\n" + blanks(37) +
                        "Y, M" + blanks(13) + "P, KN/ M\n" + echoPoint("0.0150000", "56.7000"));
  EXPECT_EQ(plot(), " 3\n" + plotPoint(" 1.50000000E-02", "  56.700000    "));
}

// Plot mode with the default schedule: 0, 0.008 y50, 0.25 y50 .. 3 y50 in
// steps of 0.25 y50, 8, 15 and 20 y50 (y50 = 0.5), static loading: p = 37
// (y / 0.5)^(1/3) up to 8 y50, then pu = 74.  The curve type is 1.
TEST_F(SoftClay, PlotModeDefaultSchedule) {
  plotMode();
  onlyNode(1, 2);
  mode.NPYPTS = 0;
  plotNode.PLOTY.fill(-1.0);
  run();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(plotNode.KPLTTYP, 1);
  EXPECT_EQ(plotNode.KPLTSOIL, 1);
  EXPECT_EQ(plotNode.PLTDEPTH, 10.0);
  const double y[17] = {0.0,   0.004000000189989805, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875,
                        1.0,   1.125,                1.25,  1.375, 1.5,  4.0, 7.5,   10.0};
  for (int k = 1; k <= 17; ++k) {
    SCOPED_TRACE(k);
    const double yk = y[k - 1];
    EXPECT_DOUBLE_EQ(plotNode.PLOTY(k), yk);
    const double p = k <= 15 ? 37.0 * std::cbrt(yk / 0.5) : 74.0;
    EXPECT_NEAR(plotNode.PLOTP(k), p, 1e-7 * p);
  }
  EXPECT_EQ(plotNode.PLOTY(18), -1.0);
  // Point 2 is 0.008 y50 with the single-precision 0.008: p = 37 * 0.2 = 7.4.
  EXPECT_NEAR(plotNode.PLOTP(2), 7.4, 1e-6);
  EXPECT_EQ(echo(), "");
}

}  // namespace
}  // namespace quorl::soil
