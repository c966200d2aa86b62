// The point of definition of a three-dimensional case: the bordered system
// against the rigid-body kinematics of the point, the loads and
// displacements reported at the point, and the cap solve's test of a
// singular matrix in any units.
#include <gtest/gtest.h>

#include <cmath>

#include "group/matrix.hpp"
#include "group/point2d.hpp"
#include "group/point3d.hpp"
#include "group/solve3d.hpp"

namespace quorl::group {
namespace {

Point3 point(double x, double y, double z) {
  Point3 p;
  p(1) = x;
  p(2) = y;
  p(3) = z;
  return p;
}

Vec6 vec(std::initializer_list<double> v) {
  Vec6 r;
  int i = 1;
  for (double x : v) r(i++) = x;
  return r;
}

// theta x r for a small rotation equals the kinematics rows: the point
// (1, 2, 3) under U = (0, 0, 0, 0.1, 0.2, 0.3) moves by theta x r =
// (0.2*3 - 0.3*2, 0.3*1 - 0.1*3, 0.1*2 - 0.2*1) = (0, 0, 0).  With
// translations added and theta = (0.1, 0, 0): (0, -0.3, 0.2) + (1, 2, 3).
TEST(Point3D, KinematicsIsTheRigidBodyMotion) {
  const Point3 r = point(1.0, 2.0, 3.0);
  Vec6 up = pointKinematics(vec({0.0, 0.0, 0.0, 0.1, 0.2, 0.3}), r);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(up(k), 0.0, 1e-15) << k;
  up = pointKinematics(vec({1.0, 2.0, 3.0, 0.1, 0.0, 0.0}), r);
  EXPECT_NEAR(up(1), 1.0, 1e-15);
  EXPECT_NEAR(up(2), 2.0 - 0.3, 1e-15);
  EXPECT_NEAR(up(3), 3.0 + 0.2, 1e-15);
  EXPECT_EQ(up(4), 0.1);
}

// A linear cap K: all six displacements prescribed at a point off the
// origin.  One solve of the bordered system brings the point exactly to
// its prescribed displacement; all six loads prescribed gives the plain
// Newton step with zero constraint forces.
TEST(Point3D, BorderedSystemEnforcesTheDisplacementAtThePoint) {
  Mat6x6 K;
  K.fill(0.0);
  const double d[6] = {-4e5, -3e4, -2e4, -5e3, -4e5, -4e5};
  for (int i = 1; i <= 6; ++i) K(6 * (i - 1) + i) = d[i - 1];
  K(6 * 5 + 2) = K(6 * 1 + 6) = 1.5e3;  // a coupling of Y and the rotation about Z
  const Point3 r = point(0.5, 0.3, -0.2);
  const Vec6 Upt = vec({1e-3, -2e-3, 5e-4, 1e-4, -2e-4, 3e-4});
  const Vec6 U = vec({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  Vec6 R, F;
  R.fill(0.0);
  F.fill(0.0);
  Flags6 flags;
  flags.fill(0);
  Mat12 B;
  PTMAT12(B, K, r, flags);
  std::int32_t ierr = 0;
  MATINV(std::span<double>(B.raw(), 144), 12, 12, ierr);
  ASSERT_EQ(ierr, 0);
  Vec12 b, q, x;
  PTRES12(b, q, R, F, Upt, U, r, flags);
  MATV12(values(x), values(B), values(b));
  Vec6 dU;
  for (int k = 1; k <= 6; ++k) dU(k) = x(k);
  const Vec6 up = pointKinematics(dU, r);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(up(k), Upt(k), 1e-15) << k;

  flags.fill(1);
  R = vec({400.0, 10.0, -20.0, 3.0, 100.0, 200.0});
  PTMAT12(B, K, r, flags);
  MATINV(std::span<double>(B.raw(), 144), 12, 12, ierr);
  ASSERT_EQ(ierr, 0);
  PTRES12(b, q, R, F, Upt, U, r, flags);
  MATV12(values(x), values(B), values(b));
  Vec6 plain;
  ASSERT_TRUE(solveCap(K, R, plain));
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(x(k), plain(k), 1e-12 * std::fabs(plain(k)) + 1e-18) << k;
    EXPECT_EQ(x(6 + k), 0.0) << k;
  }
}

// The report at the point: a prescribed load shows its value there, the
// other moments are those at the origin less r x F (of the origin load as
// handed in), and a prescribed force also replaces its component of the
// load at the origin (a prescribed moment does not).
// r = (1, 2, 3), F = (10, 20, 30), M = (4, 5, 6):
//   r x F = (2*30 - 3*20, 3*10 - 1*30, 1*20 - 2*10) = (0, 0, 0) for F
//   parallel to r, so take F = (10, 0, 0): r x F = (0, 30, -20) and
//   M - r x F = (4, -25, 26).
TEST(Point3D, LoadsAtThePointAndAtTheOrigin) {
  const Point3 r = point(1.0, 2.0, 3.0);
  Vec6 P0 = vec({10.0, 0.0, 0.0, 4.0, 5.0, 6.0});
  const Vec6 P0before = P0;
  const Vec6 Ppt = vec({7.0, 8.0, 9.0, 1.0, 2.0, 3.0});
  Flags6 flags;
  flags.fill(0);
  flags(2) = 1;  // a prescribed force along Y
  flags(6) = 1;  // and a prescribed moment about Z
  Vec6 up, pp;
  bool shown = false;
  PTDISP(vec({0.0, 0.0, 0.0, 0.0, 0.0, 0.0}), P0, r, up, pp, Ppt, flags, shown);
  ASSERT_TRUE(shown);
  EXPECT_EQ(pp(1), 10.0);
  EXPECT_EQ(pp(2), 8.0);
  EXPECT_EQ(pp(3), 0.0);
  EXPECT_EQ(pp(4), 4.0);
  EXPECT_EQ(pp(5), -25.0);
  EXPECT_EQ(pp(6), 3.0);
  const Vec6 P0after = vec({10.0, 8.0, 0.0, 4.0, 5.0, 6.0});
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(P0(k), P0after(k)) << k;
  std::string mp, mu;
  PTLABEL(flags, mp, mu);
  EXPECT_EQ(mp, " *   *");
  EXPECT_EQ(mu, "* *** ");
  // A point at the origin shows nothing and leaves the origin load alone.
  P0 = P0before;
  PTDISP(vec({1.0, 0.0, 0.0, 0.0, 0.0, 0.0}), P0, point(0.0, 0.0, 0.0), up, pp, Ppt, flags, shown);
  EXPECT_FALSE(shown);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(P0(k), P0before(k)) << k;
}

// The same in two dimensions: the prescribed forces at the point replace
// the load at the origin in X and Y; the moment at the point (prescribed
// here) is its own, and without a prescribed moment it is formed from the
// origin load as handed in: M - X FY + Y FX = 50 - 1*20 + 2*100 = 230.
TEST(Point2D, PrescribedForcesReplaceTheLoadAtTheOrigin) {
  Cap3 U, up, pp, Ppt;
  U.fill(0.0);
  Ppt(1) = 7.0;
  Ppt(2) = 8.0;
  Ppt(3) = 9.0;
  Point2 Xp;
  Xp(1) = 1.0;
  Xp(2) = 2.0;
  for (const std::int32_t momentFlag : {1, 0}) {
    Cap3 P0;
    P0(1) = 100.0;
    P0(2) = 20.0;
    P0(3) = 50.0;
    Flags3 flags;
    flags.fill(1);
    flags(3) = momentFlag;
    bool shown = false;
    PTORIG2D(U, P0, Xp, up, pp, Ppt, flags, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(pp(1), 7.0);
    EXPECT_EQ(pp(2), 8.0);
    EXPECT_EQ(pp(3), momentFlag == 1 ? 9.0 : 230.0);
    EXPECT_EQ(P0(1), 7.0);
    EXPECT_EQ(P0(2), 8.0);
    EXPECT_EQ(P0(3), 50.0);
  }
}

// The cap solve inverts the tangent with MATINV: a system in any units
// solves (K dU = R), one with two equal dependent rows meets a pivot of
// exactly 0 and is singular whatever the units, and a zero diagonal with a
// coupling beside it is no singularity.
TEST(SolveCap, SingularOnlyAtAPivotOfZero) {
  const Vec6 R = vec({1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
  auto solvesIt = [&](const Mat6x6& K, double scale) {
    Vec6 dU;
    ASSERT_TRUE(solveCap(K, R, dU)) << scale;
    for (int i = 1; i <= 6; ++i) {
      double s = 0.0;
      for (int j = 1; j <= 6; ++j) s += K(6 * (j - 1) + i) * dU(j);
      EXPECT_NEAR(s, R(i), 1e-12 * 6.0) << scale << " " << i;
    }
  };
  for (double scale : {1e-6, 1.0, 1e9}) {
    Mat6x6 K;
    K.fill(0.0);
    for (int i = 1; i <= 6; ++i) K(6 * (i - 1) + i) = -scale * (1.0 + i);
    K(6 * 1 + 1) = K(6 * 0 + 2) = 0.5 * scale;
    solvesIt(K, scale);
    // Rows 1 and 2 made equal: k11 = k22 = k12 = k21.
    K(6 * 0 + 1) = -scale;
    K(6 * 1 + 2) = -scale;
    K(6 * 1 + 1) = K(6 * 0 + 2) = -scale;
    Vec6 dU;
    EXPECT_FALSE(solveCap(K, R, dU)) << scale;
    // k22 = 0 beside k12 = k21 = -scale: the block [-s -s; -s 0] has the
    // determinant -s^2.
    K(6 * 1 + 2) = 0.0;
    solvesIt(K, scale);
  }
}

}  // namespace
}  // namespace quorl::group
