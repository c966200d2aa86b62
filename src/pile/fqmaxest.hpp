// Estimated ultimate unit side friction and tip resistance at one point of
// the soil profile, for the echo of the soil layers.
//
// Where the input leaves the ultimate unit side friction or tip resistance
// empty, the load-settlement curve generator estimates it from the soil's
// unit weight, strength and friction angle.  FQMAXEST applies the same rules
// to the soil alone (no pile, no area; depths measured from the top of the
// first layer) so that the echo can show what will be assumed, once for a
// driven pile and once for a drilled shaft.  Values are unit stresses in
// the job's internal units (pounds and inches, or kilonewtons and metres).
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::pile {

// For the layer's soil type `type` at the vertical coordinate x (a point of
// the soil profile):
//   side: when the profile's side friction at x (SOILFMAX) is below 1e-10,
//     sideFlag is 1 and sideDriven, sideDrilled hold the estimates for a
//     driven pile and for a drilled shaft; otherwise the flag and both
//     values are 0.
//   tip: when the profile's tip resistance at x (SOILAXV) is below 1e-10
//     and the soil type has a tip estimate, tipFlag is 1 and tipDriven,
//     tipDrilled hold the estimates; otherwise the flag and both values
//     are 0.
// A soil lookup beyond the profile writes its warning and stores its code
// (22 to 27) in d; the routine then returns at once with both flags
// and all four values 0.  Runs on the calling thread.
void FQMAXEST(const model::Job& job, std::int32_t type, double x, std::int32_t& sideFlag, double& sideDriven,
              double& sideDrilled, std::int32_t& tipFlag, double& tipDriven, double& tipDrilled,
              model::Diagnostics& d);

}  // namespace quorl::pile
