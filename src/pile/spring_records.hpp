// The axial (kind 2) and torsional (kind 3) blocks of the graphics file:
// at each plot station of a pile, the curve of the soil resistance that the
// front end draws there, from the soil profile and the pile's sections
// alone (no result of the analyses and no stored curve enters).
//
// The NGRSTA plot segments of length h = L / NGRSTA run from the head at
// XPILE to the tip; station i lies at XPILE + (i - 1) h and segment i below
// it has its middle at the station plus h / 2.  A segment whose middle lies
// at least 1e-6 below the pile's ground line carries the side friction of
// its t-z curve there: the input's side friction or the estimate for the
// pile type, the friction angle and the curve's shape as the generated
// load-settlement curves take them, all at the depth below the pile's
// ground line.  A half segment carries
//   axial:    F = t pi D h / 2 at the movements z,
//   torsion:  T = t pi D (h / 2) r at the rotations z / r, r = D / 2,
// with D the section diameter at the middle, pi in single precision (the
// shapes normalised by a diameter take the top diameter of the property).
// A station carries the halves beside it that lie in the soil, added on
// the movements of the curve that ends first; the tip station carries the
// lower half of the last segment, and in the axial block its compression
// rows add the tip's q-w curve (the soil of the last segment, the area and
// bottom diameter of the last section).
//
// Records: the block header (pile, NGRSTA + 1, kind); per station its
// coordinate (I10,F10.4), a curve header (2I10) of 1, 19 with the 19 rows
// of its curve mirrored through the origin (rows 1 to 9 the points 10 down
// to 2 negated, rows 10 to 19 the points 1 to 10), or 0, 0 and no rows for
// a station without soil beside it or whose curve cannot be formed (a soil
// lookup or a tip check that failed, a diameter of 0, a value that is not
// a finite number).  After a failure every later station of the block
// writes 0, 0: the block stays readable by its counts.
//
// Each routine returns its own status: the code of the first lookup or
// check that failed, with its reason in the job's fault detail (0 when
// none failed); the run keeps the first code of its routines, and an
// earlier routine's failure does not cut the block short.  Both run on the
// calling thread after the analyses.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::pile {

[[nodiscard]] std::int32_t AXRESP(model::Job& job, int pile);
[[nodiscard]] std::int32_t TORRESP(model::Job& job, int pile);

}  // namespace quorl::pile
