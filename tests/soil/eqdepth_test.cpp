// Equivalent depth of a layer top against hand integrations of the layer
// resistances: closed forms for the clays (static and cyclic soft clay,
// soft clay with J, stiff clay without free water), power sums of the
// rectangle rule for the stepwise soils (sand with a constant and with a
// varying coefficient, API sand, silt, stiff clay with free water); the
// guards for soil without resistance; the depth-ratio tables ZDTABLE,
// ASTATIC and ACYCLIC; VECMAG2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "soil/eqdepth.hpp"
#include "soil/soil_test_support.hpp"
#include "soil/stiff_clay_coefficients.hpp"

namespace quorl::soil {
namespace {

namespace st = model::soiltype;

constexpr double k072 = static_cast<double>(0.72f);
constexpr double k088 = static_cast<double>(0.88f);
constexpr double kSqrt2 = std::numbers::sqrt2;
constexpr double kQuarterPi = std::numbers::pi / 4.0;

// Sums of i, i^2 and i^3 for i = 1 .. k.
double S1(int k) { return k * (k + 1) / 2.0; }
double S2(int k) { return k * (k + 1) * (2.0 * k + 1) / 6.0; }
double S3(int k) { return S1(k) * S1(k); }

void expectRelative(double actual, double expected, double rel = 1e-9) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected) + 1e-12);
}

class EqDepthJob : public test::SoilJob {
 protected:
  static constexpr int kPile = 1;
  static constexpr int kProp = 1;
  static constexpr int kLayer = 3;

  void SetUp() override {
    SoilJob::SetUp();
    job->piles.NPILES = 2;
    job->soil.NLAYWK = 4;
    diameter(1.0, 1.0);
    job->ctl.KCYCLIC = 1;
  }

  // Property kProp: one section from the head down to 200, its diameter
  // going from top to bottom.
  void diameter(double top, double bottom) {
    job->props.PRNSEC(kProp) = 1;
    job->props.PRLEN(kProp) = 200.0;
    job->SECTAB.SXTOP(kProp, 1) = 0.0;
    job->SECTAB.SXBOT(kProp, 1) = 200.0;
    job->SECTAB.SXTOP(kProp, 2) = static_cast<double>(1.2f) * 200.0;
    job->SECTAB.SDTOP(kProp, 1) = top;
    job->SECTAB.SDBOT(kProp, 1) = bottom;
  }

  // The equivalent depth of layer 3 of soil type `code` under the sum S of
  // the layers above; the sums of layer 3 and below must not count.
  double depth(std::int32_t code, double S, const EqDepthSoil& s, std::int32_t KCYCLIC = 1) {
    job->soil.LAYTYPE(kLayer) = code;
    job->ctl.KCYCLIC = KCYCLIC;
    job->work.pile(kPile).LAYPUSUM(1) = S;
    job->work.pile(kPile).LAYPUSUM(2) = 0.0;
    job->work.pile(kPile).LAYPUSUM(3) = 1.0e6;
    job->work.pile(kPile).LAYPUSUM(4) = 1.0e6;
    job->work.pile(kPile).LAYEQD(kLayer) = -1.0;
    const double H = PYEQDEP(*job, job->work.pile(kPile), kPile, kLayer, kProp, s);
    EXPECT_EQ(job->work.pile(kPile).LAYEQD(kLayer), H);
    EXPECT_TRUE(std::isfinite(H));
    return H;
  }

  // The rectangle-rule integral after k steps of a stepwise soil, and the
  // depth the result must take: the midpoint of step k for S half-way
  // through its rise, and xt + extra beyond the last step.
  struct Integral {
    double xt = 0;
    int n = 0;
    double pinf = 0;
    std::function<double(int)> R;  // R(k), R(0) = 0
  };

  void expectSteps(std::int32_t code, const EqDepthSoil& s, std::int32_t KCYCLIC, const Integral& I) {
    const double d = I.xt / I.n;
    for (const int k : {1, 2, 13, I.n}) {
      SCOPED_TRACE("step " + std::to_string(k));
      const double S = 0.5 * (I.R(k - 1) + I.R(k));
      const double H = depth(code, S, s, KCYCLIC);
      expectRelative(H, (k - 0.5) * d);
      EXPECT_GT(H, (k - 1) * d);
      EXPECT_LT(H, k * d);
    }
    for (const double extra : {0.0, 2.5, 40.0}) {
      SCOPED_TRACE("beyond " + std::to_string(extra));
      expectRelative(depth(code, I.R(I.n) + extra * I.pinf, s, KCYCLIC), I.xt + extra);
    }
  }
};

// ---- Closed forms ----------------------------------------------------------

// b = 2, c = 4, gamma = 1 (J = 1, ca = 2 where used):
//   soft clay:   B = 24, a = 2, xt = 48 / 4 = 12, R(xt) = 576, p_inf = 72
//   soft clay J: a = 3, xt = 48 / 6 = 8, R(xt) = 384
//   stiff clay:  xt = (36 - 6) 2 / 4 = 15, R(xt) = 360 + 450 = 810
// R(H) = 24 H + a H^2 gives the depths of the table.
EqDepthSoil clay() {
  EqDepthSoil s;
  s.b = 2.0;
  s.c = 4.0;
  s.ca = 2.0;
  s.gamma = 1.0;
  s.J = 1.0;
  return s;
}

struct ClosedCase {
  const char* name;
  std::int32_t code;
  std::int32_t KCYCLIC;
  double S;
  double H;
};

const std::vector<ClosedCase> kClosed{
    {"SoftClayNothingAbove", st::SOFT_CLAY, 1, 0.0, 0.0},
    {"SoftClayShallow", st::SOFT_CLAY, 1, 56.0, 2.0},          // 48 + 8
    {"SoftClayMid", st::SOFT_CLAY, 1, 216.0, 6.0},             // 144 + 72
    {"SoftClayAtTransition", st::SOFT_CLAY, 1, 576.0, 12.0},   // R(xt)
    {"SoftClayDeep", st::SOFT_CLAY, 1, 720.0, 14.0},           // 576 + 2 * 72
    {"SoftClayCyclicShallow", st::SOFT_CLAY, 0, k072 * 56.0, 2.0},
    {"SoftClayCyclicMid", st::SOFT_CLAY, 0, k072 * 216.0, 6.0},
    {"SoftClayCyclicDeep", st::SOFT_CLAY, 0, k072 * 720.0, 14.0},
    {"SoftClayOtherLoadingIsUnreduced", st::SOFT_CLAY, 2, 216.0, 6.0},
    {"SoftClayJShallow", st::SOFT_CLAY_USER_J, 1, 144.0, 4.0},  // 96 + 48
    {"SoftClayJAtTransition", st::SOFT_CLAY_USER_J, 1, 384.0, 8.0},
    {"SoftClayJDeep", st::SOFT_CLAY_USER_J, 1, 492.0, 9.5},     // 384 + 1.5 * 72
    {"SoftClayJCyclicDeep", st::SOFT_CLAY_USER_J, 0, k072 * 492.0, 9.5},
    {"StiffClayMid", st::STIFF_CLAY_NO_FREE_WATER, 1, 216.0, 6.0},
    {"StiffClayAtTransition", st::STIFF_CLAY_NO_FREE_WATER, 1, 810.0, 15.0},
    {"StiffClayDeep", st::STIFF_CLAY_NO_FREE_WATER, 1, 882.0, 16.0},
    {"StiffClayCyclicHasNoReduction", st::STIFF_CLAY_NO_FREE_WATER, 0, 882.0, 16.0},
    {"StiffClayInitialModulus", st::STIFF_CLAY_INITIAL_K, 1, 882.0, 16.0},
    {"UserCurvesLayerAsSoftClay", st::USER_PY, 1, 216.0, 6.0},
    {"ElasticSubgradeAsSoftClay", st::ELASTIC_SUBGRADE, 1, 720.0, 14.0},
    {"UnknownCodeAsSoftClay", 42, 1, 216.0, 6.0},
};

class EqDepthClosedForm : public EqDepthJob, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(EqDepthClosedForm, AgainstTheHandIntegral) {
  const ClosedCase& c = GetParam();
  expectRelative(depth(c.code, c.S, clay(), c.KCYCLIC), c.H, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(EqDepthCases, EqDepthClosedForm, ::testing::ValuesIn(kClosed),
                         [](const ::testing::TestParamInfo<ClosedCase>& p) { return std::string(p.param.name); });

TEST_F(EqDepthJob, CyclicSoftClayIsTheStaticDepthOfTheReducedSum) {
  for (const double S : {10.0, 100.0, 400.0, 576.0, 600.0, 5000.0}) {
    SCOPED_TRACE(S);
    const double cyclic = depth(st::SOFT_CLAY, S, clay(), 0);
    const double unreduced = depth(st::SOFT_CLAY, S / k072, clay(), 1);
    expectRelative(cyclic, unreduced, 1e-12);
  }
}

TEST_F(EqDepthJob, SumsOfEveryLayerAboveAndNoneBelow) {
  job->soil.LAYTYPE(kLayer) = st::SOFT_CLAY;
  job->work.pile(kPile).LAYPUSUM(1) = 56.0;
  job->work.pile(kPile).LAYPUSUM(2) = 160.0;
  job->work.pile(kPile).LAYPUSUM(3) = 1000.0;
  job->work.pile(2).LAYEQD(kLayer) = 0.5;
  EXPECT_DOUBLE_EQ(PYEQDEP(*job, job->work.pile(kPile), kPile, kLayer, kProp, clay()), 6.0);  // S = 216
  EXPECT_DOUBLE_EQ(job->work.pile(2).LAYEQD(kLayer), 0.5) << "another pile's row";
  job->soil.LAYTYPE(2) = st::SOFT_CLAY;
  EXPECT_DOUBLE_EQ(PYEQDEP(*job, job->work.pile(kPile), kPile, 2, kProp, clay()), 2.0);  // S = 56
}

// The models' entry: computed once, at the first node of a deeper layer in
// analysis, then kept; never in the output modes, never for layer 1.
TEST_F(EqDepthJob, ModelsComputeTheDepthOnceAtTheFirstNodeOfADeeperLayer) {
  job->soil.LAYTYPE(kLayer) = st::SOFT_CLAY;
  model::PileState& pile = job->work.pile(kPile);
  pile.LAYPUSUM(1) = 216.0;
  model::NodeVec v;
  PyArrays a{v, v, v, v, v, v};
  PyMode mode;
  PyNode first;
  first.first = true;
  PyNode later;
  const auto at = [&](int layer, const PyNode& node) {
    const PyCall call{*job, mode, kProp, layer, kPile, pile, a};
    return layerEquivalentDepth(call, node, clay());
  };
  pile.LAYEQD(kLayer) = 0.0;
  EXPECT_EQ(at(kLayer, later), 0.0) << "only the first node computes it";
  mode.KPYPRINT = 1;
  EXPECT_EQ(at(kLayer, first), 0.0) << "not in the output modes";
  mode.KPYPRINT = 0;
  EXPECT_DOUBLE_EQ(at(kLayer, first), 6.0);
  pile.LAYPUSUM(1) = 56.0;
  EXPECT_DOUBLE_EQ(at(kLayer, first), 6.0) << "kept for the rest of the run";
  EXPECT_DOUBLE_EQ(at(kLayer, later), 6.0);
  pile.LAYEQD(1) = 9.0;
  EXPECT_EQ(at(1, first), 0.0) << "layer 1 has no equivalent depth";
}

// ---- Stepwise soils ---------------------------------------------------------

// Sand with alpha = 0 and beta = phi = pi/4: tan(beta) = 1, sin(beta) =
// sqrt(2)/2, 1 + 1/cos(alpha) = 2, so C1 = sqrt(2) K0, C2 = Kp - Ka,
// C3 = Kp^2 (Kp + K0) - Ka.
EqDepthSoil sand(double K0, double Kp, double Ka) {
  EqDepthSoil s;
  s.b = 2.0;
  s.gamma = 0.5;
  s.phi = kQuarterPi;
  s.alpha = 0.0;
  s.beta = kQuarterPi;
  s.K0 = K0;
  s.Kp = Kp;
  s.Ka = Ka;
  s.zd = 7.0;
  s.c = 0.3;
  return s;
}

class EqDepthStepwise : public EqDepthJob {};

// K0 = 0.5, Kp = 3, Ka = 0.5: C1 = sqrt(2)/2, C2 = 2.5, C3 = 31,
// xt = 28.5 * 2 / C1 = 57 sqrt(2).  A section of diameter 0.02 puts every
// step (h >= xt / 50 = 1.6) at a depth ratio beyond 6, where both A tables
// hold 0.88: r(h) = 0.88 gamma (C1 h^2 + C2 b h), and
// R(k) = 0.88 gamma (C1 D^3 S2(k) + C2 b D^2 S1(k)).
TEST_F(EqDepthStepwise, SandWithTheDeepCoefficient) {
  diameter(0.02, 0.02);
  const EqDepthSoil s = sand(0.5, 3.0, 0.5);
  const double C1 = kSqrt2 / 2.0, C2 = 2.5, C3 = 31.0;
  Integral I;
  I.xt = 57.0 * kSqrt2;
  I.n = 50;
  I.pinf = k088 * s.zd * C3 * s.gamma * s.b;
  const double d = I.xt / I.n;
  I.R = [&](int k) { return 0.88 * s.gamma * (C1 * d * d * d * S2(k) + C2 * s.b * d * d * S1(k)); };
  for (const std::int32_t KCYCLIC : {1, 0}) {
    SCOPED_TRACE(KCYCLIC);
    expectSteps(st::SAND, s, KCYCLIC, I);
  }
}

// The same sand with a section of diameter 1000 and the ground 3 below the
// head: every step lies on the first segment of the A tables, at the ratio
// t = h / 1000: A = 2.83 - 0.7 t (static), 0.75 + 0.36 t (cyclic).  With
// A = a0 + a1 h, r(h) = gamma (a0 C2 b h + (a0 C1 + a1 C2 b) h^2 + a1 C1 h^3).
TEST_F(EqDepthStepwise, SandWithTheShallowCoefficient) {
  diameter(1000.0, 1000.0);
  job->work.pile(kPile).CAPPDAT(1) = 3.0;
  const EqDepthSoil s = sand(0.5, 3.0, 0.5);
  const double C1 = kSqrt2 / 2.0, C2 = 2.5, C3 = 31.0, b = s.b;
  for (const std::int32_t KCYCLIC : {1, 0}) {
    SCOPED_TRACE(KCYCLIC);
    const double a0 = KCYCLIC == 1 ? 2.83 : 0.75;
    const double a1 = (KCYCLIC == 1 ? -0.7 : 0.36) / 1000.0;
    Integral I;
    I.xt = 57.0 * kSqrt2;
    I.n = 50;
    I.pinf = k088 * s.zd * C3 * s.gamma * b;
    const double d = I.xt / I.n;
    I.R = [&, a0, a1, d](int k) {
      return d * s.gamma *
             (a0 * C2 * b * d * S1(k) + (a0 * C1 + a1 * C2 * b) * d * d * S2(k) + a1 * C1 * d * d * d * S3(k));
    };
    expectSteps(st::SAND, s, KCYCLIC, I);
  }
}

// API sand, K0 = 1.5, Kp = 1.5, Ka = 0.5: C1 = 1.5 sqrt(2), C2 = 1,
// C3 = 2.25 * 3 - 0.5 = 6.25, xt = 5.25 b / C1 = 3.5 sqrt(2) (b = 2).  The
// depth ratio stays below 2.475, so A = 3 - 0.8 h / b under static loading
// (never down to 0.9) and A = 0.9 under cyclic loading.
TEST_F(EqDepthStepwise, ApiSand) {
  const EqDepthSoil s = sand(1.5, 1.5, 0.5);
  const double C1 = 1.5 * kSqrt2, C2 = 1.0, C3 = 6.25, b = s.b;
  for (const std::int32_t KCYCLIC : {1, 0}) {
    SCOPED_TRACE(KCYCLIC);
    const double a0 = KCYCLIC == 1 ? 3.0 : static_cast<double>(0.9f);
    const double a1 = KCYCLIC == 1 ? -static_cast<double>(0.8f) / b : 0.0;
    Integral I;
    I.xt = 3.5 * kSqrt2;
    I.n = 50;
    I.pinf = k088 * s.zd * C3 * s.gamma * b;
    const double d = I.xt / I.n;
    I.R = [&, a0, a1, d](int k) {
      return d * s.gamma *
             (a0 * C2 * b * d * S1(k) + (a0 * C1 + a1 * C2 * b) * d * d * S2(k) + a1 * C1 * d * d * d * S3(k));
    };
    expectSteps(st::SAND_API, s, KCYCLIC, I);
  }
}

// Silt: the sand of SandWithTheDeepCoefficient with c = 0.3 added:
// r(h) = 3 c b + (0.5 c + gamma b + 0.88 gamma C2 b) h + 0.88 gamma C1 h^2,
// p_inf = 0.88 zd C3 gamma b + 9 c b.
TEST_F(EqDepthStepwise, Silt) {
  diameter(0.02, 0.02);
  const EqDepthSoil s = sand(0.5, 3.0, 0.5);
  const double C1 = kSqrt2 / 2.0, C2 = 2.5, C3 = 31.0, b = s.b, c = s.c;
  Integral I;
  I.xt = 57.0 * kSqrt2;
  I.n = 50;
  I.pinf = k088 * s.zd * C3 * s.gamma * b + 9.0 * c * b;
  const double d = I.xt / I.n;
  I.R = [&](int k) {
    return d * (3.0 * c * b * k + (0.5 * c + s.gamma * b + 0.88 * s.gamma * C2 * b) * d * S1(k) +
                0.88 * s.gamma * C1 * d * d * S2(k));
  };
  expectSteps(st::SILT, s, 1, I);
}

// Stiff clay with free water, b = 2, c = 4, ca = 2, gamma = 1: the wedge
// rate g = gamma b + 2.83 ca, xt = (44 - 4) 2 / g, 40 steps.  A section of
// diameter 0.01 puts every step at a ratio beyond 5, where As = 0.60 and
// Ac = 0.30, so F is constant: static 1.225 sqrt(0.6) - 0.411 - 0.75 * 0.6,
// cyclic 0.936 * 0.3 - 0.418 * 0.6 (single-precision constants).
// r(h) = F (g h + 2 ca b): R(k) = F D (g D S1(k) + 2 ca b k); p_inf = 11 c b F.
TEST_F(EqDepthStepwise, StiffClayWithFreeWater) {
  diameter(0.01, 0.01);
  const EqDepthSoil s = clay();
  auto f = [](float v) { return static_cast<double>(v); };
  const double As = f(0.60f), Ac = f(0.30f);
  const double g = s.gamma * s.b + f(2.83f) * s.ca;
  for (const std::int32_t KCYCLIC : {1, 0}) {
    SCOPED_TRACE(KCYCLIC);
    const double F = KCYCLIC == 1 ? f(1.225f) * std::sqrt(As) - f(0.411f) - 0.75 * As : f(0.936f) * Ac - f(0.418f) * As;
    ASSERT_GT(F, 0.02);
    Integral I;
    I.xt = 80.0 / g;
    I.n = 40;
    I.pinf = 11.0 * s.c * s.b * F;
    const double d = I.xt / I.n;
    I.R = [&, F, d](int k) { return F * d * (g * d * S1(k) + 2.0 * s.ca * s.b * k); };
    expectSteps(st::STIFF_CLAY_FREE_WATER, s, KCYCLIC, I);
  }
}

// A zero transition depth is a zero step: K0 = 1.5, Kp = 0.5, Ka = 0.25
// give C3 = 0.25 * 2 - 0.25 = C2, so xt = 0 and the deep rate holds from
// the layer top: H = S / p_inf with p_inf = 0.88 zd 0.25 gamma b.
TEST_F(EqDepthStepwise, ZeroStepContinuesWithTheDeepRate) {
  const EqDepthSoil s = sand(1.5, 0.5, 0.25);
  const double pinf = k088 * s.zd * 0.25 * s.gamma * s.b;
  for (const double S : {0.1, 3.0, 250.0}) expectRelative(depth(st::SAND, S, s), S / pinf);
}

// ---- Soil without resistance -----------------------------------------------

struct DegenerateCase {
  const char* name;
  std::int32_t code;
  EqDepthSoil soil;
  std::int32_t KCYCLIC;
};

EqDepthSoil with(EqDepthSoil s, double EqDepthSoil::*field, double v) {
  s.*field = v;
  return s;
}

EqDepthSoil noCohesionNoWeight(EqDepthSoil s) {
  s.c = 0.0;
  s.ca = 0.0;
  s.gamma = 0.0;
  return s;
}

// phi = 0: alpha = 0, beta = pi/4, Ka = Kp = 1, C1 = 0.
EqDepthSoil frictionless(EqDepthSoil s) {
  s.phi = 0.0;
  s.alpha = 0.0;
  s.beta = kQuarterPi;
  s.Kp = 1.0;
  s.Ka = 1.0;
  s.K0 = 0.4;
  return s;
}

const std::vector<DegenerateCase> kDegenerate{
    {"SoftClayNoCohesionNoWeight", st::SOFT_CLAY, noCohesionNoWeight(clay()), 1},
    {"SoftClayNoCohesion", st::SOFT_CLAY, with(clay(), &EqDepthSoil::c, 0.0), 1},
    {"SoftClayNoCohesionCyclic", st::SOFT_CLAY, with(clay(), &EqDepthSoil::c, 0.0), 0},
    {"SoftClayZeroWidth", st::SOFT_CLAY, with(clay(), &EqDepthSoil::b, 0.0), 1},
    {"SoftClayJNoWeightJZero", st::SOFT_CLAY_USER_J,
     with(with(clay(), &EqDepthSoil::J, 0.0), &EqDepthSoil::gamma, 0.0), 1},
    {"StiffClayNoCohesionNoWeight", st::STIFF_CLAY_NO_FREE_WATER, noCohesionNoWeight(clay()), 1},
    {"StiffClayZeroWidth", st::STIFF_CLAY_INITIAL_K, with(clay(), &EqDepthSoil::b, 0.0), 1},
    {"FreeWaterClayNoCohesionNoWeight", st::STIFF_CLAY_FREE_WATER, noCohesionNoWeight(clay()), 1},
    {"FreeWaterClayZeroWidth", st::STIFF_CLAY_FREE_WATER, with(clay(), &EqDepthSoil::b, 0.0), 0},
    {"FreeWaterClayNeitherStaticNorCyclic", st::STIFF_CLAY_FREE_WATER, clay(), 2},
    {"SandZeroFrictionAngle", st::SAND, frictionless(sand(0.5, 3.0, 0.5)), 1},
    {"SandZeroWidth", st::SAND, with(sand(0.5, 3.0, 0.5), &EqDepthSoil::b, 0.0), 1},
    {"SandNoWeight", st::SAND, with(sand(0.5, 3.0, 0.5), &EqDepthSoil::gamma, 0.0), 0},
    {"SiltZeroFrictionAngle", st::SILT, frictionless(sand(0.5, 3.0, 0.5)), 1},
    {"ApiSandZeroWidth", st::SAND_API, with(sand(0.5, 3.0, 0.5), &EqDepthSoil::b, 0.0), 1},
    {"ApiSandZeroFrictionAngle", st::SAND_API, frictionless(sand(0.5, 3.0, 0.5)), 0},
};

class EqDepthDegenerate : public EqDepthJob, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(EqDepthDegenerate, LayerTopTakenAsTheGroundSurface) {
  const DegenerateCase& c = GetParam();
  for (const double S : {1.0, 500.0}) EXPECT_EQ(depth(c.code, S, c.soil, c.KCYCLIC), 0.0) << "S = " << S;
}

INSTANTIATE_TEST_SUITE_P(EqDepthCases, EqDepthDegenerate, ::testing::ValuesIn(kDegenerate),
                         [](const ::testing::TestParamInfo<DegenerateCase>& p) { return std::string(p.param.name); });

TEST_F(EqDepthJob, NoSumAboveGivesTheLayerTop) {
  for (const std::int32_t code : {st::SOFT_CLAY, st::STIFF_CLAY_FREE_WATER, st::SAND, st::SILT, st::SAND_API}) {
    SCOPED_TRACE(code);
    const EqDepthSoil s = code == st::SOFT_CLAY || code == st::STIFF_CLAY_FREE_WATER ? clay() : sand(0.5, 3.0, 0.5);
    EXPECT_EQ(depth(code, 0.0, s), 0.0);
    EXPECT_EQ(depth(code, -5.0, s), 0.0);
  }
  // The first layer has nothing above it.
  job->soil.LAYTYPE(1) = st::SOFT_CLAY;
  EXPECT_EQ(PYEQDEP(*job, job->work.pile(kPile), kPile, 1, kProp, clay()), 0.0);
  EXPECT_EQ(job->work.pile(kPile).LAYEQD(1), 0.0);
}

TEST_F(EqDepthJob, ZeroSectionDiameterReadsTheDeepCoefficient) {
  // With no diameter the ratio of a point below the ground line is taken
  // beyond the table, where A = 0.88: the result of a tiny diameter.
  const EqDepthSoil s = sand(0.5, 3.0, 0.5);
  diameter(0.02, 0.02);
  const double tiny = depth(st::SAND, 300.0, s);
  diameter(0.0, 0.0);
  EXPECT_DOUBLE_EQ(depth(st::SAND, 300.0, s), tiny);
}

// ---- Negative denominators -------------------------------------------------

// A negative J or unit weight makes the denominator of the transition
// depth negative; the formulas still give finite depths, and the depth is
// theirs.  The clay of clay() (b = 2, c = 4, B = 24, p_inf = 72) with:
//   soft clay J = -2: den = -8 + 2 = -6, a = -3, xt = 48 / -6 = -8,
//     R(xt) = -192 - 192 = -384 < S: H = -8 + (216 + 384) / 72 = 1/3;
//   soft clay gamma = -2: den = 2 - 4 = -2, a = -1, xt = -24,
//     R(xt) = -576 - 576 = -1152: H = -24 + (720 + 1152) / 72 = 2, and
//     cyclic the same for 0.72 times the sum;
//   stiff clay gamma = -2: xt = 60 / -2 = -30, R(xt) = -720 - 900 = -1620:
//     H = -30 + (180 + 1620) / 72 = -5;
//   stiff clay gamma = -2, ca = 16: xt = (36 - 48) 2 / -2 = 12,
//     R(xt) = 288 - 144 = 144 > S = 80: 24 H - H^2 = 80 gives
//     H = (sqrt(576 - 320) - 24) / -2 = 4.
TEST_F(EqDepthJob, NegativeDenominatorsFollowTheFormulas) {
  struct Case {
    const char* name;
    std::int32_t code, KCYCLIC;
    EqDepthSoil soil;
    double S, H;
  };
  const EqDepthSoil light = with(clay(), &EqDepthSoil::gamma, -2.0);
  const std::vector<Case> cases{
      {"SoftClayNegativeJ", st::SOFT_CLAY_USER_J, 1, with(clay(), &EqDepthSoil::J, -2.0), 216.0, 1.0 / 3.0},
      {"SoftClayNegativeWeight", st::SOFT_CLAY, 1, light, 720.0, 2.0},
      {"SoftClayNegativeWeightCyclic", st::SOFT_CLAY, 0, light, k072 * 720.0, 2.0},
      {"StiffClayNegativeWeight", st::STIFF_CLAY_NO_FREE_WATER, 1, light, 180.0, -5.0},
      {"StiffClayNegativeWeightQuadratic", st::STIFF_CLAY_INITIAL_K, 1, with(light, &EqDepthSoil::ca, 16.0), 80.0,
       4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRelative(depth(c.code, c.S, c.soil, c.KCYCLIC), c.H, 1e-12);
  }
}

// Stiff clay with free water of unit weight -100 (b = 2, c = 4, ca = 2, a
// diameter of 2): g = gamma b + 2.83 ca < 0 and xt = 80 / g < 0, so the 40
// steps of d = xt / 40 run upward, above the layer top, where the depth
// ratio t = h / 2 is negative and As extrapolates along the first segment
// of its table (ratios 0 and 1), As = 0.223 + t (0.46 - 0.223).
// The depth is the Part's rectangle rule transcribed step by step: step i
// adds d F(i d) (g i d + 2 ca b), F = 1.225 sqrt(As) - 0.411 - 0.75 As; the
// first step whose integral passes S is interpolated, else the deep rate
// p_inf = 11 c b F(xt) continues from xt.
TEST_F(EqDepthStepwise, StiffClayWithFreeWaterOfNegativeWeight) {
  diameter(2.0, 2.0);
  const EqDepthSoil s = with(clay(), &EqDepthSoil::gamma, -100.0);
  auto f = [](float v) { return static_cast<double>(v); };
  const double g = s.gamma * s.b + f(2.83f) * s.ca;
  ASSERT_LT(g, 0.0);
  const double xt = (11.0 * s.c - 2.0 * s.ca) * s.b / g, d = xt / 40;
  const auto F = [&](double h) {
    const double As = f(0.223f) + (h / 2.0) * (f(0.46f) - f(0.223f));
    EXPECT_GT(As, 0.0);
    return f(1.225f) * std::sqrt(As) - f(0.411f) - 0.75 * As;
  };
  const auto expected = [&](double S) {
    double prev = 0.0, R = 0.0;
    for (int i = 1; i <= 40; ++i) {
      const double Hi = i * d;
      R = prev + d * F(Hi) * (g * Hi + 2.0 * s.ca * s.b);
      if (R > S) return Hi - d * (R - S) / (R - prev);
      prev = R;
    }
    return xt + (S - R) / (11.0 * s.c * s.b * F(40 * d));
  };
  for (const double S : {1e-4, 0.01, 0.1, 1.0, 10.0}) {
    SCOPED_TRACE(S);
    expectRelative(depth(st::STIFF_CLAY_FREE_WATER, S, s, 1), expected(S));
  }
}

// API sand under cyclic loading (A = 0.9) with K0 = -0.5, Kp = 3, Ka =
// 0.5: C1 = -0.5 sqrt(2) < 0, C2 = 2.5, C3 = 9 * 2.5 - 0.5 = 22, xt =
// 19.5 b / C1 < 0.  The steps run upward and every one adds d r(i d) > 0
// to R(k) = d gamma 0.9 (C2 b d S1(k) + C1 d^2 S2(k)): a sum half-way
// through step k gives H = (k - 1/2) d, one beyond the steps xt + e.
TEST_F(EqDepthStepwise, ApiSandOfNegativeC1) {
  const EqDepthSoil s = sand(-0.5, 3.0, 0.5);
  const double C1 = -0.5 * kSqrt2, C2 = 2.5, C3 = 22.0, b = s.b, A = static_cast<double>(0.9f);
  const double xt = 19.5 * b / C1, d = xt / 50, pinf = k088 * s.zd * C3 * s.gamma * b;
  const auto R = [&](int k) { return d * s.gamma * A * (C2 * b * d * S1(k) + C1 * d * d * S2(k)); };
  for (const int k : {1, 2, 13, 50}) {
    SCOPED_TRACE(k);
    ASSERT_GT(R(k), R(k - 1));
    expectRelative(depth(st::SAND_API, 0.5 * (R(k - 1) + R(k)), s, 0), (k - 0.5) * d);
  }
  for (const double e : {0.0, 2.5}) expectRelative(depth(st::SAND_API, R(50) + e * pinf, s, 0), xt + e);
}

// ---- ZDTABLE ----------------------------------------------------------------

constexpr RatioTable kAStatic{2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
constexpr RatioTable kACyclic{0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.90, 0.88, 0.88};

struct RatioCase {
  double t;
  double A, Ac;
};

class ZdTable : public EqDepthJob {
 protected:
  // Diameter 2, the ground 1.5 below the head: x = 1.5 + 2 t.
  void SetUp() override {
    EqDepthJob::SetUp();
    diameter(2.0, 2.0);
    job->work.pile(kPile).CAPPDAT(1) = 1.5;
  }
  double at(double t, const RatioTable& V) { return ZDTABLE(*job, job->work.pile(kPile), kPile, kProp, 1.5 + 2.0 * t, V, kDepthRatios); }
};

TEST_F(ZdTable, InterpolatesAndExtrapolates) {
  const std::vector<RatioCase> cases{
      {0.0, 2.83, 0.75},
      {0.25, 2.655, 0.84},
      {1.0, 2.11, 1.07},  // on an abscissa
      {3.5, 0.98, 0.92},
      {6.0, 0.88, 0.88},
      {10.0, 0.88, 0.88},  // beyond the table: the last segment is flat
      {-0.5, 3.18, 0.57},  // above the ground line: the first segment continued
  };
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(at(c.t, kAStatic), c.A, 1e-12);
    EXPECT_NEAR(at(c.t, kACyclic), c.Ac, 1e-12);
  }
}

TEST_F(ZdTable, DiameterAtTheDepthBelowTheHead) {
  // Head at X = 5, diameter 1 at the head growing to 2 at 20 below it, the
  // ground 4 below the head: at the depth 10 below the head D = 1.5 and
  // t = (10 - 4) / 1.5 = 4, where A = 0.90.
  diameter(1.0, 2.0);
  job->props.PRLEN(kProp) = 20.0;
  job->SECTAB.SXBOT(kProp, 1) = 20.0;
  job->piles.XHEAD(kPile) = 5.0;
  job->work.pile(kPile).CAPPDAT(1) = 4.0;
  EXPECT_NEAR(ZDTABLE(*job, job->work.pile(kPile), kPile, kProp, 10.0, kAStatic, kDepthRatios), 0.90, 1e-12);
}

TEST_F(ZdTable, NoDiameter) {
  diameter(0.0, 0.0);
  EXPECT_EQ(at(3.0, kAStatic), 0.88);  // below the ground line
  EXPECT_EQ(ZDTABLE(*job, job->work.pile(kPile), kPile, kProp, 1.5, kAStatic, kDepthRatios), 2.83);  // at it
  EXPECT_EQ(ZDTABLE(*job, job->work.pile(kPile), kPile, kProp, 0.5, kAStatic, kDepthRatios), 2.83);  // above it
}

// ---- ASTATIC and ACYCLIC ----------------------------------------------------

using ZdTableStiffClay = ZdTable;

TEST_F(ZdTableStiffClay, CoefficientsAlongTheDepthRatio) {
  auto f = [](float v) { return static_cast<double>(v); };
  const struct {
    double t, As, Ac;
  } cases[] = {
      {0.0, f(0.223f), f(0.20f)},
      {0.5, (f(0.223f) + f(0.46f)) / 2, (f(0.20f) + f(0.29f)) / 2},
      {1.5, (f(0.46f) + f(0.55f)) / 2, (f(0.29f) + f(0.30f)) / 2},
      {2.0, f(0.55f), f(0.30f)},
      {2.5, (f(0.55f) + f(0.59f)) / 2, f(0.30f)},
      {4.0, f(0.60f), f(0.30f)},
      {6.0, f(0.60f), f(0.30f)},
      {-1.0, 2 * f(0.223f) - f(0.46f), 2 * f(0.20f) - f(0.29f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    const double x = 1.5 + 2.0 * c.t;
    EXPECT_NEAR(ASTATIC(*job, job->work.pile(kPile), kPile, kProp, x), c.As, 1e-15);
    EXPECT_NEAR(ACYCLIC(*job, job->work.pile(kPile), kPile, kProp, x), c.Ac, 1e-15);
  }
}

// ---- VECMAG2 ----------------------------------------------------------------

TEST(VecMag, GuardedLength) {
  const struct {
    double a, b, length;
  } cases[] = {
      {3.0, 4.0, 5.0},     {-3.0, -4.0, 5.0},  {1e-30, 3.0, 3.0}, {3.0, -1e-30, 3.0}, {0.0, 0.0, 0.0},
      {9e-25, 9e-25, 0.0}, {1e-24, 0.0, 1e-24}, {0.0, 2e-13, 2e-13},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(VECMAG2(c.a, c.b), c.length) << c.a << ", " << c.b;
}

}  // namespace
}  // namespace quorl::soil
