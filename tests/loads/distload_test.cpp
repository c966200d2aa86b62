// Distributed loads on the piles: which piles a row loads, the value of a
// set at a depth, the profiles in local and global axes with the axial head
// load of global loads, the sums over rows and combination members, the
// clearing of the tables, and the rows the distribution refuses.  The
// expected profiles are worked by hand from the set points and the pile
// angles; head loads by the trapezoidal rule over the node spacing.
#include "loads/distload.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "loads/load_test_support.hpp"
#include "model/status_codes.hpp"

namespace quorl::loads {
namespace {

constexpr double kPi = std::numbers::pi;

double radians(double degrees) { return degrees * kPi / 180.0; }

// A distributed-load row: axis, first pile, last pile, increment, Y set and
// factor, Z set and factor.
struct Row {
  std::int32_t axis, ini, end, inc, sy;
  double fy;
  std::int32_t sz;
  double fz;
};

class DistJob : public test::LoadTablesJob {
 protected:
  std::int32_t status = 0;

  void SetUp() override { job->opt.KANALYS = 2; }

  // n piles of property prop, vertical in both analysis types.
  void piles(int n, int prop) {
    auto& P = job->piles;
    P.NPILES = n;
    for (int p = 1; p <= n; ++p) {
      P.PPROP(p) = prop;
      P.PANGLE(p) = 0.0;
      P.PALPHA(p) = 0.0;
      P.PBETA(p) = kPi / 2.0;
    }
  }
  void property(int p, int segments, double length) {
    job->props.PRINC(p) = segments;
    job->props.PRLEN(p) = length;
  }
  void set(int s, const std::vector<std::pair<double, double>>& points) {
    auto& L = job->loads;
    L.NDLSET = std::max(L.NDLSET, s);
    L.NDLPT(s) = static_cast<std::int32_t>(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
      L.DLDEP(s, static_cast<int>(k) + 1) = points[k].first;
      L.DLVAL(s, static_cast<int>(k) + 1) = points[k].second;
    }
  }
  void loadCase(int ic, double scale, const std::vector<Row>& rows, std::int32_t headLoads = 0) {
    auto& L = job->loads;
    L.NLCASE = std::max(L.NLCASE, ic);
    L.LCREAL(ic, 5) = scale;
    L.LCINT(ic, 14) = headLoads;
    L.LCINT(ic, 16) = static_cast<std::int32_t>(rows.size());
    for (std::size_t n = 0; n < rows.size(); ++n) {
      const int r = static_cast<int>(n) + 1;
      const Row& w = rows[n];
      L.LCDIST(ic, r, 1) = r;
      L.LCDIST(ic, r, 2) = w.axis;
      L.LCDIST(ic, r, 3) = w.ini;
      L.LCDIST(ic, r, 4) = w.end;
      L.LCDIST(ic, r, 5) = w.inc;
      L.LCDIST(ic, r, 6) = w.sy;
      L.LCDIST(ic, r, 7) = w.sz;
      L.LCDFAC(ic, r, 1) = w.fy;
      L.LCDFAC(ic, r, 2) = w.fz;
    }
  }

  void expectValues(int pile, const std::vector<double>& valy, const std::vector<double>& valz, const char* what) {
    const auto& P = job->piles;
    for (std::size_t k = 0; k < valy.size(); ++k)
      EXPECT_NEAR(P.PDLVALY(pile, static_cast<int>(k) + 1), valy[k], 1e-12)
          << what << " pile " << pile << " point " << k + 1;
    for (std::size_t k = 0; k < valz.size(); ++k)
      EXPECT_NEAR(P.PDLVALZ(pile, static_cast<int>(k) + 1), valz[k], 1e-12)
          << what << " pile " << pile << " second direction, point " << k + 1;
  }
};

// ---------------------------------------------------------------------------
// Which piles a row loads

struct RowRuleCase {
  const char* name;
  std::int32_t ini, end, inc;
  std::set<int> loaded;
};

void PrintTo(const RowRuleCase& c, std::ostream* os) { *os << c.name; }

class DistLoadRows : public DistJob, public ::testing::WithParamInterface<RowRuleCase> {};

// Nine piles of 2 segments over 10 and a set of value 1 everywhere on them.
TEST_P(DistLoadRows, LoadThePilesOfTheRange) {
  const auto& c = GetParam();
  piles(9, 1);
  property(1, 2, 10.0);
  set(1, {{0.0, 1.0}, {10.0, 1.0}});
  loadCase(1, 1.0, {{0, c.ini, c.end, c.inc, 1, 2.0, 0, 0.0}});
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  for (int p = 1; p <= 9; ++p) {
    const bool loaded = c.loaded.count(p) > 0;
    EXPECT_EQ(job->piles.PDLNPT(p), loaded ? 3 : 0) << "pile " << p;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(job->piles.PDLVALY(p, k), loaded ? 2.0 : 0.0) << "pile " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(DistRanges, DistLoadRows,
                         ::testing::Values(RowRuleCase{"OnePileWhenTheLastIsZero", 5, 0, 0, {5}},
                                           RowRuleCase{"DescendingRangeByThree", 8, 2, 3, {2, 5, 8}},
                                           RowRuleCase{"ZeroIncrementLoadsTheTwoEnds", 2, 9, 0, {2, 9}},
                                           RowRuleCase{"NoPile", 0, 0, 0, {}},
                                           RowRuleCase{"NoPileWhateverTheIncrement", 0, 0, 3, {}},
                                           // The piles run up from the smaller number: from 0 or
                                           // below the first pile tested is not a pile, and the
                                           // row loads none (even one whose last pile is beyond
                                           // the group, or whose increment is negative).
                                           RowRuleCase{"FirstPileZero", 0, 5, 1, {}},
                                           RowRuleCase{"LastPileNegative", 5, -1, 1, {}},
                                           RowRuleCase{"NegativePile", -2, 0, 0, {}},
                                           RowRuleCase{"NegativeToPositive", -3, 4, 0, {}},
                                           RowRuleCase{"ZeroToBeyondTheGroup", 0, 12, 3, {}},
                                           RowRuleCase{"ZeroWithNegativeIncrement", 0, 9, -2, {}},
                                           RowRuleCase{"SamePileTwice", 3, 3, 0, {3}},
                                           RowRuleCase{"DescendingRangeByFour", 9, 1, 4, {1, 5, 9}},
                                           RowRuleCase{"IncrementThatMissesTheLast", 2, 7, 2, {2, 4, 6}},
                                           RowRuleCase{"IncrementBeyondTheRange", 4, 6, 10, {4}},
                                           RowRuleCase{"EveryPile", 1, 9, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}),
                         [](const ::testing::TestParamInfo<RowRuleCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// The value of a set at a depth

struct SetValueCase {
  const char* name;
  int set;
  double depth;
  double value;
};

void PrintTo(const SetValueCase& c, std::ostream* os) { *os << c.name; }

class DistSetValue : public DistJob, public ::testing::WithParamInterface<SetValueCase> {
 protected:
  void SetUp() override {
    DistJob::SetUp();
    set(1, {{0.0, 10.0}, {10.0, 30.0}});
    set(2, {{0.0, 10.0}, {4.0, 30.0}, {10.0, 0.0}});
    set(3, {{5.0, 7.0}});
    set(4, {{2.0, 1.0}, {6.0, 3.0}});
  }
};

TEST_P(DistSetValue, InterpolatesInsideTheSetAndIsZeroOutside) {
  const auto& c = GetParam();
  EXPECT_DOUBLE_EQ(setValueAt(*job, c.set, c.depth), c.value);
}

// Below 1.0E-8 in single precision (9.99999993922529E-9) a depth takes the
// end value exactly; 9.99999997E-9 is below the double-precision 1.0E-8
// but not below the single-precision one.
INSTANTIATE_TEST_SUITE_P(
    DistSets, DistSetValue,
    ::testing::Values(SetValueCase{"FirstPoint", 1, 0.0, 10.0}, SetValueCase{"Middle", 1, 5.0, 20.0},
                      SetValueCase{"LastPoint", 1, 10.0, 30.0}, SetValueCase{"BelowTheLastPoint", 1, 15.0, 0.0},
                      SetValueCase{"AboveTheFirstPoint", 1, -1.0, 0.0}, SetValueCase{"FirstSegment", 2, 2.0, 20.0},
                      SetValueCase{"InnerPoint", 2, 4.0, 30.0}, SetValueCase{"SecondSegment", 2, 7.0, 15.0},
                      SetValueCase{"EndOfThreePoints", 2, 10.0, 0.0}, SetValueCase{"SinglePointSet", 3, 5.0, 0.0},
                      SetValueCase{"SetZero", 0, 5.0, 0.0}, SetValueCase{"NegativeSet", -1, 5.0, 0.0},
                      SetValueCase{"SetStartingBelowTheHead", 4, 0.0, 0.0},
                      SetValueCase{"JustAboveItsFirstPoint", 4, 1.99, 0.0}, SetValueCase{"ItsFirstPoint", 4, 2.0, 1.0},
                      SetValueCase{"ItsMiddle", 4, 4.0, 2.0}, SetValueCase{"ItsLastPoint", 4, 6.0, 3.0},
                      SetValueCase{"BelowItsLastPoint", 4, 6.5, 0.0},
                      SetValueCase{"SnapToTheFirstPointFromInside", 1, 9.9999999e-9, 10.0},
                      SetValueCase{"SnapToTheFirstPointFromOutside", 1, -9.9999999e-9, 10.0},
                      SetValueCase{"NoSnapAtTheSinglePrecisionLimit", 1, 9.99999997e-9, 10.0 + 2.0 * 9.99999997e-9},
                      SetValueCase{"OutsideBeyondTheLimit", 1, -9.99999997e-9, 0.0},
                      SetValueCase{"SnapToTheLastPointFromInside", 1, 10.0 - 5e-9, 30.0},
                      SetValueCase{"SnapToTheLastPointFromOutside", 1, 10.0 + 5e-9, 30.0},
                      SetValueCase{"OutsideBelowTheLastPoint", 1, 10.0 + 5e-8, 0.0},
                      SetValueCase{"SnapToAFirstPointBelowTheHead", 4, 2.0 - 5e-9, 1.0}),
    [](const ::testing::TestParamInfo<SetValueCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Profiles

// A set with points at depths 0 and 10 on a pile of length 20 with 4
// segments: nodes at 0, 5, 10, 15 and 20 get 10, 20, 30, 0, 0, times the
// row factor 2 and the case's scale factor 1.5.
TEST_F(DistJob, LocalRowGivesTheSetAtTheNodes) {
  piles(3, 1);
  property(1, 4, 20.0);
  set(1, {{0.0, 10.0}, {10.0, 30.0}});
  loadCase(1, 1.5, {{0, 2, 0, 0, 1, 2.0, 0, 0.0}}, 1);
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  const auto& P = job->piles;
  EXPECT_EQ(P.PDLNPT(2), 5);
  for (int k = 1; k <= 5; ++k) EXPECT_DOUBLE_EQ(P.PDLDEP(2, k), 5.0 * (k - 1));
  expectValues(2, {30.0, 60.0, 90.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0, 0.0}, "local");
  // Local loads have no axial part, whatever the head-load switch says.
  EXPECT_EQ(P.PDLHEAD(2), 0.0);
  EXPECT_EQ(P.KDLHEAD, 0);
  EXPECT_EQ(P.PDLNPT(1), 0);
  EXPECT_EQ(P.PDLNPT(3), 0);
}

// A pile battered at 30 degrees in two dimensions, 4 segments over 40, set
// 6 at the head to 2 at the tip: loads 6, 5, 4, 3, 2 times the factor 3.
// Lateral: w cos 30.  Head: sin 30 x 10/2 x ((18+15) + (15+12) + (12+9) +
// (9+6)) = 240.  With the head-load switch off the axial part is dropped.
struct GlobalCase2D {
  const char* name;
  std::int32_t axis;
  std::int32_t headLoads;
  double head;
  std::int32_t KDLHEAD;
};

void PrintTo(const GlobalCase2D& c, std::ostream* os) { *os << c.name; }

class DistLoadGlobal2D : public DistJob, public ::testing::WithParamInterface<GlobalCase2D> {};

TEST_P(DistLoadGlobal2D, ProjectsTheLoadOnThePileAxes) {
  const auto& c = GetParam();
  piles(2, 1);
  property(1, 4, 40.0);
  job->piles.PANGLE(2) = radians(30.0);
  set(1, {{0.0, 6.0}, {40.0, 2.0}});
  // The Z set and factor play no part in two dimensions, not even a set
  // number beyond the sets.
  loadCase(1, 2.0, {{c.axis, 2, 0, 0, 1, 1.5, 7, 5.0}}, c.headLoads);
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  const double cos30 = std::sqrt(3.0) / 2.0;
  expectValues(2, {18.0 * cos30, 15.0 * cos30, 12.0 * cos30, 9.0 * cos30, 6.0 * cos30}, {0.0, 0.0, 0.0, 0.0, 0.0},
               c.name);
  EXPECT_NEAR(job->piles.PDLHEAD(2), c.head, 1e-12);
  EXPECT_EQ(job->piles.KDLHEAD, c.KDLHEAD);
  EXPECT_DOUBLE_EQ(job->con.PI, kPi);
}

INSTANTIATE_TEST_SUITE_P(DistAxes, DistLoadGlobal2D,
                         ::testing::Values(GlobalCase2D{"GlobalWithHeadLoad", 1, 1, 240.0, 1},
                                           GlobalCase2D{"AxisTwoIsGlobal", 2, 1, 240.0, 1},
                                           GlobalCase2D{"AxialPartDropped", 1, 0, 0.0, 0}),
                         [](const ::testing::TestParamInfo<GlobalCase2D>& p) { return std::string(p.param.name); });

TEST_F(DistJob, VerticalPileInTwoDimensionsHasNoHeadLoad) {
  piles(1, 1);
  property(1, 2, 10.0);
  set(1, {{0.0, 4.0}, {10.0, 8.0}});
  loadCase(1, 1.0, {{1, 1, 0, 0, 1, 1.0, 0, 0.0}}, 1);
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  expectValues(1, {4.0, 6.0, 8.0}, {}, "vertical");
  EXPECT_EQ(job->piles.PDLHEAD(1), 0.0);
  EXPECT_EQ(job->piles.KDLHEAD, 1);
}

// Three dimensions, a pile with alpha 30 and beta 60 degrees (axis
// (sin 60, cos 30 cos 60, sin 30 cos 60)), 2 segments over 10: Y loads 4,
// 6, 8 (factor 1), Z loads 3 x (2, 1, 0) = 6, 3, 0.
//   first lateral  (wY cos 30 + wZ sin 30) sin 60 = 3/4 wY + sqrt(3)/4 wZ
//   second lateral -wY sin 30 + wZ cos 30        = -wY/2 + sqrt(3)/2 wZ
//   head cos 60 x 5/2 x ((4+6+6+8) cos 30 + (6+3+3+0) sin 30) = 15 sqrt(3) + 7.5
TEST_F(DistJob, GlobalLoadOnABatteredPileInThreeDimensions) {
  job->opt.KANALYS = 3;
  piles(1, 1);
  property(1, 2, 10.0);
  job->piles.PALPHA(1) = radians(30.0);
  job->piles.PBETA(1) = radians(60.0);
  set(1, {{0.0, 4.0}, {10.0, 8.0}});
  set(2, {{0.0, 2.0}, {10.0, 0.0}});
  loadCase(1, 1.0, {{1, 1, 0, 0, 1, 1.0, 2, 3.0}}, 1);
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  const double r3 = std::sqrt(3.0);
  expectValues(1, {3.0 + 6.0 * r3 / 4.0, 4.5 + 3.0 * r3 / 4.0, 6.0},
               {-2.0 + 6.0 * r3 / 2.0, -3.0 + 3.0 * r3 / 2.0, -4.0}, "battered");
  EXPECT_NEAR(job->piles.PDLHEAD(1), 15.0 * r3 + 7.5, 1e-12);
  EXPECT_EQ(job->piles.KDLHEAD, 1);
}

// A vertical pile (alpha 0, beta 90) takes a global load as it is, in both
// directions, with no axial part; a local row on the same pile adds its
// own Y and Z profiles.
TEST_F(DistJob, VerticalPileInThreeDimensionsTakesTheGlobalLoad) {
  job->opt.KANALYS = 3;
  piles(1, 1);
  property(1, 2, 10.0);
  set(1, {{0.0, 4.0}, {10.0, 8.0}});
  set(2, {{0.0, 2.0}, {10.0, 0.0}});
  loadCase(1, 1.0, {{1, 1, 0, 0, 1, 1.0, 2, 3.0}, {0, 1, 0, 0, 2, 1.0, 1, 0.5}}, 1);
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  expectValues(1, {4.0 + 2.0, 6.0 + 1.0, 8.0 + 0.0}, {6.0 + 2.0, 3.0 + 3.0, 0.0 + 4.0}, "vertical");
  EXPECT_NEAR(job->piles.PDLHEAD(1), 0.0, 1e-12);
}

// Two rows on the same pile add up, and so do two calls of DISTLOAD: it
// never clears the tables.
TEST_F(DistJob, OverlappingRowsAndRepeatedDistributionsAddUp) {
  piles(4, 1);
  property(1, 2, 10.0);
  set(1, {{0.0, 1.0}, {10.0, 3.0}});
  set(2, {{0.0, 5.0}, {10.0, 5.0}});
  loadCase(1, 1.0, {{0, 1, 4, 0, 1, 1.0, 0, 0.0}, {0, 2, 4, 2, 2, -1.0, 0, 0.0}});
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  expectValues(1, {1.0, 2.0, 3.0}, {}, "row 1 only");
  expectValues(2, {-5.0, -5.0, -5.0}, {}, "row 2 only");
  expectValues(3, {0.0, 0.0, 0.0}, {}, "no row");
  expectValues(4, {1.0 - 5.0, 2.0 - 5.0, 3.0 - 5.0}, {}, "both rows");
  DISTLOAD(*job, 1, 2.0, status);
  ASSERT_EQ(status, 0);
  expectValues(4, {3.0 * (1.0 - 5.0), 3.0 * (2.0 - 5.0), 3.0 * (3.0 - 5.0)}, {}, "added again twice");
  EXPECT_EQ(job->piles.PDLNPT(4), 3);
}

// Combination: members (case 1, 0.5), (case 2, 2), (case 1, 1) with the
// scale factors 4 and 0.25 of the cases; pile 1 gets 4 x 0.5 + 4 x 1 = 6
// times case 1's set and 0.25 x 2 = 0.5 times case 2's set; the head load of
// case 2's global row on the battered pile 2 (5 x 0.5 x sin 30 x 10/2 x 2)
// is kept.  The tables are cleared first.
TEST_F(DistJob, CombinationDistributesEveryMemberWithItsFactors) {
  piles(2, 1);
  property(1, 1, 10.0);
  job->piles.PANGLE(2) = radians(30.0);
  set(1, {{0.0, 1.0}, {10.0, 2.0}});
  set(2, {{0.0, 5.0}, {10.0, 5.0}});
  loadCase(1, 4.0, {{0, 1, 0, 0, 1, 1.0, 0, 0.0}});
  loadCase(2, 0.25, {{0, 1, 0, 0, 2, 1.0, 0, 0.0}, {1, 2, 0, 0, 2, 2.0, 0, 0.0}}, 1);
  combination(1, {{1, 0.5}, {2, 2.0}, {1, 1.0}});
  job->piles.PDLVALY(1, 1) = 1000.0;
  job->piles.PDLHEAD(2) = 1000.0;
  CMBDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  expectValues(1, {6.0 * 1.0 + 0.5 * 5.0, 6.0 * 2.0 + 0.5 * 5.0}, {}, "combination");
  const double cos30 = std::sqrt(3.0) / 2.0;
  expectValues(2, {1.0 * 5.0 * cos30, 1.0 * 5.0 * cos30}, {}, "combination");
  EXPECT_NEAR(job->piles.PDLHEAD(2), 0.5 * (5.0 + 5.0) * 10.0 / 2.0, 1e-12);
  EXPECT_EQ(job->piles.KDLHEAD, 1);
}

TEST_F(DistJob, ClearingEmptiesTheLoadsButNotTheDepths) {
  piles(2, 1);
  property(1, 4, 20.0);
  auto& P = job->piles;
  for (int p = 1; p <= 2; ++p) {
    P.PDLNPT(p) = 101;
    P.PDLHEAD(p) = 7.0;
    for (int k = 1; k <= 101; ++k) {
      P.PDLDEP(p, k) = 3.0;
      P.PDLVALY(p, k) = 4.0;
      P.PDLVALZ(p, k) = 5.0;
    }
  }
  P.KDLHEAD = 1;
  CLRITEMS(*job);
  EXPECT_EQ(P.KDLHEAD, 1);  // left as it was
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(P.PDLNPT(p), 0);
    EXPECT_EQ(P.PDLHEAD(p), 0.0);
    for (int k = 1; k <= 101; ++k) {
      EXPECT_EQ(P.PDLVALY(p, k), 0.0) << "pile " << p << " point " << k;
      EXPECT_EQ(P.PDLVALZ(p, k), 0.0) << "pile " << p << " point " << k;
      EXPECT_EQ(P.PDLDEP(p, k), 3.0) << "pile " << p << " point " << k;
    }
  }
  // A case without rows clears as well, and its distribution forms no head
  // load.
  P.PDLVALY(1, 101) = 4.0;
  loadCase(1, 1.0, {});
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(P.KDLHEAD, 0);
  EXPECT_EQ(P.PDLVALY(1, 101), 0.0);
}

// A property of 100 segments fills the 101 points of the tables.
TEST_F(DistJob, PileOfOneHundredSegmentsFillsTheTable) {
  piles(1, 1);
  property(1, 100, 10.0);
  set(1, {{0.0, 0.0}, {10.0, 100.0}});
  loadCase(1, 1.0, {{0, 1, 0, 0, 1, 1.0, 0, 0.0}});
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->piles.PDLNPT(1), 101);
  EXPECT_NEAR(job->piles.PDLDEP(1, 101), 10.0, 1e-12);
  EXPECT_NEAR(job->piles.PDLVALY(1, 51), 50.0, 1e-9);
  // The last node, reached by adding the spacing 0.1 a hundred times, lies
  // a little short of 10 and still takes the set's last value exactly.
  EXPECT_DOUBLE_EQ(job->piles.PDLVALY(1, 101), 100.0);
}

// Sets that hold no load: 0, a negative number, a single point.
TEST_F(DistJob, RowWithoutASetLoadsZeros) {
  piles(3, 1);
  property(1, 2, 10.0);
  set(1, {{5.0, 9.0}});
  loadCase(1, 1.0, {{0, 1, 0, 0, 0, 1.0, 0, 0.0}, {0, 2, 0, 0, -3, 1.0, 0, 0.0}, {0, 3, 0, 0, 1, 1.0, 0, 0.0}});
  CASEDIST(*job, 1, status);
  ASSERT_EQ(status, 0);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(job->piles.PDLNPT(p), 3) << "pile " << p;
    expectValues(p, {0.0, 0.0, 0.0}, {}, "no load");
  }
}

// ---------------------------------------------------------------------------
// Rows the distribution refuses: a fatal data error with what is wrong and
// where, and nothing read out of range.

struct BadRowCase {
  const char* name;
  std::int32_t kanalys;
  Row row;                // the second row of case 2
  std::int32_t segments;  // of the property of every pile
  const char* what;
  const char* where;
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }

class DistLoadErrors : public DistJob, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(DistLoadErrors, EndTheRunWithADataError) {
  const auto& c = GetParam();
  job->opt.KANALYS = c.kanalys;
  piles(9, 1);
  property(1, c.segments, 10.0);
  set(1, {{0.0, 1.0}, {10.0, 1.0}});
  set(2, {{0.0, 1.0}, {10.0, 1.0}});
  loadCase(1, 1.0, {});
  loadCase(2, 1.0, {{0, 1, 0, 0, 1, 1.0, 1, 1.0}, c.row});
  CASEDIST(*job, 2, status);
  EXPECT_EQ(status, status::DATA_ERROR);
  EXPECT_EQ(job->faultDetail, (std::vector<std::string>{std::string("    ") + c.what, std::string("    ") + c.where}));
}

constexpr const char* kGroupOf9 = "TABLE C: THE PILE GROUP HAS PILES 1 TO 9";

INSTANTIATE_TEST_SUITE_P(
    DistRows, DistLoadErrors,
    ::testing::Values(BadRowCase{"LastPileBeyondTheGroup",
                                 2,
                                 {0, 3, 12, 3, 1, 1.0, 0, 0.0},
                                 2,
                                 "LOAD CASE 2, DISTRIBUTED-LOAD ROW 2 LOADS PILES 3 TO 12",
                                 kGroupOf9},
                      BadRowCase{"SinglePileBeyondTheGroup",
                                 2,
                                 {0, 10, 0, 0, 1, 1.0, 0, 0.0},
                                 2,
                                 "LOAD CASE 2, DISTRIBUTED-LOAD ROW 2 LOADS PILES 10 TO 10",
                                 kGroupOf9},
                      BadRowCase{"NegativeIncrement",
                                 2,
                                 {0, 1, 9, -2, 1, 1.0, 0, 0.0},
                                 2,
                                 "LOAD CASE 2, DISTRIBUTED-LOAD ROW 2 HAS PILE INCREMENT -2",
                                 "TABLE C: THE INCREMENT MUST BE 0 OR POSITIVE"},
                      BadRowCase{"YSetBeyondTheSets",
                                 2,
                                 {0, 1, 0, 0, 3, 1.0, 0, 0.0},
                                 2,
                                 "LOAD CASE 2, DISTRIBUTED-LOAD ROW 2 REFERS TO DISTRIBUTED-LOAD SET 3",
                                 "TABLE C: ONLY 2 SETS OF DISTRIBUTED LOAD ARE GIVEN"},
                      BadRowCase{"ZSetBeyondTheSetsInThreeDimensions",
                                 3,
                                 {0, 1, 0, 0, 1, 1.0, 5, 1.0},
                                 2,
                                 "LOAD CASE 2, DISTRIBUTED-LOAD ROW 2 REFERS TO DISTRIBUTED-LOAD SET 5",
                                 "TABLE C: ONLY 2 SETS OF DISTRIBUTED LOAD ARE GIVEN"},
                      BadRowCase{"MoreSegmentsThanTheTableHolds",
                                 2,
                                 {0, 4, 0, 0, 1, 1.0, 0, 0.0},
                                 101,
                                 "PILE 1 OF LOAD CASE 2, DISTRIBUTED-LOAD ROW 1 HAS 101 SEGMENTS",
                                 "TABLE E: A LOADED PILE NEEDS 1 TO 100 SEGMENTS"}),
    [](const ::testing::TestParamInfo<BadRowCase>& p) { return std::string(p.param.name); });

// A faulty row of the second member case stops the combination's
// distribution with the same error.
TEST_F(DistJob, CombinationStopsAtTheFaultyRowOfAMember) {
  piles(2, 1);
  property(1, 2, 10.0);
  set(1, {{0.0, 1.0}, {10.0, 1.0}});
  loadCase(1, 1.0, {{0, 1, 2, 0, 1, 1.0, 0, 0.0}});
  loadCase(2, 1.0, {{0, 3, 0, 0, 1, 1.0, 0, 0.0}});
  combination(1, {{1, 1.0}, {2, 1.0}, {1, 1.0}});
  CMBDIST(*job, 1, status);
  EXPECT_EQ(status, status::DATA_ERROR);
  EXPECT_EQ(job->faultDetail, (std::vector<std::string>{"    LOAD CASE 2, DISTRIBUTED-LOAD ROW 1 LOADS PILES 3 TO 3",
                                                        "    TABLE C: THE PILE GROUP HAS PILES 1 TO 2"}));
  // The third member, after the error, adds nothing.
  EXPECT_EQ(job->piles.PDLVALY(1, 1), 1.0);
}

}  // namespace
}  // namespace quorl::loads
