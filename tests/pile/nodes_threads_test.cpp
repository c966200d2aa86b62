// NODE and NODE2D in the parallel loop over piles: every pile's rows as a
// serial pass writes them, and, when piles fail, the status and the one
// fatal message of the lowest failing pile whatever the thread count.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/unit_table.hpp"
#include "pile/node_test_support.hpp"
#include "pile/nodes.hpp"
#include "pile/pile_loop.hpp"
#include "support/loop_status.hpp"

namespace quorl::pile {
namespace {

constexpr int kPiles = 48;
constexpr int kRounds = 20;

struct Rows {
  std::vector<double> depth;
  std::vector<std::int32_t> first, last;
  bool operator==(const Rows&) const = default;
};

class NodeThreads : public test::NodeJob {
 protected:
  int firstFailing = 0;  // the lowest pile below the deepest layer

  void SetUp() override {
    NodeJob::SetUp();
    layers({{0.0, 2.5}, {2.5, 4.0}, {4.0, 9.0}, {9.0, 15.0}, {15.0, 24.0}});
    // Four properties: short, long, coarse, and one too long for the soil.
    const struct {
      double L;
      int N;
    } props[] = {{10.0, 10}, {21.0, 30}, {6.0, 4}, {40.0, 16}};
    job->opt.IUSRPY = 1;
    for (int p = 1; p <= kPiles; ++p) {
      const int prop = 1 + p % 4;
      pile(p, prop, -3.0 + 0.37 * (p % 7), props[prop - 1].L, props[prop - 1].N);
      // Every fifth pile takes user p-y curves: nodes only, never a failure.
      job->piles.PPYCRV(p) = p % 5 == 0 ? 1 : 0;
      if (prop == 4 && p % 5 != 0 && firstFailing == 0) firstFailing = p;
    }
    prepareNodeTables(*job);
  }

  // The piles of property 4 on user curves: no pile fails.
  void noFailures() {
    for (int p = 1; p <= kPiles; ++p)
      if (job->piles.PPROP(p) == 4) job->piles.PPYCRV(p) = 1;
  }

  Rows rows(int p) const {
    Rows r;
    const auto& T = job->work.pile(p);
    for (int i = 1; i <= model::kNodeSlots; ++i) r.depth.push_back(T.NODEDEP(i));
    for (int l = 1; l <= model::kNodeLayers; ++l) {
      r.first.push_back(T.NDLAYF(l));
      r.last.push_back(T.NDLAYL(l));
    }
    return r;
  }

  PileLoopSummary run(bool threeD, std::int32_t& status, int threads) {
    return test::intoStatus(status, forEachPile(*job, 1, kPiles, threads,
                       [threeD](const model::Job& J, int p, model::PileState& s, pile::PileWork&) {
                         if (threeD)
                           NODE({J, p, s, {}});
                         else
                           NODE2D({J, p, s, {}});
                       }));
  }

  static std::string message() {
    return "\n\n\n     **** FATAL ERROR ****\n     THE PILE LENGTH,   0.40E+02( IN), EXTENDS BELOW THE\n"
           "     BOTTOM OF THE DEEPEST LAYER.\n";
  }
};

TEST_F(NodeThreads, ParallelPassesGiveTheSerialRows) {
  noFailures();
  for (const bool threeD : {false, true}) {
    SCOPED_TRACE(threeD ? "NODE" : "NODE2D");
    std::vector<Rows> serial;
    for (int p = 1; p <= kPiles; ++p) {
      dirty(p);
      std::int32_t status = 0;
      if (threeD)
        test::NODE(*job, p, status);
      else
        test::NODE2D(*job, p, status);
      ASSERT_EQ(status, 0);
      serial.push_back(rows(p));
    }
    for (int round = 0; round < kRounds; ++round) {
      for (int p = 1; p <= kPiles; ++p) dirty(p);
      std::int32_t status = 0;
      const PileLoopSummary sum = run(threeD, status, round % 2 == 0 ? 8 : 3);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(sum.failedPile, 0);
      for (int p = 1; p <= kPiles; ++p) EXPECT_TRUE(rows(p) == serial[static_cast<std::size_t>(p - 1)]) << "pile " << p;
    }
  }
  EXPECT_EQ(results(), "");
}

// Many piles below the deepest layer: the loop reports the lowest of them,
// its code and its message alone, at any thread count, in every round.
TEST_F(NodeThreads, TheLowestFailingPileIsReportedAlone) {
  ASSERT_GT(firstFailing, 0);
  for (const bool threeD : {false, true}) {
    SCOPED_TRACE(threeD ? "NODE" : "NODE2D");
    for (const int threads : {1, 2, 8}) {
      for (int round = 0; round < kRounds; ++round) {
        std::int32_t status = 0;
        const PileLoopSummary sum = run(threeD, status, threads);
        EXPECT_EQ(status, threeD ? 3 : 13);
        EXPECT_EQ(sum.failedPile, firstFailing);
        // The piles before it are complete.
        for (int p = 1; p < firstFailing; ++p) EXPECT_EQ(job->work.pile(p).NODEDEP(1), job->piles.XHEAD(p));
      }
    }
  }
  std::string expected;
  for (int i = 0; i < 2 * 3 * kRounds; ++i) expected += message();
  job->io.closeAll();
  EXPECT_EQ(test::readFile(dir / "job.out"), expected);
  EXPECT_EQ(test::readFile(dir / "job.run"), expected);
}

TEST_F(NodeThreads, AnEarlierStatusIsKept) {
  std::int32_t status = 23;
  const PileLoopSummary sum = run(false, status, 8);
  EXPECT_EQ(status, 23);
  EXPECT_EQ(sum.failedPile, firstFailing);
  EXPECT_EQ(sum.status, 13);
}

}  // namespace
}  // namespace quorl::pile
