// The laterally loaded pile in one plane of a two-dimensional analysis.
//
// LLP2D gives the lateral force H and the moment Mh at the head of a pile
// for a prescribed lateral displacement y0 and rotation theta of its head
// (pile axes) under the axial force N.  The pile is a beam-column on
// nonlinear soil springs:
//
//     EI y'''' + Q y'' + Es y = w
//
// solved by finite differences at the nodes (head slot 4, tip slot t = N +
// 4, fictitious points above the head and below the tip), with the secant
// soil modulus Es of every node taken from the p-y curves at the current
// deflections, and solved again with the new moduli until no deflection
// changes by TOLPILE any more (closure; never on the first solve, at most
// MAXITPILE solves).  EI comes from the sections, or from the
// moment-curvature sets after every solve; Q is the head's axial force, or
// the axial force along the pile when its distribution ran; w is the
// distributed load and, with soil movement, the load Es m of the moving
// soil.
//
// The head row prescribes y(4) = y0; the point above the head expresses
// the connection: pinned (zero moment), fixed (slope theta) or elastic
// restraint (moment PSPRY times the difference of theta and the slope).
// The tip is free: zero moment and zero shear.  The five-point rows are
// eliminated from the head down, y(i) = A(i) + B(i) y(i+1) + C(i) y(i+2);
// the two points below the tip follow from the tip conditions, and back
// substitution gives the deflections.
//
// After closure: moment M = -EI y'', slope, shear V = Q y' - M', soil
// reaction P = Es y, the head force H = h times the sum of P - w over the
// nodes, the soil reactions of the head and the tip with weight 1/2 and
// the loads w with their full value, Mh = M at the head, and at every node
// the stress and the demand/capacity ratios.
//
// The pass of the evaluation (c.eval.pass) says what else the call does:
//   - Solve: nothing (equilibrium iterations and tangents);
//   - Record: stores the pile-top row and the node table of the pile in the
//     result store and folds them into its envelopes;
//   - Stiffness: stores the pile's equivalent springs.
//
// A solution that does not close, or whose moduli, deflections, forces or
// moments are not finite numbers, writes the non-closure warning (to the
// results file and the run log, through the pile's diagnostics), marks the
// pile not closed in its diagnostics (the pile loop's summary carries the
// flag to the group solver) and returns no head forces; in a recording pass the pile's rows are then cleared
// and marked as not recorded, and its envelopes are not folded; in a
// stiffness pass its springs are cleared.  A p-y curve that fails (a soil
// lookup beyond the profile, bad layer data) leaves its status in the
// pile's diagnostics and the call returns no head forces at once.
//
// The call keeps nothing between calls: it reads the job, writes the
// pile's own state (node layer sums, soil-movement table, diagnostics), its
// own rows of the result store and the thread's workspace, and allocates
// nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "model/job.hpp"
#include "pile/pile_work.hpp"
#include "pile/ptrans.hpp"

namespace quorl::pile {

using model::Pass;

// What one pile solution works on: its part of the evaluation (the job it
// reads, the pile, the pile's own rows and diagnostics, the pass, the load
// fraction, the warning switch and the cap movement), the thread's
// workspace, the pile's result rows and how its closure ends.
struct LateralPile : model::PileEvaluation {
  pile::PileWork& work;         // the thread's workspace
  model::PileResults* results;  // the pile's rows of the result store (recording and stiffness pass)
  // 0: the lateral solution iterates to closure (TOLPILE, at most
  // MAXITPILE solves).  n > 0: it makes exactly n solves, the count with
  // which the solution at the unperturbed head closed, so that the
  // solutions of a difference tangent are one smooth function of the head
  // displacement instead of jumping where the closure takes a solve more
  // or less.
  std::int32_t fixedSolves = 0;
  // Closure is not tested before this many solves (a load step's
  // solutions of a pile never take fewer than they took earlier in it).
  std::int32_t minSolves = 0;
};

// The head of the pile in its own axes.
struct LateralHead {
  double y0 = 0;     // lateral displacement (u(2))
  double theta = 0;  // rotation (u(3))
  double N = 0;      // axial force, already multiplied by the pile's PFAXL
  // Head displacements in pile axes (axial, lateral, rotation); u(1) goes
  // to the result rows and the axial secant stiffness.
  Table<double, 3> u;
};

// The head forces of one bending plane: the lateral force (head shear) H,
// the integral of P - w along the pile, and the head moment Mh.
struct HeadForces {
  double H = 0;
  double Mh = 0;
};

// The pile's transformation from pile axes to the cap's axes at the
// origin (PTRANS2D); the recording pass turns the head forces with it.

// The start of a pass of a lateral solution (in one plane or two): the
// recording and stiffness passes need the pile's result rows (a logic
// error without them, named after `solver`) and clear what they will write,
// so that a pass that does not close leaves nothing of an earlier one.
// False when the pile already holds a status.
bool startPass(const LateralPile& c, const char* solver);

// The lateral solution of pile c.pile: its head forces when it closed,
// none otherwise.  um and nf: axial movement and axial force by node slot,
// from the axial solution (used when the axial force distribution ran).
[[nodiscard]] std::optional<HeadForces> LLP2D(const LateralPile& c, const LateralHead& head, const Transform2D& T,
                                              const model::NodeVec& um, const model::NodeVec& nf);

}  // namespace quorl::pile
