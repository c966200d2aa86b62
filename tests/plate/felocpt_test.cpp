// Point location: Newton inversion of the element map with the full
// Jacobian, for elements of any orientation, points whose natural
// coordinate is tiny, points on shared sides and on the mesh boundary, and
// points outside the mesh reported to the caller.
#include <gtest/gtest.h>

#include <cmath>

#include "plate/element_lib.hpp"
#include "plate/felocpt.hpp"
#include "plate_test_support.hpp"

namespace quorl::plate {
namespace {

using test::MeshLayout;
using test::PlateRun;

// The map of a parallelogram is affine, so the first Newton step from the
// centre lands on the answer and the second confirms it.  The
// parallelogram (0, 0), (4, 0), (5, 2), (1, 2): x = 2.5 + 2 xi + 0.5 eta,
// y = 1 + eta, so (xi, eta) = (0.3, -0.4) is (2.9, 0.6).
TEST(Locate, ParallelogramInTwoSteps) {
  for (const int nn : {4, 8, 9}) {
    MeshLayout m;
    m.nnode = nn;
    m.corner = [](int i, int j) { return std::pair<double, double>(4.0 * i + 1.0 * j, 2.0 * j); };
    PlateRun run(m, test::controlOf(m));
    for (int k = 1; k <= nn; ++k)
      for (int i = 1; i <= 2; ++i) run.ctx.ELXY(i, k) = run.deck.NODXY(i, run.deck.ELNODE(k, 1));
    const Inversion r = invertMap(run.ctx, 2.9, 0.6);
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.steps, 2) << nn;
    EXPECT_NEAR(r.xi, 0.3, 1e-15);
    EXPECT_NEAR(r.eta, -0.4, 1e-15);
  }
}

// A distorted element: the point made from chosen (xi, eta) by the element's
// own map is found again.
TEST(Locate, DistortedElementRecoversTheNaturalCoordinates) {
  for (const int nn : {4, 8, 9}) {
    MeshLayout m;
    m.nnode = nn;
    m.corner = [](int i, int j) {
      const double x[2][2] = {{0.0, 0.5}, {3.0, 4.2}}, y[2][2] = {{0.0, 2.5}, {0.4, 3.1}};
      return std::pair<double, double>(x[i][j], y[i][j]);
    };
    PlateControl c = test::controlOf(m);
    PlateRun run(m, c);
    const double xi = -0.62, eta = 0.81;
    ASSERT_FALSE(SHAPE2D(run.ctx, xi, eta, nn));
    double X = 0, Y = 0;
    for (int k = 1; k <= nn; ++k) {
      X += run.ctx.SHPVAL(k) * run.deck.NODXY(1, run.deck.ELNODE(k, 1));
      Y += run.ctx.SHPVAL(k) * run.deck.NODXY(2, run.deck.ELNODE(k, 1));
    }
    Array2<double> pts(2, 1);
    pts(1, 1) = X;
    pts(2, 1) = Y;
    Array1<std::int32_t> pel(1);
    EXPECT_EQ(FELOCPT(run.ctx, 1, pts, pel, run.deck.ELNODE, run.deck.NODXY), 0);
    EXPECT_EQ(pel(1), 1);
    EXPECT_NEAR(pts(1, 1), xi, 1e-10);
    EXPECT_NEAR(pts(2, 1), eta, 1e-10);
  }
}

// An element numbered so that xi runs along x2 (corner 1 at (1, 0), corner
// 2 at (1, 1)): dx/dxi = 0 everywhere, the map still inverts: x = 0.5 -
// 0.5 eta, y = 0.5 + 0.5 xi, so (0.2, 0.9) is (xi, eta) = (0.8, 0.6).
TEST(Locate, ElementWhoseXiRunsAlongX2) {
  MeshLayout m;
  m.nnode = 4;
  m.corner = [](int i, int j) {
    const double x[2][2] = {{1.0, 0.0}, {1.0, 0.0}}, y[2][2] = {{0.0, 0.0}, {1.0, 1.0}};
    return std::pair<double, double>(x[i][j], y[i][j]);
  };
  PlateRun run(m, test::controlOf(m));
  Array2<double> pts(2, 1);
  pts(1, 1) = 0.2;
  pts(2, 1) = 0.9;
  Array1<std::int32_t> pel(1);
  EXPECT_EQ(FELOCPT(run.ctx, 1, pts, pel, run.deck.ELNODE, run.deck.NODXY), 0);
  EXPECT_EQ(pel(1), 1);
  EXPECT_NEAR(pts(1, 1), 0.8, 1e-15);
  EXPECT_NEAR(pts(2, 1), 0.6, 1e-15);
}

// A point whose xi is 1e-12: after the exact first step the next moves xi
// by about one rounding unit of the coordinates (1e-16), far below the
// absolute test but 1e-4 of xi itself, so a test relative to xi would never
// converge.  On a distorted element the iteration converges too.
TEST(Locate, TinyNaturalCoordinateIsLocated) {
  for (const bool distorted : {false, true}) {
    MeshLayout m;
    m.nnode = 8;
    m.corner = [distorted](int i, int j) {
      double x = 3.0 * i + 0.7 * j, y = 2.0 * j + 0.1 * i;
      if (distorted && i == 1 && j == 1) { x += 0.6; y += 0.3; }
      return std::pair<double, double>(x, y);
    };
    PlateRun run(m, test::controlOf(m));
    ASSERT_FALSE(SHAPE2D(run.ctx, 1e-12, 0.37, 8));
    double X = 0, Y = 0;
    for (int k = 1; k <= 8; ++k) {
      X += run.ctx.SHPVAL(k) * run.deck.NODXY(1, run.deck.ELNODE(k, 1));
      Y += run.ctx.SHPVAL(k) * run.deck.NODXY(2, run.deck.ELNODE(k, 1));
    }
    Array2<double> pts(2, 1);
    pts(1, 1) = X;
    pts(2, 1) = Y;
    Array1<std::int32_t> pel(1);
    EXPECT_EQ(FELOCPT(run.ctx, 1, pts, pel, run.deck.ELNODE, run.deck.NODXY), 0) << distorted;
    EXPECT_EQ(pel(1), 1);
    EXPECT_NEAR(pts(1, 1), 1e-12, 1e-14);
    EXPECT_NEAR(pts(2, 1), 0.37, 1e-12);
  }
}

// A 2 x 2 mesh of 0.1 x 0.3 rectangles (coordinates that are not exact in
// binary).  A point on the side shared by elements 1 and 2 goes to element 1
// (xi = 1 there); the shared centre node to element 1 (corner 3); points on
// the outer boundary and at the mesh corners are inside; a point just off
// the mesh and one far away are in no element and keep their coordinates.
TEST(Locate, SharedSidesGoToTheLowerElementAndBoundaryPointsAreIn) {
  MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = 8;
  m.corner = [](int i, int j) { return std::pair<double, double>(0.1 * i, 0.3 * j); };
  PlateRun run(m, test::controlOf(m));
  struct Case {
    double X, Y;
    int element;
    double xi, eta;
  };
  const Case cases[] = {
      {0.1, 0.12, 1, 1.0, -0.2},   // shared side of elements 1 and 2
      {0.1, 0.3, 1, 1.0, 1.0},     // the centre node, shared by all four
      {0.2, 0.6, 4, 1.0, 1.0},     // the mesh's far corner
      {0.0, 0.0, 1, -1.0, -1.0},   // its first corner
      {0.15, 0.0, 2, 0.0, -1.0},   // the lower boundary
      {0.0, 0.45, 3, -1.0, 0.0},   // the left boundary
      {0.2, 0.21, 2, 1.0, 0.4},    // the right boundary
      {0.2 + 1e-6, 0.21, 0, 0, 0}, // just off it
      {5.0, 5.0, 0, 0, 0},
  };
  const int npts = static_cast<int>(std::size(cases));
  Array2<double> pts(2, npts);
  Array1<std::int32_t> pel(npts);
  for (int j = 1; j <= npts; ++j) {
    pts(1, j) = cases[j - 1].X;
    pts(2, j) = cases[j - 1].Y;
  }
  EXPECT_EQ(FELOCPT(run.ctx, npts, pts, pel, run.deck.ELNODE, run.deck.NODXY), 2);
  for (int j = 1; j <= npts; ++j) {
    const Case& c = cases[j - 1];
    EXPECT_EQ(pel(j), c.element) << "point " << j;
    if (c.element > 0) {
      EXPECT_NEAR(pts(1, j), c.xi, 1e-9) << "point " << j;
      EXPECT_NEAR(pts(2, j), c.eta, 1e-9) << "point " << j;
    } else {
      EXPECT_EQ(pts(1, j), c.X);
      EXPECT_EQ(pts(2, j), c.Y);
    }
  }
}

// The points are located before the mesh is checked: an element that names
// a node outside the mesh (0, or above NPOIN) holds no point, and the next
// element is tried.  Elements 1 and 2 of a strip share a side; with element
// 1 broken the point on that side goes to element 2.
TEST(Locate, ElementNamingANodeOutsideTheMeshHoldsNoPoint) {
  for (const int bad : {0, -3, 1000}) {
    MeshLayout m = test::rectangle(4, 2, 1.0, 1.0);
    m.nx = 2;
    PlateRun run(m, test::controlOf(m));
    run.deck.ELNODE(3, 1) = bad;
    Array2<double> pts(2, 2);
    pts(1, 1) = 1.0;
    pts(2, 1) = 0.5;
    pts(1, 2) = 0.5;
    pts(2, 2) = 0.5;
    Array1<std::int32_t> pel(2);
    EXPECT_EQ(FELOCPT(run.ctx, 2, pts, pel, run.deck.ELNODE, run.deck.NODXY), 1) << bad;
    EXPECT_EQ(pel(1), 2);
    EXPECT_NEAR(pts(1, 1), -1.0, 1e-15);
    EXPECT_EQ(pel(2), 0);
  }
}

// No points, or no elements: nothing located and nothing examined.
TEST(Locate, EmptyListsAndEmptyMesh) {
  MeshLayout m = test::rectangle(4, 2, 1.0, 1.0);
  PlateRun run(m, test::controlOf(m));
  Array2<double> none(2, 0);
  Array1<std::int32_t> nonePel(0);
  EXPECT_EQ(FELOCPT(run.ctx, 0, none, nonePel, run.deck.ELNODE, run.deck.NODXY), 0);

  PlateControl c = test::controlOf(m);
  c.NELEM = 0;
  PlateContext empty(c);
  Array2<double> pts(2, 1);
  pts(1, 1) = 0.5;
  pts(2, 1) = 0.5;
  Array1<std::int32_t> pel(1);
  pel(1) = 7;
  EXPECT_EQ(FELOCPT(empty, 1, pts, pel, run.deck.ELNODE, run.deck.NODXY), 1);
  EXPECT_EQ(pel(1), 0);
  EXPECT_EQ(pts(1, 1), 0.5);
}

}  // namespace
}  // namespace quorl::plate
