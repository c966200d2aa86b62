// The three-dimensional solution of a group under an embedded cap: the
// piles and the cap's soil together carry the lateral loads, for the load
// model and for the spring model, and the spring model writes one
// reaction block for every reaction of the cap's springs.
//
// Four vertical fixed-head piles of the lateral fixture at (Y, Z) =
// (+-60, +-60), heads at X = 0, the ground at X = -20 (PGROUND = -20); the
// cap 36 thick with its bottom at the heads.  The soil: soft clay (c = 5,
// gamma = 0.036, e50 = 0.02) from the ground to X = 10, an elastic
// subgrade (k = 40) below.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "group/embedded_cap.hpp"
#include "group/group3d_test_support.hpp"
#include "model/status_codes.hpp"

namespace quorl::group {
namespace {

class CapGroup3DSolve : public Group3DJob {
 protected:
  void SetUp() override {
    Group3DJob::SetUp();
    job->opt.ICAPOPT = 1;
    job->ctl.KPRINT = 1;
    job->ctl.TOLPILE = 1e-8;
    job->ctl.MAXITPILE = 200;
    auto& ci = job->capin;
    ci.CAPTHK = 36.0;
    ci.CAPLEN = ci.CAPWID = 150.0;
    ci.CAPDIAG = std::sqrt(2.0) * 150.0;
    ci.NCAPINC = 4;
    const double Y[4] = {60.0, 60.0, -60.0, -60.0}, Z[4] = {60.0, -60.0, 60.0, -60.0};
    auto& P = job->piles;
    for (int p = 1; p <= 4; ++p) {
      add3(p, Y[p - 1], Z[p - 1], 2);
      P.PGROUND(p) = -20.0;
    }
    const int c = 5;
    P.XPILE(c) = P.XHEAD(c) = -36.0;
    P.YPILE(c) = P.ZPILE(c) = 0.0;
    P.PALPHA(c) = 0.0;
    P.PBETA(c) = std::numbers::pi / 2;
    P.PNPILE(c) = 1.0;
    P.PGROUND(c) = -20.0 + 36.0;

    auto& L = job->soil;
    L.NLAYWK = 2;
    L.LAYTYPE(1) = 1;
    L.LAYTYPE(2) = 12;
    L.ZLTOP(1) = -20.0;
    L.ZLBOT(1) = L.ZLTOP(2) = 10.0;
    L.ZLBOT(2) = L.ZLTOP(3) = 1400.0;
    depths({-20.0, 10.0, 10.0, 1400.0});
    values(L.SLSTR, {5.0, 5.0, 0.0, 0.0});
    values(L.SLGAM, {0.036, 0.036, 0.036, 0.036});
    values(L.SLE50, {0.02, 0.02, 0.02, 0.02});
    values(L.SLK, {40.0, 40.0, 40.0, 40.0});
    pile::prepareNodeTables(*job);

    a3.Papp(2) = 3000.0;
    a3.Papp(3) = -1500.0;
  }

  void solve3() {
    job->results.resetEnvelopes(job->piles.NPILES);
    job->loop.NENVC = 1;
    status = 0;
    status = prepareCapSprings(*job);
    if (status != 0) return;
    take(SOLVE3D(Solution(*job), 0, resultStageOf(*job), a3));
  }
};

// At the final displacement the force on the cap, piles (of the recording
// pass) plus cap soil, balances the applied load: F = -Papp; the cap's
// share is a real part of it.
TEST_F(CapGroup3DSolve, PilesAndCapBalanceTheLoad) {
  struct Case {
    std::int32_t ICAPOPT, ICAPSPR;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 1}}) {
    SetUp();
    job->opt.ICAPOPT = c.ICAPOPT;
    job->capin.ICAPSPR = c.ICAPSPR;
    const double P2 = a3.Papp(2), P3 = a3.Papp(3);
    solve3();
    ASSERT_EQ(status, 0) << c.ICAPSPR;
    EXPECT_NE(file(".stat").find("    1 ANALYSIS COMPLETED\n"), std::string::npos) << c.ICAPSPR;
    Vec6 U;
    for (int k = 1; k <= 6; ++k) U(k) = job->results.CAPMAX(6 + k);
    Vec6 Fcap;
    const EvaluationStatus e = c.ICAPSPR == 0 ? CAPPASV(Solution(*job), Fcap, U) : CAPSPRVEC(Solution(*job), Fcap, U);
    ASSERT_EQ(e.status, 0);
    double Fy = Fcap(2), Fz = Fcap(3);
    for (int p = 1; p <= 4; ++p) {
      Fy += job->grp.pileForce6[static_cast<std::size_t>(p - 1)][1];
      Fz += job->grp.pileForce6[static_cast<std::size_t>(p - 1)][2];
    }
    EXPECT_NEAR(Fy, -P2, 1e-4 * std::fabs(P2)) << c.ICAPSPR;
    EXPECT_NEAR(Fz, -P3, 1e-4 * std::fabs(P3)) << c.ICAPSPR;
    EXPECT_LT(Fcap(2), -0.05 * P2) << c.ICAPSPR;  // the cap opposes the movement
    EXPECT_GT(Fcap(3), 0.05 * -P3) << c.ICAPSPR;
    // The reaction blocks of the spring model: one for every reaction of
    // the virtual pile, at least 13 in every iteration that forms a
    // tangent; none in the result stage, after TABLE L.
    const std::string res = file(".out");
    const int blocks = Group2DJob::count(res, "REACTIONS CAP");
    if (c.ICAPSPR == 1) {
      EXPECT_GE(blocks, 13 * Group2DJob::count(file(".run"), "     ITERATION "));
      EXPECT_EQ(res.find("REACTIONS CAP", res.find("* TABLE L *")), std::string::npos);
    } else {
      EXPECT_EQ(blocks, 0);
    }
    EXPECT_EQ(Group2DJob::count(res, "PASIVE RESISTANCE"), c.ICAPSPR == 0 ? 1 : 0);
  }
}

// The run sets the rows of the virtual pile of the cap on soil springs,
// from the input alone, before its analysis (NCAPINC = 4 segments over the
// thickness 36, the cap's plan diagonal as its width); the analysis reads
// them: a second analysis finds them as the first left them and gives the
// same cap, and each counts in the envelopes.  A cap without segments is
// the data error of the rows, before any pile is solved and uncounted.
TEST_F(CapGroup3DSolve, TheRunSetsTheVirtualPileOfTheSprings) {
  job->opt.ICAPOPT = 2;
  job->capin.ICAPSPR = 1;
  const int c = 5;
  EXPECT_NE(job->piles.PPROP(c), kCapProp);
  const auto rows = [&] {
    const auto& R = job->props;
    const auto& S = job->SECTAB;
    return std::vector<double>{static_cast<double>(job->piles.PPROP(c)), static_cast<double>(R.PRINC(kCapProp)),
                               R.PRLEN(kCapProp), S.SXBOT(kCapProp, 1), S.SDTOP(kCapProp, 1),
                               job->nodes.HINC(kCapProp), job->piles.PFAC(c), job->piles.YFAC(c)};
  };
  solveAsTheRun(true, a3.Papp);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->loop.NENVC, 2);
  const std::vector<double> first = rows();
  EXPECT_EQ(first, (std::vector<double>{static_cast<double>(kCapProp), 4.0, 36.0, 36.0, job->capin.CAPDIAG, 9.0,
                                        1.0, 1.0}));
  Vec6 U1;
  for (int k = 1; k <= 6; ++k) U1(k) = U(k);
  solveAsTheRun(true, a3.Papp);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->loop.NENVC, 2);
  EXPECT_EQ(rows(), first);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(U(k), U1(k)) << k;

  job->capin.NCAPINC = 0;
  solveAsTheRun(true, a3.Papp);
  EXPECT_EQ(status, status::DATA_ERROR);
  EXPECT_EQ(job->loop.NENVC, 1);
  ASSERT_EQ(job->faultDetail.size(), 2u);
  EXPECT_EQ(job->faultDetail[0], "    THE EMBEDDED CAP HAS 0 SEGMENTS (NCAPINC)");
  EXPECT_EQ(job->faultDetail[1], "    THE CAP ON SOIL SPRINGS: 1 TO 100 SEGMENTS");
  // The refused analysis wrote no status line.
  EXPECT_EQ(file(".stat"), "    1 ANALYSIS COMPLETED\n    1 ANALYSIS COMPLETED\n");
}

}  // namespace
}  // namespace quorl::group
