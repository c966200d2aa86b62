// TABLE K of the echo: the multipliers for closely spaced piles of every
// option in both analysis types, the direction for which the two directional
// sets are combined, and the faults that end the run.
//
// Fixtures: group_factors_2d.inp, English units, D = 24 in: row 1 one pile
// at HOR 0, row 2 one pile at HOR 72 (3 D ahead), row 3 three piles at a
// spacing of 72 at HOR 288 (12 D away, out of reach of the others); load
// case 1 pushes toward minus Y.  group_factors_3d.inp, SI units, D = 0.5 m:
// piles 1 to 4 at (Y, Z) = (0, 0), (0, 1.5), (1.5, 0), (1.5, 1.5), a square
// at 3 D; load case 1 pushes toward plus Y.
//
// Hand values (single-precision coefficients): in line at 3 D the leading
// pile 0.70 * 3^0.26 = 0.9314, the trailing one 0.48 * 3^0.38 = 0.7287; a
// row of three at 3 D (0.9298^2 + 2 * 0.9298) / 3 = 0.9081.  In the square a
// leading pile 0.9298 * 0.9314 * 1 = 0.8661, a trailing one
// 0.9298 * 0.7287 * 0.9195 = 0.6230 (0.9195 the skewed trailing pair at
// 3 D by 3 D).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "echo/echo_test_support.hpp"
#include "model/status_codes.hpp"

namespace quorl::echo {
namespace {

using test::lines;
using test::replaced;
using test::withValues;

constexpr double kTol = 5e-5;
constexpr double kLead = 0.8661;
constexpr double kTrail = 0.6230;

std::string fixture2D() { return test::inputFixture("group_factors_2d.inp"); }
std::string fixture3D() { return test::inputFixture("group_factors_3d.inp"); }

std::string options2D(const char* igrpred) {
  return withValues(fixture2D(), "options", std::string("1 2 0 0 0 0 0 ") + igrpred + " 0 0 0 0 0 0 0 0");
}
std::string options3D(const char* igrpred) {
  return withValues(fixture3D(), "options", std::string("2 3 0 0 0 0 0 ") + igrpred + " 0 0 0 0 0 0 0 0");
}
// Option 3 with its direction record.
std::string direction2D(const char* grpdir) {
  return replaced(options2D("3"), "  options\n", std::string("  options\n") + grpdir + "  direction\n");
}
std::string direction3D(const char* grpdir) {
  return replaced(options3D("3"), "  options\n", std::string("  options\n") + grpdir + "  direction\n");
}
// Option 1 with the concentrated load of load case 1 replaced.
std::string load3D(const char* values) { return withValues(options3D("1"), "FX FY MZ FZ MY MX X Y Z", values); }

// ---- Expected records -------------------------------------------------------

const std::string kTitleK = lines({"", "", "", "     * TABLE K *   REDUCTION FACTORS        "});
const std::string kBlank33 = "       " + std::string(33, ' ');
const std::string kColumns = "            GROUP NO     P-FACTOR     Y-FACTOR        ";

std::string diameter(const char* value) { return lines({"", std::string("       PILE DIAMETER = ") + value}); }

std::string right(const char* text, std::size_t width) {
  return std::string(width - std::strlen(text), ' ') + text;
}
// Factor rows, one per pile: the number, the p-factor and the y-factor.
std::string rows(std::initializer_list<std::pair<const char*, const char*>> values) {
  std::string s;
  int i = 0;
  for (const auto& [p, y] : values) {
    ++i;
    s += std::string(12, ' ') + right(std::to_string(i).c_str(), 5) + std::string(5, ' ') + right(p, 12) + " " +
         right(y, 12) + " \n";
  }
  return s;
}

const std::string kHeading2D =
    lines({"", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS", kBlank33, kColumns, ""});

std::string headingLoad(char axis, const char* mark) {
  const std::string a(1, axis);
  return lines({"", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG " + a + "-DIRECTION",
                "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF " + a + "-FORCE " + mark, kBlank33, kColumns,
                ""});
}
std::string headingDirection(char axis, const char* mark) {
  const std::string a(1, axis);
  return lines({"", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG " + a + "-DIRECTION",
                "       ESTIMATED BASED ON DEFINED MOVEMENT IN THE " + a + "-DIRECTION OF " + mark, kBlank33,
                kColumns, ""});
}
std::string headingInput(char axis) {
  const std::string a(1, axis);
  return lines(
      {"", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG " + a + "-DIRECTION", kBlank33, kColumns, ""});
}

// The square's estimates along plus Y and along plus Z.
const std::string kRowsPlusY = rows({{"0.6230", "1.0000"}, {"0.6230", "1.0000"}, {"0.8661", "1.0000"}, {"0.8661", "1.0000"}});
const std::string kRowsMinusY =
    rows({{"0.8661", "1.0000"}, {"0.8661", "1.0000"}, {"0.6230", "1.0000"}, {"0.6230", "1.0000"}});
const std::string kRowsPlusZ = rows({{"0.6230", "1.0000"}, {"0.8661", "1.0000"}, {"0.6230", "1.0000"}, {"0.8661", "1.0000"}});

// ---- The echo up to TABLE E, then TABLE K --------------------------------------

class EchoGroupJob : public test::EchoJob {
 protected:
  // TABLE K of the input, to the end of the echo file.
  std::string tableK(const std::string& input) {
    echo(input, Upto::Properties);
    if (HasFatalFailure() || status != 0) return "(echo failed)";
    echoGroupFactors(*job, status);
    return test::echoBlock(echoFile(), "* TABLE K *", "(end of the echo)");
  }
  std::vector<double> column(const Table<double, model::kPileSlots>& t) const {
    std::vector<double> v;
    for (int i = 1; i <= job->piles.NPILES; ++i) v.push_back(t(i));
    return v;
  }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_FALSE(std::isnan(got[i])) << what << " of pile " << i + 1;
    EXPECT_NEAR(got[i], want[i], kTol) << what << " of pile " << i + 1;
  }
}

struct TableKCase {
  const char* name;
  std::string (*input)();
  std::string expected;  // "(no * TABLE K *)" when there is none
};

void PrintTo(const TableKCase& c, std::ostream* os) { *os << c.name; }

class EchoGroupTable : public EchoGroupJob, public ::testing::WithParamInterface<TableKCase> {};

TEST_P(EchoGroupTable, PrintsTheTableOfTheOption) {
  const auto& c = GetParam();
  EXPECT_EQ(tableK(c.input()), c.expected);
  EXPECT_EQ(status, 0);
}

const std::string kNoTable = "(no * TABLE K *)";

INSTANTIATE_TEST_SUITE_P(
    EchoGroupOptions, EchoGroupTable,
    ::testing::Values(
        // Load case 1 pushes toward minus Y: row 1 (HOR 0) leads.
        TableKCase{"TwoDimensionalLoadCase1", [] { return options2D("1"); },
                   kTitleK + diameter("    24.000  IN") + kHeading2D +
                       rows({{"0.9314", "1.0000"}, {"0.7287", "1.0000"}, {"0.9081", "1.0000"}})},
        // The direction record decides, whatever the load: row 2 leads.
        TableKCase{"TwoDimensionalDirectionAgainstTheLoad", [] { return direction2D("1.0 0.0"); },
                   kTitleK + diameter("    24.000  IN") + kHeading2D +
                       rows({{"0.7287", "1.0000"}, {"0.9314", "1.0000"}, {"0.9081", "1.0000"}})},
        TableKCase{"TwoDimensionalNegativeDirection", [] { return direction2D("-2.0 5.0"); },
                   kTitleK + diameter("    24.000  IN") + kHeading2D +
                       rows({{"0.9314", "1.0000"}, {"0.7287", "1.0000"}, {"0.9081", "1.0000"}})},
        TableKCase{"TwoDimensionalInputValues", [] { return options2D("2"); },
                   kTitleK + kHeading2D + rows({{"0.8000", "1.1000"}, {"0.9000", "1.2000"}, {"1.0000", "1.0000"}})},
        TableKCase{"TwoDimensionalOtherOptionListsTheInput", [] { return options2D("7"); },
                   kTitleK + kHeading2D + rows({{"0.8000", "1.1000"}, {"0.9000", "1.2000"}, {"1.0000", "1.0000"}})},
        TableKCase{"TwoDimensionalNegativeOptionListsTheInput", [] { return options2D("-1"); },
                   kTitleK + kHeading2D + rows({{"0.8000", "1.1000"}, {"0.9000", "1.2000"}, {"1.0000", "1.0000"}})},
        TableKCase{"TwoDimensionalWithoutFactors", [] { return options2D("0"); }, kNoTable},
        // Load case 1 pushes toward plus Y, no Z force: (+) in both blocks.
        TableKCase{"ThreeDimensionalLoadCase1", [] { return options3D("1"); },
                   kTitleK + diameter("   500.000  MM") + headingLoad('Y', "(+)") + kRowsPlusY +
                       headingLoad('Z', "(+)") + kRowsPlusZ},
        TableKCase{"ThreeDimensionalNegativeYForce",
                   [] { return load3D("1000.0 -100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"); },
                   kTitleK + diameter("   500.000  MM") + headingLoad('Y', "(-)") + kRowsMinusY +
                       headingLoad('Z', "(+)") + kRowsPlusZ},
        // The direction record: the diameter as stored, in the input unit.
        TableKCase{"ThreeDimensionalDirection", [] { return direction3D("-1.0 2.0"); },
                   kTitleK + diameter("     0.500   M") + headingDirection('Y', "(-)") + kRowsMinusY +
                       headingDirection('Z', "(+)") + kRowsPlusZ},
        TableKCase{"ThreeDimensionalZeroDirection", [] { return direction3D("0.0 0.0"); },
                   kTitleK + diameter("     0.500   M") + headingDirection('Y', "(+)") + kRowsPlusY +
                       headingDirection('Z', "(+)") + kRowsPlusZ},
        TableKCase{"ThreeDimensionalInputValues", [] { return options3D("2"); },
                   kTitleK + headingInput('Y') +
                       rows({{"0.8000", "1.1000"}, {"0.9000", "1.0000"}, {"1.0000", "1.0000"}, {"1.0000", "1.0000"}}) +
                       headingInput('Z') +
                       rows({{"0.6000", "1.2000"}, {"0.7000", "1.0000"}, {"1.0000", "1.0000"}, {"1.0000", "1.0000"}})},
        TableKCase{"ThreeDimensionalWithoutFactors", [] { return options3D("0"); }, kNoTable},
        TableKCase{"ThreeDimensionalOtherOption", [] { return options3D("4"); }, kNoTable},
        // Without piles: the diameter is 0 and there are no rows.
        TableKCase{"ThreeDimensionalWithoutPiles",
                   [] { return replaced(test::kEmptyJob, "1 2 0 0 0 0 0 0 0 0", "2 3 0 0 0 0 0 1 0 0"); },
                   kTitleK + diameter("     0.000  MM") + headingLoad('Y', "(+)") + headingLoad('Z', "(+)")}),
    [](const ::testing::TestParamInfo<TableKCase>& p) { return std::string(p.param.name); });

TEST_F(EchoGroupJob, DiameterIsThatOfPileOnesPropertyOnly) {
  // Row 1 takes property 2 (36 in); rows 2 and 3 keep property 1 (24 in).
  const std::string k = tableK(withValues(fixture2D(), "row 1 integers", "2 1 2 0 0 0"));
  EXPECT_NE(k.find(diameter("    36.000  IN")), std::string::npos) << k;
}

// ---- The multipliers the analysis starts from ---------------------------------

struct StartCase {
  const char* name;
  std::string (*input)();
  std::vector<double> pfac, yfac, pfacy, pfacz;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class EchoGroupStart : public EchoGroupJob, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EchoGroupStart, CombinesTheDirectionalSets) {
  const auto& c = GetParam();
  tableK(c.input());
  ASSERT_EQ(status, 0);
  const auto& P = job->piles;
  expectNear(column(P.PFAC), c.pfac, "PFAC");
  expectNear(column(P.YFAC), c.yfac, "YFAC");
  expectNear(column(P.PFACY), c.pfacy, "PFACY");
  expectNear(column(P.PFACZ), c.pfacz, "PFACZ");
}

const std::vector<double> kOnes{1.0, 1.0, 1.0, 1.0};
const std::vector<double> kPlusY{kTrail, kTrail, kLead, kLead};
const std::vector<double> kMinusY{kLead, kLead, kTrail, kTrail};
const std::vector<double> kPlusZ{kTrail, kLead, kTrail, kLead};
// Equal components: sqrt(0.5 (Y^2 + Z^2)); a pile trailing along one axis
// and leading along the other gets sqrt(0.5 (0.6230^2 + 0.8661^2)) = 0.7544.
const std::vector<double> kEqual{kTrail, 0.7544, 0.7544, kLead};

INSTANTIATE_TEST_SUITE_P(
    EchoGroupDirections, EchoGroupStart,
    ::testing::Values(
        // Y force only: cy = 1, cz = 0, PFAC is the Y estimate.
        StartCase{"YForceOnly", [] { return options3D("1"); }, kPlusY, kOnes, kPlusY, kPlusZ},
        StartCase{"NegativeYForceOnly", [] { return load3D("1000.0 -100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"); },
                  kMinusY, kOnes, kMinusY, kPlusZ},
        StartCase{"EqualForces", [] { return load3D("1000.0 100.0 0.0 100.0 0.0 0.0 0.0 0.0 0.0"); }, kEqual, kOnes,
                  kPlusY, kPlusZ},
        // No lateral force: the moment about Z turns the cap toward Y, the
        // one about Y toward Z.
        StartCase{"MomentAboutZOnly", [] { return load3D("1000.0 0.0 50.0 0.0 0.0 0.0 0.0 0.0 0.0"); }, kPlusY,
                  kOnes, kPlusY, kPlusZ},
        StartCase{"MomentAboutYOnly", [] { return load3D("1000.0 0.0 0.0 0.0 -50.0 0.0 0.0 0.0 0.0"); }, kPlusZ,
                  kOnes, kPlusY, kPlusZ},
        StartCase{"VerticalLoadOnly", [] { return load3D("1000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"); }, kEqual,
                  kOnes, kPlusY, kPlusZ},
        StartCase{"NoConcentratedLoads",
                  [] {
                    std::string s = withValues(options3D("1"), "one concentrated load", "0");
                    return replaced(s, "1000.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0  FX FY MZ FZ MY MX X Y Z\n", "");
                  },
                  kEqual, kOnes, kPlusY, kPlusZ},
        // Forces whose squares overflow or underflow still give a direction.
        StartCase{"HugeForces", [] { return load3D("1000.0 1.0e300 0.0 1.0e300 0.0 0.0 0.0 0.0 0.0"); }, kEqual,
                  kOnes, kPlusY, kPlusZ},
        StartCase{"TinyYForce", [] { return load3D("1000.0 1.0e-200 0.0 0.0 0.0 0.0 0.0 0.0 0.0"); }, kPlusY, kOnes,
                  kPlusY, kPlusZ},
        // The direction record (-1, 2) / sqrt 5: pile 1 leads along Y and
        // trails along Z, sqrt(0.2 * 0.8661^2 + 0.8 * 0.6230^2) = 0.6786;
        // pile 4 sqrt(0.2 * 0.6230^2 + 0.8 * 0.8661^2) = 0.8232.
        StartCase{"Direction", [] { return direction3D("-1.0 2.0"); }, {0.6786, kLead, kTrail, 0.8232}, kOnes,
                  kMinusY, kPlusZ},
        StartCase{"ZeroDirection", [] { return direction3D("0.0 0.0"); }, kEqual, kOnes, kPlusY, kPlusZ},
        // The input values stay in effect: PFAC keeps the Y values of TABLE D.
        StartCase{"InputValues", [] { return options3D("2"); }, {0.8, 0.9, 1.0, 1.0}, {1.1, 1.0, 1.0, 1.0},
                  {0.8, 0.9, 1.0, 1.0}, {0.6, 0.7, 1.0, 1.0}},
        StartCase{"WithoutFactors", [] { return options3D("0"); }, {0.8, 0.9, 1.0, 1.0}, {1.1, 1.0, 1.0, 1.0},
                  {0.8, 0.9, 1.0, 1.0}, {0.6, 0.7, 1.0, 1.0}}),
    [](const ::testing::TestParamInfo<StartCase>& p) { return std::string(p.param.name); });

TEST_F(EchoGroupJob, TwoDimensionalEstimateReplacesTheInputValues) {
  tableK(options2D("1"));
  ASSERT_EQ(status, 0);
  const auto& P = job->piles;
  expectNear(column(P.PFAC), {0.9314, 0.7287, 0.9081}, "PFAC");
  expectNear(column(P.YFAC), {1.0, 1.0, 1.0}, "YFAC");
  // The directional arrays are not used in two dimensions.
  EXPECT_EQ(P.PFACY(1), 1.0);
  EXPECT_EQ(P.PFACZ(1), 1.0);
}

// ---- Faults ---------------------------------------------------------------------

// A zero diameter at the top of the first section of pile 1's property.
std::string zeroDiameter3D() {
  return withValues(options3D("1"), "cross section 1 dimensions", "0.0 0.476 0.0 0.0 0.0 0.0 0.0 0.0");
}

TEST_F(EchoGroupJob, ZeroDiameterEndsTheEchoWithoutTableK) {
  EXPECT_EQ(tableK(zeroDiameter3D()), kNoTable);
  EXPECT_EQ(status, status::DATA_ERROR);
  ASSERT_EQ(job->faultDetail.size(), 2u);
  EXPECT_EQ(job->faultDetail[0], "    SECTION 1 OF PILE PROPERTY 1 HAS DIAMETER 0.0000 M AT THE TOP");
  // The multipliers of TABLE D stay.
  EXPECT_EQ(job->piles.PFAC(1), 0.8);
  EXPECT_EQ(job->piles.PFACZ(1), 0.6);
}

TEST_F(EchoGroupJob, ZeroDiameterIsNoFaultWhenTheInputValuesAreListed) {
  const std::string k = tableK(withValues(zeroDiameter3D(), "options", "2 3 0 0 0 0 0 2 0 0 0 0 0 0 0 0"));
  EXPECT_EQ(status, 0);
  EXPECT_NE(k, kNoTable);
}

// ---- Whole runs -----------------------------------------------------------------

class EchoGroupRun : public test::EchoJob {};

TEST_F(EchoGroupRun, TableKEndsTheEchoOfARun) {
  // The echo ends with TABLE K; the run then solves its analyses.
  EXPECT_EQ(run(options2D("1")), 0);
  EXPECT_EQ(test::echoBlock(test::readFile(dir / "job.echo"), "* TABLE K *", "(end of the echo)"),
            kTitleK + diameter("    24.000  IN") + kHeading2D +
                rows({{"0.9314", "1.0000"}, {"0.7287", "1.0000"}, {"0.9081", "1.0000"}}));
}

// In a whole run the piles' curves are generated before TABLE K, and the
// generated axial curve of pile 1's property needs the diameter first.
TEST_F(EchoGroupRun, ZeroDiameterEndsTheRunWithADataError) {
  const test::DataFault f{"ZeroDiameter", zeroDiameter3D, "SECTION 1 OF PILE PROPERTY 1 HAS DIAMETER 0.0000 M AT THE TOP",
                          "TABLE H, GENERATED AXIAL CURVES: THE SIDE FRICTION OF THE CURVE GENERATED FOR PILE "
                          "PROPERTY 1 ACTS ON ITS SHAFT, WHOSE DIAMETER MUST BE GREATER THAN 0",
                          ""};
  EXPECT_EQ(run(f.input()), status::DATA_ERROR);
  const std::string message = runMessage();
  const std::string tail = test::dataFaultTail(f);
  ASSERT_GE(message.size(), tail.size()) << message;
  EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
  EXPECT_EQ(test::readFile(dir / "job.echo").find("* TABLE K *"), std::string::npos);
}

}  // namespace
}  // namespace quorl::echo
