// The lookups called from several threads at once on one job, as the
// parallel loops over piles call them: the same values as a serial pass,
// and warnings and status as the piles taken one after the other give them.
#include <gtest/gtest.h>

#include <omp.h>

#include <array>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "model/unit_table.hpp"
#include "pile/pile_loop.hpp"
#include "soil/lookups.hpp"
#include "soil/soil_test_support.hpp"
#include "support/loop_status.hpp"
#include "support/serial_calls.hpp"

namespace quorl::soil {
namespace {

constexpr int kThreads = 8;
constexpr int kValues = 17;

class SoilLookupsThreads : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    job->opt.IUNITS = 1;
    depths({0.0, 10.0, 10.0, 25.0, 25.0, 40.0});
    auto& S = job->soil;
    values(S.SLGAM, {0.06, 0.065, 0.04, 0.045, 0.05, 0.05});
    values(S.SLSTR, {5.0, 8.0, 0.0, 0.0, 20.0, 30.0});
    values(S.SLPHI, {0.0, 0.0, 0.55, 0.6, 0.0, 0.0});
    values(S.SLK, {0.0, 0.0, 90.0, 120.0, 500.0, 700.0});
    values(S.SLER, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    values(S.SLE50, {0.02, 0.01, 0.0, 0.0, 0.005, 0.004});
    values(S.SLJ, {0.5, 0.5, 0.0, 0.0, 0.25, 0.25});
    values(S.SLFMAX, {1.0, 1.5, 2.0, 3.0, 4.0, 6.0});
    values(S.SLQMAX, {10.0, 15.0, 20.0, 30.0, 40.0, 60.0});

    job->piles.NPILES = 3;
    for (int p = 1; p <= 3; ++p) job->piles.XHEAD(p) = -2.0 * p;
    job->props.PRLEN(1) = 38.0;
    job->props.PRNSEC(1) = 2;
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXBOT(1, 1) = 15.0;
    T.SXTOP(1, 2) = 15.0;
    T.SXBOT(1, 2) = 38.0;
    T.SXTOP(1, 3) = static_cast<double>(1.2f) * 38.0;
    T.SDTOP(1, 1) = 1.2;
    T.SDBOT(1, 1) = 1.0;
    T.SDTOP(1, 2) = 1.0;
    T.SDBOT(1, 2) = 0.8;
    T.SIZTOP(1, 1) = 0.1;
    T.SIZBOT(1, 1) = 0.08;
    T.SIZTOP(1, 2) = 0.05;
    T.SIZBOT(1, 2) = 0.04;
    T.SEIZTOP(1, 1) = 3e6;
    T.SEIZBOT(1, 1) = 2e6;
    T.SEIZTOP(1, 2) = 1.5e6;
    T.SEIZBOT(1, 2) = 1e6;
    T.SEMOD(1, 1) = 29e6;
    T.SEMOD(1, 2) = 4e6;
    T.SMPHIY(1, 1) = 1;
    T.SMPHIY(1, 2) = 2;
  }

  // Every lookup at x on pile p, within the profile.
  std::array<double, kValues> all(int p, double x) {
    model::Diagnostics d;
    std::array<double, kValues> r{
        SOILVAL(*job, x, PointCurve::K),
        SOILVAL(*job, x, PointCurve::Er),
        SOILVAL(*job, x, PointCurve::E50),
        SOILVAL(*job, x, PointCurve::J),
        SOILKDEF(*job, x),
        SOILPHI(*job, x, d),
        SOILSTR(*job, x, d),
        AVGGAMMA(*job, x, d),
        AVGSTR(*job, x, d),
        SOILFMAX(*job, x, d),
        SOILAXV(*job, x, d, AxialCurve::TipResistance),
        SOILBPHI(*job, x, d),
        SECDIAM(*job, p, 1, x),
        SECPROP(*job, p, 1, x, SectionQuantity::Iz),
        SECEI(*job, p, 1, x, BendingAxis::Z),
        SECEMOD(*job, p, 1, x),
        static_cast<double>(SECMCSET(*job, p, 1, x, BendingAxis::Y)) + 1000.0 * d.status(),
    };
    return r;
  }
};

TEST_F(SoilLookupsThreads, ParallelLookupsGiveTheSerialValues) {
  constexpr int n = 4000;
  const auto xOf = [](int i) { return 40.0 * (i % 401) / 400.0; };  // 0 to 40, the boundaries included
  const auto pileOf = [](int i) { return 1 + i % 3; };
  std::vector<std::array<double, kValues>> serial(n), parallel(n);
  for (int i = 0; i < n; ++i) serial[static_cast<std::size_t>(i)] = all(pileOf(i), xOf(i));
#pragma omp parallel for schedule(static) num_threads(kThreads)
  for (int i = 0; i < n; ++i) parallel[static_cast<std::size_t>(i)] = all(pileOf(i), xOf(i));
  for (int i = 0; i < n; ++i)
    for (int v = 0; v < kValues; ++v)
      ASSERT_EQ(parallel[static_cast<std::size_t>(i)][static_cast<std::size_t>(v)],
                serial[static_cast<std::size_t>(i)][static_cast<std::size_t>(v)])
          << "call " << i << ", value " << v;
  EXPECT_EQ(results(), "");
}

// Lookups beyond the profile in the parallel loop over piles: AVGSTR warns
// without a status, so every pile's warning is written after the loop, in
// pile order, the same at any thread count as on one thread.
TEST_F(SoilLookupsThreads, WarningsComeOutInPileOrder) {
  constexpr int n = 400;
  const auto body = [](const model::Job& J, int p, model::PileState& s, pile::PileWork&) {
    AVGSTR(J, 40.0 + p, s.diag);
  };
  // The reference: the piles one after the other, writing at once.
  std::string serial;
  {
    model::Diagnostics direct(job->io);
    for (int p = 1; p <= n; ++p) AVGSTR(*job, 40.0 + p, direct);
    serial = results();
  }
  for (const int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
    std::int32_t status = 0;
    const pile::PileLoopSummary sum = test::intoStatus(status, pile::forEachPile(*job, 1, n, threads, body));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sum.failedPile, 0);
    EXPECT_EQ(results(), serial);
  }
  EXPECT_NE(serial.find("THE VALUE OF X = 0.44E+03IS BEYOND THE EXTENT OF THE"), std::string::npos);
}

// Piles failing with two codes: the status is that of the lowest failing
// pile, and the warnings written are those of the piles up to it.
TEST_F(SoilLookupsThreads, TheLowestFailingPileSetsTheStatus) {
  constexpr int n = 200;
  constexpr int firstFailing = 37;
  const auto body = [](const model::Job& J, int p, model::PileState& s, pile::PileWork&) {
    AVGSTR(J, 40.0 + p, s.diag);  // a warning, no status
    if (p < firstFailing) return;
    if (p % 2 == 0)
      SOILSTR(J, 60.0, s.diag);
    else
      SOILPHI(J, 50.0, s.diag);
  };
  std::string serial;
  {
    for (int p = 1; p <= firstFailing; ++p) {
      model::PileState s;
      s.diag = model::Diagnostics(job->io);
      body(*job, p, s, pile::work(job->work, 0));
    }
    serial = results();
  }
  for (const int threads : {1, 2, 8}) {
    for (int round = 0; round < 10; ++round) {
      ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
      std::int32_t status = 0;
      const pile::PileLoopSummary sum = test::intoStatus(status, pile::forEachPile(*job, 1, n, threads, body));
      EXPECT_EQ(status, 24);
      EXPECT_EQ(sum.failedPile, firstFailing);
      EXPECT_EQ(results(), serial);
    }
  }
}

}  // namespace
}  // namespace quorl::soil
