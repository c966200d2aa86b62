// Whole plates solved from the element matrices and loads (assembled and
// solved directly here): a cantilever strip against beam theory with
// transverse shear, and plates resting on springs, whose answers follow
// from equilibrium and symmetry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plate/fedload.hpp"
#include "plate/felocpt.hpp"
#include "plate/festiff.hpp"
#include "plate_test_support.hpp"

namespace quorl::plate {
namespace {

using test::MeshLayout;
using test::PlateRun;
using test::var;

// The assembled right-hand side of the loads at full load (no
// displacement, so the element pass adds nothing of its own).
std::vector<double> loadVector(PlateRun& run) {
  EXPECT_FALSE(run.stiffness());
  EXPECT_FALSE(FEDLOAD(run.ctx, run.deck, run.deck.c.TEND, run.ERESID));
  Array1<double> gv(6 * run.deck.c.NPOIN);
  FEASSEM(run.ERESID, gv, run.deck);
  std::vector<double> f(static_cast<std::size_t>(gv.size()));
  for (int i = 1; i <= gv.size(); ++i) f[static_cast<std::size_t>(i - 1)] = gv(i);
  return f;
}

// Every variable of a node that lies in no element is held (its row is
// empty).
std::vector<bool> heldUnused(const PlateRun& run) {
  std::vector<bool> held(static_cast<std::size_t>(6 * run.deck.c.NPOIN), true);
  for (int e = 1; e <= run.deck.c.NELEM; ++e)
    for (int k = 1; k <= run.deck.c.NNODE; ++k)
      for (int d = 1; d <= 6; ++d) held[var(run.deck.ELNODE(k, e), d)] = false;
  return held;
}

// A strip of length L = 10 along x1, width b = 1, thickness t = 0.25,
// E = 1000, nu = 0 (no transverse coupling: beam behaviour), clamped at
// x1 = 0 and loaded by P = 1 as a uniform edge load P/b on the free end.
// Beam theory with shear: EI = E b t^3 / 12 = 1.30208..., the element's
// shear stiffness kGA = E t b / (2.4 (1 + nu)) = 104.1666...; tip deflection
// P L^3 / (3 EI) + P L / kGA = 256 + 0.096 = 256.096, tip rotation
// P L^2 / (2 EI) = 38.4, and the bending moment per width P (L - x1) / b.
struct Cantilever {
  double tip = 0.0, slope = 0.0;
  double worstMoment = 0.0;  // largest relative error of |M1| at the points
};
Cantilever cantilever(int nx, double edgeSpring) {
  MeshLayout m;
  m.nx = nx;
  m.ny = 1;
  m.nnode = 8;
  m.ngaus = 2;
  m.E = 1000.0;
  m.nu = 0.0;
  m.t = 0.25;
  const double L = 10.0, b = 1.0, P = 1.0;
  m.corner = [L, b, nx](int i, int j) { return std::pair<double, double>(L * i / nx, b * j); };
  PlateControl c = test::controlOf(m);
  c.NELOD = 1;
  c.NESTI = edgeSpring > 0 ? 1 : 0;
  PlateRun run(m, c);
  run.deck.ELODI(1, 1) = nx;
  run.deck.ELODI(2, 1) = 2;
  run.deck.ELODI(3, 1) = 3;
  for (int i = 1; i <= 3; ++i) run.deck.ELODV(i, 1) = P / b;
  if (edgeSpring > 0) {
    run.deck.ESTII(1, 1) = nx;
    run.deck.ESTII(2, 1) = 2;
    run.deck.ESTII(3, 1) = 3;
    for (int i = 1; i <= 3; ++i) run.deck.ESTIV(i, 1) = edgeSpring;
  }
  const std::vector<double> f = loadVector(run);
  std::vector<bool> held = heldUnused(run);
  for (int fj = 0; fj <= 2; ++fj)
    for (int d = 1; d <= 6; ++d) held[var(test::fineNode(m, 0, fj), d)] = true;
  const std::vector<double> u = test::solve(run.assembled(), f, held);

  Cantilever r;
  for (int fj = 0; fj <= 2; ++fj) {
    r.tip += u[var(test::fineNode(m, 2 * nx, fj), 3)] / 3.0;
    r.slope += u[var(test::fineNode(m, 2 * nx, fj), 4)] / 3.0;
  }
  // Moments at the integration points from the solved displacements.
  for (int n = 1; n <= c.NPOIN; ++n)
    for (int d = 1; d <= 6; ++d) run.ASDIS(d, n) = u[var(n, d)];
  EXPECT_FALSE(run.stiffness());
  for (int e = 1; e <= nx; ++e)
    for (int igp = 1; igp <= 4; ++igp) {
      double m1 = 0.0;
      for (int k = 1; k <= 8; ++k)
        for (int a = 1; a <= 3; ++a)
          m1 += run.ctx.record(e).DBPSTO(1, 3 * (k - 1) + a, igp) * u[var(run.deck.ELNODE(k, e), 2 + a)];
      const double exact = P * (L - run.ctx.record(e).GPXY(1, igp)) / b;
      r.worstMoment = std::max(r.worstMoment, std::fabs(std::fabs(m1) - exact) / exact);
    }
  return r;
}

TEST(CantileverStrip, AgreesWithBeamTheoryAndConvergesUnderRefinement) {
  const double EI = 1000.0 * 0.015625 / 12.0;
  const double kGA = 1000.0 * 0.25 / static_cast<double>(2.4f);
  const double tip = 1000.0 / (3.0 * EI) + 10.0 / kGA;
  const double slope = 100.0 / (2.0 * EI);
  const Cantilever coarse = cantilever(4, 0.0);
  const Cantilever fine = cantilever(8, 0.0);
  // The 8-node element with 2 x 2 points reproduces this beam to the
  // rounding of its single-precision constants already with four
  // elements (tip 256.09600027 with four, 256.09600008 with eight), and
  // the moments at the integration points to 1e-7.
  for (const Cantilever* r : {&coarse, &fine}) {
    EXPECT_NEAR(r->tip, tip, 1e-8 * tip);
    EXPECT_NEAR(r->slope, slope, 1e-8 * slope);
    EXPECT_LT(r->worstMoment, 1e-6);
  }
  EXPECT_LE(std::fabs(fine.tip - tip), std::fabs(coarse.tip - tip));
}

// The same strip with a spring kv per unit length along its free end (kv b
// in all): the spring and the strip share the load as two springs in
// parallel, tip = P / (1 / f + kv b) with f the strip's own flexibility.
TEST(CantileverStrip, EdgeSpringAtTheFreeEndCarriesItsShare) {
  const Cantilever free = cantilever(8, 0.0);
  const double kv = 0.01;
  const Cantilever sprung = cantilever(8, kv);
  const double f = free.tip;  // P = 1
  EXPECT_NEAR(sprung.tip, 1.0 / (1.0 / f + kv * 1.0), 1e-6 * sprung.tip);
}

// A square plate 2 x 2 of four 8-node elements on four point springs k
// (on w) at the element centres, where the corner functions are -1/4,
// loaded by P at its centre node.  Each spring is shared among its
// element's nodes, N_k k on node k's own diagonal, so it pushes back with
// sum_k N_k k w_k.  Equilibrium: the springs carry P; symmetry: each
// carries P / 4, and the plate's deflection is symmetric about both
// mid-lines.  In-plane and drilling variables are held (they carry nothing
// here).
TEST(SpringSupportedPlate, PointSpringsAtElementCentresShareTheLoadBySymmetry) {
  MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = 8;
  m.ngaus = 2;
  m.E = 1000.0;
  m.nu = 0.3;
  m.t = 0.2;
  m.corner = [](int i, int j) { return std::pair<double, double>(1.0 * i, 1.0 * j); };
  PlateControl c = test::controlOf(m);
  c.NCSTI = 4;
  c.NCLOD = 1;
  PlateRun run(m, c);
  const double k = 50.0, P = 10.0;
  const double sx[4] = {0.5, 1.5, 0.5, 1.5}, sy[4] = {0.5, 0.5, 1.5, 1.5};
  for (int r = 1; r <= 4; ++r) {
    run.deck.CSTIXY(1, r) = sx[r - 1];
    run.deck.CSTIXY(2, r) = sy[r - 1];
    run.deck.CSTIV(3, r) = k;
  }
  run.deck.CLODXY(1, 1) = 1.0;
  run.deck.CLODXY(2, 1) = 1.0;
  run.deck.CLODV(3, 1) = P;
  ASSERT_EQ(FELOCPT(run.ctx, 4, run.deck.CSTIXY, run.deck.CSTIE, run.deck.ELNODE, run.deck.NODXY), 0);
  ASSERT_EQ(FELOCPT(run.ctx, 1, run.deck.CLODXY, run.deck.CLODE, run.deck.ELNODE, run.deck.NODXY), 0);
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(run.deck.CSTIE(r), r);
    EXPECT_NEAR(run.deck.CSTIXY(1, r), 0.0, 1e-12);
  }
  EXPECT_EQ(run.deck.CLODE(1), 1);

  const std::vector<double> f = loadVector(run);
  std::vector<bool> held = heldUnused(run);
  for (int n = 1; n <= c.NPOIN; ++n)
    for (const int d : {1, 2, 6}) held[var(n, d)] = true;
  const std::vector<double> u = test::solve(run.assembled(), f, held);

  // The force of each spring from its shares at its element's nodes.
  double total = 0.0;
  for (int r = 1; r <= 4; ++r) {
    ASSERT_FALSE(SHAPE2D(run.ctx, 0.0, 0.0, 8));
    double force = 0.0;
    for (int kk = 1; kk <= 8; ++kk) force += run.ctx.SHPVAL(kk) * k * u[var(run.deck.ELNODE(kk, r), 3)];
    EXPECT_NEAR(force, P / 4, 1e-10) << "spring " << r;
    total += force;
  }
  EXPECT_NEAR(total, P, 1e-10);
  // Mirror about x1 = 1 and about x2 = 1: node (fi, fj) and (4 - fi, fj).
  for (int fj = 0; fj <= 4; ++fj)
    for (int fi = 0; fi <= 4; ++fi) {
      const double w = u[var(test::fineNode(m, fi, fj), 3)];
      EXPECT_NEAR(w, u[var(test::fineNode(m, 4 - fi, fj), 3)], 1e-10);
      EXPECT_NEAR(w, u[var(test::fineNode(m, fi, 4 - fj), 3)], 1e-10);
      EXPECT_NEAR(w, u[var(test::fineNode(m, fj, fi), 3)], 1e-10);  // and the diagonal
    }
}

// A plate on a uniform bed of springs (every element, every component) under
// a uniform load q per area on u1, u2 and w: the whole plate translates by
// q / k with no
// bending, even on a distorted mesh of 8-node elements, where the corners'
// shares of the bed are negative: each node's share of the bed meets the
// same share of the load.
TEST(SpringSupportedPlate, UniformBedUnderUniformLoadTranslates) {
  MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = 8;
  m.ngaus = 2;
  m.corner = [](int i, int j) {
    double x = 2.0 * i, y = 1.5 * j;
    if (i == 1 && j == 1) { x += 0.37; y -= 0.21; }
    return std::pair<double, double>(x, y);
  };
  PlateControl c = test::controlOf(m);
  c.NDSTI = c.NDLOD = 4;
  PlateRun run(m, c);
  const double k[6] = {10, 20, 40, 5, 8, 3}, q[6] = {1, -2, 3, 0, 0, 0};
  for (int e = 1; e <= 4; ++e) {
    run.deck.DSTIE(e) = e;
    run.deck.DLODE(e) = e;
    for (int d = 1; d <= 6; ++d) {
      run.deck.DSTIV(d, e) = k[d - 1];
      run.deck.DLODV(d, e) = q[d - 1];
    }
  }
  const std::vector<double> f = loadVector(run);
  const std::vector<double> u = test::solve(run.assembled(), f, heldUnused(run));
  const std::vector<bool> unused = heldUnused(run);
  for (int n = 1; n <= c.NPOIN; ++n) {
    if (unused[var(n, 1)]) continue;
    for (int d = 1; d <= 6; ++d) EXPECT_NEAR(u[var(n, d)], q[d - 1] / k[d - 1], 1e-11) << "node " << n << " dof " << d;
  }
}

// Four nodal springs k on w at the corners of a square plate of 9-node
// elements and a load P at its centre node: by symmetry each corner
// carries P/4 and deflects P / (4k).
TEST(SpringSupportedPlate, NodalSpringsAtTheCorners) {
  MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = 9;
  m.ngaus = 3;
  m.E = 1000.0;
  m.t = 0.3;
  m.corner = [](int i, int j) { return std::pair<double, double>(1.0 * i, 1.0 * j); };
  PlateControl c = test::controlOf(m);
  c.NNSTI = 4;
  c.NNLOD = 1;
  PlateRun run(m, c);
  const double k = 20.0, P = 4.0;
  const int corners[4] = {test::fineNode(m, 0, 0), test::fineNode(m, 4, 0), test::fineNode(m, 0, 4), test::fineNode(m, 4, 4)};
  for (int r = 1; r <= 4; ++r) {
    run.deck.NSTIN(r) = corners[r - 1];
    run.deck.NSTIV(3, r) = k;
  }
  run.deck.NLODN(1) = test::fineNode(m, 2, 2);
  run.deck.NLODV(3, 1) = P;
  const std::vector<double> f = loadVector(run);
  std::vector<bool> held = heldUnused(run);
  for (int n = 1; n <= c.NPOIN; ++n)
    for (const int d : {1, 2, 6}) held[var(n, d)] = true;
  const std::vector<double> u = test::solve(run.assembled(), f, held);
  for (const int n : corners) EXPECT_NEAR(u[var(n, 3)], P / (4 * k), 1e-10);
}

}  // namespace
}  // namespace quorl::plate
