// The generated plate model of a flexible cap: node numbering and
// connectivity by hand, the numeric deck read back by the deck reader (the
// mesh counterclockwise in the reader's coordinates, the loads with the
// ring's moment and no net force, the pile points, the reals exactly), and
// the keyword deck record by record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "model/input_bounds.hpp"
#include "model/job.hpp"
#include "plate/capmesh.hpp"
#include "plate/element_lib.hpp"
#include "plate/feinput.hpp"
#include "plate/festiff.hpp"
#include "plate/frontal.hpp"
#include "support/fake_clock.hpp"
#include "support/temp_dir.hpp"

namespace quorl::plate {
namespace {

class CapModel : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  Vec6 P;

  void SetUp() override {
    auto& c = job->capin;
    c.CAPLEN = 4.0;
    c.CAPWID = 2.0;
    c.CAPTHK = 0.5;
    c.CAPDIAG = std::sqrt(20.0);  // what the echo leaves: not the mesh's width
    c.FCNEL(1) = 2;
    c.FCNEL(2) = 1;
    c.FCMAT(1) = 3.0e6;
    c.FCMAT(2) = 0.2;
    auto& t = job->ctl;
    t.FACINC = 0.25;
    t.FACMIN = 0.01;
    t.MAXITCAP = 20;
    t.TOLCAP = 1e-5;
    P.fill(0.0);
  }

  // Vertical pile k with its head at (X, Y, Z) = (0, y, z).
  void pile(int k, double y, double z, std::int32_t con = 2) {
    auto& p = job->piles;
    p.YPILE(k) = y;
    p.ZPILE(k) = z;
    p.PBETA(k) = std::numbers::pi / 2;
    p.PCONY(k) = con;
    if (p.NPILES < k) p.NPILES = k;
  }

  // The numeric deck read back.
  DeckRead readBack() {
    platform::FileUnits io;
    EXPECT_TRUE(io.open(plateunit::LISTING, (dir / "listing").string()));
    DeckRead r = readPlateDeck(io, numericDeck(*job, capMesh(*job, P)), job->piles.NPILES);
    io.closeAll();
    EXPECT_EQ(r.status, 0) << test::readFile(dir / "listing");
    return r;
  }

  // Plate coordinates of a located point: element e, natural (xi, eta).
  static std::array<double, 2> position(const DeckRead& r, int e, double xi, double eta) {
    const PlateDeck& d = *r.deck;
    PlateContext ctx(d.c);
    EXPECT_FALSE(SHAPE2D(ctx, xi, eta, d.c.NNODE));
    std::array<double, 2> x{0.0, 0.0};
    for (int k = 1; k <= d.c.NNODE; ++k)
      for (int i = 0; i < 2; ++i) x[static_cast<std::size_t>(i)] += ctx.SHPVAL(k) * d.NODXY(i + 1, d.ELNODE(k, e));
    return x;
  }
};

struct Numbering {
  int nx, ny, NPOIN, e;
  std::array<std::int32_t, 8> nodes;
};

TEST_F(CapModel, NumberingAndConnectivity) {
  for (const Numbering& n : {Numbering{1, 1, 8, 1, {1, 3, 8, 6, 2, 5, 7, 4}},
                             Numbering{2, 1, 13, 2, {3, 5, 13, 11, 4, 8, 12, 7}},
                             Numbering{2, 2, 21, 4, {11, 13, 21, 19, 12, 16, 20, 15}}}) {
    job->capin.FCNEL(1) = n.nx;
    job->capin.FCNEL(2) = n.ny;
    const CapMesh m = capMesh(*job, P);
    EXPECT_EQ(m.NPOIN, n.NPOIN) << n.nx << " x " << n.ny;
    EXPECT_EQ(static_cast<int>(m.c1.size()), n.NPOIN);
    ASSERT_EQ(m.NELEM, n.nx * n.ny);
    EXPECT_EQ(m.elements[static_cast<std::size_t>(n.e - 1)], n.nodes) << n.nx << " x " << n.ny;
  }
}

// The input reader refuses a flexible cap whose mesh would not fit its
// deck from the node count and the front width it reckons for the mesh
// (model/input_bounds): those of the generated deck.
TEST_F(CapModel, NodesAndFrontAreThoseTheInputReaderReckons) {
  for (const auto& [nx, ny] : {std::pair{1, 1}, {3, 1}, {1, 4}, {2, 2}, {4, 3}, {7, 5}, {30, 2}}) {
    job->capin.FCNEL(1) = nx;
    job->capin.FCNEL(2) = ny;
    const DeckRead r = readBack();
    ASSERT_TRUE(r.deck);
    EXPECT_EQ(r.deck->c.NPOIN, model::bounds::plateNodes(nx, ny)) << nx << " x " << ny;
    EXPECT_EQ(frontWidth(*r.deck), model::bounds::plateFront(nx, ny)) << nx << " x " << ny;
  }
}

// Two elements along the length, the mesh moved by the offsets: c1 from
// FCOFF(1) - L/2 = -1.5 to 2.5, c2 from W/2 - FCOFF(2) = 1.25 down to
// -0.75 over the input width 2 (not the diagonal), with hx = hy = 1; the
// reader's node coordinates are (c2, c1).  Every Jacobian is positive and
// the elements cover L W.
TEST_F(CapModel, DeckMeshIsCounterclockwiseOverTheInputWidth) {
  job->capin.FCOFF(1) = 0.5;
  job->capin.FCOFF(2) = -0.25;
  pile(1, 0.0, 0.0);
  const DeckRead r = readBack();
  ASSERT_TRUE(r.deck);
  const PlateDeck& d = *r.deck;
  ASSERT_EQ(d.c.NPOIN, 13);
  ASSERT_EQ(d.c.NELEM, 2);
  EXPECT_EQ(d.c.NNODE, 8);
  EXPECT_EQ(d.c.NGAUS, 2);
  EXPECT_EQ(d.c.NVFIX, 0);
  struct Node { int n; double x1, x2; };
  for (const Node& n : {Node{1, 1.25, -1.5}, Node{5, 1.25, 2.5}, Node{7, 0.25, 0.5}, Node{13, -0.75, 2.5}}) {
    EXPECT_EQ(d.NODXY(1, n.n), n.x1) << n.n;
    EXPECT_EQ(d.NODXY(2, n.n), n.x2) << n.n;
    EXPECT_EQ(d.NODLAB(n.n), n.n);
  }
  PlateContext ctx(d.c);
  ASSERT_FALSE(GAUSPT(ctx));
  double area = 0.0;
  for (int e = 1; e <= d.c.NELEM; ++e) {
    EXPECT_EQ(d.ELELAB(e), e);
    EXPECT_EQ(d.ELMAT(e), 1);
    for (int k = 1; k <= 8; ++k) {
      ctx.ELXY(1, k) = d.NODXY(1, d.ELNODE(k, e));
      ctx.ELXY(2, k) = d.NODXY(2, d.ELNODE(k, e));
    }
    int igp = 0;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j) {
        ASSERT_FALSE(SHAPE2D(ctx, ctx.GAUSPOS(i), ctx.GAUSPOS(j), 8));
        double detJ = 0.0;
        ASSERT_FALSE(JACOB2(ctx, e, detJ, ++igp)) << e;
        EXPECT_GT(detJ, 0.0);
        area += detJ * ctx.GAUSWGT(i) * ctx.GAUSWGT(j);
      }
  }
  EXPECT_NEAR(area, 8.0, 1e-12);
}

// The loads P1..P6 = 100, 20, 30, 40, 50, 60 at the origin of a 4 x 2 cap
// 0.5 thick: the centre load in plate components (P3, P2, -P1, -P5, P6, 0)
// at (0, 0); the ring at R = 0.5, the thickness, eight tangential loads
// that exert P4 about X (sum of x2 f1 - x1 f2) to the rounding of their
// components in the deck's E13.5 fields (five significant digits: within
// 5E-5 of P4) and no net force.  Without
// a moment above 1E-10 there is the centre load alone.
TEST_F(CapModel, DeckLoadsAreTheLoadsInPlateComponents) {
  job->capin.FCNEL(1) = 4;
  job->capin.FCNEL(2) = 2;
  pile(1, 0.0, 0.0);
  const double Pv[6] = {100.0, 20.0, 30.0, 40.0, 50.0, 60.0};
  for (int k = 1; k <= 6; ++k) P(k) = Pv[k - 1];
  const DeckRead r = readBack();
  ASSERT_TRUE(r.deck);
  const PlateDeck& d = *r.deck;
  ASSERT_EQ(d.c.NCLOD, 9);
  const auto c = position(r, d.CLODE(1), d.CLODXY(1, 1), d.CLODXY(2, 1));
  EXPECT_NEAR(c[0], 0.0, 1e-9);
  EXPECT_NEAR(c[1], 0.0, 1e-9);
  const double centre[6] = {30.0, 20.0, -100.0, -50.0, 60.0, 0.0};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(d.CLODV(k, 1), centre[k - 1]) << k;
  double f1 = 0.0, f2 = 0.0, moment = 0.0;
  for (int l = 2; l <= 9; ++l) {
    ASSERT_GT(d.CLODE(l), 0) << l;
    const auto x = position(r, d.CLODE(l), d.CLODXY(1, l), d.CLODXY(2, l));
    EXPECT_NEAR(std::hypot(x[0], x[1]), 0.5, 1e-9) << l;
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(d.CLODV(k, l), 0.0) << l << " " << k;
    // Tangential: perpendicular to its radius.
    EXPECT_NEAR(x[0] * d.CLODV(1, l) + x[1] * d.CLODV(2, l), 0.0, 1e-8) << l;
    f1 += d.CLODV(1, l);
    f2 += d.CLODV(2, l);
    moment += x[1] * d.CLODV(1, l) - x[0] * d.CLODV(2, l);
  }
  EXPECT_NEAR(f1, 0.0, 1e-12);
  EXPECT_NEAR(f2, 0.0, 1e-12);
  EXPECT_NEAR(moment, 40.0, 5e-5 * 40.0);

  P(4) = 1e-11;
  const DeckRead small = readBack();
  ASSERT_TRUE(small.deck);
  EXPECT_EQ(small.deck->c.NCLOD, 1);
}

// The radius of the torsion ring: the least of length, width and
// thickness, drawn in to the distance from the origin to the nearest edge
// of the plan (FCOFF(1) -+ L/2 along Y, -FCOFF(2) -+ W/2 along Z) where it
// would pass it; with the origin not inside the plan no ring fits and the
// least of the three stays.  Each ring point is located in the mesh at that
// radius (all eight for a radius that fits).
TEST_F(CapModel, TorsionRingStaysOnThePlate) {
  struct Case {
    double L, W, T, off1, off2;
    double R;  // by hand
    bool fits;
  };
  for (const Case k : {Case{3.6, 3.6, 1.2, 0.0, 0.0, 1.2, true},    // the least of the three
                       Case{3.6, 3.6, 2.0, 0.0, 0.0, 1.8, true},    // thick cap: the edge at 1.8
                       Case{3.6, 3.6, 1.2, 0.65, 0.0, 1.15, true},  // offset: 1.8 - 0.65
                       Case{3.6, 3.6, 1.2, 0.0, -1.0, 0.8, true},   // offset across: 1.8 - 1.0
                       Case{1.0, 5.0, 3.0, 0.0, 0.0, 0.5, true},    // narrow: half the length
                       Case{3.0, 3.0, 1.0, 5.0, 0.0, 1.0, false}}) {  // origin 3.5 off the plan
    SCOPED_TRACE(testing::Message() << k.L << " " << k.W << " " << k.T << " " << k.off1 << " " << k.off2);
    auto& c = job->capin;
    c.CAPLEN = k.L;
    c.CAPWID = k.W;
    c.CAPTHK = k.T;
    c.FCOFF(1) = k.off1;
    c.FCOFF(2) = k.off2;
    EXPECT_NEAR(ringRadius(c), k.R, 1e-12);
    if (!k.fits) {
      EXPECT_LE(ringFit(c), 0.0);
      continue;
    }
    c.FCNEL(1) = c.FCNEL(2) = 4;
    job->piles.NPILES = 0;
    pile(1, k.off1, -k.off2);
    P.fill(0.0);
    P(4) = 80.0;
    const DeckRead r = readBack();
    ASSERT_TRUE(r.deck);
    const PlateDeck& d = *r.deck;
    ASSERT_EQ(d.c.NCLOD, 9);
    double moment = 0.0;
    for (int l = 2; l <= 9; ++l) {
      ASSERT_GT(d.CLODE(l), 0) << l;
      const auto x = position(r, d.CLODE(l), d.CLODXY(1, l), d.CLODXY(2, l));
      EXPECT_NEAR(std::hypot(x[0], x[1]), k.R, 1e-9) << l;
      moment += x[1] * d.CLODV(1, l) - x[0] * d.CLODV(2, l);
    }
    EXPECT_NEAR(moment, 80.0, 5e-5 * 80.0);  // the components in E13.5
  }
}

// One pile point per pile, at (ZPILE, YPILE), pile switch on; the stepping
// values read back as their F10.4 fields hold them (0.123456789012 as
// 0.1235, a least increment of 5E-5 as 0.0001), the tolerance and the
// material as their E13.5 fields hold them (3.123456789E6 as 0.31235E+07),
// the coordinates of the nodes exactly.
TEST_F(CapModel, DeckPilePointsAndRoundedValues) {
  job->capin.CAPLEN = 3.3;
  job->capin.CAPWID = 2.7;
  job->capin.FCOFF(1) = 0.1;
  job->capin.FCMAT(1) = 3.123456789e6;
  job->capin.FCMAT(2) = 0.1734;
  auto& t = job->ctl;
  t.FACINC = 0.123456789012;
  t.FACMIN = 5e-5;
  t.MAXITCAP = 37;
  t.TOLCAP = 3.3e-7;
  const double y[3] = {-1.2, 0.3, 1.45}, z[3] = {0.9, -0.2, -1.1};
  for (int k = 1; k <= 3; ++k) pile(k, y[k - 1], z[k - 1], k == 2 ? 1 : 2);
  const DeckRead r = readBack();
  ASSERT_TRUE(r.deck);
  const PlateDeck& d = *r.deck;
  EXPECT_EQ(d.c.DT, 0.1235);
  EXPECT_EQ(d.c.TINI, 0.0);
  EXPECT_EQ(d.c.TEND, 1.0);
  EXPECT_EQ(d.c.DTMIN, 0.0001);
  EXPECT_EQ(d.c.MAXITER, 37);
  EXPECT_EQ(d.c.TOL, 3.3e-7);
  EXPECT_EQ(d.MATPRP(1, 1), 3.1235e6);
  EXPECT_EQ(d.MATPRP(2, 1), 0.1734);
  EXPECT_EQ(d.MATPRP(3, 1), 0.5);
  const CapMesh m = capMesh(*job, P);
  for (int n = 1; n <= d.c.NPOIN; ++n) {
    EXPECT_EQ(d.NODXY(1, n), m.c2[static_cast<std::size_t>(n - 1)]) << n;
    EXPECT_EQ(d.NODXY(2, n), m.c1[static_cast<std::size_t>(n - 1)]) << n;
  }
  EXPECT_EQ(d.c.KPILRES, 1);
  ASSERT_EQ(d.c.NCTSTI, 3);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_GT(d.PILEL(k), 0) << k;
    const auto x = position(r, d.PILEL(k), d.PILXY(1, k), d.PILXY(2, k));
    EXPECT_NEAR(x[0], z[k - 1], 1e-9) << k;
    EXPECT_NEAR(x[1], y[k - 1], 1e-9) << k;
  }
}

// The numeric deck of one element, 2 long, 1 wide, 0.5 thick, unloaded, on
// one fixed vertical pile at (0, 0.5, -0.25), every record by hand: counts
// and connectivity in I8, the stepping values in F10.4 with the tolerance in
// E13.5, the material in I8,3E13.5, the load components and the rest of the
// pile-point record in E13.5; the node coordinates (x1 = c2, x2 = c1) and
// the points' positions (Z, Y) in their shortest exact form.
TEST_F(CapModel, NumericDeckRecords) {
  job->capin.CAPLEN = 2.0;
  job->capin.CAPWID = 1.0;
  job->capin.FCNEL(1) = job->capin.FCNEL(2) = 1;
  pile(1, 0.5, -0.25);
  const std::string z = "  0.00000E+00", one = "  0.10000E+01";
  const std::string expected =
      " TEST OF QUORL5_FC\n"
      "       8       1       1       8       2       0       0       0       0       0       1       0       0"
      "       0       1       1\n"
      "    0.2500    0.0000    1.0000    0.0100        20  0.10000E-04\n"
      "       1       1       1       1       3       8       6       2       5       7       4\n"
      "       1       1 0.5 -1\n"
      "       2       2 0.5 0\n"
      "       3       3 0.5 1\n"
      "       4       4 0 -1\n"
      "       5       5 0 1\n"
      "       6       6 -0.5 -1\n"
      "       7       7 -0.5 0\n"
      "       8       8 -0.5 1\n"
      "       1  0.30000E+07  0.20000E+00  0.50000E+00\n"
      " 0 0" + z + z + z + z + z + z + "\n"
      " -0.25 0.5" + z + one + z + z + one + one + one + "\n";
  EXPECT_EQ(numericDeck(*job, capMesh(*job, P)), expected);
}

// Pile heads on and just inside the far edge of a cap whose half length,
// 1234.56785, has more digits than the deck's fixed fields hold: the
// positions written exactly keep both on the plate.  (Five significant
// digits would write both heads at 1234.6 and four decimals the edge at
// 1234.5678: both points off the plate.)
TEST_F(CapModel, PileHeadsAtTheEdgeStayOnThePlate) {
  job->capin.CAPLEN = 2469.1357;
  const double y[2] = {0.5 * 2469.1357, 1234.56}, zz[2] = {0.25, -0.5};
  for (int k = 1; k <= 2; ++k) pile(k, y[k - 1], zz[k - 1]);
  const DeckRead r = readBack();
  ASSERT_TRUE(r.deck);
  const PlateDeck& d = *r.deck;
  ASSERT_EQ(d.c.NCTSTI, 2);
  for (int k = 1; k <= 2; ++k) {
    ASSERT_EQ(d.PILEL(k), 2) << k;
    const auto x = position(r, d.PILEL(k), d.PILXY(1, k), d.PILXY(2, k));
    EXPECT_NEAR(x[0], zz[k - 1], 1e-9) << k;
    EXPECT_NEAR(x[1], y[k - 1], 1e-9) << k;
  }
  EXPECT_NEAR(d.PILXY(1, 1), 1.0, 1e-9);  // xi: 1 on the edge
}

// The keyword deck of one element, 2 long, 1 wide, 0.5 thick, under 10
// along X, on one fixed vertical pile at (0, 0.5, -0.25): every record in
// its layout, positions and components in global axes.
TEST_F(CapModel, KeywordDeckRecords) {
  job->capin.CAPLEN = 2.0;
  job->capin.CAPWID = 1.0;
  job->capin.FCNEL(1) = job->capin.FCNEL(2) = 1;
  pile(1, 0.5, -0.25);
  P(1) = 10.0;
  const std::string z = "  0.00000E+00";
  const std::string expected =
      " QUORL5_FC\n TITLE\n TEST OF QUORL5_FC\n ELEMENT_DATA\n QUAD8  REDUCED_INTEGRATION\n"
      "*       1       1       1       3       8       6       2       5       7       4\n"
      " END_ELEMENT_DATA\n NODE_DATA\n"
      "*       1      0.0000     -1.0000      0.5000\n"
      "*       2      0.0000      0.0000      0.5000\n"
      "*       3      0.0000      1.0000      0.5000\n"
      "*       4      0.0000     -1.0000      0.0000\n"
      "*       5      0.0000      1.0000      0.0000\n"
      "*       6      0.0000     -1.0000     -0.5000\n"
      "*       7      0.0000      0.0000     -0.5000\n"
      "*       8      0.0000      1.0000     -0.5000\n"
      " END_NODE_DATA\n MATERIAL_DATA\n"
      "*    ALL  0.30000E+07  0.20000E+00  0.50000E+00\n"
      " END_MATERIAL_DATA\n CONCENTRATED_LOAD_DATA\n"
      "*" + z + z + z + "  0.10000E+02" + z + z + z + z + z + "\n"
      " END_CONCENTRATED_LOAD_DATA\n TOTAL_CONCENTRATED_STIFFNESS_DATA\n"
      "*" + z + "  0.50000E+00 -0.25000E+00  0.10000E+01" + z + z + "  0.10000E+01  0.10000E+01  0.10000E+01\n"
      " END_TOTAL_CONCENTRATED_STIFFNESS_DATA\n TIME_STEPPING_DATA\n"
      "    0.2500    0.0000    1.0000    0.0100        20  0.10000E-04\n"
      " END_TIME_STEPPING_DATA\n END_DATA\n";
  EXPECT_EQ(keywordDeck(*job, capMesh(*job, P)), expected);
}

// Both decks written anew at every call, the numeric one also handed back.
TEST_F(CapModel, DecksWrittenAnew) {
  pile(1, 0.0, 0.0);
  PlateFiles files;
  files.deck = (dir / "cap.dat").string();
  files.keywords = (dir / "cap.key").string();
  test::writeFile(files.deck, std::string(20000, 'x') + "\n");
  std::string text;
  ASSERT_EQ(CAPMESH(*job, P, files, text), 0);
  EXPECT_EQ(test::readFile(files.deck), text);
  EXPECT_EQ(test::readFile(files.keywords), keywordDeck(*job, capMesh(*job, P)));
  files.keywords = (dir / "no folder" / "cap.key").string();
  EXPECT_NE(CAPMESH(*job, P, files, text), 0);
}

}  // namespace
}  // namespace quorl::plate
