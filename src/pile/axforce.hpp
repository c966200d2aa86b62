// Axial force and torque at the pile head from the pile-head curves.
//
// AXFORCE turns the axial displacement of a pile head along the pile axis
// into the pile's axial force on its load-settlement curve; TORQROT turns
// the twist of the head about the pile axis into the torque on its
// torque-rotation curve.  The curve of a pile is the user curve (TABLE H,
// TABLE I) or the curve generated for its property that the pile's selector
// KAXCURV or KTQCURV names (model::axialCurve, model::torsionCurve).
//
// The lookup is linear between the points of the curve, both ends
// inclusive.  A displacement outside the curve gives 0: beyond the last
// point (bearing) and below the first point (pull-out) the pile has failed
// and its load is left to the other piles.  Such a displacement, or a curve
// of fewer than two points (which gives 0 too), is a failure of the pile:
// while the evaluation has its
// warnings on (KWARN25: the group solver has the pile-warning scratch file
// open) it writes its warning there and adds one to its counter (NFAILB
// bearing, NFAILP pull-out, NFAILT any torsion failure); otherwise it
// writes and counts nothing.
//
// A displacement that is not a finite number, or a curve whose values give
// no finite result, is no point of any curve: the result is 0 and the pile
// is marked as not closed, so that the group solver cuts the load step
// rather than carry the value on.
//
// Both run inside the parallel loops over piles: they read the job and
// write only the pile's state (its diagnostics: warnings, counters, flags
// and status) and the caller's vectors.  Nothing is allocated.
#pragma once

#include <cstdint>

#include "model/job.hpp"
#include "pile/llp2d.hpp"

namespace quorl::pile {

// The axial force N of pile c.pile for the axial head displacement x, not
// yet multiplied by the pile's PFAXL (the callers do that).
//
// movement and force are node vectors in the lateral solver's slot
// numbering (the head in slot 4, the tip in slot 4 + PRINC): every slot is
// set to 0, and only the axial load distribution along the pile fills them
// (force already multiplied by PFAXL).  A displacement of exactly 0 gives
// N = 0 without a lookup or a warning.
//
// With the distribution switched on (KAXDIST = 1), a generated curve and a
// displacement inside the curve, the distribution gives the node values
// and its head force replaces the curve value.  An input curve never runs
// it.  A distribution that fails leaves its status in the pile's
// diagnostics, with N = 0 and both vectors 0.
void AXFORCE(const LateralPile& c, double x, double& N, model::NodeVec& movement, model::NodeVec& force);

// The torque T of pile c.pile for the twist `rotation` of its head about
// the pile axis (radians).  A twist of 0 is looked up like any other value.
void TORQROT(const model::PileEvaluation& c, double rotation, double& T);

}  // namespace quorl::pile
