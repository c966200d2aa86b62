// Weak rock (soil type 9) and vuggy limestone (soil type 6) through the p-y
// frame: resistances and moduli on both sides of each branch and depth
// boundary, the mean strength of deeper layers, multipliers and depth
// factors, the running layer sums, the zero-strength status 21, the data
// errors and limits of degenerate values, the records of the print mode and
// the points of the plot mode, and calls for several piles at once.
//
// Every expected value is worked by hand from the fixture's numbers and
// the curves' formulas; the single-precision constants enter as their
// double values: 1/150 = 0.006666666828095913, 1e-8 = 9.99999993922529e-09,
// 1.4 = 1.399999976158142, 10.4 = 10.399999618530273, 0.0004 =
// 0.00039999998989515007, 3.38 = 3.380000114440918.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/pile_loop.hpp"
#include "report/units.hpp"
#include "soil/pyframe.hpp"
#include "soil/soil_test_support.hpp"
#include "support/loop_status.hpp"
#include "support/serial_calls.hpp"

namespace quorl::soil {
namespace {

using unit::ECHOFILE;
using unit::PLOTFILE;

constexpr double kUnset = -777.0;

// |actual - expected| within a relative 1e-12: the hand values carry the
// rounding of the formulas' own order of operations.
void expectClose(double actual, double expected, const std::string& what = "") {
  EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string right(const std::string& s, std::size_t w) { return blanks(w - s.size()) + s; }

// One pile property 100 long in 10 segments (nodes every 10 from the head
// at X = 0, the ground line there too), one section of diameter b = 12.
//
// Soil, English units: two layers, 0 to 55 and 55 to 150, weak rock unless
// a test makes them vuggy limestone.  Profile points at 0, 55, 55, 150:
//   compressive strength qu  1000, 1000 | 2000, 2950  (s = qu / 2: 500 in
//                            layer 1, 1000 + 5 (X - 55) in layer 2)
//   unit weight              0.04 throughout
//   rock modulus Er          10000 | 20000
//   krm                      0.0005 (yrm = krm b = 0.006)
//   RQD                      0 | 100  (ar = 1 | 1 - 100 / 150 = 0.3333333171904087)
// Layer 1 holds nodes 1 to 6 (X = 0 .. 50), layer 2 nodes 7 to 11 (60 .. 100).
class Rock : public test::SoilJob {
 protected:
  NodeVec Y, ES, SMOVA, SMOVB, PMOVE, PSOIL;
  PyArrays a{Y, ES, SMOVA, SMOVB, PMOVE, PSOIL};
  std::int32_t status = 0;
  PyMode mode;
  PyPlotNode plotNode;

  void SetUp() override {
    SoilJob::SetUp();
    ASSERT_TRUE(job->io.open(ECHOFILE, (dir / "job.echo").string()));
    ASSERT_TRUE(job->io.open(PLOTFILE, (dir / "job.plt").string()));
    job->con.TOL14 = 1e-14;
    job->opt.IUNITS = 1;
    job->opt.KANALYS = 2;
    report::UNITLABEL(*job, 1);
    job->ctl.KCYCLIC = 1;

    auto& R = job->props;
    R.PRLEN(1) = 100.0;
    R.PRINC(1) = 10;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = 1;
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXBOT(1, 1) = 100.0;
    T.SXTOP(1, 2) = 120.0;
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = 12.0;
    job->nodes.HINC(1) = 10.0;

    auto& S = job->soil;
    S.NLAYWK = 2;
    S.LAYTYPE(1) = S.LAYTYPE(2) = 9;
    S.ZLTOP(1) = 0.0;
    S.ZLBOT(1) = 55.0;
    S.ZLTOP(2) = 55.0;
    S.ZLBOT(2) = 150.0;
    S.ZLTOP(3) = 150.0;
    depths({0.0, 55.0, 55.0, 150.0});
    values(S.SLSTR, {1000.0, 1000.0, 2000.0, 2950.0});
    values(S.SLGAM, {0.04, 0.04, 0.04, 0.04});
    values(S.SLER, {10000.0, 10000.0, 20000.0, 20000.0});
    values(S.SLE50, {0.0005, 0.0005, 0.0005, 0.0005});
    values(S.SLJ, {0.0, 0.0, 100.0, 100.0});

    job->piles.NPILES = 2;
    pile(1, 0.0, 0.0);
    pile(2, 0.0, 0.0);
    layerNodes(1, 1, 1, 6);
    layerNodes(1, 2, 7, 11);
    for (NodeVec* v : {&Y, &ES, &PMOVE, &PSOIL}) v->fill(kUnset);
    SMOVA.fill(0.0);
    SMOVB.fill(0.0);
  }

  // A new job with the fixture's values, for the next case of a table.
  void fresh() {
    job = std::make_unique<model::Job>(clock);
    SetUp();
    status = 0;
  }

  void pile(int p, double xhead, double pground) {
    auto& P = job->piles;
    P.XHEAD(p) = xhead;
    P.XPILE(p) = xhead;
    P.PGROUND(p) = pground;
    P.PPROP(p) = 1;
    P.PFAC(p) = 1.0;
    P.YFAC(p) = 1.0;
    P.PRFSET(p) = 0;
    for (int k = 1; k <= 11; ++k) job->work.pile(p).NODEDEP(k) = xhead + 10.0 * (k - 1);
  }
  void layerNodes(int p, int layer, int first, int last) {
    job->work.pile(p).NDLAYF(layer) = first;
    job->work.pile(p).NDLAYL(layer) = last;
  }
  // Pile 1 as the listing hands it to the frame: one node at X, the next one
  // node spacing below, in the layer whose bottom lies below X.
  void singleNode(double X, int layer) {
    auto& s = job->work.pile(1);
    s.NODEDEP(1) = X;
    s.NODEDEP(2) = X + 10.0;
    for (int l = 1; l <= 2; ++l) layerNodes(1, l, l == layer ? 1 : 0, l >= layer ? 1 : 0);
  }
  // A constant set of depth factors for pile 1: pf 0.8, yf 1.25.
  void depthFactors() {
    auto& O = job->optin;
    O.RFNPT(1) = 2;
    O.RFDEP(1, 1) = 0.0;
    O.RFDEP(1, 2) = 200.0;
    O.RFPF(1, 1) = O.RFPF(1, 2) = 0.8;
    O.RFYF(1, 1) = O.RFYF(1, 2) = 1.25;
    job->opt.IRFDEP = 1;
    job->piles.PRFSET(1) = 1;
  }
  void vuggy() {
    auto& S = job->soil;
    S.LAYTYPE(1) = S.LAYTYPE(2) = 6;
    values(S.SLSTR, {200.0, 200.0, 200.0, 200.0});  // su = 100
  }

  void run(int IPILEM = 1) {
    mode.IPILEM = IPILEM;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) { PYGEN({*job, 1, s, {}}, mode, 1, a); });
  }
  void printMode(int npts, std::initializer_list<double> y = {}) {
    mode.kind = PyMode::Kind::Print;
    mode.KPYPRINT = 1;
    mode.io = &job->io;
    mode.NPYPTS = npts;
    mode.IPYREQ = 1;
    int k = 0;
    for (double v : y) job->optin.PPY(1, ++k) = v;
  }
  void plotMode(int npts, std::initializer_list<double> y = {}) {
    printMode(0);
    mode.kind = PyMode::Kind::Plot;
    mode.plot = &plotNode;
    mode.NPYPTS = npts;
    int k = 0;
    for (double v : y) job->optin.GRYVAL(++k) = v;
    plotNode.PLOTY.fill(kUnset);
    plotNode.PLOTP.fill(kUnset);
  }
  std::string echo() {
    job->io.closeAll();
    return test::readFile(dir / "job.echo");
  }
  std::string plot() {
    job->io.closeAll();
    return test::readFile(dir / "job.plt");
  }
};

class WeakRock : public Rock {};
class VuggyLimestone : public Rock {};

// ---- Weak rock: the curve --------------------------------------------------

// The ultimate resistance and the initial modulus of each node:
//   xr = X + 1e-8 - ZLTOP; xr <= 3 b = 36: pur = ar qur (b + 1.4 xr),
//   Kir = Er (100 + 400 xr / 36); deeper: pur = 10.4 ar sbar b, Kir = 500 Er.
// Layer 1: sbar = AVGSTR / 2 = 500 (qur 1000), ar 1, Er 10000.
// Layer 2: sbar the trapezoid mean of s over the layer's nodes from X = 60,
// s = 1025, 1075, 1125, 1175, 1225, so (1025 + s) / 2 (s is linear);
// ar 0.3333333171904087, Er 20000.
struct RockNode {
  int k;
  double pur, Kir, yA;
};
const RockNode kRockNodes[] = {
    // X 10: 1000 (12 + 1.399999976158142 * 10.00000001); 10000 (100 + 400 * 10.00000001 / 36)
    {2, 25999.999775581422, 2111111.112222222, 0.006211444259597466},
    // X 20: 1000 (12 + 1.4 * 20.00000001); 10000 (100 + 400 * 20.00000001 / 36)
    {3, 39999.99953716285, 3222222.223333333, 0.006277435406060635},
    // X 30
    {4, 53999.99929874427, 4333333.334444444, 0.006309647989612223},
    // X 40, xr > 36: 10.399999618530273 * 500 * 12; 500 * 10000
    {5, 62399.99771118164, 5000000.0, 0.006322114370646197},
    // X 50
    {6, 62399.99771118164, 5000000.0, 0.006322114370646197},
    // X 60, xr 5.00000001, sbar 1025: 0.3333333171904087 * 2050 * (12 + 1.4 * 5.00000001);
    // 20000 (100 + 400 * 5.00000001 / 36)
    {7, 12983.33263267341, 3111111.1133333337, 0.0014673615600802549},
    // X 70, xr 15.00000001, sbar 1050
    {8, 23099.998640755824, 5333333.335555554, 0.0015419154400149347},
    // X 80, xr 25.00000001, sbar 1075
    {9, 33683.33128495753, 7555555.557777776, 0.001602412903304692},
    // X 90, xr 35.00000001, sbar 1100
    {10, 44733.33056527852, 9777777.78, 0.001658686656324903},
    // X 100, xr 45.00000001 > 36, sbar 1125: 10.4 * 0.3333333171904087 * 1125 * 12; 500 * 20000
    {11, 46799.99601691969, 10000000.0, 0.001709637402324322},
};
// yA = ((pur / 2) / (yrm^0.25 Kir))^(4/3) with yrm = 0.006, e.g. node 2:
// (12999.9998878 / (0.278315768 * 2111111.11))^(4/3) = 0.0062114443.

// Three deflections at every node:
//   0.001 below yA everywhere: ES = Kir, PSOIL = -Kir 0.001;
//   0.030375 = 5.0625 yrm, beyond yA: p = (pur / 2) 5.0625^0.25 = 0.75 pur;
//   -0.2 = 33.3 yrm: (pur / 2) 33.3^0.25 = 1.2 pur is cut off at pur, and
//   the reaction is positive (Y below the soil movement 0).
TEST_F(WeakRock, ResistanceByDepthAndDeflection) {
  struct Run {
    double y;
    double pOverPur;  // 0 on the first branch
  };
  for (const Run r : {Run{0.001, 0.0}, Run{0.030375, 0.75}, Run{-0.2, 1.0}}) {
    SCOPED_TRACE(r.y);
    Y.fill(r.y);
    ES.fill(kUnset);
    run();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ES(1), 0.0);  // on the ground line
    for (const RockNode& n : kRockNodes) {
      const std::string at = "node " + std::to_string(n.k);
      if (r.pOverPur == 0.0) {
        EXPECT_EQ(ES(n.k), n.Kir) << at;
        expectClose(PSOIL(n.k), -n.Kir * 0.001, at);
      } else {
        const double p = r.pOverPur * n.pur;
        expectClose(ES(n.k), p / std::fabs(r.y), at);
        expectClose(PSOIL(n.k), r.y > 0.0 ? -p : p, at);
      }
    }
  }
  EXPECT_EQ(results(), "");
}

// On both sides of yA the two branches meet: below it ES = Kir exactly,
// just above it the secant of (pur / 2)(y / yrm)^0.25, which at yA is Kir yA.
TEST_F(WeakRock, BranchesMeetAtYA) {
  const RockNode& n = kRockNodes[0];  // node 2, X = 10
  Y(2) = n.yA * (1.0 - 1e-9);
  run();
  EXPECT_EQ(ES(2), n.Kir);
  Y(2) = n.yA * (1.0 + 1e-9);
  run();
  EXPECT_NEAR(ES(2), n.Kir, 1e-8 * n.Kir);
  EXPECT_LT(ES(2), n.Kir);
}

// On both sides of xr = 3 b = 36 in layer 1: nodes at X = 35.9999 and
// 36.0001 (node spacing 35.9999).  Shallow: pur = 1000 (12 + 1.4 * 35.99990001)
// = 62399.859, Kir = 10000 (100 + 400 * 35.99990001 / 36) = 4999988.89; deep:
// pur = 10.4 * 500 * 12 = 62399.998, Kir = 5000000: the same values to 6 digits.
// The head node at X = 0, 1e-8 into the rock: pur = 1000 (12 + 1.4e-8),
// qur b, and Kir = 10000 (100 + 400e-8 / 36) = 1000000.001111111, 100 Er.
TEST_F(WeakRock, DepthIntoTheRockAtThreeDiameters) {
  auto& s = job->work.pile(1);
  job->piles.PGROUND(1) = -5.0;
  s.NODEDEP(2) = 35.9999;
  s.NODEDEP(3) = 36.0001;
  layerNodes(1, 1, 1, 3);
  layerNodes(1, 2, 0, 0);
  for (double y : {0.001, 0.2}) {
    Y.fill(y);
    run();
    ASSERT_EQ(status, 0);
    if (y == 0.001) {
      expectClose(ES(1), 1000000.001111111);
      expectClose(ES(2), 4999988.89);
      EXPECT_EQ(ES(3), 5.0e6);
    } else {
      // 0.2 is 33.3 yrm: p = pur.
      EXPECT_NEAR(-PSOIL(1), 12000.0, 1e-3);
      expectClose(-PSOIL(2), 62399.85915569549);
      expectClose(-PSOIL(3), 62399.99771118164);
    }
  }
}

// PFAC 0.5 and YFAC 2 of pile 2, depth factors pf 0.8 and yf 1.25 of pile
// 1: below yA the modulus stays Kir while the reaction is 0.5 * 0.8 Kir y;
// beyond it the secant takes each factor once, ES = 0.5 * 0.8 p / (y * 2 * 1.25).
// In analysis the multipliers are pile 1's own: 0.5 and 2 there too.
TEST_F(WeakRock, MultipliersLeaveTheInitialModulus) {
  depthFactors();
  for (int p : {1, 2}) {
    job->piles.PFAC(p) = 0.5;
    job->piles.YFAC(p) = 2.0;
  }
  Y(2) = 0.001;    // node 2 below yA
  Y(3) = 0.030375; // node 3 beyond: p = 0.75 * 39999.99953716285
  run();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ES(2), kRockNodes[0].Kir);
  expectClose(PSOIL(2), -0.4 * kRockNodes[0].Kir * 0.001);
  const double p3 = 0.75 * kRockNodes[1].pur;
  expectClose(ES(3), 0.4 * p3 / (0.030375 * 2.5));
  expectClose(PSOIL(3), -0.4 * p3);
}

// The running sums, static and cyclic alike.  Layer 1: its first node (on
// the ground line) is skipped; nodes 2 to 6 add 10 pur each and the last
// one also (55 - 50) pur.  Layer 2: its first node adds nothing, nodes 8 to
// 11 add 10 pur and the last one also (150 - 100) pur.
TEST_F(WeakRock, RunningSumsOfTheLayers) {
  const auto pur = [](int k) { return kRockNodes[k - 2].pur; };
  const double sum1 = 10.0 * pur(2) + 10.0 * pur(3) + 10.0 * pur(4) + 10.0 * pur(5) + 15.0 * pur(6);
  const double sum2 = 10.0 * pur(8) + 10.0 * pur(9) + 10.0 * pur(10) + 60.0 * pur(11);
  Y.fill(0.01);
  for (std::int32_t KCYCLIC : {1, 0}) {
    job->ctl.KCYCLIC = KCYCLIC;
    run();
    ASSERT_EQ(status, 0);
    expectClose(job->work.pile(1).LAYPUSUM(1), sum1);
    expectClose(job->work.pile(1).LAYPUSUM(2), sum2);
  }
  // A deeper layer holding one node, X = 90: its sum is the part of the
  // layer below the node, (150 - 90) pur with sbar = s = 1175 at the layer's
  // first node: 60 * 0.3333333171904087 * 2350 * (12 + 1.4 * 35.00000001).
  layerNodes(1, 2, 10, 10);
  run();
  expectClose(job->work.pile(1).LAYPUSUM(2), 60.0 * 47783.33037654751);
}

// In the output modes the mean strength of a deeper layer is the mean of
// the layer top's and the node's: (1000 + 1125) / 2 = 1062.5 at X = 80, not
// the analysis's trapezoid mean from the first node (1075).  At y = 0.2
// (33.3 yrm) the point is pur = 0.3333333171904087 * 2125 * (12 + 1.4 * 25.00000001).
TEST_F(WeakRock, OutputModesTakeTheMeanOfLayerTopAndNode) {
  singleNode(80.0, 2);
  plotMode(1, {0.2});
  run();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(plotNode.PLOTY(1), 0.2);
  expectClose(plotNode.PLOTP(1), 33291.66464210919);
}

// ---- Weak rock: status and data errors --------------------------------------

// Zero strength throughout layer 2: its first node (X = 60) passes with
// pur = 0, so p = 0 and ES = 0 at any deflection, 0 included; the second
// writes the warning to the echo file and the run log and ends with status
// 21.  The later nodes are not visited and the ground-line clearing is
// skipped.
TEST_F(WeakRock, ZeroStrengthAfterTheFirstNodeEndsWithStatus21) {
  values(job->soil.SLSTR, {1000.0, 1000.0, 0.0, 0.0});
  Y.fill(0.001);
  Y(7) = 0.0;
  run();
  EXPECT_EQ(status, quorl::status::WEAK_ROCK_NO_STRENGTH);
  EXPECT_EQ(ES(2), kRockNodes[0].Kir);  // layer 1 as before
  EXPECT_EQ(ES(7), 0.0);
  EXPECT_EQ(PSOIL(7), 0.0);
  EXPECT_EQ(ES(8), 0.0);  // cleared before its curve
  EXPECT_EQ(ES(9), kUnset);
  const std::string warning = "\n" + blanks(7) + "--------------------WARNING----------------------\n" + blanks(7) +
                              "THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK \n" + blanks(7) +
                              "ACCORDING TO THE INPUT DATA.\n" + blanks(7) +
                              "PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
  EXPECT_EQ(echo(), warning);
  EXPECT_EQ(runLog(), warning);
  // Its message at the end of the run.
  const auto* m = quorl::status::messageOf(status);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->line1, "    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO");
}

// Values the curve cannot use end the run with status 49 and name the
// layer, the value and the node.  The ground line 5 above the head, so that
// the head node (X = 0) is the layer's first node and a negative strength
// reaches the check there (at a later node it is a zero strength, 21).
TEST_F(WeakRock, ValuesOutsideTheirRangeAreDataErrors) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::string line1;
    std::string line2;
  };
  // Curve c of the profile: v1 in layer 1, v2 in layer 2.
  const auto set = [this](model::ProfileCurve model::SoilTables::*c, double v1, double v2) {
    return [=, this] { values(job->soil.*c, {v1, v1, v2, v2}); };
  };
  using S = model::SoilTables;
  const std::string in1 = "    WEAK ROCK OF SOIL LAYER 1 HAS ", where = "    SOIL LAYERS, WEAK ROCK: ";
  const Case cases[] = {
      {"krm 0", set(&S::SLE50, 0.0, 0.0005), in1 + "KRM = 0.0000 AT X = 0.0000 IN",
       where + "KRM (THE STRAIN COLUMN) MUST BE GREATER THAN 0"},
      {"krm 0 in layer 2", set(&S::SLE50, 0.0005, 0.0), "    WEAK ROCK OF SOIL LAYER 2 HAS KRM = 0.0000 AT X = 60.000 IN",
       where + "KRM (THE STRAIN COLUMN) MUST BE GREATER THAN 0"},
      {"negative Er", set(&S::SLER, -100.0, 20000.0), in1 + "ROCK MODULUS ER = -100.00 AT X = 0.0000 IN",
       where + "THE ROCK MODULUS MUST NOT BE NEGATIVE"},
      {"RQD above 150", set(&S::SLJ, 160.0, 100.0), in1 + "RQD = 160.00 PERCENT AT X = 0.0000 IN",
       where + "THE RQD MUST BE BELOW 150 PERCENT (THE STRENGTH REDUCTION 1 - RQD / 150 MUST NOT BE NEGATIVE)"},
      {"negative strength", set(&S::SLSTR, -1000.0, 2000.0),
       in1 + "A MEAN COMPRESSIVE STRENGTH OF -1000.0 AT X = 0.0000 IN",
       where + "THE COMPRESSIVE STRENGTH MUST NOT BE NEGATIVE"},
      {"no diameter",
       [this] {
         job->SECTAB.SDTOP(1, 1) = 0.0;
         job->SECTAB.SDBOT(1, 1) = 0.0;
       },
       in1 + "A PILE DIAMETER OF 0.0000 AT X = 0.0000 IN", where + "THE P-Y CURVE NEEDS A PILE DIAMETER GREATER THAN 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    job->piles.PGROUND(1) = -5.0;
    c.change();
    Y.fill(0.01);
    run();
    EXPECT_EQ(status, quorl::status::DATA_ERROR);
    EXPECT_EQ(job->faultDetail, (std::vector<std::string>{c.line1, c.line2}));
    for (int k = 1; k <= 11; ++k) {
      if (ES(k) != kUnset) {
        EXPECT_TRUE(std::isfinite(ES(k))) << k;
      }
    }
  }
}

// The strength reduction 1 - RQD / 150 takes any RQD below 150 percent, also
// one above 100 or below 0: the layer's running sum (h pur at every node but
// the first, pur linear in the reduction) is that of RQD 0 times the
// reduction, 1 - RQD * 0.006666666828095913 (1/150 in single precision).
TEST_F(WeakRock, StrengthReductionTakesAnyRqdBelow150) {
  const double rqd0 = 10.0 * 25999.999775581422 + 10.0 * 39999.99953716285 + 10.0 * 53999.99929874427 +
                      10.0 * 62399.99771118164 + 15.0 * 62399.99771118164;
  for (const double RQD : {120.0, 149.0, -30.0}) {
    SCOPED_TRACE(RQD);
    fresh();
    values(job->soil.SLJ, {RQD, RQD, 100.0, 100.0});
    Y.fill(0.01);
    run();
    ASSERT_EQ(status, 0);
    const double alphar = 1.0 - RQD * 0.006666666828095913;
    EXPECT_NEAR(job->work.pile(1).LAYPUSUM(1), alphar * rqd0, 1e-9 * rqd0);
  }
}

// A zero rock modulus is the limit of a vanishing stiffness: Kir = 0, yA
// infinite, p = Kir y = 0 at every deflection and ES = 0, never 0/0.
TEST_F(WeakRock, ZeroRockModulusGivesNoResistance) {
  values(job->soil.SLER, {0.0, 0.0, 20000.0, 20000.0});
  for (double y : {0.0, 1e-20, 0.01, 5.0}) {
    SCOPED_TRACE(y);
    Y.fill(y);
    run();
    ASSERT_EQ(status, 0);
    for (int k = 2; k <= 6; ++k) {
      EXPECT_EQ(ES(k), 0.0) << k;
      EXPECT_EQ(PSOIL(k), 0.0) << k;
    }
    expectClose(job->work.pile(1).LAYPUSUM(1), 10.0 * 25999.999775581422 + 10.0 * 39999.99953716285 +
                                                   10.0 * 53999.99929874427 + 10.0 * 62399.99771118164 +
                                                   15.0 * 62399.99771118164);
  }
}

// ---- Weak rock: print and plot modes ----------------------------------------

// The header of a weak-rock node on the echo file, English units.
std::string rockHeader(const std::string& values) {
  return "\n\n" + blanks(14) + "DEPTH" + blanks(5) + "DIAM" + blanks(7) + "C" + blanks(8) + " PU " + blanks(3) +
         "GAMMA AVG" + blanks(6) + "E50\n" + blanks(16) + "FT" + blanks(7) + "IN" + blanks(4) +
         "LBS/IN**2 LBS/IN**3 LBS/FT**3\n" + values + "\n" + blanks(37) + "Y" + blanks(19) + "P\n" + blanks(37) +
         "IN" + blanks(16) + "LBS/IN\n";
}

// The listing's node at X = 80 in layer 2: z = 80 (6.67 FT), b = 12, s =
// 1125, pur = 33291.66 (sbar 1062.5, see above), mean unit weight 0.04 =
// 69.12 per cubic foot, krm 0.0005.  Points at 0.001 (p = Kir 0.001 =
// 7555.56, Kir = 20000 (100 + 400 * 25.00000001 / 36)) and 0.2 (p = pur).
TEST_F(WeakRock, PrintModeWritesTheHeaderAndThePoints) {
  singleNode(80.0, 2);
  printMode(2, {0.001, 0.2});
  run();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(echo(), rockHeader(blanks(10) + "      6.67" + "    12.000" + "  0.11E+04" + "  0.33E+05" +
                               "  0.69E+02" + "   0.500E-03") +
                        blanks(21) + right("0.100E-02", 20) + right("0.756E+04", 20) + "\n" + blanks(21) +
                        right("0.200E+00", 20) + right("0.333E+05", 20) + "\n");
  // Plot file: the depth first, then each point 1P,2(2X,G15.8).
  EXPECT_EQ(plot(), " 80\n" + blanks(2) + " 1.00000000E-03" + blanks(2) + "  7555.5556    \n" + blanks(2) +
                        " 0.20000000    " + blanks(2) + "  33291.665    \n");
}

// SI units: the depth in metres, the diameter in millimetres (b = 12 read
// as metres), the unit weight as given.
TEST_F(WeakRock, PrintModeHeaderInSIUnits) {
  job->opt.IUNITS = 2;
  report::UNITLABEL(*job, -1);
  singleNode(80.0, 2);
  printMode(-1);
  run();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(echo(), "\n\n" + blanks(14) + "DEPTH" + blanks(5) + "DIAM" + blanks(7) + "C" + blanks(8) + " PU " +
                        blanks(3) + "GAMMA AVG" + blanks(6) + "E50\n" + blanks(16) + " M" + blanks(7) + "MM" +
                        blanks(4) + " KN/ M**2  KN/ M**3  KN/ M**3\n" + blanks(10) + "     80.00" + " 12000.000" +
                        "  0.11E+04" + "  0.33E+05" + "  0.40E-01" + "   0.500E-03\n" + blanks(37) + "Y" +
                        blanks(19) + "P\n" + blanks(37) + " M" + blanks(16) + " KN/ M\n");
  EXPECT_EQ(plot(), " 80\n");
}

// Plot mode without a deflection list: the 17 points yrm times 0.0005 ..
// 12, output with YFAC 2 and PFAC 0.5 of pile 2; the header goes to the
// echo file and the depth to the plot file, no point is printed.  Node
// X = 10: Kir 2111111.11, yA 0.00621, pur 26000.
TEST_F(WeakRock, PlotModeDefaultSchedule) {
  singleNode(10.0, 1);
  job->piles.PFAC(2) = 0.5;
  job->piles.YFAC(2) = 2.0;
  plotMode(0);
  run(2);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(plotNode.KPLTTYP, 9);
  EXPECT_EQ(plotNode.KPLTSOIL, 1);
  EXPECT_EQ(plotNode.PLTDEPTH, 10.0);
  const RockNode& n = kRockNodes[0];
  struct Point {
    int k;
    double y, p;
  };
  const Point points[] = {
      {1, 0.006 * 0.0005000000237487257, n.Kir * 0.006 * 0.0005000000237487257},
      {14, 0.006, n.Kir * 0.006},                      // y = yrm < yA
      {15, 0.024, n.pur / 2.0 * std::sqrt(2.0)},       // (4)^0.25
      {17, 0.072, n.pur / 2.0 * 1.8612097182041991},   // 12^0.25
  };
  for (const Point& pt : points) {
    expectClose(plotNode.PLOTY(pt.k), 2.0 * pt.y, std::to_string(pt.k));
    expectClose(plotNode.PLOTP(pt.k), 0.5 * pt.p, std::to_string(pt.k));
  }
  EXPECT_EQ(plotNode.PLOTY(18), kUnset);
  EXPECT_EQ(echo(), rockHeader(blanks(10) + "      0.83" + "    12.000" + "  0.50E+03" + "  0.26E+05" + "  0.69E+02" +
                               "   0.500E-03"));
  EXPECT_EQ(plot(), " 10\n");
}

// No cap pass: with an embedded cap the head node (within the cap) takes
// its curve with the section diameter, and the cap resistance is not
// stored.  X = 0, 1e-8 into the rock: Kir = 10000 (100 + 400e-8 / 36) =
// 1000000.001111111.
TEST_F(WeakRock, HasNoCapPass) {
  job->opt.ICAPOPT = 1;
  job->capin.CAPTHK = 20.0;
  job->capin.CAPWID = 100.0;
  job->piles.PGROUND(1) = -30.0;
  job->work.pile(1).CAPPDAT(2) = 55.0;
  Y.fill(0.001);
  for (bool capPile : {false, true}) {
    mode.capPile = capPile;
    run();
    ASSERT_EQ(status, 0);
    expectClose(ES(1), 1000000.001111111);
    EXPECT_EQ(ES(2), kRockNodes[0].Kir);
    EXPECT_EQ(job->work.pile(1).CAPPDAT(2), 55.0);
  }
}

// Eight piles with their own heads, ground lines and deflections at once:
// the running mean of each layer visit stays the pile's own.
TEST_F(WeakRock, ParallelCallsGiveTheSerialResult) {
  constexpr int kPiles = 8;
  job->piles.NPILES = kPiles;
  for (int p = 1; p <= kPiles; ++p) {
    pile(p, -2.0 * p, 1.0 * p);
    layerNodes(p, 1, 1, 6);
    layerNodes(p, 2, 7, 11);
  }
  const auto prepare = [](pile::PileWork& w, int p) {
    for (int k = 1; k <= 11; ++k) w.Y(k) = 0.0005 * k * (1 + p % 3);
    w.ES.fill(kUnset);
    w.PSOIL.fill(kUnset);
  };
  const PyMode analysis = PyMode::forAnalysis();
  std::vector<NodeVec> serial(kPiles + 1);
  for (int p = 1; p <= kPiles; ++p) {
    pile::PileWork& w = pile::work(job->work, 0);
    prepare(w, p);
    PyArrays arrays = arraysOf(w);
    PYGEN({*job, p, job->work.pile(p), {}}, analysis, 1, arrays);
    ASSERT_FALSE(job->work.pile(p).diag.failed());
    serial[static_cast<std::size_t>(p)] = w.ES;
  }
  for (int round = 0; round < 10; ++round) {
    std::vector<NodeVec> parallel(kPiles + 1);
    std::int32_t loopStatus = 0;
    test::intoStatus(loopStatus, pile::forEachPile(*job, 1, kPiles, 8,
                      [&](const model::Job& J, int p, model::PileState& s, pile::PileWork& w) {
                        prepare(w, p);
                        PyArrays arrays = arraysOf(w);
                        PYGEN({J, p, s, {}}, analysis, 1, arrays);
                        parallel[static_cast<std::size_t>(p)] = w.ES;
                      }));
    ASSERT_EQ(loopStatus, 0);
    for (int p = 1; p <= kPiles; ++p)
      for (int k = 1; k <= 11; ++k)
        ASSERT_EQ(parallel[static_cast<std::size_t>(p)](k), serial[static_cast<std::size_t>(p)](k)) << p << " " << k;
  }
}

// ---- Vuggy limestone ---------------------------------------------------------

// b = 12, su = 100, mean unit weight 0.04:
//   k1 = 200000, yA = 0.0004 * 12 = 0.004799999878741801, pA = k1 yA = 959.9999757483602,
//   yB = yA + (1200 - pA) / 10000 = 0.028800002303905784 (0.0024 b), where p = 1200,
//   beyond yB p = 3.38 * 0.04 * 12 = 1.6224000549316409.
TEST_F(VuggyLimestone, CurveBranches) {
  vuggy();
  struct Case {
    double y, p, es;
  };
  const Case cases[] = {
      {0.0, 0.0, 200000.0},          // below TOL14: k1 / YFAC
      {1e-15, 2e-10, 200000.0},      // the same rule, p = k1 y
      {0.001, 200.0, 200000.0},      // first branch
      {0.0047, 940.0, 200000.0},     // just below yA
      {0.0049, 960.9999769609421, 960.9999769609421 / 0.0049},  // pA + 10000 (0.0049 - yA)
      {0.02, 1111.9999769609421, 1111.9999769609421 / 0.02},
      {0.028800002303905784, 1200.0, 1200.0 / 0.028800002303905784},  // at yB: su b
      {0.0289, 1.6224000549316409, 1.6224000549316409 / 0.0289},      // beyond: the jump
      {0.5, 1.6224000549316409, 1.6224000549316409 / 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Y.fill(-c.y);
    run();
    ASSERT_EQ(status, 0);
    expectClose(ES(2), c.es);
    expectClose(PSOIL(2), c.p);
    expectClose(ES(7), c.es);  // the curve does not depend on depth
  }
}

// PFAC 0.5, YFAC 2, depth factors 0.8 and 1.25: below TOL14 ES = k1 / YFAC
// pf / yf = 200000 / 2 * 0.64 = 64000; on the curve 0.5 * 0.8 p / (y * 2 *
// 1.25), at 0.001: 0.4 * 200 / 0.0025 = 32000, reaction 0.4 * 200.
TEST_F(VuggyLimestone, MultipliersAndDepthFactorsApplyOnce) {
  vuggy();
  depthFactors();
  job->piles.PFAC(1) = 0.5;
  job->piles.YFAC(1) = 2.0;
  Y(2) = 0.0;
  Y(3) = 0.001;
  run();
  ASSERT_EQ(status, 0);
  expectClose(ES(2), 64000.0);
  EXPECT_EQ(PSOIL(2), 0.0);
  expectClose(ES(3), 32000.0);
  expectClose(PSOIL(3), -80.0);
}

// A vuggy limestone layer contributes nothing to the running sums.
TEST_F(VuggyLimestone, RunningSumStaysZero) {
  vuggy();
  job->piles.PGROUND(1) = -20.0;  // the head below the ground: layer 1 would start a sum
  job->work.pile(1).LAYPUSUM(1) = job->work.pile(1).LAYPUSUM(2) = 5.0;
  Y.fill(0.1);
  run();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->work.pile(1).LAYPUSUM(1), 0.0);
  EXPECT_EQ(job->work.pile(1).LAYPUSUM(2), 0.0);
}

// Without strength the curve is the limit of the formulas: 0 up to yB =
// yA + (b - 2000 yA) / 100 = 0.028800002303905784, the 0.0024 b of any
// strength, and 3.38 * 0.04 * 12 beyond; ES = k1 / YFAC = 0 at y = 0.
TEST_F(VuggyLimestone, ZeroStrengthIsTheLimitOfTheCurve) {
  vuggy();
  values(job->soil.SLSTR, {0.0, 0.0, 0.0, 0.0});
  struct Case {
    double y, p;
  };
  for (const Case c : {Case{0.0, 0.0}, Case{0.001, 0.0}, Case{0.0288, 0.0}, Case{0.0289, 1.6224000549316409}}) {
    SCOPED_TRACE(c.y);
    Y.fill(c.y);
    run();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ES(2), c.y == 0.0 ? 0.0 : c.p / c.y);
    expectClose(-PSOIL(2), c.p);
  }
  // The default schedule spans the same yB: 17 points, the last one the
  // only one beyond yB.
  singleNode(10.0, 1);
  plotMode(0);
  run();
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(plotNode.PLOTP(k), 0.0) << k;
  expectClose(plotNode.PLOTP(17), 1.6224000549316409);
}

TEST_F(VuggyLimestone, NegativeStrengthOrUnitWeightIsADataError) {
  vuggy();
  values(job->soil.SLSTR, {-200.0, -200.0, 200.0, 200.0});
  Y.fill(0.01);
  run();
  EXPECT_EQ(status, quorl::status::DATA_ERROR);
  EXPECT_EQ(job->faultDetail,
            (std::vector<std::string>{"    VUGGY LIMESTONE OF SOIL LAYER 1 HAS A COMPRESSIVE STRENGTH OF -200.00 AT X = 10.000 IN",
                                      "    SOIL LAYERS, VUGGY LIMESTONE: THE COMPRESSIVE STRENGTH MUST NOT BE NEGATIVE"}));
  fresh();
  vuggy();
  values(job->soil.SLGAM, {-0.04, -0.04, 0.04, 0.04});
  Y.fill(0.01);
  run();
  EXPECT_EQ(status, quorl::status::DATA_ERROR);
  EXPECT_EQ(job->faultDetail,
            (std::vector<std::string>{"    VUGGY LIMESTONE OF SOIL LAYER 1 HAS A MEAN UNIT WEIGHT OF -4.0000E-02 AT X = 10.000 IN",
                                      "    SOIL LAYERS, VUGGY LIMESTONE: THE UNIT WEIGHT MUST NOT BE NEGATIVE"}));
}

// The listing of a node at X = 10 (z 0.83 FT, b 12, su 100) with three
// deflections: 0.002 (p = 400), 0.02 (1112.00) and 0.05 (1.6224), the
// frame's PRTREAL(20, 5) records on the echo file after the header, and
// 1P,1X,2(G15.8,2X) on the plot file after the depth.
TEST_F(VuggyLimestone, PrintModeWritesTheHeaderAndThePoints) {
  vuggy();
  singleNode(10.0, 1);
  printMode(3, {0.002, 0.02, 0.05});
  run();
  ASSERT_EQ(status, 0);
  const auto point = [](const std::string& y, const std::string& p) {
    return blanks(21) + right(y, 20) + right(p, 20) + " \n";
  };
  EXPECT_EQ(echo(), "\n" + blanks(10) + "DEPTH BELOW GS" + blanks(5) + "DIAM" + blanks(8) + "C\n" + blanks(16) + "FT" +
                        blanks(12) + "IN" + blanks(5) + "LBS/IN**2\n" + blanks(10) + "      0.83" + blanks(5) +
                        "    12.000" + "   0.1E+03\n" + blanks(38) + "Y" + blanks(19) + "P\n" + blanks(38) + "IN" +
                        blanks(15) + "LBS/IN\n" + point("2.00000E-03", "400.000") + point("0.0200000", "1112.00") +
                        point("0.0500000", "1.62240"));
  EXPECT_EQ(plot(), " 10\n  2.00000000E-03    400.00000    \n  2.00000000E-02    1112.0000    \n"
                    "  5.00000000E-02    1.6224001    \n");
}

// Plot mode without a list: y = (k - 1) yB / 15; the first point is 0 with
// p = 0, the 16th at yB is su b = 1200 and the 17th, 16/15 yB, the only one
// on the last branch.  The curve type is 6, and the header is written.
TEST_F(VuggyLimestone, PlotModeDefaultSchedule) {
  vuggy();
  singleNode(10.0, 1);
  plotMode(0);
  run();
  ASSERT_EQ(status, 0);
  const double yB = 0.028800002303905784;
  for (int k = 1; k <= 17; ++k) expectClose(plotNode.PLOTY(k), (k - 1) * yB / 15.0, std::to_string(k));
  EXPECT_EQ(plotNode.PLOTP(1), 0.0);
  expectClose(plotNode.PLOTP(2), 200000.0 * yB / 15.0);  // 0.00192 < yA
  expectClose(plotNode.PLOTP(16), 1200.0);
  expectClose(plotNode.PLOTP(17), 1.6224000549316409);
  EXPECT_EQ(plotNode.KPLTTYP, 6);
  EXPECT_NE(echo().find("DEPTH BELOW GS"), std::string::npos);
  EXPECT_EQ(plot(), " 10\n");
}

}  // namespace
}  // namespace quorl::soil
