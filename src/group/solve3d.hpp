// The three-dimensional rigid-cap solution of one load case or combination.
//
// The cap has six degrees of freedom at the global origin: the
// translations along X (vertical, positive downward), Y and Z, then the
// rotations about X, Y and Z.  F(U) is the force that the piles exert on
// the cap, moved to the origin (group/group3d.hpp), and K = dF/dU its
// tangent; the cap is in equilibrium when Papp + F = 0.  The driver steps
// the load fraction from the first increment up to 1, halving the
// increment of a step that fails, and at every step solves K dU = -(Pt + F)
// by Newton's method, the tangent evaluated at every iteration.  An
// embedded cap adds the soil's force on the cap and its tangent
// (group/embedded_cap.hpp); a point of definition prescribes loads or
// displacements at a point of the cap and turns the 6 x 6 system into the
// bordered 12 x 12 one (group/point3d.hpp).
//
// After the stepping it reports the pile failures and the outcome, and
// writes the reduction factors of closely spaced piles, has the cap table
// TABLE L written (results/cap_tables.hpp), writes the cap summary, folds
// the cap envelopes and runs the recording pass (group/cap_newton.hpp); a
// per-degree-of-freedom flexibility run writes its flexibility records
// instead, and the trial of a stiffness estimation its estimation line,
// the cap matrix and the stiffness pass.
#pragma once

#include <cstdint>

#include "group/cap_newton.hpp"
#include "group/point3d.hpp"
#include "model/job.hpp"

namespace quorl::group {

// The loads and the point of definition of the analysis, and what the
// driver returns.
using Analysis3D = CapAnalysis<Vec6, Point3, Flags6>;

// One analysis: kind 0 a load case, 1 a combination, with the result
// stage the caller names (resultStageOf gives the one of the run's modes).
// The solution reads the job as const and changes only its bundle
// (group/solution.hpp); a cap on soil springs needs the rows of its
// virtual pile set before (prepareCapPile, group/embedded_cap.hpp).  It
// returns its run status (0, or the status of what ended it) and whether
// the recording pass stored the results of every pile, whose tables the
// caller then writes (results/result_writer.hpp) and counts in the
// envelopes.
//
// With IGRPRED > 0 the multipliers of closely spaced piles are recombined
// at every Newton iteration for the direction of the cap movement, into
// the solver's tables (grp.factors, model/group_state.hpp), which its
// evaluations apply and its table of reduction factors lists; the job's
// rows PFAC, YFAC, PFACY, YFACY, PFACZ, YFACZ keep the echo's values.
AnalysisEnd SOLVE3D(const Solution& sol, std::int32_t kind, ResultStage stage, Analysis3D& a);

// Norms of a six-component vector: DRNORM translation |(v1, v2, v3)|,
// rotation |(v4, v5, v6)|; DRMAXAB the largest magnitudes of the same
// groups.
CapNorms DRNORM(const Vec6& v);
CapNorms DRMAXAB(const Vec6& v);

// dU = K^-1 R for the 6 x 6 cap system, with the inverse of K by MATINV.
// False when K is singular (MATINV meets a pivot of exactly 0, or an entry
// that is not a finite number) or the increment is not finite.
bool solveCap(const Mat6x6& K, const Vec6& R, Vec6& dU);

}  // namespace quorl::group
