// Reduction factors for closely spaced piles: the pair factors (side by
// side, leading, trailing, skewed), the rows of a two-dimensional group, the
// piles of a three-dimensional one along Y and along Z, the combination of
// the two directions, and the faults of the data.
//
// Expected values are worked by hand from the factors
//   side by side 0.64 S^0.34, leading 0.70 S^0.26, trailing 0.48 S^0.38,
//   skewed sqrt((fs sin theta)^2 + (fl cos theta)^2), each at most 1,
// with the single-precision coefficients; for example 0.64 * 3^0.34 =
// 0.9298, 0.70 * 3^0.26 = 0.9314, 0.48 * 3^0.38 = 0.7287.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "model/status_codes.hpp"
#include "model/job.hpp"
#include "report/units.hpp"
#include "soil/group_factors.hpp"
#include "support/fake_clock.hpp"

namespace quorl::soil {
namespace {

constexpr double kTol = 5e-5;  // the hand values are rounded to four places

// ---- Pair factors ---------------------------------------------------------

struct PairCase {
  const char* name;
  double dt, du, sense;
  double expected;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class GroupPairFactor : public ::testing::TestWithParam<PairCase> {};

TEST_P(GroupPairFactor, MatchesTheHandValue) {
  const auto& c = GetParam();
  EXPECT_NEAR(groupPairFactor(c.dt, c.du, c.sense), c.expected, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    GroupPairs, GroupPairFactor,
    ::testing::Values(
        // Side by side: 0.64 S^0.34, 1 from about 3.7 diameters on.
        PairCase{"SideBySideOneDiameter", 0.0, 1.0, 1.0, 0.6400},
        PairCase{"SideBySideTwoDiameters", 0.0, 2.0, 1.0, 0.8101},
        PairCase{"SideBySideThreeDiameters", 0.0, 3.0, 1.0, 0.9298},
        PairCase{"SideBySideOtherSide", 0.0, -3.0, -1.0, 0.9298},
        PairCase{"SideBySideFiveDiameters", 0.0, 5.0, 1.0, 1.0},
        PairCase{"SideBySideBeyondFive", 0.0, 5.5, 1.0, 1.0},
        PairCase{"CoincidentPiles", 0.0, 0.0, 1.0, 0.0},
        // In line: pile k leads when (t(k) - t(j)) * s > 0.
        PairCase{"LeadingThreeDiameters", 3.0, 0.0, 1.0, 0.9314},
        PairCase{"TrailingThreeDiameters", -3.0, 0.0, 1.0, 0.7287},
        PairCase{"AheadButMovingBackTrails", 3.0, 0.0, -1.0, 0.7287},
        PairCase{"BehindButMovingBackLeads", -3.0, 0.0, -1.0, 0.9314},
        PairCase{"LeadingTwoDiameters", 2.0, 0.0, 1.0, 0.8382},
        PairCase{"TrailingTwoDiameters", -2.0, 0.0, 1.0, 0.6246},
        PairCase{"LeadingFourDiametersCapped", 4.0, 0.0, 1.0, 1.0},
        PairCase{"TrailingFourDiameters", -4.0, 0.0, 1.0, 0.8129},
        PairCase{"TrailingSixDiameters", -6.0, 0.0, 1.0, 0.9483},
        PairCase{"TrailingBeyondEight", -8.5, 0.0, 1.0, 1.0},
        // Skewed: S = 2.8284 at 45 degrees, fs = 0.9114, fl = 0.9173 or 0.7126.
        PairCase{"SkewedLeading", 2.0, 2.0, 1.0, 0.9143},
        PairCase{"SkewedTrailing", -2.0, 2.0, 1.0, 0.8180},
        PairCase{"SkewedTrailingMovingBack", 2.0, -2.0, -1.0, 0.8180},
        // S = 5, sin 0.8, cos 0.6: fs = 1, fl = 1 leading, 0.8848 trailing.
        PairCase{"SkewedThreeFourLeading", 3.0, 4.0, 1.0, 1.0},
        PairCase{"SkewedThreeFourTrailing", -3.0, 4.0, 1.0, 0.9601},
        PairCase{"DiagonalThreeLeading", 3.0, 3.0, 1.0, 1.0},
        PairCase{"DiagonalThreeTrailing", -3.0, -3.0, 1.0, 0.9195},
        // S = 2.2361 with theta = atan 2 or atan 1/2.
        PairCase{"SteepLeading", 1.0, 2.0, 1.0, 0.8457},
        PairCase{"SteepTrailing", -1.0, 2.0, 1.0, 0.8070},
        PairCase{"FlatLeading", 2.0, 1.0, 1.0, 0.8586},
        PairCase{"FlatTrailing", -2.0, 1.0, 1.0, 0.6938},
        PairCase{"SkewedBeyondEight", -6.0, 6.0, 1.0, 1.0},
        // The side-by-side threshold is the single-precision 1e-5
        // (9.99999975e-6): a spacing of 9.9999999e-6 is already in line.
        PairCase{"JustInLineLeading", 9.9999999e-6, 0.0, 1.0, 0.0351},
        PairCase{"JustInLineTrailing", -9.9999999e-6, 0.0, 1.0, 0.0060},
        PairCase{"JustSideBySide", 9.9e-6, 0.0, 1.0, 0.0}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

TEST(GroupPairFactorLimits, HugeSpacingsGiveOneAndNeverNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  const double big = std::numeric_limits<double>::max();
  EXPECT_EQ(groupPairFactor(inf, 0.0, 1.0), 1.0);
  EXPECT_EQ(groupPairFactor(-inf, 0.0, 1.0), 1.0);
  EXPECT_EQ(groupPairFactor(0.0, inf, 1.0), 1.0);
  EXPECT_EQ(groupPairFactor(inf, inf, 1.0), 1.0);
  EXPECT_EQ(groupPairFactor(big, big, -1.0), 1.0);
  EXPECT_EQ(groupPairFactor(3.0, inf, 1.0), 1.0);
}

// ---- Groups ----------------------------------------------------------------

// A row of a two-dimensional group and a pile of a three-dimensional one,
// in diameters.
struct Row {
  double count;    // identical piles of the row
  double y;        // head Y
  double spacing;  // of the row's piles
};
struct Pile {
  double y, z;  // head Y and Z
};

// A job whose pile arrays the tests fill directly; one property whose
// section 1 has the diameter D, so that coordinates are given in diameters.
class GroupJob : public ::testing::Test {
 protected:
  test::FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  std::int32_t status = 0;
  double D = 24.0;

  void SetUp() override {
    report::UNITLABEL(*job, 1);
    diameter(24.0);
  }
  void diameter(double d) {
    D = d;
    job->SECTAB.SDTOP(1, 1) = d;
  }

  void rows2D(std::initializer_list<Row> rows) {
    job->opt.KANALYS = 2;
    auto& P = job->piles;
    int i = 0;
    for (const Row& r : rows) {
      ++i;
      P.PNPILE(i) = r.count;
      P.YPILE(i) = r.y * D;
      P.PSPACE(i) = r.spacing * D;
      P.PPROP(i) = 1;
      P.PFAC(i) = 0.5;
      P.YFAC(i) = 0.5;
      P.YHEAD(i) = -99.0;
    }
    P.NPILES = i;
  }

  void piles3D(std::initializer_list<Pile> piles) {
    job->opt.KANALYS = 3;
    auto& P = job->piles;
    int i = 0;
    for (const Pile& p : piles) {
      ++i;
      P.PNPILE(i) = 1.0;
      P.YPILE(i) = p.y * D;
      P.ZPILE(i) = p.z * D;
      P.PPROP(i) = 1;
      P.PFAC(i) = 0.5;
      P.YFAC(i) = 0.5;
      P.PFACZ(i) = 0.5;
      P.YFACZ(i) = 0.5;
      P.YHEAD(i) = -99.0;
    }
    P.NPILES = i;
  }

  std::vector<double> column(const Table<double, model::kPileSlots>& t) const {
    std::vector<double> v;
    for (int i = 1; i <= job->piles.NPILES; ++i) v.push_back(t(i));
    return v;
  }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], kTol) << "row " << i + 1;
}

// Two-dimensional rows.
struct RowsCase {
  const char* name;
  std::vector<Row> rows;
  double sense;
  std::vector<double> expected;  // PFAC of every row
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class GroupRows2D : public GroupJob, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(GroupRows2D, RowMultiplierIsTheMeanOfItsPiles) {
  const auto& c = GetParam();
  job->opt.KANALYS = 2;
  auto& P = job->piles;
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    P.PNPILE(r) = c.rows[i].count;
    P.YPILE(r) = c.rows[i].y * D;
    P.PSPACE(r) = c.rows[i].spacing * D;
    P.PPROP(r) = 1;
    P.PFAC(r) = 0.5;
    P.YFAC(r) = 0.5;
  }
  P.NPILES = static_cast<int>(c.rows.size());
  status = GRPRED(*job, c.sense);
  ASSERT_EQ(status, 0);
  expectNear(column(P.PFAC), c.expected);
  for (int i = 1; i <= P.NPILES; ++i) EXPECT_EQ(P.YFAC(i), 1.0) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(
    GroupRows, GroupRows2D,
    ::testing::Values(
        // Middle pile 0.9298^2 = 0.8646, the outer ones 0.9298 * 1: mean 0.9081.
        RowsCase{"RowOfThreeAtThreeDiameters", {{3, 0, 3}}, 1.0, {0.9081}},
        RowsCase{"NegativeSpacingMirrorsTheRow", {{3, 0, -3}}, 1.0, {0.9081}},
        // Two rows in line 3 diameters apart: the one ahead leads.
        RowsCase{"InLineMovingTowardPlusY", {{1, 0, 0}, {1, 3, 0}}, 1.0, {0.7287, 0.9314}},
        RowsCase{"InLineMovingTowardMinusY", {{1, 0, 0}, {1, 3, 0}}, -1.0, {0.9314, 0.7287}},
        // Two piles at a spacing of 2 stand at +1 and -1: 0.64 * 2^0.34.
        RowsCase{"EvenRowHasNoPileOnThePlane", {{2, 0, 2}}, 1.0, {0.8101}},
        // Four at +-1, +-3: inner piles 0.8101^2, outer 0.8101 (4 and 6 apart give 1).
        RowsCase{"EvenRowOfFour", {{4, 0, 2}}, 1.0, {0.7332}},
        // Five at 0, +-2, +-4: three piles 0.8101^2, the outer two 0.8101.
        RowsCase{"OddRowOfFive", {{5, 0, 2}}, 1.0, {0.7178}},
        RowsCase{"SinglePile", {{1, 0, 0}}, 1.0, {1.0}},
        RowsCase{"InLineBeyondEight", {{1, 0, 0}, {1, 8.5, 0}}, 1.0, {1.0, 1.0}},
        RowsCase{"RowsFarApartDoNotInteract", {{3, 0, 3}, {3, 12, 3}}, -1.0, {0.9081, 0.9081}},
        // Row 1 at +-1.5 across, row 2 on the plane 3 ahead: each pile of
        // row 1 has its neighbour (0.9298) and the skewed trailing pair
        // (S = 3.3541, theta = atan 1/2: 0.8056); the single pile leads both (0.9602^2).
        RowsCase{"SkewedPairsBetweenRows", {{2, 0, 3}, {1, 3, 0}}, 1.0, {0.7490, 0.9220}},
        // Two rows at the same head Y stand on the same spot.
        RowsCase{"CoincidentRows", {{1, 0, 0}, {1, 0, 0}}, 1.0, {0.0, 0.0}},
        // A row without piles keeps no mean; the other row is then alone.
        RowsCase{"RowWithoutPilesGetsOne", {{0, 0, 3}, {1, 3, 0}}, 1.0, {1.0, 1.0}},
        RowsCase{"NegativeCountGetsOne", {{-2, 0, 3}, {3, 3, 3}}, 1.0, {1.0, 0.9081}}),
    [](const ::testing::TestParamInfo<RowsCase>& p) { return std::string(p.param.name); });

TEST_F(GroupJob, YHeadIsSetForRowsThatStandForPiles) {
  rows2D({{1, 0, 0}, {0, 2, 0}, {2, 5, 3}});
  status = GRPRED(*job, 1.0);
  ASSERT_EQ(status, 0);
  const auto& P = job->piles;
  EXPECT_EQ(P.YHEAD(1), 0.0);
  EXPECT_EQ(P.YHEAD(2), -99.0);
  EXPECT_EQ(P.YHEAD(3), 5.0 * D);
}

// Three-dimensional 2x2 square at 3 diameters: pile 1 (0, 0), pile 2 (0, 3),
// pile 3 (3, 0), pile 4 (3, 3) in (Y, Z).  A leading pile has its side
// neighbour (0.9298), the pile behind it (0.9314) and the diagonal one (1):
// 0.8661; a trailing pile 0.9298 * 0.7287 * 0.9195 = 0.6230.
constexpr double kLead = 0.8661;
constexpr double kTrail = 0.6230;

struct SquareCase {
  const char* name;
  bool alongZ;
  double sense;
  std::vector<double> expected;
};

void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.name; }

class GroupSquare3D : public GroupJob, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(GroupSquare3D, LeadingAndTrailingPiles) {
  const auto& c = GetParam();
  diameter(0.5);
  piles3D({{0, 0}, {0, 3}, {3, 0}, {3, 3}});
  auto& P = job->piles;
  if (c.alongZ)
    status = GRPREDZ(*job, c.sense);
  else
    status = GRPRED(*job, c.sense);
  ASSERT_EQ(status, 0);
  expectNear(column(c.alongZ ? P.PFACZ : P.PFAC), c.expected);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(c.alongZ ? P.YFACZ(i) : P.YFAC(i), 1.0) << "pile " << i;
    // The other direction is left alone.
    EXPECT_EQ(c.alongZ ? P.PFAC(i) : P.PFACZ(i), 0.5) << "pile " << i;
    EXPECT_EQ(c.alongZ ? P.YFAC(i) : P.YFACZ(i), 0.5) << "pile " << i;
    EXPECT_EQ(P.YHEAD(i), P.YPILE(i)) << "pile " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(GroupSquare, GroupSquare3D,
                         ::testing::Values(SquareCase{"AlongPlusY", false, 1.0, {kTrail, kTrail, kLead, kLead}},
                                           SquareCase{"AlongMinusY", false, -1.0, {kLead, kLead, kTrail, kTrail}},
                                           SquareCase{"AlongPlusZ", true, 1.0, {kTrail, kLead, kTrail, kLead}},
                                           SquareCase{"AlongMinusZ", true, -1.0, {kLead, kTrail, kLead, kTrail}}),
                         [](const ::testing::TestParamInfo<SquareCase>& p) { return std::string(p.param.name); });

TEST_F(GroupJob, SkewedPairSwapsItsAxesBetweenYAndZ) {
  // Pile 2 one diameter ahead along Y and two across: steep along Y,
  // flat along Z.
  piles3D({{0, 0}, {1, 2}});
  ASSERT_EQ(GRPRED(*job, 1.0), 0);
  status = GRPREDZ(*job, 1.0);
  ASSERT_EQ(status, 0);
  expectNear(column(job->piles.PFAC), {0.8070, 0.8457});
  expectNear(column(job->piles.PFACZ), {0.6938, 0.8586});
}

TEST_F(GroupJob, CapSlotIsNotTouched) {
  piles3D({{0, 0}, {3, 0}});
  auto& P = job->piles;
  P.PFAC(3) = 0.25;
  P.YFAC(3) = 0.25;
  P.PFACZ(3) = 0.25;
  P.YHEAD(3) = 7.0;
  ASSERT_EQ(GRPRED(*job, 1.0), 0);
  status = GRPREDZ(*job, 1.0);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(P.PFAC(3), 0.25);
  EXPECT_EQ(P.YFAC(3), 0.25);
  EXPECT_EQ(P.PFACZ(3), 0.25);
  EXPECT_EQ(P.YHEAD(3), 7.0);
}

// The forms with tables (the three-dimensional solver's) write the
// estimate into the tables given, rows 1 to NPILES, the same values as the
// forms that write the job's rows, and nothing of the job: not its
// multipliers, not YHEAD, not its fault detail.
TEST_F(GroupJob, TheFormsWithTablesWriteOnlyTheirTables) {
  piles3D({{0, 0}, {3, 0}, {0, 3}, {3, 3}});
  model::GroupFactors T;
  for (auto* t : {&T.PFACY, &T.YFACY, &T.PFACZ, &T.YFACZ}) t->fill(0.25);
  std::vector<std::string> detail;
  ASSERT_EQ(GRPRED(*job, -1.0, T.PFACY, T.YFACY, detail), 0);
  status = GRPREDZ(*job, 1.0, T.PFACZ, T.YFACZ, detail);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(detail.empty());
  const auto& P = job->piles;
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(P.PFAC(i), 0.5) << i;
    EXPECT_EQ(P.YFAC(i), 0.5) << i;
    EXPECT_EQ(P.PFACZ(i), 0.5) << i;
    EXPECT_EQ(P.YFACZ(i), 0.5) << i;
    EXPECT_EQ(P.YHEAD(i), -99.0) << i;
  }
  EXPECT_EQ(T.PFACY(5), 0.25);
  EXPECT_EQ(T.PFACZ(5), 0.25);
  expectNear(column(T.PFACY), {kLead, kTrail, kLead, kTrail});
  expectNear(column(T.PFACZ), {kTrail, kTrail, kLead, kLead});
  ASSERT_EQ(GRPRED(*job, -1.0), 0);
  status = GRPREDZ(*job, 1.0);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(T.PFACY(i), P.PFAC(i)) << i;
    EXPECT_EQ(T.YFACY(i), P.YFAC(i)) << i;
    EXPECT_EQ(T.PFACZ(i), P.PFACZ(i)) << i;
    EXPECT_EQ(T.YFACZ(i), P.YFACZ(i)) << i;
  }

  // A fault of the data goes to the fault detail given.
  diameter(0.0);
  status = 0;
  status = GRPRED(*job, 1.0, T.PFACY, T.YFACY, detail);
  EXPECT_EQ(status, status::DATA_ERROR);
  ASSERT_EQ(detail.size(), 2u);
  EXPECT_EQ(detail[0], "    SECTION 1 OF PILE PROPERTY 1 HAS DIAMETER 0.0000 IN AT THE TOP");
  EXPECT_TRUE(job->faultDetail.empty());
}

TEST_F(GroupJob, NothingIsCarriedFromOneCallToTheNext) {
  piles3D({{0, 0}, {3, 0}});
  ASSERT_EQ(GRPRED(*job, -1.0), 0);
  status = GRPRED(*job, 1.0);
  ASSERT_EQ(status, 0);
  expectNear(column(job->piles.PFAC), {0.7287, 0.9314});
  status = GRPRED(*job, 1.0);
  expectNear(column(job->piles.PFAC), {0.7287, 0.9314});
}

TEST_F(GroupJob, ConcurrentJobsDoNotShareWork) {
  // Each thread estimates its own job again and again; both must find
  // what a single estimate finds.
  auto other = std::make_unique<model::Job>(clock);
  piles3D({{0, 0}, {0, 3}, {3, 0}, {3, 3}});
  other->opt.KANALYS = 2;
  other->SECTAB.SDTOP(1, 1) = 1.0;
  other->piles.NPILES = 1;
  other->piles.PPROP(1) = 1;
  other->piles.PNPILE(1) = 3.0;
  other->piles.PSPACE(1) = 3.0;
  std::int32_t s1 = 0;
  std::int32_t s2 = 0;
  std::thread a([&] {
    for (int n = 0; n < 200; ++n)
      if (const std::int32_t c = GRPRED(*job, 1.0); c != 0) s1 = c;
  });
  std::thread b([&] {
    for (int n = 0; n < 200; ++n)
      if (const std::int32_t c = GRPRED(*other, 1.0); c != 0) s2 = c;
  });
  a.join();
  b.join();
  EXPECT_EQ(s1, 0);
  EXPECT_EQ(s2, 0);
  expectNear(column(job->piles.PFAC), {kTrail, kTrail, kLead, kLead});
  EXPECT_NEAR(other->piles.PFAC(1), 0.9081, kTol);
}

// ---- Faults of the data ------------------------------------------------------

TEST_F(GroupJob, ZeroDiameterOfAGroupIsAFatalDataError) {
  rows2D({{1, 0, 0}, {1, 3, 0}});
  diameter(0.0);
  status = GRPRED(*job, 1.0);
  EXPECT_EQ(status, status::DATA_ERROR);
  ASSERT_EQ(job->faultDetail.size(), 2u);
  EXPECT_EQ(job->faultDetail[0], "    SECTION 1 OF PILE PROPERTY 1 HAS DIAMETER 0.0000 IN AT THE TOP");
  EXPECT_EQ(job->faultDetail[1],
            "    TABLE K, REDUCTION FACTORS: THE SPACINGS ARE MEASURED IN THE DIAMETER OF PILE 1, WHICH MUST BE "
            "GREATER THAN 0");
  // Nothing is written.
  EXPECT_EQ(job->piles.PFAC(1), 0.5);
  EXPECT_EQ(job->piles.YFAC(2), 0.5);
  EXPECT_EQ(job->piles.YHEAD(1), -99.0);
}

TEST_F(GroupJob, NegativeDiameterIsAFatalDataError) {
  report::UNITLABEL(*job, -1);
  piles3D({{0, 0}, {3, 0}});
  diameter(-0.5);
  status = GRPREDZ(*job, 1.0);
  EXPECT_EQ(status, status::DATA_ERROR);
  ASSERT_FALSE(job->faultDetail.empty());
  EXPECT_EQ(job->faultDetail[0], "    SECTION 1 OF PILE PROPERTY 1 HAS DIAMETER -0.5000 M AT THE TOP");
  EXPECT_EQ(job->piles.PFACZ(1), 0.5);
}

TEST_F(GroupJob, ZeroDiameterOfASinglePileNeedsNoSpacing) {
  rows2D({{1, 0, 0}});
  diameter(0.0);
  status = GRPRED(*job, 1.0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->piles.PFAC(1), 1.0);
  EXPECT_EQ(job->piles.YFAC(1), 1.0);
}

TEST_F(GroupJob, GroupWithoutPilesIsLeftAlone) {
  job->opt.KANALYS = 3;
  job->piles.NPILES = 0;
  job->piles.PFAC(1) = 0.5;  // the cap slot of a job without piles
  ASSERT_EQ(GRPRED(*job, 1.0), 0);
  status = GRPREDZ(*job, 1.0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->piles.PFAC(1), 0.5);
  EXPECT_EQ(groupDiameter(*job), 0.0);
}

struct CapacityCase {
  const char* name;
  std::vector<double> counts;
  bool fits;
  const char* what;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class GroupCapacity : public GroupJob, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(GroupCapacity, MoreThan2000PilesIsAFatalDataError) {
  const auto& c = GetParam();
  job->opt.KANALYS = 2;
  auto& P = job->piles;
  // Rows 20 diameters apart, piles 10 apart: no pile reduces another.
  for (std::size_t i = 0; i < c.counts.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    P.PNPILE(r) = c.counts[i];
    P.YPILE(r) = 20.0 * D * r;
    P.PSPACE(r) = 10.0 * D;
    P.PPROP(r) = 1;
    P.PFAC(r) = 0.5;
  }
  P.NPILES = static_cast<int>(c.counts.size());
  status = GRPRED(*job, 1.0);
  if (c.fits) {
    EXPECT_EQ(status, 0);
    for (int r = 1; r <= P.NPILES; ++r) EXPECT_EQ(P.PFAC(r), 1.0) << "row " << r;
  } else {
    EXPECT_EQ(status, status::DATA_ERROR);
    ASSERT_EQ(job->faultDetail.size(), 2u);
    EXPECT_EQ(job->faultDetail[0], std::string("    ") + c.what);
    EXPECT_EQ(job->faultDetail[1], "    TABLE K, REDUCTION FACTORS: THE ESTIMATE TAKES AT MOST 2000 PILES");
    for (int r = 1; r <= P.NPILES; ++r) EXPECT_EQ(P.PFAC(r), 0.5) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(
    GroupCapacity, GroupCapacity,
    ::testing::Values(CapacityCase{"OneRowOf2001", {2001}, false, "THE ROWS OF THE PILE GROUP STAND FOR 2001 PILES"},
                      CapacityCase{"TwoRowsOf2001", {1500, 501}, false,
                                   "THE ROWS OF THE PILE GROUP STAND FOR 2001 PILES"},
                      CapacityCase{"HugeCount", {2000000000.0, 5}, false,
                                   "THE ROWS OF THE PILE GROUP STAND FOR 2000000005 PILES"},
                      CapacityCase{"Exactly2000", {1000, 1000}, true, ""}),
    [](const ::testing::TestParamInfo<CapacityCase>& p) { return std::string(p.param.name); });

TEST_F(GroupJob, PositionBeyondTheRealsIsAFatalDataError) {
  rows2D({{1, 0, 0}, {1, 3, 0}});
  diameter(1.0e-300);
  job->piles.YPILE(2) = 1.0e10;  // 1e310 diameters
  status = GRPRED(*job, 1.0);
  EXPECT_EQ(status, status::DATA_ERROR);
  ASSERT_EQ(job->faultDetail.size(), 2u);
  EXPECT_EQ(job->faultDetail[0], "    PILE 2: ITS POSITION IN PILE DIAMETERS EXCEEDS THE RANGE OF THE REALS");
  EXPECT_EQ(job->faultDetail[1], "    TABLE K, REDUCTION FACTORS: THE DIAMETER OF PILE 1 IS TOO SMALL FOR THE GROUP");
  EXPECT_EQ(job->piles.PFAC(1), 0.5);
}

TEST_F(GroupJob, SpacingBeyondTheRealsGivesOneNotNaN) {
  // Both positions are held, their difference is not: the piles are
  // infinitely far apart.
  piles3D({{0, 0}, {0, 0}});
  diameter(1.0e-300);
  job->piles.YPILE(1) = 1.5e8;
  job->piles.YPILE(2) = -1.5e8;
  job->piles.ZPILE(2) = 1.5e8;
  ASSERT_EQ(GRPRED(*job, 1.0), 0);
  status = GRPREDZ(*job, -1.0);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->piles.PFAC(1), 1.0);
  EXPECT_EQ(job->piles.PFAC(2), 1.0);
  EXPECT_EQ(job->piles.PFACZ(1), 1.0);
  EXPECT_EQ(job->piles.PFACZ(2), 1.0);
}

// ---- Combination of the two directions -----------------------------------

struct CombineCase {
  const char* name;
  double cy, cz;
  double pfac;  // with PFACY 0.8 and PFACZ 0.6
  double yfac;  // with YFACY 1.2 and YFACZ 1.0
};

void PrintTo(const CombineCase& c, std::ostream* os) { *os << c.name; }

class GroupCombine : public GroupJob, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(GroupCombine, NormalisesTheDirection) {
  const auto& c = GetParam();
  auto& P = job->piles;
  P.NPILES = 1;
  P.PFACY(1) = 0.8;
  P.PFACZ(1) = 0.6;
  P.YFACY(1) = 1.2;
  P.YFACZ(1) = 1.0;
  P.PFAC(2) = 0.25;  // the cap slot
  // The form with tables, from the same directional values.
  model::GroupFactors d;
  d.PFACY = P.PFACY;
  d.PFACZ = P.PFACZ;
  d.YFACY = P.YFACY;
  d.YFACZ = P.YFACZ;
  d.PFAC(2) = 0.25;
  combineGroupFactors(*job, c.cy, c.cz);
  combineGroupFactors(P.NPILES, d, c.cy, c.cz);
  EXPECT_NEAR(P.PFAC(1), c.pfac, kTol);
  EXPECT_NEAR(P.YFAC(1), c.yfac, kTol);
  EXPECT_EQ(P.PFAC(2), 0.25);
  EXPECT_EQ(d.PFAC(1), P.PFAC(1));
  EXPECT_EQ(d.YFAC(1), P.YFAC(1));
  EXPECT_EQ(d.PFAC(2), 0.25);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    GroupDirections, GroupCombine,
    ::testing::Values(
        // Equal components: sqrt(0.5 (0.64 + 0.36)) and sqrt(0.5 (1.44 + 1)).
        CombineCase{"Equal", 1.0, 1.0, 0.7071, 1.1045}, CombineCase{"EqualLarge", 5.0, -5.0, 0.7071, 1.1045},
        CombineCase{"NoDirectionIsEqual", 0.0, 0.0, 0.7071, 1.1045},
        CombineCase{"AlongY", -3.0, 0.0, 0.8, 1.2}, CombineCase{"AlongZ", 0.0, 2.0, 0.6, 1.0},
        // (0.6, 0.8): sqrt(0.48^2 + 0.48^2) and sqrt(0.72^2 + 0.8^2).
        CombineCase{"ThreeFour", 3.0, 4.0, 0.6788, 1.0763},
        // Squares that overflow or underflow are scaled first.
        CombineCase{"HugeComponents", 1.0e300, 1.0e300, 0.7071, 1.1045},
        CombineCase{"TinyAlongY", 1.0e-200, 0.0, 0.8, 1.2},
        CombineCase{"TinyComponents", -1.0e-200, 1.0e-200, 0.7071, 1.1045},
        CombineCase{"InfiniteAlongY", kInf, 1.0, 0.8, 1.2}, CombineCase{"NaNCountsAsZero", kNaN, 2.0, 0.6, 1.0},
        CombineCase{"BothNaN", kNaN, kNaN, 0.7071, 1.1045}),
    [](const ::testing::TestParamInfo<CombineCase>& p) { return std::string(p.param.name); });

TEST(GroupMovementSense, NegativeIsMinusOneOtherwisePlusOne) {
  EXPECT_EQ(movementSense(-100.0), -1.0);
  EXPECT_EQ(movementSense(-1.0e-300), -1.0);
  EXPECT_EQ(movementSense(0.0), 1.0);
  EXPECT_EQ(movementSense(-0.0), 1.0);
  EXPECT_EQ(movementSense(2.5), 1.0);
}

}  // namespace
}  // namespace quorl::soil
