// The load vector at the origin: concentrated loads and their moments
// (EQLOAD), factored sums of member cases (CMBLOAD), the prescribed values
// of a point of definition (SPECLOAD) and the pile-head axial loads of
// global distributed loads (CAPXFORM).  Every expected vector is worked by
// hand from the moments r x F of the offset loads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

#include "loads/load_test_support.hpp"
#include "loads/loads.hpp"

namespace quorl::loads {
namespace {

using V6 = std::array<double, 6>;

// FX, FY, MZ, FZ, MY, MX, x, y, z: the input order of a concentrated load.
using Conc = std::array<double, 9>;

class LoadVector : public test::LoadTablesJob {
 protected:
  // Load case ic with its concentrated loads and scale factor.
  void loadCase(int ic, const std::vector<Conc>& loads, double scale, std::int32_t point = 0) {
    auto& L = job->loads;
    L.NLCASE = std::max(L.NLCASE, ic);
    L.LCSPEC(ic) = point;
    L.LCREAL(ic, 5) = scale;
    L.LCINT(ic, 15) = static_cast<std::int32_t>(loads.size());
    for (std::size_t n = 0; n < loads.size(); ++n)
      for (int v = 1; v <= 9; ++v) L.LCCONC(ic, static_cast<int>(n) + 1, v) = loads[n][static_cast<std::size_t>(v - 1)];
  }
};

void expectVector(const Vec6& v, const V6& expected, double tol = 1e-12) {
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(v(k), expected[static_cast<std::size_t>(k - 1)], tol) << "component " << k;
}

Vec6 filled(const V6& a) {
  Vec6 v;
  for (int k = 1; k <= 6; ++k) v(k) = a[static_cast<std::size_t>(k - 1)];
  return v;
}

// ---------------------------------------------------------------------------
// EQLOAD

struct EqCase {
  const char* name;
  std::int32_t kanalys;
  std::vector<Conc> loads;
  double scale;
  std::int32_t point;  // LCSPEC
  V6 expected;
};

void PrintTo(const EqCase& c, std::ostream* os) { *os << c.name; }

class LoadVectorEq : public LoadVector, public ::testing::WithParamInterface<EqCase> {};

TEST_P(LoadVectorEq, SumsTheLoadsAndTheirMomentsAboutTheOrigin) {
  const auto& c = GetParam();
  job->opt.KANALYS = c.kanalys;
  loadCase(1, c.loads, c.scale, c.point);
  Vec6 V = filled({9, 9, 9, 9, 9, 9});
  EQLOAD(*job, 1, V);
  expectVector(V, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    LoadCases, LoadVectorEq,
    ::testing::Values(
        // r = (2, 0, 3), F = (0, 10, 0): r x F = (0*0 - 3*10, 3*0 - 2*0, 2*10 - 0*0)
        EqCase{"lateral_load_offset_in_3d", 3, {{0, 10, 0, 0, 0, 0, 2, 0, 3}}, 1.0, 0, {0, 10, 0, -30, 0, 20}},
        // FX 1, FY 2, MZ 3, FZ 4, MY 5, MX 6 at (1, 2, 3):
        // MX 6 + 2*4 - 3*2 = 8, MY 5 + 3*1 - 1*4 = 4, MZ 3 + 1*2 - 2*1 = 3
        EqCase{"every_component_in_3d", 3, {{1, 2, 3, 4, 5, 6, 1, 2, 3}}, 1.0, 0, {1, 2, 4, 8, 4, 3}},
        // FX 10 at (0, 1, 0): MZ -10; FZ 5 at (2, 0, 0): MY -10; times 2
        EqCase{"two_loads_scaled_in_3d",
               3,
               {{10, 0, 0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 5, 0, 0, 2, 0, 0}},
               2.0,
               0,
               {20, 0, 10, 0, -20, -20}},
        // 2-D ignores FZ, MY, MX and z: MZ 4 + 5*3 - (-1)*2 = 21, times 0.5
        EqCase{"plane_job_ignores_the_out_of_plane_values",
               2,
               {{2, 3, 4, 100, 100, 100, 5, -1, 7}},
               0.5,
               0,
               {1, 1.5, 0, 0, 0, 10.5}},
        EqCase{"no_loads", 3, {}, 1.0, 0, {0, 0, 0, 0, 0, 0}},
        EqCase{"scale_zero", 3, {{1, 2, 3, 4, 5, 6, 1, 2, 3}}, 0.0, 0, {0, 0, 0, 0, 0, 0}},
        EqCase{"point_of_definition_case", 3, {{1, 2, 3, 4, 5, 6, 1, 2, 3}}, 1.0, 1, {0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<EqCase>& p) { return std::string(p.param.name); });

TEST_F(LoadVector, CaseNumberOutsideTheCasesGivesTheZeroVector) {
  job->opt.KANALYS = 3;
  loadCase(1, {{1, 2, 3, 4, 5, 6, 1, 2, 3}}, 1.0);
  for (int ic : {0, -3, 2, 101, 100000}) {
    Vec6 V = filled({9, 9, 9, 9, 9, 9});
    EQLOAD(*job, ic, V);
    expectVector(V, {0, 0, 0, 0, 0, 0});
  }
}

// ---------------------------------------------------------------------------
// CMBLOAD

class LoadVectorComb : public LoadVector {
 protected:
  void SetUp() override {
    job->opt.KANALYS = 3;
    // Case 1: (1, 2, 4, 8, 4, 3) as above; case 2: FY 10 at (2, 0, 3)
    // scaled by 3, (0, 30, 0, -90, 0, 60); case 3 has a point of definition.
    loadCase(1, {{1, 2, 3, 4, 5, 6, 1, 2, 3}}, 1.0);
    loadCase(2, {{0, 10, 0, 0, 0, 0, 2, 0, 3}}, 3.0);
    loadCase(3, {{1, 1, 1, 1, 1, 1, 0, 0, 0}}, 1.0, 1);
  }
};

TEST_F(LoadVectorComb, FactoredSumOfTheMembers) {
  // 2*(1, 2, 4, 8, 4, 3) + 0.5*(0, 30, 0, -90, 0, 60)
  combination(1, {{1, 2.0}, {2, 0.5}});
  Vec6 V;
  CMBLOAD(*job, 1, V);
  expectVector(V, {2, 19, 8, -29, 8, 36});
}

TEST_F(LoadVectorComb, CaseListedTwiceAddsBothFactorsAndAPointCaseAddsNothing) {
  // (1.2 + 0.8)*(1, 2, 4, 8, 4, 3); case 3 contributes zero
  combination(1, {{1, 1.2}, {3, 5.0}, {1, 0.8}});
  Vec6 V;
  CMBLOAD(*job, 1, V);
  expectVector(V, {2, 4, 8, 16, 8, 6});
}

TEST_F(LoadVectorComb, NoMembersGiveTheZeroVector) {
  combination(1, {});
  job->loads.NLCOMB = 2;
  job->loads.CMINT(2, 8) = -1;
  job->loads.CMINT(2, 41) = 1;
  job->loads.CMREAL(2, 9) = 1.0;
  for (int m : {1, 2}) {
    Vec6 V = filled({9, 9, 9, 9, 9, 9});
    CMBLOAD(*job, m, V);
    expectVector(V, {0, 0, 0, 0, 0, 0});
  }
}

TEST_F(LoadVectorComb, MemberOutsideTheCasesContributesNothing) {
  // Members 0, 4 (beyond NLCASE = 3) and -2 touch no table row.
  combination(1, {{0, 1.0}, {2, 1.0}, {4, 1.0}, {-2, 1.0}});
  Vec6 V;
  CMBLOAD(*job, 1, V);
  expectVector(V, {0, 30, 0, -90, 0, 60});
}

// ---------------------------------------------------------------------------
// SPECLOAD

class LoadVectorPoint : public LoadVector {
 protected:
  Vec6 PAPP = filled({9, 9, 9, 9, 9, 9}), PPT = PAPP, UPT = PAPP;
  Table<double, 3> XPT;
  Table<std::int32_t, 6> KPTFLG;

  void SetUp() override {
    XPT.fill(9.0);
    KPTFLG.fill(-7);
  }
  // Case 1: codes of the input DOFs, (displacement, load) pairs, location.
  void point(const std::array<std::int32_t, 6>& codes, const std::array<double, 12>& values,
             const std::array<double, 3>& loc, double scale) {
    auto& L = job->loads;
    L.NLCASE = 1;
    L.LCSPEC(1) = 1;
    L.LCREAL(1, 5) = scale;
    for (int k = 1; k <= 6; ++k) L.LCSDOF(1, k) = codes[static_cast<std::size_t>(k - 1)];
    for (int k = 1; k <= 12; ++k) L.LCSVAL(1, k) = values[static_cast<std::size_t>(k - 1)];
    for (int c = 1; c <= 3; ++c) L.LCSLOC(1, c) = loc[static_cast<std::size_t>(c - 1)];
  }
  void run() { SPECLOAD(*job, 1, PAPP, PPT, UPT, XPT, KPTFLG); }
};

TEST_F(LoadVectorPoint, ThreeDimensionalPointInTheCapOrder) {
  job->opt.KANALYS = 3;
  // Input DOFs X, Y, about Z, Z, about Y, about X with codes 1 0 0 1 2 1:
  // loads f = (100, -, -, 400, 500, 600), displacements u = (-, 0.02,
  // 0.003, -, 0.005, -); the point (1.5, -2.5, 0.5); scale 2.
  point({1, 0, 0, 1, 2, 1}, {0.1, 100, 0.02, 200, 0.003, 300, 0.4, 400, 0.005, 500, 0.006, 600}, {1.5, -2.5, 0.5},
        2.0);
  run();
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(KPTFLG(s), (std::array<int, 6>{1, 0, 1, 1, 2, 0})[static_cast<std::size_t>(s - 1)]);
  expectVector(UPT, {0, 0.04, 0, 0, 0.01, 0.006});
  expectVector(PPT, {200, 0, 800, 1200, 1000, 0});
  // MX 600 + (-2.5)*400 - 0.5*0 = -400; MY 500 + 0.5*100 - 1.5*400 = -50;
  // MZ 0 + 1.5*0 - (-2.5)*100 = 250; all times 2
  expectVector(PAPP, {200, 0, 800, -800, -100, 500});
  EXPECT_EQ(XPT(1), 1.5);
  EXPECT_EQ(XPT(2), -2.5);
  EXPECT_EQ(XPT(3), 0.5);
}

TEST_F(LoadVectorPoint, TwoDimensionalPointUsesTheFirstThreeDofs) {
  job->opt.KANALYS = 2;
  // Codes 0 1 2: u1 = 0.5; f2 = 250; code 2 keeps both u3 = 0.01 and
  // f3 = -1200.  MZ at the origin -1200 + 24*250 - (-36)*0 = 4800; scale 0.5.
  point({0, 1, 2, 1, 1, 1}, {0.5, 7, 9, 250, 0.01, -1200, 1, 1, 1, 1, 1, 1}, {24, -36, 99}, 0.5);
  run();
  EXPECT_EQ(KPTFLG(1), 0);
  EXPECT_EQ(KPTFLG(2), 1);
  EXPECT_EQ(KPTFLG(6), 2);
  for (int s = 3; s <= 5; ++s) EXPECT_EQ(KPTFLG(s), -7) << "slot " << s << " is not written";
  expectVector(UPT, {0.25, 0, 0, 0, 0, 0.005});
  expectVector(PPT, {0, 125, -600, 0, 0, 0});
  expectVector(PAPP, {0, 125, 0, 0, 0, 2400});
  EXPECT_EQ(XPT(1), 24.0);
  EXPECT_EQ(XPT(2), -36.0);
  EXPECT_EQ(XPT(3), 0.0);
}

TEST_F(LoadVectorPoint, CaseWithoutAPointClearsTheVectors) {
  job->opt.KANALYS = 3;
  point({1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1}, 1.0);
  job->loads.LCSPEC(1) = 0;
  run();
  expectVector(PAPP, {0, 0, 0, 0, 0, 0});
  expectVector(PPT, {0, 0, 0, 0, 0, 0});
  expectVector(UPT, {0, 0, 0, 0, 0, 0});
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(XPT(c), 0.0);
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(KPTFLG(s), -7);
}

// ---------------------------------------------------------------------------
// CAPXFORM

class LoadVectorCap : public LoadVector {
 protected:
  void pile(int p, double q, double x, double y, double z, double a, double b, double theta) {
    auto& P = job->piles;
    P.NPILES = std::max(P.NPILES, p);
    P.PDLHEAD(p) = q;
    P.XPILE(p) = x;
    P.YPILE(p) = y;
    P.ZPILE(p) = z;
    P.PALPHA(p) = a;
    P.PBETA(p) = b;
    P.PANGLE(p) = theta;
  }
};

TEST_F(LoadVectorCap, ThreeDimensionalHeadLoadsAlongThePileAxes) {
  job->opt.KANALYS = 3;
  job->piles.KDLHEAD = 1;
  const double pi = std::numbers::pi, r3 = std::sqrt(3.0);
  // Vertical pile, 100 at (0, 1, 2): F = (100, 0, 0), r x F = (0, 200, -100).
  pile(1, 100, 0, 1, 2, 0, pi / 2, 0);
  // beta = 30 deg, alpha = 0, 20 at (1, 0, 3): F = (10, 10*sqrt3, 0),
  // r x F = (-3*10*sqrt3, 3*10, 10*sqrt3).
  pile(2, 20, 1, 0, 3, 0, pi / 6, 0);
  // alpha = 90 deg, beta = 0, 4 at (1, 2, 0): F = (0, 0, 4), r x F = (8, -4, 0).
  pile(3, 4, 1, 2, 0, pi / 2, 0, 0);
  Vec6 V = filled({1, 2, 3, 4, 5, 6});
  CAPXFORM(*job, V);
  expectVector(V, {1 + 100 + 10, 2 + 10 * r3, 3 + 4, 4 - 30 * r3 + 8, 5 + 200 + 30 - 4, 6 - 100 + 10 * r3}, 1e-9);
  EXPECT_EQ(job->con.PI, std::numbers::pi);
}

TEST_F(LoadVectorCap, TwoDimensionalHeadLoadsLeaveTheOutOfPlaneComponents) {
  job->opt.KANALYS = 2;
  job->piles.KDLHEAD = 1;
  const double pi = std::numbers::pi, r3 = std::sqrt(3.0);
  // theta = 0, 50 at (0, 3): F = (50, 0), MZ = -3*50.
  pile(1, 50, 0, 3, 99, 1, 1, 0);
  // theta = 30 deg, 10 at (2, -1): F = (5*sqrt3, 5), MZ = 2*5 - (-1)*5*sqrt3.
  pile(2, 10, 2, -1, 99, 1, 1, pi / 6);
  Vec6 V = filled({1, 2, 3, 4, 5, 6});
  CAPXFORM(*job, V);
  expectVector(V, {1 + 50 + 5 * r3, 2 + 5, 3, 4, 5, 6 - 150 + 10 + 5 * r3}, 1e-9);
}

TEST_F(LoadVectorCap, NoHeadLoadOrNoPilesLeaveTheVector) {
  job->opt.KANALYS = 3;
  pile(1, 100, 0, 1, 2, 0, std::numbers::pi / 2, 0);
  for (auto [flag, npiles] : {std::pair{0, 1}, std::pair{-1, 1}, std::pair{1, 0}}) {
    job->piles.KDLHEAD = flag;
    job->piles.NPILES = npiles;
    job->con.PI = 0;
    Vec6 V = filled({1, 2, 3, 4, 5, 6});
    CAPXFORM(*job, V);
    expectVector(V, {1, 2, 3, 4, 5, 6}, 0.0);
    EXPECT_EQ(job->con.PI, std::numbers::pi);
  }
}

}  // namespace
}  // namespace quorl::loads
