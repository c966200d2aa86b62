// The first writing of fresh room on several threads writes a byte of
// every page of it and nothing else.  Also built into the race test.
#include "platform/pages.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace quorl::platform {
namespace {

// The room starts inside a page and ends inside one, across two 2 MB
// boundaries (three runs), in a block whose bytes are all 0x5A: the bytes
// written are those at the room's start and at every page start inside
// it, on 8 threads asked and on 1.
TEST(TouchPages, WritesTheFirstByteOfEveryPageOfTheRoomAlone) {
  constexpr std::size_t kRun = std::size_t{2} << 20;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t size = 3 * kRun;
  std::unique_ptr<unsigned char, decltype(&std::free)> block(
      static_cast<unsigned char*>(std::aligned_alloc(kRun, size)), &std::free);
  ASSERT_NE(block, nullptr);
  unsigned char* const b = block.get();
  struct Room {
    std::size_t from, to;
  };
  for (const int threads : {8, 1}) {
    for (const Room r : {Room{page + 17, page + 17 + 10 * page + 5}, Room{3000, 2 * kRun + 123},
                         Room{kRun - 1, kRun + 1}}) {
      SCOPED_TRACE(r.from);
      for (std::size_t i = 0; i < size; ++i) b[i] = 0x5A;
      touchPages(threads, b + r.from, r.to - r.from);
      std::size_t wrong = 0, written = 0;
      for (std::size_t i = 0; i < size; ++i) {
        const bool expected = i >= r.from && i < r.to && (i == r.from || i % page == 0);
        if ((b[i] == 0) != expected) ++wrong;
        written += b[i] == 0;
      }
      EXPECT_EQ(wrong, 0u);
      EXPECT_EQ(written, 1 + (r.to - 1) / page - r.from / page);
    }
  }
  touchPages(8, nullptr, 0);  // no room: nothing to write
}

}  // namespace
}  // namespace quorl::platform
