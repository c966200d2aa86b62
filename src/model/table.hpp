// Fixed-capacity tables with checked indices.
//
// The engine's tables are addressed the way the formulas are written: by
// 1-based indices (or from the first index a table declares).  Every access
// is checked; an index outside the table throws TableIndexError, which the
// run driver turns into an internal-error status instead of letting a wrong
// row be read or written.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace quorl {

class TableIndexError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

[[noreturn]] void throwTableIndex(long index, long first, long last);

// One-dimensional table of N rows, indexed First .. First+N-1.
template <class T, int N, int First = 1>
class Table {
 public:
  static constexpr int first = First;
  static constexpr int last = First + N - 1;
  static constexpr int size = N;

  T& operator()(int i) { return data_[offset(i)]; }
  const T& operator()(int i) const { return data_[offset(i)]; }

  void fill(const T& v) { data_.fill(v); }
  T* raw() { return data_.data(); }
  const T* raw() const { return data_.data(); }

 private:
  static std::size_t offset(int i) {
    if (i < First || i > last) throwTableIndex(i, First, last);
    return static_cast<std::size_t>(i - First);
  }
  std::array<T, N> data_{};
};

// Two-dimensional table of R rows (1-based) by C columns, the columns
// indexed from CFirst (1 unless the table has a column 0).
template <class T, int R, int C, int CFirst = 1>
class Table2 {
 public:
  static constexpr int rows = R;
  static constexpr int cols = C;
  static constexpr int firstCol = CFirst;
  static constexpr int lastCol = CFirst + C - 1;

  T& operator()(int i, int j) { return data_[offset(i, j)]; }
  const T& operator()(int i, int j) const { return data_[offset(i, j)]; }

  void fill(const T& v) { data_.fill(v); }

 private:
  static std::size_t offset(int i, int j) {
    if (i < 1 || i > R) throwTableIndex(i, 1, R);
    if (j < CFirst || j > lastCol) throwTableIndex(j, CFirst, lastCol);
    return static_cast<std::size_t>(i - 1) * C + static_cast<std::size_t>(j - CFirst);
  }
  std::array<T, static_cast<std::size_t>(R) * C> data_{};
};

// Three-dimensional table: the first two indices 1-based, the third from
// CFirst.
template <class T, int A, int B, int C, int CFirst = 1>
class Table3 {
 public:
  static constexpr int lastThird = CFirst + C - 1;

  T& operator()(int i, int j, int k) { return data_[offset(i, j, k)]; }
  const T& operator()(int i, int j, int k) const { return data_[offset(i, j, k)]; }

  void fill(const T& v) { data_.fill(v); }

 private:
  static std::size_t offset(int i, int j, int k) {
    if (i < 1 || i > A) throwTableIndex(i, 1, A);
    if (j < 1 || j > B) throwTableIndex(j, 1, B);
    if (k < CFirst || k > lastThird) throwTableIndex(k, CFirst, lastThird);
    return (static_cast<std::size_t>(i - 1) * B + static_cast<std::size_t>(j - 1)) * C +
           static_cast<std::size_t>(k - CFirst);
  }
  std::array<T, static_cast<std::size_t>(A) * B * C> data_{};
};

// Six components at the origin: force X, Y, Z, moment about X, Y, Z.
using Vec6 = Table<double, 6>;

}  // namespace quorl
