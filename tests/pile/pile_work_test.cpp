// The threads' workspaces of the pile computations as the job's pile store
// holds them: made on the calling thread for the threads a loop runs on,
// kept where they are for the later loops, new for every job, and naming
// their tables when an index falls outside one inside a loop.
#include "pile/pile_work.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/status_codes.hpp"
#include "pile/pile_loop.hpp"
#include "soil/soil_test_support.hpp"
#include "support/loop_status.hpp"

namespace quorl::pile {
namespace {

constexpr int kPiles = 64;

class PileWorkspaces : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    job->piles.NPILES = kPiles;
  }

  // The workspace each pile of a loop on `threads` threads was handed.
  std::vector<const PileWork*> workspacesOfLoop(model::Job& j, int threads) {
    std::vector<const PileWork*> of(kPiles + 1, nullptr);
    std::int32_t status = 0;
    test::intoStatus(status, forEachPile(j, 1, kPiles, threads, [&](const model::Job&, int p, model::PileState&, PileWork& w) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      of[static_cast<std::size_t>(p)] = &w;
    }));
    EXPECT_EQ(status, 0);
    return of;
  }

  // The thread whose workspace is at w, -1 when none.
  int threadOf(const PileWork* w) {
    const Workspaces& works = workspaces(job->work);
    for (int t = 0; t < works.threads(); ++t)
      if (&works.work(t) == w) return t;
    return -1;
  }
};

// A loop on more threads than the loops before it makes the workspaces it
// lacks before it starts; the workspaces made before stay where they are,
// so a reference to one taken before the loop still holds.
TEST_F(PileWorkspaces, ALoopOnMoreThreadsMakesTheMissingOnesAndMovesNone) {
  const PileWork& zero = work(job->work, 0);
  const std::vector<const PileWork*> single = workspacesOfLoop(*job, 1);
  for (int p = 1; p <= kPiles; ++p) EXPECT_EQ(single[static_cast<std::size_t>(p)], &zero) << "pile " << p;
  EXPECT_EQ(workspaces(job->work).threads(), 1);
  std::vector<const PileWork*> kept{&zero};
  int most = 1;
  for (const int threads : {3, 8, 2}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const std::vector<const PileWork*> of = workspacesOfLoop(*job, threads);
    most = std::max(most, threads);
    const int made = workspaces(job->work).threads();
    EXPECT_EQ(made, most);
    for (int p = 1; p <= kPiles; ++p) {
      const int t = threadOf(of[static_cast<std::size_t>(p)]);
      ASSERT_GE(t, 0) << "pile " << p << " worked in a workspace the store does not hold";
      EXPECT_LT(t, threads) << "pile " << p;
    }
    for (std::size_t t = 0; t < kept.size(); ++t) EXPECT_EQ(&work(job->work, static_cast<int>(t)), kept[t]);
    kept.clear();
    for (int t = 0; t < made; ++t) kept.push_back(&work(job->work, t));
  }
}

// The workspaces are the job's: a job made after another one ended finds
// every workspace table of its threads as a new job has it, at 0, whatever
// the job before left in its own.
TEST_F(PileWorkspaces, ASecondJobStartsWithWorkspacesOfItsOwn) {
  constexpr int kThreads = 4;
  std::int32_t status = 0;
  test::intoStatus(status, forEachPile(*job, 1, kPiles, kThreads, [](const model::Job&, int p, model::PileState&, PileWork& w) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (int k = 1; k <= model::kNodeSlots; ++k) w.Y(k) = w.ES(k) = w.AXMOV(k) = w.lateral.y(k) = w.lateralZ.M(k) = p;
    w.axial.tz.X(1) = w.axial.qw.Q(2) = p;
    w.lateral.solves = p;
  }));
  ASSERT_EQ(status, 0);
  ASSERT_EQ(workspaces(job->work).threads(), kThreads);

  job.reset();
  job = std::make_unique<model::Job>(clock);
  job->piles.NPILES = kPiles;
  std::atomic<int> unclean{0};
  test::intoStatus(status, forEachPile(*job, 1, kPiles, kThreads, [&](const model::Job&, int, model::PileState&, PileWork& w) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    bool clean = w.lateral.solves == 0 && w.axial.tz.X(1) == 0.0 && w.axial.qw.Q(2) == 0.0;
    for (int k = 1; k <= model::kNodeSlots; ++k)
      clean = clean && w.Y(k) == 0.0 && w.ES(k) == 0.0 && w.AXMOV(k) == 0.0 && w.lateral.y(k) == 0.0 &&
              w.lateralZ.M(k) == 0.0;
    if (!clean) ++unclean;
  }));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(unclean.load(), 0);
  EXPECT_EQ(workspaces(job->work).threads(), kThreads);
}

// A table index fault inside a loop, in a table of the workspace a pile
// was handed, names the thread's workspace and the table in the run's
// fault detail, at one thread and at eight.
TEST_F(PileWorkspaces, AFaultInAWorkspaceTableNamesItsThreadAndTable) {
  struct Case {
    const char* table;
    std::function<void(PileWork&)> access;
    std::string message;  // after "PileWork(thread t)."
  };
  const Case cases[] = {
      {"lateral", [](PileWork& w) { w.lateral.y(0) = 0.0; }, "lateral.y(0): index 0 outside 1..107"},
      {"second plane", [](PileWork& w) { (void)w.lateralZ.DCV(108); }, "lateralZ.DCV(108): index 108 outside 1..107"},
      {"two-plane record", [](PileWork& w) { (void)w.record3D.global(108); },
       "record3D.global(108): index 108 outside 1..107"},
      {"load transfer", [](PileWork& w) { (void)w.axial.tz.z(1, 0); },
       "axial.tz.z(1, 0): index 0 outside 1.." + std::to_string(model::kTzPoints)},
      {"p-y vector", [](PileWork& w) { w.PSOIL(0) = 1.0; }, "PSOIL(0): index 0 outside 1..107"},
  };
  for (const Case& c : cases) {
    for (const int threads : {1, 8}) {
      SCOPED_TRACE(std::string(c.table) + ", threads " + std::to_string(threads));
      std::int32_t status = 0;
      job->faultDetail.clear();
      const PileWork* faulty = nullptr;
      test::intoStatus(status, forEachPile(*job, 1, kPiles, threads, [&](const model::Job&, int p, model::PileState&, PileWork& w) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (p == 33) {
          faulty = &w;
          c.access(w);
        }
      }));
      EXPECT_EQ(status, status::INTERNAL);
      const int t = threadOf(faulty);
      ASSERT_GE(t, 0);
      ASSERT_EQ(job->faultDetail.size(), 1u);
      EXPECT_EQ(job->faultDetail[0], "    PileWork(thread " + std::to_string(t) + ")." + c.message);
    }
  }
}

}  // namespace
}  // namespace quorl::pile
