// The point of definition of a two-dimensional load case: a point of the
// rigid cap at which, degree of freedom by degree of freedom (X, Y,
// rotation Z), either a load or a displacement is prescribed.
//
// Prescribed loads were moved to the origin by the analysis loop.
// Prescribed displacements are enforced with Lagrange multipliers: the cap
// stiffness K is bordered by one constraint row and column per degree of
// freedom,
//
//     B = [ K  C' ]      C row k: the kinematics of the point for a
//         [ C  E  ]      prescribed displacement, 0 for a prescribed load;
//                        E(k, k) = 1 for a prescribed load, else 0,
//
// with the kinematics of the point (Xp, Yp) for a cap displacement U at the
// origin uX = U1 - U3 Yp, uY = U2 + U3 Xp, rotation U3.  Building the
// system treats any nonzero flag as a prescribed load; the report of the
// point tests for exactly 1.
#pragma once

#include <cstdint>
#include <string>

#include "model/table.hpp"

namespace quorl::group {

using Cap3 = Table<double, 3>;
using Mat3 = Table<double, 9>;   // 3 x 3 by columns
using Mat6 = Table<double, 36>;  // 6 x 6 by columns
using Vec6x = Table<double, 6>;
using Flags3 = Table<std::int32_t, 3>;
using Point2 = Table<double, 2>;

// The displacement of the point for the cap displacement U.
Cap3 pointKinematics2D(const Cap3& U, const Point2& Xp);

// B from K, the point and the flags (Upt is not needed to build it).
void PTMAT2D(Mat6& B, const Mat3& K, const Point2& Xp, const Flags3& flags);

// The right-hand side r of the bordered system and its companion q: r(1..3)
// = R, the residual of the cap equations; q(1..3) = F, the pile force;
// r(3 + k) = q(3 + k) = 0 for a prescribed load, else q(3 + k) = Upt(k) and
// r(3 + k) = Upt(k) less component k of the point's displacement at U.
void PTRES2D(Vec6x& r, Vec6x& q, const Cap3& R, const Cap3& F, const Cap3& Upt, const Cap3& U, const Point2& Xp,
             const Flags3& flags);

// The displacement up and the load pp at the point after the analysis, from
// the cap displacement U and the load P0 at the origin; Ppt are the
// prescribed point loads at the fraction reached.  A force prescribed at
// the point (X or Y) also replaces its component of P0, the load that the
// cap table, the front end's data and the envelopes show at the origin;
// the moment at the point is formed from P0 as handed in.  A point at the
// origin shows nothing (shown false) and leaves everything alone.
// The moment about the point of the loads P at the origin: M - X FY + Y FX.
inline double momentAtPoint2D(const Cap3& P, const Point2& Xp) { return P(3) - Xp(1) * P(2) + Xp(2) * P(1); }

void PTORIG2D(const Cap3& U, Cap3& P0, const Point2& Xp, Cap3& up, Cap3& pp, const Cap3& Ppt, const Flags3& flags,
              bool& shown);

// Marks of the point blocks: "*" on a prescribed quantity, blank otherwise.
void PTLABEL2D(const Flags3& flags, std::string& mp, std::string& mu);

}  // namespace quorl::group
