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
// writes the reduction factors of closely spaced piles, the cap table
// TABLE L, the cap summary and the front end's cap data, folds the cap
// envelopes, runs the recording pass and hands the pile tables to the
// result writer; a per-degree-of-freedom flexibility run writes its
// flexibility records instead, and the trial of a stiffness estimation its
// estimation line, the cap matrix and the stiffness pass.
#pragma once

#include <cstdint>

#include "group/point3d.hpp"
#include "model/job.hpp"

namespace quorl::group {

// The writer of the pile tables after the recording pass (the result
// writer of the run, which holds the job it writes for).
class ResultTableWriter {
 public:
  virtual ~ResultTableWriter() = default;
  virtual void ENVEWR(std::int32_t kind, std::int32_t env, std::int32_t& status) = 0;
};

// The loads and the point of definition of the analysis, and what the
// driver returns.
struct Analysis3D {
  Vec6 Papp;     // in: the full loads at the origin; out: the loads TABLE L shows
  Vec6 Ppt;      // prescribed loads at the point of definition
  Vec6 Upt;      // prescribed displacements there
  Point3 Xpt;    // its coordinates
  Flags6 flags;  // per degree of freedom: nonzero a load, 0 a displacement prescribed
  // Out, in a stiffness-estimation trial: the loads of the last accepted
  // iteration and the cap displacement.
  Vec6 Pout;
  Vec6 Uout;
};

// One analysis: kind 0 a load case, 1 a combination.  The solution reads
// the job as const and changes only its bundle (group/solution.hpp); this
// entry sets the rows of the virtual pile of a cap on soil springs
// (prepareCapPile, group/embedded_cap.hpp) and counts the analysis in the
// envelopes.
//
// With IGRPRED > 0 the multipliers of closely spaced piles are recombined
// at every Newton iteration for the direction of the cap movement, into
// the solver's tables (grp.factors, model/group_state.hpp), which its
// evaluations apply and its table of reduction factors lists; the job's
// rows PFAC, YFAC, PFACY, YFACY, PFACZ, YFACZ keep the echo's values.
void SOLVE3D(model::Job& job, std::int32_t kind, std::int32_t& status, Analysis3D& a, ResultTableWriter& writer);

// Norms of a six-component vector: DRNORM d = |(v1, v2, v3)|, r =
// |(v4, v5, v6)|; DRMAXAB the largest magnitudes of the same groups.
void DRNORM(const Vec6& v, double& d, double& r);
void DRMAXAB(const Vec6& v, double& d, double& r);

// dU = K^-1 R for the 6 x 6 cap system.  False when K is singular: a zero
// or non-finite diagonal, or a pivot of magnitude below 1e-12 in the
// elimination (partial pivoting) of the copy scaled to a unit diagonal
// magnitude, D K D with D = |K_ii|^-1/2, so the test holds in any units;
// or an increment that is not finite.
bool solveCap(const Mat6x6& K, const Vec6& R, Vec6& dU);

// CAPENV: folds the loads L and the displacements D at the origin into the
// cap envelopes (loads 1 to 6, displacements 7 to 12).
void CAPENV(const Solution& sol, const Vec6& L, const Vec6& D);

}  // namespace quorl::group
