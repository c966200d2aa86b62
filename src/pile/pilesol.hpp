// The response of one pile of a three-dimensional analysis to the
// displacement of its head.
//
// PILESOL turns the head displacement u (global axes) into pile axes, takes
// the axial force from the pile's load-settlement curve (times PFAXL) and
// the torque from its torque-rotation curve (0 when the head is pinned in
// either plane), places the nodes, solves the pile in its two bending
// planes (LLP3D) and returns the force that the pile exerts on the cap at
// its head, in global axes:
//
//   F = RT PNPILE (-N, -Hy, -Hz, -T, Mhz, -Mhy),
//
// the opposite of the pile's head forces (N, Hy, Hz, T, -Mhz, Mhy) in pile
// axes.  In the recording and stiffness passes LLP3D also stores the
// pile's results.
//
// A data error of the axial distribution, the node placement or the p-y
// curves leaves its status in the pile's diagnostics and F = 0.  A lateral
// solution that does not close (the pile is then marked not closed and the
// group solver discards the iteration) gives the axial force and torque
// alone, without lateral forces or moments.  Nothing is kept between calls
// and nothing is allocated.
//
// In a two-dimensional analysis (KANALYS 2), which obtains its pile forces
// from its own force loop, the dispatcher solves the pile in its one y
// plane instead (LLPPLANE, head rotation ul(6)) and returns
// F = RT PNPILE (-N, -H, 0, 0, 0, -Mh), without torque.
#pragma once

#include "model/job.hpp"
#include "pile/llp2d.hpp"

namespace quorl::pile {

void PILESOL(const LateralPile& c, Vec6& F, const Vec6& u);

}  // namespace quorl::pile
