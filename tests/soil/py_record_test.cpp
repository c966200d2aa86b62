// The record of a pile's p-y curves: the depth-only part of every curve
// kept from the first evaluation of an analysis and replayed by the later
// ones.  A replayed evaluation must give, bit for bit, what the same
// evaluation computed afresh gives: the moduli, the movement forces, the
// reactions, the cap resistance, the layer sums and the equivalent depths.
//
// Pile 1 has room for its record (reserved as before an analysis); pile 2,
// the same pile in the same soil, has none and computes every curve afresh.
// The soil: sand over stiff clay with free water over stiff clay over sand,
// so that the equivalent depths of the lower layers, the running means of
// the clays and the coefficient tables of sand all take part.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/unit_table.hpp"
#include "pile/nodes.hpp"
#include "pile/pile_work.hpp"
#include "report/units.hpp"
#include "soil/pyframe.hpp"
#include "soil/soil_test_support.hpp"

namespace quorl::soil {
namespace {

constexpr int kRecorded = 1;
constexpr int kAfresh = 2;

// What one evaluation of a pile leaves.
struct Outcome {
  model::NodeVec ES, PMOVE, PSOIL;
  double cap1 = 0, cap2 = 0;
  std::vector<double> sums, depths;
  std::int32_t status = 0;
  std::size_t bytes = 0;
};

bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

void expectSame(const Outcome& r, const Outcome& f, const std::string& what) {
  for (int k = 1; k <= model::kNodeSlots; ++k) {
    ASSERT_TRUE(same(r.ES(k), f.ES(k))) << what << ": ES at node " << k << ": " << r.ES(k) << " vs " << f.ES(k);
    ASSERT_TRUE(same(r.PMOVE(k), f.PMOVE(k))) << what << ": PMOVE at node " << k;
    ASSERT_TRUE(same(r.PSOIL(k), f.PSOIL(k))) << what << ": PSOIL at node " << k;
  }
  EXPECT_TRUE(same(r.cap1, f.cap1)) << what;
  EXPECT_TRUE(same(r.cap2, f.cap2)) << what;
  ASSERT_EQ(r.sums.size(), f.sums.size());
  for (std::size_t l = 0; l < r.sums.size(); ++l) {
    EXPECT_TRUE(same(r.sums[l], f.sums[l])) << what << ": LAYPUSUM of layer " << l + 1;
    EXPECT_TRUE(same(r.depths[l], f.depths[l])) << what << ": LAYEQD of layer " << l + 1;
  }
  EXPECT_EQ(r.status, f.status) << what;
  EXPECT_EQ(r.bytes, f.bytes) << what;
}

// A pile of 300 in 30 segments, diameter 24, in four layers (English
// units): sand 0 .. 100, stiff clay with free water 100 .. 180, stiff clay
// 180 .. 260, sand 260 .. 400.  The ground line lies 15 below the head, so
// that the nodes above it are visited without a curve.
class CurveRecord : public test::SoilJob {
 protected:
  model::NodeVec Y, SMA, SMB;
  bool placesNodes = true;  // an evaluation places the pile's nodes first
  model::Evaluation ev;     // the evaluation the curves belong to

  void SetUp() override {
    SoilJob::SetUp();
    job->con.TOL14 = 1e-14;
    job->con.TOL6 = 1e-6;
    job->opt.IUNITS = 1;
    job->opt.KANALYS = 2;
    report::UNITLABEL(*job, 1);
    job->ctl.KCYCLIC = 1;
    job->ctl.NCYCLES = 1.0;

    auto& R = job->props;
    R.PRLEN(1) = 300.0;
    R.PRINC(1) = 30;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = 1;
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXBOT(1, 1) = 300.0;
    T.SXTOP(1, 2) = 360.0;
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = 24.0;
    T.SEMOD(1, 1) = 29e6;

    auto& S = job->soil;
    S.NLAYWK = 4;
    const int types[] = {4, 2, 3, 4};
    const double tops[] = {0.0, 100.0, 180.0, 260.0, 400.0};
    for (int l = 1; l <= 4; ++l) {
      S.LAYTYPE(l) = types[l - 1];
      S.ZLTOP(l) = tops[l - 1];
      S.ZLBOT(l) = tops[l];
    }
    depths({0.0, 100.0, 100.0, 180.0, 180.0, 260.0, 260.0, 400.0});
    const double phi = 34.0 * std::numbers::pi / 180.0;
    values(S.SLGAM, {0.065, 0.065, 0.04, 0.042, 0.045, 0.05, 0.066, 0.07});
    values(S.SLPHI, {phi, phi, 0.0, 0.0, 0.0, 0.0, phi, phi});
    values(S.SLSTR, {0.0, 0.0, 6.0, 8.0, 10.0, 14.0, 0.0, 0.0});
    values(S.SLK, {100.0, 100.0, 0.0, 0.0, 0.0, 0.0, 120.0, 120.0});

    auto& P = job->piles;
    P.NPILES = 2;
    for (int p : {kRecorded, kAfresh}) {
      P.PPROP(p) = 1;
      P.XHEAD(p) = P.XPILE(p) = 0.0;
      P.PGROUND(p) = 15.0;
      P.PFAC(p) = 0.8;
      P.YFAC(p) = 1.25;
    }
    // The room of the records, as the echo makes it before the analyses;
    // pile 2 keeps none.
    pile::prepareNodeTables(*job);
    job->work.pile(kAfresh).pyCache = model::PyCurveCache{};
    pile::ensureThreads(job->work, 1);
  }

  // Deflections of one shape, scaled by A, and a soil movement of its own.
  void deflections(double A) {
    for (int k = 1; k <= model::kNodeSlots; ++k) {
      Y(k) = A * std::exp(-k / 12.0) * std::cos(k / 4.0);
      SMA(k) = 0.02 * std::exp(-k / 8.0);
      SMB(k) = -0.01 * std::exp(-k / 5.0);
    }
  }

  // Pile p's nodes and its curves at the deflections, as a lateral solution
  // calls them.
  Outcome evaluate(int p) {
    model::PileState& s = job->work.pile(p);
    pile::PileWork& w = workFor(p);
    w.Y = Y;
    PyArrays a = arraysOf(w);
    PYGEN({*job, p, s, ev}, PyMode::forAnalysis(), job->piles.PPROP(p), a);
    return outcome(s, w);
  }

  // The thread's workspace for an evaluation of pile p: its diagnostics
  // cleared, its nodes placed where the fixture asks, the soil movement
  // set and the moduli and loads to be filled marked.
  pile::PileWork& workFor(int p) {
    model::PileState& s = job->work.pile(p);
    pile::PileWork& w = pile::work(job->work, 0);
    s.diag.clear();
    if (placesNodes) pile::NODE2D({*job, p, s, {}});
    w.SMOVA = SMA;
    w.SMOVB = SMB;
    w.ES.fill(-7.0);
    w.PMOVE.fill(0.0);
    w.PSOIL.fill(0.0);
    return w;
  }

  Outcome outcome(const model::PileState& s, const pile::PileWork& w) {
    Outcome o;
    o.ES = w.ES;
    o.PMOVE = w.PMOVE;
    o.PSOIL = w.PSOIL;
    o.cap1 = s.CAPPDAT(1);
    o.cap2 = s.CAPPDAT(2);
    for (int l = 1; l <= job->soil.NLAYWK; ++l) {
      o.sums.push_back(s.LAYPUSUM(l));
      o.depths.push_back(s.LAYEQD(l));
    }
    o.status = s.diag.status();
    o.bytes = s.diag.recordBytes();
    return o;
  }

  // Both piles at the deflections of amplitude A: the same outcome.
  void expectBothAlike(double A, const std::string& what) {
    deflections(A);
    const Outcome r = evaluate(kRecorded);
    const Outcome f = evaluate(kAfresh);
    expectSame(r, f, what + ", amplitude " + std::to_string(A));
  }

  const model::PyCurveCache& record() { return job->work.pile(kRecorded).pyCache; }

  // A new job of the fixture.
  void fresh() {
    job->io.closeAll();
    job = std::make_unique<model::Job>(clock);
    SetUp();
  }

  // A new job whose four layers are of soil model t (its code) under the
  // options o (their set-up), the layers' strengths, friction angles,
  // moduli and strains growing with depth.
  template <class Model, class Opts>
  void layersOf(const Model& t, const Opts& o) {
    fresh();
    auto& S = job->soil;
    for (int l = 1; l <= 4; ++l) S.LAYTYPE(l) = t.code;
    values(S.SLSTR, {4.0, 6.0, 6.5, 9.0, 9.5, 12.0, 12.5, 16.0});
    values(S.SLPHI, {0.52, 0.55, 0.56, 0.58, 0.6, 0.61, 0.62, 0.64});
    values(S.SLK, {90.0, 110.0, 150.0, 180.0, 220.0, 260.0, 300.0, 340.0});
    values(S.SLER, {3e4, 3.5e4, 4e4, 4.5e4, 5e4, 5.5e4, 6e4, 6.5e4});
    values(S.SLE50, {0.02, 0.018, 0.01, 0.009, 0.007, 0.006, 0.005, 0.004});
    values(S.SLJ, {0.5, 0.5, 0.45, 0.45, 0.4, 0.4, 0.35, 0.35});
    o.set(*job);
    ++job->inputRevision;  // the profile set after the echo's preparation
  }
};

// The options of the job a record must reproduce: plain piles, depth
// factors, soil movement, an embedded cap (the cap pass at the head, in a
// ground line above the head), cyclic loading.
struct Options {
  const char* name;
  std::function<void(model::Job&)> set;
};

const std::vector<Options> kOptions = {
    {"plain", [](model::Job&) {}},
    {"depth factors",
     [](model::Job& j) {
       j.opt.IRFDEP = 1;
       auto& O = j.optin;
       O.RFNPT(1) = 3;
       O.RFDEP(1, 1) = 0.0;
       O.RFDEP(1, 2) = 120.0;
       O.RFDEP(1, 3) = 300.0;
       O.RFPF(1, 1) = 0.6;
       O.RFPF(1, 2) = 0.9;
       O.RFPF(1, 3) = 1.0;
       O.RFYF(1, 1) = 1.5;
       O.RFYF(1, 2) = 1.1;
       O.RFYF(1, 3) = 1.0;
       for (int p : {kRecorded, kAfresh}) j.piles.PRFSET(p) = 1;
     }},
    {"soil movement", [](model::Job& j) { j.optin.NSMOV = 2; }},
    {"embedded cap",
     [](model::Job& j) {
       j.opt.ICAPOPT = 1;
       j.capin.CAPTHK = 6.0;
       j.capin.CAPWID = 90.0;
       for (int p : {kRecorded, kAfresh}) j.piles.PGROUND(p) = -3.0;
     }},
    {"cyclic loading", [](model::Job& j) { j.ctl.KCYCLIC = 0; j.ctl.NCYCLES = 50.0; }},
};

TEST_F(CurveRecord, ReplayedCurvesAreTheCurvesComputedAfresh) {
  for (const Options& o : kOptions) {
    SCOPED_TRACE(o.name);
    fresh();
    o.set(*job);
    // The first evaluation fills the record, the later ones replay it at
    // deflections from none to well past the ultimate resistances.
    for (double A : {0.0, 1e-5, 0.01, 0.2, 1.5, 6.0, 0.05}) {
      expectBothAlike(A, o.name);
      ASSERT_TRUE(record().valid);
      EXPECT_GT(record().nVisits, job->props.PRINC(1));
    }
  }
}

// The values of a profile curve at the points 1, 2, ...
void profile(model::ProfileCurve& c, std::initializer_list<double> v) {
  int p = 0;
  for (double x : v) c(++p) = x;
}

// Every model's curves replayed: the record keeps of a curve only what the
// model's evaluation at a deflection reads (pu, ES0 and the slots the model
// names), so that a slot it reads but leaves out of the record shows here
// as a modulus or a reaction that differs from the one computed afresh.
// All four layers take the model, on one profile that gives every model
// what it looks up: strength, friction angle, subgrade and rock moduli,
// strain at 50 % stress (krm of weak rock), J (RQD of weak rock).
struct SoilType {
  const char* name;
  std::int32_t code;
};

const std::vector<SoilType> kSoilTypes = {
    {"soft clay", 1},      {"stiff clay with free water", 2}, {"stiff clay", 3},     {"sand", 4},
    {"vuggy limestone", 6}, {"silt", 7},                      {"API sand", 8},       {"weak rock", 9},
    {"stiff clay with k", 10}, {"liquefied sand", 11},        {"elastic subgrade", 12}, {"soft clay with J", 13},
};

TEST_F(CurveRecord, EveryModelReplaysItsCurves) {
  for (const SoilType& t : kSoilTypes)
    for (const Options& o : kOptions) {
      SCOPED_TRACE(std::string(t.name) + ", " + o.name);
      layersOf(t, o);
      for (double A : {0.0, 1e-5, 0.01, 0.2, 1.5, 6.0, 0.05}) {
        expectBothAlike(A, std::string(t.name) + ", " + o.name);
        ASSERT_TRUE(record().valid) << "the fill failed: status " << job->work.pile(kRecorded).diag.status();
      }
    }
}

// What may change between two evaluations of a pile: what the record was
// made from must make it anew (a stale record would give the old curves),
// what it does not depend on leaves it standing.
struct Change {
  const char* name;
  std::function<void(model::Job&)> apply;
  bool remade;  // the record is made anew
};

const std::vector<Change> kChanges = {
    {"cyclic loading, a new load case", [](model::Job& j) { j.ctl.KCYCLIC = 0; j.loop.ICASE = 2; }, true},
    {"cyclic loading alone", [](model::Job& j) { j.ctl.KCYCLIC = 0; }, true},
    {"load cycles", [](model::Job& j) { j.ctl.KCYCLIC = 0; j.ctl.NCYCLES = 3.0; }, true},
    {"a new analysis point", [](model::Job& j) { j.loop.IPOINT = 4; }, true},
    {"the head moved down", [](model::Job& j) { for (int p : {kRecorded, kAfresh}) j.piles.XHEAD(p) = 7.5; }, true},
    {"the ground line lowered", [](model::Job& j) { for (int p : {kRecorded, kAfresh}) j.piles.PGROUND(p) = 42.0; },
     true},
    {"the multipliers of another direction",
     [](model::Job& j) {
       for (int p : {kRecorded, kAfresh}) {
         j.piles.PFAC(p) = 0.55;
         j.piles.YFAC(p) = 2.0;
       }
     },
     false},
    {"soil movement switched on", [](model::Job& j) { j.optin.NSMOV = 3; }, false},
    // The input tables changed after the echo, which advances the revision
    // of the input tables: the node tables stay the same, only the revision
    // tells the record that its curves are stale.
    {"a stiffer sand, the revision advanced",
     [](model::Job& j) {
       profile(j.soil.SLK, {180.0, 180.0, 0.0, 0.0, 0.0, 0.0, 200.0, 200.0});
       ++j.inputRevision;
     },
     true},
    {"a wider section, the revision advanced",
     [](model::Job& j) {
       j.SECTAB.SDTOP(1, 1) = j.SECTAB.SDBOT(1, 1) = 30.0;
       ++j.inputRevision;
     },
     true},
    {"the third layer sand, the revision advanced",
     [](model::Job& j) {
       j.soil.LAYTYPE(3) = 4;
       profile(j.soil.SLPHI, {0.6, 0.6, 0.0, 0.0, 0.6, 0.6, 0.6, 0.6});
       profile(j.soil.SLK, {100.0, 100.0, 0.0, 0.0, 90.0, 90.0, 120.0, 120.0});
       ++j.inputRevision;
     },
     true},
};

TEST_F(CurveRecord, ChangedInputsBetweenEvaluationsGiveTheFreshCurves) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    fresh();
    expectBothAlike(0.3, "before");
    ASSERT_TRUE(record().valid);
    const model::PyCacheKey before = record().key;
    c.apply(*job);
    for (double A : {0.3, 0.02, 2.0}) expectBothAlike(A, c.name);
    EXPECT_EQ(!(record().key == before), c.remade);
    EXPECT_TRUE(record().valid);
  }
}

// The multipliers that an evaluation brings (the three-dimensional
// solver's, recombined at every iteration) are read afresh by a replay as
// by a fill: the record stands, and the curves are those of the new
// multipliers.
TEST_F(CurveRecord, TheMultipliersOfTheEvaluationLeaveTheRecordStanding) {
  expectBothAlike(0.3, "before");
  const model::PyCacheKey before = record().key;
  deflections(0.3);
  const Outcome own = evaluate(kRecorded);
  model::GroupFactors F;
  F.PFAC = job->piles.PFAC;
  F.YFAC = job->piles.YFAC;
  for (int p : {kRecorded, kAfresh}) {
    F.PFAC(p) = 0.55;
    F.YFAC(p) = 2.0;
  }
  ev.factors = F.inEffect();
  for (double A : {0.3, 0.02, 2.0}) expectBothAlike(A, "the evaluation's multipliers");
  EXPECT_TRUE(record().key == before);
  EXPECT_TRUE(record().valid);
  deflections(0.3);
  const Outcome theirs = evaluate(kRecorded);
  EXPECT_NE(theirs.PSOIL(10), own.PSOIL(10));
}

// Node depths rewritten under the same key (the job, the pile row, its
// head, its property and every input table the same) are caught by the
// node depths the record was made on.
TEST_F(CurveRecord, NewNodeDepthsMakeTheRecordAnew) {
  expectBothAlike(0.3, "before");
  const model::PyCacheKey before = record().key;
  for (int p : {kRecorded, kAfresh})
    for (int k = 1; k <= 31; ++k) job->work.pile(p).NODEDEP(k) += 2.5;
  placesNodes = false;
  expectBothAlike(0.3, "nodes moved");
  expectBothAlike(1.1, "nodes moved, replayed");
  EXPECT_TRUE(record().key == before);
  EXPECT_EQ(record().nodeDepths[30], 302.5);
}

// A fill that ends in a status (here a friction angle asked below the soil
// profile) makes no record: the next evaluation fails and warns again, as
// one computed afresh does.
TEST_F(CurveRecord, AFailedFillMakesNoRecord) {
  job->soil.NSLPT(1) = 6;  // the profile of friction angles ends at 260
  for (int round = 1; round <= 3; ++round) {
    deflections(0.4);
    const Outcome r = evaluate(kRecorded);
    const Outcome f = evaluate(kAfresh);
    EXPECT_NE(r.status, 0);
    expectSame(r, f, "round " + std::to_string(round));
    EXPECT_FALSE(record().valid);
  }
}

// The cap as virtual pile keeps a record of its own key; a pile whose
// warnings go to the files at once keeps none (they could not be watched).
TEST_F(CurveRecord, OtherCallsRecordApartOrNotAtAll) {
  expectBothAlike(0.3, "analysis");
  ASSERT_TRUE(record().valid);
  model::PileState& s = job->work.pile(kRecorded);
  pile::PileWork& w = pile::work(job->work, 0);
  PyArrays a = arraysOf(w);
  PyMode mode = PyMode::forAnalysis();
  mode.capPile = true;
  PYGEN({*job, kRecorded, s, {}}, mode, 1, a);
  EXPECT_TRUE(record().valid);
  EXPECT_TRUE(record().key.capPile);
  model::PileState copy = s;
  model::Diagnostics direct(job->io);
  copy.diag = direct;
  PYGEN({*job, kRecorded, copy, {}}, PyMode::forAnalysis(), 1, a);
  EXPECT_FALSE(copy.pyCache.valid);
  expectBothAlike(0.7, "analysis again");
}

}  // namespace
}  // namespace quorl::soil
