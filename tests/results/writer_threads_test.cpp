// The result writer's files at any thread count: the output passes over
// the piles, and the node lines of the results data file formed ahead on
// the job's team.  Also built into the race test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "results/result_writer.hpp"
#include "results/results_test_support.hpp"

namespace quorl::results {
namespace {

using test::ResultsJob;

// Every file byte for byte the same at 1, 2 and 8 threads, over a call
// after an analysis followed by the two envelopes.  The output passes take
// threads by the piles' segments, one per 1000: 40 piles of 20 segments
// stay on one thread; 70 piles of 50 segments take 3 at 8 asked, so that
// the node lines of the results data file are formed ahead on the team in
// runs of piles, the last of them short.
struct WriterSize {
  int piles, segments;
};

class WriterThreads : public ResultsJob, public ::testing::WithParamInterface<WriterSize> {};

TEST_P(WriterThreads, SameFilesAtAnyThreadCount) {
  const auto [piles, segments] = GetParam();
  std::vector<std::string> first;
  for (std::int32_t threads : {1, 2, 8}) {
    job = std::make_unique<model::Job>(clock);
    make(2, piles, segments, "t" + std::to_string(threads));
    job->ctl.NTHREQ = threads;
    job->ctl.KPRINT = 3;
    job->loads.ENVOPT(1, 2) = 2;
    job->loads.ENVOPT(1, 3) = 4;
    for (int p = 1; p <= piles; ++p) {
      auto& r = job->results.pile(p);
      for (int c = 1; c <= 26; ++c) {
        r.PILRES(c) = std::sin(p * 0.37 + c);
        r.PILMIN(c) = r.PILRES(c) - 1.0;
        r.PILMAX(c) = r.PILRES(c) + 1.0;
      }
      for (int slot = 4; slot <= segments + 4; ++slot)
        for (int c = 1; c <= 25; ++c) {
          r.NODRES(slot, c) = std::cos(p * 0.11 + slot * 0.7 + c);
          r.NODMIN(slot, c) = r.NODRES(slot, c) - 0.5;
          r.NODMAX(slot, c) = r.NODRES(slot, c) + 0.5;
        }
    }
    ENVEWR2D(*job, job->io, 0, 0, status);
    ENVEWR2D(*job, job->io, 1, 1, status);
    ENVEWR2D(*job, job->io, 1, 2, status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> files;
    for (const char* ext : {".out", ".sum", ".rdat", ".sta", ".pscr"}) files.push_back(file(ext));
    EXPECT_GT(files[2].size(), 100000u);
    if (first.empty()) first = files;
    else
      for (std::size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(files[i] == first[i]) << threads << " file " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Writer, WriterThreads, ::testing::Values(WriterSize{40, 20}, WriterSize{70, 50}),
                         [](const auto& p) {
                           return std::to_string(p.param.piles) + "x" + std::to_string(p.param.segments);
                         });

// The envelope reset on the team clears the envelopes of piles 1 to n, in
// runs of piles whose last is short, and leaves the rows of the piles made
// beyond n as they were, at any thread count.
TEST(EnvelopeReset, ClearsThePilesAskedOnAnyThreadCount) {
  constexpr int kMade = 60, kReset = 50;
  for (int threads : {1, 3, 8}) {
    model::ResultStore store;
    platform::ThreadTeam team;
    store.ensurePiles(kMade);
    for (int p = 1; p <= kMade; ++p) {
      auto& r = store.pile(p);
      r.NODMIN.fill(-p);
      r.NODMAX.fill(p);
      r.PILMIN.fill(-p);
      r.PILMAX.fill(p);
      r.folded = true;
    }
    store.CAPMIN.fill(-1.0);
    store.CAPMAX.fill(1.0);
    store.resetEnvelopes(kReset, team, threads);
    EXPECT_EQ(store.CAPMIN(1), 0.0);
    EXPECT_EQ(store.CAPMAX(12), 0.0);
    for (int p = 1; p <= kMade; ++p) {
      const auto& r = store.pile(p);
      const double low = p <= kReset ? 0.0 : -p, high = p <= kReset ? 0.0 : p;
      EXPECT_EQ(r.folded, p > kReset) << threads << " threads, pile " << p;
      EXPECT_EQ(r.NODMIN(1, 1), low) << threads << " threads, pile " << p;
      EXPECT_EQ(r.NODMAX(model::kNodeSlots, model::kNodeCols), high) << threads << " threads, pile " << p;
      EXPECT_EQ(r.PILMIN(1), low) << threads << " threads, pile " << p;
      EXPECT_EQ(r.PILMAX(model::kPileCols), high) << threads << " threads, pile " << p;
    }
  }
}

}  // namespace
}  // namespace quorl::results
