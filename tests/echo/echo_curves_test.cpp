// The p-y print requests, TABLES G to J2 of the echo and the working copies
// of the user curves: the layouts in both analysis types and unit systems,
// the tables that are left out, the copies with their reordered point
// values, the curve selectors, and the fatal data errors of references
// into the tables that the analysis could not use.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "echo/echo.hpp"
#include "echo/echo_curves.hpp"
#include "echo/echo_test_support.hpp"
#include "control/run.hpp"
#include "input/readinp.hpp"
#include "model/status_codes.hpp"

namespace quorl::echo {
namespace {

using test::lines;
using test::replaced;
using test::withValues;

// Edits one record of the two-dimensional fixture, picked by the comment text that trails its
// values, and leaves the rest as it is. A changed count does not add or drop the records it
// counts, so a test that lowers a count must also take the surplus records out.
std::string twoD(const char* comment, const char* values) {
  return withValues(test::inputFixture("echo_curves_2d.inp"), comment, values);
}
// The same edit on the three-dimensional fixture, needed for torque curves and for the
// moment-curvature set of the second axis.
std::string threeD(const char* comment, const char* values) {
  return withValues(test::inputFixture("echo_curves_3d.inp"), comment, values);
}
// The part must repeat the fixture's text exactly, double blanks before the trailing comments and
// final line feed included. Because the parts passed here end with their line feed, no empty
// record stays behind.
std::string without(const std::string& text, const std::string& part) { return replaced(text, part, ""); }
// The input without the lines from the one that begins with `from` up to
// the one that begins with `to`.
std::string withoutSection(const std::string& in, const std::string& from, const std::string& to) {
  // The line feed in front ties the match to the start of a line, so the same words inside a
  // trailing comment do not count. It also means that a section on the very first line of the
  // input is not found.
  const auto begin = in.find("\n" + from);
  // The search goes on behind the match of `from`, so an earlier line that begins like `to` cannot
  // end the cut.
  const auto end = in.find("\n" + to, begin + 1);
  // EXPECT, since the ASSERT macros cannot be used in a function that returns a value. After a
  // missing `to` the second substr throws, so a misspelt title cannot quietly yield an uncut
  // input.
  EXPECT_NE(begin, std::string::npos) << from;
  EXPECT_NE(end, std::string::npos) << to;
  // The kept head stops before a line feed and the kept tail starts with one, so exactly one
  // remains between them: "A\nFROM\nx\nTO" becomes "A\nTO".
  return in.substr(0, begin) + in.substr(end);
}

// Runs a job through the echo steps in program order as far as the curve tables, then hands the
// tests two results: the job object, whose working copies in job->curves stay readable after the
// run, and the echo file, read back from disk by echoFrom. The tests therefore have to call
// echoCurves before echoFrom, and before they touch job->curves.
class EchoCurves : public test::EchoJob {
 protected:
  // The input read and echoed up to and including the curve tables, then
  // the end of the run; returns the status the echo left.
  std::int32_t echoCurves(const std::string& input) {
    // The input has to be on disk before OPENFILES runs. The name "job" is also the stem of the
    // job.echo that echoFrom reads.
    test::writeJob(dir.path(), "job", input);
    // A new job for each call, so curve counts and copies cannot be left over from an earlier
    // input.
    job = std::make_unique<model::Job>(clock);
    // Zero means carry on. A step below that takes the status runs only while it is still zero, so
    // the first step to fail decides the value returned and the later ones leave no trace in the
    // echo.
    status = 0;
    control::OPENFILES(*job, status);
    if (status == 0) input::READINP(*job, status);
    if (status == 0) {
      // The opening and the cap options take no status and so cannot stop the run; echoLoads is
      // the first echo step that can.
      echoOpening(*job);
      echoCapOptions(*job);
      echoLoads(*job, status);
    }
    // Pile group, properties and soil come before the curves, as in a full run. A fault test on
    // the curve tables thus needs an input that passes these three steps, otherwise it would see
    // their status and their last echoed line.
    if (status == 0) echoPileGroup(*job, status);
    if (status == 0) echoProperties(*job, status);
    if (status == 0) echoSoilData(*job, status);
    // The step under test, and the last one to write tables, so the tail of the echo that the
    // tests compare comes from here.
    if (status == 0) echoCurvesAndFactors(*job, status);
    // Kept before ENDRUN is given the same variable, so the tests see what the echo left whatever
    // the end of the run does to it.
    const std::int32_t left = status;
    // Called on the failure path as well, so a run stopped by a data error is ended in the same
    // way as a good one before its files are read.
    control::ENDRUN(*job, status);
    return left;
  }
  // The echo file from the line after `marker`'s first line feed.
  std::string echoFrom(const std::string& marker) {
    // Read from the file and not from memory, so the tests compare what a user of the job would
    // find.
    const std::string e = test::readFile(dir / "job.echo");
    const auto at = e.find(marker);
    // A missing marker returns a note followed by the whole echo. That text cannot equal an
    // expected table, and the failure message then shows what was printed instead.
    if (at == std::string::npos) return "(no " + marker + ")\n" + e;
    // The first line feed of the marker ends the line before the block and is skipped; the others
    // are the blank lines above the title. A marker with four line feeds therefore gives three
    // empty strings at the head of the expected lines, one with three gives two.
    return e.substr(at + 1);
  }
};

// Three line feeds: the end of the previous line and two blank lines.
constexpr const char* kPrintRequests = "\n\n\n     * DATA TO PRINT GENERATED P-Y CURVES *";
// Four line feeds, since the tables are set off by three blank lines, one more than the block of
// print requests. With one line feed fewer here the expected texts would each need one empty
// string fewer.
constexpr const char* kTableH = "\n\n\n\n     * TABLE H *";

// ---------------------------------------------------------------------------
// Layouts.

// English units, two dimensions: depths printed in feet, curve values as
// stored; TABLE I is not part of a two-dimensional job.
TEST_F(EchoCurves, TwoDimensionalTablesInFull) {
  // ASSERT, because after a failed run the comparison below would only bury the run's message
  // under a long difference.
  ASSERT_EQ(echoCurves(test::inputFixture("echo_curves_2d.inp")), 0) << runMessage();
  // The comparison runs to the end of the file, so anything printed after TABLE J2 fails as well.
  // Feet are stored inches over 12: curve 2 of set 1 is held at 120.0 and printed at 10.0000 FT,
  // while its deflections stay in inches. The axial tables show the displacement first although
  // the input record gives the load first. The 19 generated points are nine negative
  // displacements, zero and nine positive ones.
  EXPECT_EQ(echoFrom(kPrintRequests), lines({
    "",
    "",
    "     * DATA TO PRINT GENERATED P-Y CURVES *",
    "",
    "      NUMBER OF CURVES TO PRINT :     2",
    "",
    "       CURVE NUMBER     PILE GROUP         DEPTH (FT)   ",
    "            1               3                 2.00000 ",
    "            2               1                 5.00000 ",
    "",
    "",
    "",
    "     * TABLE G *   INPUT P-Y CURVES",
    "",
    "       NUM OF SETS :  2",
    "",
    "",
    "       SET  1          NUM OF CURVES  2",
    "",
    "",
    "        CURVE       1      DISTANCE FROM ORIGIN (X-COORD.)      0.00000 FT",
    " ",
    "            POINT             P LBS                 Y IN",
    "              1                0.00000              0.00000 ",
    "              2                100.000              0.50000 ",
    "",
    "        CURVE       2      DISTANCE FROM ORIGIN (X-COORD.)      10.0000 FT",
    " ",
    "            POINT             P LBS                 Y IN",
    "              1                0.00000              0.00000 ",
    "              2                200.000              0.50000 ",
    "              3                300.000              2.00000 ",
    "",
    "",
    "       SET  2          NUM OF CURVES  2",
    "",
    "",
    "        CURVE       1      DISTANCE FROM ORIGIN (X-COORD.)      0.00000 FT",
    " ",
    "            POINT             P LBS                 Y IN",
    "              1                0.00000              0.00000 ",
    "              2                50.0000              1.00000 ",
    "",
    "        CURVE       2      DISTANCE FROM ORIGIN (X-COORD.)      50.0000 FT",
    " ",
    "            POINT             P LBS                 Y IN",
    "              1                0.00000              0.00000 ",
    "              2                500.000              1.00000 ",
    "",
    "",
    "",
    "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ",
    "",
    "     USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES",
    "",
    "       NUM OF CURVES  2",
    "",
    "        CURVE  1          NUM OF POINTS  3",
    "",
    "       DISPLACEMENT, IN       AXIAL LOAD,LBS",
    "              -0.50000             -20000.0 ",
    "               0.00000              0.00000 ",
    "               0.50000              50000.0 ",
    "",
    "        CURVE  2          NUM OF POINTS  2",
    "",
    "       DISPLACEMENT, IN       AXIAL LOAD,LBS",
    "               0.00000              0.00000 ",
    "               1.00000              80000.0 ",
    // The curve generated for property 1 (pile 2, selector 0): the layout
    // of its block; its numbers are a regression snapshot of this engine's
    // output (the generator's values are checked by hand and closed forms
    // in tests/pile/head_curves_test.cpp).
    "",
    "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ",
    "",
    "       NUM OF CURVES  1",
    "",
    "        CURVE  1          NUM OF POINTS 19",
    "",
    "       DISPLACEMENT, IN       AXIAL LOAD,LBS",
    "              -2.04256         -1.42831E+05 ",
    "              -1.04256         -1.42831E+05 ",
    "              -0.54256         -1.42831E+05 ",
    "              -0.14482         -1.49493E+05 ",
    "            -0.0922121         -1.45297E+05 ",
    "            -0.0194665             -36289.6 ",
    "          -9.66358E-03             -17622.7 ",
    "          -1.93272E-03             -3524.55 ",
    "          -1.93272E-04             -352.455 ",
    "               0.00000              0.00000 ",
    "           1.93410E-04              352.808 ",
    "           1.93410E-03              3528.08 ",
    "           9.67052E-03              17640.4 ",
    "             0.0194808              36327.0 ",
    "             0.0922707          1.45406E+05 ",
    "               0.14493          1.49681E+05 ",
    "               0.54296          1.43558E+05 ",
    "               1.04314          1.43864E+05 ",
    "               2.04338          1.44296E+05 ",
    "",
    "",
    "",
    "     * TABLE J *   MOMENT CURVATURE SETS    ",
    "",
    "",
    "       USER DEFINED MOMENT CURVATURE",
    "",
    "       NUM OF SETS :  1",
    "",
    "",
    "       CURVE SET  1          NUM OF CURVES  2",
    "",
    "",
    "        CURVE  1              AXIAL LOAD     0.000E+00 LBS",
    "",
    "            POINT         MOMENT             CURVATURE",
    "                          LBS-IN             RADIAN/IN",
    "              1                0.00000              0.00000 ",
    "              2            2.00000E+06          1.00000E-04 ",
    "              3            3.00000E+06          1.00000E-03 ",
    "",
    "        CURVE  2              AXIAL LOAD     0.500E+06 LBS",
    "",
    "            POINT         MOMENT             CURVATURE",
    "                          LBS-IN             RADIAN/IN",
    "              1                0.00000              0.00000 ",
    "              2            2.50000E+06          1.00000E-04 ",
    "              3            3.50000E+06          1.00000E-03 ",
    "",
    "",
    "",
    "     * TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ",
    "",
    "       NUM OF SETS :  2",
    "",
    "          SET  1          NUM OF POINTS  3",
    "",
    "                 DEPTH,FT          P-FACTOR             Y-FACTOR   ",
    "                0.00000              0.50000              0.60000 ",
    "                5.00000              0.80000              0.90000 ",
    "                10.0000              1.00000              1.00000 ",
    "",
    "          SET  2          NUM OF POINTS  5",
    "",
    "                 DEPTH,FT          P-FACTOR             Y-FACTOR   ",
    "                0.00000              1.00000              1.00000 ",
    "                1.00000              0.90000              0.95000 ",
    "                2.00000              0.85000              0.90000 ",
    "                3.00000              0.80000              0.85000 ",
    "                100.000              1.00000              1.00000 ",
    "",
    "",
    "",
    "     * TABLE J2 *  SOIL MOVEMENT DATA       ",
    "            POINT         DEPTH             MOVE Y-DIR",
    "                            FT                  IN",
    "              1                0.00000              1.00000 ",
    "              2                10.0000              0.00000 ",
                                      }));
}

// SI units, three dimensions: the torque curves and the Z column of the
// soil movement; no print requests, user p-y curves or depth factors.
TEST_F(EchoCurves, ThreeDimensionalTablesInFull) {
  // A nonzero status here means the fixture itself no longer passes the reference checks, which is
  // a different failure from a changed layout.
  ASSERT_EQ(echoCurves(test::inputFixture("echo_curves_3d.inp")), 0) << runMessage();
  // The comparison starts at TABLE H, so what stands before it is not looked at here. In the
  // generated torque curve the rows mirror each other about the zero in row 10, for example
  // -0.18769 with -358.055 against 0.18769 with 358.055. The generated axial curve has no such
  // symmetry, so its two halves have to be updated separately.
  EXPECT_EQ(echoFrom(kTableH), lines({
    "",
    "",
    "",
    "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ",
    "",
    "     USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES",
    "",
    "       NUM OF CURVES  1",
    "",
    "        CURVE  1          NUM OF POINTS  2",
    "",
    "       DISPLACEMENT,  M       AXIAL LOAD, KN",
    "               0.00000              0.00000 ",
    "             0.0250000              1500.00 ",
    // The curves generated for property 1 (pile 2, selectors 0): the
    // layout of their blocks; the numbers are a regression snapshot of this
    // engine's output (checked by hand and closed forms in
    // tests/pile/head_curves_test.cpp).
    "",
    "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ",
    "",
    "       NUM OF CURVES  1",
    "",
    "        CURVE  1          NUM OF POINTS 19",
    "",
    "       DISPLACEMENT,  M       AXIAL LOAD, KN",
    "            -0.0531532             -1172.15 ",
    "            -0.0275756             -1087.05 ",
    "            -0.0147866             -1044.45 ",
    "          -3.78446E-03             -641.276 ",
    "          -2.11350E-03             -442.667 ",
    "          -4.95965E-04             -132.678 ",
    "          -2.50979E-04             -69.5245 ",
    "          -5.02675E-05             -13.9344 ",
    "          -5.10752E-06             -1.42657 ",
    "               0.00000              0.00000 ",
    "           3.33562E-05              13.0165 ",
    "           9.24174E-05              31.2278 ",
    "           3.54633E-04              111.331 ",
    "           6.21455E-04              181.498 ",
    "           2.31123E-03              513.856 ",
    "           4.02360E-03              724.423 ",
    "             0.0151696              1171.70 ",
    "             0.0280467              1243.59 ",
    "             0.0537151              1358.83 ",
    "",
    "",
    "",
    "     * TABLE I *   TORS. MOM. VS ANGLE ROT. ",
    "",
    "     USER DEFINED TORQUE-ROTATION CURVE",
    "",
    "       NUM OF CURVES  2",
    "",
    "        CURVE  1          NUM OF POINTS  2",
    "",
    "         ROT. ANGLE,Rad.     TORS.MOMEN, KN- M",
    "               0.00000              0.00000 ",
    "             0.0500000              200.000 ",
    "",
    "        CURVE  2          NUM OF POINTS  3",
    "",
    "         ROT. ANGLE,Rad.     TORS.MOMEN, KN- M",
    "               0.00000              0.00000 ",
    "           1.00000E-02              300.000 ",
    "               0.20000              450.000 ",
    "",
    "     TORQUE-ROTATION CURVES GENERATED INTERNALLY ",
    "",
    "       NUM OF CURVES  1",
    "",
    "        CURVE  1          NUM OF POINTS 19",
    "",
    "         ROT. ANGLE,Rad.     TORS.MOMEN, KN- M",
    "              -0.18769             -358.055 ",
    "              -0.10281             -332.000 ",
    "            -0.0603766             -318.972 ",
    "            -0.0199239             -205.838 ",
    "            -0.0122587             -148.342 ",
    "          -3.30716E-03             -48.4995 ",
    "          -1.71453E-03             -26.0589 ",
    "          -3.44292E-04             -5.28733 ",
    "          -3.44292E-05             -0.52873 ",
    "               0.00000              0.00000 ",
    "           3.44292E-05              0.52873 ",
    "           3.44292E-04              5.28733 ",
    "           1.71453E-03              26.0589 ",
    "           3.30716E-03              48.4995 ",
    "             0.0122587              148.342 ",
    "             0.0199239              205.838 ",
    "             0.0603766              318.972 ",
    "               0.10281              332.000 ",
    "               0.18769              358.055 ",
    "",
    "",
    "",
    "     * TABLE J *   MOMENT CURVATURE SETS    ",
    "",
    "",
    "       USER DEFINED MOMENT CURVATURE",
    "",
    "       NUM OF SETS :  1",
    "",
    "",
    "       CURVE SET  1          NUM OF CURVES  1",
    "",
    "",
    "        CURVE  1              AXIAL LOAD     0.100E+04  KN",
    "",
    "            POINT         MOMENT             CURVATURE",
    "                           KN- M             RADIAN/ M",
    "              1                0.00000              0.00000 ",
    "              2                500.000          2.00000E-03 ",
    "              3                800.000            0.0200000 ",
    "",
    "",
    "",
    "     * TABLE J2 *  SOIL MOVEMENT DATA       ",
    "            POINT         DEPTH             MOVE Y-DIR             MOVE Z-DIR",
    "                             M                   M                   M",
    "              1                0.00000            0.0500000           -0.0200000 ",
    "              2                6.00000              0.00000              0.00000 ",
                               }));
}

// One job built from the empty one: its option record is replaced, its sections are appended, and
// all of the echo from the marker to the end must equal `expected`.
struct OmittedCase {
  // Becomes the suffix of the test name, for which GoogleTest accepts letters, digits and
  // underscores only, and no duplicates within the suite.
  const char* name;
  // The complete record of 16 integers. The second is the number of dimensions; of the switches,
  // the 5th stands for user p-y curves, the 6th for axial curves, the 7th for torque curves, the
  // 9th for moment-curvature sets, the 11th for print requests, the 13th for depth factors and the
  // 14th for soil movement.
  const char* options;
  // Must agree with the switches in `options`: a section for every one that is on, in input order,
  // with a count of 0 where the section is to be empty. The cases with all switches off pass an
  // empty text.
  const char* sections;  // the optional sections after the soil layers
  // Where the comparison begins: at the print requests if the case switches them on, otherwise at
  // TABLE H, which is printed in every case.
  const char* marker;
  std::string expected;
};

// EchoCurves is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second ::testing::Test base.
class EchoCurvesOmitted : public EchoCurves, public ::testing::WithParamInterface<OmittedCase> {};

// Sections that are switched on but empty print their titles only, or
// nothing at all; TABLE H is always there, TABLE I in three dimensions.
TEST_P(EchoCurvesOmitted, PrintOnlyWhatTheJobHolds) {
  const auto& c = GetParam();
  // The text replaced is the whole option record of the empty job, so it has to be kept in step
  // with kEmptyJob.
  std::string input = replaced(test::kEmptyJob, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", c.options);
  // The sections can simply be appended, because they follow the soil layers, with which the empty
  // job ends.
  ASSERT_EQ(echoCurves(input + c.sections), 0) << runMessage();
  // Equality up to the end of the file is what proves a table absent. In the first case the title
  // of TABLE H must follow the empty request block directly, which leaves no room for a TABLE G.
  EXPECT_EQ(echoFrom(c.marker), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EchoLayouts, EchoCurvesOmitted,
    ::testing::Values(
        // No requests: the title of the block only.  No p-y sets: no
        // TABLE G.  No axial option: TABLE H with its title only.  Torque
        // curves in two dimensions: no TABLE I.  No depth-factor sets: the
        // title of TABLE J1.  No soil-movement points: the title and the
        // heading of TABLE J2.
        OmittedCase{"EmptySectionsInTwoDimensions", "1 2 0 0 1 0 1 0 0 0 1 0 1 1 0 0",
                    "P-Y PRINT REQUESTS\n0\nUSER P-Y CURVES\n0\nTORQUE-ROTATION CURVES\n1\n1 2\n0.0 0.0\n5.0 0.1\n"
                    "REDUCTION FACTORS ALONG DEPTH\n0\nSOIL MOVEMENT\n0\n",
                    kPrintRequests,
                    lines({"", "", "     * DATA TO PRINT GENERATED P-Y CURVES *", "", "", "",
                           "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ", "", "", "",
                           "     * TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ", "", "", "",
                           "     * TABLE J2 *  SOIL MOVEMENT DATA       ",
                           "            POINT         DEPTH             MOVE Y-DIR",
                           "                            FT                  IN"})},
        // Axial and torque options without curves and moment-curvature
        // sets without a set: the three titles.
        OmittedCase{"EmptySectionsInThreeDimensions", "1 3 0 0 0 1 1 0 1 0 0 0 0 0 0 0",
                    "AXIAL LOAD-DISPLACEMENT CURVES\n0\nTORQUE-ROTATION CURVES\n0\nMOMENT-CURVATURE SETS\n0\n",
                    kTableH,
                    lines({"", "", "", "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ", "", "", "",
                           "     * TABLE I *   TORS. MOM. VS ANGLE ROT. ", "", "", "",
                           "     * TABLE J *   MOMENT CURVATURE SETS    "})},
        // Every option off: TABLE H alone in two dimensions, with TABLE I
        // in three.
        OmittedCase{"EverySectionOffInTwoDimensions", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "", kTableH,
                    lines({"", "", "", "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT "})},
        OmittedCase{"EverySectionOffInThreeDimensions", "3 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "", kTableH,
                    lines({"", "", "", "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ", "", "", "",
                           "     * TABLE I *   TORS. MOM. VS ANGLE ROT. "})}),
    [](const ::testing::TestParamInfo<OmittedCase>& p) { return std::string(p.param.name); });

// The X of a user p-y curve in PRTREAL(10, 5), in feet: the exponent form
// 1P,E10.5 needs 11 columns, so a value in that form keeps the column with
// fewer digits (the fields are those of gfortran's 1P,E10.4 and 1P,E10.3);
// a value of the fixed form is unchanged.
struct CurveDepthCase {
  // Used as the test name suffix and, through PrintTo, as the printed form of the parameter.
  const char* name;
  // The negative value goes to curve 1 and the others to curve 2. Curve 1 lies at 0, so a negative
  // X on curve 2 would break the rule of increasing depth and end the run with a data error before
  // the format could be checked.
  const char* comment;  // the curve's X record in the fixture
  // Written to the input as it stands, in inches; the table shows a twelfth of it. So 0.1 gives
  // 8.3333E-03 FT and 1.2E7 gives 1.0000E+06 FT.
  const char* inches;
  // The complete line without its line feeds, which the test adds on both sides.
  const char* line;     // the curve's line in TABLE G
};

// GoogleTest finds this by the argument's type. Without it the parameter would be shown as raw
// bytes, which here are pointers and can differ from run to run.
void PrintTo(const CurveDepthCase& c, std::ostream* os) { *os << c.name; }

// Built like EchoCurvesOmitted, but each case changes a single record of the full two-dimensional
// fixture, so the curve lines are tested among real neighbours.
class EchoCurveDepth : public EchoCurves, public ::testing::WithParamInterface<CurveDepthCase> {};

TEST_P(EchoCurveDepth, IsPrintedInItsColumn) {
  const auto& c = GetParam();
  // The run must succeed first: a depth out of order would also leave the wanted line in TABLE G,
  // but with a data error behind it.
  ASSERT_EQ(echoCurves(twoD(c.comment, c.inches)), 0) << runMessage();
  // Starting at TABLE G keeps the block of print requests, which shows depths in feet too, out of
  // both searches.
  const std::string table = echoFrom("\n\n\n     * TABLE G *");
  // The line feeds on both sides make this a match of the whole line, so an extra digit, a shifted
  // column or trailing text fails.
  EXPECT_NE(table.find("\n" + std::string(c.line) + "\n"), std::string::npos) << table;
  // Fortran fills a field with asterisks when the number does not fit. Ten of them are the width
  // of this column, and the search covers the later tables as well.
  EXPECT_EQ(table.find("**********"), std::string::npos) << table;
}

// In ten columns 8.3333E-03 just fits with five digits. Its negative would need eleven, so a digit
// is given up and -8.333E-03 is printed. A tenth of a foot is large enough for the fixed form,
// 0.1000000, whereas a hundredth already takes the exponent form.
INSTANTIATE_TEST_SUITE_P(
    EchoLayouts, EchoCurveDepth,
    ::testing::Values(
        CurveDepthCase{"TenthOfAnInch", "set 1 curve 2 X", "0.1",
                       "        CURVE       2      DISTANCE FROM ORIGIN (X-COORD.)   8.3333E-03 FT"},
        CurveDepthCase{"TwelveHundredthsOfAnInch", "set 1 curve 2 X", "0.12",
                       "        CURVE       2      DISTANCE FROM ORIGIN (X-COORD.)   1.0000E-02 FT"},
        CurveDepthCase{"NegativeTenthOfAnInch", "set 1 curve 1 X", "-0.1",
                       "        CURVE       1      DISTANCE FROM ORIGIN (X-COORD.)   -8.333E-03 FT"},
        CurveDepthCase{"TenthOfAFoot", "set 1 curve 2 X", "1.2",
                       "        CURVE       2      DISTANCE FROM ORIGIN (X-COORD.)    0.1000000 FT"},
        CurveDepthCase{"MillionFeet", "set 1 curve 2 X", "1.2E7",
                       "        CURVE       2      DISTANCE FROM ORIGIN (X-COORD.)   1.0000E+06 FT"}),
    [](const ::testing::TestParamInfo<CurveDepthCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Working copies and selectors.

// A point is read with the resistance, load, torque or moment first; the
// copies file each value under its meaning.
TEST_F(EchoCurves, TwoDimensionalCopies) {
  // The copies are read after the run has ended, which works because the job object belongs to the
  // fixture and outlives echoCurves.
  ASSERT_EQ(echoCurves(test::inputFixture("echo_curves_2d.inp")), 0) << runMessage();
  const auto& C = job->curves;
  EXPECT_EQ(C.NPYSET, 2);
  // Column 21 of PYCN holds the number of curves in the set, while the lower columns hold the
  // number of points of each curve. Set 1 has two curves, the first with two points and the second
  // with three.
  EXPECT_EQ(C.PYCN(1, 21), 2);
  EXPECT_EQ(C.PYCN(1, 1), 2);
  EXPECT_EQ(C.PYCN(1, 2), 3);
  // Point 0 of PYCY is not a deflection but the depth of the curve, and it stays in inches: 120.0
  // here against 10.0000 FT in the echo. The points proper start at 1.
  EXPECT_EQ(C.PYCY(1, 2, 0), 120.0);
  // The indices are set, curve and point. Both values of a point are checked, since a swap of
  // resistance and deflection would still leave the counts right.
  EXPECT_EQ(C.PYCP(1, 2, 2), 200.0);
  EXPECT_EQ(C.PYCY(1, 2, 2), 0.5);
  EXPECT_EQ(C.PYCP(1, 2, 3), 300.0);
  EXPECT_EQ(C.PYCY(1, 2, 3), 2.0);
  // The last curve of the last set, to show that set and curve index are not interchanged: 600.0
  // inches, echoed as 50.0000 FT.
  EXPECT_EQ(C.PYCY(2, 2, 0), 600.0);
  EXPECT_EQ(C.PYCP(2, 1, 2), 50.0);

  // Counts the user's curves alone. The same run also generates one curve for property 1, which
  // the echo lists in a block of its own and which must not raise this number.
  EXPECT_EQ(C.NAXCRV, 2);
  EXPECT_EQ(C.NAXPT(1), 3);
  EXPECT_EQ(C.NAXPT(2), 2);
  // The record has the load first, so taking its two numbers in the order of the table headings
  // would put -0.5 here and -20000.0 into AXDISP.
  EXPECT_EQ(C.AXLOAD(1, 1), -20000.0);
  EXPECT_EQ(C.AXDISP(1, 1), -0.5);
  EXPECT_EQ(C.AXLOAD(2, 2), 80000.0);
  EXPECT_EQ(C.AXDISP(2, 2), 1.0);

  // One set with two curves. MPNC is indexed by set, MPNP by set and curve, and the moments and
  // curvatures by set, curve and point.
  EXPECT_EQ(C.NMPSET, 1);
  EXPECT_EQ(C.MPNC(1), 2);
  EXPECT_EQ(C.MPAXL(1, 1), 0.0);
  // The axial load belongs to the curve as a whole, so it has no point index. The echo prints this
  // one as 0.500E+06 LBS.
  EXPECT_EQ(C.MPAXL(1, 2), 500000.0);
  EXPECT_EQ(C.MPNP(1, 2), 3);
  EXPECT_EQ(C.MPMOM(1, 2, 3), 3500000.0);
  EXPECT_EQ(C.MPCUR(1, 2, 3), 0.001);

  // Two dimensions: no torque curves, whatever the input holds.
  EXPECT_EQ(C.NTQCRV, 0);
}

// Curve 2 is checked at its third point and curve 1 at its second, so the different lengths of the
// two curves show up an index mix-up between curve and point.
TEST_F(EchoCurves, ThreeDimensionalTorqueCopies) {
  ASSERT_EQ(echoCurves(test::inputFixture("echo_curves_3d.inp")), 0) << runMessage();
  const auto& C = job->curves;
  EXPECT_EQ(C.NTQCRV, 2);
  EXPECT_EQ(C.NTQPT(1), 2);
  EXPECT_EQ(C.NTQPT(2), 3);
  // The torque comes first in the record and the rotation second, as with the load and
  // displacement of the axial curves.
  EXPECT_EQ(C.TQTOR(2, 3), 450.0);
  EXPECT_EQ(C.TQROT(2, 3), 0.2);
  EXPECT_EQ(C.TQTOR(1, 2), 200.0);
  EXPECT_EQ(C.TQROT(1, 2), 0.05);
  // The option of the user p-y curves is off: nothing copied.
  EXPECT_EQ(C.NPYSET, 0);
}

// A two-dimensional job with the torque option: neither TABLE I nor a copy.
TEST_F(EchoCurves, TorqueCurvesOfATwoDimensionalJobAreNotCopied) {
  // Only the seventh integer changes, from 0 to 1, and a filled section goes with it. The reader
  // thus does meet a torque curve, and its second point is nonzero in both values, so a copy made
  // by mistake could not pass for an empty table.
  std::string input = replaced(test::kEmptyJob, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "1 2 0 0 0 0 1 0 0 0 0 0 0 0 0 0");
  ASSERT_EQ(echoCurves(input + "TORQUE-ROTATION CURVES\n1\n1 2\n0.0 0.0\n5.0 0.1\n"), 0) << runMessage();
  EXPECT_EQ(job->curves.NTQCRV, 0);
  // The points are checked besides the curve count, because a copy could fill them and still leave
  // the count at 0.
  EXPECT_EQ(job->curves.NTQPT(1), 0);
  EXPECT_EQ(job->curves.TQTOR(1, 2), 0.0);
}

// A selector names a user curve by a positive number and the generated
// curve of a property by its negative.
TEST(CurveSelectors, NameUserAndGeneratedCurves) {
  // Just the entries that are read below are set, each to a different number, so a selector that
  // reaches the wrong table, row or point cannot give the right answer by chance.
  auto C = std::make_unique<model::CurveTables>();
  C->NAXPT(2) = 3;
  C->AXDISP(2, 1) = -0.5;
  C->AXLOAD(2, 3) = 7.0;
  // The tables with a G at the end of their names hold the generated curves, and their row is the
  // number of the pile property: row 4 is what selector -4 reaches.
  C->NAXPTG(4) = 19;
  C->AXDISPG(4, 10) = 0.25;
  C->AXLOADG(4, 19) = 9.0;
  C->NTQPT(1) = 2;
  C->TQROT(1, 2) = 0.01;
  C->NTQPTG(3) = 5;
  C->TQTORG(3, 5) = 11.0;

  // Points count from 1. For an axial curve x is the displacement and value the load.
  const auto user = model::axialCurve(*C, 2);
  EXPECT_EQ(user.points(), 3);
  EXPECT_EQ(user.x(1), -0.5);
  EXPECT_EQ(user.value(3), 7.0);
  // The minus sign picks the generated tables and the magnitude picks the row, so -4 must not end
  // up in row 4 of the user tables, which is left unset here.
  const auto generated = model::axialCurve(*C, -4);
  EXPECT_EQ(generated.points(), 19);
  EXPECT_EQ(generated.x(10), 0.25);
  EXPECT_EQ(generated.value(19), 9.0);
  // The same rule for torsion, where x is the rotation and value the torque.
  EXPECT_EQ(model::torsionCurve(*C, 1).points(), 2);
  EXPECT_EQ(model::torsionCurve(*C, 1).x(2), 0.01);
  EXPECT_EQ(model::torsionCurve(*C, -3).points(), 5);
  EXPECT_EQ(model::torsionCurve(*C, -3).value(5), 11.0);

  EXPECT_EQ(model::userPySet(3), 3);
  // For p-y sets the sign does not choose a table, the magnitude alone counts. A job with a
  // negative set value is run in UserCurveLayerWithANegativeSetValue below.
  EXPECT_EQ(model::userPySet(-3), 3);
  // Zero stays zero and names no set, which is an error for a pile that reaches a layer of user
  // p-y curves.
  EXPECT_EQ(model::userPySet(0), 0);
}

// ---------------------------------------------------------------------------
// References the analysis can use.

struct AcceptedCase {
  const char* name;
  // A function and not a finished text: the fixture file is then read, and the EXPECTs in
  // withoutSection are evaluated, inside the running test and not while the cases are being
  // registered. The lambdas must stay without captures to convert to this pointer.
  std::string (*input)();
};

// These cases guard the checks against being too strict. Each comes close to a fault of the suite
// after it and must still end with status 0.
class EchoCurvesAccepted : public EchoCurves, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(EchoCurvesAccepted, EndTheEchoWithoutError) {
  // The status is the whole result here; the tables themselves are covered by the layout tests.
  EXPECT_EQ(echoCurves(GetParam().input()), 0) << runMessage();
}

// Of a two-dimensional pile's six integers the fourth names the p-y set, the fifth the axial curve
// and the sixth the factor set. In "2 1 1 2 -1 2" pile 3 therefore asks for the generated curve of
// property 1, which exists because pile 2 has a 0 in the fifth place.
INSTANTIATE_TEST_SUITE_P(
    EchoReferences, EchoCurvesAccepted,
    ::testing::Values(
        // Property 1's curve is generated for pile 2, whose selector is 0.
        AcceptedCase{"GeneratedCurveOfAPropertyWithAZeroSelector",
                     [] { return twoD("pile 3 integers", "2 1 1 2 -1 2"); }},
        // Depth factors off: the R-F-L SET values are not used.
        AcceptedCase{"DepthFactorsOff",
                     [] {
                       // The 13th integer switches the depth factors off, and their section goes
                       // with it, as switch and section must agree. Pile 3 still names factor set
                       // 2, which has to be ignored now.
                       return withoutSection(twoD("options", "1 2 0 0 1 1 0 0 1 0 1 0 0 1 0 0"),
                                             "REDUCTION FACTORS ALONG DEPTH", "SOIL MOVEMENT");
                     }},
        // User p-y curves off: the P-Y CURVE values are not used.
        AcceptedCase{"UserPyCurvesOff",
                     [] {
                       // Here the fifth integer is off. Piles 1 and 3 keep their set numbers,
                       // which does no harm as long as the single layer is soft clay;
                       // UserCurveLayerWithoutUserCurves has the same options with a user-curve
                       // layer and fails.
                       return withoutSection(twoD("options", "1 2 0 0 0 1 0 0 1 0 1 0 1 1 0 0"), "USER P-Y CURVES",
                                             "AXIAL LOAD-DISPLACEMENT CURVES");
                     }},
        // A layer of user p-y curves whose top lies at the tips of the
        // piles holds no node but the tips, which take no curve.
        AcceptedCase{"UserCurveLayerAtTheTips",
                     [] {
                       // Layer 1 is shortened from 720 to 600 inches to make room for a second one
                       // from 600 to 720, so the soil still reaches the same depth without a gap.
                       // The count of layers has to rise to 2 with it.
                       const std::string in = withValues(twoD("one layer", "2"), "layer 1 top and bottom", "0.0 600.0");
                       // The last record of layer 1 is replaced by itself followed by the new
                       // layer, which amounts to an insertion behind it. The new layer has soil
                       // type 5, the user p-y curves, and no parameter records.
                       return replaced(in, "0.0289 5.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0  layer 1 bottom values\n",
                                       "0.0289 5.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0  layer 1 bottom values\n"
                                       "2 5  layer 2 - user p-y curves\n600.0 720.0  layer 2 top and bottom\n"
                                       "0 0  no parameter records\n");
                     }},
        // Within a layer of user p-y curves the magnitude of a negative
        // value names the set.
        AcceptedCase{"UserCurveLayerWithANegativeSetValue",
                     [] {
                       // Two records change: the layer becomes type 5 and pile 2 gets -2 in the
                       // fourth place, which has to be taken as set 2. Without that second edit
                       // the job is the fault UserCurveLayerWithoutASet.
                       return withValues(twoD("layer 1 - soft clay", "1 5"), "pile 2 integers", "2 1 1 -2 0 0");
                     }}),
    [](const ::testing::TestParamInfo<AcceptedCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// References the analysis cannot use: the run ends with a fatal data error
// once the table has been echoed.

class EchoCurvesFaults : public EchoCurves, public ::testing::WithParamInterface<test::DataFault> {};

// A case must both leave the data error status and stop the echo at the right place, so a check
// that fires too early or too late fails although its message is right.
TEST_P(EchoCurvesFaults, EndTheRunWithADataError) {
  const auto& f = GetParam();
  // Runs the job, and so has to come before the message and the echo are examined.
  EXPECT_EQ(echoCurves(f.input()), status::DATA_ERROR);
  expectFaultMessageAndLastEcho(f);
}

// Last lines of the tables of the two-dimensional fixture.
constexpr const char* kLastRequest = "            2               1                 5.00000 ";
// End of set 2, curve 2. A fault of set 1 is expected behind this line too, because the references
// are checked after the whole table has been printed.
constexpr const char* kLastOfG = "              2                500.000              1.00000 ";
// End of the user's curves. In a good run the block of generated curves follows, so a fault with
// this last line must have stopped the run before that block was printed.
constexpr const char* kLastOfH = "               1.00000              80000.0 ";
// Point 3 of curve 2 in the only set of the two-dimensional fixture.
constexpr const char* kLastOfJ = "              3            3.50000E+06          1.00000E-03 ";
// The fifth point of set 2, which is the longer of the two factor sets.
constexpr const char* kLastOfJ1 = "                100.000              1.00000              1.00000 ";
// and of TABLE I of the three-dimensional fixture.
constexpr const char* kLastOfI = "               0.20000              450.000 ";

// The four records of a whole curve, exactly as in the fixture. They are taken out when the count
// of set 2 is lowered to one curve.
constexpr const char* kSetCurveTwo =
    "600.0  set 2 curve 2 X\n2  set 2 curve 2 points\n0.0 0.0  set 2 curve 2 point 1\n500.0 1.0  set 2 curve 2 point 2\n";
// In spite of its name this is the soil that is there: the fixture's single layer, which the tests
// find by this text and replace by a count of 0. It must follow any edit of the fixture's soil
// section.
constexpr const char* kNoSoil =
    "1  one layer\n1 1  layer 1 - soft clay\n0.0 720.0  layer 1 top and bottom\n2 9  two records of nine values\n"
    "0.0289 3.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0  layer 1 top values\n"
    "0.0289 5.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0  layer 1 bottom values\n";
// The counterpart in the three-dimensional fixture, with one layer of sand from 0 to 25.
constexpr const char* kNoSoil3D =
    "1  one layer\n1 4  layer 1 - sand\n0.0 25.0  layer 1 top and bottom\n2 9  two records of nine values\n"
    "9.5 0.0 32.0 16300.0 0.0 0.0 0.0 0.0 0.0  layer 1 top values\n"
    "9.5 0.0 34.0 16300.0 0.0 0.0 0.0 0.0 0.0  layer 1 bottom values\n";

// The cases follow the order of the tables, each with the two parts of its message and the last
// line of its echo. Those on increasing values use ties and not reversals: curve 2 at 0.0 like
// curve 1, or a deflection of 0.5 at point 3 as at point 2. Equal neighbours must be refused as
// well, and a check loosened to "not less" would fail here.
INSTANTIATE_TEST_SUITE_P(
    EchoReferences, EchoCurvesFaults,
    ::testing::Values(
        // p-y print requests
        test::DataFault{"PrintRequestBeyondThePiles", [] { return twoD("request 1 pile and depth", "4 24.0"); },
                        "P-Y PRINT REQUEST 1 REFERS TO PILE GROUP 4",
                        "DATA TO PRINT GENERATED P-Y CURVES: ONLY PILES 1 TO 3 ARE GIVEN", kLastRequest},
        test::DataFault{"PrintRequestOfPileZero", [] { return twoD("request 2 pile and depth", "0 60.0"); },
                        "P-Y PRINT REQUEST 2 REFERS TO PILE GROUP 0",
                        "DATA TO PRINT GENERATED P-Y CURVES: ONLY PILES 1 TO 3 ARE GIVEN",
                        "            2               0                 5.00000 "},
        // TABLE G
        test::DataFault{"PySetBeyondTheTable", [] { return twoD("pile 3 integers", "2 1 1 3 2 2"); },
                        "PILE 3 REFERS TO USER P-Y CURVE SET 3",
                        "TABLE D, PILE GROUP: ONLY USER P-Y CURVE SETS 1 TO 2 ARE GIVEN", kLastOfG},
        test::DataFault{"PySetOfOneCurve",
                        [] { return without(twoD("set 2 - two curves", "2 1"), kSetCurveTwo); },
                        "PILE 3 USES USER P-Y CURVE SET 2, WHICH HAS 1 CURVE",
                        "TABLE G, INPUT P-Y CURVES: A SET NEEDS AT LEAST 2 CURVES",
                        "              2                50.0000              1.00000 "},
        test::DataFault{"PyCurveOfOnePoint",
                        [] {
                          // The count and the record go together, leaving curve 1 with its first
                          // point. The last line of the table is unchanged, since the edit is in
                          // set 1 and the table ends with set 2.
                          return without(twoD("set 1 curve 1 points", "1"), "100.0 0.5  set 1 curve 1 point 2\n");
                        },
                        "PILE 1 USES USER P-Y CURVE SET 1, WHOSE CURVE 1 HAS 1 POINT",
                        "TABLE G, INPUT P-Y CURVES: A CURVE NEEDS AT LEAST 2 POINTS", kLastOfG},
        test::DataFault{"PyCurvesNotInIncreasingDepth", [] { return twoD("set 1 curve 2 X", "0.0"); },
                        "PILE 1 USES USER P-Y CURVE SET 1, WHOSE CURVE 2 LIES AT 0.00000 FT, NOT BELOW CURVE 1",
                        "TABLE G, INPUT P-Y CURVES: THE CURVES OF A SET MUST FOLLOW IN INCREASING DEPTH", kLastOfG},
        test::DataFault{"PyDeflectionsNotIncreasing", [] { return twoD("set 1 curve 2 point 3", "300.0 0.5"); },
                        "PILE 1 USES USER P-Y CURVE SET 1, WHOSE CURVE 2 HAS Y = 0.50000 IN AT POINT 3, NOT MORE "
                        "THAN AT POINT 2",
                        "TABLE G, INPUT P-Y CURVES: THE DEFLECTIONS OF A CURVE MUST INCREASE FROM POINT TO POINT",
                        kLastOfG},
        test::DataFault{"UserCurveLayerWithoutASet", [] { return twoD("layer 1 - soft clay", "1 5"); },
                        "PILE 2 REACHES SOIL LAYER 1 OF USER P-Y CURVES AND NAMES NO USER P-Y CURVE SET",
                        "TABLE D, PILE GROUP: ONLY USER P-Y CURVE SETS 1 TO 2 ARE GIVEN", kLastOfG},
        test::DataFault{"UserCurveLayerWithoutUserCurves",
                        [] {
                          // Two edits are needed: layer 1 becomes type 5 and the fifth option is
                          // switched off. The message names pile 1, the first to reach the layer.
                          // No TABLE G is printed without the option, so the echo ends with the
                          // last print request.
                          const std::string in = withValues(twoD("layer 1 - soft clay", "1 5"), "options",
                                                            "1 2 0 0 0 1 0 0 1 0 1 0 1 1 0 0");
                          return withoutSection(in, "USER P-Y CURVES", "AXIAL LOAD-DISPLACEMENT CURVES");
                        },
                        "PILE 1 REACHES SOIL LAYER 1 OF USER P-Y CURVES AND REFERS TO USER P-Y CURVE SET 1",
                        "TABLE D, PILE GROUP: THE JOB HAS NO USER P-Y CURVE SETS", kLastRequest},
        // TABLE H
        test::DataFault{"AxialCurveBeyondTheTable", [] { return twoD("pile 3 integers", "2 1 1 2 3 2"); },
                        "PILE 3 REFERS TO USER AXIAL CURVE 3",
                        "TABLE D, PILE GROUP: ONLY USER AXIAL CURVES 1 TO 2 ARE GIVEN", kLastOfH},
        test::DataFault{"AxialCurveWithoutUserCurves",
                        [] {
                          // The sixth integer is off and the section is gone, but pile 1 still
                          // names curve 1. The title of TABLE H is printed even without curves,
                          // hence it is the last line expected.
                          const std::string in = twoD("options", "1 2 0 0 1 0 0 0 1 0 1 0 1 1 0 0");
                          return withoutSection(in, "AXIAL LOAD-DISPLACEMENT CURVES", "MOMENT-CURVATURE SETS");
                        },
                        "PILE 1 REFERS TO USER AXIAL CURVE 1", "TABLE D, PILE GROUP: THE JOB HAS NO USER AXIAL CURVES",
                        "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT "},
        test::DataFault{"AxialCurveOfOnePoint",
                        [] {
                          // In "2 1" the first number is the curve's own and the second its count
                          // of points. With the second point removed the table ends at the point
                          // 0.00000, 0.00000 of curve 2.
                          return without(twoD("axial curve 2 - two points", "2 1"),
                                         "80000.0 1.0  axial curve 2 point 2\n");
                        },
                        "PILE 3 USES USER AXIAL CURVE 2, WHICH HAS 1 POINT",
                        "TABLE H, AXIAL LOAD VS DISPLACEMENT: A CURVE NEEDS AT LEAST 2 POINTS",
                        "               0.00000              0.00000 "},
        test::DataFault{"AxialDisplacementsNotIncreasing", [] { return twoD("axial curve 1 point 3", "50000.0 0.0"); },
                        "PILE 1 USES USER AXIAL CURVE 1, WHOSE POINT 3 HAS DISPLACEMENT 0.00000 IN, NOT MORE THAN "
                        "POINT 2",
                        "TABLE H, AXIAL LOAD VS DISPLACEMENT: THE DISPLACEMENTS MUST INCREASE FROM POINT TO POINT",
                        kLastOfH},
        test::DataFault{"AxialCurveToGenerateWithoutSoil",
                        [] { return replaced(test::inputFixture("echo_curves_2d.inp"), kNoSoil, "0  no layers\n"); },
                        "PILE 2 HAS NO AXIAL CURVE (L-S CURVE = 0)",
                        "TABLE D, PILE GROUP: WITHOUT SOIL LAYERS NO AXIAL CURVE IS GENERATED, A PILE NEEDS A USER "
                        "CURVE",
                        kLastOfH},
        test::DataFault{"GeneratedAxialCurveOfAnotherProperty", [] { return twoD("pile 3 integers", "2 1 1 2 -2 2"); },
                        "PILE 3 REFERS TO THE GENERATED AXIAL CURVE OF PILE PROPERTY 2 (L-S CURVE = -2)",
                        "TABLE D, PILE GROUP: NONE IS GENERATED, NO PILE OF PROPERTY 2 HAS L-S CURVE 0", kLastOfH},
        // TABLE I
        test::DataFault{"TorqueCurveBeyondTheTable", [] { return threeD("pile 1 integers", "2 2 1 0 1 3 0 0"); },
                        "PILE 1 REFERS TO USER TORQUE CURVE 3",
                        "TABLE D, PILE GROUP: ONLY USER TORQUE CURVES 1 TO 2 ARE GIVEN", kLastOfI},
        test::DataFault{"TorqueRotationsNotIncreasing", [] { return threeD("torque curve 2 point 3", "450.0 0.01"); },
                        "PILE 1 USES USER TORQUE CURVE 2, WHOSE POINT 3 HAS ROTATION 1.00000E-02 RAD, NOT MORE THAN "
                        "POINT 2",
                        "TABLE I, TORS. MOM. VS ANGLE ROT.: THE ROTATIONS MUST INCREASE FROM POINT TO POINT",
                        "           1.00000E-02              450.000 "},
        test::DataFault{"TorqueCurveToGenerateWithoutSoil",
                        [] {
                          // Pile 2 has zeros for both curves in the fixture. It gets user axial
                          // curve 1 in the fifth place here, as the missing axial curve would
                          // otherwise be reported first and the torque check never reached. The 0
                          // in the sixth place asks for the generated torque curve, which needs
                          // soil.
                          const std::string in = threeD("pile 2 integers", "2 2 1 0 1 0 0 0");
                          return replaced(in, kNoSoil3D, "0  no layers\n");
                        },
                        "PILE 2 HAS NO TORQUE CURVE (T-R CURVE = 0)",
                        "TABLE D, PILE GROUP: WITHOUT SOIL LAYERS NO TORQUE CURVE IS GENERATED, A PILE NEEDS A USER "
                        "CURVE",
                        kLastOfI},
        // TABLE J
        test::DataFault{"MomentCurvatureSetBeyondTheTable",
                        [] { return twoD("property 1 section 1", "0.0 600.0 1 29000000.0 2 0"); },
                        "SECTION 1 OF PILE PROPERTY 1 REFERS TO MOMENT-CURVATURE SET 2",
                        "TABLE E, PILE SECTIONS: ONLY MOMENT-CURVATURE SET 1 IS GIVEN", kLastOfJ},
        test::DataFault{"MomentCurvatureSetOfTheSecondAxis",
                        [] { return threeD("property 1 section 1", "0.0 18.0 1 200000000.0 0 2"); },
                        "SECTION 1 OF PILE PROPERTY 1 REFERS TO MOMENT-CURVATURE SET 2 (SET NLEIz)",
                        "TABLE E, PILE SECTIONS: ONLY MOMENT-CURVATURE SET 1 IS GIVEN",
                        "              3                800.000            0.0200000 "},
        test::DataFault{"MomentCurvatureSetWithoutCurves",
                        [] {
                          // "1 0" is set 1 with no curves. All records of its two curves are then
                          // cut, from the axial load of the first up to the title of the next
                          // section.
                          const std::string in = twoD("moment-curvature set 1 - two curves", "1 0");
                          return withoutSection(in, "0.0  moment-curvature curve 1 axial load",
                                                "REDUCTION FACTORS ALONG DEPTH");
                        },
                        "SECTION 1 OF PILE PROPERTY 1 USES MOMENT-CURVATURE SET 1, WHICH HAS NO CURVES",
                        "TABLE J, MOMENT CURVATURE SETS: A SET NEEDS AT LEAST 1 CURVE", ""},
        test::DataFault{"MomentCurvatureCurveOfOnePoint",
                        [] {
                          // Curve 1 keeps one point, so both later records are taken out together.
                          const std::string in = threeD("moment-curvature curve 1 points", "1 1");
                          return without(in, "500.0 0.002  moment-curvature curve 1 point 2\n"
                                             "800.0 0.02  moment-curvature curve 1 point 3\n");
                        },
                        "SECTION 1 OF PILE PROPERTY 1 USES MOMENT-CURVATURE SET 1, WHOSE CURVE 1 HAS 1 POINT",
                        "TABLE J, MOMENT CURVATURE SETS: A CURVE NEEDS AT LEAST 2 POINTS",
                        "              1                0.00000              0.00000 "},
        test::DataFault{"MomentCurvatureCurvaturesNotIncreasing",
                        [] { return twoD("moment-curvature curve 2 point 3", "3500000.0 0.0001"); },
                        "SECTION 1 OF PILE PROPERTY 1 USES MOMENT-CURVATURE SET 1, WHOSE CURVE 2 HAS CURVATURE "
                        "1.00000E-04 AT POINT 3, NOT MORE THAN AT POINT 2",
                        "TABLE J, MOMENT CURVATURE SETS: THE CURVATURES MUST INCREASE FROM POINT TO POINT",
                        "              3            3.50000E+06          1.00000E-04 "},
        test::DataFault{"MomentCurvatureWithoutInitialStiffness",
                        [] {
                          // Point 1 moves to -0.0001 so that point 2 can have curvature 0.0 and
                          // still lie above it. The curvatures thus keep increasing, and only the
                          // separate rule that point 2 must be above 0 can refuse this curve.
                          const std::string in = twoD("moment-curvature curve 1 point 1", "0.0 -0.0001");
                          return withValues(in, "moment-curvature curve 1 point 2", "2000000.0 0.0");
                        },
                        "SECTION 1 OF PILE PROPERTY 1 USES MOMENT-CURVATURE SET 1, WHOSE CURVE 1 HAS CURVATURE "
                        "0.00000 AT POINT 2",
                        "TABLE J, MOMENT CURVATURE SETS: POINT 2 GIVES THE INITIAL STIFFNESS, ITS CURVATURE MUST BE "
                        "ABOVE 0",
                        kLastOfJ},
        // TABLES J1 and J2
        test::DataFault{"DepthFactorSetBeyondTheTable", [] { return twoD("pile 3 integers", "2 1 1 2 2 3"); },
                        "PILE 3 REFERS TO REDUCTION-FACTOR SET 3",
                        "TABLE D, PILE GROUP: ONLY REDUCTION-FACTOR SETS 1 TO 2 ARE GIVEN", kLastOfJ1},
        test::DataFault{"DepthFactorSetWithoutPoints",
                        [] {
                          // "2 0" leaves set 2 without points. The cut starts at the first of its
                          // five records and runs up to the next title, so the table ends with its
                          // column headings.
                          const std::string in = twoD("factor set 2 - five points", "2 0");
                          return withoutSection(in, "0.0 1.0 1.0  factor set 2 point 1", "SOIL MOVEMENT");
                        },
                        "PILE 3 USES REDUCTION-FACTOR SET 2, WHICH HAS NO POINTS",
                        "TABLE J1, REDUCTION FACTORS ALONG DEPTH: A SET NEEDS AT LEAST 1 POINT",
                        "                 DEPTH,FT          P-FACTOR             Y-FACTOR   "},
        test::DataFault{"SoilMovementAtOnePoint",
                        [] {
                          // One point is refused because it allows no interpolation over depth,
                          // while a count of 0 is accepted, as the first case of the omitted
                          // sections shows.
                          return without(twoD("two movement points", "1"), "120.0 0.0 0.0  movement point 2\n");
                        },
                        "SOIL MOVEMENT IS GIVEN AT 1 POINT",
                        "TABLE J2, SOIL MOVEMENT DATA: GIVE AT LEAST 2 POINTS, OR NONE",
                        "              1                0.00000              1.00000 "}),
    [](const ::testing::TestParamInfo<test::DataFault>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quorl::echo
