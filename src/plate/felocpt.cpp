/*
 * Locates plate points by testing them against the elements in ascending number. FELOCPT loads an
 * element's node coordinates into ctx.ELXY, and invertMap reads them there while SHAPE2D refreshes
 * ctx.SHPVAL and ctx.SHPDER at each trial position. ELXY must therefore be filled before the
 * inversion, and whatever these tables held before the call is lost.
 */
#include "plate/felocpt.hpp"

#include <cmath>

#include "plate/element_lib.hpp"

namespace quorl::plate {

Inversion invertMap(PlateContext& ctx, double X, double Y) {
  Inversion r;
  const int n = ctx.NNODE;
  while (r.steps < kLocateSteps) {
    if (SHAPE2D(ctx, r.xi, r.eta, n)) return r;
    double x = 0, y = 0, xXi = 0, xEta = 0, yXi = 0, yEta = 0;
    for (int k = 1; k <= n; ++k) {
      const double xk = ctx.ELXY(1, k), yk = ctx.ELXY(2, k);
      x += ctx.SHPVAL(k) * xk;
      y += ctx.SHPVAL(k) * yk;
      xXi += ctx.SHPDER(1, k) * xk;
      xEta += ctx.SHPDER(2, k) * xk;
      yXi += ctx.SHPDER(1, k) * yk;
      yEta += ctx.SHPDER(2, k) * yk;
    }
    // The step solves the 2 x 2 system by Cramer's rule. With xXi = 2, yEta = 1, cross terms 0 and
    // a residual of (1, 0), det is 2 and dXi is 1 * 1 / 2 = 0.5.
    const double det = xXi * yEta - xEta * yXi;
    if (det == 0.0 || !std::isfinite(det)) return r;
    const double rx = X - x, ry = Y - y;
    const double dXi = (yEta * rx - xEta * ry) / det;
    const double dEta = (xXi * ry - yXi * rx) / det;
    r.xi += dXi;
    r.eta += dEta;
    ++r.steps;
    if (r.steps == 1) continue;
    if (std::fabs(dXi) <= kLocateTolerance && std::fabs(dEta) <= kLocateTolerance) {
      r.converged = true;
      return r;
    }
  }
  return r;
}

int FELOCPT(PlateContext& ctx, int NPTS, Array2<double>& PTS, Array1<std::int32_t>& PEL,
            const Array2<std::int32_t>& ELNODE, const Array2<double>& NODXY) {
  for (int j = 1; j <= NPTS; ++j) PEL(j) = 0;
  int located = 0;
  for (int e = 1; e <= ctx.NELEM && located < NPTS; ++e) {
    // The points are located before the deck's mesh is checked: an element
    // naming a node outside the mesh holds no point (the check reports it).
    bool nodesInMesh = true;
    for (int k = 1; k <= ctx.NNODE; ++k) {
      const int node = ELNODE(k, e);
      if (node < 1 || node > NODXY.cols()) {
        nodesInMesh = false;
        break;
      }
      ctx.ELXY(1, k) = NODXY(1, node);
      ctx.ELXY(2, k) = NODXY(2, node);
    }
    if (!nodesInMesh) continue;
    for (int j = 1; j <= NPTS; ++j) {
      // A located point must be skipped: its PTS entries already hold natural coordinates, which a
      // second inversion would take for plate coordinates.
      if (PEL(j) > 0) continue;
      const Inversion r = invertMap(ctx, PTS(1, j), PTS(2, j));
      if (r.converged && std::fabs(r.xi) <= kLocateBound && std::fabs(r.eta) <= kLocateBound) {
        PEL(j) = e;
        PTS(1, j) = r.xi;
        PTS(2, j) = r.eta;
        ++located;
      }
    }
  }
  return NPTS - located;
}

}  // namespace quorl::plate
