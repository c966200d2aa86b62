// Reduction factors for closely spaced piles.
//
// A pile in a group resists lateral movement less than a single pile: the
// soil in front of a trailing pile is shadowed by the pile ahead of it, and
// piles side by side share the soil between them.  GRPRED estimates a
// p-multiplier for every row of the pile-group table from the positions of
// all piles, for movement along Y in the sense s (+1 toward increasing Y,
// -1 the opposite way); GRPREDZ does the same for movement along Z.
//
// The group is expanded into single piles, each with an in-line coordinate
// t (along the movement) and a side coordinate u (across it), both in pile
// diameters D: D is the top diameter of section 1 of the property of pile 1,
// one diameter for the whole group.  In two dimensions a row stands for
// PNPILE identical piles at t = YPILE / D, across the plane at the spacing
// PSPACE and symmetric about it (odd counts 0, +s, -s, +2s, -2s, ...; even
// counts +s/2, -s/2, +3s/2, -3s/2, ...); in three dimensions every row is
// one pile at (t, u) = (YPILE, ZPILE) / D for GRPRED and (ZPILE, YPILE) / D
// for GRPREDZ (which belongs to three dimensions and always takes a row as
// one pile).  Every pile's factor is the product of the pair factors of
// all other piles on it (groupPairFactor); a row's p-multiplier is the mean
// over its piles, its y-multiplier 1.  A row that stands for no pile keeps
// no mean: it gets the multipliers 1.
//
// GRPRED writes PFAC and YFAC, GRPREDZ PFACZ and YFACZ, of rows 1 to
// NPILES; both set YHEAD := YPILE for every row that stands for at least one
// pile.  The cap slot NPILES+1 is not touched.  Nothing is carried from one
// call to the next.  Their forms with tables write the multipliers into the
// tables given and nothing of the job, which they read only (the
// three-dimensional group solver estimates into tables of its own; the
// echo, which writes the job's, has set YHEAD already).
//
// Each returns the run status: 0 when the multipliers were written, or a
// fatal data error (status 49, nothing written): more than 2000 expanded
// piles; a group of two or more piles whose diameter D is not greater than
// 0; a pile whose coordinates in diameters exceed the range of the reals
// (a diameter far too small for the coordinates).  A group of one pile gets
// the multiplier 1 whatever its diameter.  The error text goes to the fault
// detail given (the job's for the forms without tables).
//
// The routines keep their working lists on the calling thread's own
// storage; they are called by the echo and once per iteration by the
// three-dimensional group solver, from the calling thread (they store the
// error text, so not from inside the parallel pile loops).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/job.hpp"

namespace quorl::soil {

// The sense of movement for a component along an axis: -1 when it is
// negative, +1 otherwise (zero included).
inline double movementSense(double component) { return component < 0.0 ? -1.0 : 1.0; }

// The diameter that the spacings of the group are measured in: SDTOP of
// section 1 of the property of pile 1; 0 for a job without piles.
double groupDiameter(const model::Job& job);

// The factor by which pile j reduces the lateral resistance of pile k, for
// dt = t(k) - t(j) along the movement and du = u(k) - u(j) across it (in
// diameters) and the sense s of the movement: pile k leads when dt * s > 0.
//   side by side (|dt| < 1e-5):        1 beyond 5 diameters, else min(1, 0.64 |du|^0.34)
//   in line (|du| < 1e-6):             1 beyond 8 diameters, else
//                                      min(1, 0.70 |dt|^0.26) leading, min(1, 0.48 |dt|^0.38) trailing
//   skewed, S = hypotenuse, theta = atan(|du| / |dt|):
//                                      1 beyond 8 diameters, else
//                                      min(1, sqrt((fs sin theta)^2 + (fl cos theta)^2)) with
//                                      fs the side-by-side and fl the in-line factor at S
// The coefficients and the two thresholds are single-precision values.
double groupPairFactor(double dt, double du, double s);

// The multipliers of every row for movement along Y (PFAC, YFAC) and along
// Z (PFACZ, YFACZ) in the sense s.
[[nodiscard]] std::int32_t GRPRED(model::Job& job, double s);
[[nodiscard]] std::int32_t GRPREDZ(model::Job& job, double s);
// The same into the tables PFAC and YFAC (rows 1 to NPILES) of the caller.
[[nodiscard]] std::int32_t GRPRED(const model::Job& job, double s, model::PileColumn& PFAC, model::PileColumn& YFAC,
                                  std::vector<std::string>& faultDetail);
[[nodiscard]] std::int32_t GRPREDZ(const model::Job& job, double s, model::PileColumn& PFACZ,
                                   model::PileColumn& YFACZ, std::vector<std::string>& faultDetail);

// The multipliers in effect from the directional ones, for a movement with
// the Y and Z components cy and cz (their signs do not matter; both 0 means
// (1, 1)): the direction is normalised and, for every pile,
//   PFAC := sqrt((PFACY cy)^2 + (PFACZ cz)^2), YFAC likewise from YFACY, YFACZ.
// Components too large or too small to square are scaled first; an
// infinite component gives the direction along its own axis, and a NaN
// counts as 0.  The first form combines the job's rows (the echo), the
// second the directional tables of `d` into its own PFAC and YFAC (the
// three-dimensional solver); both rows 1 to NPILES.
void combineGroupFactors(model::Job& job, double cy, double cz);
void combineGroupFactors(int NPILES, model::GroupFactors& d, double cy, double cz);

}  // namespace quorl::soil
