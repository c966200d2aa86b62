// The secant stiffness of one pile at its head, in the pile's own axes,
// from the springs of the level just analysed (job.springs): the pile is a
// chain of beam-column elements between its finite-difference nodes on one
// lateral spring per node, assembled from the tip upward; the lower node of
// each element is condensed out as soon as the element is in, so only the
// stiffness of the pile below the current node (6 x 6 in three dimensions,
// 3 x 3 in two) is carried up the pile.
//
// Node k (0 the head, n = PRINC the tip) takes the bending stiffness of the
// section at NODEDEP(max(k, 1)): the head and node 1 both the head's
// section, every deeper node the section one spacing above it; an element
// takes the mean of its two nodes.  The axial and twist places of an element carry unit
// rigidities (they only take part in the condensation); the head's axial
// and torsional stiffnesses are the secants SPKAX and SPKTOR of the
// analysis.  The head connection of each bending plane is applied last:
//   - pinned (code 1, or 3 with a spring of exactly 0): the rotation is
//     condensed out, K(v,v) - K(v,t) K(t,v) / K(t,t), and its row and
//     column cleared;
//   - elastic restraint (code 3, spring k): with A = K(t,t) / k + 1,
//     K(v,v) - K(v,t) K(t,v) / (A k), and K(v,t), K(t,v), K(t,t) over A;
//   - fixed (code 2, or any other code): no change.
// A plane whose condensed rotational stiffness K(t,t) is 0 (pinned) or
// whose A is 0 (elastic restraint) is left as it is.
//
// Pile-axis places: 1 axial, 2 lateral y, 3 lateral z, 4 twist, 5 rotation
// about y, 6 rotation about z (two dimensions: 1 axial, 2 lateral, 3
// rotation).  Matrices by columns.
//
// The routines read the job, write only the caller's matrices and allocate
// nothing: they run in the parallel loop of the foundation matrix.
#pragma once

#include <cstdint>
#include <span>

#include "model/job.hpp"
#include "model/table.hpp"
#include "pile/ptrans.hpp"

namespace quorl::stiffness {

using Mat12 = Table<double, 144>;
using Mat6 = pile::Mat6;
using Mat3 = pile::Transform2D;

// The 12 x 12 element of length L between a lower node (places 1 to 6)
// and an upper node (places 7 to 12): bending EIz in the first plane
// (places 2, 6, 8, 12), EIy in the second (3, 5, 9, 11), axial EA and
// torsional GJ.  With the axial-load switch exactly 1 the axial force P
// adds its geometric terms (a positive P lowers the lateral stiffness; the
// translational terms are P / L).  Every entry is written.
void BEAMK12(double EIz, double EIy, double EA, double GJ, double L, double P, std::int32_t axialLoad, Mat12& Ke);

// The same element in one plane, 6 x 6: the places 1, 2, 6, 7, 8, 12 of
// BEAMK12 with EIz = EI.
void BEAMK6(double EI, double EA, double L, double P, std::int32_t axialLoad, Mat6& Ke);

// Condenses the places 1 to n - m of the n x n matrix K (by columns, used
// as work space) by forward elimination without pivot search, and copies
// the trailing m x m block into C.  ierr = 1, with C left 0, when a pivot
// is exactly 0.  Spans shorter than the matrices throw.
void CONDENSE(std::span<double> K, std::span<double> C, int n, int m, std::int32_t& ierr);

// The 6 x 6 head stiffness of pile p of a three-dimensional analysis.
void PILSTF3D(const model::Job& job, int pile, std::int32_t axialLoad, Mat6& K);

// The 3 x 3 head stiffness of pile row p of a two-dimensional analysis.
void PILSTF2D(const model::Job& job, int pile, std::int32_t axialLoad, Mat3& K);

}  // namespace quorl::stiffness
