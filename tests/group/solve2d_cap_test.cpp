// The two-dimensional solution of a group under an embedded cap: the
// passive resistance in front of the cap balances the lateral load with
// the piles, its resultant lies above the head level of the last pile, and
// the reports are the same at any thread count.
//
// Four vertical fixed-head piles of the lateral fixture at Y = -60, -20,
// 20, 60, heads at X = 0 except the last at X = 6; the ground at X = -20
// for every pile (PGROUND = -20, and -26 for the last); the cap 36 thick
// with its bottom at the highest head, X = 0.  The soil: soft clay (c = 5,
// gamma = 0.036, e50 = 0.02) from the ground to X = 10, which holds the
// heads and gives the piles' cap values, an elastic subgrade (k = 40)
// below.  Mean ground m1 = (3 (-20) - 26) / 4 = -21.5: the cap is embedded
// 21.5 (less than its thickness), a triangle of resistance whose resultant
// lies 21.5 / 3 = 7.16667 above the level Xb from which the loaded face is
// measured, the head of the last pile at 6: Xr = 6 - 7.16667 = -1.16667
// (from the cap bottom at 0 it would be -7.16667).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "group/group2d_test_support.hpp"

namespace quorl::group {
namespace {

class CapGroup2D : public Group2DJob {
 protected:
  void SetUp() override {
    Group2DJob::SetUp();
    build();
  }

  void build() {
    job->opt.ICAPOPT = 1;
    job->capin.CAPTHK = 36.0;
    job->capin.CAPWID = 120.0;
    job->ctl.KPRINT = 1;
    job->ctl.TOLPILE = 1e-8;
    job->ctl.MAXITPILE = 200;
    const double Y[4] = {-60.0, -20.0, 20.0, 60.0};
    for (int p = 1; p <= 4; ++p) addPile(p, Y[p - 1], 0.0, 2);
    auto& P = job->piles;
    P.XHEAD(4) = P.XPILE(4) = 6.0;
    for (int p = 1; p <= 4; ++p) P.PGROUND(p) = -20.0 - P.XHEAD(p);
    P.XHEAD(5) = P.XPILE(5) = -36.0;
    P.YHEAD(5) = P.YPILE(5) = 0.0;
    P.PGROUND(5) = -20.0 + 36.0;
    P.PNPILE(5) = 1.0;

    auto& S = job->soil;
    S.NLAYWK = 2;
    S.LAYTYPE(1) = 1;
    S.LAYTYPE(2) = 12;
    S.ZLTOP(1) = -20.0;
    S.ZLBOT(1) = S.ZLTOP(2) = 10.0;
    S.ZLBOT(2) = S.ZLTOP(3) = 1400.0;
    depths({-20.0, 10.0, 10.0, 1400.0});
    values(S.SLSTR, {5.0, 5.0, 0.0, 0.0});
    values(S.SLGAM, {0.036, 0.036, 0.036, 0.036});
    values(S.SLE50, {0.02, 0.02, 0.02, 0.02});
    values(S.SLK, {40.0, 40.0, 40.0, 40.0});
    pile::prepareNodeTables(*job);
    a.Papp(2) = 3000.0;
  }

  // The passive force and its resultant as the last table prints them.
  void passiveRow(double& Ps, double& Xr) {
    const std::string res = file(".out");
    const std::size_t at = res.rfind("* PASIVE RESISTANCE IN PILE CAP *");
    ASSERT_NE(at, std::string::npos);
    const std::size_t row = res.find("POSITION,", at);
    const std::size_t line = res.find('\n', row) + 1;
    std::istringstream in(res.substr(line, res.find('\n', line) - line));
    in >> Ps >> Xr;
  }
};

// The analysis converges; at the final displacement the piles' lateral
// forces (of the recording pass) and the passive force together carry the
// lateral load, and the piles' moment about the origin is that of the
// passive force, -Ps Xr.
TEST_F(CapGroup2D, PilesAndCapBalanceTheLoad) {
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_NE(file(".stat").find("    1 ANALYSIS COMPLETED\n"), std::string::npos);
  double Ps = 0, Xr = 0;
  passiveRow(Ps, Xr);
  EXPECT_GT(Ps, 0.0);
  EXPECT_NEAR(Xr, 6.0 - 21.5 / 3.0, 1e-5);
  double Fy = 0, Mz = 0;
  for (int p = 1; p <= 4; ++p) {
    Fy += job->grp.pileForce[static_cast<std::size_t>(p - 1)][1];
    Mz += job->grp.pileForce[static_cast<std::size_t>(p - 1)][2];
  }
  EXPECT_NEAR(Fy + Ps, a.Papp(2), 1e-4 * a.Papp(2));
  EXPECT_NEAR(Mz, -Ps * Xr, 1e-4 * std::fabs(Ps * Xr));
  EXPECT_LT(Fy, a.Papp(2));
}

// Under the opposite load the passive force changes sign with the
// movement and the cap ends where the mirror image of the first analysis
// ends.
TEST_F(CapGroup2D, OppositeLoadGivesTheMirrorImage) {
  solve();
  ASSERT_EQ(status, 0);
  const double U2 = Ucap(2);
  SetUp();
  a.Papp(2) = -3000.0;
  solve();
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(Ucap(2), -U2, 1e-6 * std::fabs(U2));
  double Ps = 0, Xr = 0;
  passiveRow(Ps, Xr);
  EXPECT_LT(Ps, 0.0);
  EXPECT_NEAR(Xr, 6.0 - 21.5 / 3.0, 1e-5);
}

// The reports at one and at eight threads are the same, byte for byte.
TEST_F(CapGroup2D, ReportsAreTheSameAtAnyThreadCount) {
  std::string out[2], log[2];
  for (int run = 0; run < 2; ++run) {
    SetUp();
    job->timing.NPROCS = 8;
    job->ctl.NTHREQ = run == 0 ? 1 : 8;
    solve();
    ASSERT_EQ(status, 0);
    out[run] = file(".out");
    log[run] = file(".run");
  }
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(log[0], log[1]);
}

}  // namespace
}  // namespace quorl::group
