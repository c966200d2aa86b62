// The laterally loaded pile in one plane against the closed forms of a beam
// on an elastic foundation, and its closure, warnings and passes.
//
// Closed forms: a semi-infinite beam-column EI y'''' + Q y'' + Es y = w on
// springs Es per unit length under the axial compression Q, below the
// buckling load of its free end sqrt(Es EI), with a uniform load w:
//   y = w / Es + exp(-alpha x) (C1 cos(gamma x) + C2 sin(gamma x)),
//   beta^2 = sqrt(Es / EI) / 2, q = Q / (4 EI),
//   alpha = sqrt(beta^2 - q), gamma = sqrt(beta^2 + q),
// C1 = y0 - w / Es from the head deflection y0, and C2 from the head:
//   fixed (slope theta):       -alpha C1 + gamma C2 = theta
//   pinned (no moment):        (alpha^2 - gamma^2) C1 = 2 alpha gamma C2
//   restrained (spring kr):    EI y''(0) = kr (y'(0) - theta).
// The head force is the resultant of the springs less the load,
//   H = Es (alpha C1 + gamma C2) / (alpha^2 + gamma^2),
// and the head moment Mh = -EI y''(0) = -EI ((alpha^2 - gamma^2) C1 - 2 alpha gamma C2).
// Without axial force (alpha = gamma = beta) a fixed head gives
// H = 4 EI beta^3 y0 + 2 EI beta^2 theta and Mh = 2 EI beta^2 y0 + 2 EI beta theta.
//
// With beta L = 12 the pile's finite length changes these by about
// exp(-12) = 6e-6, far below the discretisation error of the
// finite-difference scheme, which falls with h^2.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "pile/lateral_test_support.hpp"
#include "pile/pile_loop.hpp"
#include "support/loop_status.hpp"

namespace quorl::pile {
namespace {

struct Bef {
  double EI, Es, w;
  double alpha, gamma, C1 = 0, C2 = 0;
  Bef(double EI_, double Es_, double Q, double w_ = 0.0) : EI(EI_), Es(Es_), w(w_) {
    const double b2 = std::sqrt(Es / EI) / 2.0, q = Q / (4.0 * EI);
    alpha = std::sqrt(b2 - q);
    gamma = std::sqrt(b2 + q);
  }
  Bef& fixed(double y0, double theta) {
    C1 = y0 - w / Es;
    C2 = (theta + alpha * C1) / gamma;
    return *this;
  }
  Bef& pinned(double y0) {
    C1 = y0 - w / Es;
    C2 = (alpha * alpha - gamma * gamma) * C1 / (2.0 * alpha * gamma);
    return *this;
  }
  Bef& restrained(double y0, double theta, double kr) {
    C1 = y0 - w / Es;
    C2 = (EI * (alpha * alpha - gamma * gamma) * C1 + kr * (alpha * C1 + theta)) /
         (2.0 * alpha * gamma * EI + kr * gamma);
    return *this;
  }
  double H() const { return Es * (alpha * C1 + gamma * C2) / (alpha * alpha + gamma * gamma); }
  double Mh() const { return -EI * ((alpha * alpha - gamma * gamma) * C1 - 2.0 * alpha * gamma * C2); }
  // Deflection and moment -EI y'' at the depth x below the head.
  double y(double x) const {
    return w / Es + std::exp(-alpha * x) * (C1 * std::cos(gamma * x) + C2 * std::sin(gamma * x));
  }
  double M(double x) const {
    const double a2g2 = alpha * alpha - gamma * gamma, ag2 = 2.0 * alpha * gamma;
    return -EI * std::exp(-alpha * x) *
           ((a2g2 * C1 - ag2 * C2) * std::cos(gamma * x) + (a2g2 * C2 + ag2 * C1) * std::sin(gamma * x));
  }
};

class Llp2d : public LateralJob {
 protected:
  // Head force and moment at 25, 50 and 100 segments.
  struct Refinement {
    std::vector<double> H, Mh;
  };
  template <class Setup>
  Refinement refine(double y0, double theta, double N, Setup&& setup) {
    Refinement r;
    for (int n : {25, 50, 100}) {
      geometry(job->props.PRLEN(1), n);
      setup();
      EXPECT_TRUE(run(y0, theta, N)) << n << " segments";
      r.H.push_back(H);
      r.Mh.push_back(Mh);
    }
    return r;
  }
  // The error at 100 segments within rel of the closed form, and the
  // error falling about 4 times from 50 to 100 segments.
  static void converges(const std::vector<double>& v, double exact, double rel, const char* what) {
    const double e50 = std::fabs(v[1] - exact), e100 = std::fabs(v[2] - exact);
    EXPECT_LT(e100, rel * std::fabs(exact)) << what << ": " << v[2] << " against " << exact;
    EXPECT_GT(e50 / e100, 3.5) << what;
    EXPECT_LT(e50 / e100, 4.5) << what;
  }
};

// ---- Long pile ---------------------------------------------------------------

struct HeadCase {
  const char* name;
  std::int32_t connection;
  double y0, theta;
  double spring;  // PSPRY, as a multiple of 2 EI beta (the pile's own rotational stiffness)
};

class LongPile : public Llp2d, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(LongPile, HeadForcesConvergeToTheBeamOnElasticFoundation) {
  const HeadCase& hc = GetParam();
  const double kr = hc.spring * 2.0 * sec.EI * beta();
  const Refinement r = refine(hc.y0, hc.theta, 0.0, [&] {
    job->piles.PCONY(1) = hc.connection;
    job->piles.PSPRY(1) = kr;
  });
  Bef b(sec.EI, Es(), 0.0);
  if (hc.connection == 1)
    b.pinned(hc.y0);
  else if (hc.connection == 2)
    b.fixed(hc.y0, hc.theta);
  else
    b.restrained(hc.y0, hc.theta, kr);
  converges(r.H, b.H(), 1e-2, "H");
  if (hc.connection == 1) {
    // No moment at a pinned head: against 2 EI beta^2 y0 = 2e6.
    for (double m : r.Mh) EXPECT_LT(std::fabs(m), 1e-9 * 2.0 * sec.EI * beta() * beta());
  } else {
    converges(r.Mh, b.Mh(), 1e-2, "Mh");
  }
}

// beta = 0.01, EI = 1e10: 4 EI beta^3 = 40000, 2 EI beta^2 = 2e6, 2 EI beta = 2e8.
//   pinned, y0 = 1:            H = 2 EI beta^3 = 20000
//   fixed, y0 = 1:             H = 40000, Mh = 2e6
//   fixed, theta = 0.002:      H = 2e6 * 0.002 = 4000, Mh = 2e8 * 0.002 = 4e5
//   restrained, kr = 2 EI beta, y0 = 1, theta = 0.002: C2 = (y0 + theta / beta) / 2 = 0.6,
//     H = 2 EI beta^3 (C1 + C2) = 32000, Mh = 2 EI beta^2 C2 = 1.2e6
INSTANTIATE_TEST_SUITE_P(
    Heads, LongPile,
    ::testing::Values(HeadCase{"Pinned", 1, 1.0, 0.0, 0.0}, HeadCase{"Fixed", 2, 1.0, 0.0, 0.0},
                      HeadCase{"FixedRotated", 2, 0.0, 0.002, 0.0}, HeadCase{"FixedBoth", 2, 1.0, 0.002, 0.0},
                      HeadCase{"Restrained", 3, 1.0, 0.002, 1.0}, HeadCase{"StiffRestraint", 3, -0.5, 0.001, 20.0}),
    [](const ::testing::TestParamInfo<HeadCase>& c) { return std::string(c.param.name); });

TEST_F(Llp2d, ClosedFormValuesOfTheLongPile) {
  // The numbers of the comment above, so that the closed form itself is
  // checked by hand.
  EXPECT_NEAR(beta(), 0.01, 1e-15);
  Bef b(sec.EI, Es(), 0.0);
  EXPECT_NEAR(b.pinned(1.0).H(), 20000.0, 1e-8);
  EXPECT_NEAR(b.fixed(1.0, 0.0).H(), 40000.0, 1e-8);
  EXPECT_NEAR(b.fixed(1.0, 0.0).Mh(), 2e6, 1e-6);
  EXPECT_NEAR(b.fixed(0.0, 0.002).H(), 4000.0, 1e-8);
  EXPECT_NEAR(b.fixed(0.0, 0.002).Mh(), 4e5, 1e-6);
  EXPECT_NEAR(b.restrained(1.0, 0.002, 2e8).H(), 32000.0, 1e-8);
  EXPECT_NEAR(b.restrained(1.0, 0.002, 2e8).Mh(), 1.2e6, 1e-6);
}

// The recorded node moments follow the closed-form moment along the pile,
// and the deflections its shape; the head slope of a pinned head is the
// free rotation -beta y0 of the closed form.
TEST_F(Llp2d, NodeResultsFollowTheClosedFormAlongThePile) {
  job->piles.PCONY(1) = 1;
  ASSERT_TRUE(run(1.0, 0.0, 0.0, Pass::Record));
  Bef b(sec.EI, Es(), 0.0);
  b.pinned(1.0);
  const auto& R = job->results.pile(1);
  // M = -EI y'' = -2 EI beta^2 y0 exp(-beta x) sin(beta x), largest at
  // beta x = pi/4: -2e6 exp(-pi/4) sin(pi/4) = -6.45e5.
  const double peak = b.M(std::atan(1.0) / beta());
  EXPECT_NEAR(peak, -2e6 * std::exp(-std::atan(1.0)) * std::sin(std::atan(1.0)), 1e-6);
  for (int k = 4; k <= tip(); ++k) {
    const double x = (k - 4) * h();
    // The node table holds the moment with the opposite sign of Mh.
    EXPECT_NEAR(R.NODRES(k, model::nodecol::MOMENT_Y), -b.M(x), 5e-3 * std::fabs(peak)) << k;
    EXPECT_NEAR(R.NODRES(k, model::nodecol::DEFL_Y), b.y(x), 5e-3) << k;
  }
  // Head slope: y'(0) = beta (C2 - C1) = -beta y0 = -0.01.
  EXPECT_NEAR(R.PILRES(3), -0.01, 1e-4);
}

// ---- Head conditions ------------------------------------------------------------

TEST_F(Llp2d, FixedHeadSlopeIsTheRotation) {
  ASSERT_TRUE(run(0.3, 0.004, 0.0, Pass::Record));
  EXPECT_NEAR(job->results.pile(1).PILRES(3), 0.004, 1e-15);
  EXPECT_NEAR(job->results.pile(1).PILRES(16), 0.004, 1e-15);
}

TEST_F(Llp2d, ElasticRestraintWithoutSpringIsPinned) {
  job->piles.PCONY(1) = 1;
  ASSERT_TRUE(run(0.7, 0.003));
  const double Hp = H;
  job->piles.PCONY(1) = 3;
  job->piles.PSPRY(1) = 0.0;
  ASSERT_TRUE(run(0.7, 0.003));
  EXPECT_NEAR(H, Hp, 1e-9 * Hp);
  EXPECT_LT(std::fabs(Mh), 1e-6);
}

// The head stiffness of a fixed head is symmetric: the moment of a unit
// deflection equals the force of a unit rotation, both 2 EI beta^2 = 2e6
// in the limit.  So is that of an elastically restrained head.
TEST_F(Llp2d, HeadStiffnessIsReciprocal) {
  for (std::int32_t connection : {2, 3}) {
    job->piles.PCONY(1) = connection;
    job->piles.PSPRY(1) = 3e8;
    for (int n : {50, 100}) {
      geometry(1200.0, n);
      ASSERT_TRUE(run(1.0, 0.0));
      const double Kmy = Mh;  // moment per unit deflection
      ASSERT_TRUE(run(0.0, 1e-3));
      const double Khr = H / 1e-3;  // force per unit rotation
      // The discrete scheme is reciprocal itself, to rounding.
      EXPECT_NEAR(Khr, Kmy, 1e-9 * Kmy) << connection << ", " << n << " segments";
    }
  }
  job->piles.PCONY(1) = 2;
  ASSERT_TRUE(run(1.0, 0.0));
  EXPECT_NEAR(Mh, 2e6, 1e-2 * 2e6);
}

// ---- Short rigid pile ---------------------------------------------------------

// A pile far stiffer than the soil (beta L = 0.12) moves as a rigid body
// y = y0 + s x on springs Es along its length L:
//   H = Es (y0 L + s L^2 / 2), Mh = Es (y0 L^2 / 2 + s L^3 / 3)
// (the moment of the springs about the head).  Fixed head: s = theta.
// Pinned head: Mh = 0 gives s = -3 y0 / (2 L) and H = Es L y0 / 4; the
// pile turns about the point 2 L / 3 below its head.
TEST_F(Llp2d, ShortRigidPileMovesAsARigidBody) {
  sec.EI = 1e16;  // beta = (400 / 4e16)^(1/4) = 1e-3.5 = 3.16e-4
  geometry(400.0, 60);
  const double L = 400.0, E = Es();
  // Flexibility shows at the order (beta L)^4 = 2e-4.
  job->piles.PCONY(1) = 2;
  ASSERT_TRUE(run(0.5, 0.001));
  expectRel(H, E * (0.5 * L + 0.001 * L * L / 2.0), 1e-3, "H fixed");   // 120000
  expectRel(Mh, E * (0.5 * L * L / 2.0 + 0.001 * L * L * L / 3.0), 1e-3, "Mh fixed");  // 2.453e7

  job->piles.PCONY(1) = 1;
  ASSERT_TRUE(run(0.5, 0.0, 0.0, Pass::Record));
  expectRel(H, E * L * 0.5 / 4.0, 1e-3, "H pinned");  // 20000
  const auto& R = job->results.pile(1);
  expectRel(R.PILRES(3), -3.0 * 0.5 / (2.0 * L), 1e-3, "slope");
  // The node at 2 L / 3 (node 41 of 60 segments, slot 44) hardly moves.
  EXPECT_NEAR(R.NODRES(44, model::nodecol::DEFL_Y), 0.0, 1e-3 * 0.5);
}

// ---- Axial force ----------------------------------------------------------------

// Compression Q = sqrt(Es EI) / 2 = 1e6, half the buckling load of the free
// tip: q = Q / (4 EI) = beta^2 / 4, alpha^2 = 3 beta^2 / 4, gamma^2 = 5 beta^2 / 4.
// Fixed head (theta = 0): C2 = alpha / gamma, H = Es alpha / beta^2 =
// 4 EI beta^3 sqrt(3) / 2 = 34641, Mh = EI (alpha^2 + gamma^2) = 2 EI beta^2 = 2e6.
// Pinned head: H = Es (beta^2 - 2 q) / (2 alpha beta^2) = Es / (4 alpha) = 11547.
// alpha L = 0.866 * 14 = 12 keeps the pile long.
TEST_F(Llp2d, AxialCompressionBelowBucklingSoftensTheHead) {
  geometry(1400.0, 100);
  const double Q = std::sqrt(Es() * sec.EI) / 2.0;
  ASSERT_NEAR(Q, 1e6, 1e-6);
  Bef b(sec.EI, Es(), Q);
  EXPECT_NEAR(b.fixed(1.0, 0.0).H(), 40000.0 * std::sqrt(3.0) / 2.0, 1e-6);
  EXPECT_NEAR(b.fixed(1.0, 0.0).Mh(), 2e6, 1e-4);
  EXPECT_NEAR(b.pinned(1.0).H(), 400.0 / (4.0 * std::sqrt(0.75) * 0.01), 1e-6);

  const Refinement fixed = refine(1.0, 0.0, Q, [&] { job->piles.PCONY(1) = 2; });
  converges(fixed.H, b.fixed(1.0, 0.0).H(), 1e-2, "H fixed");
  converges(fixed.Mh, b.Mh(), 1e-2, "Mh fixed");
  const Refinement pinned = refine(1.0, 0.0, Q, [&] { job->piles.PCONY(1) = 1; });
  converges(pinned.H, b.pinned(1.0).H(), 1e-2, "H pinned");

  // Tension stiffens: against 40000 without axial force.
  job->piles.PCONY(1) = 2;
  ASSERT_TRUE(run(1.0, 0.0, -Q));
  expectRel(H, Bef(sec.EI, Es(), -Q).fixed(1.0, 0.0).H(), 1e-2, "H tension");
  EXPECT_GT(H, 40000.0);
}

// With the axial force distribution (KAXDIST = 1, generated axial curve)
// the P-delta terms take the axial force of every node instead of the head's.
TEST_F(Llp2d, AxialForceAlongThePileReplacesTheHeadForce) {
  geometry(1400.0, 100);
  const double Q = std::sqrt(Es() * sec.EI) / 2.0;
  for (int k = 1; k <= model::kNodeSlots; ++k) nf(k) = Q;
  job->ctl.KAXDIST = 1;
  ASSERT_TRUE(run(1.0, 0.0, 0.0));  // the head force 0 is not used
  expectRel(H, Bef(sec.EI, Es(), Q).fixed(1.0, 0.0).H(), 1e-2, "distribution");
  // A user axial curve (KAXCURV > 0) has no distribution: the head force holds.
  job->piles.KAXCURV(1) = 3;
  ASSERT_TRUE(run(1.0, 0.0, 0.0));
  expectRel(H, 40000.0, 1e-2, "head force");
}

// ---- Lateral load ------------------------------------------------------------------

// A uniform load w = 2 per unit length along the whole pile, the head held
// at y0 = 0.  Far from the head the pile moves with w / Es; the head holds
// it back.  Fixed head: C1 = C2 = -w / Es, H = -w / beta = -200,
// Mh = 2 EI beta^2 C2 = -w / (2 beta^2) = -10000.  Pinned head: C2 = 0,
// H = -w / (2 beta) = -100.  The head force sums the soil reactions by the
// trapezoid rule but takes the load of the head and the tip nodes with its
// full value: h (w/2 + w/2) = h w more load than the trapezoid's, so H + h w
// converges with h^2 to the closed form.
TEST_F(Llp2d, DistributedLoadAgainstTheClosedForm) {
  const double w = 2.0;
  auto load = [&] {
    auto& P = job->piles;
    const int n = job->props.PRINC(1) + 1;
    P.PDLNPT(1) = n;
    double d = 0.0;
    for (int k = 1; k <= n; ++k, d += h()) {
      P.PDLDEP(1, k) = d;
      P.PDLVALY(1, k) = w;
    }
  };
  Bef b(sec.EI, Es(), 0.0, w);
  EXPECT_NEAR(b.fixed(0.0, 0.0).H(), -200.0, 1e-9);
  EXPECT_NEAR(b.fixed(0.0, 0.0).Mh(), -10000.0, 1e-6);
  EXPECT_NEAR(b.pinned(0.0).H(), -100.0, 1e-9);
  // H + h w at 25, 50 and 100 segments.
  const auto trapezoid = [&](std::vector<double> heads) {
    const double L = job->props.PRLEN(1);
    const int n[3] = {25, 50, 100};
    for (int i = 0; i < 3; ++i) heads[i] += L / n[i] * w;
    return heads;
  };
  const Refinement fixed = refine(0.0, 0.0, 0.0, [&] {
    job->piles.PCONY(1) = 2;
    load();
  });
  converges(trapezoid(fixed.H), -200.0, 1e-2, "H fixed");
  converges(fixed.Mh, -10000.0, 1e-2, "Mh fixed");
  const Refinement pinned = refine(0.0, 0.0, 0.0, [&] {
    job->piles.PCONY(1) = 1;
    load();
  });
  converges(trapezoid(pinned.H), -100.0, 1e-2, "H pinned");

  // The recorded node table carries the load, and deep down the pile
  // follows w / Es = 0.005.
  ASSERT_TRUE(run(0.0, 0.0, 0.0, Pass::Record));
  const auto& R = job->results.pile(1);
  EXPECT_EQ(R.NODRES(50, model::nodecol::LOAD_Y), w);
  EXPECT_NEAR(R.NODRES(tip(), model::nodecol::DEFL_Y), w / Es(), 1e-7);
  // The head force from the recorded reactions P and loads w:
  // h [(P(4)/2 - w(4)) + sum of (P(k) - w(k)) over k = 5 to t - 1 + (P(t)/2 - w(t))].
  namespace col = model::nodecol;
  double sum = 0.5 * R.NODRES(4, col::SOIL_Y) - R.NODRES(4, col::LOAD_Y);
  for (int k = 5; k < tip(); ++k) sum += R.NODRES(k, col::SOIL_Y) - R.NODRES(k, col::LOAD_Y);
  sum += 0.5 * R.NODRES(tip(), col::SOIL_Y) - R.NODRES(tip(), col::LOAD_Y);
  EXPECT_NEAR(H, h() * sum, 1e-9 * std::fabs(H));
}

// ---- Moment-curvature relations -------------------------------------------------

// The section names set 1, whose two curves are straight lines through the
// origin: slope 1e10 at axial load 0 and 3e10 at axial load 2e6.  Under the
// axial force 1e6 the stiffness is interpolated to 2e10 at every node;
// the closed form with EI = 2e10 and Q = 1e6 holds (the head rows of a
// fixed head do not involve EI).
TEST_F(Llp2d, MomentCurvatureStiffnessReplacesTheSection) {
  job->opt.IUSRMPHI = 1;
  auto& C = job->curves;
  C.NMPSET = 1;
  C.MPNC(1) = 2;
  const double slopes[] = {1e10, 3e10};
  const double loads[] = {0.0, 2e6};
  for (int c = 1; c <= 2; ++c) {
    C.MPAXL(1, c) = loads[c - 1];
    C.MPNP(1, c) = 3;
    const double phi[] = {0.0, 1e-6, 1.0};
    for (int k = 1; k <= 3; ++k) {
      C.MPCUR(1, c, k) = phi[k - 1];
      C.MPMOM(1, c, k) = slopes[c - 1] * phi[k - 1];
    }
  }
  job->SECTAB.SMPHIY(1, 1) = 1;
  geometry(1600.0, 100);
  ASSERT_TRUE(run(1.0, 0.0, 1e6));
  expectRel(H, Bef(2e10, Es(), 1e6).fixed(1.0, 0.0).H(), 1e-2, "H");
  expectRel(Mh, Bef(2e10, Es(), 1e6).fixed(1.0, 0.0).Mh(), 1e-2, "Mh");
  for (int k = 4; k <= tip(); ++k) EXPECT_NEAR(lat().EI(k), 2e10, 1e-3) << k;
}

// ---- Closure -------------------------------------------------------------------------

// A linear subgrade has the same moduli at every deflection: the second
// solve repeats the first and closes.
TEST_F(Llp2d, LinearSoilClosesOnTheSecondSolve) {
  ASSERT_TRUE(run(1.0, 0.0));
  EXPECT_EQ(lat().solves, 2);
}

TEST_F(Llp2d, ZeroHeadDisplacementGivesZero) {
  ASSERT_TRUE(run(0.0, 0.0));
  EXPECT_EQ(H, 0.0);
  EXPECT_EQ(Mh, 0.0);
  EXPECT_EQ(lat().solves, 2);
  for (int k = 1; k <= tip() + 2; ++k) EXPECT_EQ(lat().y(k), 0.0) << k;
}

const std::string kNoClosure1 =
    "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP    1\n";

TEST_F(Llp2d, IterationLimitWritesTheWarningAndKeepsTheHeadForces) {
  job->ctl.MAXITPILE = 1;
  EXPECT_FALSE(run(1.0, 0.0));
  EXPECT_EQ(lat().solves, 1);
  EXPECT_EQ(H, -999.0);
  EXPECT_EQ(Mh, -999.0);
  EXPECT_EQ(job->py.KSOLCOND, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(results(), kNoClosure1);
  EXPECT_EQ(runLog(), kNoClosure1);
}

// A zero flexural rigidity at the tip (the scheme divides by it) or a
// subgrade modulus that is not a number: the solution does not close, and
// no number of it reaches the caller.
TEST_F(Llp2d, NonFiniteValuesAreANonClosure) {
  job->SECTAB.SEIZBOT(1, 1) = 0.0;
  EXPECT_FALSE(run(1.0, 0.0));
  EXPECT_EQ(H, -999.0);
  EXPECT_EQ(job->py.KSOLCOND, 1);

  job->SECTAB.SEIZBOT(1, 1) = sec.EI;
  job->py.KSOLCOND = 0;
  values(job->soil.SLK, {std::nan(""), std::nan("")});
  ++job->inputRevision;  // the soil profile changed after the echo
  EXPECT_FALSE(run(1.0, 0.0));
  EXPECT_EQ(job->py.KSOLCOND, 1);
  EXPECT_EQ(results(), "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    1\n"
                       "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    1\n");
}

// A distributed load that is not a number: the solution does not close,
// whether the loads stand from the set-up alone or the moving soil's join
// them at every solve.
TEST_F(Llp2d, NonFiniteDistributedLoadIsANonClosure) {
  for (const bool movement : {false, true}) {
    SCOPED_TRACE(movement ? "with soil movement" : "without");
    job->py.KSOLCOND = 0;
    auto& P = job->piles;
    const int n = job->props.PRINC(1) + 1;
    P.PDLNPT(1) = n;
    for (int k = 1; k <= n; ++k) {
      P.PDLDEP(1, k) = (k - 1) * h();
      P.PDLVALY(1, k) = k == n / 2 ? std::nan("") : 2.0;
    }
    if (movement) {
      auto& O = job->optin;
      O.NSMOV = 2;
      O.SMDEP(1) = -10.0;
      O.SMDEP(2) = 2000.0;
      O.SMOVY(1) = 0.2;
      O.SMOVY(2) = 0.0;
    }
    EXPECT_FALSE(run(1.0, 0.0));
    EXPECT_EQ(H, -999.0);
    EXPECT_EQ(job->py.KSOLCOND, 1);
  }
}

// A status already set (by the axial solution) ends the call at once.
TEST_F(Llp2d, EarlierStatusEndsTheCall) {
  status = status::BEYOND_STRENGTH;
  EXPECT_FALSE(run(1.0, 0.0));
  EXPECT_EQ(H, -999.0);
  EXPECT_EQ(status, status::BEYOND_STRENGTH);
}

// A soil lookup beyond the profile: its status and warning, no non-closure.
TEST_F(Llp2d, FailingPyCurveReturnsItsStatus) {
  job->soil.NSLPT(1) = job->soil.NSLPT(2) = 0;  // no profile: every lookup lies beyond it
  EXPECT_FALSE(run(1.0, 0.0));
  EXPECT_EQ(status, status::BEYOND_STRENGTH);
  EXPECT_EQ(job->py.KSOLCOND, 0);
  EXPECT_EQ(H, -999.0);
}

// ---- Nonlinear soil --------------------------------------------------------------

// Sand (soil type 4) under a head deflection of half an inch: the moduli
// change with the deflections, so the solution takes several solves; at
// closure the head force is the trapezoid resultant of the node reactions,
// and each reaction is the secant modulus of its node times its deflection.
TEST_F(Llp2d, SandClosesAfterSeveralSolves) {
  sandPile(35.0 * std::acos(-1.0) / 180.0, 1e-5);
  job->piles.PGROUND(1) = 0.0;
  ASSERT_TRUE(run(0.5, 0.0, 0.0, Pass::Record));
  EXPECT_EQ(status, 0);
  EXPECT_GT(lat().solves, 3);
  const auto& R = job->results.pile(1);
  double sum = 0.5 * (R.NODRES(4, 15) + R.NODRES(tip(), 15));
  for (int k = 5; k < tip(); ++k) sum += R.NODRES(k, 15);
  EXPECT_NEAR(H, sum * h(), 1e-9 * std::fabs(H));
  EXPECT_GT(H, 0.0);
  for (int k = 4; k <= tip(); ++k) EXPECT_NEAR(R.NODRES(k, 15), lat().Es(k) * lat().y(k), 1e-9 * std::fabs(H)) << k;
}

// The count of solves a caller may prescribe: with fixedSolves = n the
// solution makes exactly n solves (and gives the plain closure's forces
// when that closed in n); with minSolves it closes, but not before.  A
// fixed count below the closure's is still a finished solution (no
// warning): the iterate after n solves.
TEST_F(Llp2d, PrescribedCountsOfSolves) {
  sandPile(0.6, 1e-6);
  const auto solve = [&](std::int32_t fixed, std::int32_t least) {
    LateralHead head;
    head.y0 = head.u(2) = 0.4;
    bool ok = false;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& st) {
      NODE2D({*job, 1, st, {}});
      LateralPile lp{{*job, 1, st, {Pass::Solve}}, pile::work(job->work, 0), nullptr};
      lp.fixedSolves = fixed;
      lp.minSolves = least;
      const auto f = LLP2D(lp, head, T, um, nf);
      ok = f.has_value();
      if (f) {
        H = f->H;
        Mh = f->Mh;
      }
    });
    return ok;
  };
  ASSERT_TRUE(solve(0, 0));
  const int n = lat().solves;
  const double H0 = H;
  ASSERT_GT(n, 3);
  ASSERT_TRUE(solve(n, 0));
  EXPECT_EQ(lat().solves, n);
  EXPECT_EQ(H, H0);
  ASSERT_TRUE(solve(2, 0));
  EXPECT_EQ(lat().solves, 2);
  EXPECT_NE(H, H0);
  ASSERT_TRUE(solve(0, n + 3));
  EXPECT_EQ(lat().solves, n + 3);
  EXPECT_NEAR(H, H0, 1e-3 * std::fabs(H0));
  EXPECT_EQ(status, 0);
}

// The solution keeps nothing between calls: in sand, where every call
// starts again from the trial deflection, a call with other arguments and
// one that does not close, made in between on the same workspace, leave no
// trace: the repeated call gives the same head forces, moduli and
// deflections bit for bit.
TEST_F(Llp2d, RepeatedCallGivesTheSameResult) {
  sandPile(0.6, 1e-6);
  ASSERT_TRUE(run(0.3, 0.001, 2e4));
  const double H1 = H, M1 = Mh;
  const pile::LateralWork first = lat();
  ASSERT_TRUE(run(-0.8, 0.0, 5e4));
  job->ctl.MAXITPILE = 2;
  EXPECT_FALSE(run(1.5, 0.0));
  job->ctl.MAXITPILE = 100;
  ASSERT_TRUE(run(0.3, 0.001, 2e4));
  EXPECT_EQ(H, H1);
  EXPECT_EQ(Mh, M1);
  EXPECT_EQ(lat().solves, first.solves);
  for (int k = 1; k <= tip() + 2; ++k) {
    EXPECT_EQ(lat().y(k), first.y(k)) << k;
    EXPECT_EQ(lat().Es(k), first.Es(k)) << k;
  }
}

// ---- Parallel loop -------------------------------------------------------------------

// Piles of different lengths, half of them with too few iterations allowed
// to close: the forces and the warnings are those of the piles one after
// the other, at 1 and at 4 threads.
TEST_F(Llp2d, PileLoopGivesTheSameForcesAndWarningsAtAnyThreadCount) {
  constexpr int kPiles = 12;
  job->piles.NPILES = kPiles;
  for (int p = 1; p <= kPiles; ++p) {
    pile(p, 0.5 * p);
    job->piles.PCONY(p) = 1 + p % 3;
    job->piles.PSPRY(p) = 1e8 * p;
  }
  // The sand of the test above makes the closure take several solves.
  sandPile(0.6, 1e-6);
  job->ctl.MAXITPILE = 4;
  job->results.ensurePiles(kPiles);
  std::vector<std::string> out;
  std::vector<std::vector<double>> forces;
  std::vector<std::vector<int>> closedPiles;
  for (int threads : {1, 4}) {
    std::vector<double> f(2 * kPiles, 0.0);
    std::vector<int> ok(kPiles, 0);
    std::int32_t ISTAT = 0;
    model::ResultStore& store = job->results;
    const auto sum = test::intoStatus(ISTAT, forEachPile(*job, 1, kPiles, threads,
                                 [&](const model::Job& shared, int p, model::PileState& s, pile::PileWork& w) {
                                   NODE2D({shared, p, s, {}});
                                   LateralHead head;
                                   head.y0 = 0.05 * p;
                                   head.u(2) = head.y0;
                                   const auto hf = LLP2D({{shared, p, s, {Pass::Solve}}, w, &store.pile(p)}, head, T,
                                                         um, nf);
                                   ok[static_cast<std::size_t>(p - 1)] = hf.has_value();
                                   f[2 * (p - 1)] = hf ? hf->H : 0.0;
                                   f[2 * (p - 1) + 1] = hf ? hf->Mh : 0.0;
                                 }));
    EXPECT_EQ(ISTAT, 0);
    EXPECT_TRUE(sum.notClosed);
    forces.push_back(f);
    closedPiles.push_back(ok);
    out.push_back(results());
    ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
    ASSERT_TRUE(job->io.open(unit::RUNFILE, (dir / "job.run").string()));
  }
  EXPECT_EQ(forces[0], forces[1]);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(closedPiles[0], closedPiles[1]);
  // Every pile that did not close has its warning, in pile order.
  std::string expected;
  for (int p = 1; p <= kPiles; ++p)
    if (!closedPiles[0][static_cast<std::size_t>(p - 1)])
      expected += "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     4  ITERATIONS          PILE GROUP" +
                  std::string(p < 10 ? "    " : "   ") + std::to_string(p) + "\n";
  EXPECT_NE(expected, "");
  EXPECT_EQ(out[0], expected);
}

}  // namespace
}  // namespace quorl::pile
