// Element stiffness: the polar moment and the drilling term, the zero-energy
// modes of the membrane and plate parts, patch tests of constant stress and
// constant moment, the linear springs (concentrated and distributed springs
// shared on the nodes' diagonals, nodal springs once per call, edge springs along a
// side), the internal forces, the layout of ESTORE and the pile-spring hook,
// and the faults of elements and records the mesh does not have.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plate/element_lib.hpp"
#include "plate/fedload.hpp"
#include "plate/festiff.hpp"
#include "plate_test_support.hpp"

namespace quorl::plate {
namespace {

using test::Matrix;
using test::MeshLayout;
using test::PlateRun;

// A rectangular element a x b: PMOM = Int (x^2 + y^2) dA about the centre =
// ab (a^2 + b^2) / 12, integrated exactly by 2 x 2 and 3 x 3 points.  The
// drilling stiffness Kd = PMOM G / t is shared equally among the nodes:
// Kd / NNODE on node k's theta_n diagonal, nothing off the diagonal and
// nothing coupling theta_n to the other components.  Every share is
// positive, where the shape functions at the last integration point (g, g)
// would give the corners 1, 2 and 4 of an 8-node element with 2 x 2 points
// negative ones (N_1 = -(1 - g)^2 (1 + 2g) / 4 < 0 there).
// a = 2, b = 1.5: PMOM = 3 * 6.25 / 12 = 1.5625; E = 1000, nu = 0.3:
// G = 384.615...; t = 0.1: Kd = 6009.615...
TEST(Drilling, PolarMomentOfTheRectangleSharedEquallyAmongTheNodes) {
  const double a = 2.0, b = 1.5;
  const double pmom = a * b * (a * a + b * b) / 12.0;
  const double kd = pmom * (0.5 * 1000.0 / 1.3) / 0.1;
  for (const int nn : {4, 8, 9})
    for (const int ng : {2, 3}) {
      const MeshLayout m = test::rectangle(nn, ng, a, b);
      PlateRun run(m, test::controlOf(m));
      ASSERT_FALSE(run.stiffness());
      EXPECT_NEAR(run.ctx.PMOM, pmom, 1e-6 * pmom) << nn << " nodes, " << ng << " points";
      const Matrix k = run.elementMatrix(1);
      double sum = 0.0;
      for (int i = 0; i < 6 * nn; ++i)
        for (int j = 0; j < 6 * nn; ++j) {
          const bool di = i % 6 == 5, dj = j % 6 == 5;
          if (di && dj && i == j) {
            EXPECT_NEAR(k[i][j], kd / nn, 1e-6 * kd) << nn << " nodes, " << ng << " points, variable " << i + 1;
            sum += k[i][j];
          } else if (di || dj) {
            EXPECT_EQ(k[i][j], 0.0) << i + 1 << ", " << j + 1;
          }
        }
      EXPECT_NEAR(sum, kd, 1e-6 * kd);
    }
}

// Membrane and plate terms do not couple: the element is flat.
TEST(ElementMatrix, MembraneAndPlateDoNotCouple) {
  MeshLayout m = test::rectangle(8, 2, 2.0, 1.0);
  m.corner = [](int i, int j) { return std::pair<double, double>(i * 2.0 + 0.3 * j, j * 1.0 + 0.2 * i); };
  PlateRun run(m, test::controlOf(m));
  ASSERT_FALSE(run.stiffness());
  const Matrix k = run.elementMatrix(1);
  EXPECT_LT(test::asymmetry(k), 1e-14);
  for (int i = 0; i < 48; ++i)
    for (int j = 0; j < 48; ++j)
      if ((i % 6 < 2) != (j % 6 < 2) && i % 6 != 5 && j % 6 != 5) {
        EXPECT_EQ(k[i][j], 0.0) << i + 1 << ", " << j + 1;
      }
}

// Zero-energy modes of one rectangular element.  The rigid motions are 3 in
// the membrane (u1, u2 and the in-plane rotation) and 3 in the plate (w, and
// the two tilts w = x, theta1 = 1 and w = y, theta2 = 1).  With 2 x 2
// points the rank is at most 4 points times 3 (membrane) or 5 (plate)
// strains: Q8 has 16 - 12 = 4 membrane and 24 - 20 = 4 plate modes (one
// spurious each), Q9 18 - 12 = 6 and 27 - 20 = 7 (three and four spurious);
// Q4 is fully ranked with 2 x 2 points, and all three with 3 x 3.
TEST(ElementMatrix, ZeroEnergyModes) {
  struct Case {
    int nnode, ngaus, membrane, plate;
  };
  const Case cases[] = {{4, 2, 3, 3}, {8, 2, 4, 4}, {9, 2, 6, 7}, {4, 3, 3, 3}, {8, 3, 3, 3}, {9, 3, 3, 3}};
  for (const Case& c : cases) {
    MeshLayout m = test::rectangle(c.nnode, c.ngaus, 2.0, 1.5);
    m.t = 0.3;  // bending and shear stiffness of comparable size
    PlateRun run(m, test::controlOf(m));
    ASSERT_FALSE(run.stiffness());
    const Matrix k = run.elementMatrix(1);
    EXPECT_EQ(test::zeroModes(test::part(k, {1, 2})), c.membrane) << c.nnode << " nodes, " << c.ngaus << " points";
    EXPECT_EQ(test::zeroModes(test::part(k, {3, 4, 5})), c.plate) << c.nnode << " nodes, " << c.ngaus << " points";
    // The drilling part is positive definite: equal shares Kd / NNODE.
    for (const double ev : test::eigenvalues(test::part(k, {6}))) EXPECT_GT(ev, 0.0);
  }
}

// A 2 x 2 patch around an interior point moved off the middle: straight-
// sided, distorted elements.
MeshLayout distortedPatch(int nnode) {
  MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = nnode;
  m.ngaus = 2;
  m.corner = [](int i, int j) {
    double x = 2.0 * i, y = 1.5 * j;
    if (i == 1 && j == 1) { x += 0.37; y -= 0.21; }
    if (i == 2 && j == 1) x += 0.15;
    if (i == 1 && j == 2) y += 0.1;
    return std::pair<double, double>(x, y);
  };
  return m;
}

// A 2 x 2 patch of parallelograms (sides along x1 and along (0.4, 1.5)).
MeshLayout parallelogramPatch(int nnode) {
  MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = nnode;
  m.ngaus = 2;
  m.t = 0.2;
  m.corner = [](int i, int j) { return std::pair<double, double>(2.0 * i + 0.4 * j, 1.5 * j); };
  return m;
}

bool interior(const MeshLayout& m, int n) {
  const int fi = (n - 1) % (2 * m.nx + 1), fj = (n - 1) / (2 * m.nx + 1);
  return fi > 0 && fi < 2 * m.nx && fj > 0 && fj < 2 * m.ny;
}

// The stress resultants at every integration point from the element's
// records: column j of the stored DBM / DBP times element variable j.
std::vector<double> membraneStress(const PlateRun& run, int e, int igp) {
  std::vector<double> s(3, 0.0);
  for (int k = 1; k <= run.deck.c.NNODE; ++k) {
    const int n = run.deck.ELNODE(k, e);
    for (int a = 1; a <= 2; ++a)
      for (int i = 1; i <= 3; ++i) s[i - 1] += run.ctx.record(e).DBMSTO(i, 2 * (k - 1) + a, igp) * run.ASDIS(a, n);
  }
  return s;
}
std::vector<double> plateResultants(const PlateRun& run, int e, int igp) {
  std::vector<double> s(5, 0.0);
  for (int k = 1; k <= run.deck.c.NNODE; ++k) {
    const int n = run.deck.ELNODE(k, e);
    for (int a = 1; a <= 3; ++a)
      for (int i = 1; i <= 5; ++i) s[i - 1] += run.ctx.record(e).DBPSTO(i, 3 * (k - 1) + a, igp) * run.ASDIS(2 + a, n);
  }
  return s;
}

// Membrane patch test: u1 = 0.01 + 0.002 x - 0.003 y, u2 = -0.02 + 0.004 x
// + 0.001 y gives e1 = 0.002, e2 = 0.001, g12 = -0.003 + 0.004 = 0.001 in
// every element, so every integration point carries DM e exactly and the
// internal forces at the interior nodes balance (zero).
TEST(PatchTest, LinearMembraneFieldGivesExactConstantStress) {
  for (const int nn : {4, 8, 9}) {
    const MeshLayout m = distortedPatch(nn);
    PlateRun run(m, test::controlOf(m));
    for (int n = 1; n <= run.deck.c.NPOIN; ++n) {
      const double x = run.deck.NODXY(1, n), y = run.deck.NODXY(2, n);
      run.ASDIS(1, n) = 0.01 + 0.002 * x - 0.003 * y;
      run.ASDIS(2, n) = -0.02 + 0.004 * x + 0.001 * y;
    }
    ASSERT_FALSE(run.stiffness());
    const double C = 1000.0 / (1.0 - 0.09);
    const double expect[3] = {C * (0.002 + 0.3 * 0.001), C * (0.001 + 0.3 * 0.002), C * 0.35 * 0.001};
    for (int e = 1; e <= 4; ++e)
      for (int igp = 1; igp <= 4; ++igp) {
        const auto s = membraneStress(run, e, igp);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], expect[i], 1e-12) << nn << " nodes, element " << e << " point " << igp;
      }
    Array1<double> gv(6 * run.deck.c.NPOIN);
    FEASSEM(run.ERESID, gv, run.deck);
    for (int n = 1; n <= run.deck.c.NPOIN; ++n) {
      if (!interior(m, n)) continue;
      // Forces of about sigma t L = 0.25 cancel; the single-precision
      // abscissae integrate the quadratic terms of the 8- and 9-node
      // functions to about 4e-8 of their size, which leaves 1e-10.
      for (int d = 1; d <= 6; ++d) EXPECT_NEAR(gv(6 * (n - 1) + d), 0.0, 1e-9) << nn << " nodes, node " << n << " dof " << d;
    }
  }
}

// Plate patch test on parallelograms: w = 0.3 + 0.1 x - 0.2 y + a x^2 +
// b xy + c y^2 with theta = grad w (theta1 = 0.1 + 2a x + b y, theta2 =
// -0.2 + b x + 2c y) has no transverse shear and constant curvatures k1 =
// -2a, k2 = -2c, k12 = -2b.  The 8- and 9-node elements hold this w
// exactly: moments DP k and zero shear at every point, and the interior
// nodes balance.  The 4-node element holds theta exactly (moments) but not
// the quadratic w.
TEST(PatchTest, QuadraticDeflectionGivesConstantMomentsAndNoShear) {
  const double a = 0.05, b = -0.03, c = 0.02;
  for (const int nn : {4, 8, 9}) {
    const MeshLayout m = parallelogramPatch(nn);
    PlateRun run(m, test::controlOf(m));
    for (int n = 1; n <= run.deck.c.NPOIN; ++n) {
      const double x = run.deck.NODXY(1, n), y = run.deck.NODXY(2, n);
      run.ASDIS(3, n) = 0.3 + 0.1 * x - 0.2 * y + a * x * x + b * x * y + c * y * y;
      run.ASDIS(4, n) = 0.1 + 2 * a * x + b * y;
      run.ASDIS(5, n) = -0.2 + b * x + 2 * c * y;
    }
    ASSERT_FALSE(run.stiffness());
    const double D = 1000.0 * 0.008 / (12.0 * 0.91);
    const double k1 = -2 * a, k2 = -2 * c, k12 = -2 * b;
    const double expect[3] = {D * (k1 + 0.3 * k2), D * (k2 + 0.3 * k1), D * 0.35 * k12};
    for (int e = 1; e <= 4; ++e)
      for (int igp = 1; igp <= 4; ++igp) {
        const auto s = plateResultants(run, e, igp);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], expect[i], 1e-12) << nn << " nodes, element " << e;
        if (nn > 4) {
          EXPECT_NEAR(s[3], 0.0, 1e-12) << nn << " nodes, element " << e;
          EXPECT_NEAR(s[4], 0.0, 1e-12) << nn << " nodes, element " << e;
        }
      }
    if (nn == 4) continue;
    Array1<double> gv(6 * run.deck.c.NPOIN);
    FEASSEM(run.ERESID, gv, run.deck);
    for (int n = 1; n <= run.deck.c.NPOIN; ++n) {
      if (!interior(m, n)) continue;
      for (int d = 3; d <= 5; ++d) EXPECT_NEAR(gv(6 * (n - 1) + d), 0.0, 1e-9) << nn << " nodes, node " << n;
    }
  }
}

// The integration points of a rectangle a x b with 2 x 2 points lie at
// the centre +- a/(2 sqrt 3), +- b/(2 sqrt 3), xi outer and eta inner, and
// the element's record keeps them.
TEST(ElementMatrix, RecordKeepsTheIntegrationPoints) {
  const double a = 2.0, b = 1.5;
  const MeshLayout m = test::rectangle(8, 2, a, b);
  PlateRun run(m, test::controlOf(m));
  ASSERT_FALSE(run.stiffness());
  const double g = 0.5773502588272095;
  const double xi[4] = {-g, -g, g, g}, eta[4] = {-g, g, -g, g};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_NEAR(run.ctx.record(1).GPXY(1, p), a / 2 * (1 + xi[p - 1]), 1e-15);
    EXPECT_NEAR(run.ctx.record(1).GPXY(2, p), b / 2 * (1 + eta[p - 1]), 1e-15);
  }
}

// Internal forces: ERESID -= K U for the total displacement ASDIS + TSDIS;
// with no displacement ERESID is left as it was.
TEST(ElementMatrix, ResidualIsMinusStiffnessTimesTotalDisplacement) {
  const MeshLayout m = distortedPatch(8);
  PlateRun run(m, test::controlOf(m));
  for (int n = 1; n <= run.deck.c.NPOIN; ++n)
    for (int d = 1; d <= 6; ++d) {
      run.ASDIS(d, n) = std::sin(0.7 * n + d);
      run.TSDIS(d, n) = 0.1 * std::cos(1.3 * n - d);
    }
  ASSERT_FALSE(run.stiffness());
  for (int e = 1; e <= 4; ++e) {
    const Matrix k = run.elementMatrix(e);
    for (int i = 1; i <= 48; ++i) {
      double s = 0.0;
      for (int j = 1; j <= 48; ++j) {
        const int n = run.deck.ELNODE((j - 1) / 6 + 1, e), d = (j - 1) % 6 + 1;
        s += k[i - 1][j - 1] * (run.ASDIS(d, n) + run.TSDIS(d, n));
      }
      EXPECT_NEAR(run.ERESID(i, e), -s, 1e-9 * (1.0 + std::fabs(s)));
    }
  }
  run.ASDIS.fill(0.0);
  run.TSDIS.fill(0.0);
  run.ERESID.fill(2.5);
  ASSERT_FALSE(FESTIFF(run.ctx, run.deck, run.ASDIS, run.TSDIS, run.ERESID, run.ESTORE, nullptr));
  for (int e = 1; e <= 4; ++e)
    for (int i = 1; i <= 48; ++i) EXPECT_EQ(run.ERESID(i, e), 2.5);
}

// The difference of two element passes, with and without a spring: the
// spring's own matrix and its own residual.
struct SpringEffect {
  Matrix k;
  std::vector<double> r;
};
SpringEffect effect(PlateRun& with, PlateRun& without, int e) {
  EXPECT_FALSE(with.stiffness());
  EXPECT_FALSE(without.stiffness());
  const Matrix a = with.elementMatrix(e), b = without.elementMatrix(e);
  SpringEffect s{test::zeros(static_cast<int>(a.size())), std::vector<double>(a.size(), 0.0)};
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < a.size(); ++j) s.k[i][j] = a[i][j] - b[i][j];
    s.r[i] = with.ERESID(static_cast<int>(i) + 1, e) - without.ERESID(static_cast<int>(i) + 1, e);
  }
  return s;
}

// A concentrated spring v on w at the centre of an 8-node element is
// shared among the nodes by the shape functions there (N = -1/4 at the
// corners, 1/2 at the mid-sides), each share on the node's own w diagonal:
// -v/4 at the corners, v/2 at the mid-sides, nothing off the diagonal, the
// shares summing to v.  Each node's force is its share times its own
// deflection: with w = 2 at the corners and 1 at the mid-sides, v/4 * 2 =
// 250 at the corners and -v/2 * 1 = -250 at the mid-sides.
TEST(Springs, ConcentratedSpringIsSharedOnTheNodesDiagonals) {
  const double v = 500.0;
  MeshLayout m = test::rectangle(8, 2, 2.0, 1.5);
  PlateControl c = test::controlOf(m);
  PlateRun without(m, c);
  c.NCSTI = 1;
  PlateRun with(m, c);
  with.deck.CSTIE(1) = 1;
  with.deck.CSTIXY(1, 1) = 0.0;
  with.deck.CSTIXY(2, 1) = 0.0;
  with.deck.CSTIV(3, 1) = v;
  for (PlateRun* run : {&with, &without})
    for (int k = 1; k <= 8; ++k) run->ASDIS(3, run->deck.ELNODE(k, 1)) = k <= 4 ? 2.0 : 1.0;
  const SpringEffect s = effect(with, without, 1);
  const double N[8] = {-0.25, -0.25, -0.25, -0.25, 0.5, 0.5, 0.5, 0.5};
  for (int i = 0; i < 48; ++i)
    for (int j = 0; j < 48; ++j) {
      const double expect = (i == j && i % 6 == 2) ? N[i / 6] * v : 0.0;
      EXPECT_NEAR(s.k[i][j], expect, 1e-9) << i + 1 << ", " << j + 1;
    }
  for (int i = 0; i < 48; ++i) {
    const double expect = i % 6 == 2 ? (i / 6 < 4 ? 250.0 : -250.0) : 0.0;
    EXPECT_NEAR(s.r[i], expect, 1e-9) << i + 1;
  }
}

// A uniform distributed spring v on one element is shared among the
// nodes by Int N_k dA, each share on the node's own diagonal: A/4 on each
// node of a 4-node rectangle; -A/12 at the corners and A/3 at the
// mid-sides of an 8-node one (integrated exactly by 2 x 2 points, to the
// single-precision abscissae); the shares sum to v A, and a uniform w meets
// the spring force v A w.
TEST(Springs, DistributedSpringIsSharedOnTheNodesDiagonals) {
  const double v = 36.0, a = 2.0, b = 1.5, A = a * b;
  for (const int nn : {4, 8}) {
    MeshLayout m = test::rectangle(nn, 2, a, b);
    PlateControl c = test::controlOf(m);
    PlateRun without(m, c);
    c.NDSTI = 1;
    PlateRun with(m, c);
    with.deck.DSTIE(1) = 1;
    with.deck.DSTIV(3, 1) = v;
    for (PlateRun* run : {&with, &without})
      for (int n = 1; n <= run->deck.c.NPOIN; ++n) run->ASDIS(3, n) = 0.01;  // a uniform w
    const SpringEffect s = effect(with, without, 1);
    double sum = 0.0;
    for (int i = 0; i < 6 * nn; ++i)
      for (int j = 0; j < 6 * nn; ++j) {
        if (i != j || i % 6 != 2) {
          EXPECT_NEAR(s.k[i][j], 0.0, 1e-12) << i + 1 << ", " << j + 1;
          continue;
        }
        const int k = i / 6 + 1;
        const double share = nn == 4 ? A / 4 : (k <= 4 ? -A / 12 : A / 3);
        EXPECT_NEAR(s.k[i][j], v * share, 1e-6) << nn << " nodes, node " << k;
        sum += s.k[i][j];
      }
    EXPECT_NEAR(sum, v * A, 1e-10);
    double force = 0.0;
    for (std::size_t i = 2; i < s.r.size(); i += 6) force += s.r[i];
    EXPECT_NEAR(force, -v * A * 0.01, 1e-12);
  }
}

// A nodal spring on the node shared by all four elements of a 2 x 2 patch
// (corner 3 of element 1) acts once, in element 1, on that node's diagonal,
// and a second pass gives the same matrices and residuals.
TEST(Springs, NodalSpringActsOnceInTheLowestElement) {
  const MeshLayout m = distortedPatch(8);
  PlateControl c = test::controlOf(m);
  c.NNSTI = 1;
  PlateRun run(m, c);
  const int centre = test::fineNode(m, 2, 2);
  run.deck.NSTIN(1) = centre;
  for (int d = 1; d <= 6; ++d) run.deck.NSTIV(d, 1) = 100.0 * d;
  for (int d = 1; d <= 6; ++d) run.ASDIS(d, centre) = 0.001 * d;
  PlateRun plain(m, test::controlOf(m));
  for (int d = 1; d <= 6; ++d) plain.ASDIS(d, centre) = 0.001 * d;
  const SpringEffect s1 = effect(run, plain, 1);
  ASSERT_EQ(run.deck.ELNODE(3, 1), centre);
  for (int i = 0; i < 48; ++i)
    for (int j = 0; j < 48; ++j) {
      const bool at = i == j && i / 6 == 2;
      EXPECT_NEAR(s1.k[i][j], at ? 100.0 * (i % 6 + 1) : 0.0, 1e-9) << i + 1 << ", " << j + 1;
    }
  for (int d = 1; d <= 6; ++d) EXPECT_NEAR(s1.r[12 + d - 1], -100.0 * d * 0.001 * d, 1e-15);
  for (int e = 2; e <= 4; ++e) {
    const SpringEffect se = effect(run, plain, e);
    for (const auto& row : se.k)
      for (const double x : row) EXPECT_NEAR(x, 0.0, 1e-9) << "element " << e;
  }
  EXPECT_EQ(run.deck.NSTIN(1), centre);
  const SpringEffect s2 = effect(run, plain, 1);
  EXPECT_EQ(s1.k, s2.k);
  EXPECT_EQ(s1.r, s2.r);
}

// An edge spring of uniform value kv on component d along a side of length
// L: kv Int N ds is kv L/6, 2L/3, L/6 at the first corner, mid-side node
// and second corner of an 8-node side, kv L/2 at each corner of a 4-node
// side.  Side 2 of the element runs from corner 2 (3, 0) to corner 3
// (6, 4): L = 5, the length factor |dx/dxi| = 5/2 at every point.
TEST(Springs, EdgeSpringIsLumpedAlongTheSide) {
  const double kv = 12.0, L = 5.0;
  for (const int nn : {4, 8, 9}) {
    MeshLayout m;
    m.nnode = nn;
    m.ngaus = 3;
    m.corner = [](int i, int j) {
      const double x[2][2] = {{0.0, 1.0}, {3.0, 6.0}}, y[2][2] = {{0.0, 3.0}, {0.0, 4.0}};
      return std::pair<double, double>(x[i][j], y[i][j]);
    };
    PlateControl c = test::controlOf(m);
    PlateRun without(m, c);
    c.NESTI = 1;
    PlateRun with(m, c);
    with.deck.ESTII(1, 1) = 1;
    with.deck.ESTII(2, 1) = 2;
    with.deck.ESTII(3, 1) = 4;
    for (int i = 1; i <= 3; ++i) with.deck.ESTIV(i, 1) = kv;
    const SpringEffect s = effect(with, without, 1);
    const double corner = nn > 4 ? L / 6 : L / 2;
    for (int i = 0; i < 6 * nn; ++i)
      for (int j = 0; j < 6 * nn; ++j) {
        double expect = 0.0;
        if (i == j && i % 6 == 3) {
          const int k = i / 6 + 1;
          if (k == 2 || k == 3) expect = kv * corner;
          if (k == 6 && nn > 4) expect = kv * 2 * L / 3;
        }
        EXPECT_NEAR(s.k[i][j], expect, 1e-5) << nn << " nodes: " << i + 1 << ", " << j + 1;
      }
  }
}

// A pile-spring hook that adds one unsymmetric term to element 1: ESTORE
// holds ELK row after row (ELK(1, 2) at position 2, ELK(2, 1) at position
// NEVAB + 1).  The hook is called only when the deck puts piles at its pile
// points.
class MarkingPiles : public PileSprings {
 public:
  int calls = 0;
  Fault addToElement(PlateContext& ctx, const PlateDeck&, int e, Array2<double>&) override {
    ++calls;
    if (e == 1) ctx.ELK(1, 2) += 7.0;
    return {};
  }
};

TEST(ElementMatrix, StoredRowAfterRowAndThePileHook) {
  const MeshLayout m = test::rectangle(4, 2, 2.0, 1.0);
  PlateControl c = test::controlOf(m);
  c.NCTSTI = 1;
  PlateRun run(m, c);
  MarkingPiles piles;
  ASSERT_FALSE(run.stiffness(&piles));
  EXPECT_EQ(piles.calls, 0);  // KPILRES = 0
  const double sym = run.ESTORE(2, 1);
  run.deck.c.KPILRES = 1;
  ASSERT_FALSE(run.stiffness(&piles));
  EXPECT_EQ(piles.calls, 1);
  EXPECT_EQ(run.ESTORE(2, 1), sym + 7.0);
  EXPECT_EQ(run.ESTORE(24 + 1, 1), sym);
}

// The elastic parts kept from the first pass of a run give every later pass,
// at other displacements, the matrices, residuals and records a fresh
// forming gives, bit for bit, with every kind of spring re-forming the
// element's points on top (distributed springs read the node coordinates
// the element matrix leaves), also for a plate without thickness.
TEST(ElementMatrix, KeptElasticPartsGiveEveryPassWhatAFreshFormingGives) {
  struct Mesh {
    int nnode, ngaus;
    double thickness;
  };
  for (const Mesh mesh : {Mesh{4, 2, 0.1}, Mesh{8, 3, 0.1}, Mesh{9, 3, 0.1}, Mesh{8, 2, 0.0}}) {
    MeshLayout m = distortedPatch(mesh.nnode);
    m.ngaus = mesh.ngaus;
    PlateControl c = test::controlOf(m);
    c.NNSTI = c.NDSTI = c.NCSTI = c.NESTI = 1;
    PlateRun kept(m, c), fresh(m, c);
    for (PlateRun* run : {&kept, &fresh}) {
      run->deck.MATPRP(3, 1) = mesh.thickness;
      run->deck.NSTIN(1) = run->deck.ELNODE(3, 2);
      for (int d = 1; d <= 6; ++d) run->deck.NSTIV(d, 1) = 50.0 * d;
      run->deck.DSTIE(1) = 2;
      run->deck.DSTIV(3, 1) = 36.0;
      run->deck.CSTIE(1) = 3;
      run->deck.CSTIXY(1, 1) = 0.25;
      run->deck.CSTIXY(2, 1) = -0.4;
      run->deck.CSTIV(1, 1) = 700.0;
      run->deck.ESTII(1, 1) = 4;
      run->deck.ESTII(2, 1) = 2;
      run->deck.ESTII(3, 1) = 3;
      for (int i = 1; i <= 3; ++i) run->deck.ESTIV(i, 1) = 12.0 * i;
    }
    ElasticMatrices parts(c.NELEM);
    for (int pass = 1; pass <= 3; ++pass) {
      for (PlateRun* run : {&kept, &fresh}) {
        for (int n = 1; n <= c.NPOIN; ++n)
          for (int d = 1; d <= 6; ++d) {
            run->ASDIS(d, n) = 1e-3 * std::sin(0.7 * n + d + pass);
            run->TSDIS(d, n) = 1e-4 * std::cos(1.3 * n - d * pass);
          }
        run->ERESID.fill(0.0);
      }
      ASSERT_FALSE(FESTIFF(kept.ctx, kept.deck, kept.ASDIS, kept.TSDIS, kept.ERESID, kept.ESTORE, nullptr, &parts));
      ASSERT_FALSE(FESTIFF(fresh.ctx, fresh.deck, fresh.ASDIS, fresh.TSDIS, fresh.ERESID, fresh.ESTORE, nullptr));
      const std::string at = std::to_string(mesh.nnode) + " nodes, " + std::to_string(mesh.ngaus) +
                             " points, thickness " + std::to_string(mesh.thickness) + ", pass " +
                             std::to_string(pass);
      for (int e = 1; e <= c.NELEM; ++e) {
        EXPECT_TRUE(parts.part(e).formed) << at;
        EXPECT_EQ(kept.elementMatrix(e), fresh.elementMatrix(e)) << at << ", element " << e;
        for (int i = 1; i <= c.NEVAB(); ++i) EXPECT_EQ(kept.ERESID(i, e), fresh.ERESID(i, e)) << at;
        const ElementRecord &a = kept.ctx.record(e), &b = fresh.ctx.record(e);
        for (int p = 1; p <= kMaxPoints; ++p) {
          for (int i = 1; i <= 2; ++i) EXPECT_EQ(a.GPXY(i, p), b.GPXY(i, p)) << at;
          for (int j = 1; j <= kMaxPlate; ++j)
            for (int i = 1; i <= 5; ++i) EXPECT_EQ(a.DBPSTO(i, j, p), b.DBPSTO(i, j, p)) << at;
          for (int j = 1; j <= kMaxMembrane; ++j)
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(a.DBMSTO(i, j, p), b.DBMSTO(i, j, p)) << at;
        }
      }
    }
  }
}

// An element whose corners run clockwise stops the pass with its number;
// so does a record naming what the mesh does not have.
TEST(Faults, ClockwiseElementAndRecordsOutsideTheMesh) {
  {
    MeshLayout m = distortedPatch(4);
    PlateRun run(m, test::controlOf(m));
    std::swap(run.deck.ELNODE(2, 3), run.deck.ELNODE(4, 3));
    const Fault f = run.stiffness();
    EXPECT_EQ(f.kind, FaultKind::NonPositiveJacobian);
    EXPECT_EQ(f.element, 3);
  }
  struct Case {
    RecordBlock block;
    int a, b, c;  // element or node, side, component
    FaultKind kind;
  };
  const MeshLayout m = distortedPatch(8);
  const int unused = test::fineNode(m, 1, 1);  // a centre point: in no 8-node element
  const Case cases[] = {
      {RecordBlock::NodalSpring, unused, 0, 0, FaultKind::RecordNode},
      {RecordBlock::NodalSpring, 0, 0, 0, FaultKind::RecordNode},
      {RecordBlock::DistributedSpring, 5, 0, 0, FaultKind::RecordElement},
      {RecordBlock::DistributedSpring, 0, 0, 0, FaultKind::RecordElement},
      {RecordBlock::ConcentratedSpring, 9, 0, 0, FaultKind::RecordElement},
      {RecordBlock::EdgeSpring, 5, 1, 3, FaultKind::RecordElement},
      {RecordBlock::EdgeSpring, 2, 5, 3, FaultKind::RecordSide},
      {RecordBlock::EdgeSpring, 2, 0, 3, FaultKind::RecordSide},
      {RecordBlock::EdgeSpring, 2, 1, 7, FaultKind::RecordComponent},
      {RecordBlock::EdgeSpring, 2, 1, 0, FaultKind::RecordComponent},
  };
  for (const Case& k : cases) {
    PlateControl c = test::controlOf(m);
    c.NNSTI = c.NDSTI = c.NCSTI = c.NESTI = 2;
    PlateRun run(m, c);
    // Valid records first; the second of the block under test is bad.
    for (int r = 1; r <= 2; ++r) {
      run.deck.NSTIN(r) = 1;
      run.deck.DSTIE(r) = 1;
      run.deck.CSTIE(r) = 1;
      run.deck.ESTII(1, r) = 1;
      run.deck.ESTII(2, r) = 1;
      run.deck.ESTII(3, r) = 3;
    }
    switch (k.block) {
      case RecordBlock::NodalSpring: run.deck.NSTIN(2) = k.a; break;
      case RecordBlock::DistributedSpring: run.deck.DSTIE(2) = k.a; break;
      case RecordBlock::ConcentratedSpring: run.deck.CSTIE(2) = k.a; break;
      default:
        run.deck.ESTII(1, 2) = k.a;
        run.deck.ESTII(2, 2) = k.b;
        run.deck.ESTII(3, 2) = k.c;
    }
    const Fault f = run.stiffness();
    EXPECT_EQ(f.kind, k.kind) << static_cast<int>(k.block) << " " << k.a;
    EXPECT_EQ(f.block, k.block);
    EXPECT_EQ(f.record, 2);
  }
}

// A concentrated spring whose point lies in no element (element 0) acts
// nowhere: the deck check of the plate run refuses such a deck.
TEST(Springs, UnlocatedConcentratedSpringActsNowhere) {
  const MeshLayout m = test::rectangle(8, 2, 2.0, 1.0);
  PlateControl c = test::controlOf(m);
  c.NCSTI = 1;
  PlateRun run(m, c);
  run.deck.CSTIE(1) = 0;
  run.deck.CSTIV(3, 1) = 1e6;
  PlateRun plain(m, test::controlOf(m));
  const SpringEffect s = effect(run, plain, 1);
  for (const auto& row : s.k)
    for (const double x : row) EXPECT_EQ(x, 0.0);
}

}  // namespace
}  // namespace quorl::plate
