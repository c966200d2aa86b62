// NODE and NODE2D called from several threads at once on different piles,
// as the parallel loops over piles call them: every pile's rows as a serial
// pass writes them, the fixed status code of the failing piles, and fatal
// messages whose records stay together.
#include <gtest/gtest.h>

#include <omp.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/unit_table.hpp"
#include "pile/node_test_support.hpp"
#include "pile/nodes.hpp"

namespace quorl::pile {
namespace {

constexpr int kPiles = 48;
constexpr int kThreads = 8;
constexpr int kRounds = 20;

struct Rows {
  std::vector<double> depth;
  std::vector<std::int32_t> first, last;
  bool operator==(const Rows&) const = default;
};

class NodeThreads : public test::NodeJob {
 protected:
  int failing = 0;  // piles below the deepest layer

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
      if (prop == 4 && p % 5 != 0) ++failing;
    }
    prepareNodeTables(*job);
  }

  Rows rows(int p) const {
    Rows r;
    for (int i = 1; i <= model::kNodeSlots; ++i) r.depth.push_back(job->nodes.NODEDEP(p, i));
    for (int l = 1; l <= model::kNodeLayers; ++l) {
      r.first.push_back(job->nodes.NDLAYF(p, l));
      r.last.push_back(job->nodes.NDLAYL(p, l));
    }
    return r;
  }

  void run(bool threeD, std::int32_t& status, int threads) {
    model::Job& J = *job;
#pragma omp parallel for num_threads(threads) schedule(static)
    for (int p = 1; p <= kPiles; ++p) {
      if (threeD)
        NODE(J, p, status);
      else
        NODE2D(J, p, status);
    }
  }

  static std::string message() {
    return "\n\n\n     **** FATAL ERROR ****\n     THE PILE LENGTH,   0.40E+02( IN), EXTENDS BELOW THE\n"
           "     BOTTOM OF THE DEEPEST LAYER.\n";
  }
  static std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
};

TEST_F(NodeThreads, ParallelPassesGiveTheSerialRows) {
  ASSERT_GT(failing, 0);
  for (const bool threeD : {false, true}) {
    SCOPED_TRACE(threeD ? "NODE" : "NODE2D");
    const std::int32_t code = threeD ? 3 : 13;

    std::vector<Rows> serial;
    std::int32_t status = 0;
    for (int p = 1; p <= kPiles; ++p) dirty(p);
    run(threeD, status, 1);
    EXPECT_EQ(status, code);
    for (int p = 1; p <= kPiles; ++p) serial.push_back(rows(p));

    for (int round = 0; round < kRounds; ++round) {
      for (int p = 1; p <= kPiles; ++p) dirty(p);
      std::int32_t shared = 0;
      run(threeD, shared, kThreads);
      EXPECT_EQ(shared, code);
      for (int p = 1; p <= kPiles; ++p) EXPECT_TRUE(rows(p) == serial[static_cast<std::size_t>(p - 1)]) << "pile " << p;
    }
  }
  // Every message whole: the serial and the parallel passes of both
  // routines wrote only complete copies of the six records.
  const int copies = 2 * (kRounds + 1) * failing;
  job->io.closeAll();
  EXPECT_EQ(test::readFile(dir / "job.out"), repeated(message(), copies));
  EXPECT_EQ(test::readFile(dir / "job.run"), repeated(message(), copies));
}

TEST_F(NodeThreads, PilesWithinTheSoilLeaveTheSharedStatusAlone) {
  for (int p = 1; p <= kPiles; ++p)
    if (job->piles.PPROP(p) == 4) job->piles.PPYCRV(p) = 1;
  std::int32_t status = 0;
  run(true, status, kThreads);
  run(false, status, kThreads);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(results(), "");
}

}  // namespace
}  // namespace quorl::pile
