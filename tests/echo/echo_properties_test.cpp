// TABLE E of the echo and the working tables of the pile properties: the
// property and section rows, the cross sections with their dimensions and
// properties, plain and tapered, and the section table SECTAB with its
// default moments of inertia, bending stiffnesses and sentinel depth.
#include <gtest/gtest.h>

#include <string>

#include "echo/echo_test_support.hpp"
#include "model/status_codes.hpp"

namespace quorl::echo {
namespace {

using test::lines;
using test::group::threeD;
using test::group::twoD;
using test::withValues;

// Single-precision constants of the section table, widened.
const double kCircle = static_cast<double>(0.0491f);
const double kSentinel = static_cast<double>(1.2f);

// Shared opening of TABLE E in both analysis types. The blank at the end of the title line is part
// of the expected text.
const std::string kTitleE = lines({
    "",
    "",
    "",
    "     * TABLE E *   PILE GEOMETRY AND PROPERTIES ",
    "                   PILE TYPE = 1 - DRIVEN PILE",
    "                             = 2 - DRILLED SHAFT",
});

// Adds the step shared by the table tests: run the input and cut out TABLE E.
class EchoPropertiesTable : public test::EchoJob {
 protected:
  // Returns the text from the title of TABLE E up to TABLE F. The job stays available afterwards.
  std::string tableE(const std::string& input) {
    echo(input, Upto::Properties);
    // Not an ASSERT, because the fatal googletest macros return without a value and cannot stand
    // in a function that returns a string. After a failure the text is still compared.
    EXPECT_EQ(status, 0);
    return test::echoBlock(echoFile(), "* TABLE E *", "* TABLE F *");
  }
};

// English units: lengths in feet, dimensions in inches.  Cross section 2 is
// tapered and its top Iz is 0, which the echo shows as read.
TEST_F(EchoPropertiesTable, TwoDimensionalPlainAndTaperedSections) {
  // Depths are divided by 12 for the echo, so the 480 in of property 2 appear as 40.000 ft, while
  // diameters stay in inches. An untapered cross section has one property row and a tapered one a
  // TOP and a BOT row. The 0.00000 in the TOP row is the value as read, although the section table
  // puts a default in its place.
  EXPECT_EQ(tableE(test::inputFixture("echo_group_2d.inp")),
            kTitleE + lines({
                          "",
                          "       PROP   SECTS   INC     PILE TYPE      LENGTH, FT",
                          "         1      1      60          1             50.000 ",
                          "         2      2      40          2             40.000 ",
                          "",
                          "     * PILE SECTIONS *",
                          "",
                          "       PROP    SECT      FROM,FT         TO,FT    CROSS SECT      E,LBS/IN**2",
                          "         1       1        0.00000        50.0000       1          2.90000E+07 ",
                          "         2       1        0.00000        10.0000       2          4.00000E+06 ",
                          "         2       2        10.0000        40.0000       1          2.90000E+07 ",
                          "",
                          "     * PILE CROSS SECTIONS *",
                          "",
                          "      CROSS SECTION       :     1",
                          "      SECTION NAME        : PIPE 24 X 0.5                   ",
                          "      CROSS SECTION TYPE  : CIRCULAR PIPE    ",
                          "      EXTERNAL DIAMETER   :       24.0000 IN",
                          "      INTERNAL DIAMETER   :       23.0000 IN",
                          "",
                          "      CROSS SECTION       :     2",
                          "      SECTION NAME        : TAPERED SHAFT                   ",
                          "      CROSS SECTION TYPE  : GENERAL SECTION  ",
                          "      TAPERED SECTION                TOP                  BOTTOM",
                          "      EQUIVALENT DIAMETER :       36.0000 IN             30.0000 IN",
                          "",
                          "     * PILE CROSS SECTIONS PROPERTIES *",
                          "",
                          "       SECT           DIAM,IN     AREA,IN**2      I,IN**4     Mn,LBS-IN      Vn,LBS",
                          "         1             24.0000       36.9100       2549.35   9.94200E+06   3.98668E+05 ",
                          "         2  TOP        36.0000       1017.88       0.00000   4.00000E+06   1.50000E+05 ",
                          "            BOT        30.0000       706.860       39760.8   3.00000E+06   1.20000E+05 ",
                      }));
}

// SI units: lengths in metres, dimensions in millimetres, areas in mm**2 and
// moments of inertia in mm**4; E, G, GJ, Mn and Vn as stored.  The shear
// modulus is shown for every type but the general section.
TEST_F(EchoPropertiesTable, ThreeDimensionalSectionsInMillimetres) {
  // Metres become millimetres by powers of 1000: the diameter 0.61 is shown as 610.00, the area
  // 0.029858 as 2.9858E+04 and the moment of inertia 0.0013178 as 1.3178E+09. The sections use the
  // cross sections in the order 1, 3, 2, so a section number mistaken for a cross-section number
  // shows in the rows.
  EXPECT_EQ(tableE(test::inputFixture("echo_group_3d.inp")),
            kTitleE + lines({
                          "",
                          "       PROP   SECTS   INC     PILE TYPE      LENGTH,  M",
                          "         1      3      72          1             18.000 ",
                          "",
                          "     * PILE SECTIONS *",
                          "",
                          "       PROP    SECT      FROM, M         TO, M    CROSS SECT      E, KN/ M**2",
                          "         1       1        0.00000        6.00000       1          2.00000E+08 ",
                          "         1       2        6.00000        12.0000       3          2.50000E+07 ",
                          "         1       3        12.0000        18.0000       2          3.00000E+07 ",
                          "",
                          "     * PILE CROSS SECTIONS *",
                          "",
                          "      CROSS SECTION       :     1",
                          "      SECTION NAME        : PIPE 610 X 16                   ",
                          "      CROSS SECTION TYPE  : CIRCULAR PIPE    ",
                          "      EXTERNAL DIAMETER   :       610.000 MM",
                          "      INTERNAL DIAMETER   :       578.000 MM",
                          "      SHEAR MODULUS       :   7.70000E+07  KN/ M**2",
                          "",
                          "      CROSS SECTION       :     2",
                          "      SECTION NAME        : TAPERED I                       ",
                          "      CROSS SECTION TYPE  : I SECTION        ",
                          "      TAPERED SECTION                TOP                  BOTTOM",
                          "      EQUIVALENT DIAMETER :       800.000 MM             600.000 MM",
                          "      EXTERNAL WIDTH      :       600.000 MM             500.000 MM",
                          "      EXTERNAL DEPTH      :       800.000 MM             600.000 MM",
                          "      FLANGE THICKNESS    :       40.0000 MM             30.0000 MM",
                          "      WEB THICKNESS       :       25.0000 MM             20.0000 MM",
                          "      SHEAR MODULUS       :   8.00000E+07  KN/ M**2  7.50000E+07  KN/ M**2",
                          "",
                          "      CROSS SECTION       :     3",
                          "      SECTION NAME        : SOLID 500                       ",
                          "      CROSS SECTION TYPE  : GENERAL SECTION  ",
                          "      EQUIVALENT DIAMETER :       500.000 MM",
                          "",
                          "     * PILE CROSS SECTIONS PROPERTIES *",
                          "",
                          "    SECT         DIAM,MM   AREA,MM**2   Iz,MM**4    Iy,MM**4   GJ, KN- M**2   Mn, KN- M    Vn, KN",
                          "      1           610.00  2.9858E+04  1.3178E+09  1.3178E+09   2.0294E+05      2004.6      3179.8 ",
                          "      2  TOP      800.00  4.5000E+04  5.0000E+09  1.2000E+09   1.5000E+05      2500.0      1800.0 ",
                          "         BOT      600.00  3.0000E+04  2.1000E+09  6.0000E+08   9.0000E+04      1500.0      1200.0 ",
                          "      3           500.00  1.9635E+05      0.0000      0.0000       0.0000      0.0000      0.0000 ",
                      }));
}

// The text between two lines of the echo, both included.
std::string between(const std::string& text, const std::string& first, const std::string& last) {
  // The newline added to the search makes the text match up to the end of its line, trailing
  // blanks included.
  const auto a = text.find(first + "\n");
  // Looks from the first line onwards, so an earlier copy of the last line is passed over.
  const auto b = text.find(last + "\n", a == std::string::npos ? 0 : a);
  // A missing line gives a text that no expectation equals. Without this return, substr would
  // throw on a start of npos.
  if (a == std::string::npos || b == std::string::npos) return "(not found)";
  // The 1 takes in the newline of the last line. With a = 10, b = 40 and a last line of 5
  // characters the length is 36, which covers positions 10 to 45.
  return text.substr(a, b + last.size() + 1 - a);
}

// One run of the section rows with the column or columns of set numbers switched on.
struct SetColumnsCase {
  const char* name;
  const char* fixture;
  // The ninth integer is 1 here and 0 in the option records of the pile-group tests. It brings in
  // the set numbers.
  const char* options;
  std::string expected;
};

class EchoPropertiesSetColumns : public test::EchoJob, public ::testing::WithParamInterface<SetColumnsCase> {};

// With moment-curvature sets the section rows show the set numbers: one
// column in two dimensions, one per bending axis in three.
TEST_P(EchoPropertiesSetColumns, FollowTheModulus) {
  // Compares just the part from the section title to the cross-section title, since that is where
  // the set columns appear.
  const auto& c = GetParam();
  std::string input = withValues(test::inputFixture(c.fixture), "options", c.options);
  // The option calls for a section of sets in the input, and a count of 0 is enough for this test.
  // The rows still show 3, 4, 5 and 7, so at this stage the numbers are printed without being
  // looked up.
  input += "MOMENT-CURVATURE SETS\n0\n";
  echo(input, Upto::Properties);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(between(echoFile(), "     * PILE SECTIONS *", "     * PILE CROSS SECTIONS *"), c.expected);
}

// The numbers come from the end of the section records. In two dimensions the record of property
// 2, section 2 ends in 3 0, and just the 3 is shown; in three dimensions both numbers have a
// column, as with 4 and 5 in section 2.
INSTANTIATE_TEST_SUITE_P(
    EchoBothTypes, EchoPropertiesSetColumns,
    ::testing::Values(
        SetColumnsCase{
            "TwoDimensional", "echo_group_2d.inp", "1 2 0 0 0 0 0 0 1 1 0 0 0 0 0 0",
            lines({"     * PILE SECTIONS *", "",
                   "       PROP    SECT      FROM,FT         TO,FT    CROSS SECT      E,LBS/IN**2    SET_NLEI",
                   "         1       1        0.00000        50.0000       1          2.90000E+07           0 ",
                   "         2       1        0.00000        10.0000       2          4.00000E+06           0 ",
                   "         2       2        10.0000        40.0000       1          2.90000E+07           3 ", "",
                   "     * PILE CROSS SECTIONS *"})},
        SetColumnsCase{
            "ThreeDimensional", "echo_group_3d.inp", "2 3 0 0 0 0 0 0 1 1 0 0 0 0 0 0",
            lines({"     * PILE SECTIONS *", "",
                   "       PROP    SECT      FROM, M         TO, M    CROSS SECT      E, KN/ M**2    SET NLEIy    SET NLEIz",
                   "         1       1        0.00000        6.00000       1          2.00000E+08           0           0 ",
                   "         1       2        6.00000        12.0000       3          2.50000E+07           4           5 ",
                   "         1       3        12.0000        18.0000       2          3.00000E+07           0           7 ",
                   "", "     * PILE CROSS SECTIONS *"})}),
    [](const ::testing::TestParamInfo<SetColumnsCase>& p) { return std::string(p.param.name); });

// A negative taper flag: the reader copies the top values to the bottom;
// the echo shows both columns of dimensions and a TOP row without a
// bottom row.
TEST_F(EchoPropertiesTable, NegativeTaperFlagShowsTopRowOnly) {
  // The last value of the record is the taper flag, here -1. The third is Iz, left at 0 as in the
  // fixture.
  std::string input = withValues(test::inputFixture("echo_group_2d.inp"), "cross section 2 top values",
                                 "0.0 1017.88 0.0 0.0 0.0 0.0 4000000.0 150000.0 0.0 -1");
  // With this flag the bottom values come from the top, so the two bottom records have to leave
  // the input. Their text is matched in full, label and newline included.
  input = test::replaced(input, "30.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0  cross section 2 bottom dimensions\n", "");
  input = test::replaced(
      input, "0.0 706.86 39760.8 39760.8 0.0 0.0 3000000.0 120000.0 0.0 0.0  cross section 2 bottom values\n", "");
  const std::string e = tableE(input);
  // The bottom column shows 36.0000 and not the 30.0000 of the removed record.
  EXPECT_EQ(between(e, "      CROSS SECTION       :     2", "      EQUIVALENT DIAMETER :       36.0000 IN             36.0000 IN"),
            lines({"      CROSS SECTION       :     2", "      SECTION NAME        : TAPERED SHAFT                   ",
                   "      CROSS SECTION TYPE  : GENERAL SECTION  ",
                   "      TAPERED SECTION                TOP                  BOTTOM",
                   "      EQUIVALENT DIAMETER :       36.0000 IN             36.0000 IN"}));
  // Cross section 2 is the last one, so its TOP row has to be the end of TABLE E.
  const std::string top = "         2  TOP        36.0000       1017.88       0.00000   4.00000E+06   1.50000E+05 \n";
  // The sizes are unsigned. If the table were shorter than the row, the subtraction below would
  // wrap round to a huge position.
  ASSERT_GE(e.size(), top.size());
  // Comparing the tail of the text proves that no BOT row follows.
  EXPECT_EQ(e.substr(e.size() - top.size()), top);
}

// For tests that look at the working tables and leave the printed text aside.
class EchoSectionTable : public test::EchoJob {};

TEST_F(EchoSectionTable, TwoDimensionalPropertiesAndSections) {
  echo(test::inputFixture("echo_group_2d.inp"), Upto::Properties);
  ASSERT_EQ(status, 0);
  const auto& R = job->props;
  // Indexed by property first and by section within that property second, both from 1.
  const auto& T = job->SECTAB;
  EXPECT_EQ(R.PRNSEC(2), 2);
  EXPECT_EQ(R.PRINC(2), 40);
  // Kept in inches; the echo shows the same length as 40.000 ft.
  EXPECT_EQ(R.PRLEN(2), 480.0);
  EXPECT_EQ(R.PRTYPE(2), 2);
  EXPECT_EQ(R.PRTYPE(1), 1);

  // Property 2: section 1 on cross section 2, section 2 on cross section 1.
  EXPECT_EQ(T.SXTOP(2, 2), 120.0);
  EXPECT_EQ(T.SXBOT(2, 2), 480.0);
  // Links the section to its cross section, whose dimensions and properties are then copied into
  // the row. The two numbers are crossed here, 2 and 1, so a copy by section number would be
  // caught.
  EXPECT_EQ(T.SXSNO(2, 1), 2);
  EXPECT_EQ(T.SXSNO(2, 2), 1);
  EXPECT_EQ(T.SMPHIY(2, 2), 3);
  EXPECT_EQ(T.SEMOD(2, 1), 4.0e6);
  EXPECT_EQ(T.SDTOP(2, 1), 36.0);
  EXPECT_EQ(T.SDBOT(2, 1), 30.0);
  EXPECT_EQ(T.SDTOP(2, 2), 24.0);
  // A cross section without taper gives the same value at both ends.
  EXPECT_EQ(T.SDBOT(2, 2), 24.0);
  EXPECT_EQ(T.SATOP(2, 1), 1017.88);
  EXPECT_EQ(T.SABOT(2, 1), 706.86);
  EXPECT_EQ(T.SMNTOP(2, 1), 4.0e6);
  EXPECT_EQ(T.SMNBOT(2, 1), 3.0e6);
  EXPECT_EQ(T.SVNTOP(2, 1), 1.5e5);
  EXPECT_EQ(T.SVNBOT(2, 1), 1.2e5);
  // The top of cross section 2 has no moment of inertia: that of a solid
  // circle of 36 in, 0.0491 * 36**4; the bottom keeps its 39760.8.
  EXPECT_EQ(T.SIZTOP(2, 1), kCircle * 1296.0 * 1296.0);
  // Iy takes the same default as Iz. The value is about 82469.1 in**4, and the product is written
  // out so that the comparison can be exact.
  EXPECT_EQ(T.SIYTOP(2, 1), kCircle * 1296.0 * 1296.0);
  // The two ends are treated separately: a default at the top leaves the value given at the bottom
  // alone.
  EXPECT_EQ(T.SIZBOT(2, 1), 39760.8);
  // The stiffness uses the moment of inertia after the default is in place. With the 0 that was
  // read it would be 0, which ends a run.
  EXPECT_EQ(T.SEIZTOP(2, 1), 4.0e6 * T.SIZTOP(2, 1));
  EXPECT_EQ(T.SEIZBOT(2, 1), 4.0e6 * 39760.8);
  EXPECT_EQ(T.SIZTOP(2, 2), 2549.35);
  // The modulus belongs to the section and not to the cross section: this one has 29.0e6, the
  // other section of the pile 4.0e6.
  EXPECT_EQ(T.SEIZTOP(2, 2), 29.0e6 * 2549.35);
  EXPECT_EQ(T.SGJTOP(1, 1), 5.711e10);
  // The sentinel depth past the last section: 1.2 (single precision) times
  // the length.
  EXPECT_EQ(T.SXTOP(1, 2), kSentinel * 600.0);
  // Property 2 has two sections, so its sentinel is in slot 3, at about 576 in for a pile of 480
  // in. It lies below the tip, so a depth within the pile is always less than it.
  EXPECT_EQ(T.SXTOP(2, 3), kSentinel * 480.0);
}

// The same tables in SI units, with one property of three sections, so the second index runs to 3
// and the sentinel takes slot 4.
TEST_F(EchoSectionTable, ThreeDimensionalDefaultsAndTaper) {
  echo(test::inputFixture("echo_group_3d.inp"), Upto::Properties);
  ASSERT_EQ(status, 0);
  const auto& T = job->SECTAB;
  // Section 2 on the solid section of D = 0.5 m without moments of inertia:
  // 0.0491 * 0.0625 m**4 about both axes, while the echo prints 0.
  EXPECT_EQ(T.SXSNO(1, 2), 3);
  // 0.5**4 = 0.0625, which makes the default about 0.00306875 m**4 at both ends and about both
  // axes.
  EXPECT_EQ(T.SIZTOP(1, 2), kCircle * 0.0625);
  EXPECT_EQ(T.SIYTOP(1, 2), kCircle * 0.0625);
  EXPECT_EQ(T.SIZBOT(1, 2), kCircle * 0.0625);
  EXPECT_EQ(T.SIYBOT(1, 2), kCircle * 0.0625);
  // The parentheses form the moment of inertia first and then multiply by E, as the table does.
  // Another grouping could differ in the last bit and fail the exact comparison.
  EXPECT_EQ(T.SEIZTOP(1, 2), 2.5e7 * (kCircle * 0.0625));
  EXPECT_EQ(T.SEIYBOT(1, 2), 2.5e7 * (kCircle * 0.0625));
  EXPECT_EQ(T.SMPHIY(1, 2), 4);
  // The sets about y and z differ, 4 and 5, so an exchange of the axes would show.
  EXPECT_EQ(T.SMPHIZ(1, 2), 5);
  // Section 3 on the tapered I section: top and bottom values apart.
  EXPECT_EQ(T.SDTOP(1, 3), 0.8);
  EXPECT_EQ(T.SDBOT(1, 3), 0.6);
  // Square metres; the echo prints the same area as 4.5000E+04 mm**2.
  EXPECT_EQ(T.SATOP(1, 3), 0.045);
  EXPECT_EQ(T.SABOT(1, 3), 0.03);
  EXPECT_EQ(T.SIZTOP(1, 3), 0.005);
  EXPECT_EQ(T.SIZBOT(1, 3), 0.0021);
  EXPECT_EQ(T.SIYTOP(1, 3), 0.0012);
  EXPECT_EQ(T.SIYBOT(1, 3), 0.0006);
  EXPECT_EQ(T.SGJTOP(1, 3), 150000.0);
  EXPECT_EQ(T.SGJBOT(1, 3), 90000.0);
  EXPECT_EQ(T.SMNBOT(1, 3), 1500.0);
  EXPECT_EQ(T.SVNBOT(1, 3), 1200.0);
  // The stiffness about y at the top is 3.0e7 * 0.0012 = 36000, and the one about z at the bottom
  // 3.0e7 * 0.0021 = 63000. Axis and end both differ, so a mixed-up index cannot pass.
  EXPECT_EQ(T.SEIYTOP(1, 3), 3.0e7 * 0.0012);
  EXPECT_EQ(T.SEIZBOT(1, 3), 3.0e7 * 0.0021);
  EXPECT_EQ(T.SMPHIZ(1, 3), 7);
  // The length is 18 m, so the sentinel lies at about 21.6 m.
  EXPECT_EQ(T.SXTOP(1, 4), kSentinel * 18.0);
}

// One value of Iz near or away from the bound, with the moment of inertia that the section table
// should then hold.
struct InertiaCase {
  const char* name;
  // Kept as text, because the digits have to reach the reader exactly as written for the case at
  // the bound.
  const char* iz;    // Iz of cross section 1 as written in the input
  double expected;   // SIZTOP of its section
};

// Runs the three-dimensional fixture again for each value of Iz.
class EchoSectionInertia : public test::EchoJob, public ::testing::WithParamInterface<InertiaCase> {};

// Only a moment of inertia strictly below the single-precision 1e-10 takes
// the default of the 0.610 m pipe, 0.0491 * 0.610**4.
TEST_P(EchoSectionInertia, DefaultBelowTheSinglePrecisionBound) {
  const auto& c = GetParam();
  // Iz is the third value of the record, and the Iy after it stays at 0.0013178.
  echo(withValues(test::inputFixture("echo_group_3d.inp"), "cross section 1 values",
                  std::string("77000000.0 0.029858 ") + c.iz + " 0.0013178 0.0 202943.0 2004.6 3179.8 0.0 0"),
       Upto::Properties);
  ASSERT_EQ(status, 0);
  // The default is a product of several factors whose order may differ from kPipeDefault, so the
  // last places are left open.
  EXPECT_DOUBLE_EQ(job->SECTAB.SIZTOP(1, 1), c.expected);
  // Iy is judged by itself and keeps its value when Iz falls back to the default.
  EXPECT_EQ(job->SECTAB.SIYTOP(1, 1), 0.0013178);
}

// About 0.0067983 m**4, roughly five times the value given in the fixture, so the two cannot be
// confused.
const double kPipeDefault = static_cast<double>(0.0491f) * (0.61 * 0.61) * (0.61 * 0.61);

// 1e-10f widened is about 1.000000013351432e-10. A value equal to it is not below the bound and is
// kept, while the double 1.0e-10 is slightly smaller and takes the default. A negative value is
// below the bound as well and is replaced like a zero.
INSTANTIATE_TEST_SUITE_P(
    EchoBound, EchoSectionInertia,
    ::testing::Values(InertiaCase{"AtTheBound", "1.000000013351432e-10", static_cast<double>(1e-10f)},
                      InertiaCase{"DoublePrecisionTenToMinusTen", "1.0e-10", kPipeDefault},
                      InertiaCase{"Zero", "0.0", kPipeDefault},
                      InertiaCase{"Negative", "-5.0", kPipeDefault},
                      InertiaCase{"Given", "0.0013178", 0.0013178}),
    [](const ::testing::TestParamInfo<InertiaCase>& p) { return std::string(p.param.name); });

// A two-dimensional analysis bends about one axis: a missing Iy without a
// diameter is no fault there.
TEST_F(EchoSectionTable, TwoDimensionalJobNeedsOnlyIz) {
  // The first dimension is the external diameter. With 0 there, a default computed from it is 0
  // too.
  std::string input = withValues(test::inputFixture("echo_group_2d.inp"), "cross section 1 dimensions",
                                 "0.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0");
  // Iz stays at 2549.35, so the stiffness needed in two dimensions is not 0; Iy, the fourth value,
  // is set to 0.
  input = withValues(input, "cross section 1 values",
                     "11200000.0 36.91 2549.35 0.0 0.0 57110000000.0 9942000.0 398668.0 0.0 0");
  echo(input, Upto::Properties);
  EXPECT_EQ(status, 0);
  // The default of a zero diameter leaves Iy at 0, and the stiffness about y follows. Neither ends
  // the run in this type of analysis.
  EXPECT_EQ(job->SECTAB.SIYTOP(1, 1), 0.0);
  EXPECT_EQ(job->SECTAB.SEIYTOP(1, 1), 0.0);
}

// ---------------------------------------------------------------------------
// Values of the property and section tables that the analysis cannot use.
// The property and cross-section numbers are checked where they enter the
// working tables, before TABLE E is printed; the bending stiffnesses once
// the section table is filled, after TABLE E.

// A job of one property of 100 length units on cross section x, and the
// cross-section section given.
std::string oneProperty(int x, const std::string& crossSections) {
  // The records give the number of properties, the property with its one section, then 10
  // segments, the length 100 and the type, and last the section from 0 to 100 on cross section x
  // with E = 1000 and no sets.
  std::string s = test::replaced(test::kEmptyJob, "PILE PROPERTIES\n0\n",
                                 "PILE PROPERTIES\n1\n1 1\n10 100.0 1\n0.0 100.0 " + std::to_string(x) +
                                     " 1000.0 0 0\n");
  // The text given replaces the count of 0 as well, so it has to begin with its own count and end
  // with a newline.
  return test::replaced(s, "CROSS SECTIONS\n0\n", "CROSS SECTIONS\n" + crossSections);
}

// The last lines of TABLE D (both fixtures, and a job without piles) and of
// the cross-section properties.
constexpr const char* kLastRowD2 =
    "         3         2.00000      3.00000     -0.24933      1.00000  2.50000E+07      0.00000 ";
// The faults found before TABLE E is printed leave the last line of TABLE D at the end of the
// echo, which is why these rows serve as expectations here.
constexpr const char* kLastRowD3 =
    "       2   2.000E-01      1.200      1.200      90.00      30.00  2.500E-01  1.500E+03  2.500E+03 ";
// A job without piles prints no rows, so the second header is its last line.
constexpr const char* kHeaderNoPiles =
    "       GROUP     VERT,FT       HOR,FT    SLOPE,IN/IN   GROUND,FT  SPRING,LBS-IN  SPACING,FT";
// Marks the faults found later: the whole of TABLE E for the two-dimensional fixture has been
// printed by then.
constexpr const char* kLastRowE2 =
    "            BOT        30.0000       706.860       39760.8   3.00000E+06   1.20000E+05 ";

// The cases are inputs that the reader accepts and that fail when the working tables are built.
class EchoPropertyFaults : public test::EchoJob, public ::testing::WithParamInterface<test::DataFault> {};

// Besides the status, the last line of the echo is checked. It tells whether the run ended before
// or after TABLE E.
TEST_P(EchoPropertyFaults, EndTheRunWithADataError) {
  const auto& f = GetParam();
  EXPECT_EQ(run(f.input()), status::DATA_ERROR);
  expectFaultMessageAndLastEcho(f);
}

// The cases follow the order of the checks: first the counts and references, which stop the run at
// the end of TABLE D, then the stiffnesses, which stop it after TABLE E.
INSTANTIATE_TEST_SUITE_P(
    EchoTable, EchoPropertyFaults,
    ::testing::Values(
        test::DataFault{"NoSections",
                        [] {
                          // The count of sections becomes 0, so the two section records have to go
                          // as well; otherwise they would be read as what comes next.
                          std::string s = twoD("property 2 - two sections", "2 0");
                          s = test::replaced(s, "0.0 120.0 2 4000000.0 0 0  property 2 section 1\n", "");
                          return test::replaced(s, "120.0 480.0 1 29000000.0 3 0  property 2 section 2\n", "");
                        },
                        "PILE PROPERTY 2 HAS NO SECTIONS", "TABLE E, PILE GEOMETRY: A PILE NEEDS AT LEAST 1 SECTION",
                        kLastRowD2},
        test::DataFault{"NoSegments", [] { return twoD("property 2 segments - length - type", "0 480.0 2"); },
                        "PILE PROPERTY 2 HAS 0 SEGMENTS (INC)", "TABLE E, PILE GEOMETRY: A PILE NEEDS AT LEAST 1 SEGMENT",
                        kLastRowD2},
        test::DataFault{"CrossSectionBeyondTheTable",
                        [] { return twoD("property 2 section 2", "120.0 480.0 3 29000000.0 3 0"); },
                        "SECTION 2 OF PILE PROPERTY 2 REFERS TO CROSS SECTION 3",
                        "TABLE E, PILE SECTIONS: ONLY CROSS SECTIONS 1 TO 2 ARE GIVEN", kLastRowD2},
        test::DataFault{"CrossSectionZero", [] { return threeD("property 1 section 1", "0.0 6.0 0 200000000.0 0 0"); },
                        "SECTION 1 OF PILE PROPERTY 1 REFERS TO CROSS SECTION 0",
                        "TABLE E, PILE SECTIONS: ONLY CROSS SECTIONS 1 TO 3 ARE GIVEN", kLastRowD3},
        test::DataFault{"CrossSectionOfAJobWithOne",
                        [] { return oneProperty(2, "1\n1 1 0\n'A'\n1.0 0 0 0 0 0 0 0\n0 1 1 1 0 1 1 1 0 0\n"); },
                        "SECTION 1 OF PILE PROPERTY 1 REFERS TO CROSS SECTION 2",
                        "TABLE E, PILE SECTIONS: ONLY CROSS SECTION 1 IS GIVEN", kHeaderNoPiles},
        test::DataFault{"CrossSectionOfAJobWithout", [] { return oneProperty(1, "0\n"); },
                        "SECTION 1 OF PILE PROPERTY 1 REFERS TO CROSS SECTION 1",
                        "TABLE E, PILE SECTIONS: THE JOB HAS NO CROSS SECTIONS", kHeaderNoPiles},
        test::DataFault{"TaperedBottomWithoutInertiaOrDiameter",
                        [] {
                          // Without a diameter the default for the bottom is 0.0491 * 0**4 = 0.
                          // The top keeps its 36 in and gets a usable default, so the message
                          // names the bottom.
                          std::string s = twoD("cross section 2 bottom dimensions", "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
                          // Iy at the bottom stays at 39760.8, which does not help: a
                          // two-dimensional analysis needs Iz.
                          return withValues(s, "cross section 2 bottom values",
                                            "0.0 706.86 0.0 39760.8 0.0 0.0 3000000.0 120000.0 0.0 0.0");
                        },
                        "SECTION 1 OF PILE PROPERTY 2 HAS BENDING STIFFNESS E*I = 0 AT THE BOTTOM",
                        "TABLE E, CROSS SECTION 2: I AND THE DIAMETER AT THE BOTTOM ARE 0",
                        "            BOT        0.00000       706.860       0.00000   3.00000E+06   1.20000E+05 "},
        test::DataFault{"IzWithoutDiameter",
                        [] { return threeD("cross section 3 dimensions", "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"); },
                        "SECTION 2 OF PILE PROPERTY 1 HAS BENDING STIFFNESS E*Iz = 0 AT THE TOP",
                        "TABLE E, CROSS SECTION 3: Iz AND THE DIAMETER AT THE TOP ARE 0",
                        "      3           0.0000  1.9635E+05      0.0000      0.0000       0.0000      0.0000      0.0000 "},
        test::DataFault{"IyWithoutDiameter",
                        [] {
                          // Removing the diameter alone would report Iz, as in the case before,
                          // because that axis is checked first.
                          std::string s = threeD("cross section 3 dimensions", "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
                          // With Iz = 0.003 the first axis passes and Iy is left as the fault. The
                          // echo shows this Iz as 3.0000E+09 mm**4.
                          return withValues(s, "cross section 3 values", "0.0 0.19635 0.003 0.0 0.0 0.0 0.0 0.0 0.0 0");
                        },
                        "SECTION 2 OF PILE PROPERTY 1 HAS BENDING STIFFNESS E*Iy = 0 AT THE TOP",
                        "TABLE E, CROSS SECTION 3: Iy AND THE DIAMETER AT THE TOP ARE 0",
                        "      3           0.0000  1.9635E+05  3.0000E+09      0.0000       0.0000      0.0000      0.0000 "},
        test::DataFault{"StiffnessUnderflow",
                        [] {
                          // 1.0e-320 is a subnormal double that is still above 0. Multiplied by Iz
                          // = 0.00001 it would be 1e-325, less than half of the smallest
                          // subnormal, so the product rounds to 0.
                          std::string s = twoD("property 1 section 1", "0.0 600.0 1 1.0e-320 0 0");
                          // 0.00001 is well above the bound of 1e-10, so no default steps in, and
                          // the message blames the product instead of a missing value.
                          return withValues(s, "cross section 1 values",
                                            "11200000.0 36.91 0.00001 2549.35 0.0 57110000000.0 9942000.0 398668.0 0.0 0");
                        },
                        "SECTION 1 OF PILE PROPERTY 1 HAS BENDING STIFFNESS E*I = 0 AT THE TOP",
                        "TABLE E, PILE SECTIONS: E TIMES I AT THE TOP UNDERFLOWS TO 0", kLastRowE2}),
    [](const ::testing::TestParamInfo<test::DataFault>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quorl::echo
