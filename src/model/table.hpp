// Fixed-capacity tables with checked indices.
//
// The engine's tables are addressed the way the formulas are written: by
// 1-based indices (or from the first index a table declares).  Every access
// is checked; an index outside the table throws TableIndexError, which the
// run driver turns into an internal-error status instead of letting a wrong
// row be read or written.  The error keeps the table's address and all its
// indices, handed over only on the failing path, so the driver can name the
// table of the job that was addressed (model/table_names.hpp) while an access
// in range costs no more than the bounds test.
//
// A table starts with every element 0 (or its element type's default).  A
// table of numbers larger than a page keeps its elements in zeroed pages of
// its own (TableData), so that a job's tables, sized for
// the largest job, cost the pages the job touches rather than a write of
// zeros over the whole of their capacity; the indices and limits are those
// of every table.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace quorl {

class TableIndexError : public std::out_of_range {
 public:
  // detail: the indices of the access and the index outside its bounds,
  // e.g. "(3, 142): index 142 outside 1..141"; table is the table's
  // storage, null when unknown.
  TableIndexError(const void* table, const std::string& detail)
      : std::out_of_range("table" + detail), table_(table), detail_(detail) {}

  const void* table() const noexcept { return table_; }
  // The fault with the table's name in front, e.g.
  // "NODEDEP(3, 142): index 142 outside 1..141"; what() has "table" there.
  std::string named(const std::string& name) const { return name + detail_; }

 private:
  const void* table_;
  std::string detail_;
};

[[noreturn]] void throwTableIndex(long index, long first, long last);
// The faults of the tables below: the index at position `which` (1 to
// dims) of (i, j, k) is outside first..last.
[[noreturn]] void throwTableIndex(const void* table, int dims, int which, long i, long j, long k, long first,
                                  long last);

namespace detail {

// The elements of a table larger than this are kept out of line.
inline constexpr std::size_t kInlineTableBytes = 4096;

// Whether all-zero bytes are the value 0 of T.
template <class T>
inline constexpr bool kZeroBytesAreZero =
    std::is_integral_v<T> || std::is_enum_v<T> || (std::is_floating_point_v<T> && std::numeric_limits<T>::is_iec559);

// A block of `bytes` in pages of its own that the system hands out zero and
// maps only when first written, and its release; zeroedPages throws
// std::bad_alloc when the system has no room.
void* zeroedPages(std::size_t bytes);
void releasePages(void* block, std::size_t bytes) noexcept;

// The same for a large array of rows (the rows of every pile of a job),
// released by releasePages: from 2 MB on, the block starts on a 2 MB
// boundary and asks the system for pages of that size, so that the first
// writes of the rows take one page fault every 2 MB instead of every 4 KB
// (a system without them gives pages of 4 KB, as zeroedPages).
void* zeroedRowPages(std::size_t bytes);

// Whether a table of N elements of T keeps them out of line by default:
// more than kInlineTableBytes of numbers.
template <class T, std::size_t N>
inline constexpr bool kOutOfLine = kZeroBytesAreZero<T> && (sizeof(T) * N > kInlineTableBytes);

// The N elements of a table, every one 0 at the start.  Inline for small
// tables and for elements that are objects; for more than
// kInlineTableBytes of numbers, an array in zeroed pages of its own: the
// array (an implicit-lifetime type) is created there with the bytes the
// system gives, all zero, and a page costs only when the job writes it
// (a block from the heap would be written with zeros over its whole
// capacity).  A table that is itself kept in such a block (the rows of
// every pile in one, PageBlock) asks for its elements inline.  Copies copy
// the elements.
template <class T, std::size_t N, bool OutOfLine = kOutOfLine<T, N>>
class TableData {
 public:
  T& operator[](std::size_t k) { return a_[k]; }
  const T& operator[](std::size_t k) const { return a_[k]; }
  T* data() { return a_.data(); }
  const T* data() const { return a_.data(); }
  void fill(const T& v) { a_.fill(v); }

 private:
  std::array<T, N> a_{};
};

template <class T, std::size_t N>
class TableData<T, N, true> {
  using Array = std::array<T, N>;

 public:
  TableData() : a_(zeroed()) {}
  TableData(const TableData& o) : a_(zeroed()) { *a_ = *o.a_; }
  TableData& operator=(const TableData& o) {
    *a_ = *o.a_;
    return *this;
  }
  ~TableData() { releasePages(a_, sizeof(Array)); }

  T& operator[](std::size_t k) { return (*a_)[k]; }
  const T& operator[](std::size_t k) const { return (*a_)[k]; }
  T* data() { return a_->data(); }
  const T* data() const { return a_->data(); }
  void fill(const T& v) { a_->fill(v); }

 private:
  static Array* zeroed() { return static_cast<Array*>(zeroedPages(sizeof(Array))); }
  Array* a_;
};

}  // namespace detail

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
  std::size_t offset(int i) const {
    if (i < First || i > last) throwTableIndex(this, 1, 1, i, 0, 0, First, last);
    return static_cast<std::size_t>(i - First);
  }
  detail::TableData<T, N> data_;
};

// Two-dimensional table of R rows (1-based) by C columns, the columns
// indexed from CFirst (1 unless the table has a column 0).
template <class T, int R, int C, int CFirst = 1,
          bool OutOfLine = detail::kOutOfLine<T, static_cast<std::size_t>(R) * C>>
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
  std::size_t offset(int i, int j) const {
    if (i < 1 || i > R) throwTableIndex(this, 2, 1, i, j, 0, 1, R);
    if (j < CFirst || j > lastCol) throwTableIndex(this, 2, 2, i, j, 0, CFirst, lastCol);
    return static_cast<std::size_t>(i - 1) * C + static_cast<std::size_t>(j - CFirst);
  }
  detail::TableData<T, static_cast<std::size_t>(R) * C, OutOfLine> data_;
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
  std::size_t offset(int i, int j, int k) const {
    if (i < 1 || i > A) throwTableIndex(this, 3, 1, i, j, k, 1, A);
    if (j < 1 || j > B) throwTableIndex(this, 3, 2, i, j, k, 1, B);
    if (k < CFirst || k > lastThird) throwTableIndex(this, 3, 3, i, j, k, CFirst, lastThird);
    return (static_cast<std::size_t>(i - 1) * B + static_cast<std::size_t>(j - 1)) * C +
           static_cast<std::size_t>(k - CFirst);
  }
  detail::TableData<T, static_cast<std::size_t>(A) * B * C> data_;
};

// Six components at the origin: force X, Y, Z, moment about X, Y, Z.
using Vec6 = Table<double, 6>;

// The allocator of a std::vector of rows kept in one block of zeroed row
// pages (detail::zeroedRowPages): a job's per-pile rows made at once on the
// calling thread cost one mapping and, on their release, one unmapping,
// instead of one of each for every large table of every pile.  Rows kept
// so ask for their tables inline (Table2's OutOfLine false).
template <class T>
struct PageBlockAllocator {
  using value_type = T;
  PageBlockAllocator() = default;
  template <class U>
  PageBlockAllocator(const PageBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(detail::zeroedRowPages(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept { detail::releasePages(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const PageBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace quorl
