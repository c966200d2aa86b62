// The pile geometry and p-y blocks of the graphics file, written pile by
// pile at the end of the run for the front end's plots (report/graphics.hpp
// has the records and the two forms of the file).
//
// Geometry block of pile p (kind 0): the header (p, NGRSTA, 0), the length
// of its property, the head (X, Y; X, Y, Z in three dimensions), the rows
// of the pile's axes (two in two dimensions from the batter PANGLE, three
// in three dimensions from PALPHA and PBETA, with pi in double precision,
// so a vertical pile writes cos(pi/2), about 6.1E-17, not 0), then for each
// of the NGRSTA plot segments the station record of its middle and its
// section values there: D, A, Iz, E (two dimensions) or D, A, Iz, Iy, E, GJ.
//
// p-y block of pile p (kind 1): the header (p, NGRSTA + 1, 1), then for
// each station from the head to the tip its coordinate, a curve header
// (soil flag, rows, curve-type code) and, with soil, the spring curve of
// the station mirrored through the origin: 2n - 1 rows of (deflection,
// force) from the n points of a curve.  A segment's curve is the p-y curve
// at its middle times half the segment length; a station carries the
// halves of the segments beside it that lie in the soil (the head only the
// one below, the tip only the one above), added on the deflections of the
// curve that ends first, the other interpolated linearly (two curves on the
// same deflections add point by point, and an interval of zero width takes
// the value at its end).  A station without soil beside it, or whose curve
// cannot be formed (a soil lookup that failed, a value that is not a finite
// number), writes the curve header 0, 0 and no rows, so a reader can
// always walk the block by its counts.
//
// The curves are generated for pile p itself: its head, ground line,
// section, depth factors, multipliers and the equivalent layer depths its
// analyses left.  The generation gets one node (the segment's middle, one
// node spacing below it the next, and the node's layer) in a pile state of
// its own; no row of the job's piles or node tables is written.
//
// Both run on the calling thread after the analyses and return their
// status, with the reason of a fault in the job's fault detail (0 when
// none): a geometry block that cannot be written, or the first failed soil
// lookup of the p-y block, which ends its curves (every later station
// writes 0, 0).  The run keeps the first code of its routines, and an
// earlier routine's failure does not cut a block short.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::soil {

[[nodiscard]] std::int32_t PLTGEOM(model::Job& job, int pile);
[[nodiscard]] std::int32_t PYPLOT(model::Job& job, int pile);

}  // namespace quorl::soil
