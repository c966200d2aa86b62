/*
 * Turns tabulated data of one pile into values at its nodes: bending stiffness from
 * moment-curvature curves, distributed load from a depth profile, and soil movement from a table
 * of depths. Each pair of public functions shares one helper and differs in the bending axis or
 * the value column it passes. Soil movement takes two steps: SMOVTAB must first fill the table in
 * the pile's state, then SOILMOV1 or SOILMOV2 interpolates it at the nodes and applies a further
 * angle factor.
 */
#include "pile/along_pile.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "soil/lookups.hpp"

namespace quorl::pile {
namespace {

using model::cap::NMPCRV;
using model::cap::NMPPT;

constexpr double kNoCurvature = static_cast<double>(1.0e-15f);
constexpr double kSamePoint = static_cast<double>(1.0e-5f);
// pi/2 as the movement projection holds it, in single precision.
constexpr double kHalfPi = static_cast<double>(1.5708f);

// The secant stiffness of curve c of set s at the curvature phi; false
// when the curve has no points (the caller keeps its value).
bool secant(const model::CurveTables& C, int s, int c, double phi, double& EI) {
  const int n = std::min(C.MPNP(s, c), NMPPT);
  if (n < 1) return false;
  // Taking the slope to point 2 here avoids dividing by a zero phi when the curve starts at zero
  // curvature.
  if (phi <= C.MPCUR(s, c, 1)) {
    // The initial stiffness; the echo makes sure point 2 exists with a
    // positive curvature.
    if (n < 2 || !(C.MPCUR(s, c, 2) > 0.0)) return false;
    EI = C.MPMOM(s, c, 2) / C.MPCUR(s, c, 2);
    return true;
  }
  for (int k = 2; k <= n; ++k) {
    const double c1 = C.MPCUR(s, c, k - 1), c2 = C.MPCUR(s, c, k);
    if (phi <= c2) {
      const double m1 = C.MPMOM(s, c, k - 1), m2 = C.MPMOM(s, c, k);
      // With points (0.001, 100) and (0.004, 160), phi = 0.002 gives a moment of 120 and so EI =
      // 60000. A segment of no width takes its end moment instead of dividing by zero.
      const double Mphi = c2 > c1 ? m1 + (m2 - m1) * (phi - c1) / (c2 - c1) : m2;
      EI = Mphi / phi;
      return true;
    }
  }
  EI = C.MPMOM(s, c, n) / phi;
  return true;
}

void momentCurvature(const model::Job& job, int pile, const model::PileState& state, double N, Vec& EI,
                     const Vec& y, soil::BendingAxis axis) {
  const auto& C = job.curves;
  const int prop = job.piles.PPROP(pile);
  const double h = job.nodes.HINC(prop);
  const int t = slotOf(job.props.PRINC(prop) + 1);
  // Declared outside the loop so that a set without curves can use the choice of an earlier slot;
  // while it is still 0, the slot is skipped.
  int c = 0;
  for (int i = 4; i <= t; ++i) {
    // The central difference reads one slot beyond each end, 3 and t + 1, so the caller must have
    // filled those in y as well.
    double phi = std::fabs(y(i + 1) - 2.0 * y(i) + y(i - 1)) / (h * h);
    if (phi < kNoCurvature) phi = 0.0;
    const int s = soil::SECMCSET(job, pile, prop, state.NODEDEP(nodeOf(i)), axis);
    if (s < 1 || s > model::cap::NMPSET) continue;
    const int g = std::min(C.MPNC(s), NMPCRV);
    if (g > 0) {
      if (N <= C.MPAXL(s, 1)) {
        c = 1;
      } else if (N >= C.MPAXL(s, g)) {
        c = g;
      } else {
        for (int j = 1; j < g; ++j)
          if (C.MPAXL(s, j) <= N && N < C.MPAXL(s, j + 1)) {
            c = j;
            break;
          }
      }
    }
    if (c < 1) continue;
    double e = EI(i);
    if (!secant(C, s, c, phi, e)) continue;
    if (c < g && N > C.MPAXL(s, 1)) {
      // Starting from e means that a next curve without points leaves both stiffnesses equal, and
      // the interpolation then returns e unchanged.
      double e2 = e;
      secant(C, s, c + 1, phi, e2);
      // Two curves at one axial load (or a curve carried from another set)
      // give no interpolation: the curve's own stiffness holds.
      const double span = C.MPAXL(s, c + 1) - C.MPAXL(s, c);
      // For curve loads 100 and 200, N = 125 and stiffnesses 50000 and 60000, this gives 60000 -
      // 75 * 10000 / 100 = 52500.
      if (span > 0.0) e = e2 - (C.MPAXL(s, c + 1) - N) * (e2 - e) / span;
    }
    EI(i) = e;
  }
}

void distributedLoad(const model::Job& job, int pile, Vec& w, const Table2<double, model::kPileSlots, model::cap::NDLPT>& value) {
  const auto& P = job.piles;
  const int prop = P.PPROP(pile);
  const int nodes = job.props.PRINC(prop) + 1;
  const double h = job.nodes.HINC(prop);
  const int n = std::min(P.PDLNPT(pile), model::cap::NDLPT);
  // k is kept from node to node and only moves forward, which relies on the profile depths not
  // decreasing.
  int k = 2;
  double x = 0.0;
  for (int i = 1; i <= nodes; ++i, x += h) {
    w(i) = 0.0;
    // The test of n comes first, so point n is not read when the profile is empty. The loop header
    // still advances x after a skipped node.
    if (n < 2 || x < P.PDLDEP(pile, 1) || x > P.PDLDEP(pile, n)) continue;
    while (k < n && P.PDLDEP(pile, k) < x) ++k;
    // A node at a jump of the profile (two points at one depth) takes the
    // pair of the jump.
    if (k < n && x == P.PDLDEP(pile, k) && std::fabs(P.PDLDEP(pile, k + 1) - x) < job.con.TOL5) ++k;
    // With depths 0, 1, 1, 2, a node at exactly 1 first stops at k = 2 and is moved to k = 3, so
    // both points of the jump are read and averaged. The next node beyond 1 starts from the lower
    // side of the jump.
    const double d1 = P.PDLDEP(pile, k - 1), d2 = P.PDLDEP(pile, k);
    const double v1 = value(pile, k - 1), v2 = value(pile, k);
    if (std::fabs(d2 - d1) < job.con.TOL5)
      w(i) = 0.5 * (v1 + v2);
    else
      w(i) = v1 + (v2 - v1) * (x - d1) / (d2 - d1);
  }
}

void movementAtNodes(const model::PileEvaluation& c, Vec& m, const Table<double, model::cap::NSMOV>& value) {
  const model::Job& job = c.job;
  const int pile = c.pile;
  const model::PileState& state = c.state;
  const auto& P = job.piles;
  const int nodes = job.props.PRINC(P.PPROP(pile)) + 1;
  const int n = std::min(job.optin.NSMOV, model::cap::NSMOV);
  // The load fraction is applied here and not in the table, so the table itself does not depend on
  // it.
  const double TCUR = c.eval.TCUR;
  int k = 2;
  for (int i = 1; i <= nodes; ++i) {
    m(i) = 0.0;
    // SMOVTAB subtracts the same XPILE from the table depths, so both sides of the comparison are
    // measured from one level.
    const double x = state.NODEDEP(i) - P.XPILE(pile);
    if (n < 2 || x < state.SMTDEP(1) || x > state.SMTDEP(n)) continue;
    while (k < n && state.SMTDEP(k) < x) ++k;
    if (k < n && x == state.SMTDEP(k) && std::fabs(state.SMTDEP(k + 1) - x) < kSamePoint) ++k;
    const double d1 = state.SMTDEP(k - 1), d2 = state.SMTDEP(k);
    const double v1 = value(k - 1), v2 = value(k);
    if (std::fabs(d2 - d1) < kSamePoint)
      m(i) = 0.5 * TCUR * (v2 + v1);
    else
      m(i) = TCUR * (v1 + (v2 - v1) * (x - d1) / (d2 - d1));
  }
}

}  // namespace

void EIMPHI(const model::Job& job, int pile, const model::PileState& state, double N, Vec& EI, const Vec& y) {
  momentCurvature(job, pile, state, N, EI, y, soil::BendingAxis::Y);
}

void EIMPHIZ(const model::Job& job, int pile, const model::PileState& state, double N, Vec& EI, const Vec& y) {
  momentCurvature(job, pile, state, N, EI, y, soil::BendingAxis::Z);
}

void NODEDLOAD(const model::Job& job, int, int pile, Vec& w) { distributedLoad(job, pile, w, job.piles.PDLVALY); }

void NODEDLOADZ(const model::Job& job, int, int pile, Vec& w) { distributedLoad(job, pile, w, job.piles.PDLVALZ); }

void SMOVTAB(const model::PileEvaluation& c) {
  const model::Job& job = c.job;
  const int pile = c.pile;
  model::PileState& state = c.state;
  const auto& O = job.optin;
  const auto& P = job.piles;
  const int n = std::min(O.NSMOV, model::cap::NSMOV);
  for (int j = 1; j <= n; ++j) {
    state.SMTDEP(j) = O.SMDEP(j) - P.XPILE(pile);
    state.SMTY(j) = 0.0;
    state.SMTZ(j) = 0.0;
    if (job.opt.KANALYS == 2) {
      // Equals SMOVY times the cosine of PANGLE: the full movement at angle 0, none at a right
      // angle. SMTZ keeps its 0.
      state.SMTY(j) = O.SMOVY(j) * std::sin(std::numbers::pi / 2.0 - P.PANGLE(pile));
    } else {
      const double a = P.PALPHA(pile), b = P.PBETA(pile);
      // The horizontal movement is turned by PALPHA, and only the first component is then reduced
      // by sin(PBETA). At PALPHA = 0 this leaves SMTY = SMOVY sin(PBETA) and SMTZ = SMOVZ.
      state.SMTY(j) = (O.SMOVY(j) * std::cos(a) + O.SMOVZ(j) * std::sin(a)) * std::sin(b);
      state.SMTZ(j) = O.SMOVZ(j) * std::cos(a) - O.SMOVY(j) * std::sin(a);
    }
  }
}

void SOILMOV1(const model::PileEvaluation& c, Vec& m) {
  movementAtNodes(c, m, c.state.SMTY);
  const model::Job& job = c.job;
  const int pile = c.pile;
  const auto& P = job.piles;
  // Stays 1 when neither case below applies, such as a three-dimensional pile with PBETA of 0 or
  // less.
  double f = 1.0;
  if (job.opt.KANALYS == 2)
    f = std::cos(P.PALPHA(pile));
  else if (job.opt.KANALYS == 3 && P.PBETA(pile) > 0.0)
    f = std::cos(std::fabs(std::cos(P.PALPHA(pile))) * std::fabs(P.PBETA(pile) - kHalfPi));
  const int nodes = job.props.PRINC(P.PPROP(pile)) + 1;
  for (int i = 1; i <= nodes; ++i) m(i) *= f;
}

void SOILMOV2(const model::PileEvaluation& c, Vec& m) {
  movementAtNodes(c, m, c.state.SMTZ);
  const model::Job& job = c.job;
  const int pile = c.pile;
  const auto& P = job.piles;
  // No test of KANALYS is made: in two dimensions SMOVTAB leaves SMTZ at 0, so the factor has no
  // effect there.
  const double f = std::cos(std::fabs(std::sin(P.PALPHA(pile))) * std::fabs(P.PBETA(pile) - kHalfPi));
  const int nodes = job.props.PRINC(P.PPROP(pile)) + 1;
  for (int i = 1; i <= nodes; ++i) m(i) *= f;
}

}  // namespace quorl::pile
