// The single-plane lateral solver of the per-pile dispatcher against the
// one-plane solver of the two-dimensional analysis, on the pile of the
// lateral fixture (elastic subgrade k b = 400, EI = 1e10, 100 segments of
// 12) made nonlinear by a strength limit s = 0.4: the spring is
// p = min(k y, s) b, so the springs near a head displaced by 0.05 yield at
// y = 0.01.  No loads along the pile.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "pile/lateral_test_support.hpp"
#include "pile/llpplane.hpp"
#include "pile/pilesol.hpp"

namespace quorl::pile {
namespace {

class LlpPlane : public LateralJob {
 protected:
  void SetUp() override {
    LateralJob::SetUp();
    values(job->soil.SLSTR, {0.4, 0.4});
    ASSERT_TRUE(job->io.open(unit::SUMFILE, (dir / "job.sum").string()));
  }

  // LLPPLANE for pile 1 with the head (v, theta) in its pile axes.
  bool plane(double v, double theta, Pass pass, double& Hp, double& Mp) {
    PlaneHead head;
    head.v = v;
    head.theta = theta;
    head.u(2) = v;
    head.u(6) = theta;
    Mat6 I;
    I.fill(0.0);
    for (int k = 1; k <= 6; ++k) I(7 * k - 6) = 1.0;
    bool ok = false;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) {
      NODE({*job, 1, s, {}});
      const auto f = LLPPLANE({{*job, 1, s, {pass}}, pile::work(job->work, 0), nullptr}, head, I, um, nf);
      ok = f.has_value();
      if (f) {
        Hp = f->H;
        Mp = f->Mh;
      }
    });
    return ok;
  }
};

// LLPPLANE takes the head rotation with the opposite sign: at theta it
// solves the pile that LLP2D solves at -theta, whatever the connection.
TEST_F(LlpPlane, SolvesTheOnePlanePileAtTheOppositeRotation) {
  struct Case {
    std::int32_t connection;
    double spring;
    double v, theta;
  };
  const Case cases[] = {{2, 0.0, 0.05, 0.0}, {2, 0.0, 0.05, 0.002}, {2, 0.0, -0.03, -0.001},
                        {3, 5e8, 0.05, 0.002}, {1, 0.0, 0.05, 0.0}};
  for (const auto& c : cases) {
    job->piles.PCONY(1) = c.connection;
    job->piles.PSPRY(1) = c.spring;
    ASSERT_TRUE(run(c.v, -c.theta));
    const double H2 = H, M2 = Mh;
    double Hp = 0.0, Mp = 0.0;
    ASSERT_TRUE(plane(c.v, c.theta, Pass::Solve, Hp, Mp));
    EXPECT_EQ(status, 0);
    // Closure within TOLPILE = 1e-10 of deflections of 0.05: the head
    // forces agree far below their own size.
    expectRel(Hp, H2, 1e-7, "H");
    expectRel(Mp, M2, 1e-7, "Mh");
    EXPECT_GT(std::fabs(H2), 1.0);
  }
}

// The report of the recording pass for a pile bent in its y plane only
// (fixed head, v = 0.05, theta = 0): in pile axes and, with the identity
// as transformation, in global axes the same: displacements (0, v, 0, 0,
// 0, 0), forces (N, H, 0, 0, 0, Mh), each lateral force in the direction
// of the displacement.
TEST_F(LlpPlane, TheRecordingPassReportsTheHeadOfAPileBentInY) {
  double Hp = 0.0, Mp = 0.0;
  ASSERT_TRUE(plane(0.05, 0.0, Pass::Record, Hp, Mp));
  job->io.closeAll();
  for (const char* name : {"job.out", "job.sum"}) {
    const std::string text = test::readFile(dir / name);
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 22u) << name;
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "       * PILE GROUP *  1");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], " PILE TOP DISPLACEMENTS AND REACTIONS");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[8], "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
    EXPECT_EQ(lines[9], "       " + std::string(39, '-'));
    // Each label in 8 columns and its unit in 6 (A8, A6, right-aligned).
    const std::string labels = "        VDISPL,    INHDISPLy,    INHDISPLz,    IN ROT. V,   RAD ROT.Hy,   RAD ROT.Hz,   RAD";
    EXPECT_EQ(lines[10], labels);
    EXPECT_EQ(lines[12], "         AXIAL,   LBS   LATy,   LBS   LATz,   LBS   MOMx,LBS-IN   MOMy,LBS-IN   MOMz,LBS-IN");
    EXPECT_EQ(lines[16], "       THE PILE COORDINATE SYSTEM");
    EXPECT_EQ(lines[17], "       " + std::string(28, '-'));
    EXPECT_EQ(lines[18], labels);
    // The six numbers of a line of E10.3 fields, each after 4 blanks.
    const auto numbers = [](const std::string& l) {
      std::istringstream f(l);
      std::vector<double> v;
      double x;
      while (f >> x) v.push_back(x);
      return v;
    };
    for (std::size_t at : {11u, 19u}) {
      const auto d = numbers(lines[at]);
      ASSERT_EQ(d.size(), 6u);
      EXPECT_EQ(d[1], 0.05);
      EXPECT_EQ(d[0], 0.0);
      EXPECT_EQ(d[2], 0.0);
      const auto f = numbers(lines[at + 2]);
      ASSERT_EQ(f.size(), 6u);
      // E10.3: three significant digits.
      EXPECT_NEAR(f[1], Hp, 1e-3 * std::fabs(Hp));
      EXPECT_NEAR(f[5], Mp, 1e-3 * std::fabs(Mp));
      EXPECT_EQ(f[2], 0.0);
      EXPECT_EQ(f[3], 0.0);
      EXPECT_EQ(f[4], 0.0);
    }
  }
}

// A solution that cannot close in its iteration limit warns on the results
// and the summary file after five empty records and marks the pile.
TEST_F(LlpPlane, NonClosureWarnsOnTheResultsAndSummaryFiles) {
  job->ctl.MAXITPILE = 1;
  double Hp = -1.0, Mp = -1.0;
  EXPECT_FALSE(plane(0.05, 0.0, Pass::Solve, Hp, Mp));
  EXPECT_EQ(Hp, -1.0);
  EXPECT_EQ(job->py.KSOLCOND, model::condition::NOT_CLOSED);
  job->io.closeAll();
  const std::string want = "\n\n\n\n\n          NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP  1\n";
  EXPECT_EQ(test::readFile(dir / "job.out"), want);
  EXPECT_EQ(test::readFile(dir / "job.sum"), want);
}

// The moduli of the first solve, left in place when the iteration limit
// of 1 stops the solution after it: walking the nodes with the layer
// counter l (one layer top passed per node), the depth below the ground
// line (X + 1, the ground 1 above the head at X = 0) times the subgrade
// modulus of profile entry l.  Two layers, tops at X = -1 and 600, profile
// entries k = 100, 200 (layer 1) and 300, 400 (layer 2): the head passes
// the top of layer 1 (l = 2, k = 200) and the node at X = 600 (node 51)
// that of layer 2 (l = 3, k = 300) for itself and every node below.
TEST_F(LlpPlane, FirstModuliTakeTheProfileEntryOfTheLayerCounter) {
  auto& S = job->soil;
  S.NLAYWK = 2;
  S.LAYTYPE(2) = S.LAYTYPE(1);
  S.ZLTOP(1) = -1.0;
  S.ZLBOT(1) = S.ZLTOP(2) = 600.0;
  S.ZLBOT(2) = 1300.0;
  depths({-1.0, 600.0, 600.0, 1300.0});
  values(S.SLK, {100.0, 200.0, 300.0, 400.0});
  values(S.SLSTR, {0.4, 0.4, 0.4, 0.4});
  prepareNodeTables(*job);
  job->ctl.MAXITPILE = 1;
  double Hp = 0.0, Mp = 0.0;
  EXPECT_FALSE(plane(0.05, 0.0, Pass::Solve, Hp, Mp));
  const auto& Es = pile::work(job->work, 0).lateral.Es;
  for (int j = 0; j <= 100; ++j) {
    const double X = 12.0 * j;
    EXPECT_DOUBLE_EQ(Es(4 + j), (X + 1.0) * (j < 50 ? 200.0 : 300.0)) << j;
  }
}

// The dispatcher's two-dimensional branch: a vertical pile (R the
// identity) displaced laterally returns the head forces of the one plane
// as forces on the cap, -H and -Mh, and no torque.
TEST_F(LlpPlane, TheDispatcherSolvesOnePlaneInTwoDimensions) {
  job->piles.PALPHA(1) = 0.0;
  job->piles.PBETA(1) = std::acos(-1.0) / 2.0;
  // Linear axial and torque curves through the origin: no axial force and
  // no torque at u(1) = u(4) = 0.
  auto& C = job->curves;
  C.NAXPT(1) = 2;
  C.AXDISP(1, 1) = -1.0;
  C.AXDISP(1, 2) = 1.0;
  C.AXLOAD(1, 1) = -1e5;
  C.AXLOAD(1, 2) = 1e5;
  C.NTQPT(1) = 2;
  C.TQROT(1, 1) = -1.0;
  C.TQROT(1, 2) = 1.0;
  C.TQTOR(1, 1) = -2000.0;
  C.TQTOR(1, 2) = 2000.0;
  job->piles.KAXCURV(1) = job->piles.KTQCURV(1) = 1;
  double Hp = 0.0, Mp = 0.0;
  ASSERT_TRUE(plane(0.05, 0.0, Pass::Solve, Hp, Mp));
  Vec6 u, F;
  u(2) = 0.05;
  test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) {
    PILESOL({{*job, 1, s, {Pass::Solve}}, pile::work(job->work, 0), nullptr}, F, u);
  });
  EXPECT_EQ(status, 0);
  expectRel(F(2), -Hp, 1e-9, "lateral force");
  expectRel(F(6), -Mp, 1e-9, "moment");
  EXPECT_EQ(F(3), 0.0);
  EXPECT_EQ(F(4), 0.0);
  EXPECT_EQ(F(5), 0.0);
}

}  // namespace
}  // namespace quorl::pile
