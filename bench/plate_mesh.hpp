// The mesh of the plate benchmark, which the frontal solution's test of
// its processor builds solves as well: a square of 20 x 20 8-node elements
// (1281 nodes, 7686 equations), simply supported, under a uniform load.
#pragma once

#include "plate/deck.hpp"

namespace quorl::bench {

using plate::PlateControl;
using plate::PlateDeck;

constexpr int kCells = 20;

// Nodes row after row: a row of corners and mid-sides (2n + 1 nodes), then
// a row of mid-sides (n + 1), and so on; elements row after row.
inline PlateDeck squareMesh() {
  const int n = kCells;
  const int wide = 2 * n + 1, narrow = n + 1;
  PlateControl c;
  c.NPOIN = (n + 1) * wide + n * narrow;
  c.NELEM = n * n;
  c.NMATS = 1;
  c.NNODE = 8;
  c.NGAUS = 2;
  c.NDLOD = n * n;
  c.NVFIX = 2 * wide + 2 * (2 * n - 1);
  c.DT = 1.0;
  c.TEND = 1.0;
  c.DTMIN = 0.1;
  c.MAXITER = 10;
  PlateDeck d(c);
  const double h = 1.0 / n;
  auto wideNode = [&](int j, int i) { return j * (wide + narrow) + i + 1; };      // row j of corners, point i
  auto narrowNode = [&](int j, int i) { return j * (wide + narrow) + wide + i + 1; };  // between rows j and j+1
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i < wide; ++i) {
      const int k = wideNode(j, i);
      d.NODXY(1, k) = 0.5 * h * i;
      d.NODXY(2, k) = h * j;
      d.NODLAB(k) = k;
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < narrow; ++i) {
      const int k = narrowNode(j, i);
      d.NODXY(1, k) = h * i;
      d.NODXY(2, k) = h * (j + 0.5);
      d.NODLAB(k) = k;
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int e = j * n + i + 1;
      const int nodes[8] = {wideNode(j, 2 * i),         wideNode(j, 2 * i + 2),     wideNode(j + 1, 2 * i + 2),
                            wideNode(j + 1, 2 * i),     wideNode(j, 2 * i + 1),     narrowNode(j, i + 1),
                            wideNode(j + 1, 2 * i + 1), narrowNode(j, i)};
      for (int k = 1; k <= 8; ++k) d.ELNODE(k, e) = nodes[k - 1];
      d.ELELAB(e) = e;
      d.ELMAT(e) = 1;
      d.DLODE(e) = e;
      d.DLODV(3, e) = 1.0;
    }
  d.MATPRP(1, 1) = 1.092e7;
  d.MATPRP(2, 1) = 0.3;
  d.MATPRP(3, 1) = 0.01;
  // The boundary: w and the in-plane displacements held.
  int r = 0;
  auto hold = [&](int k) {
    ++r;
    d.NODF(r) = k;
    d.CODF(1, r) = d.CODF(2, r) = d.CODF(3, r) = 1;
  };
  for (int i = 0; i < wide; ++i) {
    hold(wideNode(0, i));
    hold(wideNode(n, i));
  }
  for (int j = 1; j < n; ++j) {
    hold(wideNode(j, 0));
    hold(wideNode(j, wide - 1));
  }
  for (int j = 0; j < n; ++j) {
    hold(narrowNode(j, 0));
    hold(narrowNode(j, narrow - 1));
  }
  return d;
}

}  // namespace quorl::bench
