// Many piles on plain threads at once: node tables, p-y curves and soil
// lookups, each thread on its own piles and its own workspace, give what
// the piles give one after the other.  Built also alone under
// ThreadSanitizer (the OpenMP runtime is not instrumented, so the threads
// here are the standard library's), where any write to shared data from
// the pile computations shows as a race.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "model/unit_table.hpp"
#include "pile/axforce.hpp"
#include "pile/nodes.hpp"
#include "pile/pile_loop.hpp"
#include "report/units.hpp"
#include "soil/lookups.hpp"
#include "soil/pyframe.hpp"
#include "soil/soil_test_support.hpp"
#include "support/loop_status.hpp"

namespace quorl::pile {
namespace {

constexpr int kPiles = 300;
constexpr int kThreads = 8;

struct Result {
  model::NodeVec ES, PSOIL;
  double avgStrength = 0;
  std::int32_t status = 0;
};

// Two layers of elastic subgrade over 0 .. 150, the profile's strength
// curve ending at 120; piles of three properties with heads, ground lines,
// multipliers and deflections of their own.  The long piles reach below
// the profile (the strength lookup fails there) and the longest below the
// deepest layer (the node tables fail).
class PileRace : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    job->con.TOL14 = 1e-14;
    job->opt.IUNITS = 1;
    job->opt.KANALYS = 2;
    report::UNITLABEL(*job, 1);
    job->ctl.KCYCLIC = 1;
    auto& R = job->props;
    auto& T = job->SECTAB;
    const double lengths[] = {60.0, 140.0, 170.0};
    for (int prop = 1; prop <= 3; ++prop) {
      R.PRLEN(prop) = lengths[prop - 1];
      R.PRINC(prop) = 10 * prop;
      R.PRNSEC(prop) = 1;
      T.SXTOP(prop, 1) = 0.0;
      T.SXBOT(prop, 1) = lengths[prop - 1];
      T.SXTOP(prop, 2) = 1.2 * lengths[prop - 1];
      T.SDTOP(prop, 1) = 12.0 + prop;
      T.SDBOT(prop, 1) = 10.0 + prop;
      T.SEMOD(prop, 1) = 29e6;
    }
    auto& S = job->soil;
    S.NLAYWK = 2;
    S.LAYTYPE(1) = S.LAYTYPE(2) = 12;
    S.ZLTOP(1) = 0.0;
    S.ZLBOT(1) = 50.0;
    S.ZLTOP(2) = 50.0;
    S.ZLBOT(2) = 150.0;
    depths({0.0, 50.0, 50.0, 120.0});
    values(S.SLK, {100.0, 200.0, 300.0, 300.0});
    values(S.SLSTR, {2.0, 4.0, 30.0, 40.0});
    auto& P = job->piles;
    P.NPILES = kPiles;
    for (int p = 1; p <= kPiles; ++p) {
      P.PPROP(p) = 1 + p % 3;
      P.XHEAD(p) = -6.0 + 0.5 * (p % 13);
      P.PGROUND(p) = 4.0 - 0.25 * (p % 17);
      P.PFAC(p) = 1.0 - 0.001 * p;
      P.YFAC(p) = 1.0 + 0.002 * p;
    }
    prepareNodeTables(*job);
  }

  // Pile p alone: its nodes, its curves at deflections of its own, and the
  // mean strength below its tip, reported to its diagnostics.
  static void solve(const model::Job& job, int p, model::PileState& s, pile::PileWork& w, Result& r,
                    double scale = 1.0) {
    s.diag.clear();
    NODE2D({job, p, s, {}});
    if (!s.diag.failed()) {
      for (int k = 1; k <= model::kNodeSlots; ++k) {
        w.Y(k) = scale * 0.01 * ((p * 7 + k * 3) % 11 - 5);
        w.SMOVA(k) = w.SMOVB(k) = 0.0;
      }
      w.ES.fill(0.0);
      w.PSOIL.fill(0.0);
      soil::PyArrays a = pile::arraysOf(w);
      soil::PYGEN({job, p, s, {}}, soil::PyMode::forAnalysis(), job.piles.PPROP(p), a);
      r.ES = w.ES;
      r.PSOIL = w.PSOIL;
    }
    r.avgStrength = soil::AVGSTR(job, 100.0 + p, s.diag);
    r.status = s.diag.status();
  }
};

TEST_F(PileRace, PilesOnPlainThreadsGiveTheSerialResults) {
  // One after the other, each pile's records written after it.
  std::vector<Result> serial(kPiles + 1);
  for (int p = 1; p <= kPiles; ++p) {
    solve(*job, p, job->work.pile(p), pile::work(job->work, 0), serial[static_cast<std::size_t>(p)]);
    job->work.pile(p).diag.flush(job->io);
  }
  const std::string serialOut = results();

  ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
  ASSERT_TRUE(job->io.open(unit::RUNFILE, (dir / "job.run").string()));
  pile::ensureThreads(job->work, kThreads);
  std::vector<Result> parallel(kPiles + 1);
  const model::Job& shared = *job;
  model::PileStore& store = job->work;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    pile::PileWork& w = pile::work(store, t);
    threads.emplace_back([&shared, &store, &parallel, &w, t] {
      for (int p = 1 + t; p <= kPiles; p += kThreads)
        solve(shared, p, store.pile(p), w, parallel[static_cast<std::size_t>(p)]);
    });
  }
  for (auto& th : threads) th.join();
  for (int p = 1; p <= kPiles; ++p) job->work.pile(p).diag.flush(job->io);

  int ok = 0, belowLayers = 0, beyondProfile = 0;
  for (int p = 1; p <= kPiles; ++p) {
    const Result& a = serial[static_cast<std::size_t>(p)];
    const Result& b = parallel[static_cast<std::size_t>(p)];
    ASSERT_EQ(b.status, a.status) << "pile " << p;
    ok += a.status == 0;
    belowLayers += a.status == 13;
    beyondProfile += a.status == 23;
    EXPECT_EQ(b.avgStrength, a.avgStrength) << "pile " << p;
    for (int k = 1; k <= model::kNodeSlots; ++k) {
      ASSERT_EQ(b.ES(k), a.ES(k)) << "pile " << p << ", node " << k;
      ASSERT_EQ(b.PSOIL(k), a.PSOIL(k)) << "pile " << p << ", node " << k;
    }
  }
  // The job exercises the three outcomes.
  EXPECT_EQ(ok, kPiles / 3);
  EXPECT_EQ(belowLayers, kPiles / 3);
  EXPECT_EQ(beyondProfile, kPiles / 3);
  EXPECT_EQ(results(), serialOut);
}

// The same piles through the loop of the group solver: the job's thread
// team, the piles handed out one at a time.  The lowest failing pile ends
// the loop, so the piles below it are compared.
TEST_F(PileRace, PilesOfTheParallelLoopGiveTheSerialResults) {
  std::vector<Result> serial(kPiles + 1), parallel(kPiles + 1);
  std::int32_t serialStatus = 0, parallelStatus = 0;
  const auto body = [](std::vector<Result>& out) {
    return [&out](const model::Job& jb, int p, model::PileState& s, pile::PileWork& w) {
      solve(jb, p, s, w, out[static_cast<std::size_t>(p)]);
    };
  };
  const PileLoopSummary one = test::intoStatus(serialStatus, forEachPile(*job, 1, kPiles, 1, body(serial)));
  const std::string serialOut = results();
  ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
  ASSERT_TRUE(job->io.open(unit::RUNFILE, (dir / "job.run").string()));
  const PileLoopSummary many = test::intoStatus(parallelStatus, forEachPile(*job, 1, kPiles, kThreads, body(parallel)));
  ASSERT_NE(one.failedPile, 0);
  EXPECT_EQ(many.failedPile, one.failedPile);
  EXPECT_EQ(parallelStatus, serialStatus);
  for (int p = 1; p < one.failedPile; ++p)
    for (int k = 1; k <= model::kNodeSlots; ++k) {
      ASSERT_EQ(parallel[static_cast<std::size_t>(p)].ES(k), serial[static_cast<std::size_t>(p)].ES(k)) << p;
      ASSERT_EQ(parallel[static_cast<std::size_t>(p)].PSOIL(k), serial[static_cast<std::size_t>(p)].PSOIL(k)) << p;
    }
  EXPECT_EQ(results(), serialOut);
}

// The records of the piles' curves, filled by the threads at the first
// evaluation and replayed at the second, give the curves that each pile
// computes afresh one after the other.
TEST_F(PileRace, RecordedCurvesOnPlainThreadsGiveTheCurvesComputedAfresh) {
  const double scales[] = {1.0, 3.0};
  std::vector<Result> afresh[2];
  for (int p = 1; p <= kPiles; ++p) job->work.pile(p).pyCache = model::PyCurveCache{};
  for (int i = 0; i < 2; ++i) {
    afresh[i].resize(kPiles + 1);
    for (int p = 1; p <= kPiles; ++p)
      solve(*job, p, job->work.pile(p), pile::work(job->work, 0), afresh[i][static_cast<std::size_t>(p)], scales[i]);
  }

  reserveCurveRecords(*job);
  pile::ensureThreads(job->work, kThreads);
  const model::Job& shared = *job;
  model::PileStore& store = job->work;
  for (int i = 0; i < 2; ++i) {
    std::vector<Result> parallel(kPiles + 1);
    std::vector<std::thread> threads;
    const double scale = scales[i];
    for (int t = 0; t < kThreads; ++t) {
      pile::PileWork& w = pile::work(store, t);
      threads.emplace_back([&shared, &store, &parallel, &w, t, scale] {
        for (int p = 1 + t; p <= kPiles; p += kThreads)
          solve(shared, p, store.pile(p), w, parallel[static_cast<std::size_t>(p)], scale);
      });
    }
    for (auto& th : threads) th.join();
    int recorded = 0;
    for (int p = 1; p <= kPiles; ++p) {
      const Result& a = afresh[i][static_cast<std::size_t>(p)];
      const Result& b = parallel[static_cast<std::size_t>(p)];
      ASSERT_EQ(b.status, a.status) << "pile " << p;
      recorded += store.pile(p).pyCache.valid;
      for (int k = 1; k <= model::kNodeSlots; ++k) {
        ASSERT_EQ(b.ES(k), a.ES(k)) << "round " << i << ", pile " << p << ", node " << k;
        ASSERT_EQ(b.PSOIL(k), a.PSOIL(k)) << "round " << i << ", pile " << p << ", node " << k;
      }
    }
    // The piles that close their curves keep a record; the failing ones none.
    EXPECT_EQ(recorded, kPiles / 3);
  }
}

// The axial force distribution of many piles on plain threads, each pile
// with the record of its t-z and q-w tables: sand over clay (SI units),
// piles of three properties with heads and ground lines of their own, on
// a load-transfer relation and a head curve given for each property; the
// head displacements of both signs.  The threads fill the records at the
// first evaluation of each sign and march on them afterwards, and every
// pile is evaluated twice at its displacement, the second time from its
// memo; every evaluation gives what the piles without records give one
// after the other.
class AxialRace : public test::SoilJob {
 protected:
  static constexpr int kAxialPiles = 120;

  struct Axial {
    double N = 0;
    model::NodeVec movement, force;
    std::int32_t status = 0;
  };

  void SetUp() override {
    SoilJob::SetUp();
    job->opt.IUNITS = 2;
    job->opt.KANALYS = 2;
    auto& R = job->props;
    auto& T = job->SECTAB;
    auto& C = job->curves;
    C.NAXTDG = 3;
    for (int prop = 1; prop <= 3; ++prop) {
      const double L = 8.0 + 4.0 * prop, D = 0.4 + 0.1 * prop;
      R.PRLEN(prop) = L;
      R.PRINC(prop) = 10 + 5 * prop;
      R.PRNSEC(prop) = 1;
      R.PRTYPE(prop) = prop == 2 ? 2 : 1;
      T.SXTOP(prop, 1) = 0.0;
      T.SXBOT(prop, 1) = L;
      T.SXTOP(prop, 2) = L;
      T.SEMOD(prop, 1) = 2.5e7;
      T.SDTOP(prop, 1) = T.SDBOT(prop, 1) = D;
      T.SATOP(prop, 1) = T.SABOT(prop, 1) = 0.785 * D * D;
      const double top[] = {-0.004 * prop, 0.0, 0.005 * prop}, tip[] = {-0.002 * prop, 0.0, 0.001 * prop};
      const double disp[] = {-0.02, 0.0, 0.03}, load[] = {-400.0 * prop, 0.0, 900.0 * prop};
      for (int i = 1; i <= 3; ++i) {
        C.AXTOPDG(prop, i) = top[i - 1];
        C.AXTIPDG(prop, i) = tip[i - 1];
        C.AXDISPG(prop, i) = disp[i - 1];
        C.AXLOADG(prop, i) = load[i - 1];
      }
      C.NAXPTG(prop) = 3;
    }
    auto& S = job->soil;
    S.NLAYWK = 2;
    S.LAYTYPE(1) = 4;
    S.LAYTYPE(2) = 3;
    S.ZLTOP(1) = 0.0;
    S.ZLBOT(1) = 6.0;
    S.ZLTOP(2) = 6.0;
    S.ZLBOT(2) = 40.0;
    depths({0.0, 6.0, 6.0, 40.0});
    values(S.SLGAM, {9.0, 9.5, 8.0, 9.0});
    values(S.SLPHI, {0.55, 0.6, 0.0, 0.0});
    values(S.SLSTR, {0.0, 0.0, 60.0, 140.0});
    values(S.SLE50, {0.0, 0.0, 0.01, 0.005});
    auto& P = job->piles;
    P.NPILES = kAxialPiles;
    for (int p = 1; p <= kAxialPiles; ++p) {
      P.PPROP(p) = 1 + p % 3;
      P.KAXCURV(p) = -P.PPROP(p);
      P.PFAXL(p) = 1.0;
      P.XHEAD(p) = P.XPILE(p) = -1.0 + 0.25 * (p % 5);
      P.PGROUND(p) = 0.5 - 0.125 * (p % 7);
    }
    job->ctl.KAXDIST = 1;
    job->loads.NLCASE = 1;
    job->loads.LCINT(1, 21) = 1;
  }

  // The head displacement of pile p in round i.
  static double displacement(int p, int i) {
    const double x = 0.002 + 0.0004 * (p % 11) + 0.001 * i;
    return (p + i) % 2 == 0 ? x : -0.6 * x;
  }

  static void solve(const model::Job& job, int p, model::PileState& s, pile::PileWork& w, Axial& r, int i) {
    s.diag.clear();
    AXFORCE({{job, p, s, {}}, w, nullptr}, displacement(p, i), r.N, r.movement, r.force);
    r.status = s.diag.status();
  }
};

TEST_F(AxialRace, RecordedTablesOnPlainThreadsGiveTheTablesBuiltAfresh) {
  constexpr int kRounds = 4;
  std::vector<Axial> afresh[kRounds];
  for (int i = 0; i < kRounds; ++i) {
    afresh[i].resize(kAxialPiles + 1);
    for (int p = 1; p <= kAxialPiles; ++p)
      solve(*job, p, job->work.pile(p), pile::work(job->work, 0), afresh[i][static_cast<std::size_t>(p)], i);
  }
  reserveCurveRecords(*job);
  pile::ensureThreads(job->work, kThreads);
  const model::Job& shared = *job;
  model::PileStore& store = job->work;
  for (int i = 0; i < kRounds; ++i) {
    std::vector<Axial> parallel(kAxialPiles + 1), again(kAxialPiles + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      pile::PileWork& w = pile::work(store, t);
      threads.emplace_back([&shared, &store, &parallel, &again, &w, t, i] {
        for (int p = 1 + t; p <= kAxialPiles; p += kThreads) {
          solve(shared, p, store.pile(p), w, parallel[static_cast<std::size_t>(p)], i);
          solve(shared, p, store.pile(p), w, again[static_cast<std::size_t>(p)], i);
        }
      });
    }
    for (auto& th : threads) th.join();
    int recorded = 0;
    for (int p = 1; p <= kAxialPiles; ++p) {
      const Axial& a = afresh[i][static_cast<std::size_t>(p)];
      ASSERT_EQ(a.status, 0) << "pile " << p;
      for (const std::vector<Axial>* v : {&parallel, &again}) {
        const Axial& b = (*v)[static_cast<std::size_t>(p)];
        ASSERT_EQ(b.status, 0) << "pile " << p;
        ASSERT_EQ(b.N, a.N) << "round " << i << ", pile " << p;
        ASSERT_NE(b.N, 0.0) << "round " << i << ", pile " << p;
        for (int k = model::NodeVec::first; k <= model::NodeVec::last; ++k) {
          ASSERT_EQ(b.movement(k), a.movement(k)) << "round " << i << ", pile " << p << ", slot " << k;
          ASSERT_EQ(b.force(k), a.force(k)) << "round " << i << ", pile " << p << ", slot " << k;
        }
      }
      const model::AxialRecord& rec = store.pile(p).axialRecord;
      recorded += rec.stations && rec.tip[0] == (i > 0 || p % 2 == 0) && rec.tip[1] == (i > 0 || p % 2 == 1);
    }
    EXPECT_EQ(recorded, kAxialPiles) << "round " << i;
  }
}

}  // namespace
}  // namespace quorl::pile
