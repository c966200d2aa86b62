// The thread count of the parallel loops: the rule's cases, the cap of two
// threads, the counts that are not positive, and the running maxima.
#include <gtest/gtest.h>

#include <cstdint>

#include "pile/threads.hpp"

namespace quorl::pile {
namespace {

struct ThreadCase {
  std::int32_t request;
  std::int32_t processors;
  std::int32_t items;
  std::int32_t threads;         // without the cap
  std::int32_t threadsCapTwo;   // with the cap of two threads
};

const ThreadCase kCases[] = {
    // Automatic: two processors kept free from 4 on, one on 2 or 3.
    {0, 8, 100, 6, 2},
    {0, 4, 100, 2, 2},
    {0, 5, 100, 3, 2},
    {0, 3, 100, 2, 2},
    {0, 2, 100, 1, 1},
    {0, 1, 100, 1, 1},
    // A request is cut to the processors, then to the piles.
    {12, 8, 100, 8, 2},
    {10, 8, 20, 8, 2},  // fewer than the piles, more than the processors
    {3, 8, 100, 3, 2},
    {4, 8, 3, 3, 2},
    {1, 8, 100, 1, 1},
    // One pile: one thread, whatever the request.
    {0, 8, 1, 1, 1},
    {16, 8, 1, 1, 1},
    // A count that is not positive runs on one thread: a negative request,
    // no piles, no processor.
    {-3, 8, 100, 1, 1},
    {0, 8, 0, 1, 1},
    {4, 8, 0, 1, 1},
    {0, 0, 100, 1, 1},
    {0, -1, 100, 1, 1},
};

TEST(SetThreads, TheRule) {
  for (const ThreadCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "request " << c.request << ", processors " << c.processors << ", items "
                                    << c.items);
    EXPECT_EQ(chooseThreads(c.request, c.processors, c.items, false), c.threads);
    EXPECT_EQ(chooseThreads(c.request, c.processors, c.items, true), c.threadsCapTwo);
  }
}

// The counts chosen raise the maxima, never lower them; the current
// period's maximum starts again from 1 where the echo resets it, the run's
// does not.
TEST(SetThreads, RunningMaxima) {
  model::Timing t;
  t.NTHUSED = 1;
  t.NTHMAX = 1;
  EXPECT_EQ(SETTHREADS(t, 0, 8, 100, false), 6);
  EXPECT_EQ(t.NTHUSED, 6);
  EXPECT_EQ(t.NTHMAX, 6);
  EXPECT_EQ(SETTHREADS(t, 0, 8, 100, true), 2);
  EXPECT_EQ(SETTHREADS(t, 0, 8, 0, false), 1);
  EXPECT_EQ(t.NTHUSED, 6);
  EXPECT_EQ(t.NTHMAX, 6);
  t.NTHUSED = 1;
  EXPECT_EQ(SETTHREADS(t, 3, 8, 100, false), 3);
  EXPECT_EQ(t.NTHUSED, 3);
  EXPECT_EQ(t.NTHMAX, 6);
  EXPECT_EQ(SETTHREADS(t, 12, 8, 100, false), 8);
  EXPECT_EQ(t.NTHUSED, 8);
  EXPECT_EQ(t.NTHMAX, 8);
}

}  // namespace
}  // namespace quorl::pile
