// The generated p-y curves of a lateral solution evaluated in the rows of
// its solves against the same curves evaluated as a whole before every
// solve (the pile's curvesInRows off): in one bending plane (LLP2D) and in
// two (LLP3D), in every family of soil model and in layers of several, with
// soil movement and without, both give the same solution bit for bit: the
// head forces, the count of solves, the deflections, moduli, loads and
// rigidities of the planes and the node record of the recording pass.
//
// The pile of the fixture, 1200 in long in 100 segments, 24 in wide, its
// head pushed 0.3 in (and 0.2 in across it in two planes); the soil from
// just above the head to below the tip, its strength, friction angle,
// moduli and strains growing with depth, the ground line above the head or
// below it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "lateral_test_support.hpp"
#include "model/result_store.hpp"
#include "pile/llp3d.hpp"
#include "pile/ptrans.hpp"

namespace quorl::pile {
namespace {

// The soil models of the layers, from the head down, each layer as thick
// as the others.
struct Profile {
  const char* name;
  std::vector<std::int32_t> layers;
};

const std::vector<Profile> kProfiles = {
    {"soft clay", {1}},
    {"stiff clay with free water", {2}},
    {"stiff clay", {3}},
    {"sand", {4}},
    {"vuggy limestone", {6}},
    {"silt", {7}},
    {"API sand", {8}},
    {"weak rock", {9}},
    {"liquefied sand", {11}},
    {"elastic subgrade", {12}},
    {"sand over soft clay over API sand", {4, 1, 8}},
};

// What a solution leaves, as the bits of its numbers.
struct Solution {
  bool closed = false;
  std::int32_t solves = 0;
  std::vector<std::uint64_t> bits;

  void add(double v) { bits.push_back(std::bit_cast<std::uint64_t>(v)); }
};

class CurvesInRows : public LateralJob {
 protected:
  Mat6 TT, Tm, RT, R;

  void SetUp() override {
    LateralJob::SetUp();
    sec.EI = 2.3e11;
    sec.b = 24.0;
    geometry(1200.0, 100);
    job->ctl.TOLPILE = 1e-6;
    auto& P = job->piles;
    // The second plane: the pile vertical, the same head and section in
    // both planes.
    P.PBETA(1) = std::numbers::pi / 2;
    P.PCONZ(1) = P.PCONY(1);
    P.PSPRZ(1) = P.PSPRY(1);
    P.PFACY(1) = P.YFACY(1) = P.PFACZ(1) = P.YFACZ(1) = 1.0;
    PTRANS(P, 1, TT, Tm, RT, R);
    auto& S = job->SECTAB;
    S.SIYTOP(1, 1) = S.SIYBOT(1, 1) = sec.Iz;
    S.SEIYTOP(1, 1) = S.SEIYBOT(1, 1) = sec.EI;
  }

  // A new job of the fixture.
  void fresh() {
    job->io.closeAll();
    job = std::make_unique<model::Job>(clock);
    SetUp();
  }

  // The layers of the profile from X = -1 to below the tip.
  void layers(const Profile& f) {
    auto& S = job->soil;
    const int n = static_cast<int>(f.layers.size());
    const double top = -1.0, bottom = 1300.0, step = (bottom - top) / n;
    S.NLAYWK = n;
    for (int l = 1; l <= n; ++l) {
      S.LAYTYPE(l) = f.layers[static_cast<std::size_t>(l - 1)];
      S.ZLTOP(l) = top + (l - 1) * step;
      S.ZLBOT(l) = top + l * step;
    }
    S.ZLTOP(n + 1) = bottom;
    depths({top, bottom});
    values(S.SLGAM, {0.06, 0.07});
    values(S.SLSTR, {6.0, 20.0});
    values(S.SLPHI, {0.55, 0.62});
    values(S.SLK, {90.0, 300.0});
    values(S.SLER, {3e4, 6e4});
    values(S.SLE50, {0.02, 0.005});
    values(S.SLJ, {0.5, 0.4});
    prepareNodeTables(*job);
  }

  // A soil movement along the pile, growing towards the head.
  void movement() {
    auto& O = job->optin;
    O.NSMOV = 2;
    O.SMDEP(1) = -10.0;
    O.SMDEP(2) = 600.0;
    O.SMOVY(1) = 0.2;
    O.SMOVY(2) = 0.0;
    O.SMOVZ(1) = -0.1;
    O.SMOVZ(2) = 0.0;
  }

  // The vectors of the solution's planes and the node record it stored.
  void collect(Solution& s, int planes) {
    const PileWork& w = pile::work(job->work, 0);
    for (const LateralWork* L : {&w.lateral, &w.lateralZ}) {
      if (planes-- == 0) break;
      for (int k = 1; k <= tip() + 2; ++k)
        for (const LateralWork::Vec* v : {&L->y, &L->Es, &L->w, &L->EI}) s.add((*v)(k));
    }
    const auto& rows = job->results.pile(1);
    for (int k = 4; k <= tip(); ++k)
      for (int j = 1; j <= 25; ++j) s.add(rows.NODRES(k, j));
  }

  // One recording pass of the pile's solution in one plane or two at the
  // load fraction TCUR, its curves in the rows of the solves or not.
  Solution solve(int planes, bool inRows, double TCUR = 1.0) {
    job->results.ensurePiles(1);
    Solution s;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& st) {
      LateralPile lp{{*job, 1, st, {Pass::Record, TCUR}}, pile::work(job->work, 0), &job->results.pile(1)};
      lp.curvesInRows = inRows;
      if (planes == 1) {
        NODE2D({*job, 1, st, {}});
        LateralHead head;
        head.y0 = head.u(2) = 0.3;
        const auto f = LLP2D(lp, head, T, um, nf);
        s.closed = f.has_value();
        if (f) {
          H = f->H;
          Mh = f->Mh;
        }
        s.add(H);
        s.add(Mh);
      } else {
        NODE({*job, 1, st, {}});
        LateralHead3D head;
        head.ul.fill(0.0);
        head.y0 = head.ul(2) = 0.3;
        head.z0 = head.ul(3) = 0.2;
        const auto r = LLP3D(lp, head, RT, um, nf);
        s.closed = r.has_value();
        const HeadForces3D f = r.value_or(HeadForces3D{});
        for (double v : {f.Hy, f.Hz, f.Mhy, f.Mhz}) s.add(v);
      }
    });
    s.solves = pile::work(job->work, 0).lateral.solves;
    collect(s, planes);
    return s;
  }
};

// The ground line 1 above the head (every node in the soil) or 30 below it
// (the nodes above it without soil).
TEST_F(CurvesInRows, GiveTheSolutionOfTheWholeEvaluationBitForBit) {
  for (const Profile& f : kProfiles)
    for (const double ground : {-1.0, 30.0})
      for (const bool moves : {false, true})
        for (const int planes : {1, 2}) {
          const std::string what = std::string(f.name) + (ground < 0.0 ? ", ground above" : ", ground below") +
                                   (moves ? ", soil movement, " : ", ") + std::to_string(planes) +
                                   (planes == 1 ? " plane" : " planes");
          SCOPED_TRACE(what);
          const auto setUp = [&] {
            fresh();
            layers(f);
            job->piles.PGROUND(1) = ground;
            if (moves) movement();
            job->opt.KANALYS = planes == 1 ? 2 : 3;
          };
          setUp();
          // The first solution fills the record of the pile's curves; the
          // solution in the rows then takes every curve from it.  A
          // solution that does not close (a few of the soils under soil
          // movement in two planes) is compared as it ends.
          const Solution whole = solve(planes, false);
          ASSERT_TRUE(job->work.pile(1).pyCache.valid);
          ASSERT_TRUE(job->work.pile(1).pyCache.nodeOrder);
          // A solution at half the load in between leaves its soil
          // movement in the node vectors: the next call must not take it
          // for its own.
          solve(planes, false, 0.5);
          const Solution rows = solve(planes, true);
          EXPECT_EQ(rows.closed, whole.closed);
          EXPECT_GT(rows.solves, 1);
          EXPECT_EQ(rows.solves, whole.solves);
          ASSERT_EQ(rows.bits.size(), whole.bits.size());
          for (std::size_t i = 0; i < rows.bits.size(); ++i)
            ASSERT_EQ(rows.bits[i], whole.bits[i]) << "value " << i;
          // And the other way round: the solution in the rows makes the
          // record (its first solve's curves as a whole), the whole
          // evaluation replays it.
          setUp();
          EXPECT_EQ(solve(planes, true).bits, whole.bits);
          EXPECT_EQ(solve(planes, false).bits, whole.bits);
        }
}

}  // namespace
}  // namespace quorl::pile
