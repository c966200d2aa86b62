// The quadrilateral element library: everything the plate routines need to
// integrate over an isoparametric element of 4, 8 or 9 nodes.
//
// Each element is a flat shell of two independent parts on one geometry: a
// membrane in plane stress (u1, u2 per node) and a thick plate in bending
// with transverse shear (w, theta1, theta2 per node, the shear strains
// gamma_i = dw/dx_i - theta_i).  The routines fill the work tables of the
// context (PlateContext) and keep nothing else:
//   GAUSPT   Gauss-Legendre abscissae and weights for NGAUS points
//   SHAPE2D  shape functions and their natural derivatives at (xi, eta)
//   JACOB2   the point's coordinates, the Jacobian determinant and the
//            Cartesian derivatives, from the element's node coordinates ELXY
//   DMATM    membrane elasticity of a material (no thickness)
//   DMATP    plate rigidity of a material: bending D and shear 5/6 G t
//   BMATM    membrane strain-displacement matrix (strains e1, e2, g12)
//   BMATP    plate strain-displacement matrix (k1, k2, k12, g1, g2), with
//            k1 = -dtheta1/dx1, k2 = -dtheta2/dx2,
//            k12 = -(dtheta1/dx2 + dtheta2/dx1)
//   DBMATM   DM * BM, DBMATP DP * BP: stresses, and moments and shear
//            forces per unit width, per unit value of each element variable
// At an integration point: SHAPE2D, JACOB2, then BMATP with DBMATP and
// BMATM with DBMATM; DMATM and DMATP once per element.  Column 2k-1, 2k of
// BM belong to u1, u2 of node k; columns 3k-2, 3k-1, 3k of BP to w,
// theta1, theta2.
//
// The Gauss constants and the shear factor 2.4 are single-precision values
// widened to double, as the stored results and reports of the plate path
// have always used them.
#pragma once

#include <cstdint>

#include "plate/deck.hpp"
#include "plate/fault.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate {

// Gauss-Legendre points for ctx.NGAUS (1 to 3) in GAUSPOS and GAUSWGT;
// point NGAUS + 1 - i mirrors point i.  A count outside 1 to 3 is a fault.
Fault GAUSPT(PlateContext& ctx);

// SHPVAL and SHPDER at (xi, eta) for nnode = 4 (bilinear), 8 (serendipity)
// or 9 (Lagrange) nodes; the node count is an argument because the edge
// integration uses 4- or 8-node functions whatever the element's.  Any
// other count is a fault and leaves both tables cleared.
Fault SHAPE2D(PlateContext& ctx, double xi, double eta, int nnode);

// From SHPVAL, SHPDER and ELXY (ctx.NNODE nodes): the point's x1, x2 into
// column IGP of GPXY, the Jacobian determinant into DETJ and the Cartesian
// derivatives into CARDER.  A determinant that is not positive (the
// element's nodes run clockwise, or the element is degenerate) is a fault:
// the plate listing's record naming element e goes to ctx.listing and
// CARDER is left as it was.
Fault JACOB2(PlateContext& ctx, int e, double& DETJ, int IGP);

// DM and DP of material L of MATPRP (Young's modulus, Poisson's ratio,
// thickness).  A Poisson's ratio outside (-1, 1) divides by zero or makes
// the shear modulus negative: a fault of element e, tables unchanged.
Fault DMATM(PlateContext& ctx, int e, int L, const Array2<double>& MATPRP);
Fault DMATP(PlateContext& ctx, int e, int L, const Array2<double>& MATPRP);

void BMATM(PlateContext& ctx);
void BMATP(PlateContext& ctx);
void DBMATM(PlateContext& ctx);
void DBMATP(PlateContext& ctx);

// Single-precision constants of the plate path, widened.
inline constexpr double kTiny = static_cast<double>(1.0e-30f);   // springs and loads below it add nothing
inline constexpr double kShearFactor = static_cast<double>(2.4f); // 2(1 + nu) * 1.2: 5/6 of G t

}  // namespace quorl::plate
