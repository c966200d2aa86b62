// User p-y curves for a whole pile (PYINPUT), and the lookups it shares with
// the curves within a soil layer.
#include "soil/py_input.hpp"

#include <algorithm>
#include <cmath>

#include "model/unit_table.hpp"

namespace quorl::soil {

namespace cap = model::cap;

int userPyCurveCount(const model::CurveTables& C, int s) {
  if (s < 1 || s > cap::NPYSET) return 0;
  return std::clamp(C.PYCN(s, cap::NPYCRV + 1), 0, cap::NPYCRV);
}

bool bracketUserPy(const model::CurveTables& C, int s, int N, double X, int& c) {
  if (c < 2) c = 2;
  if (c > N + 1) c = N + 1;
  // A node above the one before (the head again after the cap pass) takes
  // the pair that brackets it, not the deeper pair of the node before.
  while (c > 2 && C.PYCY(s, c - 1, 0) >= X) --c;
  while (c <= N && C.PYCY(s, c, 0) < X) ++c;
  return c <= N;
}

double userPyResistance(const model::CurveTables& C, int s, int c, double y) {
  const int n = std::min(C.PYCN(s, c), cap::NPYPT);
  if (n <= 0) return 0.0;
  if (n == 1) return C.PYCP(s, c, 1);
  for (int q = 2; q <= n; ++q) {
    const double yq = C.PYCY(s, c, q);
    if (yq < y) continue;
    if (yq == y) return C.PYCP(s, c, q);
    const double y0 = C.PYCY(s, c, q - 1);
    const double p0 = C.PYCP(s, c, q - 1);
    // Two points at one deflection below y (only the first two can be):
    // the curve starts there.
    if (yq == y0) return p0;
    return p0 + (C.PYCP(s, c, q) - p0) * (y - y0) / (yq - y0);
  }
  return C.PYCP(s, c, n);
}

namespace {

// The curves reach no deeper than the node: the message on the results
// file, and the lateral solution is marked as not closed.
void curvesEndAbove(model::Diagnostics& d) {
  d.write(unit::RESFILE, R"((//,"  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE"))");
  d.notClosed = true;
}

}  // namespace

void PYINPUT(const model::PileEvaluation& c, const PyMode& mode, PyArrays& a) {
  const model::Job& job = c.job;
  const int IPILE = c.pile;
  model::PileState& pile = c.state;
  const auto& P = job.piles;
  const auto& o = job.opt;
  const auto& C = job.curves;
  const std::int32_t KPYPRINT = mode.KPYPRINT;
  if (KPYPRINT == 0 || KPYPRINT == 1) pile.CAPPDAT(1) = P.PGROUND(IPILE);

  const int set = model::userPySet(P.PPYCRV(IPILE));
  const int N = userPyCurveCount(C, set);
  const int prop = P.PPROP(IPILE);
  const double h = job.nodes.HINC(prop);
  const int tip = job.props.PRINC(prop) + 4;
  const double xhead = P.XHEAD(IPILE);
  const double pfac = c.eval.factors.p(P, IPILE), yfac = c.eval.factors.y(P, IPILE);
  const bool movement = job.optin.NSMOV > 0;
  const double TOL14 = job.con.TOL14;
  const double capX = static_cast<double>(0.99f) * xhead;

  int j = 2;
  for (int pass = o.ICAPOPT >= 1 ? 1 : 2; pass <= 2; ++pass) {
    // The cap pass of option 1 reads the curves at 0.99 times the head's
    // coordinate, at the cap's lateral movement.
    const bool atCap = pass == 1 && o.ICAPOPT == 1;
    const int last = pass == 1 ? 5 : tip;
    for (int k = 4; k <= last; ++k) {
      // Depth factors by the depth below the pile head.
      const double d = static_cast<double>(k - 4) * h;
      double pf = 1.0, yf = 1.0;
      const bool factors = o.IRFDEP == 1 && PYMULTD(job, IPILE, d, pf, yf) > 0;
      if (!factors) pf = yf = 1.0;
      const double Xnode = d + xhead;
      if (Xnode < 0.0) {
        a.ES(k) = 0.0;
        continue;
      }
      const double X = atCap ? capX : Xnode;
      if (!bracketUserPy(C, set, N, X, j)) {
        curvesEndAbove(pile.diag);
        return;
      }
      const int i2 = j;
      const bool onCurve = C.PYCY(set, i2, 0) == X;
      const int i1 = onCurve ? i2 : i2 - 1;

      const double m = movement ? std::sqrt(a.SMOVA(k) * a.SMOVA(k) + a.SMOVB(k) * a.SMOVB(k)) : 0.0;
      // A cap that has not moved yet is evaluated at the smallest deflection,
      // like a node.
      const double ya = std::max(atCap ? std::fabs(c.eval.CAPMOVE) : std::fabs(a.Y(k) - m), TOL14);

      const double p2 = userPyResistance(C, set, i2, ya);
      const double p1 = onCurve ? p2 : userPyResistance(C, set, i1, ya);
      double E2 = pfac * p2 / (ya * yfac);
      double E1 = pfac * p1 / (ya * yfac);
      if (factors) {
        E2 = E2 * pf / yf;
        E1 = E1 * pf / yf;
      }
      const double X1 = C.PYCY(set, i1, 0), X2 = C.PYCY(set, i2, 0);
      // Two curves that span no depth (a set the check refuses) give the
      // deeper curve's values.
      const bool between = !onCurve && X2 > X1;
      double es = E2;
      if (between) es = E2 - (E2 - E1) * (X2 - X) / (X2 - X1);
      a.ES(k) = es;
      if (atCap) pile.CAPPDAT(2) = between ? p2 - (p2 - p1) * (X2 - X) / (X2 - X1) : p2;

      if (KPYPRINT == 0 && movement) a.PMOVE(k) = es * m;
      const double reaction = pfac * p2 * (factors ? pf : 1.0);
      a.PSOIL(k) = a.Y(k) > m ? -reaction : reaction;
    }
  }
}

}  // namespace quorl::soil
