/*
 * Evaluates the element matrices point by point, each routine reading tables of the shared
 * PlateContext that an earlier one filled. Shape functions and node coordinates give Cartesian
 * derivatives, these give the strain matrices, and the material matrices turn those into stress
 * matrices. Every point overwrites the tables of the one before, so results must be used before
 * moving on.
 */
#include "plate/element_lib.hpp"

#include <array>

namespace quorl::plate {

namespace {

// Natural coordinates of the element nodes: corners counterclockwise from
// (-1, -1), mid-sides from the side eta = -1, centre.
constexpr std::array<double, kMaxNodes> kXi{-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr std::array<double, kMaxNodes> kEta{-1, -1, 1, 1, -1, 0, 1, 0, 0};

double nodeXi(int k) { return kXi[static_cast<std::size_t>(k - 1)]; }
double nodeEta(int k) { return kEta[static_cast<std::size_t>(k - 1)]; }

// One-dimensional quadratic Lagrange functions of the nodes at -1, 0, 1 and
// their derivatives.
double lagrange(double node, double s) {
  // The node coordinates are exactly -1, 0 or 1, so the sign alone picks the function. For node -1
  // it gives 1 at s = -1 and 0 at s = 0 and s = 1.
  if (node < 0.0) return 0.5 * s * (s - 1.0);
  if (node > 0.0) return 0.5 * s * (s + 1.0);
  return 1.0 - s * s;
}
double lagrangeDer(double node, double s) {
  if (node < 0.0) return s - 0.5;
  if (node > 0.0) return s + 0.5;
  return -2.0 * s;
}

constexpr platform::Layout kJacobianStop =
    R"((/,/," PROGRAM HALTED IN SUBROUTINE JACOB2",/,11X," ZERO OR NEGATIVE AREA",/,10X," ELEMENT NUMBER ",I5))";

}  // namespace

Fault GAUSPT(PlateContext& ctx) {
  // Clearing first leaves zeros beyond NGAUS, and in the whole of both tables when the count is
  // refused.
  ctx.GAUSPOS.fill(0.0);
  ctx.GAUSWGT.fill(0.0);
  switch (ctx.NGAUS) {
    case 1:
      ctx.GAUSPOS(1) = 0.0;
      ctx.GAUSWGT(1) = 2.0;
      break;
    case 2:
      ctx.GAUSPOS(1) = -static_cast<double>(0.577350269189625764f);
      ctx.GAUSWGT(1) = 1.0;
      break;
    case 3:
      ctx.GAUSPOS(1) = -static_cast<double>(0.774596669241483377f);
      ctx.GAUSPOS(2) = 0.0;
      ctx.GAUSWGT(1) = static_cast<double>(0.555555555555555556f);
      ctx.GAUSWGT(2) = static_cast<double>(0.888888888888888889f);
      break;
    default:
      return Fault::ofElement(FaultKind::GaussCount, 0);
  }
  // The second half mirrors the first.
  for (int i = 1; i <= ctx.NGAUS / 2; ++i) {
    // The halved count skips a centre point: NGAUS = 3 copies point 1 to point 3 and leaves point
    // 2, while NGAUS = 1 copies nothing.
    ctx.GAUSPOS(ctx.NGAUS + 1 - i) = -ctx.GAUSPOS(i);
    ctx.GAUSWGT(ctx.NGAUS + 1 - i) = ctx.GAUSWGT(i);
  }
  return {};
}

// Entries beyond nnode keep what an earlier call left, so a caller may read only the first nnode.
Fault SHAPE2D(PlateContext& ctx, double xi, double eta, int nnode) {
  auto& N = ctx.SHPVAL;
  auto& dN = ctx.SHPDER;
  switch (nnode) {
    case 4:
      for (int k = 1; k <= 4; ++k) {
        const double xk = nodeXi(k), ek = nodeEta(k);
        N(k) = (1.0 + xi * xk) * (1.0 + eta * ek) / 4.0;
        dN(1, k) = xk * (1.0 + eta * ek) / 4.0;
        dN(2, k) = ek * (1.0 + xi * xk) / 4.0;
      }
      break;
    case 8:
      for (int k = 1; k <= 4; ++k) {
        const double xk = nodeXi(k), ek = nodeEta(k);
        const double a = xi * xk, b = eta * ek;
        // At its own corner a = b = 1 and the value is 2 * 2 * 1 / 4 = 1; the last factor removes
        // it at the adjacent mid-side nodes, where a + b = 1.
        N(k) = (1.0 + a) * (1.0 + b) * (a + b - 1.0) / 4.0;
        dN(1, k) = xk * (1.0 + b) * (2.0 * a + b) / 4.0;
        dN(2, k) = ek * (1.0 + a) * (a + 2.0 * b) / 4.0;
      }
      // Nodes 5 and 7 have xi = 0, so the function is quadratic in xi and linear in eta; nodes 6
      // and 8 swap the roles.
      for (int k : {5, 7}) {
        const double ek = nodeEta(k);
        N(k) = (1.0 - xi * xi) * (1.0 + eta * ek) / 2.0;
        dN(1, k) = -xi * (1.0 + eta * ek);
        dN(2, k) = ek * (1.0 - xi * xi) / 2.0;
      }
      for (int k : {6, 8}) {
        const double xk = nodeXi(k);
        N(k) = (1.0 + xi * xk) * (1.0 - eta * eta) / 2.0;
        dN(1, k) = xk * (1.0 - eta * eta) / 2.0;
        dN(2, k) = -eta * (1.0 + xi * xk);
      }
      break;
    case 9:
      for (int k = 1; k <= 9; ++k) {
        const double xk = nodeXi(k), ek = nodeEta(k);
        const double La = lagrange(xk, xi), Lb = lagrange(ek, eta);
        N(k) = La * Lb;
        dN(1, k) = lagrangeDer(xk, xi) * Lb;
        dN(2, k) = La * lagrangeDer(ek, eta);
      }
      break;
    default:
      // No functions for this count: nothing stale is left for a caller
      // that would read the tables anyway.
      N.fill(0.0);
      dN.fill(0.0);
      return Fault::ofElement(FaultKind::NodeCount, 0);
  }
  return {};
}

// The sums run over ctx.NNODE, so the preceding SHAPE2D call must have used that same node count.
// GPXY and DETJ are already written when a fault is returned.
Fault JACOB2(PlateContext& ctx, int e, double& DETJ, int IGP) {
  const int n = ctx.NNODE;
  for (int i = 1; i <= 2; ++i) {
    double s = 0.0;
    for (int k = 1; k <= n; ++k) s += ctx.SHPVAL(k) * ctx.ELXY(i, k);
    ctx.GPXY(i, IGP) = s;
  }
  double J[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      double s = 0.0;
      for (int k = 1; k <= n; ++k) s += ctx.SHPDER(i, k) * ctx.ELXY(j, k);
      // Row i is the natural direction, column j the Cartesian one. A rectangle of sides 4 and 2
      // along the axes gives the diagonal 2, 1 and DETJ = 2, a quarter of its area.
      J[i - 1][j - 1] = s;
    }
  DETJ = J[0][0] * J[1][1] - J[0][1] * J[1][0];
  // Written as a negation so that a determinant that is not a number stops here too, before the
  // divisions below.
  if (!(DETJ > 0.0)) {
    ctx.listing.write(plateunit::LISTING, kJacobianStop, {static_cast<std::int32_t>(e)});
    return Fault::ofElement(FaultKind::NonPositiveJacobian, e);
  }
  const double inv[2][2] = {{J[1][1] / DETJ, -J[0][1] / DETJ}, {-J[1][0] / DETJ, J[0][0] / DETJ}};
  for (int k = 1; k <= n; ++k)
    for (int i = 1; i <= 2; ++i)
      ctx.CARDER(i, k) = inv[i - 1][0] * ctx.SHPDER(1, k) + inv[i - 1][1] * ctx.SHPDER(2, k);
  return {};
}

Fault DMATM(PlateContext& ctx, int e, int L, const Array2<double>& MATPRP) {
  const double E = MATPRP(1, L), nu = MATPRP(2, L);
  if (!(nu > -1.0 && nu < 1.0)) return Fault::ofElement(FaultKind::PoissonRatio, e);
  const double C = E / (1.0 - nu * nu);
  ctx.DM.fill(0.0);
  ctx.DM(1, 1) = ctx.DM(2, 2) = C;
  ctx.DM(1, 2) = ctx.DM(2, 1) = nu * C;
  // This equals the shear modulus E / (2 (1 + nu)): E = 15 and nu = 0.25 give C = 16 and 16 * 0.75
  // / 2 = 6.
  ctx.DM(3, 3) = C * (1.0 - nu) / 2.0;
  return {};
}

Fault DMATP(PlateContext& ctx, int e, int L, const Array2<double>& MATPRP) {
  const double E = MATPRP(1, L), nu = MATPRP(2, L), t = MATPRP(3, L);
  if (!(nu > -1.0 && nu < 1.0)) return Fault::ofElement(FaultKind::PoissonRatio, e);
  const double D = E * t * t * t / (12.0 * (1.0 - nu * nu));
  ctx.DP.fill(0.0);
  ctx.DP(1, 1) = ctx.DP(2, 2) = D;
  ctx.DP(1, 2) = ctx.DP(2, 1) = nu * D;
  ctx.DP(3, 3) = D * (1.0 - nu) / 2.0;
  // With E t = 30 and nu = 0.25, G t is 12 and this term is about 10.
  ctx.DP(4, 4) = ctx.DP(5, 5) = E * t / (kShearFactor * (1.0 + nu));
  return {};
}

void BMATM(PlateContext& ctx) {
  // Only the entries that can be nonzero are set below, so the rest must be cleared.
  ctx.BM.fill(0.0);
  for (int k = 1; k <= ctx.NNODE; ++k) {
    const double c1 = ctx.CARDER(1, k), c2 = ctx.CARDER(2, k);
    const int u1 = 2 * k - 1, u2 = 2 * k;
    ctx.BM(1, u1) = c1;
    ctx.BM(3, u1) = c2;
    ctx.BM(2, u2) = c2;
    ctx.BM(3, u2) = c1;
  }
}

void BMATP(PlateContext& ctx) {
  ctx.BP.fill(0.0);
  for (int k = 1; k <= ctx.NNODE; ++k) {
    // The shear rows combine slopes of w with the rotations themselves, so SHPVAL and CARDER must
    // belong to the same point.
    const double c1 = ctx.CARDER(1, k), c2 = ctx.CARDER(2, k), N = ctx.SHPVAL(k);
    const int w = 3 * k - 2, t1 = 3 * k - 1, t2 = 3 * k;
    ctx.BP(4, w) = c1;
    ctx.BP(5, w) = c2;
    ctx.BP(1, t1) = -c1;
    ctx.BP(3, t1) = -c2;
    ctx.BP(4, t1) = -N;
    ctx.BP(2, t2) = -c2;
    ctx.BP(3, t2) = -c1;
    ctx.BP(5, t2) = -N;
  }
}

void DBMATM(PlateContext& ctx) {
  // Columns beyond nev are not written; a 4-node element fills 8 of them here and 12 in DBMATP.
  const int nev = 2 * ctx.NNODE;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= nev; ++j) {
      double s = 0.0;
      for (int m = 1; m <= 3; ++m) s += ctx.DM(i, m) * ctx.BM(m, j);
      ctx.DBM(i, j) = s;
    }
}

void DBMATP(PlateContext& ctx) {
  const int nev = 3 * ctx.NNODE;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= nev; ++j) {
      double s = 0.0;
      for (int m = 1; m <= 5; ++m) s += ctx.DP(i, m) * ctx.BP(m, j);
      ctx.DBP(i, j) = s;
    }
}

}  // namespace quorl::plate
