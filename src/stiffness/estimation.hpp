// The estimation of the foundation stiffness by load levels: the heading of
// the estimation, and the factor of the next trial of a target-deflection
// search.
#pragma once

#include <cstdint>
#include <span>

#include "model/job.hpp"

namespace quorl::stiffness {

// STFBANNER: "* PILE CAP STIFFNESS ESTIMATION *" to the results and the
// summary file (after two empty records), to the results data file, and to
// the run log after one empty record (then flushed); then the basis line,
// "- BASED ON TOTAL APPLIED LOAD  " for basis 0 and "- BASED ON TARGET
// DEFLECTION   " for any other, to the results and the summary file.
void STFBANNER(model::Job& job, std::int32_t basis);

// One trial of a target search: the factor F its load was multiplied by and
// the displacement D of the target degree of freedom it produced.
struct EstimationPair {
  double F = 0.0;
  double D = 0.0;
};

// TGTFACTOR: the factor of the next trial from the trials of the level, the
// newest last and the others in ascending order of factor.  The newest is
// first moved into its place (after a stored pair of equal factor), so the
// table stays in that order for the next call.  Then the factor is
// interpolated linearly against the deflection on the segment (a, b):
// (1, 2) when the target lies at or below D(1), the last segment when it
// lies at or above the last D, else (m - 1, m) for the first m with D(m)
// at or above the target; outside the table the segment is extended.  Two
// trials of equal deflection have no slope between them: the factor is
// F(b), the later of the two in the table, and so has a line whose factor
// at the target is not finite.  No pair gives 0 (the unloaded
// foundation); one pair gives 1 (the full load of the level).
double TGTFACTOR(std::span<EstimationPair> pairs, double DEFTARG);

}  // namespace quorl::stiffness
