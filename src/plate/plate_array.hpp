// Arrays of the plate run, sized once per run from the counts of its data
// deck.
//
// The plate model's arrays depend on the deck (nodes, elements, records of
// each block), so unlike the engine's fixed tables they are allocated when
// the run starts and freed when it ends; nothing is allocated afterwards.
// Indices are 1-based and checked like those of the fixed tables: an index
// outside the array throws TableIndexError.  A two-index array keeps its
// first index fastest, so a column (one node's six values, one element's
// vector) is contiguous.  A count of 0 or less gives an empty array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "model/table.hpp"

namespace quorl::plate {

template <class T>
class Array1 {
 public:
  Array1() = default;
  explicit Array1(int n) : n_(n > 0 ? n : 0), data_(static_cast<std::size_t>(n_)) {}

  T& operator()(int i) { return data_[offset(i)]; }
  const T& operator()(int i) const { return data_[offset(i)]; }

  int size() const { return n_; }
  void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
  // All values, in index order, for the vector helpers.
  std::span<T> values() { return data_; }
  std::span<const T> values() const { return data_; }

 private:
  std::size_t offset(int i) const {
    if (i < 1 || i > n_) throwTableIndex(i, 1, n_);
    return static_cast<std::size_t>(i - 1);
  }
  int n_ = 0;
  std::vector<T> data_;
};

template <class T>
class Array2 {
 public:
  Array2() = default;
  Array2(int rows, int cols)
      : rows_(rows > 0 && cols > 0 ? rows : 0),
        cols_(rows > 0 && cols > 0 ? cols : 0),
        data_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_)) {}

  T& operator()(int i, int j) { return data_[offset(i, j)]; }
  const T& operator()(int i, int j) const { return data_[offset(i, j)]; }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
  // All values, first index fastest, for the vector helpers.
  std::span<T> values() { return data_; }
  std::span<const T> values() const { return data_; }

 private:
  std::size_t offset(int i, int j) const {
    if (i < 1 || i > rows_) throwTableIndex(i, 1, rows_);
    if (j < 1 || j > cols_) throwTableIndex(j, 1, cols_);
    return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(i - 1);
  }
  int rows_ = 0;
  int cols_ = 0;
  std::vector<T> data_;
};

// The first n values of a one-index array or table, on plain memory: the
// last one is checked here, through the array's own indexing.
template <class A>
auto* firstValues(A& a, int n) {
  if (n >= 1) (void)a(n);
  return &a(1);
}

}  // namespace quorl::plate
