// The job's thread team: every thread of a task runs once, the workers are
// kept for the next task, a shared task does each of its items once, a
// fault on a worker reaches the caller, threads that wait sleep after a
// short wait awake, and the first writing of fresh room writes a byte of
// every page of it and nothing else.
#include "platform/thread_team.hpp"

#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quorl::platform {
namespace {

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

TEST(ThreadTeam, EveryThreadOfATaskRunsOnceAndTheWorkersAreKept) {
  ThreadTeam team;
  for (const int n : {1, 8, 3, 8, 2}) {
    SCOPED_TRACE(n);
    std::vector<std::atomic<int>> runs(8);
    std::atomic<int> onCaller{0};
    const auto caller = std::this_thread::get_id();
    team.run(n, [&](int thread) {
      ++runs[static_cast<std::size_t>(thread)];
      if (std::this_thread::get_id() == caller) onCaller = thread + 1;
    });
    for (int t = 0; t < 8; ++t) EXPECT_EQ(runs[static_cast<std::size_t>(t)].load(), t < n ? 1 : 0) << t;
    EXPECT_EQ(onCaller.load(), 1) << "thread 0 is the calling thread";
  }
  EXPECT_EQ(team.workers(), 7);
}

TEST(ThreadTeam, AFaultOnAWorkerReachesTheCallerAndTheTeamGoesOn) {
  ThreadTeam team;
  EXPECT_THROW(team.run(4,
                        [](int thread) {
                          if (thread == 3) throw std::runtime_error("worker fault");
                        }),
               std::runtime_error);
  std::atomic<int> sum{0};
  team.run(4, [&](int thread) { sum += thread; });
  EXPECT_EQ(sum.load(), 6);
}

// A shared task: the threads take the items one at a time as they come.
// Whether a worker begins before the calling thread has taken the last
// item or is let off, every item is done exactly once, and the call
// returns only after the items in hand of the workers that began are done.
TEST(ThreadTeam, ASharedTaskEndsWithEveryItemDoneOnce) {
  ThreadTeam team;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    constexpr int kItems = 40;
    std::vector<std::atomic<int>> done(kItems);
    std::atomic<int> next{0};
    team.runShared(8, [&](int) {
      for (int i = next.fetch_add(1); i < kItems; i = next.fetch_add(1)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++done[static_cast<std::size_t>(i)];
      }
    });
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(done[static_cast<std::size_t>(i)].load(), 1) << i;
  }
  // The team goes on with tasks of every kind.
  std::atomic<int> sum{0};
  team.run(4, [&](int thread) { sum += thread; });
  EXPECT_EQ(sum.load(), 6);
}

// Tasks that follow each other at once find the workers awake, tasks after
// a pause longer than their awake time find them asleep; either way, and
// for tasks on fewer threads between, every thread of every task runs once
// and the caller returns only when they have.
TEST(ThreadTeam, TasksFindTheWorkersAwakeOrAsleep) {
  ThreadTeam team;
  for (int task = 0; task < 600; ++task) {
    SCOPED_TRACE(task);
    const int n = task % 3 == 2 ? 3 : 8;
    const bool shared = task % 2 == 1;
    if (task % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::atomic<int>> runs(8);
    auto body = [&](int thread) { ++runs[static_cast<std::size_t>(thread)]; };
    if (shared) team.runShared(n, body);
    else team.run(n, body);
    // A plain task runs on each of its threads once; a shared one on the
    // caller and on the workers that began before the caller was done.
    for (int t = 0; t < 8; ++t) {
      const int r = runs[static_cast<std::size_t>(t)].load();
      if (t >= n) EXPECT_EQ(r, 0) << t;
      else if (!shared || t == 0) EXPECT_EQ(r, 1) << t;
      else EXPECT_LE(r, 1) << t;
    }
  }
}

// While the calling thread works alone for 300 ms, the seven workers that
// are done wait: after their 2 ms awake they may not take processor time
// for it (spinning threads would take about 2 s of it).
TEST(ThreadTeam, WaitingThreadsSleep) {
  ThreadTeam team;
  team.run(8, [](int) {});
  const double before = processSeconds();
  team.run(8, [](int thread) {
    if (thread == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  // And between tasks, idle.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(processSeconds() - before, 0.1);
}

// The room starts inside a page and ends inside one, across two 2 MB
// boundaries (three runs), in a block whose bytes are all 0x5A: the bytes
// written are those at the room's start and at every page start inside
// it, the threads used one per run at most; a room inside one run is
// written on the calling thread alone.
TEST(ThreadTeam, TouchingPagesWritesTheFirstByteOfEveryPageOfTheRoomAlone) {
  constexpr std::size_t kRun = std::size_t{2} << 20;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t size = 3 * kRun;
  std::unique_ptr<unsigned char, decltype(&std::free)> block(
      static_cast<unsigned char*>(std::aligned_alloc(kRun, size)), &std::free);
  ASSERT_NE(block, nullptr);
  unsigned char* const b = block.get();
  struct Room {
    std::size_t from, to;
    int workers;  // the team's workers afterwards
  };
  ThreadTeam team;
  for (const Room r : {Room{page + 17, page + 17 + 10 * page + 5, 0}, Room{3000, 2 * kRun + 123, 2},
                       Room{kRun - 1, kRun + 1, 2}}) {
    SCOPED_TRACE(r.from);
    for (std::size_t i = 0; i < size; ++i) b[i] = 0x5A;
    touchPages(team, 8, b + r.from, r.to - r.from);
    std::size_t wrong = 0, written = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const bool expected = i >= r.from && i < r.to && (i == r.from || i % page == 0);
      if ((b[i] == 0) != expected) ++wrong;
      written += b[i] == 0;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(written, 1 + (r.to - 1) / page - r.from / page);
    EXPECT_EQ(team.workers(), r.workers);
  }
  touchPages(team, 8, nullptr, 0);  // no room: nothing to write
}

}  // namespace
}  // namespace quorl::platform
