// The tangent of one pile head by central differences, on a linear pile: a
// vertical pile in a uniform elastic subgrade with linear axial and torque
// curves through the origin, whose head forces are linear in the head
// displacement at u = 0 (no axial force there, so no P-delta coupling).
// Its tangent is the pile's stiffness: -1e5 axially, -2000 in twist, the
// lateral columns the secant forces of a finite displacement, and the
// whole matrix symmetric (reciprocity of a linear elastic pile).
#include <gtest/gtest.h>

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
                 [&](model::PileState& s) { PILESTF({*job, 1, s, job->work.work(0), nullptr}, K, u); });
  }
  Vec6 force(const Vec6& u) {
    Vec6 F;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) {
      pile::PILESOL({*job, 1, s, job->work.work(0), nullptr}, pile::Pass::Solve, F, u);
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

// The steps: never far below the pile tolerance, the rotation step the
// translation step over the pile length (L = 1200).
TEST_F(Pilestf, StepsFollowThePileTolerance) {
  double ht = 0.0, hr = 0.0;
  job->ctl.TOLPILE = 1e-12;
  pileSteps(*job, 1, ht, hr);
  EXPECT_EQ(ht, 1.0000000116860974e-07);
  EXPECT_EQ(hr, 1.0000000116860974e-07 / 1200.0);
  job->opt.IUNITS = 2;
  pileSteps(*job, 1, ht, hr);
  EXPECT_EQ(ht, 2.539999998986295e-09);
  EXPECT_EQ(hr, 9.999999864239723e-12);  // 2.54e-9 / 1200 = 2.1e-12 is below the fixed step
  job->ctl.TOLPILE = 1e-6;
  pileSteps(*job, 1, ht, hr);
  EXPECT_DOUBLE_EQ(ht, 1e-4);
  EXPECT_DOUBLE_EQ(hr, 1e-4 / 1200.0);
  // A property without a length keeps the fixed rotation step.
  job->props.PRLEN(1) = 0.0;
  pileSteps(*job, 1, ht, hr);
  EXPECT_EQ(hr, 9.999999864239723e-12);
}

}  // namespace
}  // namespace quorl::group
