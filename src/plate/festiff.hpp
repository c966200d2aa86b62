// Element stiffness matrices and residuals of the plate.
//
// FESTIFF forms, for every element, the tangent stiffness matrix and adds
// to the element's residual (applied minus internal forces) at the current
// total displacements ASDIS + TSDIS.  The element is a flat shell:
//   - membrane (plane stress, times the thickness) and plate (bending and
//     transverse shear), integrated with NGAUS x NGAUS points;
//   - a fictitious drilling stiffness for theta_n, Kd = PMOM * G / t with
//     PMOM the polar moment of the element's area about its centre, shared
//     equally among the element's nodes (Kd / NNODE each);
// then the residual of the internal forces, -ELK * U, and the deck's linear
// springs, each adding its stiffness to the matrix and its force to the
// residual:
//   - nodal springs on the node's diagonal terms, once per call, in the
//     lowest-numbered element that holds the node (at its first place);
//   - distributed springs (per unit area) in the consistent form
//     K_kl += Int N_k N_l v dA, concentrated springs as K_kl += N_k N_l v at
//     the point: both stay symmetric and positive semi-definite, and the
//     spring force follows the interpolated displacement;
//   - edge springs along a side, lumped on the side nodes' diagonal terms
//     with the weights of the side functions;
// and, when the deck puts piles at its pile points, the pile-head springs
// (PileSprings, supplied by the flexible-cap analysis).  Each element's
// matrix goes to its column of ESTORE row after row (ELK(i, j) at
// (i - 1) * NEVAB + j), and its stress-recovery matrices and integration
// points to its record in the context.
//
// The deck is only read.  Nothing is allocated.  An element whose Jacobian
// is not positive, a material without a usable Poisson's ratio, or a spring
// record that names something the mesh does not have stops the call with
// its fault; ESTORE and ERESID are then incomplete.
#pragma once

#include "plate/deck.hpp"
#include "plate/fault.hpp"
#include "plate/plate_array.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate {

// The pile-head springs at the pile points.  FESTIFF calls it for every
// element, after the deck's springs and before the element's matrix is
// stored, when KPILRES > 0 and the deck has pile points; it adds the
// stiffness and the forces of the piles whose points lie in element e to
// ctx.ELK and to column e of ERESID, at the element's displacements
// ctx.ELU.  The flexible-cap analysis supplies it (it solves the piles).
class PileSprings {
 public:
  virtual ~PileSprings() = default;
  virtual Fault addToElement(PlateContext& ctx, const PlateDeck& deck, int e, Array2<double>& ERESID) = 0;
};

// ASDIS, TSDIS (6, NPOIN); ERESID (NEVAB, NELEM), added to; ESTORE
// (NEVAB * NEVAB, NELEM), written.  piles may be null when the deck has no
// piles at its pile points.
Fault FESTIFF(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS, const Array2<double>& TSDIS,
              Array2<double>& ERESID, Array2<double>& ESTORE, PileSprings* piles);

// The lowest-numbered element that holds node n and n's first place in it,
// or false when no element holds it.
bool firstPlace(const PlateDeck& deck, int n, int& e, int& k);

}  // namespace quorl::plate
