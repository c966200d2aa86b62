// The p-y curve frame (PYGEN and the node loop) with its elastic subgrade
// (soil type 12): moduli and reactions at the nodes of one pile in analysis,
// the multipliers and the depth factors, the ground line, the layers that
// are skipped, the soil types without a model, soil movement, the records
// of the print mode and the points of the plot mode, and calls for several
// piles at once.
//
// Every expected value is worked by hand from the fixture's numbers:
// p = k b y below the cut-off y = s / k and p = s b above it, ES = PFAC p /
// (y YFAC), ES = k b / YFAC at y = 0.
#include <gtest/gtest.h>

#include <omp.h>

#include <cstddef>
#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/pyframe.hpp"
#include "pile/pile_loop.hpp"
#include "soil/soil_test_support.hpp"
#include "support/loop_status.hpp"
#include "support/serial_calls.hpp"

namespace quorl::soil {
namespace {

using unit::ECHOFILE;
using unit::PLOTFILE;

// What the caller left in an output array before the call.
constexpr double kUnset = -777.0;

// One pile property: 100 long in 10 segments (nodes every 10), one section
// of diameter 12.  Property 2 has 4 segments and diameter 30; no pile of
// these tests uses it, so a frame that read it would show.
//
// Soil: two elastic layers, 0 to 50 and 50 to 150 (English units, pounds
// and inches).  k runs from 100 to 200 in layer 1 (k = 100 + 2 X) and is
// 300 in layer 2; at X = 50 the modulus is the mean of the two layers'
// values, 250, and the strength the lower layer's.  The strength (the
// largest stress transfer) is 0 unless a test sets it.
class PyFrame : public test::SoilJob {
 protected:
  NodeVec Y, ES, SMOVA, SMOVB, PMOVE, PSOIL;
  PyArrays a{Y, ES, SMOVA, SMOVB, PMOVE, PSOIL};
  std::int32_t status = 0;
  PyMode mode;          // analysis unless a test chooses an output mode
  PyPlotNode plotNode;  // what plot mode keeps of a node

  void SetUp() override {
    SoilJob::SetUp();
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
    R.PRLEN(2) = 100.0;
    R.PRINC(2) = 4;
    R.PRNSEC(2) = 1;
    R.PRTYPE(2) = 1;
    auto& T = job->SECTAB;
    for (int prop : {1, 2}) {
      T.SXTOP(prop, 1) = 0.0;
      T.SXBOT(prop, 1) = 100.0;
      T.SXTOP(prop, 2) = 120.0;
      T.SEMOD(prop, 1) = 29e6;
    }
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = 12.0;
    T.SDTOP(2, 1) = T.SDBOT(2, 1) = 30.0;

    auto& S = job->soil;
    S.NLAYWK = 2;
    S.LAYTYPE(1) = S.LAYTYPE(2) = 12;
    S.ZLTOP(1) = 0.0;
    S.ZLBOT(1) = 50.0;
    S.ZLTOP(2) = 50.0;
    S.ZLBOT(2) = 150.0;
    S.ZLTOP(3) = 150.0;
    depths({0.0, 50.0, 50.0, 150.0});
    values(S.SLK, {100.0, 200.0, 300.0, 300.0});
    values(S.SLSTR, {0.0, 0.0, 0.0, 0.0});

    job->piles.NPILES = 2;
    pile(1, 0.0, 0.0);
    pile(2, 0.0, 0.0);
    layerNodes(1, 1, 1, 5);   // X = 0 .. 40
    layerNodes(1, 2, 6, 11);  // X = 50 .. 100

    for (NodeVec* v : {&Y, &ES, &SMOVA, &SMOVB, &PMOVE, &PSOIL}) v->fill(kUnset);
    SMOVA.fill(0.0);
    SMOVB.fill(0.0);
  }

  // Strength s of layer 1 and of layer 2.
  void strength(double s1, double s2) { values(job->soil.SLSTR, {s1, s1, s2, s2}); }

  // Pile p of property 1 with its head at xhead and the ground pground
  // below it; nodes every 10 from the head, no multipliers.
  void pile(int p, double xhead, double pground, int prop = 1) {
    auto& P = job->piles;
    P.XHEAD(p) = xhead;
    P.XPILE(p) = xhead;
    P.PGROUND(p) = pground;
    P.PPROP(p) = prop;
    P.PFAC(p) = 1.0;
    P.YFAC(p) = 1.0;
    P.PRFSET(p) = 0;
    for (int k = 1; k <= job->props.PRINC(prop) + 1; ++k) job->work.pile(p).NODEDEP(k) = xhead + 10.0 * (k - 1);
    job->nodes.HINC(prop) = 10.0;
  }
  void layerNodes(int p, int layer, int first, int last) {
    job->work.pile(p).NDLAYF(layer) = first;
    job->work.pile(p).NDLAYL(layer) = last;
  }
  void deflections(const std::vector<double>& y) {
    int k = 0;
    for (double v : y) Y(++k) = v;
  }

  // The frame on the rows of pile IPILE, on the calling thread.
  void run(int IPILE = 1, int IPILEM = 1, int IPROP = 1) {
    mode.IPILEM = IPILEM;
    test::onPile(*job, job->work.pile(IPILE), status,
                 [&](model::PileState& s) { PYGEN({*job, IPILE, s, {}}, mode, IPROP, a); });
  }

  // The output modes.
  void printMode() {
    ASSERT_TRUE(job->io.open(ECHOFILE, (dir / "job.echo").string()));
    ASSERT_TRUE(job->io.open(PLOTFILE, (dir / "job.plt").string()));
    mode.kind = PyMode::Kind::Print;
    mode.KPYPRINT = 1;
    mode.io = &job->io;
  }
  void plotMode() {
    printMode();
    mode.kind = PyMode::Kind::Plot;
    mode.plot = &plotNode;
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

// The same fixture for the checks that belong to the elastic subgrade
// itself rather than to the frame.
class ElasticSubgrade : public PyFrame {};

// Nodes 1 .. expected.size() of v against the expected values.
void expectNodes(const NodeVec& v, const std::vector<double>& expected, const char* what) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    EXPECT_DOUBLE_EQ(v(k), expected[i]) << what << " at node " << k;
  }
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string right(const std::string& s, std::size_t w) { return blanks(w - s.size()) + s; }

// ---- Analysis --------------------------------------------------------------

// s = 0: the line has no cut-off; ES = k b at every node below the ground
// line, at y = 0 too (no multipliers here).  The head node lies on the
// ground line and gets no curve.  PSOIL = -k b Y.
TEST_F(ElasticSubgrade, LineWithoutCutOffGivesKbAtEveryNode) {
  deflections({0.3, 0.1, -0.2, 0.0, 0.5, 0.1, -1.5, 2.0, 1e-20, -0.75, 4.0});
  job->work.pile(1).LAYPUSUM(1) = job->work.pile(1).LAYPUSUM(2) = 5.0;
  job->work.pile(1).CAPPDAT(1) = 99.0;
  run();
  EXPECT_EQ(status, 0);
  // k at X = 10 .. 40: 120 140 160 180; at 50 the mean 250; below 300.  b = 12.
  expectNodes(ES, {0.0, 1440.0, 1680.0, 1920.0, 2160.0, 3000.0, 3600.0, 3600.0, 3600.0, 3600.0, 3600.0}, "ES");
  expectNodes(PSOIL, {kUnset, -144.0, 336.0, 0.0, -1080.0, -300.0, 5400.0, -7200.0, -3600.0e-20, 2700.0, -14400.0},
              "PSOIL");
  // Without soil movement PMOVE is not written.
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(PMOVE(k), kUnset) << k;
  EXPECT_EQ(job->work.pile(1).CAPPDAT(1), 0.0);
  EXPECT_EQ(job->work.pile(1).LAYPUSUM(1), 0.0);
  EXPECT_EQ(job->work.pile(1).LAYPUSUM(2), 0.0);
  EXPECT_EQ(job->work.pile(1).LAYEQD(2), 0.0);
  EXPECT_EQ(ES(12), kUnset);  // beyond the tip
  EXPECT_EQ(results(), "");
}

// s = 20 in layer 1, 60 in layer 2: p = k b y up to y = s / k, then s b.
TEST_F(ElasticSubgrade, StressCutOffHoldsTheResistanceAtSb) {
  strength(20.0, 60.0);
  struct Node {
    int k;
    double y, es, psoil;
  };
  const Node nodes[] = {
      {2, 0.1, 1440.0, -144.0},  // k 120, s/k 1/6: on the line
      {3, -0.5, 480.0, 240.0},   // k 140: cut off at 20 * 12 = 240, ES = 240 / 0.5
      {4, 0.125, 1920.0, -240.0},  // k 160: y = s/k exactly, both branches give 240
      {5, 1.0, 240.0, -240.0},   // k 180
      {6, 0.5, 1440.0, -720.0},  // X = 50: k 250, s of the lower layer 60: 720 / 0.5
      {7, 0.1, 3600.0, -360.0},  // k 300, s/k 0.2
      {8, 0.4, 1800.0, -720.0},
      {9, -2.0, 360.0, 720.0},
      {10, 0.0, 3600.0, 0.0},  // y = 0: the initial slope k b
      {11, 8.0, 90.0, -720.0},
  };
  for (const Node& n : nodes) Y(n.k) = n.y;
  Y(1) = 0.2;
  for (int KCYCLIC : {1, 0, 2}) {
    SCOPED_TRACE(KCYCLIC);
    job->ctl.KCYCLIC = KCYCLIC;
    job->work.pile(1).LAYPUSUM(1) = job->work.pile(1).LAYPUSUM(2) = 5.0;
    ES.fill(kUnset);
    PSOIL.fill(kUnset);
    run();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ES(1), 0.0);
    for (const Node& n : nodes) {
      EXPECT_DOUBLE_EQ(ES(n.k), n.es) << "node " << n.k;
      EXPECT_DOUBLE_EQ(PSOIL(n.k), n.psoil) << "node " << n.k;
    }
    // The elastic subgrade adds nothing to the running sum of its layers.
    EXPECT_EQ(job->work.pile(1).LAYPUSUM(1), 0.0);
    EXPECT_EQ(job->work.pile(1).LAYPUSUM(2), 0.0);
  }
  // Just beyond s/k the resistance is s b itself, not the line's value.
  Y(4) = 0.125 * (1.0 + 1e-7);
  run();
  EXPECT_DOUBLE_EQ(PSOIL(4), -240.0);
  EXPECT_DOUBLE_EQ(ES(4), 240.0 / Y(4));
}

// PFAC 0.75, YFAC 1.25 on pile 1.  In analysis the multipliers are the
// pile's own, whatever the last argument names (pile 2 has others).  At
// y = 0 ES = k b / YFAC, without PFAC; any other deflection, however small,
// takes the secant with both.
TEST_F(PyFrame, MultipliersScaleTheSecantAndTheReaction) {
  strength(20.0, 60.0);
  job->piles.PFAC(1) = 0.75;
  job->piles.YFAC(1) = 1.25;
  job->piles.PFAC(2) = 0.1;
  job->piles.YFAC(2) = 4.0;
  struct Node {
    int k;
    double y, es, psoil;
  };
  const Node nodes[] = {
      {2, 0.15, 864.0, -162.0},     // p = 1440 * 0.15 = 216: 0.75 * 216 / (0.15 * 1.25)
      {3, -0.5, 288.0, 180.0},      // cut off: 0.75 * 240 / (0.5 * 1.25)
      {4, 0.0, 1536.0, 0.0},        // 1920 / 1.25
      {5, 1e-20, 1296.0, -1.62e-17},  // 0.75 * 2160 / 1.25; PSOIL -0.75 * 2160e-20
      {6, 0.1, 1800.0, -225.0},     // p = 300
      {7, 0.3, 1440.0, -540.0},     // p = 720: 540 / 0.375
      {8, -0.2, 2160.0, 540.0},     // at the cut-off: 540 / 0.25
      {9, 0.05, 2160.0, -135.0},    // p = 180
      {10, 1.0, 432.0, -540.0},
      {11, 0.0, 2880.0, 0.0},       // 3600 / 1.25
  };
  for (const Node& n : nodes) Y(n.k) = n.y;
  run(1, 2);
  EXPECT_EQ(status, 0);
  for (const Node& n : nodes) {
    EXPECT_DOUBLE_EQ(ES(n.k), n.es) << "node " << n.k;
    EXPECT_DOUBLE_EQ(PSOIL(n.k), n.psoil) << "node " << n.k;
  }
}

// TABLE J1 set 1: depths 20, 60, 80 with p-factors 0.5, 1, 0.25 and
// y-factors 1, 2, 4; no factors outside 20 .. 80.  PFAC 0.75, YFAC 1.25,
// s = 0, so ES = 0.6 k b pf / yf, and 0.8 k b pf / yf at y = 0.
TEST_F(PyFrame, DepthFactorsOfTheSetApplyAtTheNodeCoordinate) {
  auto& O = job->optin;
  O.NRFSET = 1;
  O.RFSID(1) = 1;
  O.RFNPT(1) = 3;
  O.RFDEP(1, 1) = 20.0;
  O.RFDEP(1, 2) = 60.0;
  O.RFDEP(1, 3) = 80.0;
  O.RFPF(1, 1) = 0.5;
  O.RFPF(1, 2) = 1.0;
  O.RFPF(1, 3) = 0.25;
  O.RFYF(1, 1) = 1.0;
  O.RFYF(1, 2) = 2.0;
  O.RFYF(1, 3) = 4.0;
  job->piles.PFAC(1) = 0.75;
  job->piles.YFAC(1) = 1.25;
  deflections({0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, -0.5, 0.5, 0.5, 0.5});

  job->opt.IRFDEP = 1;
  job->piles.PRFSET(1) = 1;
  run();
  EXPECT_EQ(status, 0);
  // X:   10 (1, 1)  20 (0.5, 1)  30 (0.625, 1.25)  40 (0.75, 1.5)  50 (0.875, 1.75)
  //      60 (1, 2)  70 (0.625, 3)  80 (0.25, 4)  90, 100 (1, 1)
  expectNodes(ES, {0.0, 864.0, 504.0, 576.0, 864.0, 900.0, 1080.0, 450.0, 135.0, 2160.0, 2160.0}, "ES");
  expectNodes(PSOIL, {kUnset, -540.0, -315.0, -450.0, 0.0, -984.375, -1350.0, 843.75, -337.5, -1350.0, -1350.0},
              "PSOIL");

  // No set applies without the option, with set 0 or with a negative set.
  struct Case {
    std::int32_t IRFDEP, PRFSET;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{1, -1}, Case{2, 1}}) {
    SCOPED_TRACE(::testing::Message() << "IRFDEP " << c.IRFDEP << ", set " << c.PRFSET);
    job->opt.IRFDEP = c.IRFDEP;
    job->piles.PRFSET(1) = c.PRFSET;
    run();
    expectNodes(ES, {0.0, 864.0, 1008.0, 1152.0, 1728.0, 1800.0, 2160.0, 2160.0, 2160.0, 2160.0, 2160.0}, "ES");
    expectNodes(PSOIL, {kUnset, -540.0, -630.0, -720.0, 0.0, -1125.0, -1350.0, 1350.0, -1350.0, -1350.0, -1350.0},
                "PSOIL");
  }
}

// The depth-factor rule itself: set 2 of pile 1, depths 10, 30, 30, 50.
TEST_F(PyFrame, DepthFactorRuleInterpolatesInsideTheTableOnly) {
  auto& O = job->optin;
  O.RFNPT(2) = 4;
  const double dep[] = {10.0, 30.0, 30.0, 50.0}, pf[] = {0.2, 0.6, 0.8, 1.0}, yf[] = {3.0, 1.0, 2.0, 4.0};
  for (int i = 1; i <= 4; ++i) {
    O.RFDEP(2, i) = dep[i - 1];
    O.RFPF(2, i) = pf[i - 1];
    O.RFYF(2, i) = yf[i - 1];
  }
  job->piles.PRFSET(1) = 2;
  struct Case {
    double X, pf, yf;
  };
  for (const Case c : {Case{5.0, 1.0, 1.0}, Case{10.0, 0.2, 3.0}, Case{15.0, 0.3, 2.5}, Case{25.0, 0.5, 1.5},
                       Case{30.0, 0.6, 1.0},  // the first of the two points at 30
                       Case{40.0, 0.9, 3.0}, Case{50.0, 1.0, 4.0}, Case{50.5, 1.0, 1.0}}) {
    double PF = -1.0, YF = -1.0;
    EXPECT_EQ(PYMULTD(*job, 1, c.X, PF, YF), 2) << c.X;
    EXPECT_DOUBLE_EQ(PF, c.pf) << c.X;
    EXPECT_DOUBLE_EQ(YF, c.yf) << c.X;
  }
  // Set 3: two points at each end, depths 10, 10, 30, 30.  An end depth
  // takes the factors of the end point itself.
  O.RFNPT(3) = 4;
  const double dep3[] = {10.0, 10.0, 30.0, 30.0}, pf3[] = {0.2, 0.4, 0.6, 0.8}, yf3[] = {1.0, 2.0, 3.0, 4.0};
  for (int i = 1; i <= 4; ++i) {
    O.RFDEP(3, i) = dep3[i - 1];
    O.RFPF(3, i) = pf3[i - 1];
    O.RFYF(3, i) = yf3[i - 1];
  }
  job->piles.PRFSET(1) = 3;
  for (const Case c : {Case{10.0, 0.2, 1.0}, Case{20.0, 0.5, 2.5}, Case{30.0, 0.8, 4.0}}) {
    double PF = -1.0, YF = -1.0;
    EXPECT_EQ(PYMULTD(*job, 1, c.X, PF, YF), 3) << c.X;
    EXPECT_DOUBLE_EQ(PF, c.pf) << c.X;
    EXPECT_DOUBLE_EQ(YF, c.yf) << c.X;
  }
  for (std::int32_t set : {0, -3}) {
    job->piles.PRFSET(1) = set;
    double PF = -1.0, YF = -1.0;
    EXPECT_EQ(PYMULTD(*job, 1, 25.0, PF, YF), set);
    EXPECT_EQ(PF, 1.0);
    EXPECT_EQ(YF, 1.0);
  }
}

// The head 25 above the soil, the ground 10 below the head: nodes 1 to 3
// lie in no layer.  Nodes 1 and 2 (above and on the ground line) are
// cleared; node 3, below the ground but above the first layer, keeps what
// the caller put there.
TEST_F(PyFrame, NodesAboveTheFirstLayerKeepTheCallersValueBelowTheGround) {
  pile(1, -25.0, 10.0);
  layerNodes(1, 1, 4, 8);   // X = 5 .. 45
  layerNodes(1, 2, 9, 11);  // X = 55 .. 75
  Y.fill(0.1);
  run();
  EXPECT_EQ(status, 0);
  // k at X = 5 .. 45: 110 130 150 170 190, then 300.
  expectNodes(ES, {0.0, 0.0, kUnset, 1320.0, 1560.0, 1800.0, 2040.0, 2280.0, 3600.0, 3600.0, 3600.0}, "ES");
  expectNodes(PSOIL, {kUnset, kUnset, kUnset, -132.0, -156.0, -180.0, -204.0, -228.0, -360.0, -360.0, -360.0},
              "PSOIL");
  EXPECT_EQ(job->work.pile(1).CAPPDAT(1), 10.0);
}

// The ground line at node 3 (X = 20) or just above it, and the head below
// the ground.  A node less than 1e-6 below the ground line gets no curve.
TEST_F(PyFrame, GroundLineDecidesWhichNodesCarrySoil) {
  strength(20.0, 60.0);
  struct Case {
    double PGROUND;
    double es1, es2, es3, psoil3;
  };
  const Case cases[] = {
      {20.0, 0.0, 0.0, 0.0, kUnset},
      {20.0 - 5e-7, 0.0, 0.0, 0.0, kUnset},
      {20.0 - 2e-6, 0.0, 0.0, 1680.0, -168.0},
      {-15.0, 1200.0, 1440.0, 1680.0, -168.0},  // the head node too: k 100 at X = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PGROUND);
    job->piles.PGROUND(1) = c.PGROUND;
    ES.fill(kUnset);
    PSOIL.fill(kUnset);
    Y.fill(0.1);
    job->work.pile(1).LAYPUSUM(1) = 5.0;
    run();
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(ES(1), c.es1);
    EXPECT_DOUBLE_EQ(ES(2), c.es2);
    EXPECT_DOUBLE_EQ(ES(3), c.es3);
    EXPECT_DOUBLE_EQ(PSOIL(3), c.psoil3);
    EXPECT_DOUBLE_EQ(ES(4), 1920.0);
    EXPECT_EQ(job->work.pile(1).CAPPDAT(1), c.PGROUND);
    // No start value for the soil above the head either.
    EXPECT_EQ(job->work.pile(1).LAYPUSUM(1), 0.0);
  }
}

// Pile 2 of property 1 (whose tip is node 11), the head 50 above the soil
// and the ground at X = 0.  Layer 2 holds only the tip node: in analysis it
// gets no curve and keeps the caller's value; the listing visits it.
TEST_F(PyFrame, LayerHoldingOnlyTheTipNodeIsSkippedInAnalysis) {
  pile(2, -50.0, 50.0);
  layerNodes(2, 1, 6, 10);   // X = 0 .. 40
  layerNodes(2, 2, 11, 11);  // X = 50, the tip
  Y.fill(0.1);
  run(2, 2, 1);
  EXPECT_EQ(status, 0);
  expectNodes(ES, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1440.0, 1680.0, 1920.0, 2160.0, kUnset}, "ES");
  EXPECT_EQ(PSOIL(11), kUnset);

  // The same nodes in the listing's row (the property's), one deflection.
  pile(1, -50.0, 50.0);
  layerNodes(1, 1, 6, 10);
  layerNodes(1, 2, 11, 11);
  printMode();
  mode.NPYPTS = 1;
  mode.IPYREQ = 1;
  job->optin.PPY(1, 1) = 0.1;
  ES.fill(kUnset);
  run(1, 2, 1);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(ES(11), 3000.0);  // X = 50: k 250
}

// A layer whose first node lies below its last holds no node.
TEST_F(PyFrame, LayerWithoutNodesLeavesTheArrays) {
  layerNodes(1, 2, 7, 6);
  Y.fill(0.1);
  run();
  EXPECT_EQ(status, 0);
  expectNodes(ES, {0.0, 1440.0, 1680.0, 1920.0, 2160.0, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset}, "ES");
}

// Every soil type has its model; a code outside 1 .. 13 is soft clay (its
// curves: tests/soil/py_soft_clay_test.cpp); type 5 takes the user curves
// of its layer, outside the registry.
TEST_F(PyFrame, EverySoilTypeHasAModel) {
  for (std::int32_t code = 1; code <= 13; ++code) {
    if (code == 5) continue;
    EXPECT_NE(modelOf(code), nullptr) << code;
  }
  EXPECT_EQ(modelOf(5), nullptr);
  for (std::int32_t code : {0, -3, 14, 99}) EXPECT_EQ(modelOf(code), modelOf(1)) << code;
}

// A status set before the call: the loop goes on through every layer, and
// each layer stops at its first lookup (its first node below the ground line
// cleared, the others left); no node is cleared at the ground line
// afterwards, the ground value is still refreshed on entry, the status is
// kept and says nothing more.
TEST_F(PyFrame, StatusSetBeforeTheCallStopsEveryLayerAtItsFirstLookup) {
  pile(1, -10.0, 10.0);
  layerNodes(1, 1, 2, 6);   // X = 0 .. 40, X = 0 on the ground line
  layerNodes(1, 2, 7, 11);  // X = 50 .. 90
  for (const std::int32_t code : {1, 3, 12}) {
    SCOPED_TRACE(code);
    job->soil.LAYTYPE(1) = code;
    job->faultDetail.clear();
    job->work.pile(1).CAPPDAT(1) = 99.0;
    status = 23;
    ES.fill(kUnset);
    Y.fill(0.1);
    run();
    EXPECT_EQ(status, 23);
    EXPECT_TRUE(job->faultDetail.empty());
    expectNodes(ES, {kUnset, 0.0, 0.0, kUnset, kUnset, kUnset, 0.0, kUnset, kUnset, kUnset, kUnset}, "ES");
    EXPECT_EQ(job->work.pile(1).CAPPDAT(1), 10.0);
  }
  EXPECT_EQ(results(), "");
}

// The profile ends at X = 65: the node at 70 stops the layer with the
// strength warning and status 23; the nodes below keep their values and
// the ground-line clearing is skipped (node 1, at the head above the
// ground and in no layer, keeps the caller's value).
TEST_F(PyFrame, NodeBelowTheProfileStopsWithTheStrengthStatus) {
  depths({0.0, 50.0, 50.0, 65.0});
  pile(1, -10.0, 10.0);
  layerNodes(1, 1, 2, 6);   // X = 0 .. 40
  layerNodes(1, 2, 7, 11);  // X = 50 .. 90
  Y.fill(0.1);
  run();
  EXPECT_EQ(status, 23);
  expectNodes(ES, {kUnset, 0.0, 1440.0, 1680.0, 1920.0, 2160.0, 3000.0, 3600.0, 0.0, kUnset, kUnset}, "ES");
  const std::string warning =
      "\n                             **** WARNING ****\n"
      "     THE VALUE OF X =  0.7E+02 IS BEYOND THE EXTENT OF\n"
      "     THE INPUT STRENGTH CURVE\n";
  EXPECT_EQ(results(), warning);
  EXPECT_EQ(test::readFile(dir / "job.run"), warning);
}

// Soil movement (NSMOV > 0): y = |Y - m| with m the magnitude of the two
// components, PMOVE = ES m, PSOIL negative only when Y exceeds m.
TEST_F(PyFrame, SoilMovementShiftsTheDeflection) {
  strength(20.0, 60.0);
  job->optin.NSMOV = 2;
  SMOVA.fill(0.75);
  SMOVB.fill(1.0);  // m = 1.25
  SMOVA(3) = -3.0;
  SMOVB(3) = 4.0;  // m = 5
  struct Node {
    int k;
    double Y, es, psoil, pmove;
  };
  const Node nodes[] = {
      {2, 1.375, 1440.0, -180.0, 1800.0},   // k 120, s/k 1/6: y = 0.125, p = 180
      {3, 5.5, 480.0, -240.0, 2400.0},      // k 140, m 5: y = 0.5, cut off at 240
      {4, 1.0, 960.0, 240.0, 1200.0},       // k 160: y = 0.25 beyond s/k, p = 240; Y below m
      {7, 0.25, 720.0, 720.0, 900.0},       // k 300, s 60: y = 1, p = 720
      {8, 2.0, 960.0, -720.0, 1200.0},      // y = 0.75
      {9, 1.25, 3600.0, 0.0, 4500.0},       // y = 0: k b
      {10, 1.375, 3600.0, -450.0, 4500.0},  // y = 0.125, p = 450
      {11, -0.75, 360.0, 720.0, 450.0},     // y = 2
  };
  for (const Node& n : nodes) Y(n.k) = n.Y;
  run();
  EXPECT_EQ(status, 0);
  for (const Node& n : nodes) {
    EXPECT_DOUBLE_EQ(ES(n.k), n.es) << "node " << n.k;
    EXPECT_DOUBLE_EQ(PSOIL(n.k), n.psoil) << "node " << n.k;
    EXPECT_DOUBLE_EQ(PMOVE(n.k), n.pmove) << "node " << n.k;
  }
  EXPECT_EQ(PMOVE(1), kUnset);  // on the ground line: no curve

  // Without soil-movement points the components are not read: y = |Y|.
  job->optin.NSMOV = 0;
  PMOVE.fill(kUnset);
  run();
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(ES(7), 2880.0);  // y 0.25: 720 / 0.25
  EXPECT_DOUBLE_EQ(PSOIL(7), -720.0);
  EXPECT_DOUBLE_EQ(ES(9), 576.0);  // y 1.25
  EXPECT_DOUBLE_EQ(ES(11), 960.0);
  EXPECT_DOUBLE_EQ(PSOIL(11), 720.0);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(PMOVE(k), kUnset) << k;
}

// An embedded cap changes nothing for the elastic subgrade in analysis: no
// cap pass (the cap resistance is not stored), the section diameter also
// for the cap as virtual pile, the head node within the cap carries soil.
TEST_F(ElasticSubgrade, HasNoCapPassAndKeepsTheSectionDiameter) {
  job->opt.ICAPOPT = 1;
  job->capin.CAPTHK = 20.0;
  job->capin.CAPWID = 100.0;
  job->capin.CAPDIAG = 150.0;
  job->piles.PGROUND(1) = -30.0;
  job->work.pile(1).CAPPDAT(2) = 55.0;
  Y.fill(0.1);
  for (std::int32_t KCAPPY : {0, 1}) {
    SCOPED_TRACE(KCAPPY);
    mode.capPile = KCAPPY == 1;
    ES.fill(kUnset);
    run();
    EXPECT_EQ(status, 0);
    expectNodes(ES, {1200.0, 1440.0, 1680.0, 1920.0, 2160.0, 3000.0, 3600.0}, "ES");
    EXPECT_DOUBLE_EQ(PSOIL(1), -120.0);
    EXPECT_EQ(job->work.pile(1).CAPPDAT(2), 55.0);
    EXPECT_EQ(job->work.pile(1).CAPPDAT(1), -30.0);
  }
}

// ---- Print and plot modes ------------------------------------------------------

// The header of a node on the echo file, English units.
std::string header(const std::string& depthFt, const std::string& strength) {
  return "\n" + blanks(10) + "DEPTH BELOW GS" + blanks(5) + "DIAM" + blanks(8) + "C\n" + blanks(16) + "FT" +
         blanks(12) + "IN" + blanks(5) + "LBS/IN**2\n" + blanks(10) + right(depthFt, 10) + blanks(5) +
         right("12.000", 10) + right(strength, 10) + "\n" + blanks(38) + "Y" + blanks(19) + "P\n" + blanks(38) +
         "IN" + blanks(15) + "LBS/IN\n";
}
// A point record on the echo file: PRTREAL(20, 5) fields.
std::string echoPoint(const std::string& y, const std::string& p) {
  return blanks(21) + right(y, 20) + right(p, 20) + " \n";
}
// A point record on the plot file: 1P,1X,2(G15.8,2X).
std::string plotPoint(const std::string& y, const std::string& p) { return " " + y + "  " + p + "\n"; }

// The listing of request 2 at the nodes X = 10 (k 120, s 20) and X = 60
// (k 300, s 60) with the multipliers of pile 2 (PFAC 0.5, YFAC 2): each
// point prints (YFAC y, PFAC p) at the requested y.
TEST_F(PyFrame, PrintModeWritesTheHeaderAndThePointsOfEachNode) {
  strength(20.0, 60.0);
  printMode();
  layerNodes(1, 1, 1, 2);  // X = 0 (on the ground line: nothing) and 10
  layerNodes(1, 2, 7, 7);  // X = 60
  job->piles.PFAC(2) = 0.5;
  job->piles.YFAC(2) = 2.0;
  mode.NPYPTS = 3;
  mode.IPYREQ = 2;
  for (int k = 1; k <= 3; ++k) job->optin.PPY(1, k) = 9.0;
  job->optin.PPY(2, 1) = 0.0;
  job->optin.PPY(2, 2) = 0.1;
  job->optin.PPY(2, 3) = 0.5;
  job->work.pile(1).CAPPDAT(1) = 99.0;
  job->work.pile(1).LAYPUSUM(1) = job->work.pile(1).LAYPUSUM(2) = 5.0;
  Y.fill(0.0);
  run(1, 2, 1);
  EXPECT_EQ(status, 0);
  // X = 10: p 0, 144, 240; X = 60: p 0, 360, 720.
  const std::string zero = "0.00000";
  EXPECT_EQ(echo(), header("0.83", "0.2E+02") + echoPoint(zero, zero) + echoPoint("0.20000", "72.0000") +
                        echoPoint("1.00000", "120.000") + header("5.00", "0.6E+02") + echoPoint(zero, zero) +
                        echoPoint("0.20000", "180.000") + echoPoint("1.00000", "360.000"));
  const std::string g0 = "  0.0000000    ", g02 = " 0.20000000    ", g1 = "  1.0000000    ";
  EXPECT_EQ(plot(), " 10\n" + plotPoint(g0, g0) + plotPoint(g02, "  72.000000    ") +
                        plotPoint(g1, "  120.00000    ") + " 60\n" + plotPoint(g0, g0) +
                        plotPoint(g02, "  180.00000    ") + plotPoint(g1, "  360.00000    "));
  // The node keeps the modulus and the reaction of its last point:
  // 0.5 * 720 / (0.5 * 2), and 0.5 * 720, positive (Y does not exceed 0).
  EXPECT_DOUBLE_EQ(ES(7), 360.0);
  EXPECT_DOUBLE_EQ(PSOIL(7), 360.0);
  EXPECT_EQ(job->work.pile(1).CAPPDAT(1), 0.0);
  // A layer's running sum is reset at its first node, even when that is the
  // only node (layer 2) or lies on the ground line (layer 1).
  EXPECT_EQ(job->work.pile(1).LAYPUSUM(1), 0.0);
  EXPECT_EQ(job->work.pile(1).LAYPUSUM(2), 0.0);
}

// SI units: the depth in metres, the diameter in millimetres, the SI
// labels.
TEST_F(PyFrame, PrintModeHeaderInSIUnits) {
  job->opt.IUNITS = 2;
  report::UNITLABEL(*job, -1);
  strength(20.0, 60.0);
  printMode();
  layerNodes(1, 1, 2, 2);  // X = 10
  layerNodes(1, 2, 0, 0);
  mode.NPYPTS = 1;
  mode.IPYREQ = 1;
  job->optin.PPY(1, 1) = 0.1;
  run(1, 1, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(echo(), "\n" + blanks(10) + "DEPTH BELOW GS" + blanks(5) + "DIAM" + blanks(8) + "C\n" + blanks(16) + " M" +
                        blanks(12) + "MM" + blanks(5) + " KN/ M**2\n" + blanks(10) + "     10.00" + blanks(5) +
                        " 12000.000" + "   0.2E+02\n" + blanks(38) + "Y" + blanks(19) + "P\n" + blanks(38) + " M" +
                        blanks(15) + " KN/ M\n" + echoPoint("0.1000000", "144.000"));
  EXPECT_EQ(plot(), " 10\n" + plotPoint(" 0.10000000    ", "  144.00000    "));
}

// With NPYPTS negative a node prints its header and no point.
TEST_F(PyFrame, NegativePointCountGivesNoPoints) {
  strength(20.0, 60.0);
  printMode();
  layerNodes(1, 1, 2, 2);  // X = 10
  layerNodes(1, 2, 0, 0);
  mode.NPYPTS = -1;
  mode.IPYREQ = 1;
  job->optin.PPY(1, 1) = 0.1;
  run(1, 1, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ES(2), 0.0);
  EXPECT_EQ(PSOIL(2), kUnset);
  EXPECT_EQ(echo(), header("0.83", "0.2E+02"));
  EXPECT_EQ(plot(), " 10\n");
}

// Plot mode: the points of the deflection list GRYVAL go to PLOTY and
// PLOTP, scaled by the multipliers of pile 2 and, with a set, by the depth
// factors (a constant set: pf 0.5, yf 2); the header goes to the echo
// file all the same.  The curve type is 6.
TEST_F(PyFrame, PlotModeStoresThePointsAndTheNodeState) {
  strength(20.0, 60.0);
  plotMode();
  layerNodes(1, 1, 2, 2);  // X = 10: k 120, s/k 1/6
  layerNodes(1, 2, 0, 0);
  job->piles.PFAC(2) = 0.5;
  job->piles.YFAC(2) = 2.0;
  mode.NPYPTS = 3;
  mode.IPYREQ = 1;
  job->optin.PPY(1, 1) = job->optin.PPY(1, 2) = job->optin.PPY(1, 3) = 9.0;
  job->optin.GRYVAL(1) = 0.05;
  job->optin.GRYVAL(2) = 0.1;
  job->optin.GRYVAL(3) = 0.5;
  plotNode.PLOTY.fill(kUnset);
  plotNode.PLOTP.fill(kUnset);
  auto& O = job->optin;
  O.RFNPT(1) = 2;
  O.RFDEP(1, 1) = 0.0;
  O.RFDEP(1, 2) = 100.0;
  O.RFPF(1, 1) = O.RFPF(1, 2) = 0.5;
  O.RFYF(1, 1) = O.RFYF(1, 2) = 2.0;
  job->opt.IRFDEP = 1;

  struct Case {
    std::int32_t set;
    double y[3], p[3];
  };
  // p at 0.05, 0.1, 0.5: 72, 144, 240.
  for (const Case& c : {Case{0, {0.1, 0.2, 1.0}, {36.0, 72.0, 120.0}}, Case{1, {0.2, 0.4, 2.0}, {18.0, 36.0, 60.0}}}) {
    SCOPED_TRACE(c.set);
    job->piles.PRFSET(1) = c.set;
    run(1, 2, 1);
    EXPECT_EQ(status, 0);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_DOUBLE_EQ(plotNode.PLOTY(k), c.y[k - 1]) << k;
      EXPECT_DOUBLE_EQ(plotNode.PLOTP(k), c.p[k - 1]) << k;
    }
    EXPECT_EQ(plotNode.PLOTY(4), kUnset);
    EXPECT_EQ(plotNode.KPLTTYP, 6);
    EXPECT_EQ(plotNode.KPLTSOIL, 1);
    EXPECT_EQ(plotNode.PLTDEPTH, 10.0);
  }
  EXPECT_EQ(echo(), header("0.83", "0.2E+02") + header("0.83", "0.2E+02"));
  EXPECT_EQ(plot(), " 10\n 10\n");
}

// A plotted node above the ground line: no curve, the soil flag 0 and the
// (negative) depth below the ground line.
TEST_F(PyFrame, PlotModeNodeAboveTheGround) {
  plotMode();
  job->piles.PGROUND(1) = 15.0;
  layerNodes(1, 1, 2, 2);  // X = 10: z = -5
  layerNodes(1, 2, 0, 0);
  mode.NPYPTS = 1;
  job->optin.GRYVAL(1) = 0.1;
  plotNode.PLOTY.fill(kUnset);
  plotNode.KPLTSOIL = 1;
  run(1, 1, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(plotNode.KPLTTYP, 6);
  EXPECT_EQ(plotNode.KPLTSOIL, 0);
  EXPECT_EQ(plotNode.PLTDEPTH, -5.0);
  EXPECT_EQ(plotNode.PLOTY(1), kUnset);
  EXPECT_EQ(ES(2), 0.0);
  EXPECT_EQ(echo(), "");
}

// Without a deflection list the model takes 17 points from 0 to 2 s / k
// (0.1 b when s is 0), evaluated at the unscaled deflections and output
// with YFAC 2 and PFAC 0.5.  Node X = 60: k 300, b 12.
TEST_F(ElasticSubgrade, DefaultScheduleSpansTwiceTheCutOffDeflection) {
  plotMode();
  layerNodes(1, 1, 0, 0);
  layerNodes(1, 2, 7, 7);
  job->piles.PFAC(2) = 0.5;
  job->piles.YFAC(2) = 2.0;
  mode.NPYPTS = 0;
  plotNode.PLOTY.fill(kUnset);
  plotNode.PLOTP.fill(kUnset);

  // s = 60: y = 0.025 (k - 1) up to 0.4; p = 3600 y up to the cut-off 720 at y = 0.2.
  strength(0.0, 60.0);
  run(1, 2, 1);
  EXPECT_EQ(status, 0);
  for (int k = 1; k <= 17; ++k) {
    EXPECT_DOUBLE_EQ(plotNode.PLOTY(k), 0.05 * (k - 1)) << k;
    EXPECT_DOUBLE_EQ(plotNode.PLOTP(k), k <= 9 ? 45.0 * (k - 1) : 360.0) << k;
  }
  EXPECT_EQ(plotNode.PLOTY(18), kUnset);

  // s = 0: y = 0.075 (k - 1) up to 1.2, p = 3600 y.
  strength(0.0, 0.0);
  run(1, 2, 1);
  EXPECT_EQ(status, 0);
  for (int k = 1; k <= 17; ++k) {
    EXPECT_DOUBLE_EQ(plotNode.PLOTY(k), 0.15 * (k - 1)) << k;
    EXPECT_DOUBLE_EQ(plotNode.PLOTP(k), 135.0 * (k - 1)) << k;
  }
}

// ---- Several piles at once ----------------------------------------------------

// Twelve piles with their own heads, ground lines, multipliers, depth-factor
// sets, soil movement and deflections, solved from eight threads at once:
// each call gives what it gives alone.
TEST_F(PyFrame, ParallelCallsForDifferentPilesGiveTheSerialResult) {
  constexpr int kPiles = 12;
  strength(20.0, 60.0);
  auto& O = job->optin;
  O.RFNPT(1) = 2;
  O.RFDEP(1, 1) = 0.0;
  O.RFDEP(1, 2) = 150.0;
  O.RFPF(1, 1) = 0.4;
  O.RFPF(1, 2) = 1.0;
  O.RFYF(1, 1) = 2.0;
  O.RFYF(1, 2) = 1.0;
  job->opt.IRFDEP = 1;
  job->optin.NSMOV = 1;
  job->piles.NPILES = kPiles;
  for (int p = 1; p <= kPiles; ++p) {
    pile(p, -20.0 + 4.0 * p, 10.0 - 3.0 * p);
    job->piles.PFAC(p) = 1.0 - 0.05 * p;
    job->piles.YFAC(p) = 1.0 + 0.1 * p;
    job->piles.PRFSET(p) = p % 2;
    // The layers as the node generation finds them: a node at a layer top
    // belongs to that layer.
    for (int l = 1; l <= 2; ++l) {
      int first = 0, last = 0;
      for (int k = 1; k <= 11; ++k) {
        const double X = job->work.pile(p).NODEDEP(k);
        const bool in = X >= job->soil.ZLTOP(l) && (l == 2 ? X <= job->soil.ZLBOT(2) : X < job->soil.ZLTOP(2));
        if (!in) continue;
        if (first == 0) first = k;
        last = k;
      }
      layerNodes(p, l, first, last);
    }
  }
  struct Result {
    NodeVec ES, PMOVE, PSOIL;
    std::int32_t status = 0;
  };
  // The deflections and soil movement of pile p, in a thread's workspace.
  const auto prepare = [](pile::PileWork& w, int p) {
    for (int k = 1; k <= 11; ++k) {
      w.Y(k) = 0.03 * k * ((p + k) % 3 - 1.0) + 0.01 * p;
      w.SMOVA(k) = 0.002 * p * k;
      w.SMOVB(k) = 0.0;
    }
    w.ES.fill(kUnset);
    w.PMOVE.fill(kUnset);
    w.PSOIL.fill(kUnset);
  };
  const auto keep = [](const pile::PileWork& w, const model::PileState& s, Result& r) {
    r.ES = w.ES;
    r.PMOVE = w.PMOVE;
    r.PSOIL = w.PSOIL;
    r.status = s.diag.status();
  };
  const PyMode analysis = PyMode::forAnalysis();
  std::vector<Result> serial(kPiles + 1);
  for (int p = 1; p <= kPiles; ++p) {
    pile::PileWork& w = pile::work(job->work, 0);
    model::PileState& s = job->work.pile(p);
    prepare(w, p);
    PyArrays arrays = arraysOf(w);
    PYGEN({*job, p, s, {}}, analysis, 1, arrays);
    keep(w, s, serial[static_cast<std::size_t>(p)]);
    ASSERT_EQ(serial[static_cast<std::size_t>(p)].status, 0);
  }
  // Rounds of the parallel loop over the piles, on eight threads and on
  // three: each pile writes its result into its own slot.
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<Result> parallel(kPiles + 1);
    std::int32_t loopStatus = 0;
    test::intoStatus(loopStatus, pile::forEachPile(*job, 1, kPiles, round % 2 == 0 ? 8 : 3,
                      [&](const model::Job& J, int p, model::PileState& s, pile::PileWork& w) {
                        prepare(w, p);
                        PyArrays arrays = arraysOf(w);
                        PYGEN({J, p, s, {}}, analysis, 1, arrays);
                        keep(w, s, parallel[static_cast<std::size_t>(p)]);
                      }));
    ASSERT_EQ(loopStatus, 0);
    for (int p = 1; p <= kPiles; ++p) {
      const Result& one = serial[static_cast<std::size_t>(p)];
      const Result& r = parallel[static_cast<std::size_t>(p)];
      ASSERT_EQ(r.status, 0) << "pile " << p;
      for (int k = 1; k <= 11; ++k) {
        ASSERT_EQ(r.ES(k), one.ES(k)) << "pile " << p << ", node " << k;
        ASSERT_EQ(r.PSOIL(k), one.PSOIL(k)) << "pile " << p << ", node " << k;
        ASSERT_EQ(r.PMOVE(k), one.PMOVE(k)) << "pile " << p << ", node " << k;
      }
    }
  }
  for (int p = 1; p <= kPiles; ++p) {
    EXPECT_EQ(job->work.pile(p).CAPPDAT(1), 10.0 - 3.0 * p);
    EXPECT_EQ(job->work.pile(p).LAYPUSUM(1), 0.0);
  }
  // Spot checks of the serial values by hand.  Pile 1: head at -16, ground
  // 7 below it (X = -9); layer 1 from node 3 (X = 4).  Set 1 applies:
  // pf 0.4 + 0.6 X / 150, yf 2 - X / 150.
  {
    const Result& s = serial[1];
    EXPECT_EQ(s.ES(1), 0.0);        // at the head, above the ground
    EXPECT_EQ(s.ES(2), kUnset);     // X = -6: below the ground, above the soil
    // Node 3: X = 4, k 108, m = 0.006, Y = 0.09 * ((1 + 3) % 3 - 1) + 0.01 = 0.01,
    // y = 0.004 (on the line), PFAC 0.95, YFAC 1.1, pf 0.416, yf 1.97333...
    const double pf = 0.4 + 0.6 * 4.0 / 150.0, yf = 2.0 - 4.0 / 150.0;
    EXPECT_NEAR(s.ES(3), 0.95 * 108.0 * 12.0 * pf / (1.1 * yf), 1e-9);
    EXPECT_NEAR(s.PSOIL(3), -0.95 * 108.0 * 12.0 * 0.004 * pf, 1e-12);
    EXPECT_NEAR(s.PMOVE(3), s.ES(3) * 0.006, 1e-12);
  }
  EXPECT_EQ(results(), "");
}

}  // namespace
}  // namespace quorl::soil
