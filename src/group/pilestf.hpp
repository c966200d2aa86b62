// The tangent stiffness of one pile head in a three-dimensional analysis.
//
// PILESTF gives K = +dF/du, the change of the force that the pile exerts on
// the cap at its head (global axes, PILESOL) per unit change of each head
// displacement component, by central differences: u + h_j e_j and then
// u - h_j e_j for j = 1 to 6, and
//   K(i, j) = ((F+_j(i) - F-_j(i)) / h_j) * 0.5.
// K is stored by columns (element (i, j) is value 6 (j - 1) + i).
//
// Steps: translations ht = 1.0000000116860974e-07, in the kilonewton-metre
// system 2.539999998986295e-09; rotations hr = 9.999999864239723e-12.
// Steps this small measure the tangent at u, not a chord across a curved
// response, but they lie far below the pile tolerance: two solutions that
// closed after different numbers of solves would differ by the closure
// error, not by the step.  So every perturbed solution makes exactly the
// number of solves of the solution at u: the caller's count
// (c.fixedSolves, from its own evaluation at u: 12 solutions), or else
// that of a first solution at u (13 solutions).
//
// The pile solutions write their diagnostics to the pile's state; the
// status is not tested between them (the caller tests it).  Nothing is
// allocated.
#pragma once

#include "group/closure.hpp"
#include "pile/llp2d.hpp"
#include "pile/ptrans.hpp"

namespace quorl::group {

// The steps of the central differences at a pile head (and of the passive
// tangent of an embedded cap).
DifferenceSteps pileSteps(const model::Job& job);

void PILESTF(const pile::LateralPile& c, pile::Mat6& K, const Vec6& u);

}  // namespace quorl::group
