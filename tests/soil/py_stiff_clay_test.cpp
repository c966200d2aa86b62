// Stiff clay without free water (soil type 3) and with an initial modulus k
// (soil type 10): the quarter-power curve against hand values, static and
// cyclic with its number of cycles, the cap of the initial line, small
// deflections, the defaults in English and SI units, the average cohesion
// of layer 1 and of a deeper layer, the equivalent depth, the running sum,
// the data errors, and the records of print mode and the points of plot
// mode.
//
// The soil of most tests (English units, lb and in): one layer from X = 0
// to 200, c = 10, gamma = 0.05, e50 = 0.005 throughout, b = 10, nodes every
// 10 from the head at the ground line; in layer 1 the average cohesion is
// that of the profile from its top, 10:
//   pu = min((gamma b + 0.5 ca) x + 3 b ca, 9 b c) = min(5.5 x + 300, 900),
//   y50 = 2.5 * 0.005 * 10 = 0.125.
// Node 2 (x = 10): pu 355; node 11 (x = 100): 850; node 12 (x = 110): 900.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "model/status_codes.hpp"
#include "soil/clay_test_support.hpp"

namespace quorl::soil {
namespace {

class StiffClay : public ClayJob {
 protected:
  void SetUp() override {
    ClayJob::SetUp();
    soil({uniform(3)});
    job->ctl.NCYCLES = 1.0;
  }
  static ClayLayer uniform(std::int32_t type, double k = 0.0) {
    ClayLayer L;
    L.type = type;
    L.top = 0.0;
    L.bottom = 200.0;
    L.c = {10.0, 10.0};
    L.gamma = {0.05, 0.05};
    L.e50 = {0.005, 0.005};
    L.k = {k, k};
    return L;
  }
  void cyclic(double N) {
    job->ctl.KCYCLIC = 0;
    job->ctl.NCYCLES = N;
  }
};

struct CurveCase {
  int node;
  std::int32_t KCYCLIC;
  double N;
  double y, p;
  const char* arithmetic;
};

// Cyclic loading with N = 100 stretches the deflection by 1 + 0.6 log10 100
// = 2.2 (2.2000000477 with the single-precision 0.6): pu is reached at
// 16 * 2.2 y50 = 35.2 y50 = 4.4.
const CurveCase kCurve[] = {
    {2, 1, 1, 0.0078125, 88.75, "y50 / 16: 0.5 * 355 * 0.5"},
    {2, 1, 1, 0.125, 177.5, "y50: 0.5 pu"},
    {2, 1, 1, 0.5, 251.0229073, "4 y50: 177.5 * 4^0.25 = 177.5 * 1.4142136"},
    {2, 1, 1, 2.0, 355.0, "16 y50: 0.5 * 355 * 2"},
    {2, 1, 1, 2.0001, 355.0, "beyond 16 y50: pu"},
    {12, 1, 1, 0.125, 450.0, "pu capped at 9 b c = 900"},
    {11, 1, 1, 0.125, 425.0, "pu = 5.5 * 100 + 300 = 850"},
    {2, 0, 100, 0.275, 177.499999, "2.2 y50: 177.5 (2.2 / 2.2000000477)^0.25"},
    {2, 0, 100, 4.4, 354.9999981, "35.2 y50: just below pu"},
    {2, 0, 100, 5.0, 355.0, "beyond: pu"},
    {2, 0, 1, 0.5, 251.0229073, "N = 1: the static curve"},
    {2, 0, 1, 2.5, 355.0, "N = 1: pu beyond 16 y50"},
    {2, 2, 0, 0.5, 251.0229073, "any other loading: the static curve, N unused"},
};

TEST_F(StiffClay, CurveAgainstHandValues) {
  for (const std::int32_t code : {3, 10}) {
    // A large k leaves the curve alone: 1e9 * 10 * y is far above it.
    soil({uniform(code, 1e9)});
    for (const CurveCase& c : kCurve) {
      SCOPED_TRACE(::testing::Message() << "code " << code << ", node " << c.node << ", KCYCLIC " << c.KCYCLIC
                                        << ", N " << c.N << ", y " << c.y << ": " << c.arithmetic);
      job->ctl.KCYCLIC = c.KCYCLIC;
      job->ctl.NCYCLES = c.N;
      const Point r = at(c.node, c.y);
      EXPECT_EQ(status, 0);
      expectClose(r.p, c.p);
      expectClose(r.es, c.p / c.y);
    }
  }
}

// Static loading counts one cycle whatever NCYCLES holds, and the model
// never writes it.
TEST_F(StiffClay, StaticLoadingReadsNoCycles) {
  job->ctl.NCYCLES = 0.0;
  expectClose(at(2, 0.5).p, 251.0229073);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->ctl.NCYCLES, 0.0);
  cyclic(100.0);
  at(2, 0.5);
  EXPECT_EQ(job->ctl.NCYCLES, 100.0);
}

// Soil type 10: p = min(curve, k x y).  k = 200 at node 2 (x = 10): the
// line 2000 y lies below the curve at y = 0.01 (20 against 0.5 * 355 *
// 0.08^0.25 = 94.40) and above it at y50 (250 against 177.5).
TEST_F(StiffClay, InitialModulusCapsTheCurve) {
  soil({uniform(10, 200.0)});
  expectClose(at(2, 0.01).p, 20.0);
  expectClose(at(2, 0.125).p, 177.5);
  expectClose(at(2, 0.01).es, 2000.0);
  // Below TOL14: ES = k x, p = k x y.
  for (const double y : {0.0, 1e-20}) {
    const Point r = at(2, y);
    EXPECT_EQ(r.es, 2000.0);
    EXPECT_DOUBLE_EQ(r.p, 2000.0 * y);
  }
}

// Soil type 3 below TOL14: ES0 = 0.5 pu (y50 / 1e-14)^0.75 / y50 = 1420 *
// (1.25e13)^0.75 = 9.4399752e12, and p the curve's own value: at 1e-20,
// 177.5 * (8e-20)^0.25 = 177.5 * 1.68179e-5 = 2.98518e-3; cyclic loading
// with N = 1 has the same curve and the same modulus.
TEST_F(StiffClay, SmallDeflectionsTakeTheSecantAtTOL14AndTheCurveValue) {
  for (const std::int32_t KCYCLIC : {1, 0}) {
    SCOPED_TRACE(KCYCLIC);
    job->ctl.KCYCLIC = KCYCLIC;
    Point r = at(2, 1e-20);
    expectClose(r.es, 9.439975217e12);
    expectClose(r.p, 2.985182274e-3);
    r = at(2, 0.0);
    expectClose(r.es, 9.439975217e12);
    EXPECT_EQ(r.p, 0.0);
  }
}

// Defaults, English units, c = 10 lb/in2: e50 of stiff clay 0.007 (6.944
// <= c < 13.889), k of clay 500 static and 200 cyclic.  With e50 = 0.007
// (0.0070000002 in single precision) y50 = 0.175000005 and p(y50) = 177.5;
// at node 2, x = 10: k x = 5000 (static) or 2000 (cyclic).
TEST_F(StiffClay, DefaultsInEnglishUnits) {
  ClayLayer L = uniform(10);
  L.e50 = {0.0, 0.0};
  soil({L});
  const double y50 = 2.5 * 0.007000000216066837 * 10.0;
  expectClose(at(2, y50).p, 177.5);
  EXPECT_EQ(at(2, 0.0).es, 5000.0);
  cyclic(1.0);
  EXPECT_EQ(at(2, 0.0).es, 2000.0);
}

// SI units, c = 30 kPa, gamma = 9 kN/m3, b = 0.6 m, node 4 at x = 3 m:
// pu = min((5.4 + 15) 3 + 3 * 0.6 * 30, 9 * 0.6 * 30) = min(115.2, 162);
// e50 of stiff clay for 30 kPa (below 47.88) is 0.011, y50 = 2.5 * 0.011 *
// 0.6 = 0.0165 (0.01649999991 in single precision); the clay modulus for
// 30 kPa (below 47.88) is 67861.78125 static and 27144.7109375 cyclic,
// k x = 203585.34 and 81434.13.
TEST_F(StiffClay, DefaultsInSIUnits) {
  units(2);
  geometry(20.0, 20, 0.6);
  ClayLayer L;
  L.type = 10;
  L.top = 0.0;
  L.bottom = 20.0;
  L.c = {30.0, 30.0};
  L.gamma = {9.0, 9.0};
  soil({L});
  expectClose(at(4, 0.016499999910593033).p, 57.6);     // 0.5 pu
  expectClose(at(4, 1e-4).p, 16.07131813);              // 57.6 (1e-4 / 0.0165)^0.25, below 20.36
  expectClose(at(4, 1e-5).p, 2.0358534375);             // k x y, below 57.6 * 0.1569
  EXPECT_EQ(at(4, 0.0).es, 203585.34375);
  cyclic(1.0);
  expectClose(at(4, 1e-5).p, 0.814341328125);           // 81434.13 * 1e-5
}

// A node without resistance (c = 0: pu = min(0.5 * 0 * x + 0, 0) = 0; or
// no width) carries no soil; soil type 3 has ES0 = 0 there, soil type 10
// keeps k x.  A k of 0 (generic units leave it) lays the curve flat.
TEST_F(StiffClay, NodeWithoutResistanceCarriesNoSoil) {
  ClayLayer L = uniform(3);
  L.c = {0.0, 0.0};
  soil({L});
  for (const double y : {0.0, 1e-20, 0.125, 10.0}) {
    const Point r = at(2, y);
    EXPECT_EQ(r.p, 0.0) << y;
    EXPECT_EQ(r.es, 0.0) << y;
  }
  geometry(200.0, 20, 0.0);
  soil({uniform(10, 200.0)});
  for (const double y : {0.125, 10.0}) EXPECT_EQ(at(2, y).p, 0.0) << y;
  EXPECT_EQ(at(2, 0.0).es, 2000.0);
  geometry(200.0, 20, 10.0);
  units(3);
  soil({uniform(10, 0.0)});
  for (const double y : {0.0, 0.125, 10.0}) {
    const Point r = at(2, y);
    EXPECT_EQ(r.p, 0.0) << y;
    EXPECT_EQ(r.es, 0.0) << y;
  }
  EXPECT_EQ(status, 0);
}

// Layer 1 from 0 to 45 (c = 10), layer 2 from 45 to 200 with c = 20 at its
// top rising by 0.2 per unit (21 at its first node, X = 50; 23 at X = 60).
// Layer 1 sums 10 * (355 + 410 + 465 + 520) = 17500.  At X = 50, c = ca =
// 21, gamma 0.05, b 10: B = 630, a = 0.25 * 21 + 0.25 = 5.5, xt = (189 -
// 63) * 10 / 11 = 114.55 with R(xt) = 144327 > 17500: H = (sqrt(630^2 + 22 *
// 17500) - 630) / 11 = (sqrt(781900) - 630) / 11 = 23.1137360.
//   X = 50: x = 5 + H = 28.11374, pu = (0.5 + 10.5) x + 630 = 939.25110
//   X = 60: ca = the trapezoid (21 + 23) / 2 = 22 over the layer's own nodes
//           (not the profile's average, softened by layer 1), x = 38.11374,
//           pu = (0.5 + 11) x + 660 = 1098.30796
TEST_F(StiffClay, DeeperLayerAveragesItsOwnNodesFromItsEquivalentDepth) {
  ClayLayer top = uniform(3), below = uniform(3);
  top.bottom = 45.0;
  below.top = 45.0;
  below.c = {20.0, 51.0};
  soil({top, below});
  expectClose(at(6, 0.125).p, 0.5 * 939.2510956);
  expectClose(pile().LAYPUSUM(1), 17500.0);
  expectClose(pile().LAYEQD(2), 23.11373596);
  expectClose(at(7, 0.125).p, 0.5 * 1098.307964);

  // The listing at X = 60 takes the mean of c and the cohesion at the layer
  // top, (23 + 20) / 2 = 21.5: pu = (0.5 + 10.75) x + 645 = 1073.77953.
  printMode();
  onlyNode(2, 7);
  requested({0.125});
  run();
  EXPECT_EQ(status, 0);
  expectClose(-PSOIL(7), 0.5 * 1073.779530);

  // The ground at X = 55 leaves the layer's first node above it: the average
  // starts at the first node below (X = 60, ca = c = 23); without the first
  // node the layer has no equivalent depth: x = 60 - 45 = 15, pu = (0.5 +
  // 11.5) 15 + 690 = 870.
  mode = PyMode::forAnalysis();
  soil({top, below});
  ground(55.0);
  pile().LAYEQD(2) = 0.0;
  expectClose(at(7, 0.125).p, 435.0);
  EXPECT_EQ(pile().LAYEQD(2), 0.0);
}

// The running sum takes h pu under every loading: 10 * (sum of 5.5 x + 300
// over x = 10 .. 100, 6025, and 900 over x = 110 .. 200, 9000) = 150250.
TEST_F(StiffClay, RunningSumHasNoCyclicReduction) {
  for (const std::int32_t KCYCLIC : {1, 0, 2}) {
    SCOPED_TRACE(KCYCLIC);
    job->ctl.KCYCLIC = KCYCLIC;
    job->ctl.NCYCLES = 10.0;
    run();
    expectClose(pile().LAYPUSUM(1), 150250.0);
  }
}

// What the curve cannot take ends the call with a data error of the layer.
TEST_F(StiffClay, DataErrorsNameTheLayerAndTheValue) {
  struct Case {
    const char* name;
    std::int32_t type, units, KCYCLIC;
    double N, c, e50, k;
    std::string what, rule;
  };
  const std::string atX = " AT X = 0.83333 ";
  const Case cases[] = {
      {"no cycles", 3, 1, 0, 0.0, 10.0, 0.005, 0.0,
       "(STIFF CLAY WITHOUT FREE WATER) IS LOADED WITH 0 CYCLES (NCYCLES)" + atX + "FT",
       "CONTROL PARAMETERS: CYCLIC LOADING OF STIFF CLAY NEEDS AT LEAST 1 LOAD CYCLE"},
      {"negative cycles", 10, 1, 0, -2.0, 10.0, 0.005, 300.0,
       "(STIFF CLAY WITHOUT FREE WATER, USING INITIAL K) IS LOADED WITH -2 CYCLES (NCYCLES)" + atX + "FT",
       "CONTROL PARAMETERS: CYCLIC LOADING OF STIFF CLAY NEEDS AT LEAST 1 LOAD CYCLE"},
      {"generic e50", 3, 3, 1, 1.0, 10.0, 0.0, 0.0, "(STIFF CLAY WITHOUT FREE WATER) HAS E50 = 0.0000" + atX + "L",
       "TABLE F, SOIL DATA: WITH GENERIC UNITS STIFF CLAY HAS NO DEFAULT E50; IT MUST BE GREATER THAN 0"},
      {"generic k", 10, 3, 1, 1.0, 10.0, 0.005, -5.0,
       "(STIFF CLAY WITHOUT FREE WATER, USING INITIAL K) HAS K = -5.0000" + atX + "L",
       "TABLE F, SOIL DATA: WITH GENERIC UNITS STIFF CLAY HAS NO DEFAULT K; IT MUST NOT BE NEGATIVE"},
      // c = -1: pu = min((0.5 - 0.5) 10 - 30, -90) = -90.
      {"negative cohesion", 3, 1, 1, 1.0, -1.0, 0.005, 0.0,
       "(STIFF CLAY WITHOUT FREE WATER) GIVES THE ULTIMATE RESISTANCE PU = -90.000" + atX + "FT",
       "P-Y CURVES: C = -1.0000, CAVG = -1.0000, GAMMA = 5.0000E-02 AND THE MODEL DEPTH 10.000 GIVE A NEGATIVE "
       "ULTIMATE RESISTANCE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    units(c.units);
    ClayLayer L = uniform(c.type, c.k);
    L.c = {c.c, c.c};
    L.e50 = {c.e50, c.e50};
    soil({L});
    job->ctl.KCYCLIC = c.KCYCLIC;
    job->ctl.NCYCLES = c.N;
    job->faultDetail.clear();
    status = 0;
    ES.fill(-7.0);
    run();
    EXPECT_EQ(status, quorl::status::DATA_ERROR);
    ASSERT_EQ(job->faultDetail.size(), 2u);
    EXPECT_EQ(job->faultDetail[0], "    SOIL LAYER 1 " + c.what);
    EXPECT_EQ(job->faultDetail[1], "    " + c.rule);
    EXPECT_EQ(ES(2), 0.0);
    EXPECT_EQ(ES(3), -7.0);
  }
  // Fewer than 1 cycle under a loading that is neither: the listing's
  // schedule ends at y50 (16 + 9.6 log10 N) and needs them, analysis not.
  units(1);
  soil({uniform(3)});
  job->ctl.KCYCLIC = 2;
  job->ctl.NCYCLES = 0.0;
  status = 0;
  expectClose(at(2, 0.5).p, 251.0229073);
  EXPECT_EQ(status, 0);
  printMode();
  onlyNode(1, 2);
  mode.NPYPTS = 0;
  run();
  EXPECT_EQ(status, quorl::status::DATA_ERROR);
}

// ---- Print and plot modes ----------------------------------------------------

// The header of node 2: z = 10 in = 0.83 ft, b = 10 in, c = ca = 10 lb/in2
// = 1440 lb/ft2, gamma = 0.05 lb/in3 = 86.4 lb/ft3, e50 = 0.005.
std::string englishHeader() {
  return "\n" + blanks(10) + "DEPTH BELOW GS" + blanks(5) + "DIAM" + blanks(8) + "C" + blanks(7) + "CAVG" +
         blanks(6) + "GAMMA" + blanks(7) + "E50\n" + blanks(16) + "FT" + blanks(12) + "IN" + blanks(5) +
         "LBS/FT**2 LBS/FT**2 LBS/FT**3\n" + blanks(10) + "      0.83" + blanks(5) + "    10.000" +
         "  0.14E+04  0.14E+04  0.86E+02  0.5000E-02\n" + blanks(38) + "Y" + blanks(19) + "P\n" + blanks(38) + "IN" +
         blanks(15) + "LBS/IN\n";
}

// The points at the requested deflections 0, y50, 16 y50 and 2.5: 0, 177.5,
// 355, 355.
TEST_F(StiffClay, PrintModeWritesTheHeaderAndThePoints) {
  for (const std::int32_t code : {3, 10}) {
    SCOPED_TRACE(code);
    soil({uniform(code, 1e9)});
    printMode();
    onlyNode(1, 2);
    requested({0.0, 0.125, 2.0, 2.5});
    run();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(echo(), englishHeader() + echoPoint("0.00000", "0.00000") + echoPoint("0.12500", "177.500") +
                          echoPoint("2.00000", "355.000") + echoPoint("2.50000", "355.000"));
    const std::string g0 = "  0.0000000    ";
    EXPECT_EQ(plot(), " 10\n" + plotPoint(g0, g0) + plotPoint(" 0.12500000    ", "  177.50000    ") +
                          plotPoint("  2.0000000    ", "  355.00000    ") +
                          plotPoint("  2.5000000    ", "  355.00000    "));
  }
}

// The listing of one curve of each, pile 1 at X = 10 with the deflections
// y50 and 2.5: the listing's heads, the node's header and its points.
TEST_F(StiffClay, ListingOfOneCurve) {
  for (const std::int32_t code : {3, 10}) {
    SCOPED_TRACE(code);
    soil({uniform(code, 1e9)});
    listOne(10.0, {0.125, 2.5});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(echo(), listingHead("0.83", 2) + englishHeader() + echoPoint("0.12500", "177.500") +
                          echoPoint("2.50000", "355.000"));
    EXPECT_EQ(plot(), listingPlotHead(2) + " 10\n" + plotPoint(" 0.12500000    ", "  177.50000    ") +
                          plotPoint("  2.5000000    ", "  355.00000    "));
  }
}

// The default schedule under cyclic loading with N = 100: 0, then steps of
// L / 15 to L = y50 (16 + 9.6 log10 100) = 0.125 * 35.2000008 = 4.40000010,
// then 1.25 L; p = min(355, 177.5 (y / (0.125 * 2.2000000477))^0.25), which
// reaches pu at L.  The curve types are 3 and 10.
TEST_F(StiffClay, PlotModeDefaultScheduleUnderCyclicLoading) {
  cyclic(100.0);
  for (const std::int32_t code : {3, 10}) {
    SCOPED_TRACE(code);
    soil({uniform(code, 1e9)});
    plotMode();
    onlyNode(1, 2);
    mode.NPYPTS = 0;
    run();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(plotNode.KPLTTYP, code);
    const double L = 4.400000095367432;
    for (int k = 1; k <= 17; ++k) {
      SCOPED_TRACE(k);
      const double y = k <= 16 ? (k - 1) * L / 15.0 : 1.25 * L;
      EXPECT_NEAR(plotNode.PLOTY(k), y, 1e-15);
      const double p = std::min(355.0, 177.5 * std::pow(y / (0.125 * 2.200000047683716), 0.25));
      EXPECT_NEAR(plotNode.PLOTP(k), p, 1e-9 * p);
    }
    EXPECT_NEAR(plotNode.PLOTP(16), 355.0, 1e-9);
  }
}

}  // namespace
}  // namespace quorl::soil
