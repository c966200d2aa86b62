// The recording pass of many lateral pile solutions on plain threads at
// once, each thread on its own piles and its own workspace: the result
// store, its envelopes and the warnings are those of the piles one after
// the other.  Built also into the race test under ThreadSanitizer, where a
// write of one pile's solution to another pile's rows, or to anything
// shared, shows as a race.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "pile/lateral_test_support.hpp"

namespace quorl::pile {
namespace {

constexpr int kPiles = 40;
constexpr int kThreads = 8;

class LateralRace : public LateralJob {
 protected:
  void SetUp() override {
    LateralJob::SetUp();
    job->piles.NPILES = kPiles;
    for (int p = 1; p <= kPiles; ++p) {
      pile(p, 0.25 * (p % 7));
      job->piles.PCONY(p) = 1 + p % 3;
      job->piles.PSPRY(p) = 1e9 * p;
    }
    // Sand: several solves per closure, and with four allowed the larger
    // deflections do not close.
    sandPile(0.6, 1e-6, 60);
    job->ctl.MAXITPILE = 4;
    job->results.resetEnvelopes(kPiles);
    job->loop.NENVC = 1;
  }

  // The recording pass of pile p in analysis a, on workspace w.
  void record(const model::Job& shared, int a, int p, model::PileState& s, pile::PileWork& w,
              model::PileResults& rows) const {
    s.diag.clear();
    NODE2D({shared, p, s, {}});
    LateralHead head;
    head.y0 = head.u(2) = (a == 1 ? 0.04 : -0.03) * (1 + p % 11);
    head.theta = head.u(3) = 1e-4 * (p % 5);
    head.N = 1e3 * p;
    static_cast<void>(LLP2D({{shared, p, s, {Pass::Record}}, w, &rows}, head, T, um, nf));
  }
};

bool sameRows(const model::PileResults& a, const model::PileResults& b) {
  for (int k = 1; k <= model::kNodeSlots; ++k)
    for (int c = 1; c <= model::kNodeCols; ++c)
      if (!(a.NODRES(k, c) == b.NODRES(k, c) && a.NODMIN(k, c) == b.NODMIN(k, c) &&
            a.NODMAX(k, c) == b.NODMAX(k, c)))
        return false;
  for (int c = 1; c <= model::kPileCols; ++c)
    if (!(a.PILRES(c) == b.PILRES(c) && a.PILMIN(c) == b.PILMIN(c) && a.PILMAX(c) == b.PILMAX(c))) return false;
  return a.recorded == b.recorded && a.folded == b.folded;
}

TEST_F(LateralRace, RecordingPassesOnPlainThreadsGiveTheSerialStore) {
  // Two analyses one pile after the other, each pile's records written
  // after it.
  for (int a = 1; a <= 2; ++a) {
    for (int p = 1; p <= kPiles; ++p) {
      record(*job, a, p, job->work.pile(p), pile::work(job->work, 0), job->results.pile(p));
      job->work.pile(p).diag.flush(job->io);
    }
    ++job->loop.NENVC;
  }
  std::vector<model::PileResults> serial;
  int recorded = 0;
  for (int p = 1; p <= kPiles; ++p) {
    serial.push_back(job->results.pile(p));
    recorded += job->results.pile(p).recorded;
  }
  const std::string serialOut = results();
  // Both outcomes are part of the case.
  EXPECT_GT(recorded, 0);
  EXPECT_LT(recorded, kPiles);

  ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
  ASSERT_TRUE(job->io.open(unit::RUNFILE, (dir / "job.run").string()));
  job->results.resetEnvelopes(kPiles);
  job->loop.NENVC = 1;
  pile::ensureThreads(job->work, kThreads);
  const model::Job& shared = *job;
  model::PileStore& store = job->work;
  model::ResultStore& rows = job->results;
  for (int a = 1; a <= 2; ++a) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      pile::PileWork& w = pile::work(store, t);
      threads.emplace_back([this, &shared, &store, &rows, &w, a, t] {
        for (int p = 1 + t; p <= kPiles; p += kThreads) record(shared, a, p, store.pile(p), w, rows.pile(p));
      });
    }
    for (auto& th : threads) th.join();
    for (int p = 1; p <= kPiles; ++p) job->work.pile(p).diag.flush(job->io);
    ++job->loop.NENVC;
  }
  for (int p = 1; p <= kPiles; ++p)
    EXPECT_TRUE(sameRows(job->results.pile(p), serial[static_cast<std::size_t>(p - 1)])) << "pile " << p;
  EXPECT_EQ(results(), serialOut);
}

}  // namespace
}  // namespace quorl::pile
