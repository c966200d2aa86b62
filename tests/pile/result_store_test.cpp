// The result store: the rows of the recording pass of a lateral solution,
// the envelope folds over analyses, the rows of a pile that does not close,
// the storing routines' columns, and the equivalent springs of the
// stiffness pass.
//
// The pile is the long pile of the fixture (EI = 1e10, Es = 400, beta =
// 0.01) with a fixed head; being linear, a head deflection c times larger
// gives c times every value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "pile/lateral_test_support.hpp"
#include "pile/pile_loop.hpp"
#include "pile/result_store.hpp"
#include "support/loop_status.hpp"

namespace quorl::pile {
namespace {

using namespace model::nodecol;

class ResultStore : public LateralJob {
 protected:
  model::PileResults& rows() { return job->results.pile(1); }
  // The recording pass of one analysis, the counter advanced after it as
  // the group solver does.
  bool analysis(double y0, double theta = 0.0) {
    const bool ok = run(y0, theta, 500.0, Pass::Record);
    ++job->loop.NENVC;
    return ok;
  }
  void SetUp() override {
    LateralJob::SetUp();
    job->results.resetEnvelopes(1);
    job->loop.NENVC = 1;
  }
};

// Every column the recording pass writes, from the solution's own vectors:
// the pile-top row from the head values, the node table from the node
// vectors, the other columns 0.
TEST_F(ResultStore, RecordingPassStoresTheHeadAndTheNodes) {
  sec.Mn = 4e6;
  sec.Vn = 5e4;
  geometry(1200.0, 100);
  u1 = 0.02;
  job->piles.PANGLE(1) = 0.1;
  const double ca = std::cos(0.1), sa = std::sin(0.1);
  // The transformation of the fixture's pile: f = (N, H, M) to (c N - s H, s N + c H, M).
  T(1) = ca;
  T(2) = sa;
  T(4) = -sa;
  T(5) = ca;
  ASSERT_TRUE(run(1.0, 0.001, 500.0, Pass::Record));
  const auto& R = rows();
  const auto& L = lat();
  EXPECT_TRUE(R.recorded);
  EXPECT_TRUE(R.folded);
  // Pile-top row.
  EXPECT_DOUBLE_EQ(R.PILRES(1), 0.02 * ca - 1.0 * sa);
  EXPECT_DOUBLE_EQ(R.PILRES(2), 0.02 * sa + 1.0 * ca);
  EXPECT_NEAR(R.PILRES(3), 0.001, 1e-15);
  EXPECT_EQ(R.PILRES(14), 0.02);
  EXPECT_EQ(R.PILRES(15), 1.0);
  EXPECT_EQ(R.PILRES(16), R.PILRES(3));
  EXPECT_DOUBLE_EQ(R.PILRES(4), ca * 500.0 - sa * H);
  EXPECT_DOUBLE_EQ(R.PILRES(5), sa * 500.0 + ca * H);
  EXPECT_EQ(R.PILRES(6), Mh);
  EXPECT_EQ(R.PILRES(17), 500.0);
  EXPECT_EQ(R.PILRES(18), H);
  EXPECT_EQ(R.PILRES(19), Mh);
  // Head stress |Mh| D / (2 Iz) + |N| / A = |Mh| 10 / 2000 + 500 / 50.
  EXPECT_DOUBLE_EQ(R.PILRES(7), std::fabs(Mh) * 10.0 / 2000.0 + 10.0);
  EXPECT_EQ(R.PILRES(20), R.PILRES(7));
  for (int c : {8, 9, 10, 11, 12, 13, 21, 22, 23, 24, 25, 26}) EXPECT_EQ(R.PILRES(c), 0.0) << c;

  // Node table.
  for (int k = 4; k <= tip(); ++k) {
    EXPECT_EQ(R.NODRES(k, DEFL_Y), L.y(k)) << k;
    EXPECT_EQ(R.NODRES(k, SOIL_Y), L.Es(k) * L.y(k)) << k;
    EXPECT_NEAR(L.Es(k), 400.0, 1e-9) << k;
    EXPECT_EQ(R.NODRES(k, AXIAL_FORCE), 500.0) << k;
    EXPECT_EQ(R.NODRES(k, AXIAL_DISP), 0.0) << k;
    EXPECT_EQ(R.NODRES(k, EI_Y), 1e10) << k;
    EXPECT_EQ(R.NODRES(k, LOAD_Y), 0.0) << k;
    // Without the axial distribution the nodes move along the axis with
    // the head (u(1) = 0.02).
    EXPECT_DOUBLE_EQ(R.NODRES(k, GLOBAL_X), 0.02 * ca - L.y(k) * sa) << k;
    EXPECT_DOUBLE_EQ(R.NODRES(k, GLOBAL_Y), 0.02 * sa + L.y(k) * ca) << k;
    const double M = R.NODRES(k, MOMENT_Y);
    EXPECT_DOUBLE_EQ(R.NODRES(k, STRESS), std::fabs(M) * 10.0 / 2000.0 + 10.0) << k;
    EXPECT_DOUBLE_EQ(R.NODRES(k, DC_BENDING), std::fabs(M) / 4e6) << k;
    EXPECT_DOUBLE_EQ(R.NODRES(k, DC_SHEAR), std::fabs(R.NODRES(k, SHEAR_Y)) / 5e4) << k;
    for (int c : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23}) EXPECT_EQ(R.NODRES(k, c), 0.0) << k << ", " << c;
  }
  EXPECT_EQ(R.NODRES(4, MOMENT_Y), -Mh);
  // The head node's global displacements are the head's.
  EXPECT_EQ(R.NODRES(4, GLOBAL_X), R.PILRES(1));
  EXPECT_EQ(R.NODRES(4, GLOBAL_Y), R.PILRES(2));
  // No slot outside the pile is written.
  for (int k : {1, 2, 3, tip() + 1, tip() + 2}) EXPECT_EQ(R.NODRES(k, DEFL_Y), 0.0) << k;
  // The first analysis after the reset: minimum = maximum = the result.
  for (int k = 4; k <= tip(); ++k)
    for (int c = 1; c <= model::kNodeCols; ++c) {
      EXPECT_EQ(R.NODMIN(k, c), R.NODRES(k, c));
      EXPECT_EQ(R.NODMAX(k, c), R.NODRES(k, c));
    }
  for (int c = 1; c <= model::kPileCols; ++c) {
    EXPECT_EQ(R.PILMIN(c), R.PILRES(c));
    EXPECT_EQ(R.PILMAX(c), R.PILRES(c));
  }
}

TEST_F(ResultStore, ZeroCapacityGivesNoDemandRatio) {
  sec.Mn = 0.0;
  geometry(1200.0, 50);
  ASSERT_TRUE(run(1.0, 0.0, 0.0, Pass::Record));
  for (int k = 4; k <= tip(); ++k) EXPECT_EQ(rows().NODRES(k, DC_BENDING), 0.0) << k;
  EXPECT_GT(rows().NODRES(4, DC_SHEAR), 0.0);
}

// Later analyses widen the envelopes: with y0 = 1 then 2 then -0.5, each
// value v1 becomes 2 v1 and then -v1 / 2; the maximum is the largest of
// the three, the minimum the smallest; the result rows hold the last.
TEST_F(ResultStore, EnvelopesFoldTheAnalyses) {
  geometry(1200.0, 20);
  ASSERT_TRUE(analysis(1.0));
  const model::NodeRecord first = rows().NODRES;
  const model::PileTopRow top = rows().PILRES;
  ASSERT_TRUE(analysis(2.0));
  ASSERT_TRUE(analysis(-0.5));
  const auto& R = rows();
  for (int k = 4; k <= tip(); ++k)
    for (int c : {DEFL_Y, MOMENT_Y, SHEAR_Y, SOIL_Y, GLOBAL_Y}) {
      const double v = first(k, c);
      EXPECT_NEAR(R.NODRES(k, c), -0.5 * v, 1e-9 * std::fabs(v) + 1e-12) << k << ", " << c;
      EXPECT_NEAR(R.NODMAX(k, c), std::max({v, 2.0 * v, -0.5 * v}), 1e-9 * std::fabs(v) + 1e-12) << k << ", " << c;
      EXPECT_NEAR(R.NODMIN(k, c), std::min({v, 2.0 * v, -0.5 * v}), 1e-9 * std::fabs(v) + 1e-12) << k << ", " << c;
    }
  // The axial force, 500 in each analysis, stays.
  EXPECT_EQ(R.NODMIN(10, AXIAL_FORCE), 500.0);
  EXPECT_EQ(R.NODMAX(10, AXIAL_FORCE), 500.0);
  EXPECT_NEAR(R.PILMAX(15), 2.0, 1e-15);
  EXPECT_NEAR(R.PILMIN(15), -0.5, 1e-15);
  EXPECT_NEAR(R.PILMAX(18), 2.0 * top(18), 1e-9 * top(18));
}

// The recording pass of a pile that does not close: its rows are cleared
// and marked, and its envelopes keep what the analyses before folded.
TEST_F(ResultStore, PileThatDoesNotCloseLeavesNoRowsAndNoFold) {
  geometry(1200.0, 20);
  ASSERT_TRUE(analysis(1.0));
  const model::NodeRecord min1 = rows().NODMIN, max1 = rows().NODMAX;
  const model::PileTopRow pmin = rows().PILMIN, pmax = rows().PILMAX;
  job->ctl.MAXITPILE = 1;
  EXPECT_FALSE(analysis(3.0));
  const auto& R = rows();
  EXPECT_FALSE(R.recorded);
  for (int k = 1; k <= model::kNodeSlots; ++k)
    for (int c = 1; c <= model::kNodeCols; ++c) {
      EXPECT_EQ(R.NODRES(k, c), 0.0);
      EXPECT_EQ(R.NODMIN(k, c), min1(k, c));
      EXPECT_EQ(R.NODMAX(k, c), max1(k, c));
    }
  for (int c = 1; c <= model::kPileCols; ++c) {
    EXPECT_EQ(R.PILRES(c), 0.0);
    EXPECT_EQ(R.PILMIN(c), pmin(c));
    EXPECT_EQ(R.PILMAX(c), pmax(c));
  }
  EXPECT_EQ(job->py.KSOLCOND, 1);
  // The next analysis that closes records again.
  job->ctl.MAXITPILE = 100;
  ASSERT_TRUE(analysis(1.5));
  EXPECT_TRUE(R.recorded);
  EXPECT_NEAR(R.PILMAX(15), 1.5, 1e-15);
}

// A pile that does not close in the first analysis after the reset has
// nothing folded; its first closed analysis starts its envelopes, rather
// than the zeros of the reset: with every deflection negative, the maximum
// deflection at the head is the analysis's -1, not 0.
TEST_F(ResultStore, EnvelopesStartAtThePilesFirstClosedAnalysis) {
  geometry(1200.0, 20);
  job->ctl.MAXITPILE = 1;
  EXPECT_FALSE(analysis(1.0));
  EXPECT_FALSE(rows().folded);
  EXPECT_EQ(rows().PILMAX(15), 0.0);
  job->ctl.MAXITPILE = 100;
  ASSERT_TRUE(analysis(-1.0));
  EXPECT_EQ(job->loop.NENVC, 3);
  EXPECT_EQ(rows().PILMAX(15), -1.0);
  EXPECT_EQ(rows().PILMIN(15), -1.0);
  EXPECT_EQ(rows().NODMAX(4, DEFL_Y), -1.0);
  // A reset forgets the envelopes again.
  job->results.resetEnvelopes(1);
  EXPECT_FALSE(rows().folded);
  EXPECT_EQ(rows().NODMIN(4, DEFL_Y), 0.0);
}

// A recording pass whose moduli are not numbers is a non-closure like any
// other: the rows of the analysis before are cleared, not kept, and
// nothing of it reaches the envelopes.
TEST_F(ResultStore, NonFiniteRecordingPassLeavesNoRowsAndNoFold) {
  geometry(1200.0, 20);
  ASSERT_TRUE(analysis(1.0));
  const model::NodeRecord min1 = rows().NODMIN, max1 = rows().NODMAX;
  const model::PileTopRow pmax = rows().PILMAX;
  values(job->soil.SLK, {std::nan(""), std::nan("")});
  ++job->inputRevision;  // the soil profile changed after the echo
  EXPECT_FALSE(analysis(2.0));
  const auto& R = rows();
  EXPECT_FALSE(R.recorded);
  EXPECT_TRUE(R.folded);
  EXPECT_EQ(job->py.KSOLCOND, 1);
  for (int k = 4; k <= tip(); ++k)
    for (int c = 1; c <= model::kNodeCols; ++c) {
      EXPECT_EQ(R.NODRES(k, c), 0.0) << k << ", " << c;
      EXPECT_EQ(R.NODMIN(k, c), min1(k, c)) << k << ", " << c;
      EXPECT_EQ(R.NODMAX(k, c), max1(k, c)) << k << ", " << c;
    }
  for (int c = 1; c <= model::kPileCols; ++c) {
    EXPECT_EQ(R.PILRES(c), 0.0) << c;
    EXPECT_EQ(R.PILMAX(c), pmax(c)) << c;
  }
}

// The recording passes of two analyses through the parallel loop over
// piles, some piles not closing: every pile writes only its own rows, so
// the store is the same at 1 and at 4 threads, the piles that did not
// close hold no rows, and every pile's envelopes fold exactly the analyses
// in which it closed.
TEST_F(ResultStore, RecordingPassesThroughThePileLoop) {
  constexpr int kPiles = 12;
  job->piles.NPILES = kPiles;
  for (int p = 1; p <= kPiles; ++p) pile(p, 0.5 * p);
  // Sand: the closure takes several solves, the larger deflections more
  // than the four allowed.
  sandPile(0.6, 1e-6);
  job->ctl.MAXITPILE = 4;
  // Head deflections of the two analyses: growing with the pile number in
  // the first, falling in the second (and of the other sign).
  const auto y0 = [](int analysis, int p) { return analysis == 1 ? 0.05 * p : -0.05 * (kPiles + 1 - p); };

  std::vector<std::vector<model::PileResults>> stores;
  std::vector<std::vector<int>> closedIn;  // per pile: bit 0 the first analysis closed, bit 1 the second
  for (int threads : {1, 4}) {
    job->results.resetEnvelopes(kPiles);
    job->loop.NENVC = 1;
    model::ResultStore& store = job->results;
    std::vector<int> ok(kPiles, 0);
    for (int a = 1; a <= 2; ++a) {
      std::int32_t ISTAT = 0;
      test::intoStatus(ISTAT, forEachPile(*job, 1, kPiles, threads,
                  [&](const model::Job& shared, int p, model::PileState& s, pile::PileWork& w) {
                    NODE2D({shared, p, s, {}});
                    LateralHead head;
                    head.y0 = head.u(2) = y0(a, p);
                    head.N = 500.0;
                    if (LLP2D({{shared, p, s, {Pass::Record}}, w, &store.pile(p)}, head, T, um, nf))
                      ok[static_cast<std::size_t>(p - 1)] |= 1 << (a - 1);
                  }));
      EXPECT_EQ(ISTAT, 0);
      ++job->loop.NENVC;
    }
    std::vector<model::PileResults> rows;
    for (int p = 1; p <= kPiles; ++p) rows.push_back(store.pile(p));
    stores.push_back(rows);
    closedIn.push_back(ok);
  }
  ASSERT_EQ(closedIn[0], closedIn[1]);
  // The case holds piles that close only in the first analysis and piles
  // that close only in the second (their envelopes start there).
  for (int c : {1, 2}) EXPECT_NE(std::count(closedIn[0].begin(), closedIn[0].end(), c), 0) << c;
  const auto sameNodes = [](const model::NodeRecord& a, const model::NodeRecord& b) {
    for (int k = 1; k <= model::kNodeSlots; ++k)
      for (int c = 1; c <= model::kNodeCols; ++c)
        if (!(a(k, c) == b(k, c))) return false;
    return true;
  };
  const auto sameTop = [](const model::PileTopRow& a, const model::PileTopRow& b) {
    for (int c = 1; c <= model::kPileCols; ++c)
      if (!(a(c) == b(c))) return false;
    return true;
  };
  for (int p = 1; p <= kPiles; ++p) {
    const auto& one = stores[0][static_cast<std::size_t>(p - 1)];
    const auto& four = stores[1][static_cast<std::size_t>(p - 1)];
    EXPECT_TRUE(sameNodes(one.NODRES, four.NODRES)) << p;
    EXPECT_TRUE(sameNodes(one.NODMIN, four.NODMIN)) << p;
    EXPECT_TRUE(sameNodes(one.NODMAX, four.NODMAX)) << p;
    EXPECT_TRUE(sameTop(one.PILRES, four.PILRES)) << p;
    EXPECT_TRUE(sameTop(one.PILMIN, four.PILMIN)) << p;
    EXPECT_TRUE(sameTop(one.PILMAX, four.PILMAX)) << p;

    // The lateral head displacement (column 15) of the analyses the pile
    // closed in, and nothing else, spans its envelope.
    const int c = closedIn[0][static_cast<std::size_t>(p - 1)];
    std::vector<double> seen;
    for (int a = 1; a <= 2; ++a)
      if (c & (1 << (a - 1))) seen.push_back(y0(a, p));
    EXPECT_EQ(one.recorded, (c & 2) != 0) << p;
    EXPECT_EQ(one.folded, c != 0) << p;
    if (seen.empty()) {
      EXPECT_EQ(one.PILMIN(15), 0.0) << p;
      EXPECT_EQ(one.PILMAX(15), 0.0) << p;
    } else {
      EXPECT_EQ(one.PILMIN(15), *std::min_element(seen.begin(), seen.end())) << p;
      EXPECT_EQ(one.PILMAX(15), *std::max_element(seen.begin(), seen.end())) << p;
    }
    if (!(c & 2)) {
      EXPECT_EQ(one.PILRES(15), 0.0) << p;
      EXPECT_EQ(one.NODRES(4, DEFL_Y), 0.0) << p;
    } else {
      EXPECT_EQ(one.PILRES(15), y0(2, p)) << p;
    }
  }
}

// The folding rule: strict comparisons, so equal values and values that do
// not compare (not a number) leave the bound unchanged.
TEST(Fold, UpdminAndUpdmaxCompareStrictly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double a = 1.0;
  UPDMIN(a, 2.0);
  EXPECT_EQ(a, 1.0);
  UPDMIN(a, 1.0);
  EXPECT_EQ(a, 1.0);
  UPDMIN(a, -3.0);
  EXPECT_EQ(a, -3.0);
  UPDMIN(a, nan);
  EXPECT_EQ(a, -3.0);
  double b = 1.0;
  UPDMAX(b, 0.5);
  EXPECT_EQ(b, 1.0);
  UPDMAX(b, 4.0);
  EXPECT_EQ(b, 4.0);
  UPDMAX(b, nan);
  EXPECT_EQ(b, 4.0);
}

// The storing routines' columns, with distinct values.
TEST(Fold, StorersPutEveryValueInItsColumn) {
  model::PileResults r;
  std::array<double, 13> v{};
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = 1.0 + static_cast<double>(i);
  PILENV2D(r, true, v);
  const int cols[] = {1, 2, 3, 14, 15, 16, 4, 5, 6, 17, 18, 19};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(r.PILRES(cols[i]), 1.0 + i) << cols[i];
  EXPECT_EQ(r.PILRES(7), 13.0);
  EXPECT_EQ(r.PILRES(20), 13.0);

  model::PileResults r3;
  Vec6 Ug, Ul, Fg, Fl;
  for (int i = 1; i <= 6; ++i) {
    Ug(i) = 10 + i;
    Ul(i) = 20 + i;
    Fg(i) = 30 + i;
    Fl(i) = 40 + i;
  }
  PTOPSTO3D(r3, true, 99.0, Ug, Ul, Fg, Fl);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(r3.PILRES(i), 10 + i);
    EXPECT_EQ(r3.PILRES(6 + i), 30 + i);
    EXPECT_EQ(r3.PILRES(13 + i), 20 + i);
    EXPECT_EQ(r3.PILRES(19 + i), 40 + i);
  }
  EXPECT_EQ(r3.PILRES(13), 99.0);
  EXPECT_EQ(r3.PILRES(26), 99.0);

  // Vector i of PILREC filled with i: column kCols[i] receives i.
  std::array<Vec, model::kNodeCols> vecs;
  std::array<const Vec*, model::kNodeCols> ptrs;
  for (int i = 0; i < model::kNodeCols; ++i) {
    vecs[static_cast<std::size_t>(i)].fill(i + 1.0);
    ptrs[static_cast<std::size_t>(i)] = &vecs[static_cast<std::size_t>(i)];
  }
  model::NodeRecord rec;
  PILREC(rec, ptrs);
  const int order[] = {2, 3, 9, 10, 12, 13, 15, 16, 19, 20, 21, 4, 11, 17, 14, 24, 25, 1, 18, 5, 6, 7, 8, 22, 23};
  for (int i = 0; i < model::kNodeCols; ++i) EXPECT_EQ(rec(50, order[i]), i + 1.0) << order[i];

  // NODENV stores slots 4 to t only, nothing when t < 4.
  model::PileResults rn;
  NODENV(rn, true, 3, rec);
  EXPECT_EQ(rn.NODRES(4, 2), 0.0);
  NODENV(rn, true, 6, rec);
  EXPECT_EQ(rn.NODRES(6, 2), 1.0);
  EXPECT_EQ(rn.NODRES(7, 2), 0.0);
  EXPECT_EQ(rn.NODRES(3, 2), 0.0);
}

// ---- Stiffness pass -----------------------------------------------------------------

// The equivalent springs: the axial force and its secant N / u(1), the node
// spacing in the torsion element, and per node its depth j h and secant
// modulus P / y = Es = 400 (0 where the deflection is 0).
TEST_F(ResultStore, StiffnessPassStoresTheEquivalentSprings) {
  geometry(1200.0, 10);
  u1 = 0.25;
  ASSERT_TRUE(run(1.0, 0.0, 500.0, Pass::Stiffness));
  const auto& R = rows();
  EXPECT_TRUE(R.springs);
  EXPECT_EQ(R.EQFAX, 500.0);
  EXPECT_EQ(R.EQKAX, 2000.0);
  EXPECT_EQ(R.EQKTOR, 120.0);
  for (int j = 0; j <= 10; ++j) {
    EXPECT_EQ(R.EQNDEP(4 + j), 120.0 * j) << j;
    EXPECT_NEAR(R.EQNKY(4 + j), 400.0, 1e-9) << j;
  }
  // The recording rows are not touched.
  EXPECT_FALSE(R.recorded);

  // No axial displacement: no axial secant; no deflection: no modulus.
  u1 = 0.0;
  ASSERT_TRUE(run(0.0, 0.0, 500.0, Pass::Stiffness));
  EXPECT_EQ(R.EQKAX, 0.0);
  EXPECT_EQ(R.EQNKY(4), 0.0);
  EXPECT_EQ(R.EQNDEP(14), 1200.0);

  // A stiffness pass that does not close leaves no springs.
  job->ctl.MAXITPILE = 1;
  EXPECT_FALSE(run(1.0, 0.0, 500.0, Pass::Stiffness));
  EXPECT_FALSE(R.springs);
  EXPECT_EQ(R.EQFAX, 0.0);
  EXPECT_EQ(R.EQNKY(5), 0.0);
}

}  // namespace
}  // namespace quorl::pile
