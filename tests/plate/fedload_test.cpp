// Element loads: the consistent nodal forces of uniform distributed loads,
// point loads and edge loads against their closed forms, scaled by the
// load fraction but for the edge loads, which act in full; nodal loads once in the lowest
// element; the records a mesh does not have refused; and the assembly of
// element vectors into nodal vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plate/fedload.hpp"
#include "plate/felocpt.hpp"
#include "plate_test_support.hpp"

namespace quorl::plate {
namespace {

using test::MeshLayout;
using test::PlateRun;

// The deck's levels: TINI = 0, TEND = 2, so TCUR = 0.5 is the fraction 1/4.
PlateControl stepped(const MeshLayout& m) {
  PlateControl c = test::controlOf(m);
  c.TINI = 0.0;
  c.TEND = 2.0;
  return c;
}
constexpr double kTcur = 0.5;
constexpr double kLambda = 0.25;

TEST(LoadFraction, FromTheLevelsAndFullWhenTheyAreEqual) {
  PlateControl c;
  c.TINI = 1.0;
  c.TEND = 3.0;
  EXPECT_EQ(loadFraction(c, 1.5), 0.25);
  EXPECT_EQ(loadFraction(c, 3.0), 1.0);
  c.TEND = 1.0;
  EXPECT_EQ(loadFraction(c, 1.7), 1.0);
}

// Uniform q on a rectangle of area A: Int N_k dA is A/4 for the bilinear
// element; for the serendipity element -A/12 at the corners and A/3 at the
// mid-sides (4 (-A/12) + 4 (A/3) = A); for the Lagrange element A/36, A/9
// and 4A/9.  With 2 x 2 points all are exact on a rectangle, up to the
// single-precision abscissae (g^2 = 0.33333331 for 1/3: about 4e-8 of the
// quadratic terms).
TEST(DistributedLoad, ConsistentNodalForcesOfAUniformLoad) {
  const double a = 2.0, b = 1.5, A = a * b, q = 8.0;
  struct Case {
    int nnode;
    double corner, mid, centre;
  };
  const Case cases[] = {{4, A / 4, 0, 0}, {8, -A / 12, A / 3, 0}, {9, A / 36, A / 9, 4 * A / 9}};
  for (const Case& c : cases) {
    const MeshLayout m = test::rectangle(c.nnode, 2, a, b);
    PlateControl pc = stepped(m);
    pc.NDLOD = 1;
    PlateRun run(m, pc);
    run.deck.DLODE(1) = 1;
    run.deck.DLODV(3, 1) = q;
    run.deck.DLODV(1, 1) = -q;
    ASSERT_FALSE(FEDLOAD(run.ctx, run.deck, kTcur, run.ERESID));
    for (int k = 1; k <= c.nnode; ++k) {
      const double share = k <= 4 ? c.corner : (k <= 8 ? c.mid : c.centre);
      EXPECT_NEAR(run.ERESID(6 * (k - 1) + 3, 1), kLambda * q * share, 1e-7) << c.nnode << " nodes, node " << k;
      EXPECT_NEAR(run.ERESID(6 * (k - 1) + 1, 1), -kLambda * q * share, 1e-7);
      EXPECT_EQ(run.ERESID(6 * (k - 1) + 2, 1), 0.0);
    }
  }
}

// A point load P at the centre of an 8-node element: -P/4 at each corner,
// P/2 at each mid-side node; at a corner (1, 1), all of it on node 3.
TEST(ConcentratedLoad, ShapeFunctionSharesAtThePoint) {
  const double P = 40.0;
  const MeshLayout m = test::rectangle(8, 2, 2.0, 1.5);
  PlateControl pc = stepped(m);
  pc.NCLOD = 2;
  PlateRun run(m, pc);
  run.deck.CLODE(1) = 1;
  run.deck.CLODE(2) = 1;
  run.deck.CLODXY(1, 1) = 0.0;
  run.deck.CLODXY(2, 1) = 0.0;
  run.deck.CLODV(3, 1) = P;
  run.deck.CLODXY(1, 2) = 1.0;
  run.deck.CLODXY(2, 2) = 1.0;
  run.deck.CLODV(5, 2) = P;
  ASSERT_FALSE(FEDLOAD(run.ctx, run.deck, kTcur, run.ERESID));
  for (int k = 1; k <= 8; ++k) {
    EXPECT_NEAR(run.ERESID(6 * (k - 1) + 3, 1), kLambda * P * (k <= 4 ? -0.25 : 0.5), 1e-14) << k;
    EXPECT_EQ(run.ERESID(6 * (k - 1) + 5, 1), k == 3 ? kLambda * P : 0.0) << k;
  }
}

// A uniform edge load q on a side of length L: q L/6, 2L/3, L/6 at the
// first corner, the mid-side node and the second corner of a quadratic
// side, q L/2 at each corner of a linear one; in full at every load level,
// not scaled by the load fraction as the other loads are.  Side 4 of the
// element runs from corner 4 (1, 3) to corner 1 (0, 0): L = sqrt(10); its
// mid-side node is node 8.
TEST(EdgeLoad, UniformLoadAlongASideActsInFullAtEveryLevel) {
  const double q = 6.0;
  for (const int nn : {4, 8, 9})
    for (const int side : {2, 4}) {
      MeshLayout m;
      m.nnode = nn;
      m.ngaus = 2;
      m.corner = [](int i, int j) {
        const double x[2][2] = {{0.0, 1.0}, {3.0, 6.0}}, y[2][2] = {{0.0, 3.0}, {0.0, 4.0}};
        return std::pair<double, double>(x[i][j], y[i][j]);
      };
      PlateControl pc = stepped(m);
      pc.NELOD = 1;
      PlateRun run(m, pc);
      run.deck.ELODI(1, 1) = 1;
      run.deck.ELODI(2, 1) = side;
      run.deck.ELODI(3, 1) = 3;
      for (int i = 1; i <= 3; ++i) run.deck.ELODV(i, 1) = q;
      ASSERT_FALSE(FEDLOAD(run.ctx, run.deck, kTcur, run.ERESID));
      const double L = side == 2 ? 5.0 : std::sqrt(10.0);
      const int A = side, B = side == 4 ? 1 : side + 1, M = side + 4;
      for (int k = 1; k <= nn; ++k) {
        double expect = 0.0;
        if (k == A || k == B) expect = nn > 4 ? L / 6 : L / 2;
        if (k == M && nn > 4) expect = 2 * L / 3;
        EXPECT_NEAR(run.ERESID(6 * (k - 1) + 3, 1), q * expect, 1e-6)
            << nn << " nodes, side " << side << ", node " << k;
      }
    }
}

// A load varying linearly along a 4-node side, qA at the first corner and
// qB at the second: Int N1 q ds = L (2 qA + qB) / 6, Int N2 q ds = L (qA +
// 2 qB) / 6.  Side 1 of the unit-free rectangle: L = 2.
TEST(EdgeLoad, LinearlyVaryingLoad) {
  const MeshLayout m = test::rectangle(4, 2, 2.0, 1.0);
  PlateControl pc = test::controlOf(m);
  pc.NELOD = 1;
  PlateRun run(m, pc);
  run.deck.ELODI(1, 1) = 1;
  run.deck.ELODI(2, 1) = 1;
  run.deck.ELODI(3, 1) = 2;
  run.deck.ELODV(1, 1) = 3.0;
  run.deck.ELODV(2, 1) = 9.0;
  run.deck.ELODV(3, 1) = 100.0;  // no mid-side node: not used
  ASSERT_FALSE(FEDLOAD(run.ctx, run.deck, 1.0, run.ERESID));
  EXPECT_NEAR(run.ERESID(2, 1), 2.0 * (6.0 + 9.0) / 6.0, 1e-6);
  EXPECT_NEAR(run.ERESID(8, 1), 2.0 * (3.0 + 18.0) / 6.0, 1e-6);
  EXPECT_EQ(run.ERESID(14, 1), 0.0);
}

// A nodal load on the node shared by the four elements of a 2 x 2 patch is
// added once, in element 1 at the node's place there (corner 3); a scaled
// component below 1e-30 adds nothing, one that is not a number is added.
TEST(NodalLoad, OnceInTheLowestElementAtItsFirstPlace) {
  MeshLayout m = test::rectangle(8, 2, 1.0, 1.0);
  m.nx = m.ny = 2;
  PlateControl pc = stepped(m);
  pc.NNLOD = 1;
  PlateRun run(m, pc);
  const int centre = test::fineNode(m, 2, 2);
  run.deck.NLODN(1) = centre;
  run.deck.NLODV(1, 1) = 4.0;
  run.deck.NLODV(2, 1) = 1e-31;
  run.deck.NLODV(4, 1) = std::numeric_limits<double>::quiet_NaN();
  run.ERESID.fill(0.0);
  ASSERT_FALSE(FEDLOAD(run.ctx, run.deck, kTcur, run.ERESID));
  ASSERT_EQ(run.deck.ELNODE(3, 1), centre);
  for (int e = 1; e <= 4; ++e)
    for (int i = 1; i <= 48; ++i) {
      const double v = run.ERESID(i, e);
      if (e == 1 && i == 13) EXPECT_EQ(v, 1.0);
      else if (e == 1 && i == 16) EXPECT_TRUE(std::isnan(v));
      else EXPECT_EQ(v, 0.0) << e << ", " << i;
    }
}

// Loads are added to what the element pass left in ERESID.
TEST(Loads, AddedToTheResidualsAlreadyThere) {
  const MeshLayout m = test::rectangle(4, 2, 2.0, 2.0);
  PlateControl pc = test::controlOf(m);
  pc.NDLOD = 2;
  PlateRun run(m, pc);
  for (int r = 1; r <= 2; ++r) {
    run.deck.DLODE(r) = 1;
    run.deck.DLODV(3, r) = 1.0;
  }
  run.ERESID.fill(-0.5);
  ASSERT_FALSE(FEDLOAD(run.ctx, run.deck, 1.0, run.ERESID));
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(run.ERESID(6 * (k - 1) + 3, 1), -0.5 + 2 * 1.0, 1e-14);  // 2 records x A/4
}

// Records naming what the mesh does not have are refused before anything
// is added; so is a concentrated load whose point is in no element.
TEST(Loads, RecordsOutsideTheMeshAreFaults) {
  struct Case {
    RecordBlock block;
    int a, b, c;
    FaultKind kind;
  };
  const MeshLayout m = test::rectangle(8, 2, 1.0, 1.0);
  const int unused = test::fineNode(m, 1, 1);
  const Case cases[] = {
      {RecordBlock::NodalLoad, unused, 0, 0, FaultKind::RecordNode},
      {RecordBlock::NodalLoad, 99, 0, 0, FaultKind::RecordNode},
      {RecordBlock::DistributedLoad, 2, 0, 0, FaultKind::RecordElement},
      {RecordBlock::DistributedLoad, -1, 0, 0, FaultKind::RecordElement},
      {RecordBlock::ConcentratedLoad, 0, 0, 0, FaultKind::PointNotLocated},
      {RecordBlock::ConcentratedLoad, 3, 0, 0, FaultKind::RecordElement},
      {RecordBlock::EdgeLoad, 2, 1, 1, FaultKind::RecordElement},
      {RecordBlock::EdgeLoad, 1, 5, 1, FaultKind::RecordSide},
      {RecordBlock::EdgeLoad, 1, 1, 7, FaultKind::RecordComponent},
  };
  for (const Case& k : cases) {
    PlateControl pc = test::controlOf(m);
    pc.NNLOD = pc.NDLOD = pc.NCLOD = pc.NELOD = 1;
    PlateRun run(m, pc);
    run.deck.NLODN(1) = 1;
    run.deck.DLODE(1) = 1;
    run.deck.CLODE(1) = 1;
    run.deck.ELODI(1, 1) = 1;
    run.deck.ELODI(2, 1) = 1;
    run.deck.ELODI(3, 1) = 1;
    run.deck.NLODV(1, 1) = run.deck.DLODV(1, 1) = run.deck.CLODV(1, 1) = run.deck.ELODV(1, 1) = 1.0;
    switch (k.block) {
      case RecordBlock::NodalLoad: run.deck.NLODN(1) = k.a; break;
      case RecordBlock::DistributedLoad: run.deck.DLODE(1) = k.a; break;
      case RecordBlock::ConcentratedLoad: run.deck.CLODE(1) = k.a; break;
      default:
        run.deck.ELODI(1, 1) = k.a;
        run.deck.ELODI(2, 1) = k.b;
        run.deck.ELODI(3, 1) = k.c;
    }
    const Fault f = FEDLOAD(run.ctx, run.deck, 1.0, run.ERESID);
    EXPECT_EQ(f.kind, k.kind) << static_cast<int>(k.block) << " " << k.a;
    EXPECT_EQ(f.block, k.block);
    EXPECT_EQ(f.record, 1);
    for (int i = 1; i <= 48; ++i) EXPECT_EQ(run.ERESID(i, 1), 0.0);
  }
}

// FEASSEM adds each element's entries at its nodes' global variables: on a
// 1 x 2 strip of 4-node elements the two nodes of the shared side receive
// the sum of both elements; it only adds.
TEST(Assembly, ElementVectorsAddAtTheirNodes) {
  MeshLayout m = test::rectangle(4, 2, 1.0, 1.0);
  m.nx = 2;
  PlateControl pc = test::controlOf(m);
  PlateRun run(m, pc);
  for (int e = 1; e <= 2; ++e)
    for (int i = 1; i <= 24; ++i) run.ERESID(i, e) = 100.0 * e + i;
  Array1<double> gv(6 * pc.NPOIN);
  gv.fill(1.0);
  FEASSEM(run.ERESID, gv, run.deck);
  // Element 1 corner 2 and element 2 corner 1 are the same node.
  const int shared = run.deck.ELNODE(2, 1);
  ASSERT_EQ(shared, run.deck.ELNODE(1, 2));
  for (int d = 1; d <= 6; ++d) {
    EXPECT_EQ(gv(6 * (shared - 1) + d), 1.0 + (100.0 + 6 + d) + (200.0 + d));
    EXPECT_EQ(gv(6 * (run.deck.ELNODE(1, 1) - 1) + d), 1.0 + 100.0 + d);
  }
  Array2<double> zero(24, 2);
  Array1<double> copy = gv;
  FEASSEM(zero, gv, run.deck);
  for (int i = 1; i <= gv.size(); ++i) EXPECT_EQ(gv(i), copy(i));
}

}  // namespace
}  // namespace quorl::plate
