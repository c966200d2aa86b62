// Small dense matrices and vectors of the solvers: the 3 x 3 cap stiffness
// of a two-dimensional analysis, the 6 x 6 cap and pile-head stiffnesses of
// a three-dimensional one and the 12 x 12 systems bordered with the
// constraints of a point of definition.
//
// Every matrix is stored by columns: element (i, j) of a matrix of leading
// dimension np (i, j from 1) is value np (j - 1) + i of the array, that is
// A[colMajor(i, j, np)].  A list of n six-component vectors is a 6 x n
// matrix stored the same way: vector k holds values 6 (k - 1) + 1 to 6 k.
//
// The routines allocate nothing and keep no state; a size that does not fit
// the storage handed over is a fault of the program (TableIndexError),
// never a write outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/table.hpp"

namespace quorl::group {

// Storage offset of element (i, j) of a column-major matrix of leading
// dimension np.
constexpr std::size_t colMajor(int i, int j, int np) {
  return static_cast<std::size_t>(np) * static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(i - 1);
}

// The largest order MATINV inverts.
inline constexpr int kMaxOrder = 50;

// Replaces the leading n x n block of A (leading dimension np) by its
// inverse, by Gauss-Jordan elimination with full pivoting; the other stored
// values are left alone.  ierr = 0 on success; n <= 0 leaves A unchanged
// with ierr = 0.
//
// ierr = 1 when the matrix has no inverse to give: an entry of the block
// that is not a finite number (A is then unchanged), a pivot of exactly 0
// (a zero row or column, or exact dependence), or an inverse that is not
// finite (a pivot so small that its reciprocal overflows).  A is then left
// partly reduced and must not be used.  Apart from that no tolerance is
// applied: a nearly singular matrix is inverted, and a caller that needs a
// tolerance applies it itself.
//
// Among pivot candidates of equal magnitude the last one in the search
// order (rows ascending, columns ascending within a row) is taken.
// n above kMaxOrder, np below n, or A too short for the block throws.
void MATINV(std::span<double> A, int n, int np, std::int32_t& ierr);

// The inverse of the n x n matrix A (by columns, n * n values) in place;
// false when it is singular.
template <class M>
bool inverted(M& A, int n) {
  std::int32_t ierr = 0;
  MATINV(std::span<double>(A.raw(), static_cast<std::size_t>(n * n)), n, n, ierr);
  return ierr == 0;
}

// y = A x for 3 x 3, 6 x 6 and 12 x 12 matrices, as the sums
// y(i) = A(i, 1) x(1) + A(i, 2) x(2) + ... in that order.  The result is
// formed aside and stored at the end, so y may be x itself.
void MATV3(std::span<double, 3> y, std::span<const double, 9> A, std::span<const double, 3> x);
void MATV6(std::span<double, 6> y, std::span<const double, 36> A, std::span<const double, 6> x);
void MATV12(std::span<double, 12> y, std::span<const double, 144> A, std::span<const double, 12> x);

// Y(:, k) = A X(:, k) for the vectors k = 1 to n of the lists X and Y (6 x n
// each); nothing is done when n <= 0.  Each vector is formed aside, so Y may
// be X itself.  Lists shorter than 6 n values throw.
void MATV6N(std::span<double> Y, std::span<const double, 36> A, std::span<const double> X, int n);

// The same for lists of three-component vectors and a 3 x 3 matrix A: with
// n = 3 the product A X of two 3 x 3 matrices.
void MATV3N(std::span<double> Y, std::span<const double, 9> A, std::span<const double> X, int n);

// y = x.
void COPY3(std::span<const double, 3> x, std::span<double, 3> y);

// y = -x, by changing the sign of each value: a zero becomes a negative
// zero.
void VNEG6(std::span<const double, 6> x, std::span<double, 6> y);

// The values of a table as a span, for the routines above:
//   MATV6(values(f), K, values(u)).
template <class T, int N, int First>
std::span<T, static_cast<std::size_t>(N)> values(Table<T, N, First>& t) {
  return std::span<T, static_cast<std::size_t>(N)>(t.raw(), static_cast<std::size_t>(N));
}
template <class T, int N, int First>
std::span<const T, static_cast<std::size_t>(N)> values(const Table<T, N, First>& t) {
  return std::span<const T, static_cast<std::size_t>(N)>(t.raw(), static_cast<std::size_t>(N));
}

}  // namespace quorl::group
