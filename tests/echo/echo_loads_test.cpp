// TABLE C of the echo: load cases with their loads, foundation-stiffness
// data and control parameters, the envelopes, the combinations and the
// sets of distributed load; the default load levels it stores; and the
// fatal data errors it ends the run with.
//
// The expected lines are composed field by field: blanks from the nX of
// each layout, texts as quoted, and every number in the width and form
// that its print rule gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "echo/echo.hpp"
#include "control/run.hpp"
#include "input/readinp.hpp"
#include "model/analysis_plan.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "support/fake_clock.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace quorl::echo {
namespace {

using test::readFile;
using Lines = std::vector<std::string>;

std::string sp(std::size_t n) { return std::string(n, ' '); }

std::string pad(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(n, s.size())));
  t.resize(n, ' ');
  return t;
}

std::string fixture(const char* name) {
  return readFile(std::filesystem::path(QUORL_TEST_DATA_DIR) / "inputs" / name);
}

Lines split(const std::string& text) {
  Lines out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

const std::string kTableC = "     * TABLE C *  LOAD AND CONTROL PARAMETERS";

// The control-parameter block of the fixtures: static loading, tolerances
// 0.5 and 0.25 (G12.5: " 0.50000    "), 100 iterations each, load factors
// 1.0 and 0.5; then the print-option line.
Lines controlBlock(const std::string& ULEN3, const std::string& printLine) {
  return {"",
          "",
          "     * THE LOADING IS STATIC *",
          "",
          "",
          "     * CONTROL PARAMETERS *",
          sp(9) + "TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   " + sp(4) + " = " + " 0.50000    ",
          sp(9) + "TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  " + sp(4) + " = " + " 0.25000    " + ULEN3,
          sp(9) + "MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =" + "      100",
          sp(9) + "MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =" + "      100",
          sp(9) + "FACTOR TO APPLY THE LOAD IN INCREMENTS" + sp(14) + " = " + "  1.0000    ",
          sp(9) + "MINIMUM FACTOR FOR LOAD INCREMENTS    " + sp(14) + " = " + " 0.50000    ",
          sp(9) + printLine};
}

class EchoLoads : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::WorkingDir cwd{dir.path()};
  test::FakeClock clock{{1000.0, 1000.0, 1000.35}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  std::int32_t status = 0;
  Lines table;  // the echo from the line after the TABLE C title

  // Reads the input and runs the echo; keeps the echo after the title.
  void echo(const std::string& input) {
    test::writeJob(dir.path(), "job", input);
    control::OPENFILES(*job, status);
    ASSERT_EQ(status, 0);
    input::READINP(*job, status);
    ASSERT_EQ(status, 0);
    ECHOINP(*job, status);
    job->io.flush(unit::ECHOFILE);
    const Lines all = split(readFile(dir / "job.echo"));
    const auto title = std::find(all.begin(), all.end(), kTableC);
    ASSERT_NE(title, all.end());
    table.assign(title + 1, all.end());
  }

  // Index of the n-th line equal to marker (from 1), or the size.
  std::size_t find(const std::string& marker, int n = 1) const {
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i] == marker && --n == 0) return i;
    return table.size();
  }
  // The lines from `back` lines before the n-th marker on, as many as
  // expected holds.
  Lines slice(const std::string& marker, std::size_t count, int n = 1, std::size_t back = 0) const {
    const std::size_t i = find(marker, n);
    if (i == table.size() || i < back) return {"<" + marker + "> not found"};
    const std::size_t first = i - back;
    const std::size_t last = std::min(table.size(), first + count);
    return Lines(table.begin() + static_cast<std::ptrdiff_t>(first), table.begin() + static_cast<std::ptrdiff_t>(last));
  }
};

// ---------------------------------------------------------------------------
// A three-dimensional job in SI units: the whole of TABLE C.

TEST_F(EchoLoads, ThreeDimensionalTableInFull) {
  echo(fixture("loads_3d.inp"));
  ASSERT_EQ(status, 0);
  const std::string KN = " KN", M3 = "  M";  // UFORCE3 and ULEN2 under A3
  const std::string KNM = " KN- M";              // UFORCE3, UDASH, ULEN2
  Lines expected = {
      "", "", "     ** LOAD CASES **", "",
      "", "     NUMBER OF LOAD CASES :    2",
      // case 1
      "", "", "     LOAD CASE    :     1",
      "     CASE NAME    : " + pad("OFFSET LOADS", 80),
      "     LOAD TYPE    : " + pad("Wind, WN", 32),
      "     SCALE FACTOR :       1.0000 ",
      "", "     * CONCENTRATED LOADS *", "",
      "    NL  VERT.LOAD HR.LOAD Y HR.LOAD Z  MOMENT X  MOMENT Y  MOMENT Z   COORD X   COORD Y   COORD Z",
      // the closing 3X of the last group writes nothing at the end of the record
      sp(7) + "     KN   " + "     KN   " + "     KN   " + "    KN- M " + "    KN- M " + "    KN- M " +
          "      M   " + "      M   " + "      M",
      // FY = 10 at (2, 0, 3); PRTREAL(10, 2) has a fixed form only for 10 < |x| < 100
      sp(2) + "   1" + " " + "      0.00" + "  1.00E+01" + "      0.00" + "      0.00" + "      0.00" + "      0.00" +
          "  2.00E+00" + "      0.00" + "  3.00E+00" + " ",
      // FX 11, FY 12, MZ 13, FZ 14, MY 15, MX 16 in the order X, Y, Z, MX, MY, MZ
      sp(2) + "   2" + " " + "      11.0" + "      12.0" + "      14.0" + "      16.0" + "      15.0" + "      13.0" +
          "      0.00" + "      0.00" + "      0.00" + " ",
      "", "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "", sp(11) + " VER.LOAD X," + KN + sp(5) + "HOR.LOAD Y," + KN + sp(5) + "HOR.LOAD Z," + KN,
      // (11, 10 + 12, 14)
      sp(8) + sp(11) + "11.0000" + sp(11) + "22.0000" + sp(11) + "14.0000" + " ",
      "", sp(11) + " MOMENT X," + KNM + sp(3) + " MOMENT Y," + KNM + sp(3) + " MOMENT Z," + KNM,
      // MX: 16 - 3*10 = -14; MY: 15; MZ: 13 + 2*10 = 33
      sp(8) + sp(10) + "-14.0000" + sp(11) + "15.0000" + sp(11) + "33.0000" + " ",
      "", "     * DISTRIBUTED LOADS *", "",
      "       NL    AXIS    INI_PILE  END_PILE  INC_PILE    SET_Y    FACTOR_Y     SET_Z    FACTOR_Z",
      sp(5) + "   1" + sp(3) + "GLOBAL" + "       1  " + "       4  " + "       1  " + sp(4) + sp(2) + "       1" +
          "        1.0000" + "       1" + "       -0.5000" + " ",
      // 14 values: two levels, then the parameters (total load, axial loads considered)
      "", "     * DATA FOR FOUNDATION STIFFNESS *",
      "", "     - CONSIDER AXIAL LOADS IN PILES",
      "", "     - BASED ON TOTAL APPLIED LOAD  ",
      "", "     * FOUNDATION STIFFNESS LOAD LEVELS *", "",
      "       NL       LOAD LEVEL",
      sp(5) + "   1" + sp(4) + "      0.25000" + " ",
      sp(5) + "   2" + sp(4) + "      0.75000" + " "};
  for (auto& l : controlBlock(M3, "PRINT RESULTS ONLY AT PILE CAP")) expected.push_back(l);
  const Lines case2 = {
      "", "", "     LOAD CASE    :     2",
      "     CASE NAME    : " + pad("POINT OF DEFINITION", 80),
      "     LOAD TYPE    : " + pad("Seismic, EQ", 32),
      "     SCALE FACTOR :       2.0000 ",
      "", "     * SPECIFIED DISPLACEMENTS/LOADS *", "",
      // codes 1 0 0 1 2 1 of the input DOFs X, Y, about Z, Z, about Y, about X;
      // the values as stored, not scaled
      "     - DOF 1 , " + std::string("     VERT. LOAD,") + KN + sp(5) + sp(5) + "      100.000" + " ",
      "     - DOF 2 , " + std::string("     HOR.DISP Y,") + M3 + sp(5) + sp(5) + "    0.0200000" + " ",
      "     - DOF 3 , " + std::string("     HOR.LOAD Z,") + KN + sp(5) + sp(5) + "      400.000" + " ",
      "     - DOF 4 , " + std::string("       MOMENT X,") + KNM + sp(2) + sp(2) + "      600.000" + " ",
      "     - DOF 5 , " + std::string("       MOMENT Y,") + KNM + sp(2) + sp(2) + "      500.000" + " ",
      "     - DOF 6 , " + std::string("     ROTATION Z,RAD") + sp(5) + sp(5) + "  3.00000E-03" + " ",
      "     - LOCATION" + sp(5) + "  COORD. X," + M3 + sp(5) + sp(5) + "      1.50000" + " ",
      "     - LOCATION" + sp(5) + "  COORD. Y," + M3 + sp(5) + sp(5) + "     -2.50000" + " ",
      "     - LOCATION" + sp(5) + "  COORD. Z," + M3 + sp(5) + sp(5) + "      0.50000" + " "};
  for (auto& l : case2) expected.push_back(l);
  for (auto& l : controlBlock(M3, "PRINT RESULTS ONLY AT PILE CAP")) expected.push_back(l);
  const Lines comb = {
      "", "", "", "     ** LOAD COMBINATIONS **", "",
      "", "     NUMBER OF LOAD COMB. :    1",
      "", "     LOAD COMB. :     1",
      "     COMB. NAME : " + pad("CASE ONE AND THE POINT CASE", 80),
      "     BENDING RF :   1.0000    ",
      "     SHEAR RF   :   1.0000    ",
      "",
      "       NL     LOAD NUMBER         LOAD NAME                  LOAD FACTOR",
      sp(5) + "   1" + "         1" + sp(10) + pad("OFFSET LOADS", 26) + sp(5) + "     1.00000" + " ",
      sp(5) + "   2" + "         2" + sp(10) + pad("POINT OF DEFINITION", 26) + sp(5) + "     3.00000" + " "};
  for (auto& l : comb) expected.push_back(l);
  for (auto& l : controlBlock(M3, "PRINT RESULTS AT PILE CAP AND PILE HEADS")) expected.push_back(l);

  ASSERT_GE(table.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(table[i], expected[i]) << "line " << i + 1;

  // The control block and the stiffness state of the last case or
  // combination echoed remain.
  EXPECT_EQ(job->ctl.KPRINT, 1);
  EXPECT_EQ(job->ctl.KSTFMODE, 0);
  EXPECT_EQ(job->ctl.NINCCUR, 0);
  EXPECT_EQ(job->loads.LCINT(1, 17), 14);
}

// ---------------------------------------------------------------------------
// A two-dimensional job in English units, block by block.

class EchoLoads2D : public EchoLoads {
 protected:
  void SetUp() override {
    echo(fixture("loads_2d.inp"));
    ASSERT_EQ(status, 0);
  }
};

TEST_F(EchoLoads2D, ConcentratedLoadsAndTheirEquivalentAtTheOrigin) {
  // Loads (FX, FY, MZ) = (1000, 50, 0) at (24, 12) in and (0, -20, 300) at
  // (0, 36) in, scale 2: V(1) = 2*1000, V(2) = 2*30,
  // V(6) = 2*((24*50 - 12*1000) + 300) = -21000.  Coordinates print in feet;
  // the Z values 999 and Z = 99 are not shown.
  const Lines expected = {
      "     * CONCENTRATED LOADS *", "",
      "     " + std::string("  NL     VERT.LOAD     HOR.LOAD      ") + "MOMENT      COORD X      COORD Y",
      sp(6) + sp(10) + sp(1) + "LBS" + sp(7) + sp(3) + "LBS" + sp(7) + sp(2) + "LBS" + "-" + "IN" + sp(4) + sp(4) +
          sp(2) + "FT" + sp(10) + "FT",
      sp(5) + "   1" + " " + "      1000.00" + "      50.0000" + "      0.00000" + "      2.00000" + "      1.00000" + " ",
      sp(5) + "   2" + " " + "      0.00000" + "     -20.0000" + "      300.000" + "      0.00000" + "      3.00000" + " ",
      "", "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "", sp(13) + " VER.LOAD X," + "LBS" + sp(3) + " HOR.LOAD Y," + "LBS" + sp(3) + " MOMENT," + "LBS-IN",
      sp(8) + sp(11) + "2000.00" + sp(11) + "60.0000" + sp(10) + "-21000.0" + " ",
      "", "     * DISTRIBUTED LOADS *", ""};
  EXPECT_EQ(slice("     * CONCENTRATED LOADS *", expected.size()), expected);
}

TEST_F(EchoLoads2D, DistributedLoadRowsAndTheGlobalLoadingNote) {
  // Axis 1 prints GLOBAL, axis 2 LOCAL; the case asks for the axial part as
  // a head load, so the note follows.  No Z columns in two dimensions.
  const Lines expected = {
      "     * DISTRIBUTED LOADS *", "",
      "     " + std::string("  NL    AXIS    INI_PILE  END_PILE") + "  INC_PILE    SET_Y " + "   FACTOR_Y",
      sp(5) + "   1" + sp(3) + "GLOBAL" + "       1  " + "       2  " + "       1  " + sp(4) + sp(2) + "       1" +
          "        1.5000" + " ",
      sp(5) + "   2" + sp(3) + "LOCAL " + "       2  " + "       2  " + "       1  " + sp(4) + sp(2) + "       2" +
          "        0.2500" + " ",
      "", "     NOTE: FOR GLOBAL LOADING, AXIAL COMPONENT IS CONSIDERED AS CONCENTRATED LOAD AT PILE HEAD",
      "", "     * DATA FOR FOUNDATION STIFFNESS *"};
  EXPECT_EQ(slice("     * DISTRIBUTED LOADS *", expected.size()), expected);
}

TEST_F(EchoLoads2D, StiffnessCaseWithoutLevelsGetsTheDefaultList) {
  // 0.1 in single precision, then log10(k) for k = 2 .. 10.
  const char* levels[10] = {"0.10000", "0.30103", "0.47712", "0.60206", "0.69897",
                            "0.77815", "0.84510", "0.90309", "0.95424", "1.00000"};
  Lines expected = {"     * DATA FOR FOUNDATION STIFFNESS *",
                    "     COMPUTED FOR EQUIVALENT      CONCENTRATED LOAD AT ORIGIN",
                    "",
                    "",
                    "     * FOUNDATION STIFFNESS LOAD LEVELS *",
                    "",
                    "       NL       LOAD LEVEL"};
  for (int k = 1; k <= 10; ++k) {
    const std::string nl = k < 10 ? "   " + std::to_string(k) : "  10";
    expected.push_back(sp(5) + nl + sp(4) + sp(6) + levels[k - 1] + " ");
  }
  expected.push_back("");
  expected.push_back("");
  expected.push_back("     * THE LOADING IS STATIC *");
  EXPECT_EQ(slice("     * DATA FOR FOUNDATION STIFFNESS *", expected.size()), expected);

  // The list is stored as if it had been input.
  const auto& L = job->loads;
  EXPECT_EQ(L.LCINT(1, 17), 10);
  EXPECT_EQ(L.LCINC(1, 1), 0.100000001490116119384765625);
  for (int k = 2; k <= 10; ++k) EXPECT_DOUBLE_EQ(L.LCINC(1, k), std::log10(static_cast<double>(k))) << k;
  EXPECT_EQ(L.LCINC(1, 11), 0.0);
}

// The plan of the analyses from the input tables as the reader fills them
// (what a front end reads before the run) is the plan after the echo has
// written the default levels into them (what the run takes).  By hand:
// case 1 takes the ten default levels and its total load, case 2 has two
// levels and then its twelve parameters, and its total load, case 3 is not
// analysed, then the two combinations: 11 + 3 + 1 + 2 analyses.
TEST_F(EchoLoads, ThePlanOfTheInputTablesIsThePlanAfterTheEcho) {
  using Kind = model::PlannedAnalysis::Kind;
  test::writeJob(dir.path(), "job", fixture("loads_2d.inp"));
  control::OPENFILES(*job, status);
  ASSERT_EQ(status, 0);
  input::READINP(*job, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(job->loads.LCINT(1, 17), 0);
  const auto before = model::plannedAnalyses(*job);
  ECHOINP(*job, status);
  ASSERT_EQ(status, 0);
  const auto after = model::plannedAnalyses(*job);

  auto fields = [](const model::PlannedAnalysis& p) {
    return std::make_tuple(p.comb, p.number, static_cast<int>(p.kind), p.dof, p.level, p.factor);
  };
  ASSERT_EQ(before.size(), 17u);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(fields(before[i]), fields(after[i])) << "analysis " << i + 1;
  for (int k = 1; k <= 10; ++k) {
    const auto& p = before[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(fields(p), std::make_tuple(false, 1, static_cast<int>(Kind::Level), 0, k, job->loads.LCINC(1, k)));
  }
  EXPECT_EQ(before[0].factor, 0.100000001490116119384765625);
  EXPECT_EQ(fields(before[10]), std::make_tuple(false, 1, static_cast<int>(Kind::TotalLoad), 0, 0, 0.0));
  EXPECT_EQ(fields(before[13]), std::make_tuple(false, 2, static_cast<int>(Kind::TotalLoad), 0, 0, 0.0));
  EXPECT_EQ(fields(before[14]), std::make_tuple(false, 3, static_cast<int>(Kind::NotAnalysed), 0, 0, 0.0));
  EXPECT_TRUE(before[15].comb && before[16].comb);
}

TEST_F(EchoLoads2D, PointOfDefinitionAndTargetDeflection) {
  // Codes 0 1 2: a displacement, a load, and a moment (code 2 takes the
  // load part).  Location (24, -36) in in feet.  Then 14 stiffness values:
  // levels 0.5 and 1.0; target basis 1 on DOF 3, which in two dimensions is
  // the rotation about Z (parameter 8 = 0.003), tolerance 5, 20 iterations.
  const Lines expected = {
      "     * SPECIFIED DISPLACEMENTS/LOADS *", "",
      "     - DOF 1 , " + std::string("     VERT. DISP,") + " IN" + sp(5) + sp(5) + "      0.50000" + " ",
      "     - DOF 2 , " + std::string("     HOR. LOAD ,") + "LBS" + sp(5) + sp(5) + "      250.000" + " ",
      "     - DOF 3 , " + std::string("      MOMENT Z, ") + "LBS-IN" + sp(2) + sp(2) + "     -1200.00" + " ",
      "     - LOCATION" + sp(5) + "  COORD. X," + " FT" + sp(5) + sp(5) + "      2.00000" + " ",
      "     - LOCATION" + sp(5) + "  COORD. Y," + " FT" + sp(5) + sp(5) + "     -3.00000" + " ",
      "", "     * DATA FOR FOUNDATION STIFFNESS *",
      "", "     - BASED ON TARGET DEFLECTION   ",
      "", sp(5) + "  ROTATION Z     = " + "  3.00000E-03" + " ",
      sp(5) + "  TOLERANCE (%)  = " + "      5.0000" + " ",
      sp(5) + "  ITERATIONS     = " + "   19" + " ",
      "", "     * FOUNDATION STIFFNESS DISPLACEMENT LEVELS *", "",
      "       NL       DISP. LEVEL",
      sp(5) + "   1" + sp(4) + "      0.50000" + " ",
      sp(5) + "   2" + sp(4) + "      1.00000" + " ",
      "", "", "     * THE LOADING IS STATIC *"};
  EXPECT_EQ(slice("     * SPECIFIED DISPLACEMENTS/LOADS *", expected.size()), expected);
  EXPECT_EQ(job->loads.LCINT(2, 17), 14);
}

TEST_F(EchoLoads2D, CaseWithAPointOfDefinitionShowsAZeroEquivalentLoad) {
  const Lines expected = {
      "     * CONCENTRATED LOADS *", "",
      "     " + std::string("  NL     VERT.LOAD     HOR.LOAD      ") + "MOMENT      COORD X      COORD Y",
      sp(6) + sp(10) + sp(1) + "LBS" + sp(7) + sp(3) + "LBS" + sp(7) + sp(2) + "LBS" + "-" + "IN" + sp(4) + sp(4) +
          sp(2) + "FT" + sp(10) + "FT",
      sp(5) + "   1" + " " + "      100.000" + "      0.00000" + "      0.00000" + "      0.00000" + "      0.00000" + " ",
      "", "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "", sp(13) + " VER.LOAD X," + "LBS" + sp(3) + " HOR.LOAD Y," + "LBS" + sp(3) + " MOMENT," + "LBS-IN",
      sp(8) + sp(11) + "0.00000" + sp(11) + "0.00000" + sp(11) + "0.00000" + " ",
      "", "     * SPECIFIED DISPLACEMENTS/LOADS *"};
  EXPECT_EQ(slice("     * CONCENTRATED LOADS *", expected.size(), 2), expected);
}

TEST_F(EchoLoads2D, OrdinaryCaseShowsNoneOfItsIncrementValues) {
  // Case 3: load type 12, not analysed, cyclic loading with 3 cycles, three
  // increment values in ordinary mode.
  const Lines expected = {
      "     LOAD CASE    :     3",
      "     CASE NAME    : " + pad("NOT TO BE ANALYSED", 80),
      "     LOAD TYPE    : " + pad("Special, Sp", 32),
      "     SCALE FACTOR :       1.0000 ",
      "     NOTE: LOAD CASE WILL NOT BE ANALYZED",
      "", "", "     * THE LOADING IS CYCLIC *", "",
      "     NO. OF CYCLES =" + sp(8) + "3.",
      "", "", "     * CONTROL PARAMETERS *"};
  EXPECT_EQ(slice("     LOAD CASE    :     3", expected.size()), expected);
  EXPECT_EQ(job->ctl.KSTFMODE, 0);
  EXPECT_EQ(job->ctl.NINCCUR, 3);
  EXPECT_EQ(job->loads.LCINT(3, 17), 3);
}

TEST_F(EchoLoads2D, EnvelopesAndCombinations) {
  // The envelope of the load cases follows case 3's control block; the
  // first combination lists case 1 twice (the first 26 characters of its
  // name), with the member count of the second read.
  const Lines expected = {
      sp(9) + "PRINT RESULTS ONLY AT PILE CAP",
      "", "", "     ** LOAD CASES ENVELOPES **", "",
      sp(9) + "PRINT RESULTS AT PILE CAP AND PILE HEADS",
      "", "", "", "     ** LOAD COMBINATIONS **", "",
      "", "     NUMBER OF LOAD COMB. :    2",
      "", "     LOAD COMB. :     1",
      "     COMB. NAME : " + pad("CASE ONE TWICE", 80),
      "     BENDING RF :  0.85000    ",
      "     SHEAR RF   :  0.90000    ",
      "",
      "       NL     LOAD NUMBER         LOAD NAME                  LOAD FACTOR",
      sp(5) + "   1" + "         1" + sp(10) + "DEAD LOAD WITH OFFSET AND " + sp(5) + "     1.25000" + " ",
      sp(5) + "   2" + "         1" + sp(10) + "DEAD LOAD WITH OFFSET AND " + sp(5) + "     0.50000" + " ",
      "", "", "     * THE LOADING IS STATIC *"};
  EXPECT_EQ(slice("     ** LOAD CASES ENVELOPES **", expected.size(), 1, 3), expected);

  // Without members: no member table, but the factors and the control block.
  const Lines second = {"     LOAD COMB. :     2",
                        "     COMB. NAME : " + pad("WITHOUT MEMBERS", 80),
                        "     NOTE: LOAD COMB. WILL NOT BE ANALYZED",
                        "     BENDING RF :   1.0000    ",
                        "     SHEAR RF   :   1.0000    ",
                        "",
                        "",
                        "",
                        "     * THE LOADING IS STATIC *"};
  EXPECT_EQ(slice("     LOAD COMB. :     2", second.size()), second);
}

TEST_F(EchoLoads2D, CombinationEnvelopesAndSetsOfDistributedLoad) {
  // Envelope option 2 with interval 4 prints the interval with a blank
  // before "NODE(S)"; depths print in feet, loads as stored; a set without
  // points prints only its number.
  const Lines expected = {
      "     ** LOAD COMBINATION ENVELOPES **", "",
      sp(9) + "PRINT RESULTS AT PILE CAP, PILE HEADS AND ALONG PILES",
      sp(9) + "PRINT RESULTS EVERY     4 NODE(S)",
      "", "", "", "     ** SETS OF DISTRIBUTED LOAD **", "",
      "", "     NUMBER OF SETS :    2",
      "", "     DIST. LOAD SET :     1",
      "       NL           DEPTH         LOAD ",
      sp(20) + "(FT)" + sp(10) + "(LBS)",
      sp(5) + "   1" + sp(4) + "      0.0000" + sp(2) + "      10.000" + " ",
      sp(5) + "   2" + sp(4) + "      10.000" + sp(2) + "      5.5000" + " ",
      sp(5) + "   3" + sp(4) + "      20.000" + sp(2) + "      0.0000" + " ",
      "", "     DIST. LOAD SET :     2"};
  EXPECT_EQ(slice("     ** LOAD COMBINATION ENVELOPES **", expected.size()), expected);
  // The combination envelope leaves its print option in the control block.
  EXPECT_EQ(job->ctl.KPRINT, 2);
  EXPECT_EQ(job->ctl.NPRNODE, 4);
}

// ---------------------------------------------------------------------------
// Small jobs built from parts: two-dimensional, English units, no piles.

struct CaseData {
  std::int32_t mode;            // foundation-stiffness mode
  std::vector<double> values;   // LCINC
};

std::string flags() { return "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"; }

std::string jobText(const std::vector<CaseData>& cases, const std::vector<std::vector<int>>& combs) {
  std::ostringstream s;
  s << "SMALL JOB\nTABLE C\nOPTIONS\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nCAP\n0 0 0\nLOAD CASES\n"
    << cases.size() << " 0 0 0 0\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    s << i + 1 << " 0 0 1 1 100 100\n0.5 0.25 1.0 0.5\nCASE " << i + 1 << "\n";
    s << "0 " << cases[i].mode << " 0 0 0 0 0 0\n0 1 1.0 0 0.0 0.0 0 0\n0\n" << flags() << "0\n0\n";
    s << cases[i].values.size() << "\n";
    for (double v : cases[i].values) s << v << "\n";
  }
  s << "LOAD COMBINATIONS\n" << combs.size() << " 0 0 0 0\n";
  for (std::size_t j = 0; j < combs.size(); ++j) {
    s << j + 1 << " 0 0 1 1 100 100\n0.5 0.25 1.0 0.5\nCOMBINATION " << j + 1 << "\n";
    s << "1.0 1.0 " << combs[j].size() << "\n0 1 0 0.0 0.0 0 0\n0\n" << flags() << combs[j].size() << "\n";
    for (int m : combs[j]) s << m << " 1.0\n";
  }
  s << "DISTRIBUTED LOADS\n0\nPILE GROUP\n0\nPILE PROPERTIES\n0\nCROSS SECTIONS\n0\nSOIL LAYERS\n0\n";
  return s.str();
}

std::string memberRow(int m, int ic) {
  std::string nl = "   " + std::to_string(m);
  std::string num = sp(9) + std::to_string(ic);
  return sp(5) + nl + num + sp(10) + pad("CASE " + std::to_string(ic), 26) + sp(5) + "     1.00000" + " ";
}

const std::string kMemberHeader = "       NL     LOAD NUMBER         LOAD NAME                  LOAD FACTOR";

struct DataFault {
  const char* name;
  std::vector<CaseData> cases;
  std::vector<std::vector<int>> combs;
  std::string what;
  std::string where;
  std::string lastLine;  // the last line of the echo: nothing follows the fault
};

void PrintTo(const DataFault& f, std::ostream* os) { *os << f.name; }

const std::vector<double> k11(11, 0.5);

const DataFault kFaults[] = {
    {"member beyond the cases", {{0, {}}, {0, {}}, {0, {}}, {0, {}}}, {{1}, {1, 2, 7}},
     "LOAD COMBINATION 2, MEMBER 3 REFERS TO LOAD CASE 7", "TABLE C: ONLY 4 LOAD CASES ARE GIVEN", memberRow(2, 2)},
    {"member zero", {{0, {}}}, {{0}}, "LOAD COMBINATION 1, MEMBER 1 REFERS TO LOAD CASE 0",
     "TABLE C: ONLY 1 LOAD CASE IS GIVEN", kMemberHeader},
    {"negative member", {{0, {}}, {0, {}}}, {{2, -1}}, "LOAD COMBINATION 1, MEMBER 2 REFERS TO LOAD CASE -1",
     "TABLE C: ONLY 2 LOAD CASES ARE GIVEN", memberRow(1, 2)},
    {"member without any case", {}, {{1}}, "LOAD COMBINATION 1, MEMBER 1 REFERS TO LOAD CASE 1",
     "TABLE C: NO LOAD CASES ARE GIVEN", kMemberHeader},
    {"eleven stiffness values", {{0, {}}, {11, k11}}, {},
     "LOAD CASE 2 GIVES 11 FOUNDATION STIFFNESS VALUES",
     "TABLE C: GIVE 1 TO 10 LOAD LEVELS, OR THE LEVELS AND THEN 12 PARAMETERS", "     SCALE FACTOR :       1.0000 "},
    // Twelve values are the parameters alone: no load level to estimate at.
    {"twelve stiffness values", {{11, std::vector<double>(12, 0.0)}}, {},
     "LOAD CASE 1 GIVES 12 FOUNDATION STIFFNESS VALUES",
     "TABLE C: GIVE 1 TO 10 LOAD LEVELS, OR THE LEVELS AND THEN 12 PARAMETERS", "     SCALE FACTOR :       1.0000 "},
};

class EchoLoadsFault : public EchoLoads, public ::testing::WithParamInterface<DataFault> {};

TEST_P(EchoLoadsFault, EndsTheEchoWithAFatalDataError) {
  const auto& f = GetParam();
  echo(jobText(f.cases, f.combs));
  EXPECT_EQ(status, status::DATA_ERROR);
  EXPECT_EQ(job->faultDetail, (std::vector<std::string>{"    " + f.what, "    " + f.where}));
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.back(), f.lastLine);
}

INSTANTIATE_TEST_SUITE_P(EchoFaults, EchoLoadsFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<DataFault>& p) {
                           std::string n = p.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST_F(EchoLoads, RunEndsWithTheDataErrorAndItsDetailLines) {
  test::writeJob(dir.path(), "job", jobText({{0, {}}, {0, {}}, {0, {}}, {0, {}}}, {{1}, {1, 2, 7}}));
  EXPECT_EQ(control::runJob(clock), status::DATA_ERROR);
  const std::string run = readFile(dir / "job.run");
  const std::string message =
      "     * ERROR IN ANALYSIS *\n     FATAL ERROR IN THE JOB DATA\n"
      "     LOAD COMBINATION 2, MEMBER 3 REFERS TO LOAD CASE 7\n     TABLE C: ONLY 4 LOAD CASES ARE GIVEN\n";
  EXPECT_NE(run.find(message), std::string::npos) << run;
  // The echo ends with the last sound member of the combination.
  const std::string echoText = readFile(dir / "job.echo");
  const std::string last = memberRow(2, 2) + "\n";
  ASSERT_GE(echoText.size(), last.size());
  EXPECT_EQ(echoText.substr(echoText.size() - last.size()), last);
}

// Values that are not faults: eleven values in ordinary mode are never
// used.
TEST_F(EchoLoads, ElevenValuesInOrdinaryModeAreNoFault) {
  echo(jobText({{0, k11}}, {}));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(find("     * DATA FOR FOUNDATION STIFFNESS *"), table.size());
  EXPECT_EQ(job->ctl.NINCCUR, 11);
}

// A per-DOF run takes every value of its list as a load level, however
// many: 11, 12 or 13 values are as many levels under the heading of load
// levels, none taken for a parameter.
class EchoLoadsPerDofLevels : public EchoLoads, public ::testing::WithParamInterface<int> {};

TEST_P(EchoLoadsPerDofLevels, EchoesEveryValueAsALevel) {
  const int n = GetParam();
  std::vector<double> v;
  for (int k = 1; k <= n; ++k) v.push_back(0.5 + 0.05 * k);
  echo(jobText({{1, v}}, {}));
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->ctl.NINCCUR, n);
  Lines expected = {"     * DATA FOR FOUNDATION STIFFNESS *",
                    "     COMPUTED FOR EQUIVALENT      CONCENTRATED LOAD AT ORIGIN",
                    "",
                    "",
                    "     * FOUNDATION STIFFNESS LOAD LEVELS *",
                    "",
                    "       NL       LOAD LEVEL"};
  // Levels 0.55 to 1.15: magnitudes of exponent 0, in F13.5.
  for (int k = 1; k <= n; ++k) {
    char row[64];
    std::snprintf(row, sizeof row, "     %4d    %13.5f ", k, 0.5 + 0.05 * k);
    expected.push_back(row);
  }
  EXPECT_EQ(slice("     * DATA FOR FOUNDATION STIFFNESS *", expected.size()), expected);
  EXPECT_EQ(find("     - BASED ON TARGET DEFLECTION   "), table.size());
  EXPECT_EQ(find("     - BASED ON TOTAL APPLIED LOAD  "), table.size());
}

INSTANTIATE_TEST_SUITE_P(EchoPerDof, EchoLoadsPerDofLevels, ::testing::Values(11, 12, 13));

// The target line of a target-deflection case by its degree of freedom
// (parameter 2, truncated): parameters 3 to 8 are 0.25, 0.35, ... 0.75,
// after one displacement level of 0.5.
struct TargetCase {
  std::int32_t kanalys;
  double dof;
  Lines lines;  // the target record (after an empty one), or the line PRTEOL ends alone
};

class EchoLoadsTarget : public EchoLoads, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(EchoLoadsTarget, PrintsTheTargetOfItsDegreeOfFreedom) {
  const auto& c = GetParam();
  std::vector<double> v = {0.5, 1.0, c.dof, 0.25, 0.35, 0.45, 0.55, 0.65, 0.75, 2.5, 7.9, 1.0, 0.0};
  std::string input = jobText({{11, v}}, {});
  if (c.kanalys == 3) input.replace(input.find("1 2 0 0"), 7, "1 3 0 0");
  echo(input);
  ASSERT_EQ(status, 0);
  Lines expected = {"     * DATA FOR FOUNDATION STIFFNESS *", "", "     - CONSIDER AXIAL LOADS IN PILES", "",
                    "     - BASED ON TARGET DEFLECTION   "};
  expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  const Lines rest = {    sp(5) + "  TOLERANCE (%)  = " + "      2.5000" + " ",
                          sp(5) + "  ITERATIONS     = " + "    7" + " ",
                          "",
                          "     * FOUNDATION STIFFNESS DISPLACEMENT LEVELS *",
                          "",
                          "       NL       DISP. LEVEL",
                          sp(5) + "   1" + sp(4) + "      0.50000" + " ",
                          ""};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(slice("     * DATA FOR FOUNDATION STIFFNESS *", expected.size()), expected);
}

Lines target(const std::string& text, const std::string& value, const std::string& label) {
  return {"", sp(5) + text + value + (label.empty() ? "" : " " + label) + " "};
}

INSTANTIATE_TEST_SUITE_P(
    EchoTargets, EchoLoadsTarget,
    ::testing::Values(TargetCase{2, 1.0, target("  DISPLACEMENT X = ", "      0.25000", "IN")},
                      TargetCase{2, 2.9, target("  DISPLACEMENT Y = ", "      0.35000", "IN")},
                      TargetCase{3, 3.0, target("  DISPLACEMENT Z = ", "      0.45000", "IN")},
                      TargetCase{2, 3.0, target("  ROTATION Z     = ", "      0.75000", "")},
                      TargetCase{3, 4.0, target("  ROTATION X     = ", "      0.55000", "")},
                      TargetCase{3, 5.5, target("  ROTATION Y     = ", "      0.65000", "")},
                      TargetCase{3, 6.0, target("  ROTATION Z     = ", "      0.75000", "")}));

}  // namespace
}  // namespace quorl::echo
