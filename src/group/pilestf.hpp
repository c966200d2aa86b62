// The tangent stiffness of one pile head in a three-dimensional analysis.
//
// PILESTF gives K = +dF/du, the change of the force that the pile exerts on
// the cap at its head (global axes, PILESOL) per unit change of each head
// displacement component, by central differences: 12 solutions of the
// pile, u + h_j e_j and then u - h_j e_j for j = 1 to 6, and
//   K(i, j) = ((F+_j(i) - F-_j(i)) / h_j) * 0.5.
// K is stored by columns (element (i, j) is value 6 (j - 1) + i).
//
// Steps: translations ht = max(1.0000000116860974e-07, 100 TOLPILE), in
// the kilonewton-metre system max(2.539999998986295e-09, 100 TOLPILE);
// rotations hr = max(9.999999864239723e-12, ht / L) with L the pile
// length.  A step far below the pile tolerance would let the twin
// solutions close after different numbers of solves, and their difference
// would be the closure noise rather than the tangent.
//
// The pile solutions write their diagnostics to the pile's state; the
// status is not tested between them (the caller tests it).  Nothing is
// allocated.
#pragma once

#include "pile/llp2d.hpp"
#include "pile/ptrans.hpp"

namespace quorl::group {

// The steps of the central differences of pile `pile`: translations ht and
// rotations hr.
void pileSteps(const model::Job& job, int pile, double& ht, double& hr);

void PILESTF(const pile::LateralPile& c, pile::Mat6& K, const Vec6& u);

}  // namespace quorl::group
