// The transformation matrices of a pile.
//
// The cap displacement and the cap loads are six-component vectors at the
// origin of the global axes (X down, Y and Z horizontal, right-handed):
// three translations then three rotations, three forces then three
// moments.  Each pile is solved at its head and in its own axes: x' down
// the pile axis, y' across it in the vertical plane of the axis, z'
// horizontal.  PTRANS gives, for pile p with its head at r = (X, Y, Z),
// azimuth a = PALPHA(p) and inclination b = PBETA(p) above the horizontal:
//
//   T  = [[I, B], [0, I]]   head displacement = T (u, theta) = (u + theta x r, theta)
//   TT = T^T                force at the origin = TT (F, M) = (F, M + r x F)
//   R  = [[Q, 0], [0, Q]]   vector in pile axes = R . vector in global axes
//   RT = R^T                vector in global axes = RT . vector in pile axes
//
// with Q the rotation whose rows are x', y', z' in global components.
// Every 6 x 6 matrix is stored by columns (element (i, j) is value
// 6 (j - 1) + i); all 144 values are written.  The argument order, the
// transposed matrix before the matrix, is the one every caller uses.
//
// A pure function of the pile's geometry: it reads the pile arrays, writes
// only the caller's matrices and allocates nothing.
#pragma once

#include "model/piles.hpp"
#include "model/table.hpp"

namespace quorl::pile {

using Mat6 = Table<double, 36>;

void PTRANS(const model::PileArrays& P, int pile, Mat6& TT, Mat6& T, Mat6& RT, Mat6& R);

// The sines and cosines of a pile's azimuth a = PALPHA and inclination b =
// PBETA, each angle evaluated once.  They are the angles' own: a vertical
// pile has b = pi/2 in radians, whose cosine is 6.1e-17 and not 0, so an
// axial head force of 1e5 carries a lateral part of 6e-12 to the cap.  A
// vertical load on a symmetric group of vertical piles then moves the cap
// sideways by rounding alone (some 1e-14 in), and its piles show lateral
// forces at the level of the rounding, not exact zeros.
struct AxisTrig {
  double sa = 0, ca = 1, sb = 0, cb = 1;
};
AxisTrig axisTrig(const model::PileArrays& P, int pile);

// A pile row of a two-dimensional analysis: 3 x 3 by columns, from pile
// axes (axial, lateral, rotation) to the cap's axes at the origin (X, Y,
// rotation about Z).  For the row with its head at (X, Y) = (XHEAD,
// YHEAD) and the batter a = PANGLE (s = sin a, c = cos a):
//
//   T2  = [ c      -s      0 ]    forces at the origin = T2 (N, V, M)
//         [ s       c      0 ]    head displacement in pile axes = T2' U
//         [ Xs-Yc   Xc+Ys  1 ]
//
// PTRANS2D gives T2 and its transpose T2T.
using Transform2D = Table<double, 9>;

void PTRANS2D(const model::PileArrays& P, int pile, Transform2D& T2, Transform2D& T2T);

}  // namespace quorl::pile
