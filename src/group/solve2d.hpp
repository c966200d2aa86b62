// The two-dimensional rigid-cap solution of one load case or combination.
//
// The cap has three degrees of freedom at the global origin: X (vertical,
// positive downward), Y (horizontal) and the rotation about Z.  The group
// force F(U) is the sum over the pile rows of the forces that the cap exerts
// on the pile heads, moved to the origin: for pile p at angle a (s = sin a,
// c = cos a) with its head at (X, Y), the transfer matrix A (by columns)
//
//     A = [ c   -s      0 ]      head displacement in pile axes u = A' U,
//         [ s    c      0 ]      pile force at the origin A (N, V, M) n,
//         [ Xs-Yc Xc+Ys 1 ]
//
// with the axial force N of the pile-head curve, the lateral force V and
// the moment M of the lateral solution, and n the identical piles the row
// stands for.  The driver steps the load fraction from the first increment
// up to 1, halving the increment of a step that fails, and at every step
// solves K dU = Pt - F by Newton's method with the tangent K from central
// differences of F.  An embedded cap adds the passive soil resistance in
// front of it; a point of definition prescribes loads or displacements at a
// point of the cap (group/point2d.hpp).
//
// After the stepping it reports the pile failures and the outcome, and
// has the cap table TABLE L written (results/cap_tables.hpp), folds the cap
// envelopes and runs the recording pass (group/cap_newton.hpp); a per-
// degree-of-freedom flexibility run writes its flexibility records instead,
// and the trial of a stiffness estimation its estimation line and the
// stiffness pass.
//
// Sums over the piles are formed in pile order after the parallel loop, so
// every report is the same at any thread count.
#pragma once

#include <cstdint>

#include "group/cap_newton.hpp"
#include "group/closure.hpp"
#include "group/point2d.hpp"
#include "model/job.hpp"
#include "pile/pile_loop.hpp"

namespace quorl::group {

// The point of definition of the analysis, and what the driver returns.
using Analysis2D = CapAnalysis<Cap3, Point2, Flags3>;

// One analysis: kind 0 a load case, 1 a combination, with the result
// stage the caller names (resultStageOf gives the one of the run's modes).
// The solution reads the job as const and changes only its bundle
// (group/solution.hpp).  It returns its run status (0, or the status of
// what ended it) and whether the recording pass stored the results of
// every pile, whose tables the caller then writes
// (results/result_writer.hpp); an analysis of a load case or combination
// then counts in the envelopes.  The curve-print switch rests at 0 while
// the analyses run (the run clears it before them).
AnalysisEnd SOLVE2D(const Solution& sol, std::int32_t kind, ResultStage stage, Analysis2D& a);

// The group force F at the cap displacement U, and what the pile loop
// merged (failure counters, whether a pile did not close, and the status
// of the lowest failing pile).  A failing pile and those after it add
// nothing.  `closure`
// says how the pile solutions end and whether their counts of solves are
// recorded (group/closure.hpp).  `ev` is the evaluation every pile solution
// receives: its pass, load fraction and warning switch; its cap movement
// is |U2|.
[[nodiscard]] pile::PileLoopSummary FVEC2D(const Solution& sol, Cap3& F, const Cap3& U,
                                           Closure closure = Closure::ToTolerance, const model::Evaluation& ev = {});

// Norms of a cap vector: DRNORM2D translation |(x1, x2)|, rotation |x3|;
// DRMAX2D translation max(|x1|, |x2|), rotation |x3|.
CapNorms DRNORM2D(const Cap3& x);
CapNorms DRMAX2D(const Cap3& x);

// The steps of the difference tangent: the translation step (1e-5 inch, in
// metres in the SI system) and the rotation step.  The tangent's
// evaluations make the counts of solves of the iteration's own evaluation
// (Closure::SameSolves), so steps far below the pile tolerance measure the
// tangent and not the closure error.
DifferenceSteps tangentSteps(const model::Job& job);

// The inverse of a 3 x 3 cap stiffness by cofactors; false when it is
// singular: a zero or non-finite diagonal, or a determinant of the matrix
// scaled to a unit diagonal at most 1e-14.
bool invertCap(const Mat3& K, Mat3& Kinv);

// The passive soil resistance in front of an embedded cap: a trapezoid of
// resistance over the embedded height H of the cap (m2 at the cap bottom
// Xb, the smallest pile-head X; the value at the cap top for a cap
// embedded deeper than its thickness t), from the mean ground level m1
// (negative: above the cap bottom) and the mean resistance m2 of the piles
// at the cap.  It opposes the horizontal movement U2 (U2 = 0 counts as
// positive): the force Ps = s P, its moment Ms = -Ps Xr about the origin
// with Xr the X of the resultant (Xb when P = 0); the ground not above the
// cap bottom (m1 >= -1e-6) gives none.  It enters the applied load, and
// the difference tangent takes its change between the perturbed
// displacements as a stiffness of the soil in front of the cap: the change
// of m1 and m2 with the piles' cap values, and where a perturbation
// crosses U2 = 0 the reversal of its sign, 2 P over the two steps.
struct Passive2D {
  double P = 0, Ps = 0, Ms = 0, Xr = 0;
};
Passive2D passiveResistance2D(double m1, double m2, double Xb, double t, double U2);

}  // namespace quorl::group
