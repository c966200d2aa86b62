// The dense matrix helpers: inverses against closed forms and against the
// identity, singular matrices reported and never a number that is not one,
// the pivot order, storage by columns, and the products of fixed size.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "group/matrix.hpp"
#include "model/table.hpp"

namespace quorl::group {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An n x n matrix in column-major storage from its rows as written.
template <std::size_t N>
std::array<double, N * N> byRows(const std::array<std::array<double, N>, N>& rows) {
  std::array<double, N * N> a{};
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) a[N * j + i] = rows[i][j];
  return a;
}

TEST(MatInv, NothingToInvert) {
  for (const int n : {0, -3}) {
    std::array<double, 4> a{1.0, kNaN, 3.0, 4.0};
    std::int32_t ierr = 7;
    MATINV(a, n, 2, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_TRUE(std::isnan(a[1]));
  }
}

// A rotation about the third axis and a translation in the plane: the
// inverse of [[c, -s, u], [s, c, v], [0, 0, 1]] is [[c, s, -(c u + s v)],
// [-s, c, s u - c v], [0, 0, 1]] (transpose of the rotation, the
// translation turned back).
TEST(MatInv, PlaneMotionAgainstItsClosedForm) {
  const double t = 0.7;
  const double c = std::cos(t), s = std::sin(t), u = 3.0, v = -2.0;
  auto a = byRows<3>({{{c, -s, u}, {s, c, v}, {0.0, 0.0, 1.0}}});
  const auto inv = byRows<3>({{{c, s, -(c * u + s * v)}, {-s, c, s * u - c * v}, {0.0, 0.0, 1.0}}});
  std::int32_t ierr = 1;
  MATINV(a, 3, 3, ierr);
  ASSERT_EQ(ierr, 0);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(a[k], inv[k], 4e-15) << k;
}

// The inverse of the tridiagonal T = [[2, -1, 0], [-1, 2, -1], [0, -1, 2]]
// is [[3, 2, 1], [2, 4, 2], [1, 2, 3]] / 4.  With its first row doubled,
// A = diag(2, 1, 1) T, the inverse T^-1 diag(1/2, 1, 1) has its first
// column halved; neither is symmetric, so a store by rows would show.
TEST(MatInv, StoredByColumns) {
  auto a = byRows<3>({{{4.0, -2.0, 0.0}, {-1.0, 2.0, -1.0}, {0.0, -1.0, 2.0}}});
  const auto inv = byRows<3>({{{0.375, 0.5, 0.25}, {0.25, 1.0, 0.5}, {0.125, 0.5, 0.75}}});
  std::int32_t ierr = 1;
  MATINV(a, 3, 3, ierr);
  ASSERT_EQ(ierr, 0);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(a[k], inv[k], 1e-15) << k;
}

// The leading 3 x 3 block of a 5-row array is inverted in place; the two
// rows below it and the columns beyond it keep their values.
TEST(MatInv, LeadingBlockOfALargerArray) {
  constexpr int np = 5;
  std::vector<double> a(np * 4, 99.0);
  const double rows[3][3] = {{4.0, -2.0, 0.0}, {-1.0, 2.0, -1.0}, {0.0, -1.0, 2.0}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) a[colMajor(i, j, np)] = rows[i - 1][j - 1];
  std::int32_t ierr = 1;
  MATINV(a, 3, np, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(a[colMajor(1, 1, np)], 0.375, 1e-15);
  EXPECT_NEAR(a[colMajor(3, 2, np)], 0.5, 1e-15);
  EXPECT_NEAR(a[colMajor(2, 3, np)], 0.5, 1e-15);
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= np; ++i) {
      if (i > 3 || j > 3) {
        EXPECT_EQ(a[colMajor(i, j, np)], 99.0) << i << "," << j;
      }
    }
  }
}

// Stiffness-like 6 x 6 and 12 x 12 matrices (diagonally dominant, not
// symmetric): A times the inverse, column by column through MATV6 and
// MATV12, is the identity.
template <std::size_t N>
std::array<double, N * N> dominant() {
  std::array<double, N * N> a{};
  for (std::size_t j = 0; j < N; ++j)
    for (std::size_t i = 0; i < N; ++i)
      a[N * j + i] = i == j ? 40.0 + static_cast<double>(i) : std::sin(static_cast<double>(3 * i + 7 * j + 1));
  return a;
}

TEST(MatInv, InverseTimesMatrixIsTheIdentity) {
  {
    const auto a = dominant<6>();
    auto inv = a;
    std::int32_t ierr = 1;
    MATINV(inv, 6, 6, ierr);
    ASSERT_EQ(ierr, 0);
    for (std::size_t j = 0; j < 6; ++j) {
      std::array<double, 6> col{}, e{};
      for (std::size_t i = 0; i < 6; ++i) col[i] = inv[6 * j + i];
      MATV6(e, a, col);
      for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(e[i], i == j ? 1.0 : 0.0, 1e-14) << i << "," << j;
    }
  }
  {
    const auto a = dominant<12>();
    auto inv = a;
    std::int32_t ierr = 1;
    MATINV(inv, 12, 12, ierr);
    ASSERT_EQ(ierr, 0);
    for (std::size_t j = 0; j < 12; ++j) {
      std::array<double, 12> col{}, e{};
      for (std::size_t i = 0; i < 12; ++i) col[i] = inv[12 * j + i];
      MATV12(e, a, col);
      for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(e[i], i == j ? 1.0 : 0.0, 1e-14) << i << "," << j;
    }
  }
}

// [[1, 1], [1, 1 + e]] with e = 2^-40 has the determinant e and the inverse
// [[1 + e, -1], [-1, 1]] / e: inverted without complaint, whatever its
// condition.
TEST(MatInv, NearlySingularIsInverted) {
  const double e = std::ldexp(1.0, -40);
  auto a = byRows<2>({{{1.0, 1.0}, {1.0, 1.0 + e}}});
  std::int32_t ierr = 1;
  MATINV(a, 2, 2, ierr);
  ASSERT_EQ(ierr, 0);
  const auto inv = byRows<2>({{{(1.0 + e) / e, -1.0 / e}, {-1.0 / e, 1.0 / e}}});
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(a[k] / inv[k], 1.0, 1e-3) << k;
}

struct SingularCase {
  const char* name;
  std::array<std::array<double, 3>, 3> rows;
};

const SingularCase kSingular[] = {
    {"ZeroRow", {{{1.0, 2.0, 3.0}, {0.0, 0.0, 0.0}, {4.0, 5.0, 7.0}}}},
    {"ZeroColumn", {{{1.0, 0.0, 3.0}, {2.0, 0.0, 1.0}, {4.0, 0.0, 7.0}}}},
    // The second row is twice the first: the pivot 8 of row 2 (a power of
    // 2, so the elimination is exact) leaves row 1 at 0 - 0.25 4 = 0 and
    // 2 - 0.5 4 = 0, and its last pivot is 0.
    {"DependentRows", {{{1.0, 2.0, 4.0}, {2.0, 4.0, 8.0}, {0.0, 1.0, 5.0}}}},
    {"AllZero", {{{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}}},
    // Entries that are no finite numbers: no element of NaNs compares, so
    // there is no pivot; a NaN elsewhere would spread through the
    // elimination; and an infinite pivot would leave a finite "inverse"
    // (its reciprocal 0) of a matrix that has none.
    {"AllNaN", {{{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}}}},
    {"OneNaN", {{{2.0, 0.0, 0.0}, {0.0, kNaN, 0.0}, {0.0, 0.0, 3.0}}}},
    {"Infinite", {{{kInf, 1.0, 0.0}, {1.0, 2.0, 0.0}, {0.0, 0.0, 1.0}}}},
    // A pivot so small that its reciprocal overflows: 1 / 1e-310 is
    // beyond the largest double.
    {"PivotReciprocalOverflows", {{{1e-310, 0.0, 0.0}, {0.0, 1e-310, 0.0}, {0.0, 0.0, 1e-310}}}},
};

class Singular : public ::testing::TestWithParam<SingularCase> {};

TEST_P(Singular, ReportedAsSingular) {
  auto a = byRows<3>(GetParam().rows);
  std::int32_t ierr = 0;
  MATINV(a, 3, 3, ierr);
  EXPECT_EQ(ierr, 1);
}

INSTANTIATE_TEST_SUITE_P(Matrices, Singular, ::testing::ValuesIn(kSingular),
                         [](const ::testing::TestParamInfo<SingularCase>& p) { return std::string(p.param.name); });

// Among candidates of equal magnitude the last in the search order is the
// pivot, so the first pivot of a matrix of equal entries is (n, n).  The
// singular [[1, 1], [1, 1]] shows it in what it leaves: pivot (2, 2) scales
// row 2 by 1 and subtracts it from row 1, leaving [[0, -1], [1, 1]]
// (pivot (1, 1) would have left [[1, 1], [-1, 0]]); the next pivot is 0.
TEST(MatInv, EqualCandidatesTakeTheLast) {
  std::array<double, 4> a{1.0, 1.0, 1.0, 1.0};
  std::int32_t ierr = 0;
  MATINV(a, 2, 2, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(a, (byRows<2>({{{0.0, -1.0}, {1.0, 1.0}}})));
}

// Sizes that do not fit: a fault of the program, never a write outside
// the storage.
TEST(MatInv, SizesOutsideTheStorageThrow) {
  std::vector<double> big(51 * 51, 1.0);
  std::int32_t ierr = 0;
  EXPECT_THROW(MATINV(big, 51, 51, ierr), TableIndexError);
  std::array<double, 9> a{};
  EXPECT_THROW(MATINV(a, 3, 2, ierr), TableIndexError);
  EXPECT_THROW(MATINV(std::span<double>(a).first(8), 3, 3, ierr), TableIndexError);
}

// A(i, j) = 10 i + j, x(j) = j: y(i) = sum over j of (10 i + j) j
// = 10 i (1 + ... + n) + (1 + 4 + ... + n^2); a transposed read gives
// sum of (10 j + i) j instead.
template <std::size_t N>
std::array<double, N * N> numbered(double rowFactor) {
  std::array<double, N * N> a{};
  for (std::size_t j = 1; j <= N; ++j)
    for (std::size_t i = 1; i <= N; ++i)
      a[N * (j - 1) + (i - 1)] = rowFactor * static_cast<double>(i) + static_cast<double>(j);
  return a;
}
template <std::size_t N>
std::array<double, N> counting() {
  std::array<double, N> x{};
  for (std::size_t j = 0; j < N; ++j) x[j] = static_cast<double>(j + 1);
  return x;
}

TEST(MatVec, ProductsOfFixedSize) {
  {
    std::array<double, 3> y{};
    MATV3(y, numbered<3>(10.0), counting<3>());
    EXPECT_EQ(y, (std::array<double, 3>{74.0, 134.0, 194.0}));  // 60 i + 14
  }
  {
    std::array<double, 6> y{};
    MATV6(y, numbered<6>(10.0), counting<6>());
    EXPECT_EQ(y, (std::array<double, 6>{301.0, 511.0, 721.0, 931.0, 1141.0, 1351.0}));  // 210 i + 91
  }
  {
    std::array<double, 12> y{};
    MATV12(y, numbered<12>(100.0), counting<12>());
    for (std::size_t i = 1; i <= 12; ++i) EXPECT_EQ(y[i - 1], 7800.0 * static_cast<double>(i) + 650.0);
  }
}

// The result is formed aside: y may be x itself.
TEST(MatVec, ResultOverItsOwnVector) {
  std::array<double, 6> x = counting<6>();
  MATV6(x, numbered<6>(10.0), x);
  EXPECT_EQ(x, (std::array<double, 6>{301.0, 511.0, 721.0, 931.0, 1141.0, 1351.0}));
  std::array<double, 3> z = counting<3>();
  MATV3(z, numbered<3>(10.0), z);
  EXPECT_EQ(z, (std::array<double, 3>{74.0, 134.0, 194.0}));
}

// Two vectors of a list: the counting vector and the unit vector e1, whose
// image is column 1 of A, (11, 21, ..., 61).  The values after them are
// not touched; n = 0 touches nothing.
TEST(MatVec, ListOfSixComponentVectors) {
  const auto A = numbered<6>(10.0);
  std::array<double, 13> X{1, 2, 3, 4, 5, 6, 1, 0, 0, 0, 0, 0, -5};
  std::array<double, 13> Y;
  Y.fill(-1.0);
  MATV6N(Y, A, X, 0);
  for (const double v : Y) EXPECT_EQ(v, -1.0);
  MATV6N(Y, A, X, 2);
  EXPECT_EQ(Y, (std::array<double, 13>{301, 511, 721, 931, 1141, 1351, 11, 21, 31, 41, 51, 61, -1}));
  // In place.
  MATV6N(X, A, X, 2);
  EXPECT_EQ(X, (std::array<double, 13>{301, 511, 721, 931, 1141, 1351, 11, 21, 31, 41, 51, 61, -5}));
  EXPECT_THROW(MATV6N(std::span<double>(Y).first(11), A, X, 2), TableIndexError);
  EXPECT_THROW(MATV6N(Y, A, std::span<const double>(X).first(6), 2), TableIndexError);
}

TEST(MatVec, NegationMakesNegativeZeros) {
  const std::array<double, 6> x{0.0, 1.0, -2.0, 0.0, 0.0, 0.0};
  std::array<double, 6> y{};
  VNEG6(x, y);
  EXPECT_EQ(y, (std::array<double, 6>{0.0, -1.0, 2.0, 0.0, 0.0, 0.0}));
  for (const std::size_t k : {0u, 3u, 4u, 5u}) EXPECT_TRUE(std::signbit(y[k])) << k;
}

// The tables of the model go through the same routines.
TEST(MatVec, TablesAsVectors) {
  Vec6 u, f;
  for (int i = 1; i <= 6; ++i) u(i) = i;
  MATV6(values(f), numbered<6>(10.0), values(u));
  EXPECT_EQ(f(1), 301.0);
  EXPECT_EQ(f(6), 1351.0);
  Table<double, 3> a, b;
  a(1) = 1.0;
  a(2) = -0.0;
  a(3) = 3.0;
  COPY3(values(a), values(b));
  EXPECT_EQ(b(3), 3.0);
  EXPECT_TRUE(std::signbit(b(2)));
}

}  // namespace
}  // namespace quorl::group
