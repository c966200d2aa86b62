// The room of the piles' records: the p-y curve record and the axial
// record of every pile (model/py_cache.hpp, model/axial_record.hpp).
//
// The records are made once, on the calling thread, before the analyses,
// and kept to the end of the job.  Made one by one on the heap they cost a
// page fault for every 4 KB of them and leave the records of neighbouring
// piles, which other threads compute, on shared cache lines.  The arena
// instead hands them out, in the order they are made, from blocks of
// zeroed row pages (detail::zeroedRowPages: from 2 MB on, pages of 2 MB
// where the system gives them), every piece on a cache line of its own, and
// releases its blocks all at once with the pile store.  A job states the
// bytes of its records first (reserve), so that they take one block; a
// record made beyond them takes a block of its own size or more.
//
// Containers take the arena through RecordAllocator.  A container made
// without an arena, or copied from one, holds its elements on the heap, so
// that a copy never outlives the arena it would point into.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace quorl::model {

class RecordArena {
 public:
  // Every piece starts on a boundary of this many bytes.
  static constexpr std::size_t kLine = 64;

  RecordArena() = default;
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;
  ~RecordArena();

  // The bytes a piece of `bytes` takes of a block.
  static constexpr std::size_t footprint(std::size_t bytes) { return (bytes + kLine - 1) / kLine * kLine; }

  // Room for pieces whose footprints sum to `bytes`, in one block, unless
  // the block in hand has it already.
  void reserve(std::size_t bytes);

  // A piece of `bytes` (alignment at most kLine), zero unless written
  // before; pieces are not given back one by one.
  void* allocate(std::size_t bytes);

  // The room of the block in hand that no piece has taken yet: fresh zero
  // pages.
  void* room() const { return blocks_.empty() ? nullptr : blocks_.back().at + used_; }
  std::size_t roomBytes() const { return blocks_.empty() ? 0 : blocks_.back().bytes - used_; }

  // The blocks made so far.
  std::size_t blocks() const { return blocks_.size(); }

 private:
  struct Block {
    char* at = nullptr;
    std::size_t bytes = 0;
  };
  void addBlock(std::size_t bytes);

  std::vector<Block> blocks_;
  std::size_t used_ = 0;  // bytes handed out of the last block
};

// The allocator of a container of records: from the arena it names, or
// the heap without one.
template <class T>
class RecordAllocator {
  static_assert(alignof(T) <= RecordArena::kLine);

 public:
  using value_type = T;
  // A container moved into another takes its arena with it; a copy starts
  // on the heap (select_on_container_copy_construction).
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  RecordAllocator() = default;
  explicit RecordAllocator(RecordArena* arena) noexcept : arena_(arena) {}
  template <class U>
  RecordAllocator(const RecordAllocator<U>& o) noexcept : arena_(o.arena()) {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    if (!arena_) return std::allocator<T>().allocate(n);
    return static_cast<T*>(arena_->allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (!arena_) std::allocator<T>().deallocate(p, n);
  }
  RecordAllocator select_on_container_copy_construction() const noexcept { return RecordAllocator(); }

  RecordArena* arena() const noexcept { return arena_; }
  template <class U>
  bool operator==(const RecordAllocator<U>& o) const noexcept {
    return arena_ == o.arena();
  }

 private:
  RecordArena* arena_ = nullptr;
};

template <class T>
using RecordVector = std::vector<T, RecordAllocator<T>>;

// A record vector of n value-initialised elements in the arena.
template <class T>
RecordVector<T> recordVector(RecordArena& arena, std::size_t n) {
  return RecordVector<T>(n, RecordAllocator<T>(&arena));
}

}  // namespace quorl::model
