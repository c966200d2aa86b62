// User p-y curves of a whole pile (PYINPUT): bracketing between two curves
// and on a curve, the smallest deflection, deflections beyond a curve's last
// point, a node below the last curve, the cap pass, depth factors by the
// depth below the head, soil movement; the lookups it shares with the curves
// within a layer; data that would divide by zero or run past the set; and
// the check of the sets before the analysis.
//
// Every expected value is worked by hand from the curves of the fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/status_codes.hpp"
#include "model/job.hpp"
#include "report/units.hpp"
#include "soil/py_input.hpp"
#include "soil/pyframe.hpp"
#include "soil/user_py_test_support.hpp"
#include "support/temp_dir.hpp"

namespace quorl::soil {
namespace {

constexpr const char* kEndMessage = "\n\n  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE\n";

// Set 1 of every test is the standard set.
class PyInput : public test::UserPyJob {
 protected:
  void SetUp() override {
    UserPyJob::SetUp();
    job->curves.NPYSET = 1;
    standardSet(*job, 1);
    auto& P = job->piles;
    P.NPILES = 1;
    P.PPROP(1) = 1;
    P.PPYCRV(1) = 1;
    P.XHEAD(1) = 0.0;
    P.PGROUND(1) = 0.0;
    P.PFAC(1) = 1.0;
    P.PFAC(2) = 1.0;
    P.YFAC(1) = 1.0;
    P.YFAC(2) = 1.0;
    length(4);
  }

  // Property 1 with n segments of 2.5: positions 4 .. n + 4.
  void length(int n) {
    job->props.PRINC(1) = n;
    job->props.PRLEN(1) = 2.5 * n;
    job->nodes.HINC(1) = 2.5;
  }

  std::string results() {
    job->io.closeAll();
    return test::readFile(dir / "job.out");
  }
};

// Positions 4 .. 8 lie at X = 0, 2.5, 5, 7.5, 10 (head at X = 0).
struct NodeCase {
  int k;
  double Y;
  double ES;
  double PSOIL;
};

TEST_F(PyInput, BetweenTwoCurvesAndOnACurve) {
  const NodeCase cases[] = {
      // X = 0: the search starts at curve 2, so curves 1 and 2:
      // p1(0.5) = 5, E1 = 10; p2(0.5) = 15, E2 = 30; ES = 30 - 20 * 5 / 5 = 10;
      // the reaction is that of the lower curve, 15.
      {4, 0.5, 10.0, -15.0},
      // X = 2.5: ES = 30 - 20 * 2.5 / 5 = 20.
      {5, 0.5, 20.0, -15.0},
      // X = 5 on curve 2: p(1.5) = 30 + 10 * 0.5 = 35, ES = 35 / 1.5.
      {6, 1.5, 35.0 / 1.5, -35.0},
      // X = 7.5, y = |-1| = 1: curve 2 at its point, p = 30, E1 = 30;
      // curve 3: p = 20 + 40 * 0.5 / 1.5 = 33.333.., E2 = 33.333..;
      // ES = 33.333.. - 3.333.. * 2.5 / 5 = 31.666..; Y <= 0: positive.
      {7, -1.0, 31.666666666666668, 33.333333333333336},
      // X = 10 on curve 3, beyond its last point: p = 60, ES = 60 / 3.
      {8, 3.0, 20.0, -60.0},
  };
  for (const NodeCase& c : cases) Y(c.k) = c.Y;
  PYINPUT(*job, 1, arr);
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_NEAR(ES(c.k), c.ES, kTight);
    EXPECT_NEAR(PSOIL(c.k), c.PSOIL, kTight);
  }
  // Positions 1 to 3 and those below the tip are not touched; no soil
  // movement, no PMOVE.
  for (int k : {1, 2, 3, 9}) {
    EXPECT_EQ(ES(k), kUntouched) << k;
    EXPECT_EQ(PSOIL(k), kUntouched) << k;
  }
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(PMOVE(k), kUntouched) << k;
  EXPECT_EQ(job->py.KSOLCOND, 0);
  EXPECT_EQ(results(), "");
}

TEST_F(PyInput, GroundValueRefreshedAndNegativeValueOfSet) {
  job->piles.PGROUND(1) = 3.5;
  job->work.pile(1).CAPPDAT(1) = -1.0;
  Y(5) = 0.5;
  PYINPUT(*job, 1, arr);
  EXPECT_EQ(job->work.pile(1).CAPPDAT(1), 3.5);
  EXPECT_NEAR(ES(5), 20.0, kTight);

  // Print mode with a print switch other than 0 and 1 leaves the ground
  // value alone.
  mode.KPYPRINT = 2;
  job->work.pile(1).CAPPDAT(1) = -1.0;
  PYINPUT(*job, 1, arr);
  EXPECT_EQ(job->work.pile(1).CAPPDAT(1), -1.0);
}

TEST_F(PyInput, SmallestDeflection) {
  // X = 5 on curve 2: at 1e-14 the secant of the first segment, 30 / 1.
  for (double y : {0.0, 1e-20, -3e-15, 1e-14, 0.25, -0.25}) {
    SCOPED_TRACE(y);
    Y(6) = y;
    PYINPUT(*job, 1, arr);
    EXPECT_NEAR(ES(6), 30.0, 1e-9);
  }
  // A deflection of 0 is not above the movement 0: the reaction is positive,
  // that of the curve at 1e-14.
  Y(6) = 0.0;
  PYINPUT(*job, 1, arr);
  EXPECT_NEAR(PSOIL(6), 30e-14, 1e-24);
  EXPECT_GT(PSOIL(6), 0.0);
}

TEST_F(PyInput, BeyondTheLastPointTheModulusFallsAsOneOverY) {
  // X = 5 on curve 2, whose last point is (2, 40).
  const std::pair<double, double> cases[] = {{2.0, 20.0}, {4.0, 10.0}, {8.0, 5.0}, {-40.0, 1.0}};
  for (const auto& [y, es] : cases) {
    SCOPED_TRACE(y);
    Y(6) = y;
    PYINPUT(*job, 1, arr);
    EXPECT_NEAR(ES(6), es, kTight);
    EXPECT_NEAR(std::fabs(PSOIL(6)), 40.0, kTight);
  }
}

TEST_F(PyInput, NodeBelowTheLastCurve) {
  // Positions 4 .. 14 at X = 0 .. 25; the last curve lies at X = 20.
  length(10);
  for (int k = 4; k <= 14; ++k) Y(k) = 1.0;
  PYINPUT(*job, 1, arr);
  // X = 12.5, curves 3 and 4 at y = 1: E1 = 33.333.., E2 = 50;
  // ES = 50 - 16.666.. * 7.5 / 10 = 37.5.
  EXPECT_NEAR(ES(9), 37.5, kTight);
  // X = 20 on curve 4.
  EXPECT_NEAR(ES(12), 50.0, kTight);
  // X = 22.5 and below: left as they were.
  for (int k : {13, 14}) {
    EXPECT_EQ(ES(k), kUntouched) << k;
    EXPECT_EQ(PSOIL(k), kUntouched) << k;
  }
  EXPECT_EQ(job->py.KSOLCOND, 1);
  EXPECT_EQ(results(), kEndMessage);
}

TEST_F(PyInput, CapPassAtTheCapMovement) {
  // Head at X = 10, positions 4 .. 8 at X = 10 .. 20; p-multiplier 2.
  job->opt.ICAPOPT = 1;
  job->piles.XHEAD(1) = 10.0;
  job->piles.PFAC(1) = 2.0;
  ev.CAPMOVE = 0.5;
  job->work.pile(1).CAPPDAT(2) = kUntouched;
  Y(4) = 3.0;
  Y(5) = 1.0;
  PYINPUT(*job, 1, arr);
  // The curves are read at 0.99 * 10 in single precision,
  // 9.9000000953674316, between curves 2 and 3, at y = 0.5:
  // p1 = 15, p2 = 20; p = 20 - 5 * (10 - 9.9000000953674316) / 5,
  // without the multiplier.
  EXPECT_NEAR(job->work.pile(1).CAPPDAT(2), 19.9000000953674316, kTight);
  EXPECT_GT(std::fabs(job->work.pile(1).CAPPDAT(2) - 19.9), 5e-8);
  // The pile pass follows: the head at X = 10 on curve 3 at Y = 3,
  // ES = 2 * 60 / 3.
  EXPECT_NEAR(ES(4), 40.0, kTight);
  // X = 12.5, y = 1: E1 = 2 * 33.333.., E2 = 2 * 50; ES = 2 * 37.5.
  EXPECT_NEAR(ES(5), 75.0, kTight);
  EXPECT_EQ(job->py.KSOLCOND, 0);
}

TEST_F(PyInput, CapThatHasNotMovedStaysFinite) {
  job->opt.ICAPOPT = 1;
  job->piles.XHEAD(1) = 10.0;
  ev.CAPMOVE = 0.0;
  PYINPUT(*job, 1, arr);
  // At 1e-14: p1 = 30e-14, p2 = 20 * 1e-14 / 0.5 = 40e-14;
  // p = 40e-14 - 10e-14 * 0.0999999046 / 5 = 39.80000019e-14.
  EXPECT_NEAR(job->work.pile(1).CAPPDAT(2), 39.80000019e-14, 1e-21);
}

TEST_F(PyInput, CapOptionTwoWritesNoCapResistance) {
  // Head at X = 9: the cap pass reads positions 4 and 5 at X = 9 and 11.5.
  job->opt.ICAPOPT = 2;
  job->piles.XHEAD(1) = 9.0;
  ev.CAPMOVE = 0.5;
  job->work.pile(1).CAPPDAT(2) = kUntouched;
  Y(4) = 1.0;
  PYINPUT(*job, 1, arr);
  EXPECT_EQ(job->work.pile(1).CAPPDAT(2), kUntouched);
  // The cap pass left the pointer at curve 4 (for X = 11.5); the head at
  // X = 9 of the pile pass still takes curves 2 and 3, at y = 1: E2 = 30,
  // E3 = 33.333..; ES = 33.333.. - 3.333.. * 1 / 5.
  EXPECT_NEAR(ES(4), 32.666666666666664, kTight);
}

struct FactorCase {
  int IRFDEP;
  int PRFSET;
  double PFAC;
  double YFAC;
  double ES;
  double PSOIL;
};

TEST_F(PyInput, DepthFactorsByTheDepthBelowTheHead) {
  // Head at X = 5: position 5 lies 2.5 below the head at X = 7.5.  TABLE J1
  // set 1: depth 0 (pf 1, yf 1) to depth 10 (pf 0.5, yf 2).  At the depth
  // 2.5: pf = 0.875, yf = 1.25 (at the coordinate 7.5 they would be 0.625
  // and 1.75).  Without factors, at y = 1: E1 = 30, E2 = 33.333..,
  // ES = 31.666.., p2 = 33.333...
  job->piles.XHEAD(1) = 5.0;
  auto& O = job->optin;
  O.NRFSET = 1;
  O.RFNPT(1) = 2;
  O.RFDEP(1, 1) = 0.0;
  O.RFDEP(1, 2) = 10.0;
  O.RFPF(1, 1) = 1.0;
  O.RFPF(1, 2) = 0.5;
  O.RFYF(1, 1) = 1.0;
  O.RFYF(1, 2) = 2.0;
  const FactorCase cases[] = {
      // ES = 31.666.. * 0.875 / 1.25; reaction 33.333.. * 0.875.
      {1, 1, 1.0, 1.0, 22.166666666666668, 29.166666666666668},
      {0, 1, 1.0, 1.0, 31.666666666666668, 33.333333333333336},
      {1, 0, 1.0, 1.0, 31.666666666666668, 33.333333333333336},
      // ES = 2 / 4 * 22.1666..; reaction 2 * 29.1666...
      {1, 1, 2.0, 4.0, 11.083333333333334, 58.333333333333336},
  };
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.IRFDEP << " " << c.PRFSET << " " << c.PFAC << " " << c.YFAC);
    job->opt.IRFDEP = c.IRFDEP;
    job->piles.PRFSET(1) = c.PRFSET;
    job->piles.PFAC(1) = c.PFAC;
    job->piles.YFAC(1) = c.YFAC;
    Y(5) = -1.0;
    PYINPUT(*job, 1, arr);
    EXPECT_NEAR(ES(5), c.ES, kTight);
    EXPECT_NEAR(PSOIL(5), c.PSOIL, kTight);
  }
  // Position 8, depth 10 (the table's last point: pf 0.5, yf 2) at X = 15,
  // between curves 3 and 4 at y = 1: 50 - 16.666.. * 5 / 10 = 41.666..,
  // times 0.25.
  job->opt.IRFDEP = 1;
  job->piles.PRFSET(1) = 1;
  job->piles.PFAC(1) = 1.0;
  job->piles.YFAC(1) = 1.0;
  Y(8) = 1.0;
  PYINPUT(*job, 1, arr);
  EXPECT_NEAR(ES(8), 41.666666666666664 * 0.25, kTight);
}

TEST_F(PyInput, NodesAboveTheOriginHaveNoSoil) {
  // Head at X = -2.5: position 4 gets ES = 0 and nothing else.
  job->piles.XHEAD(1) = -2.5;
  job->optin.NSMOV = 1;
  Y(4) = 0.5;
  Y(5) = 0.5;
  Y(6) = 0.5;
  PYINPUT(*job, 1, arr);
  EXPECT_EQ(ES(4), 0.0);
  EXPECT_EQ(PSOIL(4), kUntouched);
  EXPECT_EQ(PMOVE(4), kUntouched);
  // X = 0 and 2.5, as for a head at X = 0.
  EXPECT_NEAR(ES(5), 10.0, kTight);
  EXPECT_NEAR(ES(6), 20.0, kTight);
}

struct MovementCase {
  double Y;
  int KPYPRINT;
  double ES;
  double PMOVE;
  double PSOIL;
};

TEST_F(PyInput, SoilMovement) {
  // Position 5 at X = 2.5, movement (0.3, 0.4): m = 0.5.
  job->optin.NSMOV = 1;
  SMOVA(5) = 0.3;
  SMOVB(5) = 0.4;
  const MovementCase cases[] = {
      // y = 0.5: E1 = 10, E2 = 30, ES = 20; PMOVE = 20 * 0.5; Y > m.
      {1.0, 0, 20.0, 10.0, -15.0},
      // y = 0.3: p1 = 3, p2 = 9, E1 = 10, E2 = 30; Y below m: positive.
      {0.2, 0, 20.0, 10.0, 9.0},
      // Outside analysis no PMOVE.
      {1.0, 1, 20.0, kUntouched, -15.0},
  };
  for (const MovementCase& c : cases) {
    SCOPED_TRACE(c.Y);
    PMOVE.fill(kUntouched);
    mode.KPYPRINT = c.KPYPRINT;
    Y(5) = c.Y;
    PYINPUT(*job, 1, arr);
    EXPECT_NEAR(ES(5), c.ES, kTight);
    EXPECT_NEAR(PMOVE(5), c.PMOVE, kTight);
    EXPECT_NEAR(PSOIL(5), c.PSOIL, kTight);
  }
}

// ---------------------------------------------------------------------------
// The shared lookups.

struct BracketCase {
  int N;
  int start;
  double X;
  bool found;
  int c;
};

TEST_F(PyInput, BracketingFromTheKeptCurve) {
  // Set 1: curves at X = 0, 5, 10, 20.
  const BracketCase cases[] = {
      {4, 2, -3.0, true, 2},   // above the first curve: curves 1 and 2
      {4, 2, 0.0, true, 2},    // at the first curve: still curves 1 and 2
      {4, 2, 5.0, true, 2},    // on curve 2
      {4, 2, 5.1, true, 3},
      {4, 2, 20.0, true, 4},   // on the last curve
      {4, 2, 20.5, false, 5},  // below it
      {4, 4, 3.0, true, 2},    // a node above the one before: back to 1 and 2
      {4, 4, 10.0, true, 3},   // back onto curve 3
      {4, 1, 7.0, true, 3},    // never below curve 2
      {4, 9, 7.0, true, 3},    // never beyond the set
      {1, 2, 0.0, false, 2},   // one curve: no pair
      {0, 2, -1.0, false, 1},
  };
  for (const BracketCase& b : cases) {
    SCOPED_TRACE(testing::Message() << b.N << " " << b.start << " " << b.X);
    int c = b.start;
    EXPECT_EQ(bracketUserPy(job->curves, 1, b.N, b.X, c), b.found);
    EXPECT_EQ(c, b.c);
  }
}

TEST_F(PyInput, ResistanceOnACurve) {
  // Curve 1: (0, 0) (1, 10) (3, 20); curve 5: (0.5, 10) (1.5, 30).
  curve(*job, 1, 5, 30.0, {{0.5, 10.0}, {1.5, 30.0}});
  const std::pair<double, double> curve1[] = {{0.0, 0.0}, {0.25, 2.5}, {1.0, 10.0}, {2.0, 15.0}, {3.0, 20.0}, {5.0, 20.0}};
  for (const auto& [y, p] : curve1) EXPECT_NEAR(userPyResistance(job->curves, 1, 1, y), p, kTight) << y;
  // Below the first point: extrapolated on the first segment.
  const std::pair<double, double> curve5[] = {{0.25, 5.0}, {0.5, 10.0}, {1.0, 20.0}, {1.5, 30.0}, {9.0, 30.0}};
  for (const auto& [y, p] : curve5) EXPECT_NEAR(userPyResistance(job->curves, 1, 5, y), p, kTight) << y;
}

// ---------------------------------------------------------------------------
// Data that the check refuses, handed to the routine all the same: no
// division by zero, no read outside the tables.

TEST_F(PyInput, SetOfOneCurveOrNoSetEndsTheCall) {
  const std::function<void(model::Job&)> cases[] = {
      [](model::Job& j) { j.curves.PYCN(1, model::cap::NPYCRV + 1) = 1; },
      [](model::Job& j) { j.curves.PYCN(1, model::cap::NPYCRV + 1) = 0; },
      [](model::Job& j) { j.piles.PPYCRV(1) = 60; },  // beyond the table
  };
  for (const auto& fault : cases) {
    job = std::make_unique<model::Job>(clock);
    SetUp();
    fault(*job);
    Y(4) = 0.5;
    PYINPUT(*job, 1, arr);
    EXPECT_EQ(ES(4), kUntouched);
    EXPECT_EQ(job->py.KSOLCOND, 1);
    EXPECT_EQ(results(), kEndMessage);
  }
}

TEST_F(PyInput, CurvesAtOneDepthGiveTheDeeperCurve) {
  // Curves 1 and 2 both at X = 5; the node at X = 2.5 lies above both:
  // curve 2 alone, p(0.5) = 15, ES = 30.
  job->curves.PYCY(1, 1, 0) = 5.0;
  Y(5) = 0.5;
  PYINPUT(*job, 1, arr);
  EXPECT_TRUE(std::isfinite(ES(5)));
  EXPECT_NEAR(ES(5), 30.0, kTight);
  EXPECT_NEAR(PSOIL(5), -15.0, kTight);
}

TEST_F(PyInput, RepeatedDeflectionsOfACurveStayFinite) {
  // Curve 2 (X = 5): (0.5, 10) (0.5, 20) (2, 40).  At y = 0.25 the curve
  // starts at its first point: p = 10, ES = 40.
  curve(*job, 1, 2, 5.0, {{0.5, 10.0}, {0.5, 20.0}, {2.0, 40.0}});
  Y(6) = 0.25;
  PYINPUT(*job, 1, arr);
  EXPECT_NEAR(ES(6), 40.0, kTight);
  // At y = 0.5, the point's resistance; at y = 1, between points 2 and 3:
  // 20 + 20 * 0.5 / 1.5.
  Y(6) = 0.5;
  PYINPUT(*job, 1, arr);
  EXPECT_NEAR(ES(6), 20.0 / 0.5, kTight);
  Y(6) = 1.0;
  PYINPUT(*job, 1, arr);
  EXPECT_NEAR(ES(6), 20.0 + 20.0 * 0.5 / 1.5, kTight);
}

TEST_F(PyInput, CountsBeyondTheTablesAreNotFollowed) {
  // 25 curves and a curve of 60 points: the lookups stop at the tables'
  // 20 curves and 49 points.
  job->curves.PYCN(1, model::cap::NPYCRV + 1) = 25;
  job->curves.PYCN(1, 2) = 60;
  for (int k = 4; k <= 8; ++k) Y(k) = 5.0;
  PYINPUT(*job, 1, arr);
  for (int k = 4; k <= 8; ++k) EXPECT_TRUE(std::isfinite(ES(k))) << k;
  // Curve 2 at y = 5: beyond its points 1 to 3 the table holds zeros, so
  // the 49th point's resistance, 0.
  EXPECT_EQ(ES(6), 0.0);
}

}  // namespace
}  // namespace quorl::soil
