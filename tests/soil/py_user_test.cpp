// User p-y curves within a soil layer (soil type 5, PYUSER): moduli
// interpolated in depth between two curves and taken on a curve, the set
// named by the magnitude of the P-Y CURVE value, the layer's running sum,
// a node below the last curve, the cap pass of the head, soil movement,
// depth factors, the dispatch of PYGEN, the plot mode, and data that would
// divide by zero or run past the set.
//
// Every expected value is worked by hand from the curves of the fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "model/job.hpp"
#include "soil/py_input.hpp"
#include "soil/pyframe.hpp"
#include "soil/user_py_test_support.hpp"
#include "support/temp_dir.hpp"

namespace quorl::soil {
namespace {

constexpr const char* kEndMessage = "\n\n     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE\n";

// Set 1 is the standard set, set 2 the standard set with its resistances
// doubled.
class PyUser : public test::UserPyJob {
 protected:
  // Pile 1 with the P-Y CURVE value -1, head at X = 0, nodes 2.5 apart;
  // layer 1 of user curves over nodes 1 .. 5 (X = 0 .. 10).
  void SetUp() override {
    UserPyJob::SetUp();
    job->curves.NPYSET = 2;
    standardSet(*job, 1, 1.0);
    standardSet(*job, 2, 2.0);
    auto& P = job->piles;
    P.NPILES = 2;
    for (int p = 1; p <= 2; ++p) {
      P.PPROP(p) = 1;
      P.PPYCRV(p) = -1;
      P.PFAC(p) = 1.0;
      P.YFAC(p) = 1.0;
    }
    job->props.PRINC(1) = 10;
    job->nodes.HINC(1) = 2.5;
    nodes(0.0);
    layer(1, 1, 5);
    job->soil.NLAYWK = 1;
  }

  // Head of pile 1 at X = head, nodes 1 .. 11 every 2.5 below it.
  void nodes(double head) {
    job->piles.XHEAD(1) = head;
    for (int L = 1; L <= 11; ++L) job->work.pile(1).NODEDEP(L) = head + 2.5 * (L - 1);
  }
  void layer(int l, int first, int last) {
    job->soil.LAYTYPE(l) = model::soiltype::USER_PY;
    job->work.pile(1).NDLAYF(l) = first;
    job->work.pile(1).NDLAYL(l) = last;
  }
  void run(int l, int IPILE = 1, int IPILEM = 1) {
    mode.IPILEM = IPILEM;
    test::onPile(*job, job->work.pile(IPILE), status, [&](model::PileState& s) {
      const PyCall call{*job, mode, 1, l, IPILE, s, arr};
      PYUSER(call);
    });
  }
  std::string echo() {
    job->io.closeAll();
    return test::readFile(dir / "job.echo");
  }
};

struct NodeCase {
  int L;
  double Y;
  double ES;
  double PSOIL;
};

TEST_F(PyUser, BetweenTwoCurvesAndOnACurve) {
  const NodeCase cases[] = {
      // X = 0: curves 1 and 2 (the search starts at curve 2): Es1 = 5 / 0.5,
      // Es2 = 15 / 0.5; ES = 10 + 20 * 0 / 5; the reaction is curve 2's, 15.
      {1, 0.5, 10.0, -15.0},
      // X = 2.5: ES = 10 + 20 * 2.5 / 5, the moduli interpolated in depth.
      {2, 0.5, 20.0, -15.0},
      // X = 5 on curve 2: p(1.5) = 35.
      {3, 1.5, 35.0 / 1.5, -35.0},
      // X = 7.5, y = 1: Es2 = 30, Es3 = 20 + 40 * 0.5 / 1.5 = 33.333..;
      // ES = 30 + 3.333.. * 2.5 / 5; Y below the movement: positive.
      {4, -1.0, 31.666666666666668, 33.333333333333336},
      // X = 10 on curve 3, beyond its last point: p = 60.
      {5, 3.0, 20.0, -60.0},
  };
  for (const NodeCase& c : cases) Y(c.L) = c.Y;
  run(1);
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.L);
    EXPECT_NEAR(ES(c.L), c.ES, kTight);
    EXPECT_NEAR(PSOIL(c.L), c.PSOIL, kTight);
    EXPECT_EQ(PMOVE(c.L), kUntouched);
  }
  EXPECT_EQ(ES(6), kUntouched);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->py.KSOLCOND, 0);
  EXPECT_EQ(echo(), "");
}

TEST_F(PyUser, TheSetIsTheMagnitudeOfThePyCurveValue) {
  // Node 2 at X = 2.5, y = 0.5: 20 on set 1, twice that on set 2.
  const std::pair<int, double> cases[] = {{-1, 20.0}, {1, 20.0}, {-2, 40.0}, {2, 40.0}};
  for (const auto& [value, es] : cases) {
    SCOPED_TRACE(value);
    job->piles.PPYCRV(1) = value;
    Y(2) = 0.5;
    run(1);
    EXPECT_NEAR(ES(2), es, kTight);
  }
}

struct SumCase {
  int first, last;
  double sum;
};

TEST_F(PyUser, RunningSumOfTheLayer) {
  // Last-point resistances: curve 1 20, curve 2 40, curve 3 60.  At the
  // nodes X = 0, 2.5, 5, 7.5, 10 the ultimate resistance interpolated in
  // depth is 20, 30, 40, 50, 60; the sum adds 2.5 times each, from the
  // layer's first node on.
  const SumCase cases[] = {
      {1, 5, 2.5 * (20.0 + 30.0 + 40.0 + 50.0 + 60.0)},
      {3, 5, 2.5 * (40.0 + 50.0 + 60.0)},
      {1, 2, 2.5 * (20.0 + 30.0)},
      {4, 4, 2.5 * 50.0},
  };
  for (const SumCase& c : cases) {
    SCOPED_TRACE(c.first);
    layer(2, c.first, c.last);
    job->work.pile(1).LAYPUSUM(2) = 999.0;
    for (int L = 1; L <= 5; ++L) Y(L) = 0.5;
    run(2);
    EXPECT_NEAR(job->work.pile(1).LAYPUSUM(2), c.sum, kTight);
  }
}

TEST_F(PyUser, NodeBelowTheLastCurve) {
  // Nodes 1 .. 11 at X = 0 .. 25; the last curve lies at X = 20.
  layer(1, 1, 11);
  for (int L = 1; L <= 11; ++L) Y(L) = 1.0;
  run(1);
  // X = 20 on curve 4 at y = 1.
  EXPECT_NEAR(ES(9), 50.0, kTight);
  for (int L : {10, 11}) {
    EXPECT_EQ(ES(L), kUntouched) << L;
    EXPECT_EQ(PSOIL(L), kUntouched) << L;
  }
  // The running sum as far as it went: at X = 0 .. 20 the ultimate
  // resistances 20, 30, 40, 50, 60, 57.5, 55, 52.5, 50.
  EXPECT_NEAR(job->work.pile(1).LAYPUSUM(1), 2.5 * 415.0, kTight);
  EXPECT_EQ(job->py.KSOLCOND, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(echo(), kEndMessage);
}

TEST_F(PyUser, CapPassAtTheHead) {
  // Head at X = 10, nodes 1 .. 5 at X = 10 .. 20; p-multiplier 2.
  job->opt.ICAPOPT = 1;
  nodes(10.0);
  job->piles.PFAC(1) = 2.0;
  // The cap takes the head's deflection (a layer visit has no cap movement).
  job->work.pile(1).CAPPDAT(2) = kUntouched;
  for (int L = 1; L <= 5; ++L) Y(L) = 0.5;
  run(1);
  // Curves read at 0.99 * 10 in single precision, 9.9000000953674316,
  // between curves 2 and 3 at y = 0.5: p = 15 + 5 * 4.9000000953674316 / 5,
  // without the multiplier.
  EXPECT_NEAR(job->work.pile(1).CAPPDAT(2), 19.9000000953674316, kTight);
  EXPECT_GT(std::fabs(job->work.pile(1).CAPPDAT(2) - 19.9), 5e-8);
  // The pile pass: the head at X = 10 on curve 3, 2 * 20 / 0.5.
  EXPECT_NEAR(ES(1), 80.0, kTight);
  // Its running sum alone: 60, 57.5, 55, 52.5, 50.
  EXPECT_NEAR(job->work.pile(1).LAYPUSUM(1), 2.5 * 275.0, kTight);
}

TEST_F(PyUser, CapPassOnlyForTheLayerOfTheHead) {
  job->opt.ICAPOPT = 1;
  nodes(10.0);
  layer(1, 1, 2);
  layer(2, 3, 5);
  for (int L = 1; L <= 5; ++L) Y(L) = 0.5;
  job->work.pile(1).CAPPDAT(2) = kUntouched;
  run(2);
  EXPECT_EQ(job->work.pile(1).CAPPDAT(2), kUntouched);
  run(1);
  EXPECT_NEAR(job->work.pile(1).CAPPDAT(2), 19.9000000953674316, kTight);
}

TEST_F(PyUser, TheHeadAfterTheCapPassTakesItsOwnPair) {
  // Set 1 with curves at X = -20, -9.95, 0, 20; head at X = -10.  The cap
  // pass reads X = -9.9000000953674316, between curves 2 and 3; the head
  // lies between curves 1 and 2: at y = 0.5, Es1 = 10, Es2 = 30,
  // ES = 10 + 20 * 10 / 10.05.
  job->curves.PYCY(1, 1, 0) = -20.0;
  job->curves.PYCY(1, 2, 0) = -9.95;
  job->curves.PYCY(1, 3, 0) = 0.0;
  job->opt.ICAPOPT = 1;
  nodes(-10.0);
  layer(1, 1, 1);
  Y(1) = 0.5;
  run(1);
  EXPECT_NEAR(ES(1), 10.0 + 20.0 * 10.0 / 10.05, 1e-11);
}

struct MovementCase {
  double Y;
  int KPYPRINT;
  double ES;
  double PMOVE;
  double PSOIL;
};

TEST_F(PyUser, SoilMovement) {
  // Node 2 at X = 2.5, movement (0.3, 0.4): m = 0.5.
  job->optin.NSMOV = 1;
  SMOVA(2) = 0.3;
  SMOVB(2) = 0.4;
  const MovementCase cases[] = {
      // y = 0.5: Es1 = 10, Es2 = 30, ES = 20; Y above m.
      {1.0, 0, 20.0, 10.0, -15.0},
      // y = 0.3: p1 = 3, p2 = 9, ES = 20; Y below m: positive.
      {0.2, 0, 20.0, 10.0, 9.0},
      // Outside analysis the deflection still counts the movement; no PMOVE.
      {1.0, 1, 20.0, kUntouched, -15.0},
  };
  for (const MovementCase& c : cases) {
    SCOPED_TRACE(c.Y);
    PMOVE.fill(kUntouched);
    mode.KPYPRINT = c.KPYPRINT;
    Y(2) = c.Y;
    run(1);
    EXPECT_NEAR(ES(2), c.ES, kTight);
    EXPECT_NEAR(PMOVE(2), c.PMOVE, kTight);
    EXPECT_NEAR(PSOIL(2), c.PSOIL, kTight);
  }
}

TEST_F(PyUser, DepthFactorsAtTheCoordinate) {
  // Head at X = 5, node 2 at X = 7.5.  TABLE J1 set 1 from 0 (pf 1, yf 1)
  // to 10 (pf 0.5, yf 2): at X = 7.5 pf = 0.625, yf = 1.75.  At y = 1:
  // Es2 = 30 * 0.625 / 1.75, Es3 = 33.333.. * 0.625 / 1.75,
  // ES = 31.666.. * 0.625 / 1.75; reaction 33.333.. * 0.625.
  nodes(5.0);
  job->opt.IRFDEP = 1;
  job->piles.PRFSET(1) = 1;
  auto& O = job->optin;
  O.NRFSET = 1;
  O.RFNPT(1) = 2;
  O.RFDEP(1, 1) = 0.0;
  O.RFDEP(1, 2) = 10.0;
  O.RFPF(1, 1) = 1.0;
  O.RFPF(1, 2) = 0.5;
  O.RFYF(1, 1) = 1.0;
  O.RFYF(1, 2) = 2.0;
  Y(2) = -1.0;
  run(1);
  EXPECT_NEAR(ES(2), 11.309523809523810, kTight);
  EXPECT_NEAR(PSOIL(2), 20.833333333333336, kTight);
}

TEST_F(PyUser, SmallestDeflectionAndBeyondTheLastPoint) {
  // Node 3 at X = 5 on curve 2, last point (2, 40).
  const std::pair<double, double> cases[] = {
      {0.0, 30.0}, {1e-20, 30.0}, {-3e-15, 30.0}, {2.0, 20.0}, {4.0, 10.0}, {-8.0, 5.0}};
  for (const auto& [y, es] : cases) {
    SCOPED_TRACE(y);
    Y(3) = y;
    run(1);
    EXPECT_NEAR(ES(3), es, 1e-9);
  }
}

TEST_F(PyUser, ThroughTheFrame) {
  // PYGEN hands a layer of type 5 to the routine and then clears the nodes
  // at and above the ground line, here 2.5 below the head.
  job->piles.PGROUND(1) = 2.5;
  job->props.PRINC(1) = 4;
  for (int L = 1; L <= 5; ++L) Y(L) = 1.5;
  test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) { PYGEN({*job, 1, s, {}}, mode, 1, arr); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ES(1), 0.0);
  EXPECT_EQ(ES(2), 0.0);
  EXPECT_NEAR(ES(3), 35.0 / 1.5, kTight);
  EXPECT_EQ(job->work.pile(1).CAPPDAT(1), 2.5);
}

// ---------------------------------------------------------------------------
// Plot mode: the curve of the graphics file's node, with the set and the
// multipliers of the plotted pile (IPILEM), the node-table row being the
// property's.

class PyUserPlot : public PyUser {
 protected:
  void SetUp() override {
    PyUser::SetUp();
    mode.kind = PyMode::Kind::Plot;
    mode.KPYPRINT = 1;
    mode.plot = &plotNode;
    // Row 1 holds the node at X = 7.5; pile 2 is plotted, with set 1 and
    // the multipliers 2 and 0.5, while row 1's own value names set 2.
    job->work.pile(1).NODEDEP(1) = 7.5;
    job->work.pile(1).NODEDEP(2) = 10.0;
    job->piles.XHEAD(1) = 0.0;
    job->piles.PGROUND(1) = 1.5;
    layer(1, 1, 1);
    job->piles.PPYCRV(1) = -2;
    job->piles.PFAC(2) = 2.0;
    job->piles.YFAC(2) = 0.5;
    plotNode.PLOTY.fill(555.0);
    plotNode.PLOTP.fill(555.0);
  }
};

struct PlotPoint {
  int k;
  double y, p;
};

TEST_F(PyUserPlot, PointsOfTheGraphicsList) {
  mode.NPYPTS = 3;
  job->optin.GRYVAL(1) = 0.5;
  job->optin.GRYVAL(2) = 1.0;
  job->optin.GRYVAL(3) = 4.0;
  run(1, 1, 2);
  EXPECT_EQ(plotNode.KPLTTYP, 5);
  EXPECT_EQ(plotNode.KPLTSOIL, 1);
  EXPECT_EQ(plotNode.PLTDEPTH, 6.0);
  // X = 7.5, halfway between curves 2 and 3: p(0.5) = (15 + 20) / 2,
  // p(1) = (30 + 33.333..) / 2, p(4) = (40 + 60) / 2; the pairs
  // (0.5 y, 2 p).
  const PlotPoint pts[] = {{1, 0.25, 35.0}, {2, 0.5, 63.333333333333336}, {3, 2.0, 100.0}};
  for (const PlotPoint& pt : pts) {
    EXPECT_NEAR(plotNode.PLOTY(pt.k), pt.y, kTight) << pt.k;
    EXPECT_NEAR(plotNode.PLOTP(pt.k), pt.p, kTight) << pt.k;
  }
  EXPECT_EQ(plotNode.PLOTY(4), 555.0);
}

TEST_F(PyUserPlot, DefaultSchedule) {
  // 17 deflections from 0 to 2, the larger last deflection of curves 2
  // and 3: y = 0.125 (k - 1).
  mode.NPYPTS = 0;
  run(1, 1, 2);
  const PlotPoint pts[] = {{1, 0.0, 0.0}, {5, 0.25, 35.0}, {9, 0.5, 63.333333333333336}, {17, 1.0, 100.0}};
  for (const PlotPoint& pt : pts) {
    EXPECT_NEAR(plotNode.PLOTY(pt.k), pt.y, kTight) << pt.k;
    EXPECT_NEAR(plotNode.PLOTP(pt.k), pt.p, kTight) << pt.k;
  }
  EXPECT_EQ(plotNode.PLOTY(18), 555.0);
}

TEST_F(PyUserPlot, NodeAboveTheGroundOrBelowTheCurves) {
  mode.NPYPTS = 0;
  job->piles.PGROUND(1) = 8.0;
  run(1, 1, 2);
  EXPECT_EQ(plotNode.KPLTSOIL, 0);
  EXPECT_EQ(plotNode.PLTDEPTH, -0.5);
  EXPECT_EQ(plotNode.PLOTY(1), 555.0);

  // Below the last curve: no spring on the graphics file.
  job->piles.PGROUND(1) = 0.0;
  job->work.pile(1).NODEDEP(1) = 25.0;
  run(1, 1, 2);
  EXPECT_EQ(plotNode.KPLTSOIL, 0);
  for (int k = 1; k <= 17; ++k) {
    EXPECT_EQ(plotNode.PLOTY(k), 0.0) << k;
    EXPECT_EQ(plotNode.PLOTP(k), 0.0) << k;
  }
  EXPECT_EQ(echo(), kEndMessage);
}

// ---------------------------------------------------------------------------
// Data that the check refuses, handed to the routine all the same.

TEST_F(PyUser, NoSetEndsTheLayer) {
  for (int value : {0, 60}) {
    SCOPED_TRACE(value);
    job = std::make_unique<model::Job>(clock);
    SetUp();
    job->piles.PPYCRV(1) = value;
    Y(1) = 0.5;
    run(1);
    EXPECT_EQ(ES(1), kUntouched);
    EXPECT_EQ(job->py.KSOLCOND, 1);
    EXPECT_EQ(job->work.pile(1).LAYPUSUM(1), 0.0);
    EXPECT_EQ(echo(), kEndMessage);
  }
}

TEST_F(PyUser, SetOfOneCurveEndsTheLayer) {
  job->curves.PYCN(1, model::cap::NPYCRV + 1) = 1;
  Y(1) = 0.5;
  run(1);
  EXPECT_EQ(ES(1), kUntouched);
  EXPECT_EQ(job->py.KSOLCOND, 1);
}

TEST_F(PyUser, CurvesAtOneDepthGiveTheDeeperCurve) {
  // Curves 1 and 2 both at X = 5; node 2 at X = 2.5: curve 2 alone.
  job->curves.PYCY(1, 1, 0) = 5.0;
  Y(2) = 0.5;
  run(1);
  EXPECT_NEAR(ES(2), 30.0, kTight);
  EXPECT_TRUE(std::isfinite(job->work.pile(1).LAYPUSUM(1)));
}

TEST_F(PyUser, RepeatedDeflectionsOfACurveStayFinite) {
  // Curve 2 (X = 5): (0.5, 10) (0.5, 20) (2, 40); at y = 0.25 it starts at
  // its first point, p = 10.
  curve(*job, 1, 2, 5.0, {{0.5, 10.0}, {0.5, 20.0}, {2.0, 40.0}});
  Y(3) = 0.25;
  run(1);
  EXPECT_NEAR(ES(3), 40.0, kTight);
}

}  // namespace
}  // namespace quorl::soil
