// The tangent of one pile head by central differences, on a linear pile: a
// vertical pile in a uniform elastic subgrade with linear axial and torque
// curves through the origin, whose head forces are linear in the head
// displacement at u = 0 (no axial force there, so no P-delta coupling).
// Its tangent is the pile's stiffness: -1e5 axially, -2000 in twist, the
// lateral columns the secant forces of a finite displacement, and the
// whole matrix symmetric (reciprocity of a linear elastic pile).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "group/pilestf.hpp"
#include "pile/lateral_test_support.hpp"
#include "pile/pilesol.hpp"

namespace quorl::group {
namespace {

class Pilestf : public pile::LateralJob {
 protected:
  pile::Mat6 K;

  void SetUp() override {
    LateralJob::SetUp();
    job->opt.KANALYS = 3;
    auto& S = job->SECTAB;
    S.SIYTOP(1, 1) = S.SIYBOT(1, 1) = sec.Iz;
    S.SEIYTOP(1, 1) = S.SEIYBOT(1, 1) = sec.EI;
    auto& C = job->curves;
    C.NAXPT(1) = C.NTQPT(1) = 2;
    C.AXDISP(1, 1) = C.TQROT(1, 1) = -1.0;
    C.AXDISP(1, 2) = C.TQROT(1, 2) = 1.0;
    C.AXLOAD(1, 1) = -1e5;
    C.AXLOAD(1, 2) = 1e5;
    C.TQTOR(1, 1) = -2000.0;
    C.TQTOR(1, 2) = 2000.0;
    auto& P = job->piles;
    P.PBETA(1) = std::numbers::pi / 2;
    P.PCONZ(1) = P.PCONY(1);
    P.PFACY(1) = P.YFACY(1) = P.PFACZ(1) = P.YFACZ(1) = 1.0;
    P.KAXCURV(1) = P.KTQCURV(1) = 1;
  }

  void tangent(const Vec6& u) {
    test::onPile(*job, job->work.pile(1), status,
                 [&](model::PileState& s) { PILESTF({{*job, 1, s, {}}, pile::work(job->work, 0), nullptr}, K, u); });
  }
  Vec6 force(const Vec6& u) {
    Vec6 F;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) {
      pile::PILESOL({{*job, 1, s, {pile::Pass::Solve}}, pile::work(job->work, 0), nullptr}, F, u);
    });
    return F;
  }
  double k(int i, int j) const { return K(6 * (j - 1) + i); }
};

TEST_F(Pilestf, LinearPileGivesItsStiffness) {
  Vec6 u;
  u.fill(0.0);
  tangent(u);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(k(1, 1), -1e5, 1e-6 * 1e5);
  EXPECT_NEAR(k(4, 4), -2000.0, 1e-6 * 2000.0);
  // Lateral columns: the forces of a displacement of 1e-3 (translation)
  // or 1e-5 (rotation), divided by it.
  double scale = 0.0;
  for (int j = 1; j <= 36; ++j) scale = std::max(scale, std::fabs(K(j)));
  for (const int j : {2, 3, 5, 6}) {
    const double d = j <= 3 ? 1e-3 : 1e-5;
    Vec6 w = u;
    w(j) = d;
    const Vec6 F = force(w);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(k(i, j), F(i) / d, 1e-6 * scale) << i << "," << j;
  }
  // Reciprocity, and the coupling of the lateral force with the head
  // rotation present (a fixed head).
  for (int i = 1; i <= 6; ++i)
    for (int j = i + 1; j <= 6; ++j) EXPECT_NEAR(k(i, j), k(j, i), 1e-6 * scale) << i << "," << j;
  EXPECT_GT(std::fabs(k(2, 6)), 1e-3 * scale);
}

// The steps are the fixed ones, whatever the pile tolerance: 1e-7 inch
// (single precision), its metre value in SI, 1e-11 for the rotations.
TEST_F(Pilestf, FixedSteps) {
  for (const double tol : {1e-12, 1e-6, 1e-3}) {
    job->ctl.TOLPILE = tol;
    job->opt.IUNITS = 1;
    DifferenceSteps h = pileSteps(*job);
    EXPECT_EQ(h.translation, 1.0000000116860974e-07);
    EXPECT_EQ(h.rotation, 9.999999864239723e-12);
    job->opt.IUNITS = 2;
    h = pileSteps(*job);
    EXPECT_EQ(h.translation, 2.539999998986295e-09);
    EXPECT_EQ(h.rotation, 9.999999864239723e-12);
  }
}

// A nonlinear pile (sand) with a coarse pile tolerance (1e-5, a hundred
// times the step): at a head deflection where the solutions on the two
// sides of the step close after different numbers of solves, their plain
// difference is the closure error over the step, far from the stiffness.
// The tangent makes the solves of the solution at the head on both sides,
// and stays within 1 % of the tangent of the same pile closed to 1e-10.
TEST_F(Pilestf, PerturbedSolutionsMakeTheSolvesOfTheSolutionAtTheHead) {
  sandPile(35.0 * std::acos(-1.0) / 180.0, 1e-5);
  auto& S = job->SECTAB;
  S.SIYTOP(1, 1) = S.SIYBOT(1, 1) = sec.Iz;
  S.SEIYTOP(1, 1) = S.SEIYBOT(1, 1) = sec.EI;
  job->piles.PGROUND(1) = 0.0;
  const double ht = pileSteps(*job).translation;
  const auto solvesAt = [&](double y) {
    Vec6 u;
    u.fill(0.0);
    u(2) = y;
    force(u);
    return pile::work(job->work, 0).lateral.solves;
  };
  // A deflection where the count changes: a coarse scan, then bisection
  // down to a tenth of the step.
  double a = 0.05, b = 0.0;
  const int first = solvesAt(a);
  for (double y = a + 0.01; y <= 1.0; y += 0.01)
    if (solvesAt(y) != first) {
      b = y;
      break;
    }
  ASSERT_GT(b, 0.0) << "no change of the count of solves between 0.05 and 1";
  const int low = solvesAt(a);
  while (b - a > 0.1 * ht) {
    const double m = 0.5 * (a + b);
    (solvesAt(m) == low ? a : b) = m;
  }
  Vec6 u;
  u.fill(0.0);
  u(2) = 0.5 * (a + b);
  Vec6 plus = u, minus = u;
  plus(2) += ht;
  minus(2) -= ht;
  const double plain = (force(plus)(2) - force(minus)(2)) / (2.0 * ht);
  tangent(u);
  ASSERT_EQ(status, 0);
  const double k22 = k(2, 2);
  job->ctl.TOLPILE = 1e-10;
  tangent(u);
  const double reference = k(2, 2);
  EXPECT_NEAR(k22, reference, 0.01 * std::fabs(reference));
  EXPECT_GT(std::fabs(plain - reference), 0.5 * std::fabs(reference)) << plain << " " << reference;
}

}  // namespace
}  // namespace quorl::group
