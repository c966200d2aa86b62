// The displacement and reaction tables of a converged load step on the
// plate listing.
#pragma once

#include <cstdint>

#include "plate/deck.hpp"
#include "plate/plate_array.hpp"
#include "plate/plate_context.hpp"
#include "platform/units.hpp"

namespace quorl::plate {

// The step heading (step number, load factor), then the six displacements
// of every node (ASDIS (6, NPOIN)) and its six reactions (REACT (6 NPOIN),
// as the frontal solver returns them), by node number, on the listing.
// Returns false when a record could not be written.
bool FEDISP(platform::FileUnits& io, const PlateDeck& deck, std::int32_t ISTEP, double TCUR,
            const Array2<double>& ASDIS, const Array1<double>& REACT);

}  // namespace quorl::plate
