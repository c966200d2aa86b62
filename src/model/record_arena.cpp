/*
 * Hands out pieces by advancing used_ through the last block; an earlier block is not revisited,
 * so its leftover room stays unused until the destructor.
 */
#include "model/record_arena.hpp"

#include <algorithm>

#include "model/table.hpp"

namespace quorl::model {
namespace {

// The least block made for a piece beyond the bytes reserved.
constexpr std::size_t kLeastBlock = std::size_t{64} << 10;

}  // namespace

RecordArena::~RecordArena() {
  for (const Block& b : blocks_) detail::releasePages(b.at, b.bytes);
}

void RecordArena::addBlock(std::size_t bytes) {
  // Growing the vector first keeps push_back from throwing, which would leak the new pages.
  blocks_.reserve(blocks_.size() + 1);
  char* at = static_cast<char*>(detail::zeroedRowPages(bytes));
  blocks_.push_back({at, bytes});
  used_ = 0;
}

void RecordArena::reserve(std::size_t bytes) {
  if (bytes == 0) return;
  if (!blocks_.empty() && blocks_.back().bytes - used_ >= bytes) return;
  addBlock(footprint(bytes));
}

void* RecordArena::allocate(std::size_t bytes) {
  const std::size_t need = footprint(std::max<std::size_t>(bytes, 1));
  // Rounding up wraps to 0 within 63 bytes of the largest size_t.
  if (need < bytes) throw std::bad_alloc();
  if (blocks_.empty() || blocks_.back().bytes - used_ < need) addBlock(std::max(need, kLeastBlock));
  char* piece = blocks_.back().at + used_;
  used_ += need;
  return piece;
}

}  // namespace quorl::model
