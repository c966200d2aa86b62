// The pile transformation matrices against the mechanics they stand for:
// the transfer of a rigid-cap motion to a pile head (u + theta x r), the
// moment of a head force about the origin (M + r x F), exact transposes,
// and the pile axes as a right-handed orthonormal set.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "model/piles.hpp"
#include "pile/ptrans.hpp"

namespace quorl::pile {
namespace {

using V3 = std::array<double, 3>;

V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double el(const Mat6& A, int i, int j) { return A(6 * (j - 1) + i); }

std::array<double, 6> times(const Mat6& A, const std::array<double, 6>& x) {
  std::array<double, 6> y{};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) y[i - 1] += el(A, i, j) * x[j - 1];
  return y;
}

struct Geometry {
  double X, Y, Z, alpha, beta;
};

// Vertical, battered in four azimuths, horizontal, head at the origin.
constexpr Geometry kPiles[] = {
    {0.0, 0.0, 0.0, 0.0, std::numbers::pi / 2},  {1.5, -2.0, 3.0, 0.0, std::numbers::pi / 2},
    {0.5, 1.0, 1.0, 0.3, 1.2},                    {2.0, -1.0, 4.0, 2.0, 1.4},
    {-0.7, 3.0, -2.5, -1.1, 1.05},                {0.0, 0.0, 0.0, 0.0, 0.0},
    {1.0, 2.0, 3.0, std::numbers::pi / 2, 0.0},   {0.25, -0.5, 0.75, 4.0, 0.9},
};

class PtransTest : public ::testing::TestWithParam<Geometry> {
 protected:
  void SetUp() override {
    const Geometry g = GetParam();
    P->XPILE(1) = g.X;
    P->YPILE(1) = g.Y;
    P->ZPILE(1) = g.Z;
    P->PALPHA(1) = g.alpha;
    P->PBETA(1) = g.beta;
    // Garbage in the outputs: every value must be written.
    for (int k = 1; k <= 36; ++k) TT(k) = T(k) = RT(k) = R(k) = 99.0;
    PTRANS(*P, 1, TT, T, RT, R);
  }
  std::unique_ptr<model::PileArrays> P = std::make_unique<model::PileArrays>();
  Mat6 TT, T, RT, R;
};

TEST_P(PtransTest, TransposesAreExact) {
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(el(TT, i, j), el(T, j, i)) << i << "," << j;
      EXPECT_EQ(el(RT, i, j), el(R, j, i)) << i << "," << j;
    }
}

// A rigid motion (u, theta) of the cap moves the point r by u + theta x r
// and turns it by theta; a force F at r is F with the moment r x F at the
// origin.
TEST_P(PtransTest, RigidBodyTransferAndMomentAboutTheOrigin) {
  const Geometry g = GetParam();
  const V3 r{g.X, g.Y, g.Z}, u{0.01, -0.02, 0.03}, th{0.004, -0.005, 0.007};
  const auto head = times(T, {u[0], u[1], u[2], th[0], th[1], th[2]});
  const V3 tr = cross(th, r);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(head[i], u[i] + tr[i], 1e-15) << i;
    EXPECT_EQ(head[i + 3], th[i]) << i;
  }
  const V3 F{120.0, -35.0, 48.0}, M{7.0, -11.0, 13.0};
  const auto origin = times(TT, {F[0], F[1], F[2], M[0], M[1], M[2]});
  const V3 rf = cross(r, F);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(origin[i], F[i]) << i;
    EXPECT_NEAR(origin[i + 3], M[i] + rf[i], 1e-12) << i;
  }
}

// The rows of Q are the pile axes: orthonormal, right-handed (x' x y' =
// z'), x' pointing down the pile at the given azimuth and inclination; R
// turns translations and rotations alike.
TEST_P(PtransTest, PileAxesAreARightHandedOrthonormalSet) {
  const Geometry g = GetParam();
  V3 ax[3];
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      ax[i - 1][j - 1] = el(R, i, j);
      EXPECT_EQ(el(R, i + 3, j + 3), el(R, i, j));
      EXPECT_EQ(el(R, i, j + 3), 0.0);
      EXPECT_EQ(el(R, i + 3, j), 0.0);
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double dot = ax[i][0] * ax[j][0] + ax[i][1] * ax[j][1] + ax[i][2] * ax[j][2];
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
    }
  const V3 z = cross(ax[0], ax[1]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(z[i], ax[2][i], 1e-15);
  // x': vertical component sin b, horizontal cos b along the azimuth from Y
  // toward Z.
  EXPECT_NEAR(ax[0][0], std::sin(g.beta), 1e-15);
  EXPECT_NEAR(ax[0][1], std::cos(g.beta) * std::cos(g.alpha), 1e-15);
  EXPECT_NEAR(ax[0][2], std::cos(g.beta) * std::sin(g.alpha), 1e-15);
  // z' horizontal.
  EXPECT_EQ(ax[2][0], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Piles, PtransTest, ::testing::ValuesIn(kPiles));

TEST(Ptrans, VerticalPileAndHeadAtTheOriginGiveIdentities) {
  auto P = std::make_unique<model::PileArrays>();
  P->PBETA(1) = std::numbers::pi / 2;  // vertical, head at the origin
  P->PBETA(2) = std::numbers::pi / 2;
  P->XPILE(2) = 2.0;
  P->YPILE(2) = 3.0;
  Mat6 TT, T, RT, R;
  PTRANS(*P, 1, TT, T, RT, R);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const double I = i == j ? 1.0 : 0.0;
      EXPECT_EQ(el(T, i, j), I);
      EXPECT_EQ(el(TT, i, j), I);
      // cos(pi/2) is 6.1e-17, not 0.
      EXPECT_NEAR(el(R, i, j), I, 1e-16);
      EXPECT_NEAR(el(RT, i, j), I, 1e-16);
    }
  // A unit cap rotation about Z moves the head (2, 3, 0) by (-3, 2, 0); a
  // unit FY there is the moment MZ = X = 2 at the origin.
  PTRANS(*P, 2, TT, T, RT, R);
  const auto d = times(T, {0, 0, 0, 0, 0, 1.0});
  EXPECT_EQ(d[0], -3.0);
  EXPECT_EQ(d[1], 2.0);
  EXPECT_EQ(d[2], 0.0);
  const auto f = times(TT, {0, 1.0, 0, 0, 0, 0});
  EXPECT_EQ(f[5], 2.0);
  EXPECT_EQ(f[3], 0.0);
  EXPECT_EQ(f[4], 0.0);
}

// A horizontal pile along +Y (a = 0, b = 0): a global displacement along Y
// is axial in pile axes.
TEST(Ptrans, HorizontalPileAlongY) {
  auto P = std::make_unique<model::PileArrays>();
  Mat6 TT, T, RT, R;
  PTRANS(*P, 1, TT, T, RT, R);
  const auto l = times(R, {0, 1.0, 0, 0, 0, 0});
  EXPECT_EQ(l[0], 1.0);
  EXPECT_EQ(l[1], 0.0);
  EXPECT_EQ(l[2], 0.0);
}

// A vertical pile (b = pi/2, as the input's 90 degrees gives it) and a pile
// along Z (a = pi/2) take the sines and cosines of their own angles: the
// cosine of a right angle in radians is 6.123e-17, not 0.  R is the
// identity within that rounding, so a head force of 1e5 along the axis has
// a lateral part of some 6e-12 and no more, and a cap settlement is axial
// within the same rounding.
TEST(Ptrans, RightAnglesKeepTheirOwnRounding) {
  auto P = std::make_unique<model::PileArrays>();
  Mat6 TT, T, RT, R;
  const double right = 90.0 * std::numbers::pi / 180.0;
  P->PBETA(1) = right;
  P->PALPHA(2) = std::numbers::pi / 2;
  const AxisTrig v = axisTrig(*P, 1);
  EXPECT_EQ(v.cb, std::cos(right));
  EXPECT_NE(v.cb, 0.0);
  EXPECT_LT(std::fabs(v.cb), 1e-16);
  EXPECT_EQ(v.sb, 1.0);
  const AxisTrig z = axisTrig(*P, 2);
  EXPECT_EQ(z.ca, std::cos(std::numbers::pi / 2));
  EXPECT_EQ(z.sa, 1.0);
  PTRANS(*P, 1, TT, T, RT, R);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const double identity = i == j ? 1.0 : 0.0;
      EXPECT_NEAR(R(6 * (j - 1) + i), identity, 1e-16) << "R(" << i << ", " << j << ")";
      EXPECT_EQ(RT(6 * (j - 1) + i), R(6 * (i - 1) + j)) << "RT(" << i << ", " << j << ")";
    }
  const auto l = times(R, {1.0, 0, 0, 0, 0, 0});
  EXPECT_EQ(l[0], 1.0);
  EXPECT_LT(std::fabs(l[1]), 1e-16);
  EXPECT_EQ(l[2], 0.0);
  const auto g = times(RT, {1.0e5, 0, 0, 0, 0, 0});
  EXPECT_EQ(g[0], 1.0e5);
  EXPECT_LT(std::fabs(g[1]), 1e-11);
  EXPECT_LT(std::fabs(g[2]), 1e-11);
}

}  // namespace
}  // namespace quorl::pile
