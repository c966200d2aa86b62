// The parallel loop over piles: faults caught inside the loop, the status
// of the lowest failing pile, warnings in pile order, counters and flags
// merged in pile order, the same at any thread count.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/pile_loop.hpp"
#include "soil/soil_test_support.hpp"
#include "support/loop_status.hpp"

namespace quorl::pile {
namespace {

constexpr int kPiles = 64;

class PileLoop : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    job->piles.NPILES = kPiles;
  }

  template <class Body>
  PileLoopSummary run(int threads, Body&& body) {
    return test::intoStatus(status, forEachPile(*job, 1, kPiles, threads, body));
  }

  std::int32_t status = 0;
};

// A pile number as I3 writes it.
std::string right(int p) {
  const std::string s = std::to_string(p);
  return std::string(3 - s.size(), ' ') + s;
}

// The later piles finish first.
void slowFirstPiles(int p) { std::this_thread::sleep_for(std::chrono::microseconds(30 * (kPiles - p))); }

TEST_F(PileLoop, WarningsComeOutInPileOrder) {
  std::string expected;
  for (int p = 1; p <= kPiles; ++p) expected += " PILE " + right(p) + "\n  SECOND RECORD\n";
  for (const int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
    const PileLoopSummary sum = run(threads, [](const model::Job&, int p, model::PileState& s, pile::PileWork&) {
      slowFirstPiles(p);
      s.diag.write(unit::RESFILE, R"((" PILE ",I3,/,"  SECOND RECORD"))", {p});
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sum.failedPile, 0);
    EXPECT_EQ(results(), expected);
  }
}

// Pile 50 fails at once, pile 7 late: the status is pile 7's, whichever
// thread fails first, and the records are those of piles 1 to 7.
TEST_F(PileLoop, TheLowestFailingPileSetsTheStatus) {
  std::string expected;
  for (int p = 1; p <= 7; ++p) expected += " PILE " + right(p) + "\n";
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
    status = 0;
    job->faultDetail.clear();
    const PileLoopSummary sum = run(threads, [](const model::Job&, int p, model::PileState& s, pile::PileWork&) {
      s.diag.write(unit::RESFILE, R"((" PILE ",I3))", {p});
      if (p == 7) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.diag.fail(status::BEYOND_STRENGTH);
      }
      if (p >= 50) s.diag.fail(status::BEYOND_FRICTION_ANGLE, {"    PILE 50"});
    });
    EXPECT_EQ(status, status::BEYOND_STRENGTH);
    EXPECT_EQ(sum.failedPile, 7);
    EXPECT_EQ(sum.status, status::BEYOND_STRENGTH);
    EXPECT_TRUE(job->faultDetail.empty()) << "the detail of another pile";
    EXPECT_EQ(results(), expected);
  }
}

// A loop that runs every pile (the group tangent's): piles 7 and 50 fail,
// every pile still runs, the status is pile 7's, and the records and the
// not-closed flag of piles after it are merged as well.
TEST_F(PileLoop, ALoopOfEveryPileRunsThePilesAfterAFailure) {
  std::string expected;
  for (int p = 1; p <= kPiles; ++p) expected += " PILE " + right(p) + "\n";
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
    status = 0;
    std::vector<int> ran(kPiles + 1, 0);
    const PileLoopSummary sum = test::intoStatus(
        status, forEachPile(
                    *job, 1, kPiles, threads,
                    [&ran](const model::Job&, int p, model::PileState& s, pile::PileWork&) {
                      ran[static_cast<std::size_t>(p)] = 1;
                      s.diag.write(unit::RESFILE, R"((" PILE ",I3))", {p});
                      if (p == 7) s.diag.fail(status::BEYOND_STRENGTH);
                      if (p == 50) s.diag.fail(status::BEYOND_FRICTION_ANGLE);
                      if (p == 60) s.diag.notClosed = true;
                    },
                    LoopEnd::EveryPile));
    for (int p = 1; p <= kPiles; ++p) EXPECT_EQ(ran[static_cast<std::size_t>(p)], 1) << p;
    EXPECT_EQ(status, status::BEYOND_STRENGTH);
    EXPECT_EQ(sum.failedPile, 7);
    EXPECT_TRUE(sum.notClosed);
    EXPECT_EQ(results(), expected);
  }
}

// The sum of every pile's slot, failed piles included, in pile order.
TEST_F(PileLoop, TheSumOfEveryPileTakesTheFailedPiles) {
  std::vector<std::array<double, 2>> slots = {{1.0, 2.0}, {10.0, 20.0}, {100.0, 200.0}};
  struct Total {
    double v[2] = {0.0, 0.0};
    double& operator()(int i) { return v[i - 1]; }
  } total;
  sumEveryPile(slots, 3, total);
  EXPECT_EQ(total.v[0], 111.0);
  EXPECT_EQ(total.v[1], 222.0);
}

// A fault of the program in one pile's body ends the loop with the
// internal-error status and its reason; the process lives on.
TEST_F(PileLoop, AFaultInsideTheLoopBecomesTheInternalErrorStatus) {
  struct Case {
    const char* name;
    void (*fault)();
  };
  const Case cases[] = {
      {"table index", [] {
         Table<double, 3> t;
         t(4) = 1.0;
       }},
      {"standard exception", [] { throw std::runtime_error("broken invariant"); }},
      {"anything else", [] { throw 42; }},
  };
  for (const Case& c : cases) {
    for (const int threads : {1, 8}) {
      SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
      status = 0;
      job->faultDetail.clear();
      const PileLoopSummary sum = run(threads, [&](const model::Job&, int p, model::PileState& s, pile::PileWork&) {
        s.diag.write(unit::RESFILE, R"(("   LOST"))");
        if (p == 33) c.fault();
        if (p == 40) s.diag.fail(status::BEYOND_STRENGTH);
      });
      EXPECT_EQ(status, status::INTERNAL);
      EXPECT_EQ(sum.failedPile, 33);
      ASSERT_EQ(job->faultDetail.size(), 1u);
      EXPECT_EQ(job->faultDetail[0].substr(0, 4), "    ");
    }
  }
  EXPECT_EQ(job->faultDetail[0], "    unknown fault");
  // The faulty pile's own records are dropped with its other reports.
  const std::string out = results();
  std::size_t lines = 0;
  for (char ch : out) lines += ch == '\n';
  EXPECT_EQ(lines, 3u * 2u * 32u);
}

// The reason of a table index fault in a pile's rows names the table and
// the pile.
TEST_F(PileLoop, ATableIndexFaultNamesTheTableOfThePile) {
  for (const int threads : {1, 8}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    status = 0;
    job->faultDetail.clear();
    run(threads, [](const model::Job&, int p, model::PileState& s, pile::PileWork&) {
      if (p == 33) s.NODEDEP(0) = 1.0;
    });
    EXPECT_EQ(status, status::INTERNAL);
    ASSERT_EQ(job->faultDetail.size(), 1u);
    EXPECT_EQ(job->faultDetail[0], "    PileState(33).NODEDEP(0): index 0 outside 1..107");
  }
}

TEST_F(PileLoop, CountersAndFlagsAreMergedAndAnEarlierStatusIsKept) {
  status = status::STOPPED;
  const PileLoopSummary sum = run(8, [](const model::Job&, int p, model::PileState& s, pile::PileWork&) {
    s.diag.NFAILB = p % 3 == 0 ? 1 : 0;
    s.diag.NFAILP = p == 10 ? 2 : 0;
    s.diag.NFAILT = 1;
    s.diag.notClosed = p == 64;
    s.diag.axialNotConverged = p == 33;
  });
  EXPECT_EQ(status, status::STOPPED);
  EXPECT_EQ(sum.failedPile, 0);
  EXPECT_EQ(sum.NFAILB, 21);
  EXPECT_EQ(sum.NFAILP, 2);
  EXPECT_EQ(sum.NFAILT, kPiles);
  EXPECT_TRUE(sum.notClosed);
  EXPECT_TRUE(sum.axialNotConverged);
  // The next loop starts every pile from clean diagnostics.
  const PileLoopSummary next = run(3, [](const model::Job&, int, model::PileState&, pile::PileWork&) {});
  EXPECT_EQ(next.NFAILT, 0);
  EXPECT_FALSE(next.notClosed);
  EXPECT_FALSE(next.axialNotConverged);
}

TEST_F(PileLoop, EveryThreadHasItsOwnWorkspace) {
  // Each body marks its workspace and checks no other body wrote it in
  // between: a shared workspace would show.
  std::int32_t clashes = 0;
  for (int round = 0; round < 20; ++round) {
    run(8, [](const model::Job&, int p, model::PileState& s, pile::PileWork& w) {
      w.Y(1) = p;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      if (w.Y(1) != p) s.diag.fail(99);
    });
    if (status != 0) ++clashes;
  }
  EXPECT_EQ(clashes, 0);
}

// Pile 1 holds its thread for 300 ms while the other 63 piles take 1 ms
// each: the other threads take them all, none waits for a share that the
// held-up thread would have had.
TEST_F(PileLoop, AHeldUpThreadHoldsUpOnlyItsOwnPile) {
  std::vector<int> threadOf(kPiles + 1, -1);
  std::vector<const pile::PileWork*> works(kPiles + 1, nullptr);
  run(4, [&](const model::Job&, int p, model::PileState&, pile::PileWork& w) {
    std::this_thread::sleep_for(std::chrono::milliseconds(p == 1 ? 300 : 1));
    works[static_cast<std::size_t>(p)] = &w;
  });
  int withPileOne = 0;
  for (int p = 1; p <= kPiles; ++p) withPileOne += works[static_cast<std::size_t>(p)] == works[1];
  EXPECT_EQ(withPileOne, 1);
}

TEST_F(PileLoop, ThreadsForWorkGiveEveryThreadItsShareOfSegments) {
  struct Case {
    int piles;
    int segments;  // of every pile's property
    int threads;   // asked
    int expected;
  };
  const int k = static_cast<int>(kSegmentsPerThread);
  const Case cases[] = {
      {1, 100, 8, 1},
      {4, 72, 8, 1},                // a small job runs on one thread
      {2, k - 1, 8, 2},             // two piles of k segments (k nodes)
      {3, k - 1, 8, 3},
      {64, k - 1, 8, 8},            // capped by the threads asked
      {64, k - 1, 1, 1},
      {64, k / 4 - 1, 8, 8},        // 16 threads' work
      {8, (k / 2) - 1, 8, 4},
      {0, 100, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.piles) + " piles of " + std::to_string(c.segments) + " segments, " +
                 std::to_string(c.threads) + " threads");
    job->props.PRINC(2) = c.segments;
    for (int p = 1; p <= c.piles; ++p) job->piles.PPROP(p) = 2;
    EXPECT_EQ(threadsForWork(*job, 1, c.piles, c.threads), c.expected);
  }
  // A pile without a property adds no work.
  job->props.PRINC(2) = k - 1;
  job->piles.PPROP(1) = job->piles.PPROP(2) = 2;
  job->piles.PPROP(3) = 0;
  EXPECT_EQ(threadsForWork(*job, 1, 3, 8), 2);
}

TEST_F(PileLoop, PilesOutsideTheSlotsAreRefusedBeforeTheLoop) {
  const auto nothing = [](const model::Job&, int, model::PileState&, pile::PileWork&) {};
  EXPECT_THROW(test::intoStatus(status, forEachPile(*job, 0, 3, 2, nothing)), TableIndexError);
  EXPECT_THROW(test::intoStatus(status, forEachPile(*job, 1, model::kPileSlots + 1, 2, nothing)), TableIndexError);
  EXPECT_EQ(test::intoStatus(status, forEachPile(*job, 5, 4, 2, nothing)).failedPile, 0);
}

}  // namespace
}  // namespace quorl::pile
