// The per-pile solution in three dimensions: the head forces on the cap
// from the pile's curves and its two-plane lateral solution, turned into
// global axes.  Frame checks by physics: a battered pile in a uniform
// elastic subgrade responds to a displacement given in its own axes
// exactly as a vertical pile does, so its global force is that of the
// vertical pile turned by RT.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "lateral_test_support.hpp"
#include "pile/pilesol.hpp"
#include "pile/ptrans.hpp"

namespace quorl::pile {
namespace {

class Pilesol : public LateralJob {
 protected:
  Vec6 F;

  void SetUp() override {
    LateralJob::SetUp();
    job->opt.KANALYS = 3;
    auto& S = job->SECTAB;
    S.SIYTOP(1, 1) = S.SIYBOT(1, 1) = sec.Iz;
    S.SEIYTOP(1, 1) = S.SEIYBOT(1, 1) = sec.EI;
    // Linear axial curve k = 1e5 and torque curve 2000 per radian, both
    // through the origin.
    auto& C = job->curves;
    C.NAXPT(1) = C.NTQPT(1) = 2;
    C.AXDISP(1, 1) = C.TQROT(1, 1) = -1.0;
    C.AXDISP(1, 2) = C.TQROT(1, 2) = 1.0;
    C.AXLOAD(1, 1) = -1e5;
    C.AXLOAD(1, 2) = 1e5;
    C.TQTOR(1, 1) = -2000.0;
    C.TQTOR(1, 2) = 2000.0;
    orient(std::numbers::pi / 2, 0.0);
  }

  void orient(double beta, double alpha) {
    auto& P = job->piles;
    P.PBETA(1) = beta;
    P.PALPHA(1) = alpha;
    P.PCONZ(1) = P.PCONY(1);
    P.PSPRZ(1) = P.PSPRY(1);
    P.PFACY(1) = P.YFACY(1) = P.PFACZ(1) = P.YFACZ(1) = 1.0;
    P.KAXCURV(1) = P.KTQCURV(1) = 1;
  }

  void solve(const Vec6& u, Pass pass = Pass::Solve) {
    if (pass != Pass::Solve) job->results.ensurePiles(job->piles.NPILES);
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) {
      model::PileResults* rows = pass == Pass::Solve ? nullptr : &job->results.pile(1);
      PILESOL({{*job, 1, s, {pass}}, pile::work(job->work, 0), rows}, F, u);
    });
  }

  static Vec6 vec(std::initializer_list<double> v) {
    Vec6 r;
    int i = 1;
    for (const double x : v) r(i++) = x;
    return r;
  }
};

// A vertical pile pushed down by 0.001 and twisted by 0.01: N = 1e5 x 0.001
// = 100, T = 2000 x 0.01 = 20; the cap receives (-N, 0, 0, -T, 0, 0).  A
// head pinned in either plane carries no torque.
TEST_F(Pilesol, AxialAndTwistOfAVerticalPile) {
  solve(vec({0.001, 0.0, 0.0, 0.01, 0.0, 0.0}));
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(F(1), -100.0, 1e-9);
  EXPECT_NEAR(F(4), -20.0, 1e-9);
  for (const int i : {2, 3, 5, 6}) EXPECT_NEAR(F(i), 0.0, 1e-9) << i;
  job->piles.PCONZ(1) = 1;
  solve(vec({0.001, 0.0, 0.0, 0.01, 0.0, 0.0}));
  EXPECT_NEAR(F(1), -100.0, 1e-9);
  EXPECT_EQ(F(4), 0.0);
  // PNPILE identical piles give PNPILE times the force.
  job->piles.PCONZ(1) = job->piles.PCONY(1);
  job->piles.PNPILE(1) = 3.0;
  solve(vec({0.001, 0.0, 0.0, 0.01, 0.0, 0.0}));
  EXPECT_NEAR(F(1), -300.0, 1e-9);
  EXPECT_NEAR(F(4), -60.0, 1e-9);
}

// Battered piles: u = RT ul gives F = RT F_vertical(ul).
TEST_F(Pilesol, BatteredPileIsTheVerticalPileTurned) {
  const Vec6 ul = vec({0.001, 0.3, -0.2, 0.005, 0.001, -0.002});
  solve(ul);
  ASSERT_EQ(status, 0);
  const Vec6 Fv = F;
  double scale = 0.0;
  for (int i = 1; i <= 6; ++i) scale = std::max(scale, std::fabs(Fv(i)));
  ASSERT_GT(std::fabs(Fv(2)), 1e3);
  ASSERT_GT(std::fabs(Fv(6)), 1e5);
  for (const auto& [beta, alpha] : {std::pair{1.2, 0.6}, std::pair{1.4, -2.5}, std::pair{1.0, 3.5}}) {
    orient(beta, alpha);
    Mat6 TT, Tm, RT, R;
    PTRANS(job->piles, 1, TT, Tm, RT, R);
    Vec6 u, expect;
    for (int i = 1; i <= 6; ++i) {
      double a = 0.0, b = 0.0;
      for (int j = 1; j <= 6; ++j) {
        a += RT(6 * (j - 1) + i) * ul(j);
        b += RT(6 * (j - 1) + i) * Fv(j);
      }
      u(i) = a;
      expect(i) = b;
    }
    solve(u);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(F(i), expect(i), 1e-7 * scale) << beta << " " << alpha << " " << i;
  }
}

// The force on the cap is the opposite of the pile-top forces the
// recording pass stores in global axes (columns 7 to 12).
TEST_F(Pilesol, ForceIsTheOppositeOfTheRecordedHeadForces) {
  orient(1.2, 0.6);
  solve(vec({0.002, -0.1, 0.25, 0.003, -0.001, 0.0005}), Pass::Record);
  ASSERT_EQ(status, 0);
  const auto& R = job->results.pile(1);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(F(i), -R.PILRES(6 + i), 1e-9 * (1.0 + std::fabs(F(i)))) << i;
}

}  // namespace
}  // namespace quorl::pile
