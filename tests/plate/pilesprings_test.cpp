// The pile-head springs of a flexible cap: the map between plate and pile
// components, heads of a rigid motion of the plate, the springs' tangent
// against finite differences of the element residual, a point at a node,
// a failing pile, and the plate run of a generated deck at 1 and 8 threads.
//
// The piles are those of the two-dimensional group fixture, solved in
// three dimensions: 1200 long, EI = 1e10 in both planes, in an elastic
// subgrade (Es = 400 per unit length), on a linear axial curve ka = 2e5
// and a linear torque curve, so each pile is linear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "group/group3d_test_support.hpp"
#include "model/status_codes.hpp"
#include "plate/capmesh.hpp"
#include "plate/element_lib.hpp"
#include "plate/feinput.hpp"
#include "plate/festiff.hpp"
#include "plate/platefe.hpp"

namespace quorl::plate {
namespace {

TEST(PlateToPile, ComponentsAndForces) {
  const pile::Mat6 T = TPLT();
  auto t = [&](int i, int j) { return T(6 * (j - 1) + i); };
  const double upile[6] = {-3.0, 2.0, 1.0, -6.0, -4.0, 5.0};
  const double fp[6] = {3.0, 2.0, -1.0, -5.0, 6.0, -4.0};
  for (int j = 1; j <= 6; ++j) {
    double u = 0.0, f = 0.0;
    for (int i = 1; i <= 6; ++i) {
      u += t(i, j) * i;  // TPLT' (1..6)
      f += t(j, i) * i;  // TPLT (1..6)
    }
    EXPECT_EQ(u, upile[j - 1]) << j;
    EXPECT_EQ(f, fp[j - 1]) << j;
  }
}

class PlatePiles : public group::Group3DJob {
 protected:
  platform::FileUnits io;  // the plate run's units

  void SetUp() override {
    Group3DJob::SetUp();
    auto& c = job->capin;
    c.CAPLEN = 240.0;
    c.CAPWID = 240.0;
    c.CAPTHK = 24.0;
    c.FCNEL(1) = c.FCNEL(2) = 2;
    c.FCMAT(1) = 3.6e6;
    c.FCMAT(2) = 0.2;
    job->ctl.FACINC = 0.5;
    job->timing.NPROCS = 8;
    ASSERT_TRUE(io.open(plateunit::LISTING, (dir / "plate.lst").string()));
    ASSERT_TRUE(io.open(plateunit::TRACE, (dir / "plate.trc").string()));
  }

  // The generated deck of the job read back, its points located.
  PlateDeck deck(const Vec6& loads) {
    DeckRead r = readPlateDeck(io, numericDeck(*job, capMesh(*job, loads)), job->piles.NPILES);
    EXPECT_EQ(r.status, 0);
    return std::move(*r.deck);
  }

  std::string trace() {
    io.flush(plateunit::TRACE);
    return test::readFile(dir / "plate.trc");
  }
};

// The plate moved as a rigid body, U = (1, 2, 3) 1e-3 and theta = (4, 5,
// 6) 1e-5 in global axes, in plate components: the heads that FEPILOUT
// reports are U + theta x r at every pile head r = (0, Y, Z).
TEST_F(PlatePiles, RigidMotionGivesTheHeadsOfTheRigidCap) {
  add3(1, 37.0, -23.0, 2);
  add3(2, -80.0, 95.0, 2);
  add3(3, 110.0, 110.0, 1);
  Vec6 P;
  P.fill(0.0);
  PlateDeck d = deck(P);
  PlateContext ctx(d.c);
  const double U[3] = {1e-3, 2e-3, 3e-3}, th[3] = {4e-5, 5e-5, 6e-5};
  auto rigid = [&](double Y, double Z) {
    // r = (0, Y, Z): theta x r = (thY Z - thZ Y, -thX Z, thX Y).
    return std::array<double, 6>{U[0] + th[1] * Z - th[2] * Y, U[1] - th[0] * Z, U[2] + th[0] * Y,
                                 th[0], th[1], th[2]};
  };
  Array2<double> ASDIS(6, d.c.NPOIN);
  for (int n = 1; n <= d.c.NPOIN; ++n) {
    const auto g = rigid(d.NODXY(2, n), d.NODXY(1, n));
    const double plate[6] = {g[2], g[1], -g[0], -g[4], g[5], -g[3]};
    for (int k = 1; k <= 6; ++k) ASDIS(k, n) = plate[k - 1];
  }
  PileGroupSprings springs(*job, io);
  ASSERT_FALSE(springs.FEPILOUT(ctx, d, ASDIS, 3));
  EXPECT_EQ(springs.solutions(), 3);
  std::istringstream in(trace());
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, " ITER = 3");
  for (int p = 1; p <= 3; ++p) {
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, " " + std::to_string(p));
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.substr(0, 5), "DDD  ");
    ASSERT_TRUE(std::getline(in, line));
    ASSERT_EQ(line.substr(0, 5), "DD2  ");
    const std::vector<double> h = numbers(line.substr(5));
    ASSERT_EQ(h.size(), 6u);
    const auto g = rigid(job->piles.YPILE(p), job->piles.ZPILE(p));
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(h[k], g[k], 1e-5 * std::fabs(g[k])) << p << " " << k + 1;
  }
}

// The pile springs are shared among the element's nodes, each share on the
// node's own block: the pile part of the element matrix (the matrix less
// the plate's own) couples no two nodes, and on node k's block it is
// -N_k KP, KP = TPLT K TPLT' the pile's tangent at the point.  Since the
// N_l sum to 1, -N_k KP is the derivative of node k's residual for a
// displacement of all nodes together (N_k KP sum_l N_l): central
// differences of ERESID for each component moved at every node of a
// one-element cap on two fixed piles, at a displacement that deflects,
// tilts and twists them, against the stored matrix's sums over the nodes
// (the plate's own part is linear and enters both alike).
TEST_F(PlatePiles, SpringTangentIsThePileStiffnessSharedOnEachNodesBlock) {
  job->capin.FCNEL(1) = job->capin.FCNEL(2) = 1;
  add3(1, 37.0, -23.0, 2);
  add3(2, -80.0, 55.0, 2);
  Vec6 P;
  P.fill(0.0);
  PlateDeck d = deck(P);
  PlateContext ctx(d.c);
  ASSERT_FALSE(GAUSPT(ctx));
  const int nev = d.c.NEVAB();
  Array2<double> ASDIS(6, d.c.NPOIN), TSDIS(6, d.c.NPOIN), ERESID(nev, 1), ESTORE(nev * nev, 1);
  for (int n = 1; n <= d.c.NPOIN; ++n)
    for (int k = 1; k <= 6; ++k) ASDIS(k, n) = (k <= 3 ? 1e-3 : 1e-5) * std::sin(1.7 * n + 0.9 * k);
  PileGroupSprings springs(*job, io);
  auto residual = [&](std::vector<double>& r) {
    ERESID.fill(0.0);
    ASSERT_FALSE(FESTIFF(ctx, d, ASDIS, TSDIS, ERESID, ESTORE, &springs));
    r.assign(ERESID.values().begin(), ERESID.values().end());
  };
  std::vector<double> r0, rp, rm;
  residual(r0);
  EXPECT_EQ(springs.solutions(), 2 * 13);
  const std::vector<double> K(ESTORE.values().begin(), ESTORE.values().end());
  auto at = [&](const std::vector<double>& M, int i, int j) {
    return M[static_cast<std::size_t>((i - 1) * nev + j - 1)];
  };
  // The pile part alone: the matrix less the plate's own.
  PlateDeck bare = d;
  bare.c.KPILRES = 0;
  ERESID.fill(0.0);
  ASSERT_FALSE(FESTIFF(ctx, bare, ASDIS, TSDIS, ERESID, ESTORE, &springs));
  const std::vector<double> Kbare(ESTORE.values().begin(), ESTORE.values().end());
  double scale = 0.0;
  for (int i = 1; i <= nev; ++i)
    for (int j = 1; j <= nev; ++j) {
      const double pile = at(K, i, j) - at(Kbare, i, j);
      scale = std::max(scale, std::fabs(pile));
      if ((i - 1) / 6 != (j - 1) / 6) {
        EXPECT_EQ(pile, 0.0) << i << ", " << j;
      }
    }
  ASSERT_GT(scale, 0.0);
  double worst = 0.0;
  for (int comp = 1; comp <= 6; ++comp) {
    const double h = comp <= 3 ? 1e-4 : 1e-6;
    auto move = [&](double by) {
      for (int k = 1; k <= d.c.NNODE; ++k) ASDIS(comp, d.ELNODE(k, 1)) += by;
    };
    move(h);
    residual(rp);
    move(-2.0 * h);
    residual(rm);
    move(h);
    for (int i = 1; i <= nev; ++i) {
      const auto ii = static_cast<std::size_t>(i - 1);
      const double fd = -(rp[ii] - rm[ii]) / (2.0 * h);
      double sum = 0.0;
      for (int l = 1; l <= d.c.NNODE; ++l) sum += at(K, i, 6 * (l - 1) + comp);
      worst = std::max(worst, std::fabs(fd - sum));
    }
  }
  EXPECT_LT(worst, 1e-6 * scale) << "pile block scale " << scale;
}

// A pile point at an element node (natural coordinates of node 5, the
// middle of side 1-2) puts the whole spring and force on that node.
TEST_F(PlatePiles, PointAtANodeLoadsThatNodeOnly) {
  job->capin.FCNEL(1) = job->capin.FCNEL(2) = 1;
  add3(1, 10.0, 10.0, 2);
  Vec6 P;
  P.fill(0.0);
  PlateDeck d = deck(P);
  d.PILEL(1) = 1;
  d.PILXY(1, 1) = 0.0;
  d.PILXY(2, 1) = -1.0;
  PlateContext ctx(d.c);
  ASSERT_FALSE(GAUSPT(ctx));
  const int nev = d.c.NEVAB();
  Array2<double> ASDIS(6, d.c.NPOIN), TSDIS(6, d.c.NPOIN), R1(nev, 1), K1(nev * nev, 1), R0(nev, 1), K0(nev * nev, 1);
  for (int n = 1; n <= d.c.NPOIN; ++n)
    for (int k = 1; k <= 6; ++k) ASDIS(k, n) = (k <= 3 ? 1e-3 : 1e-5) * std::cos(0.7 * n + 1.3 * k);
  PileGroupSprings springs(*job, io);
  ASSERT_FALSE(FESTIFF(ctx, d, ASDIS, TSDIS, R1, K1, &springs));
  PlateDeck bare = d;
  bare.c.KPILRES = 0;
  ASSERT_FALSE(FESTIFF(ctx, bare, ASDIS, TSDIS, R0, K0, &springs));
  const int node = 5;
  int changed = 0;
  for (int i = 1; i <= nev; ++i) {
    const bool atNode = (i - 1) / 6 + 1 == node;
    if (R1(i, 1) != R0(i, 1)) {
      EXPECT_TRUE(atNode) << i;
      ++changed;
    }
    for (int j = 1; j <= nev; ++j) {
      const int at = (i - 1) * nev + j;
      if (K1(at, 1) != K0(at, 1)) {
        EXPECT_TRUE(atNode && (j - 1) / 6 + 1 == node) << i << " " << j;
      }
    }
  }
  EXPECT_GT(changed, 0);
}

// The plate run of a generated deck on four fixed piles under a vertical
// load, a lateral load and moments: the same listing, step data and trace
// on 1 and 8 threads, and each pile solved 13 times per element pass.
TEST_F(PlatePiles, SameRecordsAtAnyThreadCount) {
  add3(1, 60.0, 60.0, 2);
  add3(2, 60.0, -60.0, 2);
  add3(3, -60.0, 60.0, 2);
  add3(4, -60.0, -60.0, 1);
  Vec6 P;
  const double Pv[6] = {4.0e5, 2.0e4, -1.0e4, 3.0e5, 2.0e6, -1.5e6};
  for (int k = 1; k <= 6; ++k) P(k) = Pv[k - 1];
  const std::string text = numericDeck(*job, capMesh(*job, P));
  io.closeAll();
  std::vector<std::string> records;
  for (const std::int32_t threads : {1, 8}) {
    job->ctl.NTHREQ = threads;
    const std::string tag = std::to_string(threads);
    PlateFiles files;
    files.listing = (dir / ("t" + tag + ".lst")).string();
    files.stepData = (dir / ("t" + tag + ".stp")).string();
    files.log = (dir / ("t" + tag + ".log")).string();
    files.trace = (dir / ("t" + tag + ".trc")).string();
    platform::FileUnits units;
    PileGroupSprings springs(*job, units);
    ASSERT_EQ(PLATEFE(units, text, files, &springs), 0);
    EXPECT_EQ(springs.solutions(), 4);  // the last pass: FEPILOUT
    units.closeAll();
    std::string all;
    for (const auto* f : {&files.listing, &files.stepData, &files.log, &files.trace}) all += test::readFile(*f);
    records.push_back(all);
  }
  EXPECT_EQ(job->timing.NTHMAX, 4);
  EXPECT_NE(records[0].find("END_STEP_DATA"), std::string::npos);
  EXPECT_NE(records[0].find("SS2  "), std::string::npos);
  EXPECT_EQ(records[0], records[1]);
}

// A pile that fails (its tip below the deepest layer) ends the plate run
// with its status at the first element pass, its message in the run log.
TEST_F(PlatePiles, FailingPileEndsTheRunWithItsStatus) {
  add3(1, 60.0, 60.0, 2);
  add3(2, -60.0, -60.0, 2);
  job->piles.XPILE(2) = 200.0;
  Vec6 P;
  P.fill(0.0);
  P(1) = 1.0e5;
  const std::string text = numericDeck(*job, capMesh(*job, P));
  io.closeAll();
  PlateFiles files;
  files.listing = (dir / "fail.lst").string();
  files.stepData = (dir / "fail.stp").string();
  files.log = (dir / "fail.log").string();
  PileGroupSprings springs(*job, job->io);
  EXPECT_EQ(PLATEFE(job->io, text, files, &springs), status::BELOW_DEEPEST_LAYER);
  EXPECT_NE(test::readFile(files.listing).find(" *** PILE     2 AT ITS PILE POINT FAILED, SEE THE RUN LOG"),
            std::string::npos);
  EXPECT_EQ(test::readFile(files.stepData).find("END_STEP_DATA"), std::string::npos);
  EXPECT_NE(runLog().find("EXTENDS BELOW THE"), std::string::npos);
}

}  // namespace
}  // namespace quorl::plate
