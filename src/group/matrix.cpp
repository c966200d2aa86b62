#include "group/matrix.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace quorl::group {
namespace {

// y = A x for an order-N matrix: the result zeroed, then accumulated column
// by column, y = sum over j of A(:, j) x(j).
template <std::size_t N>
void product(std::span<double, N> y, std::span<const double, N * N> A, std::span<const double, N> x) {
  std::array<double, N> r{};
  for (std::size_t j = 0; j < N; ++j) {
    const double xj = x[j];
    for (std::size_t i = 0; i < N; ++i) r[i] += A[N * j + i] * xj;
  }
  for (std::size_t i = 0; i < N; ++i) y[i] = r[i];
}

// f(y, x) for the vectors of N components of the lists Y and X, n of them
// (none when n <= 0); lists shorter than that throw.
template <std::size_t N, class F>
void eachVector(std::span<double> Y, std::span<const double> X, int n, F&& f) {
  if (n <= 0) return;
  const std::size_t values = N * static_cast<std::size_t>(n);
  if (Y.size() < values) throwTableIndex(static_cast<long>(values), 1, static_cast<long>(Y.size()));
  if (X.size() < values) throwTableIndex(static_cast<long>(values), 1, static_cast<long>(X.size()));
  for (std::size_t k = 0; k < values; k += N)
    f(std::span<double, N>(Y.data() + k, N), std::span<const double, N>(X.data() + k, N));
}

}  // namespace

void MATINV(std::span<double> A, int n, int np, std::int32_t& ierr) {
  ierr = 0;
  if (n <= 0) return;
  if (n > kMaxOrder) throwTableIndex(n, 1, kMaxOrder);
  if (np < n) throwTableIndex(n, 1, np);
  const std::size_t end = colMajor(n, n, np) + 1;
  if (A.size() < end) throwTableIndex(static_cast<long>(end), 1, static_cast<long>(A.size()));

  auto a = [&](int i, int j) -> double& { return A[colMajor(i, j, np)]; };
  // A matrix with entries that are no finite numbers has no inverse to
  // give, even where the elimination would pass them by.
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i)
      if (!std::isfinite(a(i, j))) {
        ierr = 1;
        return;
      }
  // Per column the number of times it served as pivot column; per pivot
  // step the row and the column of its pivot (all from 1).
  std::array<int, kMaxOrder + 1> used{};
  std::array<int, kMaxOrder + 1> pivotRow{};
  std::array<int, kMaxOrder + 1> pivotCol{};

  for (int step = 1; step <= n; ++step) {
    double big = 0.0;
    int irow = 0;
    int icol = 0;
    for (int j = 1; j <= n; ++j) {
      if (used[j] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (used[k] == 0) {
          // Equality accepted: the last of equal candidates wins, and a
          // zero is taken when nothing larger is left.
          if (std::fabs(a(j, k)) >= big) {
            big = std::fabs(a(j, k));
            irow = j;
            icol = k;
          }
        } else if (used[k] > 1) {
          ierr = 1;
          return;
        }
      }
    }
    // No candidate compared (only entries that are no numbers can do
    // that): no pivot.
    if (icol == 0) {
      ierr = 1;
      return;
    }
    ++used[icol];
    if (irow != icol)
      for (int l = 1; l <= n; ++l) std::swap(a(irow, l), a(icol, l));
    pivotRow[step] = irow;
    pivotCol[step] = icol;
    if (a(icol, icol) == 0.0) {
      ierr = 1;
      return;
    }
    const double p = 1.0 / a(icol, icol);
    a(icol, icol) = 1.0;
    for (int l = 1; l <= n; ++l) a(icol, l) *= p;
    for (int r = 1; r <= n; ++r) {
      if (r == icol) continue;
      const double d = a(r, icol);
      a(r, icol) = 0.0;
      for (int l = 1; l <= n; ++l) a(r, l) -= a(icol, l) * d;
    }
  }
  // Undo the interchanges, last first, on the columns.
  for (int step = n; step >= 1; --step) {
    const int r = pivotRow[step];
    const int c = pivotCol[step];
    if (r == c) continue;
    for (int k = 1; k <= n; ++k) std::swap(a(k, r), a(k, c));
  }
  // An inverse that is not a set of finite numbers is no inverse.
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i)
      if (!std::isfinite(a(i, j))) {
        ierr = 1;
        return;
      }
}

void MATV3(std::span<double, 3> y, std::span<const double, 9> A, std::span<const double, 3> x) {
  std::array<double, 3> r{};
  for (std::size_t i = 0; i < 3; ++i) r[i] = A[i] * x[0] + A[3 + i] * x[1] + A[6 + i] * x[2];
  for (std::size_t i = 0; i < 3; ++i) y[i] = r[i];
}

void MATV6(std::span<double, 6> y, std::span<const double, 36> A, std::span<const double, 6> x) {
  product<6>(y, A, x);
}

void MATV12(std::span<double, 12> y, std::span<const double, 144> A, std::span<const double, 12> x) {
  product<12>(y, A, x);
}

void MATV6N(std::span<double> Y, std::span<const double, 36> A, std::span<const double> X, int n) {
  eachVector<6>(Y, X, n, [&](std::span<double, 6> y, std::span<const double, 6> x) { product<6>(y, A, x); });
}

void MATV3N(std::span<double> Y, std::span<const double, 9> A, std::span<const double> X, int n) {
  eachVector<3>(Y, X, n, [&](std::span<double, 3> y, std::span<const double, 3> x) { MATV3(y, A, x); });
}

void COPY3(std::span<const double, 3> x, std::span<double, 3> y) {
  for (std::size_t i = 0; i < 3; ++i) y[i] = x[i];
}

void VNEG6(std::span<const double, 6> x, std::span<double, 6> y) {
  for (std::size_t i = 0; i < 6; ++i) y[i] = -x[i];
}

}  // namespace quorl::group
