// The working layer tables and the soil profile, derived from the soil
// layers of the input.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::echo {

// Fills job.soil from the input layers (job.fdn.NLAYIN, LAYTYPIN, LAYVAL):
// the layer count, type, top and bottom of every layer, and the profile of
// two points per layer with the parameters the layer's soil type keeps
// (every other curve of the point holds 0).  The friction angle is stored
// in radians with job.con.PI, so the step runs after the pile arrangement.
// Runs before anything of TABLE F is written; the echo of the soil reads the
// tables it fills.  Values are not converted; a layer count outside 0 to
// 20, which the tables cannot hold, and a layer that begins above the
// bottom of the layer before it are fatal data errors.
void buildSoilProfile(model::Job& job, std::int32_t& status);

}  // namespace quorl::echo
