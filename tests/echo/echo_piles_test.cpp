// TABLE D of the echo and the per-pile arrays derived from the pile-group
// table: the rows of both analysis types, the slot of the cap as a virtual
// pile, CAPREF, and the angles in radians.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "echo/echo_test_support.hpp"
#include "model/status_codes.hpp"

namespace quorl::echo {
namespace {

using test::lines;
using test::group::threeD;
using test::group::twoD;
using test::withValues;

// Compared with con.PI bit for bit further down, so it has to be the double nearest to pi and not
// a shortened literal.
constexpr double kPi = std::numbers::pi;

// The three empty lines ahead of the title belong to the expected block. The case texts are
// appended to this string and compared as whole strings, so blanks and empty lines count.
const std::string kTitleD = lines({"", "", "", "     * TABLE D *   ARRANGEMENT OF PILE GROUPS"});

// Two-dimensional fixture, English units: VERT 12, 6, 24 in; HOR -36, 0, 36
// in; SLOPE 0, 10, -14 degrees; GROUND 6, 0, 12 in; row 2 stands for three
// piles at a spacing of 72 in.
const std::string kSecond2D = lines({
    "",
    "       GROUP     VERT,FT       HOR,FT    SLOPE,IN/IN   GROUND,FT  SPRING,LBS-IN  SPACING,FT",
    "         1         1.00000     -3.00000      0.00000      0.50000      0.00000      0.00000 ",
    "         2         0.50000      0.00000      0.17633      0.00000      0.00000      6.00000 ",
    "         3         2.00000      3.00000     -0.24933      1.00000  2.50000E+07      0.00000 ",
});

// Three-dimensional fixture, SI units: CorX 0.5 and 0.2 m, pile 2 with
// ALPHA 90 and BETA 30 degrees and springs 1500 and 2500 kN-m.
const std::string kSecond3D = lines({
    "",
    "     GROUP   CorX, M    CorY, M    CorZ, M  ALPHA,DEG   BETA,DEG  GROUND, M SPy, KN- M SPz, KN- M",
    "       1   5.000E-01     -1.200     -1.200      0.000      90.00      0.000      0.000      0.000 ",
    "       2   2.000E-01      1.200      1.200      90.00      30.00  2.500E-01  1.500E+03  2.500E+03 ",
});

// One run of the table test. The cases pair a first option of 1 with the two-dimensional fixture
// and of 2 with the three-dimensional one.
struct TableDCase {
  // Becomes the test name through the lambda of the instantiation, so googletest needs it to be
  // unique and made of letters, digits and underscores.
  const char* name;
  const char* fixture;
  // Sixteen integers. The tenth is what differs between the two cases of a fixture: 1 adds the
  // column of axial factors to the first half of the table, 0 leaves it out.
  const char* options;  // the option record
  std::string expected;
};

class EchoPileGroupTable : public test::EchoJob, public ::testing::WithParamInterface<TableDCase> {};

// The text from TABLE D up to TABLE E is compared as one string, so a shifted column or a lost
// blank line fails the case as much as a wrong number does.
TEST_P(EchoPileGroupTable, PrintsBothTablesOfTheGroup) {
  const auto& c = GetParam();
  echo(withValues(test::inputFixture(c.fixture), "options", c.options), Upto::PileGroup);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(test::echoBlock(echoFile(), "* TABLE D *", "* TABLE E *"), c.expected);
}

// The second half of the table is the same with and without the axial factor, hence the shared
// strings. English lengths are printed in feet, so VERT 12 in becomes 1.00000 and HOR -36 in
// becomes -3.00000; slopes are printed as tangents, 10 degrees as 0.17633 and -14 degrees as
// -0.24933.
INSTANTIATE_TEST_SUITE_P(
    EchoLayouts, EchoPileGroupTable,
    ::testing::Values(
        TableDCase{"TwoDimensionalWithAxialFactor", "echo_group_2d.inp", "1 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0",
                   kTitleD +
                       lines({
                           "",
                           "       GROUP   CONNECT   NO OF PILE   PILE PROP    P-Y CURVE    L-S CURVE    R-F-L SET   "
                           "FACT. AXIAL LOAD",
                           "         1       FIX         1            1           0            0            0          "
                           "1.0000",
                           "         2       PIN         3            2           0            0            0          "
                           "0.5000",
                           "         3       RES         1            1           4            5            6          "
                           "1.2500",
                       }) +
                       kSecond2D},
        TableDCase{"TwoDimensionalWithoutAxialFactor", "echo_group_2d.inp", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                   kTitleD +
                       lines({
                           "",
                           "       GROUP   CONNECT   NO OF PILE   PILE PROP    P-Y CURVE    L-S CURVE    R-F-L SET",
                           "         1       FIX         1            1           0            0            0",
                           "         2       PIN         3            2           0            0            0",
                           "         3       RES         1            1           4            5            6",
                       }) +
                       kSecond2D},
        TableDCase{"ThreeDimensionalWithAxialFactor", "echo_group_3d.inp", "2 3 0 0 0 0 0 0 0 1 0 0 0 0 0 0",
                   kTitleD +
                       lines({
                           "",
                           "     GROUP  CONNECTY   CONNECTZ   PILE PROP  P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET  "
                           "FACT.AX.LD",
                           "       1       FIX        FIX         1          0          0          0          0       "
                           "   1.0000",
                           "       2       RES        PIN         1          7          8          9          3       "
                           "   0.9000",
                       }) +
                       kSecond3D},
        TableDCase{"ThreeDimensionalWithoutAxialFactor", "echo_group_3d.inp", "2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                   kTitleD +
                       lines({
                           "",
                           "     GROUP  CONNECTY   CONNECTZ   PILE PROP  P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ",
                           "       1       FIX        FIX         1          0          0          0          0",
                           "       2       RES        PIN         1          7          8          9          3",
                       }) +
                       kSecond3D}),
    [](const ::testing::TestParamInfo<TableDCase>& p) { return std::string(p.param.name); });

class EchoPileGroupArrays : public test::EchoJob {};

// Runs the fixture with its own options and reads the arrays, which are indexed from 1. They keep
// inches and radians where the echo shows feet and slopes.
TEST_F(EchoPileGroupArrays, TwoDimensionalRowsAndCapSlot) {
  echo(test::inputFixture("echo_group_2d.inp"), Upto::PileGroup);
  ASSERT_EQ(status, 0);
  const auto& P = job->piles;
  // The cap is looked for in slot 4, which is NPILES + 1. Another count would make the checks of
  // that slot meaningless, so the test stops here.
  ASSERT_EQ(P.NPILES, 3);

  // Row 2: PIN, three piles, property 2, spacing 72, multipliers 0.8 and
  // 1.1, axial factor 0.5, head (6, 0), batter 10 degrees.
  EXPECT_EQ(P.PCONY(2), 1);
  EXPECT_EQ(P.PNPILE(2), 3.0);
  // Differs from the property of rows 1 and 3, so a value taken from a neighbouring row would
  // show.
  EXPECT_EQ(P.PPROP(2), 2);
  EXPECT_EQ(P.PSPACE(2), 72.0);
  EXPECT_EQ(P.PFAC(2), 0.8);
  EXPECT_EQ(P.YFAC(2), 1.1);
  EXPECT_EQ(P.PFAXL(2), 0.5);
  EXPECT_EQ(P.XPILE(2), 6.0);
  EXPECT_EQ(P.XHEAD(2), 6.0);
  EXPECT_EQ(P.YPILE(2), 0.0);
  EXPECT_EQ(P.YHEAD(2), 0.0);
  // 10 degrees are 10 * pi / 180 = pi / 18. The conversion may round differently from this
  // quotient, so a few units in the last place are allowed.
  EXPECT_DOUBLE_EQ(P.PALPHA(2), kPi / 18.0);
  // Both arrays hold the same angle, so here the match is exact.
  EXPECT_EQ(P.PANGLE(2), P.PALPHA(2));
  EXPECT_DOUBLE_EQ(P.PALPHA(3), -14.0 * kPi / 180.0);
  // Row 3: RES with its spring, the three curve and set columns.
  EXPECT_EQ(P.PCONY(3), 3);
  // Code 3 is the connection printed as RES, and code 1, seen in row 2, the one printed as PIN.
  EXPECT_EQ(P.PSPRY(3), 2.5e7);
  EXPECT_EQ(P.PPYCRV(3), 4);
  EXPECT_EQ(P.KAXCURV(3), 5);
  EXPECT_EQ(P.PRFSET(3), 6);
  EXPECT_EQ(P.PGROUND(3), 12.0);
  // The directional multipliers keep the 1.0 of the input reader.
  EXPECT_EQ(P.PFACY(2), 1.0);
  EXPECT_EQ(P.YFACZ(2), 1.0);

  // The highest head is row 2 at X = 6; the cap is 24 thick and 48 wide;
  // the soil begins at X = 3.
  EXPECT_EQ(P.CAPREF(1), -18.0);
  // X grows downwards, so the highest head is the smallest of 12, 6 and 24. The thickness of 24
  // taken from it gives the top of the cap above, 6 - 24 = -18.
  EXPECT_EQ(P.CAPREF(2), 24.0);
  EXPECT_EQ(P.CAPREF(3), 48.0);
  // The cap follows the last pile as a vertical virtual pile whose head lies at the top of the
  // cap.
  EXPECT_EQ(P.XPILE(4), -18.0);
  EXPECT_EQ(P.XHEAD(4), -18.0);
  EXPECT_EQ(P.YPILE(4), 0.0);
  EXPECT_EQ(P.PALPHA(4), 0.0);
  // Measured from the top of the cap down to the soil: 3 - (-18) = 21.
  EXPECT_EQ(P.PGROUND(4), 21.0);
  // The cap counts once, whatever number of piles the rows stand for.
  EXPECT_EQ(P.PNPILE(4), 1.0);
  EXPECT_EQ(job->con.PI, kPi);
}

// The three-dimensional counterpart. Pile 2 has different values for its two bending axes, so an
// exchange of the Y and Z columns shows.
TEST_F(EchoPileGroupArrays, ThreeDimensionalRowsAndCapSlot) {
  echo(test::inputFixture("echo_group_3d.inp"), Upto::PileGroup);
  ASSERT_EQ(status, 0);
  const auto& P = job->piles;
  // With two piles the cap has to be in slot 3.
  ASSERT_EQ(P.NPILES, 2);

  EXPECT_EQ(P.PCONY(2), 3);
  EXPECT_EQ(P.PCONZ(2), 1);
  EXPECT_EQ(P.PPYCRV(2), 7);
  EXPECT_EQ(P.KAXCURV(2), 8);
  EXPECT_EQ(P.KTQCURV(2), 9);
  EXPECT_EQ(P.PRFSET(2), 3);
  EXPECT_EQ(P.PSPRY(2), 1500.0);
  EXPECT_EQ(P.PSPRZ(2), 2500.0);
  // The Y multipliers are the ones in effect at the start.
  EXPECT_EQ(P.PFAC(2), 0.8);
  EXPECT_EQ(P.PFACY(2), 0.8);
  EXPECT_EQ(P.YFAC(2), 1.2);
  EXPECT_EQ(P.YFACY(2), 1.2);
  // The Z multipliers 0.7 and 1.3 differ from the 0.8 and 1.2 shared by the other arrays, which
  // tells the two directions apart.
  EXPECT_EQ(P.PFACZ(2), 0.7);
  EXPECT_EQ(P.YFACZ(2), 1.3);
  EXPECT_EQ(P.PFAXL(2), 0.9);
  // This layout has no column for the number of piles; a row stands for one pile.
  EXPECT_EQ(P.PNPILE(2), 1.0);
  EXPECT_EQ(P.XPILE(2), 0.2);
  EXPECT_EQ(P.XHEAD(2), 0.2);
  EXPECT_EQ(P.ZPILE(2), 1.2);
  EXPECT_EQ(P.PGROUND(2), 0.25);
  // ALPHA 90 and BETA 30 degrees; pile 1 stands vertical.
  EXPECT_DOUBLE_EQ(P.PALPHA(2), kPi / 2.0);
  EXPECT_DOUBLE_EQ(P.PBETA(2), kPi / 6.0);
  // A vertical pile has ALPHA 0 and BETA 90 degrees here, unlike the two-dimensional batter, which
  // is 0 when vertical.
  EXPECT_EQ(P.PALPHA(1), 0.0);
  EXPECT_DOUBLE_EQ(P.PBETA(1), kPi / 2.0);
  EXPECT_EQ(P.PGAMMA(1), 0.0);

  // Highest head X = 0.2, cap 1.5 thick, plan 8 by 6: diagonal 10.
  EXPECT_DOUBLE_EQ(P.CAPREF(1), -1.3);
  // The top of the cap is 0.2 - 1.5 = -1.3. This difference is not exact in binary, which is why
  // the check above allows for rounding.
  EXPECT_EQ(P.CAPREF(2), 1.5);
  // In three dimensions the width is the diagonal of the plan, the root of 8 * 8 + 6 * 6, while
  // CAPWID keeps the side of 6.
  EXPECT_EQ(P.CAPREF(3), 10.0);
  EXPECT_EQ(job->capin.CAPWID, 6.0);
  // Compared with CAPREF itself and not with -1.3, since the slot has to hold the very same
  // double.
  EXPECT_EQ(P.XPILE(3), P.CAPREF(1));
  EXPECT_EQ(P.XHEAD(3), P.CAPREF(1));
  EXPECT_EQ(P.YPILE(3), 0.0);
  EXPECT_EQ(P.ZPILE(3), 0.0);
  EXPECT_EQ(P.PALPHA(3), 0.0);
  EXPECT_EQ(P.PGAMMA(3), 0.0);
  // The cap stands vertical by the same convention as pile 1.
  EXPECT_EQ(P.PBETA(3), kPi / 2.0);
  // The distance from the top of the cap at -1.3 to a soil that begins at X = 0.
  EXPECT_DOUBLE_EQ(P.PGROUND(3), 1.3);
  EXPECT_EQ(P.PNPILE(3), 1.0);
  EXPECT_EQ(job->con.PI, kPi);
}

struct NoPileCase {
  const char* name;
  const char* options;
  // Expected CAPREF(3) for a plan of 4 by 3: the width 3 in two dimensions, the diagonal 5 in
  // three.
  double capWidth;
  std::string secondHeader;
};

class EchoPileGroupWithoutPiles : public test::EchoJob, public ::testing::WithParamInterface<NoPileCase> {};

// A cap of 4 by 3 by 2.5 and no piles: the cap takes slot 1, its top lies at
// minus the thickness.
TEST_P(EchoPileGroupWithoutPiles, CapTakesTheFirstSlot) {
  const auto& c = GetParam();
  // The options of the empty job are found by their full text, so this string has to match
  // kEmptyJob to the blank. The two-dimensional case puts the same text back.
  std::string input = test::replaced(test::kEmptyJob, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", c.options);
  input = test::replaced(input, "CAP\n0 0 0\n", "CAP\n4.0 3.0 2.5\n");
  echo(input, Upto::PileGroup);
  ASSERT_EQ(status, 0);
  const auto& P = job->piles;
  EXPECT_EQ(P.NPILES, 0);
  // Without a pile head the cap is placed from X = 0, so its top is 0 - 2.5 = -2.5.
  EXPECT_EQ(P.CAPREF(1), -2.5);
  EXPECT_EQ(P.CAPREF(2), 2.5);
  EXPECT_EQ(P.CAPREF(3), c.capWidth);
  EXPECT_EQ(P.XPILE(1), -2.5);
  EXPECT_EQ(P.XHEAD(1), -2.5);
  // The soil begins at X = 0 in this job, 2.5 below the top of the cap.
  EXPECT_EQ(P.PGROUND(1), 2.5);
  EXPECT_EQ(P.PNPILE(1), 1.0);
  // With no rows to print, the two column headers follow each other with one empty line between
  // them.
  EXPECT_EQ(test::echoBlock(echoFile(), "* TABLE D *", "* TABLE E *"), kTitleD + c.secondHeader);
}

INSTANTIATE_TEST_SUITE_P(
    EchoBothTypes, EchoPileGroupWithoutPiles,
    ::testing::Values(
        NoPileCase{"TwoDimensional", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 3.0,
                   lines({"", "       GROUP   CONNECT   NO OF PILE   PILE PROP    P-Y CURVE    L-S CURVE    R-F-L SET",
                          "", "       GROUP     VERT,FT       HOR,FT    SLOPE,IN/IN   GROUND,FT  SPRING,LBS-IN  SPACING,FT"})},
        NoPileCase{"ThreeDimensional", "2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 5.0,
                   lines({"", "     GROUP  CONNECTY   CONNECTZ   PILE PROP  P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ",
                          "", "     GROUP   CorX, M    CorY, M    CorZ, M  ALPHA,DEG   BETA,DEG  GROUND, M SPy, KN- M SPz, KN- M"})}),
    [](const ::testing::TestParamInfo<NoPileCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// References of the pile-group table that the analysis cannot use end the
// run when the rows are copied, before any row is printed (the reader
// refuses head connections outside their codes).

constexpr const char* kHeader2D =
    "       GROUP   CONNECT   NO OF PILE   PILE PROP    P-Y CURVE    L-S CURVE    R-F-L SET   FACT. AXIAL LOAD";
// The last line of the echo in the fault cases. It is the header with the axial factor, because
// the fixtures keep their own options there.
constexpr const char* kHeader3D =
    "     GROUP  CONNECTY   CONNECTZ   PILE PROP  P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET  FACT.AX.LD";

class EchoPileGroupFaults : public test::EchoJob, public ::testing::WithParamInterface<test::DataFault> {};

// The case builds its input when called, and the run has to return DATA_ERROR. The message and the
// last line of the echo are then compared, the latter to show where printing stopped.
TEST_P(EchoPileGroupFaults, EndTheRunWithADataError) {
  const auto& f = GetParam();
  EXPECT_EQ(run(f.input()), status::DATA_ERROR);
  expectFaultMessageAndLastEcho(f);
}

// The second message line depends on how many properties exist: a range for two, a single number
// for one, and a wording of its own for none.
INSTANTIATE_TEST_SUITE_P(
    EchoTable, EchoPileGroupFaults,
    ::testing::Values(
        test::DataFault{"PropertyBeyondTheTable", [] { return twoD("row 2 integers", "1 3 3 0 0 0"); },
                        "PILE 2 REFERS TO PILE PROPERTY 3",
                        "TABLE D, PILE GROUP: ONLY PILE PROPERTIES 1 TO 2 ARE GIVEN", kHeader2D},
        test::DataFault{"PropertyOfAJobWithOneProperty", [] { return threeD("pile 2 integers", "3 1 2 7 8 9 3 0"); },
                        "PILE 2 REFERS TO PILE PROPERTY 2", "TABLE D, PILE GROUP: ONLY PILE PROPERTY 1 IS GIVEN",
                        kHeader3D},
        test::DataFault{"PropertyOfAJobWithoutProperties",
                        [] {
                          // Turns the empty job into one with a single pile that asks for property
                          // 1. The count and the records of the row go in together, so that the
                          // reader gets through and the reference is what fails.
                          return test::replaced(test::kEmptyJob, "PILE GROUP\n0\n",
                                                "PILE GROUP\n1\n2 1 1 0 0 0\n0.0 0.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n");
                        },
                        "PILE 1 REFERS TO PILE PROPERTY 1", "TABLE D, PILE GROUP: THE JOB HAS NO PILE PROPERTIES",
                        "       GROUP   CONNECT   NO OF PILE   PILE PROP    P-Y CURVE    L-S CURVE    R-F-L SET"}),
    [](const ::testing::TestParamInfo<test::DataFault>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quorl::echo
