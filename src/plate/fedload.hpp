// Element loads and the assembly of element vectors.
//
// FEDLOAD adds the deck's applied loads to the element vectors ERESID that
// FESTIFF has just
// filled with the element residuals:
//   - nodal loads, once, in the lowest-numbered element that holds the node
//     (at its first place);
//   - distributed loads per unit area, uniform over an element, as the
//     consistent nodal forces Int N_k q dA;
//   - concentrated loads at a located point, N_k(xi, eta) times the load;
//   - edge loads per unit length along a side, with their intensities at the
//     side's two corners and mid-side node interpolated by the side
//     functions and integrated along the side.
// Every component of a nodal, distributed or concentrated load is
// multiplied by the load fraction lambda = (TCUR - TINI) / (TEND - TINI)
// (1 when TEND equals TINI), and a scaled component below 1e-30 in
// magnitude adds nothing; edge loads are added in full at every level, so
// they act in full from the first load level on.
//
// FEASSEM adds element vectors (NEVAB, NELEM) into a vector over the
// global variables, (n - 1) * 6 + d for component d of node n.
#pragma once

#include "plate/deck.hpp"
#include "plate/fault.hpp"
#include "plate/plate_array.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate {

// The load fraction of the load level TCUR.
double loadFraction(const PlateControl& c, double TCUR);

// A record that names something the mesh does not have (a node in no
// element, an element outside the mesh, a side or component out of range,
// a concentrated load in no element) is a fault, found before anything is
// added.
Fault FEDLOAD(PlateContext& ctx, const PlateDeck& deck, double TCUR, Array2<double>& ERESID);

void FEASSEM(const Array2<double>& EV, Array1<double>& GV, const PlateDeck& deck);

}  // namespace quorl::plate
