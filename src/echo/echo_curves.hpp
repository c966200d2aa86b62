// The echo of the curve input and of the depth data, after TABLE F: the
// p-y print requests, TABLES G to J with the working copies of the user
// curves, the pile-head curves generated for the piles without a user
// curve, and TABLES J1 and J2.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::echo {

// The whole step, in its order.  Every reference into the curve and depth
// tables (a pile's curve sets and selectors, a section's moment-curvature
// sets, a print request's pile) is checked once its table has been echoed:
// a reference outside the table, or a set too small for the lookups that
// read it, ends the run with a fatal data error and the step returns at
// once; so does a failed curve generation.
void echoCurvesAndFactors(model::Job& job, std::int32_t& status);

// The pile-head curves generated from the soil profile for the piles whose
// selector is 0, filed in the generated curve tables and listed within
// TABLE H (axial load-settlement curves) and TABLE I (torque-rotation
// curves, three-dimensional jobs).  A failure of the generation sets the
// status.
void generateAxialCurves(model::Job& job, std::int32_t& status);
void generateTorsionCurves(model::Job& job, std::int32_t& status);

}  // namespace quorl::echo
