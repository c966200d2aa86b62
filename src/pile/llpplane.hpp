// The lateral solution of one pile in one bending plane for the per-pile
// dispatcher's two-dimensional branch (PILESOL with KANALYS 2).
//
// The finite-difference beam-column of LLP2D (head rows by connection,
// five-point rows with EI, the axial force and Es, zero moment and shear at
// the tip, closure within TOLPILE in at most MAXITPILE solves), with these
// differences:
//   - no soil movement: the right-hand side is the distributed load alone;
//   - the first moduli, before any p-y curve: walking the nodes with the
//     layer counter l of the node placement (one layer top passed per
//     node), 0 while no layer top is passed (l = 1), else the depth below
//     the pile's ground line (X - XHEAD - PGROUND) times the subgrade
//     modulus SLK(l) of the soil-profile entry the counter numbers; with
//     user p-y curves in the job j h at the node j spacings below the head;
//   - the axial force of the P-delta terms is the head's N everywhere;
//   - the head rows take the rotation theta with the opposite sign of
//     LLP2D: the slope at a fixed head is -theta, so LLPPLANE at theta and
//     LLP2D at -theta solve the same pile;
//   - the stress at a node is |M| D / (2 Iz) + |N| / A with the head's N,
//     and there are no demand/capacity ratios;
//   - a solution that does not close writes, to the results and the summary
//     file, five empty records and "NO CLOSURE OF A LLP AFTER " with the
//     iteration limit and the pile, and marks the pile not closed;
//   - the recording and stiffness passes store nothing: they write the
//     report of the pile's head (displacements and forces in the global
//     and in the pile's axes, and the head stress) to the results and the
//     summary file.
// H is h times the trapezoid sum of (P - w) along the pile, the head and
// the tip with weight 1/2 for both P and w (LLP2D takes the w of those two
// whole); Mh the head moment.
// Writes only the pile's own state and the thread's workspace; allocates
// nothing.
#pragma once

#include <optional>

#include "model/job.hpp"
#include "pile/llp2d.hpp"
#include "pile/ptrans.hpp"

namespace quorl::pile {

struct PlaneHead {
  double v = 0;      // lateral displacement of the head
  double theta = 0;  // head rotation
  double N = 0;      // axial force, already multiplied by the pile's PFAXL
  double T = 0;      // torque, passed to the report
  Vec6 u;            // head displacements in pile axes (the report)
};

// The lateral solution of pile c.pile in its one plane: its head forces
// when it closed, none otherwise.  toGlobal turns pile axes into global
// axes (the report).  um and nf (axial movement and force) are not used.
[[nodiscard]] std::optional<HeadForces> LLPPLANE(const LateralPile& c, const PlaneHead& head, const Mat6& toGlobal,
                                                 const model::NodeVec& um, const model::NodeVec& nf);

}  // namespace quorl::pile
