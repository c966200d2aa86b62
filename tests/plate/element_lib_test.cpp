// The quadrilateral element library: Gauss points, the shape functions of
// 4, 8 and 9 nodes against their defining properties and finite
// differences, the Jacobian of rectangles and of elements that are turned
// over, and the two elasticity matrices against their closed forms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "model/diagnostics.hpp"
#include "plate/element_lib.hpp"
#include "plate/plate_context.hpp"
#include "platform/units.hpp"
#include "support/temp_dir.hpp"

namespace quorl::plate {
namespace {

PlateControl controlFor(int nnode, int ngaus) {
  PlateControl c;
  c.NNODE = nnode;
  c.NGAUS = ngaus;
  c.NELEM = 1;
  return c;
}

constexpr std::array<double, 9> kXi{-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr std::array<double, 9> kEta{-1, -1, 1, 1, -1, 0, 1, 0, 0};

// Points inside and on the edge of the natural square, away from the nodes.
constexpr std::array<std::array<double, 2>, 5> kPoints{
    {{0.3, -0.7}, {-0.91, 0.42}, {0.0, 0.0}, {1.0, 0.25}, {-0.5773502588272095, 0.5773502588272095}}};

TEST(GaussPoints, SinglePrecisionConstantsAndMirrors) {
  struct Case {
    int n;
    std::array<double, 3> pos, wgt;
  };
  // The abscissae and weights of the rule in single precision, widened:
  // 1/sqrt(3) = 0.57735026918962... -> 0.5773502588272095f; sqrt(0.6) =
  // 0.7745966692414834 -> 0.7745966911315918f; 5/9 -> 0.5555555820465088f,
  // 8/9 -> 0.8888888955116272f.
  const Case cases[] = {
      {1, {0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}},
      {2, {-0.5773502588272095, 0.5773502588272095, 0.0}, {1.0, 1.0, 0.0}},
      {3, {-0.7745966911315918, 0.0, 0.7745966911315918}, {0.5555555820465088, 0.8888888955116272, 0.5555555820465088}},
  };
  for (const Case& c : cases) {
    PlateContext ctx(controlFor(8, c.n));
    ASSERT_FALSE(GAUSPT(ctx));
    double sum = 0.0;
    for (int i = 1; i <= c.n; ++i) {
      EXPECT_EQ(ctx.GAUSPOS(i), c.pos[static_cast<std::size_t>(i - 1)]) << c.n << " point " << i;
      EXPECT_EQ(ctx.GAUSWGT(i), c.wgt[static_cast<std::size_t>(i - 1)]) << c.n << " point " << i;
      sum += ctx.GAUSWGT(i);
    }
    EXPECT_NEAR(sum, 2.0, 1e-7);  // the rule integrates a constant over [-1, 1]
  }
}

TEST(GaussPoints, CountOutsideTheRuleIsAFault) {
  for (const int n : {0, 4, -1}) {
    PlateContext ctx(controlFor(8, n));
    EXPECT_EQ(GAUSPT(ctx).kind, FaultKind::GaussCount) << n;
  }
}

class ShapeFunctions : public ::testing::TestWithParam<int> {};

TEST_P(ShapeFunctions, KroneckerAtTheNodes) {
  const int nn = GetParam();
  PlateContext ctx(controlFor(nn, 2));
  for (int j = 1; j <= nn; ++j) {
    ASSERT_FALSE(SHAPE2D(ctx, kXi[static_cast<std::size_t>(j - 1)], kEta[static_cast<std::size_t>(j - 1)], nn));
    for (int k = 1; k <= nn; ++k) EXPECT_EQ(ctx.SHPVAL(k), k == j ? 1.0 : 0.0) << "N" << k << " at node " << j;
  }
}

TEST_P(ShapeFunctions, PartitionOfUnityAndDerivativeRowsSumToZero) {
  const int nn = GetParam();
  PlateContext ctx(controlFor(nn, 2));
  for (const auto& p : kPoints) {
    ASSERT_FALSE(SHAPE2D(ctx, p[0], p[1], nn));
    double s = 0.0, d1 = 0.0, d2 = 0.0;
    for (int k = 1; k <= nn; ++k) {
      s += ctx.SHPVAL(k);
      d1 += ctx.SHPDER(1, k);
      d2 += ctx.SHPDER(2, k);
    }
    EXPECT_NEAR(s, 1.0, 1e-15);
    EXPECT_NEAR(d1, 0.0, 1e-15);
    EXPECT_NEAR(d2, 0.0, 1e-15);
  }
}

// Central differences with h = 1e-5: the error is h^2/6 times a third
// derivative of order 1, about 2e-11.
TEST_P(ShapeFunctions, DerivativesMatchFiniteDifferences) {
  const int nn = GetParam();
  PlateContext ctx(controlFor(nn, 2));
  const double h = 1e-5;
  for (const auto& p : kPoints) {
    std::array<double, 9> dxi{}, deta{}, plus{};
    ASSERT_FALSE(SHAPE2D(ctx, p[0], p[1], nn));
    for (int k = 1; k <= nn; ++k) {
      dxi[static_cast<std::size_t>(k - 1)] = ctx.SHPDER(1, k);
      deta[static_cast<std::size_t>(k - 1)] = ctx.SHPDER(2, k);
    }
    for (int dir = 0; dir < 2; ++dir) {
      ASSERT_FALSE(SHAPE2D(ctx, p[0] + (dir == 0 ? h : 0.0), p[1] + (dir == 1 ? h : 0.0), nn));
      for (int k = 1; k <= nn; ++k) plus[static_cast<std::size_t>(k - 1)] = ctx.SHPVAL(k);
      ASSERT_FALSE(SHAPE2D(ctx, p[0] - (dir == 0 ? h : 0.0), p[1] - (dir == 1 ? h : 0.0), nn));
      for (int k = 1; k <= nn; ++k) {
        const double fd = (plus[static_cast<std::size_t>(k - 1)] - ctx.SHPVAL(k)) / (2.0 * h);
        const double exact = dir == 0 ? dxi[static_cast<std::size_t>(k - 1)] : deta[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(exact, fd, 1e-9) << "node " << k << " direction " << dir << " at " << p[0] << ", " << p[1];
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(NodeCounts, ShapeFunctions, ::testing::Values(4, 8, 9));

// The 8-node functions at the centre: corners (1)(1)(-1)/4 = -1/4, mid-side
// nodes (1)(1)/2 = 1/2; the 9-node: corners 0, mid-sides 0, centre 1.
TEST(ShapeFunctions, CentreValues) {
  PlateContext ctx(controlFor(8, 2));
  ASSERT_FALSE(SHAPE2D(ctx, 0.0, 0.0, 8));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(ctx.SHPVAL(k), -0.25);
  for (int k = 5; k <= 8; ++k) EXPECT_EQ(ctx.SHPVAL(k), 0.5);
  ASSERT_FALSE(SHAPE2D(ctx, 0.0, 0.0, 9));
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(ctx.SHPVAL(k), 0.0);
  EXPECT_EQ(ctx.SHPVAL(9), 1.0);
}

// A node count without functions is a fault, and the tables hold no values
// of an earlier call that a caller could take for this point's.
TEST(ShapeFunctions, OtherNodeCountsAreAFaultAndLeaveNothingStale) {
  for (const int nn : {3, 5, 6, 7, 10, 0}) {
    PlateContext ctx(controlFor(8, 2));
    ASSERT_FALSE(SHAPE2D(ctx, 0.2, 0.3, 8));
    const Fault f = SHAPE2D(ctx, 0.2, 0.3, nn);
    EXPECT_EQ(f.kind, FaultKind::NodeCount) << nn;
    for (int k = 1; k <= 9; ++k) {
      EXPECT_EQ(ctx.SHPVAL(k), 0.0);
      EXPECT_EQ(ctx.SHPDER(1, k), 0.0);
      EXPECT_EQ(ctx.SHPDER(2, k), 0.0);
    }
  }
}

// A rectangle a x b numbered from its corner at (x0, y0): x = x0 + a (1 +
// xi) / 2, y = y0 + b (1 + eta) / 2, so J = diag(a/2, b/2), DETJ = ab/4,
// and the Cartesian derivatives are the natural ones times 2/a and 2/b.
TEST(Jacobian, RectangleHasConstantDeterminantAndScaledDerivatives) {
  const double a = 3.0, b = 1.25, x0 = -2.0, y0 = 5.0;
  for (const int nn : {4, 8, 9}) {
    PlateContext ctx(controlFor(nn, 2));
    for (int k = 1; k <= nn; ++k) {
      ctx.ELXY(1, k) = x0 + a * (1.0 + kXi[static_cast<std::size_t>(k - 1)]) / 2.0;
      ctx.ELXY(2, k) = y0 + b * (1.0 + kEta[static_cast<std::size_t>(k - 1)]) / 2.0;
    }
    int igp = 0;
    for (const auto& p : kPoints) {
      ASSERT_FALSE(SHAPE2D(ctx, p[0], p[1], nn));
      double detj = 0.0;
      ++igp;
      ASSERT_FALSE(JACOB2(ctx, 1, detj, igp));
      EXPECT_NEAR(detj, a * b / 4.0, 1e-14);
      EXPECT_NEAR(ctx.GPXY(1, igp), x0 + a * (1.0 + p[0]) / 2.0, 1e-14);
      EXPECT_NEAR(ctx.GPXY(2, igp), y0 + b * (1.0 + p[1]) / 2.0, 1e-14);
      for (int k = 1; k <= nn; ++k) {
        EXPECT_NEAR(ctx.CARDER(1, k), 2.0 / a * ctx.SHPDER(1, k), 1e-14);
        EXPECT_NEAR(ctx.CARDER(2, k), 2.0 / b * ctx.SHPDER(2, k), 1e-14);
      }
    }
  }
}

// Corners running clockwise (the rectangle mirrored in x2), all nodes at one
// point, or a coordinate that is not a number: the determinant is not
// positive, the fault names the element and the plate listing receives the
// record that explains the halt.
TEST(Jacobian, TurnedOverOrDegenerateElementIsAFaultWithItsRecord) {
  enum Shape { Clockwise, OnePoint, NotANumber };
  for (const Shape s : {Clockwise, OnePoint, NotANumber}) {
    PlateContext ctx(controlFor(4, 2));
    for (int k = 1; k <= 4; ++k) {
      const double x = kXi[static_cast<std::size_t>(k - 1)], y = kEta[static_cast<std::size_t>(k - 1)];
      ctx.ELXY(1, k) = s == OnePoint ? 1.0 : x;
      ctx.ELXY(2, k) = s == OnePoint ? 1.0 : (s == Clockwise ? -y : y);
    }
    if (s == NotANumber) ctx.ELXY(1, 3) = std::numeric_limits<double>::quiet_NaN();
    ASSERT_FALSE(SHAPE2D(ctx, 0.1, 0.2, 4));
    double detj = 1.0;
    const Fault f = JACOB2(ctx, 17, detj, 1);
    EXPECT_EQ(f.kind, FaultKind::NonPositiveJacobian) << s;
    EXPECT_EQ(f.element, 17);
    EXPECT_TRUE(ctx.listing.hasRecords());

    quorl::test::TempDir dir;
    platform::FileUnits io;
    ASSERT_TRUE(io.open(plateunit::LISTING, (dir / "listing").string()));
    ctx.listing.flush(io);
    EXPECT_TRUE(io.close(plateunit::LISTING));
    EXPECT_EQ(quorl::test::readFile(dir / "listing"),
              "\n\n PROGRAM HALTED IN SUBROUTINE JACOB2\n            ZERO OR NEGATIVE AREA\n"
              "           ELEMENT NUMBER    17\n");
  }
}

// Plane stress: C = E / (1 - nu^2), DM = C [[1, nu, 0], [nu, 1, 0], [0, 0,
// (1 - nu)/2]].  Plate: D = E t^3 / (12 (1 - nu^2)), the same pattern times
// D, and the shear terms E t / (2.4 (1 + nu)) = 5/6 G t.  With E = 2100,
// nu = 0.25, t = 0.4: C = 2240, D = 2100 * 0.064 / 11.25 = 11.946666...,
// shear = 840 / (2.4f * 1.25) = 279.99999...
TEST(Elasticity, MembraneAndPlateMatricesHaveTheirClosedForms) {
  PlateContext ctx(controlFor(8, 2));
  Array2<double> mat(3, 2);
  mat(1, 2) = 2100.0;
  mat(2, 2) = 0.25;
  mat(3, 2) = 0.4;
  ASSERT_FALSE(DMATM(ctx, 1, 2, mat));
  ASSERT_FALSE(DMATP(ctx, 1, 2, mat));
  const double C = 2240.0, D = 2100.0 * 0.064 / (12.0 * 0.9375);
  const double S = 2100.0 * 0.4 / (static_cast<double>(2.4f) * 1.25);
  const double dm[3][3] = {{C, 0.25 * C, 0}, {0.25 * C, C, 0}, {0, 0, 0.375 * C}};
  const double dp[5][5] = {{D, 0.25 * D, 0, 0, 0}, {0.25 * D, D, 0, 0, 0}, {0, 0, 0.375 * D, 0, 0}, {0, 0, 0, S, 0}, {0, 0, 0, 0, S}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(ctx.DM(i, j), dm[i - 1][j - 1], 1e-10) << i << j;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(ctx.DP(i, j), dp[i - 1][j - 1], 1e-12) << i << j;
  EXPECT_NEAR(S, 280.0, 2e-5);  // 2.4f is 2.4 + 9.5e-8

  // No thickness: the plate rigidity vanishes, the membrane is unchanged.
  mat(3, 2) = 0.0;
  ASSERT_FALSE(DMATP(ctx, 1, 2, mat));
  ASSERT_FALSE(DMATM(ctx, 1, 2, mat));
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(ctx.DP(i, j), 0.0);
  EXPECT_NEAR(ctx.DM(1, 1), C, 1e-10);
}

// nu = 1 divides by zero in both matrices and nu = -1 in the shear terms:
// a fault of the element, not an infinite stiffness.
TEST(Elasticity, PoissonRatioOutsideTheOpenIntervalIsAFault) {
  for (const double nu : {1.0, -1.0, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
    PlateContext ctx(controlFor(8, 2));
    Array2<double> mat(3, 1);
    mat(1, 1) = 1000.0;
    mat(2, 1) = nu;
    mat(3, 1) = 0.2;
    EXPECT_EQ(DMATM(ctx, 4, 1, mat).kind, FaultKind::PoissonRatio) << nu;
    const Fault f = DMATP(ctx, 4, 1, mat);
    EXPECT_EQ(f.kind, FaultKind::PoissonRatio) << nu;
    EXPECT_EQ(f.element, 4);
  }
}

}  // namespace
}  // namespace quorl::plate
