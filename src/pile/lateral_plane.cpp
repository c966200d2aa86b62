#include "pile/lateral_plane.hpp"

#include <cmath>

#include "model/unit_table.hpp"
#include "platform/edit_format.hpp"

namespace quorl::pile::plane {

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
      const double den = 2.0 * EI + k * h;
      L.A(3) = (4.0 * EI * d0 - 2.0 * k * theta * h * h) / den;
      L.C(3) = (k * h - 2.0 * EI) / den;
    }
  }
}

void solve(pile::LateralWork& L, int t, double h) {
  const double h2 = h * h, h4 = h2 * h2;
  for (int i = 5; i <= t; ++i) {
    const double a = L.EI(i - 1), e = L.EI(i + 1);
    const double b = -2.0 * L.EI(i - 1) - 2.0 * L.EI(i) + L.Q(i) * h2;
    const double cc = L.EI(i - 1) + 4.0 * L.EI(i) + L.EI(i + 1) - 2.0 * L.Q(i) * h2 + L.Es(i) * h4;
    const double d = -2.0 * L.EI(i) - 2.0 * L.EI(i + 1) + L.Q(i) * h2;
    const double f = L.w(i) * h4;
    const double D1 = a * L.B(i - 2) + b;
    const double DEN = cc + a * L.C(i - 2) + D1 * L.B(i - 1);
    const double q = DEN == 0.0 ? 0.0 : -1.0 / DEN;
    L.C(i) = e * q;
    L.B(i) = (d + D1 * L.C(i - 1)) * q;
    L.A(i) = (D1 * L.A(i - 1) + a * L.A(i - 2) - f) * q;
  }
  for (int k = 4; k <= t; ++k) L.yold(k) = L.y(k);

  // The tip: zero moment y(t-1) - 2 y(t) + y(t+1) = 0 and zero shear
  // y(t+2) + G y(t+1) - G y(t-1) - y(t-2) = 0, in the two points u1 =
  // y(t+1), u2 = y(t+2) below it.
  const double G = L.Q(t) * h2 / L.EI(t) - 2.0;
  const double g = L.B(t - 2) + G;
  const double P22 = L.C(t - 1) + 1.0 + L.B(t) * (L.B(t - 1) - 2.0);
  const double P21 = (L.B(t - 1) - 2.0) * L.C(t);
  const double R2 = L.A(t - 1) + L.A(t) * (L.B(t - 1) - 2.0);
  const double P11 = (L.C(t - 2) + g * L.B(t - 1)) * L.C(t) - 1.0;
  const double P12 = L.C(t - 2) * L.B(t) + (L.B(t - 1) * L.B(t) + L.C(t - 1)) * g - G;
  const double R1 = L.A(t - 2) + L.A(t) * L.C(t - 2) + (L.A(t - 1) + L.B(t - 1) * L.A(t)) * g;
  const double DET = P11 * P22 - P12 * P21;
  double u1 = 0.0, u2 = 0.0;
  if (DET != 0.0) {
    u1 = (P21 * R1 - P11 * R2) / DET;
    u2 = (P12 * R2 - P22 * R1) / DET;
  }
  L.y(t + 1) = u1;
  L.y(t + 2) = u2;
  L.y(t + 3) = 0.0;
  for (int i = t; i >= 1; --i) L.y(i) = L.A(i) + L.B(i) * L.y(i + 1) + L.C(i) * L.y(i + 2);
}

bool closed(const pile::LateralWork& L, int t, double tol) {
  for (int k = 4; k <= t; ++k)
    if (!(std::fabs(L.yold(k) - L.y(k)) < tol)) return false;
  return true;
}

bool forces(pile::LateralWork& L, int t, double h, double& H, double& Mh) {
  const double h2 = h * h;
  for (int i = 4; i <= t + 1; ++i) {
    L.M(i) = -L.EI(i) * (L.y(i - 1) - 2.0 * L.y(i) + L.y(i + 1)) / h2;
    L.S(i) = (L.y(i + 1) - L.y(i - 1)) / (2.0 * h);
  }
  L.V(4) = L.Q(4) * L.S(4) - (L.M(5) - L.M(4)) / h;
  for (int i = 5; i <= t; ++i) L.V(i) = L.Q(i) * L.S(i) - (L.M(i + 1) - L.M(i - 1)) / (2.0 * h);
  for (int k = 4; k <= t; ++k) L.P(k) = L.Es(k) * L.y(k);

  // The resultant of the soil reactions less the lateral loads, by the
  // trapezoid rule for both: the force that holds the pile in equilibrium.
  double sum = 0.5 * (L.P(4) - L.w(4)) + 0.5 * (L.P(t) - L.w(t));
  for (int k = 5; k <= t - 1; ++k) sum += L.P(k) - L.w(k);
  H = h * sum;
  Mh = L.M(4);
  return std::isfinite(H) && std::isfinite(Mh) && finite(L.M, 4, t) && finite(L.V, 4, t) && finite(L.P, 4, t);
}

bool finite(const pile::LateralWork::Vec& v, int first, int last) {
  for (int k = first; k <= last; ++k)
    if (!std::isfinite(v(k))) return false;
  return true;
}

void notClosed(model::Diagnostics& d, std::int32_t limit, std::int32_t pile) {
  // Two empty records, then the warning.
  constexpr platform::Layout kNoClosure =
      R"((//,5X,"** WARNING **  ","NO CLOSURE OF A LLP AFTER ",I5,2X,"ITERATIONS",10X,"PILE GROUP",I5))";
  d.write(unit::RESFILE, kNoClosure, {limit, pile});
  d.write(unit::RUNFILE, kNoClosure, {limit, pile});
  d.notClosed = true;
}

}  // namespace quorl::pile::plane
