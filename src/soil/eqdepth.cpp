// Equivalent depth of a layer top in layered soil; ZDTABLE and VECMAG2.
#include "soil/eqdepth.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "soil/lookups.hpp"
#include "soil/stiff_clay_coefficients.hpp"

namespace quorl::soil {
namespace {

namespace st = model::soiltype;

// Single-precision constants of the resistances.
constexpr double kCyclicClay = static_cast<double>(0.72f);
constexpr double kWedge283 = static_cast<double>(2.83f);
constexpr double kCyclicAc = static_cast<double>(0.936f);
constexpr double kCyclicAs = static_cast<double>(0.418f);
constexpr double kStaticSqrt = static_cast<double>(1.225f);
constexpr double kStaticConst = static_cast<double>(0.411f);
constexpr double kDeepSand = static_cast<double>(0.88f);
constexpr double kApiFloor = static_cast<double>(0.9f);
constexpr double kApiSlope = static_cast<double>(0.8f);

// Sand coefficient A over the depth ratios of kDepthRatios.
constexpr RatioTable kAStatic{2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
constexpr RatioTable kACyclic{0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.90, 0.88, 0.88};

constexpr int kStepsStiffClay = 40;
constexpr int kStepsSand = 50;

// Closed form: R(H) = k (B H + a H^2) above xt = num / den, the deep value
// k p_inf below it.  A soil without resistance (a zero a, den or p_inf)
// leaves nothing to divide by: the layer top is then the ground surface.
// A negative den (a negative J or unit weight) makes a = den / 2 and xt
// negative as well; the formulas still give a finite depth.
double closedForm(double S, double B, double a, double num, double den, double pinf, double k) {
  if (a == 0.0 || den == 0.0) return 0.0;
  const double xt = num / den;
  const double Rt = k * (B * xt + a * xt * xt);
  if (S > Rt) {
    const double deep = k * pinf;
    if (deep == 0.0) return 0.0;
    return xt + (S - Rt) / deep;
  }
  return (std::sqrt(B * B + 4.0 * a * S / k) - B) / (2.0 * a);
}

// The stepwise integral from 0 to xt in n rectangles at the steps' lower
// ends.  reached: the depth at which the integral passes S, interpolated
// within its step; otherwise Rn holds the integral down to xt.
struct Steps {
  bool reached = false;
  double H = 0;
  double Rn = 0;
};

template <class Resistance>
Steps integrate(double S, double xt, int n, const Resistance& r) {
  const double d = xt / n;
  double prev = 0.0;
  double R = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double Hi = i * d;
    R = prev + d * r(Hi);
    // prev <= S < R: the step has a positive rise.
    if (R > S) return {true, Hi - d * (R - S) / (R - prev), R};
    prev = R;
  }
  return {false, 0.0, R};
}

// The result beyond the steps: the deep rate continues from xt; without a
// deep rate the layer top is the ground surface.
double beyond(double S, double xt, const Steps& s, double pinf) {
  if (s.reached) return s.H;
  if (pinf == 0.0) return 0.0;
  return xt + (S - s.Rn) / pinf;
}

// Stiff clay with free water.
double stiffClayFreeWater(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double S,
                          const EqDepthSoil& s) {
  const std::int32_t KCYCLIC = job.ctl.KCYCLIC;
  // Neither static nor cyclic loading: the model has no residual factor.
  if (KCYCLIC != 0 && KCYCLIC != 1) return 0.0;
  // A negative denominator (a negative unit weight) gives a negative
  // transition depth, whose steps run upward; the formulas hold.
  const double den = s.gamma * s.b + kWedge283 * s.ca;
  if (den == 0.0) return 0.0;
  const double xt = (11.0 * s.c - 2.0 * s.ca) * s.b / den;
  if (!std::isfinite(xt)) return 0.0;
  const double ground = pile.CAPPDAT(1);
  const auto F = [&](double h) {
    const double As = ASTATIC(job, pile, IPILE, IPROP, ground + h);
    if (KCYCLIC == 1) return kStaticSqrt * std::sqrt(std::max(0.0, As)) - kStaticConst - 0.75 * As;
    return kCyclicAc * ACYCLIC(job, pile, IPILE, IPROP, ground + h) - kCyclicAs * As;
  };
  const auto r = [&](double h) { return F(h) * (den * h + 2.0 * s.ca * s.b); };
  const Steps steps = integrate(S, xt, kStepsStiffClay, r);
  if (steps.reached) return steps.H;
  const double last = kStepsStiffClay * (xt / kStepsStiffClay);
  return beyond(S, xt, steps, 11.0 * s.c * s.b * F(last));
}

// Sand, silt and API sand.
double sandType(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, std::int32_t code, double S,
                const EqDepthSoil& s) {
  const double b = s.b;
  if (b == 0.0) return 0.0;
  const double cosAlpha = std::cos(s.alpha);
  if (cosAlpha == 0.0) return 0.0;
  const double ta = std::tan(s.alpha);
  const double tb = std::tan(s.beta);
  const double tphi = std::tan(s.phi);
  const double C1 = tb * (s.Kp * ta + s.K0 * (tphi * std::sin(s.beta) * (1.0 + 1.0 / cosAlpha) - ta));
  const double C2 = s.Kp - s.Ka;
  const double C3 = s.Kp * s.Kp * (s.Kp + s.K0 * tphi) - s.Ka;
  // A zero C1 (no friction) leaves nothing to divide by; a negative one
  // gives a negative transition depth, whose steps run upward.
  if (C1 == 0.0 || !std::isfinite(C1)) return 0.0;
  const double xt = (C3 - C2) * b / C1;
  if (!std::isfinite(xt)) return 0.0;

  const bool isStatic = job.ctl.KCYCLIC == 1;
  const double ground = pile.CAPPDAT(1);
  const RatioTable& table = isStatic ? kAStatic : kACyclic;
  const auto wedge = [&](double h, double A) {
    const double t = h / b;
    return A * s.gamma * b * b * (C1 * t * t + C2 * t);
  };
  const auto tableA = [&](double h) { return ZDTABLE(job, pile, IPILE, IPROP, ground + h, table, s.ZTAB); };

  double pinf = kDeepSand * s.zd * C3 * s.gamma * b;
  Steps steps;
  if (code == st::SAND_API) {
    const auto r = [&](double h) {
      const double A = isStatic ? std::max(kApiFloor, 3.0 - kApiSlope * h / b) : kApiFloor;
      return wedge(h, A);
    };
    steps = integrate(S, xt, kStepsSand, r);
  } else if (code == st::SILT) {
    const auto r = [&](double h) {
      return s.c * (3.0 * b + 0.5 * h) + s.gamma * b * h + wedge(h, tableA(h));
    };
    steps = integrate(S, xt, kStepsSand, r);
    pinf += 9.0 * s.c * b;
  } else {
    const auto r = [&](double h) { return wedge(h, tableA(h)); };
    steps = integrate(S, xt, kStepsSand, r);
  }
  return beyond(S, xt, steps, pinf);
}

}  // namespace

double PYEQDEP(const model::Job& job, model::PileState& pile, int IPILE, int ILAYER, int IPROP,
               const EqDepthSoil& s) {
  double S = 0.0;
  for (int l = 1; l <= ILAYER - 1; ++l) S += pile.LAYPUSUM(l);

  double H = 0.0;
  if (S > 0.0) {
    const std::int32_t code = job.soil.LAYTYPE(ILAYER);
    const double B = 3.0 * s.c * s.b;
    const double pinf = 9.0 * s.c * s.b;
    const double softClayK = job.ctl.KCYCLIC == 0 ? kCyclicClay : 1.0;
    switch (code) {
      case st::SOFT_CLAY_USER_J: {
        const double den = s.J * s.c + s.gamma * s.b;
        H = closedForm(S, B, 0.5 * s.J * s.c + 0.5 * s.gamma * s.b, 6.0 * s.c * s.b, den, pinf, softClayK);
        break;
      }
      case st::STIFF_CLAY_NO_FREE_WATER:
      case st::STIFF_CLAY_INITIAL_K: {
        const double den = 0.5 * s.c + s.gamma * s.b;
        H = closedForm(S, B, 0.25 * s.c + 0.5 * s.gamma * s.b, (9.0 * s.c - 3.0 * s.ca) * s.b, den, pinf, 1.0);
        break;
      }
      case st::STIFF_CLAY_FREE_WATER:
        H = stiffClayFreeWater(job, pile, IPILE, IPROP, S, s);
        break;
      case st::SAND:
      case st::SILT:
      case st::SAND_API:
        H = sandType(job, pile, IPILE, IPROP, code, S, s);
        break;
      default: {  // soft clay, and every code without a resistance of its own here
        const double den = 0.5 * s.c + s.gamma * s.b;
        H = closedForm(S, B, 0.25 * s.c + 0.5 * s.gamma * s.b, 6.0 * s.c * s.b, den, pinf, softClayK);
        break;
      }
    }
  }
  if (!std::isfinite(H)) H = 0.0;
  pile.LAYEQD(ILAYER) = H;
  return H;
}

double layerEquivalentDepth(const PyCall& call, const PyNode& node, const EqDepthSoil& soil) {
  if (call.ILAYER == 1) return 0.0;
  model::PileState& pile = call.pile;
  constexpr double kNotYet = 1.0E-6;
  if (node.first && call.mode.KPYPRINT == 0 && pile.LAYEQD(call.ILAYER) < kNotYet)
    PYEQDEP(call.job, pile, call.IPILE, call.ILAYER, call.IPROP, soil);
  return pile.LAYEQD(call.ILAYER);
}

double depthRatioLookup(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double x,
                        std::span<const double> V, std::span<const double> Z) {
  const std::size_t n = Z.size();
  const double below = x - pile.CAPPDAT(1);
  // The diameter at the depth x below the head, by its coordinate.
  const double D = SECDIAM(job, IPILE, IPROP, job.piles.XHEAD(IPILE) + x);
  double t = D > 0.0 ? below / D : 0.0;
  if (!(D > 0.0) || !std::isfinite(t)) t = below > 0.0 ? Z[n - 1] : Z[0];
  std::size_t i = 1;
  while (i < n - 1 && !(Z[i] > t)) ++i;
  const double width = Z[i] - Z[i - 1];
  if (width == 0.0) return V[i - 1];
  return V[i - 1] + (t - Z[i - 1]) * (V[i] - V[i - 1]) / width;
}

double ZDTABLE(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double x,
               const RatioTable& V, const RatioTable& Z) {
  return depthRatioLookup(job, pile, IPILE, IPROP, x, V, Z);
}

double VECMAG2(double a, double b) {
  constexpr double kNegligible = 1.0E-24;
  if (std::fabs(a) < kNegligible) a = 0.0;
  if (std::fabs(b) < kNegligible) b = 0.0;
  return std::sqrt(a * a + b * b);
}

}  // namespace quorl::soil
