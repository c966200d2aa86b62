// Node layouts of piles whose heads and tips sit at, above and below the
// layer boundaries; the fatal error of a pile below the deepest layer; the
// piles with user p-y curves; the shared tables prepared before the
// analyses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pile/node_test_support.hpp"
#include "pile/nodes.hpp"

namespace quorl::pile {
namespace {

using test::Layer;
using test::NODE;
using test::NODE2D;
using Nodes = std::vector<std::int32_t>;

// Three layers, the deepest ending at X = 20.
const std::vector<Layer> kThree{{0.0, 3.0}, {3.0, 7.0}, {7.0, 20.0}};

struct LayoutCase {
  const char* name;
  std::vector<Layer> layers;
  double head;
  double L;
  int N;
  Nodes first;  // NDLAYF of layers 1 .. NLAYWK
  Nodes last;   // NDLAYL
};

// Spacings are exact binary fractions, so node i lies exactly at
// head + (i - 1) h and the boundary comparisons are those of the sketch in
// each comment.
const std::vector<LayoutCase> kLayouts{
    // Nodes at X = 0 .. 10: layer tops passed at nodes 1 (X 0), 4 (X 3) and
    // 8 (X 7); the walk stops at layer 4, which gets the tip node 11.
    {"TipInDeepestLayer", kThree, 0.0, 10.0, 10, {1, 4, 8}, {3, 7, 11}},
    // Nodes at X = 0 .. 5: the tip lies in layer 2, layer 3 starts at the
    // tip node and layers 2 and 3 end there.
    {"TipInLayerTwoOfThree", kThree, 0.0, 5.0, 5, {1, 4, 6}, {3, 6, 6}},
    // The same pile over four layers: layer 4 is never reached (first node
    // 0) and ends at the tip node.
    {"TipInLayerTwoOfFour",
     {{0.0, 3.0}, {3.0, 7.0}, {7.0, 12.0}, {12.0, 20.0}},
     0.0,
     5.0,
     5,
     {1, 4, 6, 0},
     {3, 6, 6, 6}},
    // Nodes at X = 0 .. 7: the tip lies on the top of layer 3, so layer 3
    // holds only the tip node and layer 2 ends at the tip.
    {"TipOnLayerBoundary", kThree, 0.0, 7.0, 7, {1, 4, 8}, {3, 8, 8}},
    // Nodes at X = -2 .. 8: nodes 1 and 2 lie above the soil and belong to
    // no layer; layer 1 starts at node 3 (X 0).
    {"HeadAboveFirstLayer", kThree, -2.0, 10.0, 10, {3, 6, 10}, {5, 9, 11}},
    // Nodes at X = 1 .. 11: the head inside layer 1 is its first node.
    {"HeadBelowTopOfFirstLayer", kThree, 1.0, 10.0, 10, {1, 3, 7}, {2, 6, 11}},
    // Head X = 3, on the boundary of layers 1 and 2: layer 1 takes the
    // head, layer 2 the next node.
    {"HeadOnLayerBoundary", kThree, 3.0, 10.0, 10, {1, 2, 5}, {1, 4, 11}},
    // Head X = 4 inside layer 2: one layer top per node, so layer 1 takes
    // the head and layer 2 starts at node 2 (X 5).
    {"HeadBelowTopOfSecondLayer", kThree, 4.0, 10.0, 10, {1, 2, 4}, {1, 3, 11}},
    // h = 4 over thin layers (0-1, 1-2, 2-20): node 2 (X 4) passes the
    // tops of layers 2 and 3, layer 3 starts one node later at node 3.
    {"TwoLayerTopsBetweenNodes", {{0.0, 1.0}, {1.0, 2.0}, {2.0, 20.0}}, 0.0, 16.0, 4, {1, 2, 3}, {1, 2, 5}},
    // h = 2, nodes at X = 0 .. 20: the tip on the bottom of the deepest
    // layer passes.
    {"TipOnBottomOfDeepestLayer", kThree, 0.0, 20.0, 10, {1, 3, 5}, {2, 4, 11}},
    // Nodes at X = -20 .. -10, all above the soil: layer 1 is the first
    // layer below the tip (first = last = tip node), the others are not
    // reached.
    {"PileAboveTheSoil", kThree, -20.0, 10.0, 10, {11, 0, 0}, {11, 11, 11}},
    // One layer, h = 2.
    {"OneLayer", {{0.0, 20.0}}, 0.0, 10.0, 5, {1}, {6}},
};

class NodeLayout : public test::NodeJob, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(NodeLayout, NodeDepthsAndLayerNodes) {
  const LayoutCase& c = GetParam();
  auto& S = job->soil;
  int l = 0;
  for (const Layer& x : c.layers) {
    ++l;
    S.ZLTOP(l) = x.top;
    S.ZLBOT(l) = x.bottom;
  }
  S.NLAYWK = l;
  S.ZLTOP(l + 1) = S.ZLBOT(l);

  for (const bool threeD : {false, true}) {
    SCOPED_TRACE(threeD ? "NODE" : "NODE2D");
    pile(2, 3, c.head, c.L, c.N);
    dirty(2);
    std::int32_t status = 0;
    if (threeD)
      NODE(*job, 2, status);
    else
      NODE2D(*job, 2, status);
    EXPECT_EQ(status, 0);
    const double h = c.L / c.N;
    for (int i = 1; i <= c.N + 1; ++i) EXPECT_EQ(job->work.pile(2).NODEDEP(i), c.head + (i - 1) * h) << "node " << i;
    EXPECT_EQ(job->work.pile(2).NODEDEP(c.N + 2), -999.0) << "only nodes 1 to N + 1 are written";
    EXPECT_EQ(first(2), c.first);
    EXPECT_EQ(last(2), c.last);
  }
  EXPECT_EQ(results(), "");
}

INSTANTIATE_TEST_SUITE_P(NodeCases, NodeLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

// ---- The head tables of the two routines ----------------------------------

class NodeRoutines : public test::NodeJob {};

TEST_F(NodeRoutines, TwoDimensionalReadsXheadThreeDimensionalReadsXpile) {
  layers({kThree[0], kThree[1], kThree[2]});
  pile(1, 1, 0.0, 10.0, 10);
  job->piles.XPILE(1) = -2.0;  // differs here only to show which table is read
  std::int32_t status = 0;
  NODE2D(*job, 1, status);
  EXPECT_EQ(job->work.pile(1).NODEDEP(1), 0.0);
  EXPECT_EQ(first(1), (Nodes{1, 4, 8}));
  NODE(*job, 1, status);
  EXPECT_EQ(job->work.pile(1).NODEDEP(1), -2.0);
  EXPECT_EQ(first(1), (Nodes{3, 6, 10}));
  EXPECT_EQ(status, 0);
}

TEST_F(NodeRoutines, SuccessLeavesAnEarlierStatusAlone) {
  layers({kThree[0], kThree[1], kThree[2]});
  pile(1, 1, 0.0, 10.0, 10);
  std::int32_t status = 23;
  NODE2D(*job, 1, status);
  EXPECT_EQ(status, 23);
  NODE(*job, 1, status);
  EXPECT_EQ(status, 23);
}

TEST_F(NodeRoutines, RepeatedCallsRewriteTheLayerTables) {
  layers({kThree[0], kThree[1], kThree[2]});
  pile(1, 1, 0.0, 10.0, 10);
  std::int32_t status = 0;
  NODE2D(*job, 1, status);
  // The same pile moved up by 20: nothing of the first layout remains.
  job->piles.XHEAD(1) = -20.0;
  NODE2D(*job, 1, status);
  EXPECT_EQ(first(1), (Nodes{11, 0, 0}));
  EXPECT_EQ(last(1), (Nodes{11, 11, 11}));
  EXPECT_EQ(status, 0);
}

TEST_F(NodeRoutines, PropertyWithoutSegmentsKeepsItsHeadNodeAlone) {
  layers({kThree[0], kThree[1], kThree[2]});
  pile(1, 1, 2.0, 10.0, 0);
  dirty(1);
  std::int32_t status = 0;
  NODE(*job, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->work.pile(1).NODEDEP(1), 2.0);
  EXPECT_EQ(job->work.pile(1).NODEDEP(2), -999.0);
  EXPECT_EQ(first(1), (Nodes{0, 0, 0}));
  EXPECT_EQ(last(1), (Nodes{0, 0, 0}));
  EXPECT_EQ(results(), "");
}

// ---- A pile below the deepest layer ---------------------------------------

std::string fatalMessage(const std::string& length, const std::string& label) {
  return "\n\n\n     **** FATAL ERROR ****\n     THE PILE LENGTH, " + length + "(" + label +
         "), EXTENDS BELOW THE\n     BOTTOM OF THE DEEPEST LAYER.\n";
}

struct FailureCase {
  const char* name;
  bool threeD;
  std::int32_t code;
};

class NodeBelowDeepestLayer : public test::NodeJob, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void call(std::int32_t& status) {
    if (GetParam().threeD)
      NODE(*job, 1, status);
    else
      NODE2D(*job, 1, status);
  }
};

TEST_P(NodeBelowDeepestLayer, FatalMessageOnBothFilesAndStatus) {
  layers({kThree[0], kThree[1], kThree[2]});
  // h = 3, nodes at X = 0, 3, ... 21: node 8 lies 1 below the bottom.
  pile(1, 1, 0.0, 30.0, 10);
  dirty(1);
  std::int32_t status = 0;
  call(status);
  EXPECT_EQ(status, GetParam().code);
  EXPECT_EQ(job->work.pile(1).NODEDEP(8), 21.0);
  EXPECT_EQ(job->work.pile(1).NODEDEP(9), -999.0) << "the walk ends at the failing node";
  EXPECT_EQ(first(1), (Nodes{1, 2, 4})) << "layers passed before the failure";
  EXPECT_EQ(last(1), (Nodes{0, 0, 0})) << "last nodes never formed";
  job->io.closeAll();
  EXPECT_EQ(test::readFile(dir / "job.out"), fatalMessage("  0.30E+02", " IN"));
  EXPECT_EQ(test::readFile(dir / "job.run"), fatalMessage("  0.30E+02", " IN"));
}

TEST_P(NodeBelowDeepestLayer, TheFirstStatusIsKept) {
  layers({kThree[0], kThree[1], kThree[2]});
  pile(1, 1, 0.0, 30.0, 10);
  std::int32_t status = 23;
  call(status);
  EXPECT_EQ(status, 23);
  EXPECT_EQ(results(), fatalMessage("  0.30E+02", " IN"));
}

TEST_P(NodeBelowDeepestLayer, HeadBelowTheBottomFailsAtNodeTwo) {
  layers({kThree[0], kThree[1], kThree[2]});
  job->lbl.ULEN3 = "  M";
  pile(1, 1, 25.0, 120.0, 100);
  dirty(1);
  std::int32_t status = 0;
  call(status);
  EXPECT_EQ(status, GetParam().code);
  EXPECT_EQ(job->work.pile(1).NODEDEP(1), 25.0);
  EXPECT_DOUBLE_EQ(job->work.pile(1).NODEDEP(2), 26.2);
  EXPECT_EQ(job->work.pile(1).NODEDEP(3), -999.0);
  EXPECT_EQ(results(), fatalMessage("  0.12E+03", "  M"));
}

TEST_P(NodeBelowDeepestLayer, RoundingOfTheSumsPlacesTheTipOnTheBottom) {
  // 4.9 / 10 added ten times gives 4.900000000000001, while 10 times the
  // spacing gives 4.9: the tip the pile is given reaches the bottom, and
  // it is placed there.
  const double h = 4.9 / 10;
  double x = 0.0;
  for (int i = 0; i < 10; ++i) x += h;
  ASSERT_GT(x, 4.9);
  ASSERT_EQ(10 * h, 4.9);
  layers({{0.0, 2.0}, {2.0, 4.9}});
  pile(1, 1, 0.0, 4.9, 10);
  std::int32_t status = 0;
  call(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->work.pile(1).NODEDEP(11), 4.9);
  EXPECT_EQ(first(1), (Nodes{1, 6}));
  EXPECT_EQ(last(1), (Nodes{5, 11}));
  EXPECT_EQ(results(), "");
}

// Beyond the deepest bottom by at most 1e-9 max(1, |bottom|) is the bottom;
// further is below the soil.  The head at 0 and one segment: the tip is the
// pile length.
TEST_P(NodeBelowDeepestLayer, ReachOfTheRoundingBeyondTheBottom) {
  struct Case {
    double bottom, L;
    bool passes;
  };
  const Case cases[] = {
      {4.9, 4.9 + 4.0e-9, true},     // within 4.9e-9
      {4.9, 4.9 + 6.0e-9, false},    // beyond it
      {0.5, 0.5 + 0.8e-9, true},     // a bottom above 1: within 1e-9, not 0.5e-9
      {0.5, 0.5 + 1.2e-9, false},
      {-50.0, 50.0 + 40.0e-9, true},  // head at -100: tip 40e-9 beyond a bottom at -50, within 50e-9
      {-50.0, 50.0 + 60.0e-9, false},
  };
  for (const Case& c : cases) {
    const double head = c.bottom < 0.0 ? -100.0 : 0.0;
    layers({{head, c.bottom}});
    pile(1, 1, head, c.L, 1);
    std::int32_t status = 0;
    call(status);
    EXPECT_EQ(status, c.passes ? 0 : GetParam().code) << c.bottom << " " << c.L;
    if (c.passes) {
      EXPECT_EQ(job->work.pile(1).NODEDEP(2), c.bottom) << c.L;
    }
  }
}

TEST_P(NodeBelowDeepestLayer, RoundingThatStaysAboveTheBottomPasses) {
  // 0.1 added ten times gives 0.9999999999999999, not below 1.
  layers({{0.0, 0.5}, {0.5, 1.0}});
  pile(1, 1, 0.0, 1.0, 10);
  std::int32_t status = 0;
  call(status);
  EXPECT_EQ(status, 0);
  EXPECT_LT(job->work.pile(1).NODEDEP(11), 1.0);
  EXPECT_EQ(first(1), (Nodes{1, 6}));
  EXPECT_EQ(last(1), (Nodes{5, 11}));
  EXPECT_EQ(results(), "");
}

TEST_P(NodeBelowDeepestLayer, JobWithoutSoilLayersFailsAtNodeTwo) {
  layers({});
  pile(1, 1, 0.0, 10.0, 10);
  std::int32_t status = 0;
  call(status);
  EXPECT_EQ(status, GetParam().code);
  EXPECT_EQ(results(), fatalMessage("  0.10E+02", " IN"));
}

INSTANTIATE_TEST_SUITE_P(NodeRoutines, NodeBelowDeepestLayer,
                         ::testing::Values(FailureCase{"NODE2D", false, 13}, FailureCase{"NODE", true, 3}),
                         [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

// ---- Piles with user p-y curves -------------------------------------------

struct UserCase {
  const char* name;
  std::int32_t IUSRPY;
  std::int32_t PPYCRV;
  bool userPath;  // nodes only, no comparison with the soil profile
};

class NodeUserCurves : public test::NodeJob, public ::testing::WithParamInterface<UserCase> {};

TEST_P(NodeUserCurves, PileLongerThanTheProfile) {
  const UserCase& c = GetParam();
  layers({kThree[0], kThree[1], kThree[2]});
  job->soil.ZLTOP(4) = -7.0;  // whatever it holds, the user path leaves it alone
  job->opt.IUSRPY = c.IUSRPY;
  pile(1, 1, 0.0, 30.0, 10);
  job->piles.PPYCRV(1) = c.PPYCRV;
  dirty(1);
  for (const bool threeD : {false, true}) {
    std::int32_t status = 0;
    if (threeD)
      NODE(*job, 1, status);
    else
      NODE2D(*job, 1, status);
    if (c.userPath) {
      EXPECT_EQ(status, 0);
      for (int i = 1; i <= 11; ++i) EXPECT_EQ(job->work.pile(1).NODEDEP(i), 3.0 * (i - 1));
      EXPECT_EQ(first(1), (Nodes{0, 0, 0}));
      EXPECT_EQ(last(1), (Nodes{0, 0, 0}));
    } else {
      EXPECT_EQ(status, threeD ? 3 : 13);
    }
  }
  EXPECT_EQ(job->soil.ZLTOP(4), -7.0);
  if (c.userPath)
    EXPECT_EQ(results(), "");
  else
    EXPECT_EQ(results(), fatalMessage("  0.30E+02", " IN") + fatalMessage("  0.30E+02", " IN"));
}

INSTANTIATE_TEST_SUITE_P(NodeCases, NodeUserCurves,
                         ::testing::Values(UserCase{"UserCurveSet", 1, 2, true},
                                           UserCase{"NoSetForThePile", 1, 0, false},
                                           UserCase{"NegativeSetNumber", 1, -2, false},
                                           UserCase{"UserCurvesNotInTheInput", 0, 2, false}),
                         [](const ::testing::TestParamInfo<UserCase>& p) { return std::string(p.param.name); });

// ---- Shared tables prepared before the analyses ---------------------------

class NodeTables : public test::NodeJob {};

TEST_F(NodeTables, PrepareStoresTheSpacingOfEveryPropertyWithSegments) {
  auto& R = job->props;
  auto& T = job->nodes;
  R.PRLEN(1) = 10.0;
  R.PRINC(1) = 4;
  R.PRLEN(2) = 7.0;
  R.PRINC(2) = 0;  // no segments: no spacing, no division
  R.PRLEN(3) = 9.0;
  R.PRINC(3) = 3;
  R.PRLEN(model::kPropRows) = 1.0;
  R.PRINC(model::kPropRows) = 8;
  T.HINC(2) = -1.0;
  prepareNodeTables(*job);
  EXPECT_EQ(T.HINC(1), 2.5);
  EXPECT_EQ(T.HINC(2), -1.0);
  EXPECT_EQ(T.HINC(3), 3.0);
  EXPECT_EQ(T.HINC(model::kPropRows), 0.125);
  EXPECT_EQ(T.HINC(4), 0.0);
}

TEST_F(NodeTables, PrepareStoresTheTopOfTheLayerBelowTheLast) {
  auto& S = job->soil;
  S.NLAYWK = 3;
  S.ZLBOT(3) = 20.0;
  S.ZLTOP(4) = -1.0;
  prepareNodeTables(*job);
  EXPECT_EQ(S.ZLTOP(4), 20.0);

  S.NLAYWK = model::cap::NLAYER;
  S.ZLBOT(model::cap::NLAYER) = 55.0;
  prepareNodeTables(*job);
  EXPECT_EQ(S.ZLTOP(model::cap::NLAYER + 1), 55.0);
}

TEST_F(NodeTables, PrepareWithoutSoilLayersTouchesNoLayer) {
  auto& S = job->soil;
  S.NLAYWK = 0;
  S.ZLTOP(1) = -1.0;
  prepareNodeTables(*job);
  EXPECT_EQ(S.ZLTOP(1), -1.0);
}

TEST_F(NodeTables, NodeRoutinesWriteNeitherTheSpacingNorTheTopBelowTheLastLayer) {
  layers({kThree[0], kThree[1], kThree[2]});
  pile(1, 1, 0.0, 10.0, 10);
  job->nodes.HINC(1) = -7.0;
  job->soil.ZLTOP(4) = -7.0;
  std::int32_t status = 0;
  NODE2D(*job, 1, status);
  NODE(*job, 1, status);
  job->opt.IUSRPY = 1;
  job->piles.PPYCRV(1) = 1;
  NODE(*job, 1, status);
  EXPECT_EQ(job->nodes.HINC(1), -7.0);
  EXPECT_EQ(job->soil.ZLTOP(4), -7.0);
  EXPECT_EQ(status, 0);
  // The spacing the nodes use is the one prepareNodeTables stores.
  prepareNodeTables(*job);
  EXPECT_EQ(job->work.pile(1).NODEDEP(2) - job->work.pile(1).NODEDEP(1), job->nodes.HINC(1));
}

}  // namespace
}  // namespace quorl::pile
