// The stress resultants of a converged load step: per integration point on
// the plate listing, their extremes over the mesh, and nodal values on the
// step-data file the front end reads.
//
// At every integration point of every element the eight resultants (the
// membrane stresses sxx, syy, sxy without the thickness, the moments Mx,
// My, Mxy and the shear forces Qxz, Qyz per unit width) follow from the
// element's stress-recovery matrices (its record in the context, written
// by the last element pass) and the displacements ASDIS.  A node's value
// is the mean of the points of its elements weighted by the inverse square
// of their distance to it; a node that coincides with integration points
// (closer than 1e-9 of the element's size, as the centre node of a 9-node
// element with 1 or 3 x 3 points) takes the plain mean of those points,
// since its weight would be infinite.
#pragma once

#include <cstdint>

#include "plate/deck.hpp"
#include "plate/plate_array.hpp"
#include "plate/plate_context.hpp"
#include "platform/units.hpp"

namespace quorl::plate {

// The nodal sums of the resultants, sized once per run.  NODSTR (8, NPOIN)
// holds the nodal values after a call.
struct NodalStress {
  explicit NodalStress(const PlateControl& c)
      : NODSTR(8, c.NPOIN), NODWGT(c.NPOIN), COISTR(8, c.NPOIN), COICNT(c.NPOIN) {}
  Array2<double> NODSTR;
  Array1<double> NODWGT;
  Array2<double> COISTR;         // sums of the points coincident with each node
  Array1<std::int32_t> COICNT;   // and their number
};

// ISTEP is the number of the converged step: the step-data header is
// written before the first block, into the empty step-data file.  Returns false when a record could
// not be written.  A node that lies in no element (which the deck checks
// reject) gets zero resultants.
bool FESTRES(platform::FileUnits& io, const PlateContext& ctx, const PlateDeck& deck, std::int32_t ISTEP,
             const Array2<double>& ASDIS, NodalStress& nodal);

}  // namespace quorl::plate
