// The record of a pile's axial distribution tables: the t-z curves at the
// stations, the stiffness at the section ends, the stations below the head
// and the tip's q-w curve of each sign, built at the first evaluation of
// an analysis and marched on by the later ones.  An evaluation on the
// record must give, bit for bit, what the same evaluation gives with the
// tables built afresh: the head force, the node movements and forces, the
// status, the warnings and the search's flag.
//
// The memo of the distributions of a Newton iteration alike: an evaluation
// that takes the result of an earlier one at the same head displacement
// must give what a fresh evaluation gives.
//
// Pile 1 has room for its record and its memo (reserved as the echo does
// before the analyses); pile 2, the same pile in the same soil, has none
// and builds its tables and marches at every call.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "echo/echo_curves.hpp"
#include "model/soil.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/axfdist.hpp"
#include "pile/axforce.hpp"
#include "pile/nodes.hpp"
#include "soil/soil_test_support.hpp"
#include "support/soil_layers.hpp"

namespace quorl::pile {
namespace {

namespace st = model::soiltype;

constexpr int kRecorded = 1;
constexpr int kAfresh = 2;
constexpr double kPi = 3.14159265358979323846;

// What one evaluation of a pile leaves.
struct Outcome {
  double N = 0;
  model::NodeVec movement, force;
  std::int32_t status = 0;
  std::size_t bytes = 0;
  bool notConverged = false, notClosed = false;
};

bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

void expectSame(const Outcome& r, const Outcome& f, const std::string& what) {
  EXPECT_TRUE(same(r.N, f.N)) << what << ": N " << r.N << " vs " << f.N;
  for (int s = model::NodeVec::first; s <= model::NodeVec::last; ++s) {
    ASSERT_TRUE(same(r.movement(s), f.movement(s))) << what << ": movement in slot " << s;
    ASSERT_TRUE(same(r.force(s), f.force(s))) << what << ": force in slot " << s;
  }
  EXPECT_EQ(r.status, f.status) << what;
  EXPECT_EQ(r.bytes, f.bytes) << what;
  EXPECT_EQ(r.notConverged, f.notConverged) << what;
  EXPECT_EQ(r.notClosed, f.notClosed) << what;
}


// A driven pile 24 m long in 30 segments, diameter 0.6 m, in five layers
// (sand, soft clay, API sand, stiff clay, sand; SI units), its
// load-settlement curve generated as the echo does; a load case asks for
// the distribution.
class AxialTablesRecord : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    for (const auto& [u, name] : {std::pair{unit::AXCURVES, "job.axc"}, std::pair{unit::LSTABLE, "job.lst"},
                                  std::pair{unit::ECHOFILE, "job.echo"}, std::pair{unit::PLOTFILE, "job.plot"}})
      ASSERT_TRUE(job->io.open(u, (dir / name).string()));
    job->opt.IUNITS = 2;
    job->opt.KANALYS = 2;
    auto& P = job->piles;
    P.NPILES = 2;
    for (int p : {kRecorded, kAfresh}) {
      P.PPROP(p) = 1;
      P.PFAXL(p) = 1.0;
      P.XHEAD(p) = P.XPILE(p) = 0.0;
      P.PGROUND(p) = 0.0;
    }
    job->fdn.NPROPIN = 1;
    const double L = 24.0, D = 0.6, E = 2.5e7;
    auto& R = job->props;
    R.PRLEN(1) = L;
    R.PRINC(1) = 30;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = 1;
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXTOP(1, 2) = L;
    T.SXBOT(1, 1) = L;
    T.SEMOD(1, 1) = E;
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = D;
    T.SATOP(1, 1) = T.SABOT(1, 1) = kPi * D * D / 4.0;
    soil({{st::SAND, 0.0, 5.0, 9.0, 0.0, 32.0, 0.0},
          {st::SOFT_CLAY, 5.0, 11.0, 7.0, 40.0, 0.0, 0.01},
          {st::SAND_API, 11.0, 16.0, 10.0, 0.0, 35.0, 0.0},
          {st::STIFF_CLAY_NO_FREE_WATER, 16.0, 22.0, 9.0, 150.0, 0.0, 0.005},
          {st::SAND, 22.0, 40.0, 10.5, 0.0, 38.0, 0.0}});
    std::int32_t status = 0;
    echo::generateAxialCurves(*job, status);
    ASSERT_EQ(status, 0);
    ASSERT_LT(job->piles.KAXCURV(kRecorded), 0);
    distribution();
  }

  void soil(std::initializer_list<test::SoilLayer> layers) { test::setSoilLayers(*job, layers); }

  // A load case that asks for the distribution, and the room of the
  // records as the echo makes it; pile 2 keeps none.
  void distribution() {
    job->loads.NLCASE = 1;
    job->loads.LCINT(1, 21) = 1;
    job->ctl.KAXDIST = 1;
    job->loop.ICASE = 1;
    reserveAxialRecords(*job);
    job->work.pile(kAfresh).axialRecord = model::AxialRecord{};
    pile::ensureThreads(job->work, 1);
  }

  // AXFORCE of pile p at the head displacement x, as a group solver calls
  // it: the pile's diagnostics cleared, its warnings buffered; with
  // `residual` as the evaluation of an iteration's residual (the warnings
  // on).
  Outcome evaluate(int p, double x, bool residual = false) {
    model::PileState& s = job->work.pile(p);
    s.diag.clear();
    Outcome o;
    o.movement.fill(7.0);
    o.force.fill(-7.0);
    model::Evaluation ev;
    ev.warnings = residual;
    AXFORCE({{*job, p, s, ev}, pile::work(job->work, 0), nullptr}, x, o.N, o.movement, o.force);
    o.status = s.diag.status();
    o.bytes = s.diag.recordBytes();
    o.notConverged = s.diag.axialNotConverged;
    o.notClosed = s.diag.notClosed;
    return o;
  }

  // Both piles at x: the same outcome.
  Outcome expectBothAlike(double x, const std::string& what) {
    const Outcome r = evaluate(kRecorded, x);
    const Outcome f = evaluate(kAfresh, x);
    expectSame(r, f, what + ", x = " + std::to_string(x));
    return r;
  }

  const model::AxialRecord& record() { return job->work.pile(kRecorded).axialRecord; }

  // A new job of the fixture.
  void fresh() {
    job->io.closeAll();
    job = std::make_unique<model::Job>(clock);
    SetUp();
  }

  // Head displacements on both branches of the generated curve, none at a
  // point of it: a quarter of the first point, then between points.
  std::vector<double> displacements() {
    const auto& C = job->curves;
    const int n = C.NAXPTG(1), mid = (n + 1) / 2;
    std::vector<double> xs = {0.25 * C.AXDISPG(1, mid + 1), 0.25 * C.AXDISPG(1, mid - 1)};
    for (int i = 1; i < n; ++i)
      if (i != mid - 1 && i != mid) xs.push_back(0.5 * (C.AXDISPG(1, i) + C.AXDISPG(1, i + 1)));
    return xs;
  }
};

// Both signs, in turn and again: the first compression fills the stations
// and the compression tip, the first uplift adds its tip, and every call
// gives what the pile without a record gives.
TEST_F(AxialTablesRecord, RecordedTablesGiveTheTablesBuiltAfresh) {
  const std::vector<double> xs = displacements();
  ASSERT_GE(xs.size(), 10u);
  EXPECT_FALSE(record().stations);
  const Outcome first = expectBothAlike(xs[0], "first compression");
  EXPECT_NE(first.N, 0.0);
  EXPECT_TRUE(record().stations);
  EXPECT_TRUE(record().tip[0]);
  EXPECT_FALSE(record().tip[1]);
  const Outcome up = expectBothAlike(xs[1], "first uplift");
  EXPECT_LT(up.N, 0.0);
  EXPECT_TRUE(record().tip[1]);
  for (int round = 1; round <= 2; ++round)
    for (double x : xs) expectBothAlike(x, "round " + std::to_string(round));
  EXPECT_FALSE(job->work.pile(kAfresh).axialRecord.stations);
}

// What may change between two evaluations: what the tables are made from
// makes them anew, at either sign.
struct Change {
  const char* name;
  std::function<void(model::Job&)> apply;
  bool moves;  // the change moves the node forces
};

const std::vector<Change> kChanges = {
    {"a new load case", [](model::Job& j) { j.loop.ICASE = 2; }, false},
    {"a combination", [](model::Job& j) { j.loop.ICOMB = 1; }, false},
    {"a per-DOF run", [](model::Job& j) { j.loop.KDOFMODE = 2; }, false},
    {"the ground line lowered", [](model::Job& j) { for (int p : {kRecorded, kAfresh}) j.piles.PGROUND(p) = 1.5; },
     true},
    {"the head moved down", [](model::Job& j) { for (int p : {kRecorded, kAfresh}) j.piles.XHEAD(p) = 0.5; }, true},
    {"a softer clay, the revision advanced",
     [](model::Job& j) {
       for (int p : {3, 4}) j.soil.SLSTR(p) = 15.0;
       ++j.inputRevision;
     },
     true},
    {"a stiffer section, the revision advanced",
     [](model::Job& j) {
       j.SECTAB.SEMOD(1, 1) = 4e7;
       ++j.inputRevision;
     },
     true},
    {"a drilled shaft, the revision advanced",
     [](model::Job& j) {
       j.props.PRTYPE(1) = 2;
       ++j.inputRevision;
     },
     true},
};

TEST_F(AxialTablesRecord, ChangedInputsGiveTheFreshTables) {
  const std::vector<double> xs = displacements();
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    fresh();
    const Outcome down = expectBothAlike(xs[0], "before");
    const Outcome up = expectBothAlike(xs[1], "before");
    ASSERT_TRUE(record().tip[0] && record().tip[1]);
    const model::AxialRecordKey before = record().key;
    c.apply(*job);
    const Outcome down2 = expectBothAlike(xs[0], "after");
    const Outcome up2 = expectBothAlike(xs[1], "after");
    EXPECT_FALSE(record().key == before);
    // A change that reaches the result: a stale record would be seen.
    if (c.moves) {
      EXPECT_FALSE(same(down.force(4 + 15), down2.force(4 + 15)) && same(up.force(4 + 15), up2.force(4 + 15)));
    }
    for (double x : xs) expectBothAlike(x, "after, again");
  }
}

// A tip rule that fails makes no record of the tables it was built with:
// every evaluation fails again with its status and its warning.  Here the
// tip stands in soft clay of a cohesion so small that the uplift tip
// (area 1e-4) has no capacity, while the compression tip has: the
// compression tables stand in the record, the uplift tip is never
// recorded.
TEST_F(AxialTablesRecord, AFailingTipRuleMakesNoRecord) {
  const std::vector<double> xs = displacements();
  auto& S = job->soil;
  S.LAYTYPE(5) = st::SOFT_CLAY;
  for (int p : {9, 10}) {
    S.SLSTR(p) = 1e-11;
    S.SLPHI(p) = 0.0;
  }
  ++job->inputRevision;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const Outcome down = expectBothAlike(xs[0], "compression");
    EXPECT_EQ(down.status, 0);
    const Outcome up = expectBothAlike(xs[1], "uplift");
    EXPECT_EQ(up.status, status::LS_CURVE_NO_COHESION);
    EXPECT_GT(up.bytes, 0u);
    EXPECT_TRUE(record().stations);
    EXPECT_TRUE(record().tip[0]);
    EXPECT_FALSE(record().tip[1]);
  }
  // The uplift first, in a fresh analysis: nothing is recorded at all,
  // the compression that follows fills the record.
  job->loop.ICASE = 3;
  for (int round = 1; round <= 2; ++round) {
    const Outcome up = expectBothAlike(xs[1], "uplift first");
    EXPECT_EQ(up.status, status::LS_CURVE_NO_COHESION);
    EXPECT_FALSE(record().stations);
  }
  expectBothAlike(xs[0], "compression after");
  EXPECT_TRUE(record().stations);
}

// A soil lookup beyond the profile fails the station curves: no record,
// the status and the warning at every evaluation.
TEST_F(AxialTablesRecord, AFailingStationMakesNoRecord) {
  job->soil.NSLPT(1) = 6;  // the profile ends at 11
  ++job->inputRevision;
  const std::vector<double> xs = displacements();
  for (int round = 1; round <= 3; ++round) {
    const Outcome r = expectBothAlike(xs[round % 2], "round " + std::to_string(round));
    EXPECT_NE(r.status, 0);
    EXPECT_GT(r.bytes, 0u);
    EXPECT_FALSE(record().stations);
  }
}

// ---- The memo of a Newton iteration's distributions --------------------------

// The distribution's memo of pile 1, and its entry of the head
// displacement x (nullptr without one).
model::AxialMemoEntry* memoEntry(model::Job& job, double x) {
  model::AxialRecord& R = job.work.pile(kRecorded).axialRecord;
  if (R.memo.empty()) return nullptr;
  for (model::AxialMemoEntry& e : R.memo.front().entries)
    if (e.used != 0 && same(std::bit_cast<double>(e.x), x)) return &e;
  return nullptr;
}

// The kinds of generated axial curve: the t-z curves of a driven pile or a
// drilled shaft, on a tip in sand or in clay (the q-w curve of each), the
// curve generated again for the soil and the pile.
struct CurveKind {
  const char* name;
  std::int32_t pileType;
  std::int32_t tipSoil;
};
const CurveKind kCurveKinds[] = {
    {"driven pile, tip in sand", 1, st::SAND},
    {"driven pile, tip in stiff clay", 1, st::STIFF_CLAY_NO_FREE_WATER},
    {"drilled shaft, tip in sand", 2, st::SAND},
    {"drilled shaft, tip in stiff clay", 2, st::STIFF_CLAY_NO_FREE_WATER},
};

// Every evaluation of an iteration at a head displacement the iteration
// has met gives, bit for bit, what a fresh evaluation of the pile without a
// record gives there: the head force, the node movements and forces, the
// status, the warnings and the search's flag; at both signs, on every kind
// of curve, in the order of a tangent's evaluations (the residual's
// displacement again after others).
TEST_F(AxialTablesRecord, MemoGivesTheFreshEvaluation) {
  for (const CurveKind& k : kCurveKinds) {
    SCOPED_TRACE(k.name);
    fresh();
    job->props.PRTYPE(1) = k.pileType;
    job->soil.LAYTYPE(5) = k.tipSoil;
    for (int p : {9, 10}) {
      job->soil.SLSTR(p) = k.tipSoil == st::SAND ? 0.0 : 180.0;
      job->soil.SLE50(p) = k.tipSoil == st::SAND ? 0.0 : 0.004;
      if (k.tipSoil != st::SAND) job->soil.SLPHI(p) = 0.0;
    }
    ++job->inputRevision;
    std::int32_t status = 0;
    echo::generateAxialCurves(*job, status);
    ASSERT_EQ(status, 0);
    const std::vector<double> xs = displacements();
    for (std::size_t i = 0; i + 2 < xs.size(); i += 3) {
      const double x = xs[i];
      const Outcome residual = evaluate(kRecorded, x, true);
      const Outcome f = evaluate(kAfresh, x);
      expectSame(residual, f, "the residual");
      ASSERT_NE(memoEntry(*job, x), nullptr);
      // The perturbations: other displacements, the residual's between them.
      for (double y : {xs[i + 1], x, xs[i + 2], x}) {
        const Outcome again = evaluate(kRecorded, y);
        expectSame(again, evaluate(kAfresh, y), "the iteration at " + std::to_string(y));
      }
      ASSERT_NE(memoEntry(*job, x), nullptr);
    }
  }
}

// The memo is taken only in the iteration, at the very displacement and
// for the very tables: an entry altered by hand is what an evaluation at
// its displacement gives, and every change below gives the fresh
// evaluation instead.
struct MemoChange {
  const char* name;
  std::function<double(model::Job&, double)> apply;  // the displacement evaluated after the change
  bool residual = false;                              // evaluated as the next iteration's residual
};
const MemoChange kMemoChanges[] = {
    {"the next double above", [](model::Job&, double x) { return std::nextafter(x, 1.0); }},
    {"the next double below", [](model::Job&, double x) { return std::nextafter(x, -1.0); }},
    {"the next iteration", [](model::Job&, double x) { return x; }, true},
    {"the revision advanced",
     [](model::Job& j, double x) {
       ++j.inputRevision;
       return x;
     }},
    {"another load case",
     [](model::Job& j, double x) {
       j.loop.ICASE = 2;
       return x;
     }},
};

TEST_F(AxialTablesRecord, MemoIsNotTakenAcrossADisplacementAnIterationOrARevision) {
  const std::vector<double> xs = displacements();
  const double x = xs[2];
  const auto altered = [&] {
    evaluate(kRecorded, x, true);
    model::AxialMemoEntry* e = memoEntry(*job, x);
    EXPECT_NE(e, nullptr);
    if (!e) return false;
    e->force(4) = 12345.0;
    e->notConverged = true;
    return true;
  };
  // The altered entry is taken within the iteration.
  ASSERT_TRUE(altered());
  const Outcome taken = evaluate(kRecorded, x);
  EXPECT_EQ(taken.N, 12345.0);
  EXPECT_TRUE(taken.notConverged);
  for (const MemoChange& c : kMemoChanges) {
    SCOPED_TRACE(c.name);
    job->loop.ICASE = 1;
    ASSERT_TRUE(altered());
    const double y = c.apply(*job, x);
    const Outcome r = evaluate(kRecorded, y, c.residual);
    expectSame(r, evaluate(kAfresh, y), c.name);
    EXPECT_NE(r.N, 12345.0);
  }
}

// An input curve has no distribution and leaves the memo empty; a pile
// without the room of a record keeps no memo.
TEST_F(AxialTablesRecord, NoMemoWithoutTheDistribution) {
  const std::vector<double> xs = displacements();
  evaluate(kAfresh, xs[0], true);
  EXPECT_TRUE(job->work.pile(kAfresh).axialRecord.memo.empty());
  auto& C = job->curves;
  job->piles.KAXCURV(kRecorded) = 1;
  C.NAXPT(1) = 2;
  C.AXDISP(1, 1) = -1.0;
  C.AXDISP(1, 2) = 1.0;
  C.AXLOAD(1, 1) = -100.0;
  C.AXLOAD(1, 2) = 100.0;
  const Outcome r = evaluate(kRecorded, 0.5, true);
  EXPECT_EQ(r.N, 50.0);
  EXPECT_EQ(r.force(4), 0.0);
  EXPECT_EQ(memoEntry(*job, 0.5), nullptr);
}

// The room is made only for the piles that can use the distribution: on a
// generated curve, in a job that asks for the distribution in a load case
// or a combination.
TEST_F(AxialTablesRecord, RoomOnlyForThePilesThatCanUseIt) {
  auto& P = job->piles;
  P.NPILES = 3;
  P.PPROP(3) = 1;
  P.KAXCURV(3) = 1;  // an input curve
  const auto room = [&](int p) { return job->work.pile(p).axialRecord.room(); };
  for (int p = 1; p <= 3; ++p) job->work.pile(p).axialRecord = model::AxialRecord{};
  reserveAxialRecords(*job);
  EXPECT_TRUE(room(1));
  EXPECT_TRUE(room(2));
  EXPECT_FALSE(room(3));
  for (int p = 1; p <= 3; ++p) job->work.pile(p).axialRecord = model::AxialRecord{};
  job->loads.LCINT(1, 21) = 0;
  reserveAxialRecords(*job);
  EXPECT_FALSE(room(1));
  job->loads.NLCOMB = 1;
  job->loads.CMINT(1, 12) = 1;
  reserveAxialRecords(*job);
  EXPECT_TRUE(room(1));
}

// The records of every pile, the curve records and the axial records, take
// the one block their room was reserved for, pile after pile.
TEST_F(AxialTablesRecord, TheRecordsOfEveryPileTakeTheOneBlockReservedForThem) {
  model::RecordArena& arena = job->work.records();
  const std::size_t before = arena.blocks();
  reserveCurveRecords(*job);
  EXPECT_EQ(arena.blocks(), before + 1);
  const bool distributes = distributionAsked(*job);
  const char* last = nullptr;
  for (int p = 1; p <= job->piles.NPILES; ++p) {
    SCOPED_TRACE(p);
    const model::PileState& s = job->work.pile(p);
    ASSERT_FALSE(s.pyCache.visits.empty());
    EXPECT_EQ(s.pyCache.values.get_allocator().arena(), &arena);
    const auto* at = reinterpret_cast<const char*>(s.pyCache.visits.data());
    if (last) {
      EXPECT_GT(at, last);
    }
    last = at;
    EXPECT_EQ(s.axialRecord.room(), keepsAxialRecord(*job, p, distributes));
    if (s.axialRecord.room()) {
      EXPECT_EQ(s.axialRecord.memo.get_allocator().arena(), &arena);
      EXPECT_GT(reinterpret_cast<const char*>(s.axialRecord.tables.data()), at);
    }
  }
}

}  // namespace
}  // namespace quorl::pile
