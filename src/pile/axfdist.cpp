// The axial force distribution along a pile.
#include "pile/axfdist.hpp"

#include <cmath>

#include "pile/load_transfer.hpp"
#include "model/single.hpp"

namespace quorl::pile {
namespace {

using model::sp;

constexpr double kPi = sp(3.1416f);
constexpr double kZeroDisplacement = sp(1e-14f);
constexpr double kTolerance = sp(1e-4f);
constexpr double kLooseTolerance = 10.0 * sp(1e-4f);
constexpr double kStep = sp(1e-6f);  // of the tip movement, for the Newton slope
constexpr int kLooseAfter = 10;      // cycles after which the loose tolerance holds
constexpr int kCycles = 25;          // cycles after the first

// A point of the search: head movement T and tip movement P.
struct Point {
  double T = 0.0, P = 0.0;
};

// One march for the tip movement of magnitude w, signed by `sign`; the node
// vectors are written when `store` is set.  Returns the signed head
// movement.
struct Marched {
  double head = 0.0;
  bool settled = true;
  bool stiff = true;
};

Marched marchFrom(const MarchSpec& m, const model::QwCurve& qw, double w, double sign, bool store,
                  model::NodeVec& movement, model::NodeVec& force) {
  const int N = m.N;
  const MarchEnd end = march(m, w, tipForce(qw, w), [&](int s, double, double Q, double z) {
    if (!store) return;
    movement(N + 5 - s) = sign * z;
    force(N + 5 - s) = sign * Q;
  });
  return {sign * end.z, end.settled, end.stiff};
}

}  // namespace

void AXTZGEN(const model::Job& job, int p, model::PileState& state, pile::PileWork& work) {
  if (state.diag.failed()) return;
  stationCurves(job, p, Transfer::Axial, work.axial.tz, state.diag);
}

void AXQWGEN(const model::Job& job, int p, double x, model::PileState& state, pile::PileWork& work) {
  model::Diagnostics& d = state.diag;
  if (d.failed()) return;
  pile::LoadTransferWork& w = work.axial;
  const int prop = job.piles.PPROP(p);
  axialStiffness(job, prop, w.stiffness);
  stationsBelowHead(job, p, w.tz);
  TipState tip;
  if (!tipRules(job, p, x >= 0.0, tip, d)) return;
  if (!axialTipCurve(job, prop, tip, w.tz.phiDeg(w.tz.count), w.qw, d)) return;
}

void AXFDIST(const model::Job& job, int p, double x, model::PileState& state, pile::PileWork& work,
             model::NodeVec& movement, model::NodeVec& force) {
  const int prop = job.piles.PPROP(p);
  const int N = job.props.PRINC(prop);
  const double L = job.props.PRLEN(prop);
  const double h = L / N;
  const double D = job.SECTAB.SDTOP(prop, 1);
  const pile::LoadTransferWork& w = work.axial;
  const MarchSpec m{&w.tz, &w.stiffness, L, N, kPi * D * h, 1.0, movementReference(job)};

  // Start from the load-transfer relation of the property's curve.
  const auto& C = job.curves;
  const int n = C.NAXTDG;
  const auto T = [&](int i) { return C.AXTOPDG(prop, i); };
  const auto P = [&](int i) { return C.AXTIPDG(prop, i); };
  bool outOfRange = false;
  double c = 0.0;
  Point low, up;
  if (n < 2) {
    outOfRange = true;
  } else if (x < T(1)) {
    c = P(1);
    outOfRange = true;
  } else if (x > T(n)) {
    c = P(n);
    outOfRange = true;
  } else {
    int i = 2;
    while (i < n && !(T(i) > x)) ++i;
    low = {T(i - 1), P(i - 1)};
    up = {T(i), P(i)};
    const double span = up.T - low.T;
    c = span != 0.0 ? low.P + (up.P - low.P) * (x - low.T) / span : up.P;
  }

  bool converged = true;
  bool settled = true;
  for (int k = 0;; ++k) {
    const double a = std::abs(c);
    const double d = a < kStep ? a / 2.0 : kStep;
    const double sign = c > 0.0 ? 1.0 : -1.0;
    const Marched m1 = marchFrom(m, w.qw, a - d, sign, false, movement, force);
    const Marched m2 = marchFrom(m, w.qw, a + d, sign, false, movement, force);
    const Marched m3 = marchFrom(m, w.qw, a, sign, true, movement, force);
    if (!m3.stiff) {
      // No stiffness somewhere along the pile: no distribution to give.
      for (int slot = 4; slot <= N + 4; ++slot) movement(slot) = force(slot) = 0.0;
      converged = false;
      break;
    }
    settled = m3.settled;
    if (outOfRange) break;
    const double H1 = m1.head, H2 = m2.head, H3 = m3.head;
    const double e = x - H3;
    if (std::abs(x) < kZeroDisplacement) {
      if (std::abs(e) <= kTolerance) break;
    } else if (std::abs(e / x) <= kTolerance || (k > kLooseAfter && std::abs(e / x) <= kLooseTolerance)) {
      break;
    }
    if (k + 1 > kCycles) {
      converged = false;
      break;
    }

    if (H3 > x)
      up = {H3, c};
    else
      low = {H3, c};
    const double span = up.T - low.T;
    double next = span != 0.0 ? low.P + (x - low.T) * (up.P - low.P) / span : 0.5 * (low.P + up.P);
    if (H1 != H2) {
      const double g = 2.0 * d / (H2 - H1);
      const double newton = x >= 0.0 ? a + g * e : -a - g * e;
      if (low.P <= newton && newton <= up.P) next = newton;
    }
    c = next;
  }
  if (!converged || !settled) state.diag.axialNotConverged = true;
}

}  // namespace quorl::pile
