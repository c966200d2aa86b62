/*
 * Builds the finite-difference equations of a laterally loaded pile in one bending plane and turns
 * the solved deflections into forces. The functions share the vectors of a LateralWork, so their
 * order matters: the rigidities come first, because the head rows read EI(4) and the band rows
 * read EI up to slot t + 1, and Q must be set before the band rows. The solve in the header then
 * eliminates downwards, calls tipPoints for the two points below the tip and substitutes back.
 * Only after that do the closure test and the forces have current deflections to read.
 */
#include "pile/lateral_plane.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "model/diagnostics.hpp"
#include "model/unit_table.hpp"
#include "platform/edit_format.hpp"
#include "soil/lookups.hpp"

namespace quorl::pile::plane {

// Each connection is solved for y(3) in the form A(3) + B(3) y(4) + C(3) y(5). As y(4) is
// prescribed, its share goes into A(3) and B(3) stays 0. Slots 1 and 2 are zeroed so that the back
// substitution, which runs down to slot 1, gives 0 there.
void headRows(pile::LateralWork& L, std::int32_t connection, double k, double d0, double theta, double h) {
  for (int i = 1; i <= 2; ++i) L.A(i) = L.B(i) = L.C(i) = 0.0;
  L.A(4) = d0;
  L.B(4) = L.C(4) = 0.0;
  L.B(3) = 0.0;
  switch (connection) {
    case 1:  // pinned: y(3) - 2 y(4) + y(5) = 0
      L.A(3) = 2.0 * d0;
      L.C(3) = -1.0;
      break;
    case 2:  // fixed: (y(5) - y(3)) / 2h = theta
      L.A(3) = -2.0 * h * theta;
      L.C(3) = 1.0;
      break;
    default: {  // elastic restraint: EI y'' = k (y' - theta)
      const double EI = L.EI(4);
      // Central differences for y'' and y', multiplied by 2 h^2, give this denominator. With k = 0
      // the row becomes A(3) = 2 d0 and C(3) = -1, the pinned case; as k grows it tends to the
      // fixed one.
      const double den = 2.0 * EI + k * h;
      L.A(3) = (4.0 * EI * d0 - 2.0 * k * theta * h * h) / den;
      L.C(3) = (k * h - 2.0 * EI) / den;
    }
  }
}

// The outer coefficients of row i are EI(i-1) and EI(i+1), which the solve reads directly. With EI
// = 1 throughout and Q = 0, the three stored here are -4, 6 and -4.
void rows(pile::LateralWork& L, int t, double h) {
  const double h2 = h * h;
  const auto EI = slots(std::as_const(L.EI), 4, t + 1);
  const auto Q = slots(std::as_const(L.Q), 5, t);
  const auto rb = slots(L.rowB, 5, t), rd = slots(L.rowD, 5, t), rc = slots(L.rowC0, 5, t);
  for (int i = 5; i <= t; ++i) {
    rb[i] = -2.0 * EI[i - 1] - 2.0 * EI[i] + Q[i] * h2;
    // The diagonal without its soil term Es h^4, which the solve adds last.
    rc[i] = EI[i - 1] + 4.0 * EI[i] + EI[i + 1] - 2.0 * Q[i] * h2;
    rd[i] = -2.0 * EI[i] - 2.0 * EI[i + 1] + Q[i] * h2;
  }
}

const pile::LateralSections& sectionsOf(pile::LateralSections& memo, const model::Job& job, int pile, int prop,
                                        const model::PileState& st, int t) {
  const model::RecordKey key = model::recordKeyOf(job, pile, prop);
  const int nodes = nodeOf(t);
  if (nodes >= 1) (void)st.NODEDEP(nodes);
  const std::size_t bytes = static_cast<std::size_t>(std::max(nodes, 0)) * sizeof(double);
  // The depths are compared as bytes, so even 0.0 against -0.0 leads to a new lookup.
  if (memo.valid && memo.tip == t && memo.key == key &&
      std::memcmp(st.NODEDEP.raw(), memo.depths.raw(), bytes) == 0)
    return memo;
  // The memo is invalid while it is being refilled, so a lookup that throws cannot leave a
  // half-written set marked as usable. The first moduli belonged to the old nodes and go with
  // them.
  memo.valid = false;
  memo.firstModuli = false;
  for (int k = 4; k <= t; ++k) {
    const double x = st.NODEDEP(nodeOf(k));
    const soil::SectionRow r = soil::SECROW(job, pile, prop, x);
    memo.depths(nodeOf(k)) = x;
    memo.D(k) = r.D;
    memo.width(k) =
        soil::SECSHAPE(job, pile, prop, x) < 2 ? r.D : soil::SECWID(job, pile, prop, x, soil::BendingAxis::Y);
    memo.Iz(k) = r.Iz;
    memo.Iy(k) = r.Iy;
    memo.area(k) = r.area;
    memo.Mn(k) = r.Mn;
    memo.Vn(k) = r.Vn;
    memo.EIz(k) = r.EIz;
    memo.EIy(k) = r.EIy;
  }
  memo.key = key;
  memo.tip = t;
  memo.valid = true;
  return memo;
}

void sections(pile::LateralWork& L, pile::LateralSections& memo, const model::Job& job, int pile, int prop,
              const model::PileState& st, int t) {
  rigidities(sectionsOf(memo, job, pile, prop, st, t).EIz, L, t);
}

void rigidities(const pile::LateralWork::Vec& EI, pile::LateralWork& L, int t) {
  copy(EI, L.EI, 4, t);
  // The points beyond the head and the tip take the rigidity of the end
  // node.
  L.EI(3) = L.EI(4);
  L.EI(t + 1) = L.EI(t + 2) = L.EI(t);
}

TipPoints tipPoints(const pile::LateralWork& L, int t, double h2) {
  // The tip: zero moment y(t-1) - 2 y(t) + y(t+1) = 0 and zero shear
  // y(t+2) + G y(t+1) - G y(t-1) - y(t-2) = 0, in the two points u1 =
  // y(t+1), u2 = y(t+2) below it.
  const double G = L.Q(t) * h2 / L.EI(t) - 2.0;
  // Putting the elimination rows of t, t-1 and t-2 into the two tip conditions leaves P12 u1 + P11
  // u2 = -R1 (shear) and P22 u1 + P21 u2 = -R2 (moment), solved below by Cramer's rule.
  const double g = L.B(t - 2) + G;
  const double P22 = L.C(t - 1) + 1.0 + L.B(t) * (L.B(t - 1) - 2.0);
  const double P21 = (L.B(t - 1) - 2.0) * L.C(t);
  const double R2 = L.A(t - 1) + L.A(t) * (L.B(t - 1) - 2.0);
  const double P11 = (L.C(t - 2) + g * L.B(t - 1)) * L.C(t) - 1.0;
  const double P12 = L.C(t - 2) * L.B(t) + (L.B(t - 1) * L.B(t) + L.C(t - 1)) * g - G;
  const double R1 = L.A(t - 2) + L.A(t) * L.C(t - 2) + (L.A(t - 1) + L.B(t - 1) * L.A(t)) * g;
  const double DET = P11 * P22 - P12 * P21;
  TipPoints u;
  // With a zero determinant both points stay 0. A NaN determinant passes this test and reaches the
  // solve's check for finite deflections.
  if (DET != 0.0) {
    u.u1 = (P21 * R1 - P11 * R2) / DET;
    u.u2 = (P12 * R2 - P22 * R1) / DET;
  }
  return u;
}

bool closed(const pile::LateralWork& L, int t, double tol) {
  // The negated comparison makes a NaN difference count as not closed.
  for (int k = 4; k <= t; ++k)
    if (!(std::fabs(L.yold(k) - L.y(k)) < tol)) return false;
  return true;
}

std::optional<pile::HeadForces> forces(pile::LateralWork& L, int t, double h, EndLoad ends) {
  const double h2 = h * h;
  const auto EI = slots(std::as_const(L.EI), 4, t + 1), Q = slots(std::as_const(L.Q), 4, t);
  const auto y = slots(std::as_const(L.y), 3, t + 2), Es = slots(std::as_const(L.Es), 4, t),
             w = slots(std::as_const(L.w), 4, t);
  const auto M = slots(L.M, 4, t + 1), S = slots(L.S, 4, t + 1), V = slots(L.V, 4, t), P = slots(L.P, 4, t);
  for (int i = 4; i <= t + 1; ++i) {
    M[i] = -EI[i] * (y[i - 1] - 2.0 * y[i] + y[i + 1]) / h2;
    S[i] = (y[i + 1] - y[i - 1]) / (2.0 * h);
  }
  // M is not formed above the head, so the shear there takes a one-sided difference; the tip can
  // use the central one because M(t+1) exists.
  V[4] = Q[4] * S[4] - (M[5] - M[4]) / h;
  for (int i = 5; i <= t; ++i) V[i] = Q[i] * S[i] - (M[i + 1] - M[i - 1]) / (2.0 * h);
  for (int k = 4; k <= t; ++k) P[k] = Es[k] * y[k];

  // The resultant of the soil reactions less the lateral loads: the soil
  // reaction of the two end nodes with weight 1/2, their load with its
  // full value or with 1/2 as well.
  double sum = ends == EndLoad::Half ? 0.5 * (P[4] - w[4]) + 0.5 * (P[t] - w[t])
                                     : (0.5 * P[4] - w[4]) + (0.5 * P[t] - w[t]);
  for (int k = 5; k <= t - 1; ++k) sum += P[k] - w[k];
  // With P = w = 2 at both end nodes and 0 between, Half sums to 0 and Full to -2, so H is 0 or -2
  // h.
  const pile::HeadForces f{h * sum, M[4]};
  if (std::isfinite(f.H) && std::isfinite(f.Mh) && finite(L.M, 4, t) && finite(L.V, 4, t) && finite(L.P, 4, t))
    return f;
  return std::nullopt;
}

bool finite(const pile::LateralWork::Vec& v, int first, int last) {
  // An empty range returns before slots() touches its end slots.
  if (last < first) return true;
  const auto s = slots(v, first, last);
  std::uint64_t bad = 0;
  for (int k = first; k <= last; ++k) bad |= nonFiniteBit(s[k]);
  return noneNonFinite(bad);
}

// The count printed is the limit MAXITPILE, also when a number that is not finite ended the
// iteration sooner.
void notClosed(const pile::LateralCall& c) {
  // Two empty records, then the warning.
  constexpr platform::Layout kNoClosure =
      R"((//,5X,"** WARNING **  ","NO CLOSURE OF A LLP AFTER ",I5,2X,"ITERATIONS",10X,"PILE GROUP",I5))";
  model::Diagnostics& d = c.st.diag;
  d.write(unit::RESFILE, kNoClosure, {c.job.ctl.MAXITPILE, c.p});
  d.write(unit::RUNFILE, kNoClosure, {c.job.ctl.MAXITPILE, c.p});
  d.notClosed = true;
}

}  // namespace quorl::pile::plane
