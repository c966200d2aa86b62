// The point of definition of a three-dimensional load case: a point r =
// (Xp, Yp, Zp) of the rigid cap at which, degree of freedom by degree of
// freedom (X, Y, Z, rotations about X, Y, Z), either a load or a
// displacement is prescribed.
//
// The point's displacement for a cap displacement U at the origin is the
// rigid-body motion (U1, U2, U3) + theta x r with theta = (U4, U5, U6):
//
//   uX = U1 + U5 Zp - U6 Yp,  uY = U2 - U4 Zp + U6 Xp,  uZ = U3 + U4 Yp - U5 Xp,
//
// and the rotations unchanged.  Prescribed displacements are enforced with
// Lagrange multipliers in the 12 x 12 bordered system
//
//     B = [ K  C' ]      C row k: the kinematics row of component k for a
//         [ C  E  ]      prescribed displacement, 0 for a prescribed load;
//                        E(k, k) = 1 for a prescribed load, else 0.
//
// Building the system treats any nonzero flag as a prescribed load; the
// report of the point tests for exactly 1.
#pragma once

#include <cstdint>
#include <string>

#include "group/group3d.hpp"
#include "model/table.hpp"

namespace quorl::group {

using Vec12 = Table<double, 12>;
using Mat12 = Table<double, 144>;  // 12 x 12 by columns
using Flags6 = Table<std::int32_t, 6>;
using Point3 = Table<double, 3>;

// The displacement of the point for the cap displacement U.
Vec6 pointKinematics(const Vec6& U, const Point3& Xp);

// The moments about the point of the forces and moments P at the origin:
// (Mx, My, Mz) less r x F, into P(4) to P(6) of `at`.
inline void momentsAtPoint(const Vec6& P, const Point3& Xp, Vec6& at) {
  const double X = Xp(1), Y = Xp(2), Z = Xp(3);
  at(4) = P(4) - Y * P(3) + Z * P(2);
  at(5) = P(5) + X * P(3) - Z * P(1);
  at(6) = P(6) - X * P(2) + Y * P(1);
}

// B from K, the point and the flags.
void PTMAT12(Mat12& B, const Mat6x6& K, const Point3& Xp, const Flags6& flags);

// The right-hand side r and its companion q: r(1..6) = R, the residual;
// q(1..6) = F, the group force; r(6 + k) = q(6 + k) = 0 for a prescribed
// load, else q(6 + k) = Upt(k) and r(6 + k) = Upt(k) less component k of
// the point's displacement at U.
void PTRES12(Vec12& r, Vec12& q, const Vec6& R, const Vec6& F, const Vec6& Upt, const Vec6& U, const Point3& Xp,
             const Flags6& flags);

// The displacement up and the load pp at the point after the analysis,
// from U and the load P0 at the origin; Ppt are the prescribed point loads
// at the fraction reached.  A prescribed load (flag 1) shows its value at
// the point; the other forces are those at the origin and the other
// moments those at the origin less r x F (of P0 as handed in).  A force
// prescribed at the point (translations 1 to 3) also replaces its
// component of P0, the load that the cap table, the front end's data and
// the envelopes show at the origin.  A point at the origin shows nothing
// (shown false) and leaves everything alone.
void PTDISP(const Vec6& U, Vec6& P0, const Point3& Xp, Vec6& up, Vec6& pp, const Vec6& Ppt, const Flags6& flags,
            bool& shown);

// Marks of the point blocks: "*" on a prescribed quantity, blank otherwise
// (mp the loads, mu the displacements).
void PTLABEL(const Flags6& flags, std::string& mp, std::string& mu);

}  // namespace quorl::group
