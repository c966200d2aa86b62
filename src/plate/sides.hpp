// The sides of an element, for the loads and springs along them.
//
// Side s (1..3) runs from corner s to corner s + 1 and side 4 from corner 4
// back to corner 1; with 8 or 9 nodes its mid-side node is node s + 4.
// Along a side the element's functions reduce to those of the side
// eta = -1 of the natural square (SHAPE2D at (xi, -1) with 4 nodes, or 8
// when the element has mid-side nodes): N1 belongs to the side's first
// corner, N2 to its second and N5 to its mid-side node.
#pragma once

#include <cmath>

#include "plate/deck.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate {

struct Side {
  int A = 0;          // first corner
  int B = 0;          // second corner
  int M = 0;          // mid-side node, 0 without one
  int functions = 4;  // node count of the side functions
};

inline bool validSide(int s) { return s >= 1 && s <= 4; }
inline bool validComponent(int d) { return d >= 1 && d <= PlateControl::NDOFN; }

inline Side sideOf(int s, int nnode) {
  Side side;
  side.A = s;
  side.B = s == 4 ? 1 : s + 1;
  if (nnode > 4) {
    side.M = s + 4;
    side.functions = 8;
  }
  return side;
}

// The length of the side per unit of its natural coordinate at the point
// where SHAPE2D was last called along it: |dx/dxi| from the side nodes'
// coordinates and the side functions' derivatives.
inline double sideLengthFactor(const PlateContext& ctx, const PlateDeck& deck, int e, const Side& side) {
  double dx[2] = {0.0, 0.0};
  const int nodes[3] = {side.A, side.B, side.M};
  const int fn[3] = {1, 2, 5};
  for (int m = 0; m < (side.M > 0 ? 3 : 2); ++m) {
    const int n = deck.ELNODE(nodes[m], e);
    for (int i = 0; i < 2; ++i) dx[i] += ctx.SHPDER(1, fn[m]) * deck.NODXY(i + 1, n);
  }
  return std::hypot(dx[0], dx[1]);
}

}  // namespace quorl::plate
