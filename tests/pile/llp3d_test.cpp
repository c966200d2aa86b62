// The laterally loaded pile in two bending planes against the physics of
// the one-plane solution: a head moved in one plane is the one-plane pile,
// the planes keep their own head connections, and in nonlinear soil (one
// modulus per node from the resultant deflection) a head moved by d in any
// direction of the pile's cross-section gives the head force of d in one
// plane, turned to that direction.  Also the recording and stiffness
// passes, the head rotation of a node and the slopes of the head curves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "lateral_test_support.hpp"
#include "model/result_store.hpp"
#include "pile/llp3d.hpp"
#include "pile/ptrans.hpp"

namespace quorl::pile {
namespace {

namespace col = model::nodecol;

class Llp3d : public LateralJob {
 protected:
  HeadForces3D f;
  Mat6 TT, Tm, RT, R;

  void SetUp() override {
    LateralJob::SetUp();
    vertical(1);
    sections();
  }

  // The pile vertical with the same connection in both planes, the
  // multipliers of the close spacing off.
  void vertical(int p) {
    auto& P = job->piles;
    P.PBETA(p) = std::numbers::pi / 2;
    P.PCONZ(p) = P.PCONY(p);
    P.PSPRZ(p) = P.PSPRY(p);
    P.PFACY(p) = P.YFACY(p) = P.PFACZ(p) = P.YFACZ(p) = 1.0;
    PTRANS(P, p, TT, Tm, RT, R);
  }

  // The section alike about both axes: a round pile.
  void sections() {
    auto& S = job->SECTAB;
    S.SIYTOP(1, 1) = S.SIYBOT(1, 1) = sec.Iz;
    S.SEIYTOP(1, 1) = S.SEIYBOT(1, 1) = sec.EI;
  }

  void sand() {
    sec.EI = 2.3e11;
    sec.b = 24.0;
    geometry(1200.0, 100);
    sections();
    soil(4, 100.0);
    values(job->soil.SLGAM, {0.06, 0.06});
    values(job->soil.SLPHI, {35.0 * std::acos(-1.0) / 180.0, 35.0 * std::acos(-1.0) / 180.0});
    job->piles.PGROUND(1) = 0.0;
    job->ctl.TOLPILE = 1e-8;
  }

  // Head displacement (y0, slope sy) in the y plane and (z0, slope sz) in
  // the z plane: ry = -sy, rz = -sz.
  bool run3(double y0, double sy, double z0, double sz, double N = 0.0, Pass pass = Pass::Solve) {
    if (pass != Pass::Solve) job->results.ensurePiles(job->piles.NPILES);
    LateralHead3D head;
    head.y0 = y0;
    head.ry = -sy;
    head.z0 = z0;
    head.rz = -sz;
    head.N = N;
    head.ul.fill(0.0);
    head.ul(1) = u1;
    head.ul(2) = y0;
    head.ul(3) = z0;
    head.ul(5) = -sz;
    head.ul(6) = sy;
    bool ok = false;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) {
      NODE({*job, 1, s, {}});
      model::PileResults* rows = pass == Pass::Solve ? nullptr : &job->results.pile(1);
      const auto r = LLP3D({{*job, 1, s, {pass}}, pile::work(job->work, 0), rows}, head, RT, um, nf);
      ok = r.has_value();
      if (r) f = *r;
    });
    return ok;
  }

  const pile::LateralWork& latZ() { return pile::work(job->work, 0).lateralZ; }
};

// In the elastic subgrade the moduli do not depend on the deflection: a
// head moved in one plane gives the one-plane forces in that plane and
// nothing in the other, whichever plane it is (the section is round).
// The one-plane rotation theta is the head slope, -ry or -rz.
TEST_F(Llp3d, OnePlaneIsTheOnePlanePile) {
  struct Case {
    std::int32_t connection;
    double y0, slope;
  };
  for (const Case cs : {Case{2, 1.0, 0.0}, Case{2, 0.0, 0.002}, Case{1, 1.0, 0.0}, Case{2, 0.4, -0.001}}) {
    job->piles.PCONY(1) = cs.connection;
    vertical(1);
    ASSERT_TRUE(run(cs.y0, cs.slope));
    const double H2 = H, M2 = Mh;
    ASSERT_TRUE(run3(cs.y0, cs.slope, 0.0, 0.0));
    expectRel(f.Hy, H2, 1e-8, "Hy");
    expectRel(f.Mhy, M2, 1e-8, "Mhy");
    EXPECT_EQ(f.Hz, 0.0);
    EXPECT_EQ(f.Mhz, 0.0);
    for (int k = 1; k <= tip() + 2; ++k) EXPECT_EQ(latZ().y(k), 0.0) << k;
    ASSERT_TRUE(run3(0.0, 0.0, cs.y0, cs.slope));
    expectRel(f.Hz, H2, 1e-8, "Hz");
    expectRel(f.Mhz, M2, 1e-8, "Mhz");
    EXPECT_EQ(f.Hy, 0.0);
    EXPECT_EQ(f.Mhy, 0.0);
  }
}

// Pinned in the y plane, fixed in the z plane: each plane follows its own
// head row.  Closed forms of the long pile (beta = 0.01, EI = 1e10):
// pinned H = 2 EI beta^3 y0 = 20000, fixed H = 4 EI beta^3 y0 = 40000 and
// Mh = 2 EI beta^2 y0 = 2e6, to the discretisation error (h beta = 0.12).
TEST_F(Llp3d, EachPlaneKeepsItsOwnConnection) {
  job->piles.PCONY(1) = 1;
  job->piles.PCONZ(1) = 2;
  ASSERT_TRUE(run3(1.0, 0.0, 1.0, 0.0));
  expectRel(f.Hy, 20000.0, 1e-2, "pinned Hy");
  EXPECT_NEAR(f.Mhy, 0.0, 1e-6 * 2e6);
  expectRel(f.Hz, 40000.0, 1e-2, "fixed Hz");
  expectRel(f.Mhz, 2e6, 1e-2, "fixed Mhz");
  // An elastic restraint without spring is pinned.
  job->piles.PCONZ(1) = 3;
  job->piles.PSPRZ(1) = 0.0;
  const double Hy = f.Hy;
  ASSERT_TRUE(run3(1.0, 0.0, 1.0, 0.0));
  expectRel(f.Hz, Hy, 1e-8, "restrained without spring");
}

// Sand: the moduli follow the resultant deflection.  A head moved by d at
// the angle phi from the y axis deflects every node along phi, so each
// node has the modulus of its one-plane deflection and
//   (Hy, Hz) = H(d) (cos phi, sin phi), (Mhy, Mhz) = Mh(d) (cos phi, sin phi)
// with H(d), Mh(d) the forces of the head moved by d in the y plane alone.
TEST_F(Llp3d, NonlinearSoilGivesTheResultantInEveryDirection) {
  sand();
  const double d = 0.5;
  ASSERT_TRUE(run3(d, 0.0, 0.0, 0.0));
  const double H0 = f.Hy, M0 = f.Mhy;
  ASSERT_GT(pile::work(job->work, 0).lateral.solves, 3);
  ASSERT_GT(H0, 0.0);
  for (const double deg : {30.0, 45.0, 90.0, 135.0, 200.0, -60.0}) {
    const double phi = deg * std::numbers::pi / 180.0, c = std::cos(phi), s = std::sin(phi);
    ASSERT_TRUE(run3(d * c, 0.0, d * s, 0.0)) << deg;
    EXPECT_NEAR(f.Hy, H0 * c, 1e-6 * H0) << deg;
    EXPECT_NEAR(f.Hz, H0 * s, 1e-6 * H0) << deg;
    EXPECT_NEAR(f.Mhy, M0 * c, 1e-6 * std::fabs(M0)) << deg;
    EXPECT_NEAR(f.Mhz, M0 * s, 1e-6 * std::fabs(M0)) << deg;
  }
  // Linear superposition does not hold in sand: the 45-degree head is not
  // the sum of its two one-plane components.
  ASSERT_TRUE(run3(d / std::sqrt(2.0), 0.0, 0.0, 0.0));
  EXPECT_GT(std::fabs(f.Hy - H0 / std::sqrt(2.0)), 1e-3 * H0);
}

// Both planes must close: MAXITPILE solves are not enough in sand, the
// pile is not closed and its forces are left alone.
TEST_F(Llp3d, NonClosureLeavesTheForcesAndWarns) {
  sand();
  job->ctl.MAXITPILE = 2;
  f.Hy = f.Hz = f.Mhy = f.Mhz = -7.0;
  EXPECT_FALSE(run3(0.3, 0.0, 0.4, 0.0));
  EXPECT_EQ(f.Hy, -7.0);
  EXPECT_EQ(f.Mhz, -7.0);
  EXPECT_EQ(job->py.KSOLCOND, model::condition::NOT_CLOSED);
}

// The recording pass at 45 degrees in the elastic subgrade: the node
// resultants are the magnitudes of the two planes, the node moments carry
// the opposite sign of the head moments, and the pile-top row holds the
// local head forces (N, Hy, Hz, T, -Mhz, Mhy) and, the pile being vertical
// (RT = I), the same in global axes.
TEST_F(Llp3d, RecordingPassStoresBothPlanesAndTheirResultants) {
  const double a = 0.6, b = 0.8;  // direction (0.6, 0.8): resultant 1
  ASSERT_TRUE(run3(a, 0.0, b, 0.0, 1e4, Pass::Record));
  const auto& Rw = job->results.pile(1);
  for (int k = 4; k <= tip(); ++k) {
    const double y = Rw.NODRES(k, col::DEFL_Y), z = Rw.NODRES(k, col::DEFL_Z);
    EXPECT_NEAR(z, y * b / a, 1e-9 * std::fabs(y) + 1e-15) << k;
    EXPECT_NEAR(Rw.NODRES(k, col::DEFL_RES), std::hypot(y, z), 1e-12) << k;
    EXPECT_NEAR(Rw.NODRES(k, col::MOMENT_RES), std::hypot(Rw.NODRES(k, col::MOMENT_Y), Rw.NODRES(k, col::MOMENT_Z)),
                1e-9 * 2e6)
        << k;
    EXPECT_EQ(Rw.NODRES(k, col::AXIAL_FORCE), 1e4) << k;
  }
  EXPECT_NEAR(Rw.NODRES(4, col::MOMENT_Y), -f.Mhy, 1e-9 * std::fabs(f.Mhy));
  EXPECT_NEAR(Rw.NODRES(4, col::MOMENT_Z), -f.Mhz, 1e-9 * std::fabs(f.Mhz));
  EXPECT_EQ(Rw.PILRES(20), 1e4);
  EXPECT_EQ(Rw.PILRES(21), f.Hy);
  EXPECT_EQ(Rw.PILRES(22), f.Hz);
  EXPECT_EQ(Rw.PILRES(24), -f.Mhz);
  EXPECT_EQ(Rw.PILRES(25), f.Mhy);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(Rw.PILRES(7 + i), Rw.PILRES(20 + i), 1e-9 * 1e4) << i;
}

// Distributed loads in both planes (1.5 along y, -0.5 along z per unit
// length over the whole pile), the head held fixed at rest: each plane's
// head force is h [(P(4)/2 - w(4)) + sum of (P(k) - w(k)) over k = 5 to
// t - 1 + (P(t)/2 - w(t))] of its recorded soil reactions P and loads w:
// the reactions of the head and the tip with weight 1/2, their loads with
// their full value.
TEST_F(Llp3d, HeadForcesTakeTheEndLoadsWhole) {
  const double wy = 1.5, wz = -0.5;
  auto& P = job->piles;
  P.PCONY(1) = 2;
  vertical(1);
  const int n = job->props.PRINC(1) + 1;
  P.PDLNPT(1) = n;
  for (int k = 1; k <= n; ++k) {
    P.PDLDEP(1, k) = (k - 1) * h();
    P.PDLVALY(1, k) = wy;
    P.PDLVALZ(1, k) = wz;
  }
  ASSERT_TRUE(run3(0.0, 0.0, 0.0, 0.0, 0.0, Pass::Record));
  const auto& Rw = job->results.pile(1);
  const auto head = [&](int soil, int load) {
    double sum = 0.5 * Rw.NODRES(4, soil) - Rw.NODRES(4, load);
    for (int k = 5; k < tip(); ++k) sum += Rw.NODRES(k, soil) - Rw.NODRES(k, load);
    sum += 0.5 * Rw.NODRES(tip(), soil) - Rw.NODRES(tip(), load);
    return h() * sum;
  };
  EXPECT_EQ(Rw.NODRES(4, col::LOAD_Y), wy);
  EXPECT_EQ(Rw.NODRES(tip(), col::LOAD_Z), wz);
  EXPECT_NEAR(f.Hy, head(col::SOIL_Y, col::LOAD_Y), 1e-9 * std::fabs(f.Hy));
  EXPECT_NEAR(f.Hz, head(col::SOIL_Z, col::LOAD_Z), 1e-9 * std::fabs(f.Hz));
  // Linear soil: the planes are proportional to their loads.
  EXPECT_NEAR(f.Hz, f.Hy * wz / wy, 1e-9 * std::fabs(f.Hy));
  EXPECT_LT(f.Hy, 0.0);
}

// The stiffness pass without axial displacement takes the slope of the
// load-settlement curve at zero: the axial curve (-0.1, -30), (0, 0),
// (0.1, 80), (0.3, 100) has the slope 300 on its segment ending at 0.
TEST_F(Llp3d, StiffnessPassTakesTheCurveSlopeAtZero) {
  auto& C = job->curves;
  job->piles.KAXCURV(1) = 1;
  job->piles.KTQCURV(1) = 1;
  C.NAXPT(1) = 4;
  C.NTQPT(1) = 2;
  const double D[] = {-0.1, 0.0, 0.1, 0.3}, L[] = {-30.0, 0.0, 80.0, 100.0};
  for (int i = 1; i <= 4; ++i) {
    C.AXDISP(1, i) = D[i - 1];
    C.AXLOAD(1, i) = L[i - 1];
  }
  C.TQROT(1, 1) = -0.02;
  C.TQTOR(1, 1) = -4.0;
  C.TQROT(1, 2) = 0.02;
  C.TQTOR(1, 2) = 4.0;
  ASSERT_TRUE(run3(1.0, 0.0, 0.5, 0.0, 0.0, Pass::Stiffness));
  const auto& Rw = job->results.pile(1);
  EXPECT_DOUBLE_EQ(Rw.EQKAX, 300.0);
  EXPECT_DOUBLE_EQ(Rw.EQKTOR, 200.0);  // 8 / 0.04
  EXPECT_EQ(Rw.EQHINC, h());
  // The equivalent springs of the elastic subgrade are k b = 400 at every
  // node that moves.
  for (int k = 5; k <= 20; ++k) {
    EXPECT_NEAR(Rw.EQNKY(k), 400.0, 1e-9) << k;
    EXPECT_NEAR(Rw.EQNKZ(k), 400.0, 1e-9) << k;
  }
  // Mode 0: the secant (100 + 30) / 0.4 = 325.
  EXPECT_DOUBLE_EQ(CRVSLOPE(*job, 1, 0), 325.0);
  // A curve of one point has no slope.
  C.NAXPT(1) = 1;
  EXPECT_EQ(CRVSLOPE(*job, 1, 1), 0.0);
  EXPECT_EQ(CRVSLOPE(*job, 1, 0), 0.0);
}

// PHEADROT is the translation part of RT.
TEST(Pheadrot, IsTheTranslationOfRT) {
  auto P = std::make_unique<model::PileArrays>();
  P->PALPHA(1) = 0.7;
  P->PBETA(1) = 1.2;
  Mat6 TT, T, RT, R;
  PTRANS(*P, 1, TT, T, RT, R);
  const double l[3] = {0.3, -0.2, 0.5};
  double g[3];
  PHEADROT(*P, 1, l[0], l[1], l[2], g[0], g[1], g[2]);
  for (int i = 1; i <= 3; ++i) {
    double e = 0.0;
    for (int j = 1; j <= 3; ++j) e += RT(6 * (j - 1) + i) * l[j - 1];
    EXPECT_NEAR(g[i - 1], e, 1e-15) << i;
  }
}

}  // namespace
}  // namespace quorl::pile

namespace quorl::pile {
namespace {

// The nodal springs of a pile, head to tip, in positions 1 to n + 1; the
// rest of the vector is left alone.
TEST_F(LateralJob, NodecolCopiesTheSpringsOfThePileFromHeadToTip) {
  job->piles.PPROP(2) = 1;
  job->props.PRINC(1) = 5;
  for (int k = 0; k <= 6; ++k) job->springs.SPNODE(2, k) = 10.0 + k;
  model::NodeVec v;
  v.fill(-1.0);
  NODECOL(*job, 2, v);
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(v(1 + k), 10.0 + k) << k;
  EXPECT_EQ(v(7), -1.0);
}

}  // namespace
}  // namespace quorl::pile
