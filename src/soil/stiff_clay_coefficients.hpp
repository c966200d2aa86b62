// Empirical coefficients of the stiff clay with free water (soil-type code
// 2) against the depth ratio t = (x - CAPPDAT(1)) / D, x a depth below the
// head of pile IPILE, CAPPDAT(1) the ground value of the pile's state and D
// the section diameter of property IPROP there (SECDIAM with its fallback).
// Callers pass the ground value plus the depth below the ground line.
//
//   t               0      1     2     3     4     5
//   As (static)     0.223  0.46  0.55  0.59  0.60  0.60
//   Ac (cyclic)     0.20   0.29  0.30  0.30
//
// Linear between the points that bracket t (single-precision values);
// beyond the last point the last segment continues (constant, its two
// values being equal), below the first the first segment.  The diameter
// rule of depthRatioLookup (soil/eqdepth) applies.  Read-only; called from
// the parallel loops over piles.
#pragma once

#include "model/job.hpp"

namespace quorl::soil {

// The static coefficient As.
double ASTATIC(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double x);
// The cyclic coefficient Ac.
double ACYCLIC(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double x);

}  // namespace quorl::soil
