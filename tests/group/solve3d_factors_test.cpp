// The multipliers of closely spaced piles in a three-dimensional analysis
// that recombines them for the direction of the cap movement (IGRPRED = 1):
// the solver estimates and combines them into tables of its own, hands them
// to its pile evaluations and lists them; the job's rows keep the values
// the echo gave them.
//
// Four vertical pinned piles of the group fixture (diameter 10, linear
// elastic subgrade) at (Y, Z) = (+-15, +-15): a square at three diameters,
// where a leading pile keeps more of its resistance than a trailing one.
// The job's rows hold values of their own, distinct from any estimate, as
// an echo could have left them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "group/group3d_test_support.hpp"
#include "soil/group_factors.hpp"

namespace quorl::group {
namespace {

// The six multiplier rows of the job, rows 1 to NPILES + 1.
struct Rows {
  std::vector<double> v;
  static Rows of(const model::PileArrays& P) {
    Rows r;
    for (const model::PileColumn* t : {&P.PFAC, &P.YFAC, &P.PFACY, &P.YFACY, &P.PFACZ, &P.YFACZ})
      for (int p = 1; p <= P.NPILES + 1; ++p) r.v.push_back((*t)(p));
    return r;
  }
  bool operator==(const Rows&) const = default;
};

class Factors3D : public Group3DJob {
 protected:
  static constexpr double kY[4] = {15.0, 15.0, -15.0, -15.0};
  static constexpr double kZ[4] = {15.0, -15.0, 15.0, -15.0};

  void SetUp() override {
    Group3DJob::SetUp();
    job->ctl.MAXITCAP = 100;
    for (int p = 1; p <= 4; ++p) add3(p, kY[p - 1], kZ[p - 1], 1);
    job->opt.IGRPRED = 1;
    echoRows(0.5);
  }

  // The job's rows as an echo could have left them: p-multipliers about
  // base, y-multipliers about 3 base, different for every row and table.
  void echoRows(double base) {
    auto& P = job->piles;
    for (int p = 1; p <= 4; ++p) {
      const double d = 0.01 * p;
      P.PFAC(p) = base + d;
      P.YFAC(p) = 3.0 * base + d;
      P.PFACY(p) = base - 0.05 + d;
      P.YFACY(p) = 3.0 * base - 0.05 + d;
      P.PFACZ(p) = base + 0.05 + d;
      P.YFACZ(p) = 3.0 * base + 0.05 + d;
    }
  }

  void lateral(double Py, double Pz) {
    noLoads();
    a3.Papp(2) = Py;
    a3.Papp(3) = Pz;
  }

  std::array<double, 6> capU() const {
    std::array<double, 6> u{};
    for (int k = 1; k <= 6; ++k) u[static_cast<std::size_t>(k - 1)] = U(k);
    return u;
  }

  // The estimate of the multipliers for the senses sy (along Y) and sz
  // (along Z), made apart from the solver.
  model::GroupFactors estimate(double sy, double sz) {
    model::GroupFactors F;
    std::vector<std::string> detail;
    EXPECT_EQ(soil::GRPRED(*job, sy, F.PFACY, F.YFACY, detail), 0);
    EXPECT_EQ(soil::GRPREDZ(*job, sz, F.PFACZ, F.YFACZ, detail), 0);
    return F;
  }

  // The p- and y-factors of table `which` (from 0) of the reduction factors
  // on the results file, by group number.
  static std::vector<std::array<double, 2>> listedFactors(const std::string& out, int which) {
    const std::string title = "GROUP NO     P-FACTOR     Y-FACTOR";
    std::size_t at = out.find(title);
    for (int i = 0; i < which && at != std::string::npos; ++i) at = out.find(title, at + 1);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return {};
    std::vector<std::array<double, 2>> rows;
    const std::vector<std::string> text = lines(out.substr(at));
    for (std::size_t i = 2; i < text.size() && rows.size() < 4; ++i) {
      const std::vector<double> v = numbers(text[i]);
      EXPECT_EQ(v.size(), 3u) << text[i];
      if (v.size() != 3u) break;
      EXPECT_EQ(v[0], static_cast<double>(rows.size() + 1));
      rows.push_back({v[1], v[2]});
    }
    return rows;
  }
};

// Two load cases whose cap moves in opposite senses along Y: each analysis
// estimates the multipliers for the sense of its movement (a leading pile,
// ahead along the movement, keeps more resistance than the one behind it)
// and combines them for its direction; its evaluations apply them; the
// table lists them; the job's rows stay the echo's throughout.
TEST_F(Factors3D, EachSenseOfMovementHasItsOwnMultipliersAndTheJobKeepsTheEchos) {
  const Rows echo = Rows::of(job->piles);
  struct Case {
    double Py, Pz;
  };
  std::vector<std::array<double, 6>> moved;
  std::vector<model::GroupFactors> used;
  for (const Case& c : {Case{2000.0, 800.0}, Case{-2000.0, 800.0}}) {
    SCOPED_TRACE(c.Py);
    lateral(c.Py, c.Pz);
    solve3();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(tables, static_cast<int>(moved.size()) + 1);
    const auto u = capU();
    ASSERT_GT(std::fabs(u[1]), 0.0);
    EXPECT_EQ(u[1] > 0.0, c.Py > 0.0);
    EXPECT_GT(u[2], 0.0);
    moved.push_back(u);
    used.push_back(job->grp.factors);
    ASSERT_TRUE(job->grp.factorsSet);

    // The job's rows are those of the echo, bit for bit.
    EXPECT_TRUE(Rows::of(job->piles) == echo);

    // The solver's directional multipliers are the estimate for the senses
    // of its movement, and their combination for its direction (the
    // direction at the start of the last iteration, within the tolerance
    // of the converged cap).
    const model::GroupFactors E = estimate(u[1] < 0.0 ? -1.0 : 1.0, 1.0);
    const auto& F = job->grp.factors;
    const double n = std::hypot(u[1], u[2]), cy = std::fabs(u[1]) / n, cz = std::fabs(u[2]) / n;
    for (int p = 1; p <= 4; ++p) {
      EXPECT_EQ(F.PFACY(p), E.PFACY(p)) << p;
      EXPECT_EQ(F.PFACZ(p), E.PFACZ(p)) << p;
      EXPECT_EQ(F.YFACY(p), 1.0) << p;
      EXPECT_NEAR(F.PFAC(p), std::hypot(E.PFACY(p) * cy, E.PFACZ(p) * cz), 1e-6) << p;
      EXPECT_NEAR(F.YFAC(p), 1.0, 1e-12) << p;
    }
    // Piles 1 and 2 stand at Y = +15, ahead of piles 3 and 4 when the cap
    // moves along +Y, behind them along -Y.
    const bool plus = c.Py > 0.0;
    EXPECT_GT(plus ? F.PFACY(1) : F.PFACY(3), plus ? F.PFACY(3) : F.PFACY(1));
    EXPECT_GT(plus ? F.PFACY(2) : F.PFACY(4), plus ? F.PFACY(4) : F.PFACY(2));

  }
  // The sense changed the multipliers: the leading piles swapped.
  EXPECT_NE(used[0].PFACY(1), used[1].PFACY(1));
  EXPECT_NEAR(used[0].PFACY(1), used[1].PFACY(3), 1e-12);
  EXPECT_NE(used[0].PFAC(1), used[1].PFAC(1));

  // The evaluations applied the solver's multipliers: the same load on the
  // job's rows set to those of the second analysis (and no recombination)
  // moves the cap alike, and on the echo's rows quite otherwise.
  const auto solvedWith = [&](const model::GroupFactors* rows) {
    job->opt.IGRPRED = 0;
    if (rows) {
      for (int p = 1; p <= 4; ++p) {
        job->piles.PFAC(p) = rows->PFAC(p);
        job->piles.YFAC(p) = rows->YFAC(p);
      }
    }
    lateral(-2000.0, 800.0);
    solve3();
    EXPECT_EQ(status, 0);
    return capU();
  };
  const auto withSolvers = solvedWith(&used[1]);
  for (int k : {2, 3, 5, 6})
    EXPECT_NEAR(withSolvers[static_cast<std::size_t>(k - 1)], moved[1][static_cast<std::size_t>(k - 1)],
                1e-4 * std::fabs(moved[1][1]))
        << k;
  echoRows(0.5);
  const auto withEchos = solvedWith(nullptr);
  EXPECT_GT(std::fabs(withEchos[1] - moved[1][1]), 0.2 * std::fabs(moved[1][1]));

  // The table of reduction factors of each analysis lists its solver's
  // multipliers (the analyses without recombination list none).
  const std::string out = file(".out");
  EXPECT_EQ(count(out, "GROUP NO     P-FACTOR     Y-FACTOR"), 2);
  for (int i = 0; i < 2; ++i) {
    const auto listed = listedFactors(out, i);
    ASSERT_EQ(listed.size(), 4u);
    for (int p = 1; p <= 4; ++p) {
      EXPECT_NEAR(listed[static_cast<std::size_t>(p - 1)][0], used[static_cast<std::size_t>(i)].PFAC(p), 0.5e-4) << p;
      EXPECT_NEAR(listed[static_cast<std::size_t>(p - 1)][1], used[static_cast<std::size_t>(i)].YFAC(p), 0.5e-4) << p;
    }
  }
}

// An analysis that takes no step (a first increment above 1) records its
// piles with, and lists, the latest recombination, that of the analysis
// before it; the first analysis of a run starts from the job's rows.
TEST_F(Factors3D, AnAnalysisWithoutIterationsKeepsTheLatestRecombination) {
  job->ctl.FACINC = 1.5;
  lateral(2000.0, 800.0);
  solve3();
  ASSERT_EQ(status, 0);
  // Nothing recombined yet: the job's rows.
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(job->grp.factors.PFAC(p), job->piles.PFAC(p)) << p;
    EXPECT_EQ(job->grp.factors.YFACZ(p), job->piles.YFACZ(p)) << p;
  }
  job->ctl.FACINC = 1.0;
  lateral(-2000.0, 800.0);
  solve3();
  ASSERT_EQ(status, 0);
  const model::GroupFactors latest = job->grp.factors;
  job->ctl.FACINC = 1.5;
  lateral(2000.0, 800.0);
  solve3();
  ASSERT_EQ(status, 0);
  const auto listed = listedFactors(file(".out"), 2);
  ASSERT_EQ(listed.size(), 4u);
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(job->grp.factors.PFAC(p), latest.PFAC(p)) << p;
    EXPECT_NEAR(listed[static_cast<std::size_t>(p - 1)][0], latest.PFAC(p), 0.5e-4) << p;
  }
}

// A pile evaluation reads the multipliers of its evaluation and nothing of
// the job's rows: the group force with the evaluation's tables is, bit for
// bit, that of the job's rows set to the same values, and another than
// that of the job's own rows; the job's rows are not written.
TEST_F(Factors3D, APileEvaluationAppliesTheMultipliersOfItsEvaluation) {
  Vec6 U;
  U.fill(0.0);
  U(2) = 0.02;
  U(3) = -0.01;
  U(6) = 1e-5;
  model::GroupFactors G;
  for (int p = 1; p <= 5; ++p) {
    G.PFAC(p) = 0.6 + 0.05 * p;
    G.YFAC(p) = 1.2 - 0.03 * p;
  }
  const Rows echo = Rows::of(job->piles);
  model::Evaluation ev;
  ev.factors = G.inEffect();
  Vec6 Fev, Fjob, Fown;
  ASSERT_EQ(FVEC(Solution(*job), Fown, U).status, 0);
  ASSERT_EQ(FVEC(Solution(*job), Fev, U, Closure::ToTolerance, ev).status, 0);
  EXPECT_TRUE(Rows::of(job->piles) == echo);
  for (int p = 1; p <= 4; ++p) {
    job->piles.PFAC(p) = G.PFAC(p);
    job->piles.YFAC(p) = G.YFAC(p);
  }
  ASSERT_EQ(FVEC(Solution(*job), Fjob, U).status, 0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Fev(k), Fjob(k)) << k;
  EXPECT_GT(std::fabs(Fev(2) - Fown(2)), 0.05 * std::fabs(Fown(2)));
}

}  // namespace
}  // namespace quorl::group
