// Small plate meshes and the dense linear algebra the plate tests check
// against: structured meshes of 4-, 8- and 9-node elements with any corner
// positions, the element matrices of ESTORE read back, the eigenvalues of a
// symmetric matrix (Jacobi rotations) and a direct solve of the assembled
// equations with some variables held at zero.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "plate/deck.hpp"
#include "plate/element_lib.hpp"
#include "plate/festiff.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate::test {

using Matrix = std::vector<std::vector<double>>;

inline Matrix zeros(int n) { return Matrix(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0)); }

// A structured mesh of nx x ny elements.  The corner points of the mesh
// (i = 0..nx, j = 0..ny) sit where corner(i, j) puts them; the mid-side
// nodes at the middle of each straight side and the centre nodes at the
// mean of the element's corners, so every element is straight-sided and
// its map is the bilinear map of its corners.  Nodes are numbered on the
// fine grid of (2 nx + 1) x (2 ny + 1) points row after row, so the
// numbering is the same for every node count; a 4-node mesh leaves the
// mid-side and centre points unused (they lie in no element), an 8-node
// mesh the centres.  Element e = j * nx + i + 1 covers cell (i, j).
struct MeshLayout {
  int nx = 1;
  int ny = 1;
  int nnode = 8;
  int ngaus = 2;
  double E = 1000.0;
  double nu = 0.3;
  double t = 0.1;
  std::function<std::pair<double, double>(int, int)> corner;
};

inline int fineNode(const MeshLayout& m, int fi, int fj) { return fj * (2 * m.nx + 1) + fi + 1; }

// Element e's nodes on the fine grid, in the element's node order.
inline std::vector<std::pair<int, int>> elementFinePoints(int i, int j) {
  const int i0 = 2 * i, j0 = 2 * j;
  return {{i0, j0},     {i0 + 2, j0},     {i0 + 2, j0 + 2}, {i0, j0 + 2},    {i0 + 1, j0},
          {i0 + 2, j0 + 1}, {i0 + 1, j0 + 2}, {i0, j0 + 1},     {i0 + 1, j0 + 1}};
}

inline PlateControl controlOf(const MeshLayout& m) {
  PlateControl c;
  c.NPOIN = (2 * m.nx + 1) * (2 * m.ny + 1);
  c.NELEM = m.nx * m.ny;
  c.NMATS = 1;
  c.NNODE = m.nnode;
  c.NGAUS = m.ngaus;
  c.TINI = 0.0;
  c.TEND = 1.0;
  return c;
}

// The deck of the mesh; the counts of the load and spring blocks come from
// the control values given (sized by the caller before the call).
inline void fillMesh(const MeshLayout& m, PlateDeck& deck) {
  for (int fj = 0; fj <= 2 * m.ny; ++fj)
    for (int fi = 0; fi <= 2 * m.nx; ++fi) {
      // The point's position: a corner, the middle of a side, or a centre.
      const int i0 = fi / 2, j0 = fj / 2;
      const bool ci = fi % 2 == 0, cj = fj % 2 == 0;
      double x = 0.0, y = 0.0;
      auto add = [&](int i, int j, double w) {
        const auto p = m.corner(i, j);
        x += w * p.first;
        y += w * p.second;
      };
      if (ci && cj) add(i0, j0, 1.0);
      else if (!ci && cj) { add(i0, j0, 0.5); add(i0 + 1, j0, 0.5); }
      else if (ci && !cj) { add(i0, j0, 0.5); add(i0, j0 + 1, 0.5); }
      else { add(i0, j0, 0.25); add(i0 + 1, j0, 0.25); add(i0 + 1, j0 + 1, 0.25); add(i0, j0 + 1, 0.25); }
      const int n = fineNode(m, fi, fj);
      deck.NODXY(1, n) = x;
      deck.NODXY(2, n) = y;
      deck.NODLAB(n) = n;
    }
  for (int j = 0; j < m.ny; ++j)
    for (int i = 0; i < m.nx; ++i) {
      const int e = j * m.nx + i + 1;
      const auto pts = elementFinePoints(i, j);
      for (int k = 1; k <= m.nnode; ++k)
        deck.ELNODE(k, e) = fineNode(m, pts[static_cast<std::size_t>(k - 1)].first, pts[static_cast<std::size_t>(k - 1)].second);
      deck.ELELAB(e) = e;
      deck.ELMAT(e) = 1;
    }
  deck.MATPRP(1, 1) = m.E;
  deck.MATPRP(2, 1) = m.nu;
  deck.MATPRP(3, 1) = m.t;
}

// A rectangle a x b of one element, corner 1 at the origin.
inline MeshLayout rectangle(int nnode, int ngaus, double a, double b) {
  MeshLayout m;
  m.nnode = nnode;
  m.ngaus = ngaus;
  m.corner = [a, b](int i, int j) { return std::pair<double, double>(i * a, j * b); };
  return m;
}

// A plate run on the mesh: its deck, its context with the Gauss points set
// up, and the solution arrays of one element pass.
struct PlateRun {
  PlateDeck deck;
  PlateContext ctx;
  Array2<double> ASDIS, TSDIS, ERESID, ESTORE;

  PlateRun(const MeshLayout& m, const PlateControl& c)
      : deck(c),
        ctx(c),
        ASDIS(6, c.NPOIN),
        TSDIS(6, c.NPOIN),
        ERESID(c.NEVAB(), c.NELEM),
        ESTORE(c.NEVAB() * c.NEVAB(), c.NELEM) {
    fillMesh(m, deck);
    EXPECT_FALSE(GAUSPT(ctx));
  }

  Fault stiffness(PileSprings* piles = nullptr) {
    ERESID.fill(0.0);
    return FESTIFF(ctx, deck, ASDIS, TSDIS, ERESID, ESTORE, piles);
  }

  // Element e's matrix, read back from its column of ESTORE (row after row).
  Matrix elementMatrix(int e) const {
    const int nev = deck.c.NEVAB();
    Matrix k = zeros(nev);
    for (int i = 1; i <= nev; ++i)
      for (int j = 1; j <= nev; ++j)
        k[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = ESTORE((i - 1) * nev + j, e);
    return k;
  }

  // The assembled matrix over all NPOIN * 6 global variables.
  Matrix assembled() const {
    const int nev = deck.c.NEVAB();
    Matrix K = zeros(6 * deck.c.NPOIN);
    for (int e = 1; e <= deck.c.NELEM; ++e)
      for (int i = 1; i <= nev; ++i)
        for (int j = 1; j <= nev; ++j) {
          const int gi = 6 * (deck.ELNODE((i - 1) / 6 + 1, e) - 1) + (i - 1) % 6;
          const int gj = 6 * (deck.ELNODE((j - 1) / 6 + 1, e) - 1) + (j - 1) % 6;
          K[static_cast<std::size_t>(gi)][static_cast<std::size_t>(gj)] += ESTORE((i - 1) * nev + j, e);
        }
    return K;
  }
};

// The rows and columns of a matrix for the element variables whose
// component (1..6) is in comps: the membrane part {1, 2} or the plate part
// {3, 4, 5} of an element matrix.
inline Matrix part(const Matrix& k, std::initializer_list<int> comps) {
  std::vector<std::size_t> idx;
  for (std::size_t i = 0; i < k.size(); ++i)
    if (std::find(comps.begin(), comps.end(), static_cast<int>(i % 6) + 1) != comps.end()) idx.push_back(i);
  Matrix p(idx.size(), std::vector<double>(idx.size(), 0.0));
  for (std::size_t a = 0; a < idx.size(); ++a)
    for (std::size_t b = 0; b < idx.size(); ++b) p[a][b] = k[idx[a]][idx[b]];
  return p;
}

inline double asymmetry(const Matrix& k) {
  double worst = 0.0, scale = 0.0;
  for (std::size_t i = 0; i < k.size(); ++i)
    for (std::size_t j = 0; j < k.size(); ++j) {
      worst = std::max(worst, std::fabs(k[i][j] - k[j][i]));
      scale = std::max(scale, std::fabs(k[i][j]));
    }
  return scale > 0.0 ? worst / scale : 0.0;
}

// Eigenvalues of a symmetric matrix by cyclic Jacobi rotations, ascending.
inline std::vector<double> eigenvalues(Matrix a) {
  const std::size_t n = a.size();
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) off += a[p][q] * a[p][q];
    if (off < 1e-300) break;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (std::size_t k = 0; k < n; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
  }
  std::vector<double> ev(n);
  for (std::size_t i = 0; i < n; ++i) ev[i] = a[i][i];
  std::sort(ev.begin(), ev.end());
  return ev;
}

// The number of eigenvalues below 1e-9 of the largest in magnitude.
inline int zeroModes(const Matrix& k) {
  const auto ev = eigenvalues(k);
  const double big = std::max(std::fabs(ev.front()), std::fabs(ev.back()));
  return static_cast<int>(std::count_if(ev.begin(), ev.end(), [big](double v) { return std::fabs(v) < 1e-9 * big; }));
}

// Solves K u = f with the variables of held[] at zero, by Gaussian
// elimination with partial pivoting on the free variables.
inline std::vector<double> solve(const Matrix& K, const std::vector<double>& f, const std::vector<bool>& held) {
  const std::size_t n = K.size();
  std::vector<std::size_t> freeVar;
  for (std::size_t i = 0; i < n; ++i)
    if (!held[i]) freeVar.push_back(i);
  const std::size_t m = freeVar.size();
  Matrix a(m, std::vector<double>(m + 1, 0.0));
  for (std::size_t r = 0; r < m; ++r) {
    for (std::size_t c = 0; c < m; ++c) a[r][c] = K[freeVar[r]][freeVar[c]];
    a[r][m] = f[freeVar[r]];
  }
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t piv = c;
    for (std::size_t r = c + 1; r < m; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    std::swap(a[c], a[piv]);
    for (std::size_t r = c + 1; r < m; ++r) {
      const double factor = a[r][c] / a[c][c];
      if (factor == 0.0) continue;
      for (std::size_t k = c; k <= m; ++k) a[r][k] -= factor * a[c][k];
    }
  }
  std::vector<double> x(m, 0.0);
  for (std::size_t r = m; r-- > 0;) {
    double s = a[r][m];
    for (std::size_t k = r + 1; k < m; ++k) s -= a[r][k] * x[k];
    x[r] = s / a[r][r];
  }
  std::vector<double> u(n, 0.0);
  for (std::size_t r = 0; r < m; ++r) u[freeVar[r]] = x[r];
  return u;
}

// Global variable of component d (1..6) of node n.
inline std::size_t var(int n, int d) { return static_cast<std::size_t>(6 * (n - 1) + d - 1); }

}  // namespace quorl::plate::test
