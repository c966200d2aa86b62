// The embedded cap of a three-dimensional group, with the piles solved: the
// piles' cap values that the passive load reads, its tangent where the cap
// does not move sideways and where it just starts to, the number of pile
// solutions of an iteration, and the same results at any thread count.
//
// The group (English units): four vertical piles of the lateral fixture
// (L = 1200, b = 10, EI = 1e10) at Y, Z = +-60 with fixed heads, three
// heads at X = 12 and the last at X = 18, below the origin; linear axial and
// torque curves.  The ground lies at X = -8 for every pile (PGROUND = -20,
// and -26 for the last), the cap is 36 thick, its bottom at the highest
// head, X = 12; the passive load is measured from the last pile's head.  The soil: soft clay (c = 5, gamma = 0.036, e50 = 0.02)
// from the ground to X = 20, which holds the pile heads and gives their
// cap values, and an elastic subgrade (k = 40) below.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "group/embedded_cap.hpp"
#include "group/pilestf.hpp"
#include "model/status_codes.hpp"
#include "pile/lateral_test_support.hpp"

namespace quorl::group {
namespace {

// A wall clock that counts its readings: every group-force evaluation
// (FVEC) and every tangent evaluation (STIFF) reads it twice.
class CountingClock final : public platform::Clock {
 public:
  int reads = 0;
  double wallSeconds() override {
    ++reads;
    return 0.0;
  }
  platform::LocalTime localTime() override { return {}; }
};

Vec6 vec(std::initializer_list<double> v) {
  Vec6 r;
  r.fill(0.0);
  int i = 1;
  for (const double x : v) r(i++) = x;
  return r;
}

double at(const Mat6x6& K, int i, int j) { return K(6 * (j - 1) + i); }

class CapGroup3D : public pile::LateralJob {
 protected:
  static constexpr double kThick = 36.0;
  static constexpr double kBottom = 12.0;  // the highest pile heads

  void SetUp() override {
    LateralJob::SetUp();
    auto& o = job->opt;
    o.KANALYS = 3;
    o.ICAPOPT = 1;
    job->ctl.TOLPILE = 1e-8;
    job->ctl.MAXITPILE = 200;
    job->ctl.NTHREQ = 1;
    job->timing.NPROCS = 8;
    auto& ci = job->capin;
    ci.ICAPSPR = 0;
    ci.CAPTHK = kThick;
    ci.CAPLEN = ci.CAPWID = 150.0;
    ci.CAPDIAG = std::sqrt(2.0) * 150.0;
    ci.NCAPINC = 4;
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
    P.NPILES = 4;
    const double Y[4] = {-60.0, 60.0, -60.0, 60.0}, Z[4] = {-60.0, -60.0, 60.0, 60.0};
    for (int p = 1; p <= 4; ++p) {
      pile(p, p == 4 ? 18.0 : kBottom);
      P.YPILE(p) = Y[p - 1];
      P.ZPILE(p) = Z[p - 1];
      P.PBETA(p) = std::numbers::pi / 2.0;
      P.PALPHA(p) = 0.0;
      P.PCONY(p) = P.PCONZ(p) = 2;
      P.PFACY(p) = P.YFACY(p) = P.PFACZ(p) = P.YFACZ(p) = 1.0;
      P.KAXCURV(p) = P.KTQCURV(p) = 1;
      P.PGROUND(p) = -8.0 - P.XPILE(p);
    }
    const int c = 5;
    P.XPILE(c) = P.XHEAD(c) = kBottom - kThick;
    P.YPILE(c) = P.ZPILE(c) = 0.0;
    P.PALPHA(c) = 0.0;
    P.PBETA(c) = std::numbers::pi / 2.0;
    P.PNPILE(c) = 1.0;
    P.PGROUND(c) = -8.0 - P.XPILE(c);

    auto& L = job->soil;
    L.NLAYWK = 2;
    L.LAYTYPE(1) = 1;
    L.LAYTYPE(2) = 12;
    L.ZLTOP(1) = -8.0;
    L.ZLBOT(1) = L.ZLTOP(2) = 20.0;
    L.ZLBOT(2) = L.ZLTOP(3) = 1400.0;
    depths({-8.0, 20.0, 20.0, 1400.0});
    values(L.SLSTR, {5.0, 5.0, 0.0, 0.0});
    values(L.SLGAM, {0.036, 0.036, 0.036, 0.036});
    values(L.SLE50, {0.02, 0.02, 0.02, 0.02});
    values(L.SLK, {40.0, 40.0, 40.0, 40.0});
    pile::prepareNodeTables(*job);
  }

  // One iteration's group terms at U, as the solver forms them: the pile
  // forces, their tangent and the cap's terms.
  struct Terms {
    Vec6 F;
    Mat6x6 K;
    CapPassiveData table;
  };
  // The terms of an iteration at U; the status word keeps the status of
  // the first evaluation that failed.
  Terms iteration(const Vec6& U) {
    Terms t;
    EvaluationStatus e;
    e.add(FVEC(Solution(*job), t.F, U));
    e.add(STIFF(Solution(*job), t.K, U, Closure::SameSolves));
    e.add(embeddedCap3D(Solution(*job), U, t.F, t.K, t.table));
    status = e.status;
    return t;
  }
};

// The piles' cap values of the group-force evaluation at U are kept with U:
// mean ground g = (3 (-20) - 26) / 4 = -21.5 and a resistance q > 0, the
// heads moving sideways through the rotation thz = 1e-4 (by X thz), the
// cap not at all (U2 = U3 = 0) or by less than the difference step h along
// +Y (U2 = 1e-9).  The loaded face is measured from the head of the last
// pile, X0 = XPILE(4) = 18, so the resultant lies at -MP / FP = X0 - e / 3
// = 18 - 21.5 / 3 = 10.8333 (e = 21.5 <= CAPTHK: a triangle).  Without
// movement there is no load, and the table shows X0.  The tangent differs
// the loads at U2 +- h, each split by its own direction: U2 + h moves to +Y
// (sy = -1), U2 - h to -Y (sy = +1), so K22 = ((-FP) - FP) / h / 2 = -FP / h
// and K62 = (MP - (-MP)) / h / 2 = MP / h (Fp6 = -MP r sy); likewise U3 +- h
// moves to +-Z with the share 1 - r = h / (U2 + h) of Z: K33 = -FP / (U2 + h).
TEST_F(CapGroup3D, AMovementChangingSenseWithinTheStepGivesTheJumpOfTheLoad) {
  EXPECT_DOUBLE_EQ(passiveLevel(*job), 18.0);
  for (const double U2 : {0.0, 1e-9}) {
    const Vec6 U = vec({0.0, U2, 0.0, 0.0, 0.0, 1e-4});
    Vec6 F;
    ASSERT_EQ(FVEC(Solution(*job), F, U).status, 0);
    EXPECT_DOUBLE_EQ(job->grp.CAPPASZ, -21.5);
    EXPECT_GT(job->grp.CAPPASF, 0.0);
    const PassiveLoad L = passiveLoad(job->grp.CAPPASZ, job->grp.CAPPASF, kThick, 18.0);
    ASSERT_GT(L.FP, 0.0);
    EXPECT_NEAR(-L.MP / L.FP, 18.0 - 21.5 / 3.0, 1e-12);

    Vec6 Fp;
    CapPassiveData table;
    ASSERT_EQ(CAPPASV(Solution(*job), Fp, U, &table).status, 0);
    if (U2 == 0.0) {
      for (int i = 1; i <= 6; ++i) EXPECT_EQ(Fp(i), 0.0) << i;
      EXPECT_EQ(table.FpY, 0.0);
      EXPECT_EQ(table.position, 18.0);
    } else {
      EXPECT_DOUBLE_EQ(Fp(2), -L.FP);
      EXPECT_DOUBLE_EQ(Fp(6), L.MP);
      EXPECT_DOUBLE_EQ(table.FpY, L.FP);
      EXPECT_NEAR(table.position, 18.0 - 21.5 / 3.0, 1e-12);
    }
    Mat6x6 Kp;
    ASSERT_EQ(PASVSTF(Solution(*job), Kp, U).status, 0);
    const double h = pileSteps(*job).translation;
    EXPECT_NEAR(at(Kp, 2, 2), -L.FP / h, 1e-6 * L.FP / h) << U2;
    EXPECT_NEAR(at(Kp, 6, 2), L.MP / h, 1e-6 * std::fabs(L.MP) / h) << U2;
    EXPECT_NEAR(at(Kp, 3, 3), -L.FP / (U2 + h), 1e-6 * L.FP / h) << U2;
  }
}

// The cap movement that the user p-y curves read is left by the passive
// load: a group force neither sets nor resets it, the passive load at U
// sets it to the length sqrt(U2^2 + U3^2) after its own group force, and
// the passive tangent leaves that of its last perturbation (U6 - h, whose
// U2 and U3 are those of U).  U2 = 3e-4, U3 = 4e-4: the length is 5e-4.
TEST_F(CapGroup3D, TheCapMovementIsThatOfTheLatestPassiveLoad) {
  job->grp.CAPMOVE = 0.25;
  const Vec6 U = vec({0.0, 3e-4, 4e-4, 0.0, 0.0, 1e-4});
  Vec6 F;
  ASSERT_EQ(FVEC(Solution(*job), F, U).status, 0);
  EXPECT_EQ(job->grp.CAPMOVE, 0.25);
  Mat6x6 K;
  ASSERT_EQ(STIFF(Solution(*job), K, U).status, 0);
  EXPECT_EQ(job->grp.CAPMOVE, 0.25);
  Vec6 Fp;
  ASSERT_EQ(CAPPASV(Solution(*job), Fp, U, nullptr).status, 0);
  EXPECT_NEAR(job->grp.CAPMOVE, 5e-4, 1e-18);
  job->grp.CAPMOVE = 0.25;
  Mat6x6 Kp;
  ASSERT_EQ(PASVSTF(Solution(*job), Kp, U).status, 0);
  EXPECT_NEAR(job->grp.CAPMOVE, 5e-4, 1e-18);
}

// The cap moving along +Y by more than the difference step (U2 = 1e-3):
// the load opposes it, and its tangent is that of the growing soil
// resistance alone: K22 < 0, no jump (|K22| far below FP / h), and the
// moment column follows the force column at the resultant's X: K62 = X K22
// (Fp6 = X Fp2 with X = -MP / FP fixed by the embedment).
TEST_F(CapGroup3D, MovingSidewaysGivesTheTangentOfTheResistance) {
  const Vec6 U = vec({0.0, 1e-3, 0.0, 0.0, 0.0, 1e-4});
  Vec6 F;
  ASSERT_EQ(FVEC(Solution(*job), F, U).status, 0);
  Mat6x6 K;
  ASSERT_EQ(STIFF(Solution(*job), K, U).status, 0);
  Vec6 Fp;
  CapPassiveData table;
  ASSERT_EQ(CAPPASV(Solution(*job), Fp, U, &table).status, 0);
  Mat6x6 Kp;
  ASSERT_EQ(PASVSTF(Solution(*job), Kp, U).status, 0);
  const PassiveLoad L = passiveLoad(job->grp.CAPPASZ, job->grp.CAPPASF, kThick, 18.0);
  EXPECT_LT(Fp(2), 0.0);
  EXPECT_NEAR(table.FpY, std::fabs(Fp(2)), 0.0);
  const double ht = pileSteps(*job).translation;
  EXPECT_LT(at(Kp, 2, 2), 0.0);
  EXPECT_LT(std::fabs(at(Kp, 2, 2)), 1e-3 * L.FP / ht);
  EXPECT_NEAR(at(Kp, 6, 2), table.position * at(Kp, 2, 2), 1e-9 * std::fabs(at(Kp, 6, 2)));
  for (int i = 1; i <= 36; ++i) EXPECT_TRUE(std::isfinite(Kp(i))) << i;
}

// Pile solutions per pile in one iteration: 1 in FVEC and 12 in STIFF,
// then the load model's 12 group-force evaluations of its tangent (the
// load itself reads the cap values kept by FVEC): 25, where evaluating the
// load again and again inside every difference took 39.  The spring model
// solves no pile again: 13 (26 with an unused evaluation per difference).
TEST_F(CapGroup3D, PileSolutionsPerIteration) {
  CountingClock counter;
  job->clock = &counter;
  const Vec6 U = vec({0.01, 0.02, -0.01, 0.0, 0.0, 1e-4});
  struct Case {
    std::int32_t ICAPOPT, ICAPSPR;
    int solves;
  };
  for (const Case& c : {Case{1, 0, 25}, Case{2, 1, 13}, Case{0, 0, 13}}) {
    job->opt.ICAPOPT = c.ICAPOPT;
    job->capin.ICAPSPR = c.ICAPSPR;
    if (c.ICAPSPR == 1) {
      ASSERT_EQ(prepareCapPile(*job), 0);
    }
    counter.reads = 0;
    iteration(U);
    ASSERT_EQ(status, 0);
    const int evaluations = counter.reads / 2;  // FVEC and STIFF calls
    const int fvec = evaluations - 1;         // one STIFF
    EXPECT_EQ(fvec + 12 * 1, c.solves) << c.ICAPOPT << " " << c.ICAPSPR;
  }
}

// The cap terms and the reports are the same at 1 and at 8 threads.
TEST_F(CapGroup3D, SameAtAnyThreadCount) {
  const Vec6 U = vec({0.01, 0.02, -0.01, 0.0, 1e-5, 1e-4});
  auto run = [&](std::int32_t threads, std::int32_t ICAPOPT, std::int32_t ICAPSPR) {
    job->ctl.NTHREQ = threads;
    job->opt.ICAPOPT = ICAPOPT;
    job->capin.ICAPSPR = ICAPSPR;
    if (ICAPSPR == 1) {
      EXPECT_EQ(prepareCapPile(*job), 0);
    }
    job->grp.capMeansKept = false;
    Terms t = iteration(U);
    EXPECT_EQ(status, 0);
    return t;
  };
  for (auto [opt, spr] : {std::pair{1, 0}, {2, 1}}) {
    const Terms one = run(1, opt, spr);
    const Terms eight = run(8, opt, spr);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(one.F(i), eight.F(i)) << i;
    for (int i = 1; i <= 36; ++i) EXPECT_EQ(one.K(i), eight.K(i)) << i;
    EXPECT_EQ(one.table.position, eight.table.position);
  }
  // Both runs of the spring model wrote the same reaction blocks.
  const std::string res = results();
  const std::size_t blocks = res.find("\n REACTIONS CAP\n");
  ASSERT_NE(blocks, std::string::npos);
  const std::string reactions = res.substr(blocks);
  const std::size_t n = reactions.size() / 2;
  EXPECT_EQ(reactions.size() % 2, 0u);
  EXPECT_EQ(reactions.substr(0, n), reactions.substr(n));
}

}  // namespace
}  // namespace quorl::group
