#include "model/record_arena.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace quorl::model {
namespace {

bool allZero(const void* at, std::size_t bytes) {
  const auto* c = static_cast<const unsigned char*>(at);
  for (std::size_t i = 0; i < bytes; ++i)
    if (c[i] != 0) return false;
  return true;
}

// Pieces follow one another in the block reserved for them, each on cache
// lines of its own and zero; a piece beyond the room reserved takes a
// block of its own, of its size when it is large.
TEST(RecordArena, PiecesLieOnLinesOfTheirOwnInTheBlockReservedForThem) {
  const std::size_t sizes[] = {1, 10, 64, 65, 1000, 4096};
  std::size_t total = 0;
  for (const std::size_t n : sizes) total += RecordArena::footprint(n);
  EXPECT_EQ(total, 64u + 64 + 64 + 128 + 1024 + 4096);
  RecordArena arena;
  arena.reserve(total);
  arena.reserve(total - 64);  // the block in hand has the room already
  EXPECT_EQ(arena.blocks(), 1u);
  char* last = nullptr;
  std::size_t lastSize = 0;
  for (const std::size_t n : sizes) {
    SCOPED_TRACE(n);
    auto* at = static_cast<char*>(arena.allocate(n));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % RecordArena::kLine, 0u);
    if (last) {
      EXPECT_EQ(at, last + RecordArena::footprint(lastSize));
    }
    EXPECT_TRUE(allZero(at, n));
    std::memset(at, 0xFF, n);
    last = at;
    lastSize = n;
  }
  EXPECT_EQ(arena.blocks(), 1u);
  arena.allocate(1);
  EXPECT_EQ(arena.blocks(), 2u);
  auto* large = static_cast<char*>(arena.allocate(std::size_t{3} << 20));
  EXPECT_EQ(arena.blocks(), 3u);
  large[(std::size_t{3} << 20) - 1] = 1;
  EXPECT_TRUE(allZero(large, (std::size_t{3} << 20) - 1));
}

// A record vector moved into another takes its arena along; a copy, made
// or assigned, holds its elements on the heap and outlives the arena.
TEST(RecordArena, VectorsMovedKeepTheArenaAndCopiesOutliveIt) {
  RecordVector<double> assigned, constructed;
  {
    RecordArena arena;
    auto v = recordVector<double>(arena, 100);
    EXPECT_EQ(v.get_allocator().arena(), &arena);
    EXPECT_EQ(v[99], 0.0);
    v[99] = 2.5;
    RecordVector<double> moved;
    moved = std::move(v);
    EXPECT_EQ(moved.get_allocator().arena(), &arena);
    assigned = moved;
    constructed = RecordVector<double>(moved);
    EXPECT_EQ(assigned.get_allocator().arena(), nullptr);
    EXPECT_EQ(RecordVector<double>(moved).get_allocator().arena(), nullptr);
  }
  EXPECT_EQ(assigned[99], 2.5);
  EXPECT_EQ(constructed[99], 2.5);
  assigned.resize(1000);  // on the heap, as any vector
  EXPECT_EQ(assigned[99], 2.5);
}

}  // namespace
}  // namespace quorl::model
