/*
 * Checks, interpolates and adds sampled force curves. When the two halves have different
 * movements, stationSum reads one through forceAt at the points of the other.
 */
#include "soil/spring_curve.hpp"

#include <cmath>

namespace quorl::soil {

bool finiteCurve(const SpringCurve& c) {
  for (int k = 1; k <= c.n; ++k)
    if (!std::isfinite(c.x(k)) || !std::isfinite(c.f(k))) return false;
  return true;
}

double forceAt(const SpringCurve& c, double v) {
  if (c.n <= 1) return c.n == 1 ? c.f(1) : 0.0;
  int j = 2;
  while (j < c.n && !(c.x(j) >= v)) ++j;
  if (c.x(j) == v) return c.f(j);
  const double width = c.x(j) - c.x(j - 1);
  if (width == 0.0) return c.f(j);
  return c.f(j - 1) + (c.f(j) - c.f(j - 1)) * (v - c.x(j - 1)) / width;
}

SpringCurve stationSum(const SpringCurve& a, const SpringCurve& b) {
  bool same = a.n == b.n;
  for (int k = 1; same && k <= a.n; ++k) same = a.x(k) == b.x(k);
  if (same) {
    SpringCurve s = b;
    for (int k = 1; k <= s.n; ++k) s.f(k) = a.f(k) + b.f(k);
    return s;
  }
  // If a ends at 2 and b at 5, a's points are kept, so b is read without extending it past its
  // last point.
  const bool onA = b.x(b.n) > a.x(a.n);
  const SpringCurve& base = onA ? a : b;
  const SpringCurve& other = onA ? b : a;
  SpringCurve s = base;
  for (int k = 1; k <= s.n; ++k) s.f(k) = base.f(k) + forceAt(other, base.x(k));
  return s;
}

}  // namespace quorl::soil
