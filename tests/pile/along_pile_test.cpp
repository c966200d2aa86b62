// Flexural rigidity from moment-curvature sets, distributed load and soil
// movement at the nodes, against values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "pile/along_pile.hpp"
#include "pile/lateral_test_support.hpp"

namespace quorl::pile {
namespace {

// Pile of 4 segments of 10 (head at X = 0, nodes at 0, 10, 20, 30, 40).
class AlongPile : public LateralJob {
 protected:
  Vec EI, y, out;

  void SetUp() override {
    LateralJob::SetUp();
    geometry(40.0, 4);
    std::int32_t st = 0;
    test::onPile(*job, job->work.pile(1), st, [&](model::PileState& s) { NODE2D({*job, 1, s, {}}); });
    ASSERT_EQ(st, 0);
    EI.fill(-1.0);
    y.fill(0.0);
    out.fill(-7.0);
  }

  // Set 1: curve c at axial load loads[c-1] through the points (phi, M).
  void curve(int c, double load, std::initializer_list<std::pair<double, double>> points) {
    auto& C = job->curves;
    C.NMPSET = 1;
    C.MPNC(1) = std::max(C.MPNC(1), c);
    C.MPAXL(1, c) = load;
    int k = 0;
    for (const auto& [phi, M] : points) {
      ++k;
      C.MPCUR(1, c, k) = phi;
      C.MPMOM(1, c, k) = M;
    }
    C.MPNP(1, c) = k;
    job->SECTAB.SMPHIY(1, 1) = 1;
  }
  // Curvature phi at slot 5 (node 2) alone: y(5) = -phi h^2 / 2 and its
  // neighbours 0 give |y(6) - 2 y(5) + y(4)| / h^2 = phi.
  void curvatureAtSlot5(double phi) {
    y.fill(0.0);
    y(5) = -phi * 100.0 / 2.0;
  }
  double eiAtSlot5(double N) {
    EI.fill(-1.0);
    EIMPHI(*job, 1, job->work.pile(1), N, EI, y);
    return EI(5);
  }
};

// Curve 1 (axial load 0): (0, 0), (0.001, 1000), (0.003, 1800), (0.01, 2000).
// Secants: up to the first point's curvature M2 / phi2 = 1e6; at 0.002 the
// moment 1400 gives 7e5; at 0.003 exactly 1800 / 0.003 = 6e5; beyond the
// last point 2000 / 0.02 = 1e5.
TEST_F(AlongPile, SecantOfTheMomentCurvatureCurve) {
  curve(1, 0.0, {{0.0, 0.0}, {0.001, 1000.0}, {0.003, 1800.0}, {0.01, 2000.0}});
  curvatureAtSlot5(0.0);
  EXPECT_DOUBLE_EQ(eiAtSlot5(0.0), 1e6);
  curvatureAtSlot5(1e-16);  // below 1e-15: no curvature
  EXPECT_DOUBLE_EQ(eiAtSlot5(0.0), 1e6);
  curvatureAtSlot5(0.0005);
  EXPECT_DOUBLE_EQ(eiAtSlot5(0.0), 1e6);
  curvatureAtSlot5(0.002);
  EXPECT_NEAR(eiAtSlot5(0.0), 7e5, 1e-6);
  curvatureAtSlot5(0.003);
  EXPECT_NEAR(eiAtSlot5(0.0), 6e5, 1e-6);
  curvatureAtSlot5(0.02);
  EXPECT_NEAR(eiAtSlot5(0.0), 1e5, 1e-6);
  // Only slots 4 to t = 8 are rewritten.
  EXPECT_EQ(EI(3), -1.0);
  EXPECT_EQ(EI(9), -1.0);
  EXPECT_DOUBLE_EQ(EI(8), 1e6);
}

// Two curves: initial stiffness 1e6 at axial load 100 and 3e6 at 300.
// Below 100 and at 100 curve 1 alone; above 300 curve 2 alone; at 150 a
// quarter of the way: 3e6 - (300 - 150) (3e6 - 1e6) / 200 = 1.5e6.
TEST_F(AlongPile, StiffnessInterpolatedBetweenAxialLoads) {
  curve(1, 100.0, {{0.0, 0.0}, {0.001, 1000.0}});
  curve(2, 300.0, {{0.0, 0.0}, {0.001, 3000.0}});
  curvatureAtSlot5(0.0);
  EXPECT_DOUBLE_EQ(eiAtSlot5(-50.0), 1e6);
  EXPECT_DOUBLE_EQ(eiAtSlot5(100.0), 1e6);
  EXPECT_NEAR(eiAtSlot5(150.0), 1.5e6, 1e-6);
  EXPECT_NEAR(eiAtSlot5(299.0), 2.99e6, 1e-6);
  EXPECT_DOUBLE_EQ(eiAtSlot5(300.0), 3e6);
  EXPECT_DOUBLE_EQ(eiAtSlot5(1e9), 3e6);
}

TEST_F(AlongPile, SectionWithoutSetKeepsItsStiffness) {
  curve(1, 0.0, {{0.0, 0.0}, {0.001, 1000.0}});
  job->SECTAB.SMPHIY(1, 1) = 0;
  curvatureAtSlot5(0.002);
  EXPECT_EQ(eiAtSlot5(0.0), -1.0);
}

// Distributed load: the profile's points at depths along the pile from the
// head.  Points (0, 0), (20, 10), (20, 30), (25, 30): node 2 at 10 gets 5,
// node 3 at the jump the mean 20, node 4 at 30 and node 5 at 40 lie below
// the profile.
TEST_F(AlongPile, DistributedLoadAtTheNodes) {
  auto& P = job->piles;
  P.PDLNPT(1) = 4;
  const double d[] = {0.0, 20.0, 20.0, 25.0}, v[] = {0.0, 10.0, 30.0, 30.0};
  for (int k = 1; k <= 4; ++k) {
    P.PDLDEP(1, k) = d[k - 1];
    P.PDLVALY(1, k) = v[k - 1];
    P.PDLVALZ(1, k) = -v[k - 1];
  }
  NODEDLOAD(*job, 1, 1, out);
  const double expected[] = {0.0, 5.0, 20.0, 0.0, 0.0};
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(out(i), expected[i - 1]) << i;
  EXPECT_EQ(out(6), -7.0);
  NODEDLOADZ(*job, 1, 1, out);
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(out(i), -expected[i - 1]) << i;
}

// The profile lies along the pile from its head whatever the head's X: a
// pile whose head is at X = 7 gets the same loads at its nodes.
TEST_F(AlongPile, DistributedLoadFollowsThePileNotTheOrigin) {
  auto& P = job->piles;
  pile(2, 7.0);
  P.PDLNPT(2) = 5;
  for (int k = 1; k <= 5; ++k) {
    P.PDLDEP(2, k) = 10.0 * (k - 1);
    P.PDLVALY(2, k) = 1.0 + k;
  }
  NODEDLOAD(*job, 1, 2, out);
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(out(i), 1.0 + i) << i;
}

// Soil movement: points at X = 5 (movement 2) and X = 25 (movement 6),
// load fraction 0.5.  Node 2 at X = 10: 0.5 (2 + 4 * 5 / 20) = 1.5; node 3
// at 20: 0.5 * 5 = 2.5; nodes 1 and 4, 5 outside: 0.
TEST_F(AlongPile, SoilMovementAtTheNodesScaledByTheLoadFraction) {
  auto& O = job->optin;
  O.NSMOV = 2;
  O.SMDEP(1) = 5.0;
  O.SMDEP(2) = 25.0;
  O.SMOVY(1) = 2.0;
  O.SMOVY(2) = 6.0;
  double TCUR = 0.5;  // the load fraction of the evaluation
  auto& s = job->work.pile(1);
  SMOVTAB({*job, 1, s, {model::Pass::Solve, TCUR}});
  EXPECT_DOUBLE_EQ(s.SMTDEP(1), 5.0);
  EXPECT_DOUBLE_EQ(s.SMTY(2), 6.0);
  EXPECT_EQ(s.SMTZ(2), 0.0);
  SOILMOV1({*job, 1, s, {model::Pass::Solve, TCUR}}, out);
  const double expected[] = {0.0, 1.5, 2.5, 0.0, 0.0};
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(out(i), expected[i - 1]) << i;

  // No load yet, no movement.
  TCUR = 0.0;
  SOILMOV1({*job, 1, s, {model::Pass::Solve, TCUR}}, out);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(out(i), 0.0) << i;
}

// An inclined pile receives the movement normal to it, projected twice:
// SMOVY cos^2 of the inclination, one quarter at 60 degrees.
TEST_F(AlongPile, InclinedPileReceivesTheNormalComponent) {
  auto& O = job->optin;
  O.NSMOV = 2;
  O.SMDEP(1) = -100.0;
  O.SMDEP(2) = 100.0;
  O.SMOVY(1) = O.SMOVY(2) = 4.0;
  const double TCUR = 1.0;
  job->piles.PANGLE(1) = job->piles.PALPHA(1) = std::numbers::pi / 3.0;
  auto& s = job->work.pile(1);
  SMOVTAB({*job, 1, s, {model::Pass::Solve, TCUR}});
  SOILMOV1({*job, 1, s, {model::Pass::Solve, TCUR}}, out);
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(out(i), 1.0, 1e-12) << i;
  job->piles.PANGLE(1) = job->piles.PALPHA(1) = 0.0;
  SMOVTAB({*job, 1, s, {model::Pass::Solve, TCUR}});
  SOILMOV1({*job, 1, s, {model::Pass::Solve, TCUR}}, out);
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(out(i), 4.0) << i;
}

// Three dimensions: azimuth alpha = 90 degrees, vertical pile (beta =
// pi/2): the pile's first direction takes SMOVZ and its second -SMOVY.
TEST_F(AlongPile, ThreeDimensionalProjection) {
  job->opt.KANALYS = 3;
  auto& O = job->optin;
  O.NSMOV = 2;
  O.SMDEP(1) = -100.0;
  O.SMDEP(2) = 100.0;
  O.SMOVY(1) = O.SMOVY(2) = 3.0;
  O.SMOVZ(1) = O.SMOVZ(2) = 5.0;
  const double TCUR = 1.0;
  job->piles.PALPHA(1) = std::numbers::pi / 2.0;
  job->piles.PBETA(1) = std::numbers::pi / 2.0;
  auto& s = job->work.pile(1);
  SMOVTAB({*job, 1, s, {model::Pass::Solve, TCUR}});
  EXPECT_NEAR(s.SMTY(1), 5.0, 1e-12);
  EXPECT_NEAR(s.SMTZ(1), -3.0, 1e-12);
  // The second projections differ from 1 by the cosine of |PBETA - 1.5708f|.
  const double b = static_cast<double>(1.5708f);
  SOILMOV1({*job, 1, s, {model::Pass::Solve, TCUR}}, out);
  EXPECT_NEAR(out(3), 5.0 * std::cos(std::fabs(std::cos(std::numbers::pi / 2.0)) * std::fabs(std::numbers::pi / 2.0 - b)), 1e-12);
  SOILMOV2({*job, 1, s, {model::Pass::Solve, TCUR}}, out);
  EXPECT_NEAR(out(3), -3.0 * std::cos(std::fabs(std::numbers::pi / 2.0 - b)), 1e-12);
}

}  // namespace
}  // namespace quorl::pile
