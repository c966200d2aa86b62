// TABLE F of the echo: the rows of every soil type as given and with the
// program's estimates for parameters left zero, the marks of the estimates
// for driven piles and drilled shafts, the notes block, the layers that hold
// a pile tip, the units of both systems, and the end of the echo when an
// estimate runs beyond the soil profile.
//
// The fixture has two pile rows with their heads at X = 0, 30 ft long: row
// 1 a driven pile (property 1), row 2 a drilled shaft (property 2), both
// with generated load-settlement curves (L-S CURVE 0).  Its one layer runs
// from X = 0 to 480 in (40 ft) and holds both tips (X = 360 in).
//
// Expected values are worked by hand from the input (English units: lengths
// in feet, unit weights times 1728, stresses times 144) and written as the
// print rule PRTREAL(14, 5) shows them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "echo/echo_test_support.hpp"
#include "model/status_codes.hpp"

namespace quorl::echo {
namespace {

using test::lines;
using test::withValues;

constexpr std::string_view kFt = "       (FT) ";
constexpr std::string_view kPcf = "(LBS/FT**3) ";
constexpr std::string_view kPsf = "(LBS/FT**2) ";
constexpr std::string_view kPsi = "(LBS/IN**2) ";
constexpr std::string_view kPci = "(LBS/IN**3) ";
constexpr std::string_view kDeg = "  (DEGREES) ";
constexpr std::string_view kNone = "            ";
constexpr std::string_view kPct = "        (%) ";

constexpr std::string_view kSide = "ULTIMATE UNIT SIDE FRICTION";
constexpr std::string_view kTip = "ULTIMATE UNIT TIP RESISTANCE";

std::string right(std::string_view s, std::size_t w) { return std::string(w - s.size(), ' ') + std::string(s); }

// A parameter row: 8 blanks, the label in 31 columns after a blank, the unit
// field, the top value in 14 columns with its mark or 4 blanks, the bottom
// value with its mark, and the blank that ends every row.
std::string row(std::string_view label, std::string_view unit, std::string_view top, std::string_view bottom,
                std::string_view topMark = "", std::string_view bottomMark = "") {
  std::string s = std::string(8, ' ') + " " + std::string(label);
  s.resize(39, ' ');
  return s + std::string(unit) + right(top, 14) + std::string(topMark.empty() ? "    " : topMark) + right(bottom, 14) +
         std::string(bottomMark) + " ";
}

// A second record: `lead` blanks, the top value with its mark (18 blanks
// when there is none), the bottom value with its mark when there is one.
std::string under(int lead, std::string_view top, std::string_view topMark, std::string_view bottom,
                  std::string_view bottomMark) {
  std::string s(static_cast<std::size_t>(lead), ' ');
  s += top.empty() ? std::string(18, ' ') : right(top, 14) + std::string(topMark);
  if (!bottom.empty()) s += right(bottom, 14) + std::string(bottomMark);
  return s + " ";
}

const std::string kHeading = std::string(54, ' ') + " TOP OF LAYER    BOTTOM OF LAYER ";

// The table up to the layer count, for layers beginning at X = 0.
std::string frame(const std::string& count) {
  return lines({"", "", "", "     * TABLE F *   SOIL DATA", "", "", "     SOILS INFORMATION", "",
                "         GROUND SURFACE          =      0.00000  FT", "", "         " + count + " LAYER(S) OF SOIL"});
}

// The notes block for the letters given, in the order the table uses.
std::string notes(std::string_view letters) {
  std::string s = lines({"", "       Notes :  Program estimated values for listed parameters",
                         "                if zero input values were entered:"});
  const std::string lead(16, ' ');
  for (char c : letters) {
    switch (c) {
      case 'E':
        s += lead + "(E) STRAIN AT 50% STRESS\n";
        break;
      case 'K':
        s += lead + "(K) P-Y SUBGRADE MODULUS for Static Loading\n";
        break;
      case 'C':
        s += lead + "(C) P-Y SUBGRADE MODULUS for Cyclic Loading\n";
        break;
      case 'P':
        s += lead + "(P) ULTIMATE UNIT SIDE FRICTION for Driven Piles\n";
        break;
      case 'S':
        s += lead + "(S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts\n";
        break;
      case 'R':
        s += lead + "(R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles\n";
        break;
      case 'T':
        s += lead + "(T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts\n";
        break;
      default:
        ADD_FAILURE() << "no note " << c;
    }
  }
  return s;
}

// The head of layer l: its number, the sentence (none when empty) and the
// column heading.
std::string layerHead(int l, std::string_view sentence) {
  std::string s = "\n         LAYER" + right(std::to_string(l), 3) + "\n";
  if (!sentence.empty()) s += "         " + std::string(sentence) + "\n";
  return s + kHeading + "\n";
}

// An input layer: soil type, top and bottom X, the nine values at the top
// and at the bottom.
struct Layer {
  int type;
  double top, bottom;
  std::string topValues, bottomValues;
};

std::string withLayers(std::string input, const std::vector<Layer>& layers) {
  const auto at = input.find("SOIL LAYERS\n");
  EXPECT_NE(at, std::string::npos);
  input.erase(at);
  input += "SOIL LAYERS\n" + std::to_string(layers.size()) + "  layers\n";
  int l = 0;
  for (const Layer& y : layers) {
    const std::string n = std::to_string(++l);
    input += n + " " + std::to_string(y.type) + "  layer " + n + " - type\n";
    input += std::to_string(y.top) + " " + std::to_string(y.bottom) + "  layer " + n + " top and bottom\n";
    input += "2 9  layer " + n + " - two records of nine values\n";
    input += y.topValues + "  layer " + n + " top values\n";
    input += y.bottomValues + "  layer " + n + " bottom values\n";
  }
  return input;
}

class EchoSoilTable : public test::EchoJob {
 protected:
  // Reads the input, echoes it up to the section table, then TABLE F.
  void echoSoil(const std::string& input) {
    echo(input, Upto::Properties);
    ASSERT_EQ(status, 0);
    echoSoilData(*job, status);
  }
  std::string tableF() { return test::echoBlock(echoFile(), "* TABLE F *", "* TABLE G *"); }
};

// ---------------------------------------------------------------------------
// Every soil type with its estimates: one layer from X = 0 to 480 in with
// the unit weight 0.0625 lb/in3 (108 lb/ft3) at both ends, and zero k, e50,
// side friction and tip resistance.  The group has both kinds of pile, so
// each estimated row carries the drilled-shaft values on a second record.
//
// Estimates, the depth z below the top of the soil taken as 1 at the top:
//   clays, c = 2 and 8 lb/in2: side driven alpha*c, 288 (alpha 1: c < 3.47)
//     and 0.5 / sqrt(8/480/0.0625) * 8 * 144 = 1115.42; drilled 0.55*c:
//     158.400 and 633.600; tip 9*c: 2592.00 and 10368.0.
//   sands, phi = 30 and 36 degrees: side driven 0.8*gamma*z*tan(phi-0.087):
//     3.35975 and 2077.83; drilled gamma*z*beta (beta 1.2 at the top, 0.646185
//     at 40 ft): 10.8000 and 2791.52; tip driven gamma*z*Nq (Nq 20.0005 and
//     42.0003, phi in degrees by 57.296): 180.004 and 1.81441E+05; drilled:
//     30 degrees lies below 0.5236 rad (single precision), so 0.1 (14.4000),
//     and 36 degrees above 0.628 rad: 555.56 (80000.6).
//   rock, c = 100 and 200 lb/in2: side 0.1*c both kinds, 1440.00 and 2880.00;
//     tip 9*c 1.29600E+05 and 2.59200E+05.
struct DefaultCase {
  const char* name;
  int type;
  const char* topValues;
  const char* bottomValues;
  const char* sentence;
  std::vector<std::string> rows;  // after the unit weight
  const char* notes;
};
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

const std::string kX = row("X COORDINATE", kFt, "0.00000", "40.0000");
const std::string kGamma = row("EFFECTIVE UNIT WEIGHT", kPcf, "108.000", "108.000");
const std::string kClayC = row("UNDRAINED COHESION, C", kPsf, "288.000", "1152.00");
const std::string kSoftE50 = row("STRAIN AT 50% STRESS", kNone, "0.0200000", "5.00000E-03", " (E)", " (E)");
const std::string kStiffE50 = row("STRAIN AT 50% STRESS", kNone, "0.0110000", "7.00000E-03", " (E)", " (E)");
const std::string kStiffK = row("P-Y SUBGRADE MODULUS", kPci, "250.000", "500.000", " (K)", " (K)");
const std::string kStiffKC = under(0, "100.000", " (C)", "200.000", " (C)");
const std::string kClaySide = row(kSide, kPsf, "288.000", "1115.42", " (P)", " (P)");
const std::string kClaySideS = under(51, "158.400", " (S)", "633.600", " (S)");
const std::string kClayTip = row(kTip, kPsf, "2592.00", "10368.0", " (R)", " (R)");
const std::string kClayTipT = under(51, "2592.00", " (T)", "10368.0", " (T)");
const std::string kSandPhi = row("FRICTION ANGLE", kDeg, "30.0000", "36.0000");
const std::string kSandK = row("P-Y SUBGRADE MODULUS", kPci, "45.8018", "147.543", " (K)", " (K)");
const std::string kSandSide = row(kSide, kPsf, "3.35975", "2077.83", " (P)", " (P)");
const std::string kSandSideS = under(51, "10.8000", " (S)", "2791.52", " (S)");
const std::string kSandTip = row(kTip, kPsf, "180.004", "1.81441E+05", " (R)", " (R)");
const std::string kSandTipT = under(51, "14.4000", " (T)", "80000.6", " (T)");
const std::string kRockC = row("UNIAXIAL COMPRESSIVE STRENGTH", kPsi, "100.000", "200.000");
const std::string kRockSide = row(kSide, kPsf, "1440.00", "2880.00", " (P)", " (P)");
const std::string kRockSideS = under(51, "1440.00", " (S)", "2880.00", " (S)");
const std::string kRockTip = row(kTip, kPsf, "1.29600E+05", "2.59200E+05", " (R)", " (R)");
const std::string kRockTipT = under(51, "1.29600E+05", " (T)", "2.59200E+05", " (T)");
const std::string kZeroSide = row(kSide, kPsf, "0.00000", "0.00000", " (P)", " (P)");
const std::string kZeroSideS = under(51, "0.00000", " (S)", "0.00000", " (S)");
const std::string kZeroTip = row(kTip, kPsf, "0.00000", "0.00000", " (R)", " (R)");
const std::string kZeroTipT = under(51, "0.00000", " (T)", "0.00000", " (T)");
const std::string kPlainZeroTip = row(kTip, kPsf, "0.00000", "0.00000");

constexpr const char* kClayTop = "0.0625 2.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
constexpr const char* kClayBottom = "0.0625 8.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
constexpr const char* kSandTop = "0.0625 0.0 30.0 0.0 0.0 0.0 0.0 0.0 0.0";
constexpr const char* kSandBottom = "0.0625 0.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0";

class EchoSoilDefaults : public EchoSoilTable, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(EchoSoilDefaults, ShowsTheEstimatesWithTheirMarks) {
  const auto& c = GetParam();
  std::string input = test::inputFixture("echo_soil_2d.inp");
  input = withValues(input, "layer 1 - type", "1 " + std::to_string(c.type));
  input = withValues(input, "layer 1 top values", c.topValues);
  input = withValues(input, "layer 1 bottom values", c.bottomValues);
  echoSoil(input);
  ASSERT_EQ(status, 0);
  std::string expected = frame("1") + layerHead(1, c.sentence) + lines({kX, kGamma});
  for (const auto& r : c.rows) expected += r + "\n";
  if (*c.notes != '\0') expected += notes(c.notes);
  EXPECT_EQ(tableF(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EchoSoilEveryType, EchoSoilDefaults,
    ::testing::Values(
        DefaultCase{"SoftClay",
                    1,
                    kClayTop,
                    kClayBottom,
                    "THE SOIL IS A SOFT CLAY",
                    {kClayC, kSoftE50, kClaySide, kClaySideS, kClayTip, kClayTipT},
                    "EPSRT"},
        // k of clay for c < 6.944 and from 6.944: 250 and 500 static, 100
        // and 200 cyclic; e50 of stiff clay 0.011 and 0.007.
        DefaultCase{"StiffClayWithFreeWater",
                    2,
                    kClayTop,
                    kClayBottom,
                    "THE SOIL IS A STIFF CLAY WITH FREE WATER",
                    {kClayC, kStiffK, kStiffKC, kStiffE50, kClaySide, kClaySideS, kClayTip, kClayTipT},
                    "EKCPSRT"},
        DefaultCase{"StiffClayWithoutFreeWater",
                    3,
                    kClayTop,
                    kClayBottom,
                    "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER",
                    {kClayC, kStiffE50, kClaySide, kClaySideS, kClayTip, kClayTipT},
                    "EPSRT"},
        // k of sand above the water table (0.0625 > 0.045): 1.5258e-8 * phi
        // ** 6.416118, phi 30 and 36 degrees.
        DefaultCase{"Sand",
                    4,
                    kSandTop,
                    kSandBottom,
                    "THE SOIL IS A SAND",
                    {kSandPhi, kSandK, kSandSide, kSandSideS, kSandTip, kSandTipT},
                    "KPSRT"},
        // The cohesion and friction angle of the input are not kept.
        DefaultCase{"UserCurves",
                    5,
                    "0.0625 3.0 30.0 0.0 0.0 0.0 0.0 0.0 0.0",
                    "0.0625 3.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0",
                    "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER",
                    {kZeroSide, kZeroSideS, kZeroTip, kZeroTipT},
                    "PSRT"},
        DefaultCase{"VuggyLimestone",
                    6,
                    "0.0625 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0",
                    "0.0625 200.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0",
                    "THE LAYER IS A VUGGY LIMESTONE",
                    {kRockC, kRockSide, kRockSideS, kRockTip, kRockTipT},
                    "PSRT"},
        // Silt, c = 2 and 8, phi = 25 and 40: k = clay k + 25 and + 225
        // (above the water table); e50 of soft clay; side driven adds the
        // sand and the clay terms: 290.623 and 3536.71, drilled 0.55*c +
        // gamma*z*beta: 169.200 and 3425.12; no tip estimate.
        DefaultCase{"Silt",
                    7,
                    "0.0625 2.0 25.0 0.0 0.0 0.0 0.0 0.0 0.0",
                    "0.0625 8.0 40.0 0.0 0.0 0.0 0.0 0.0 0.0",
                    "THE SOIL IS A SILT",
                    {kClayC, row("FRICTION ANGLE", kDeg, "25.0000", "40.0000"),
                     row("P-Y SUBGRADE MODULUS", kPci, "275.000", "725.000", " (K)", " (K)"),
                     under(0, "125.000", " (C)", "425.000", " (C)"), kSoftE50,
                     row(kSide, kPsf, "290.623", "3536.71", " (P)", " (P)"),
                     under(51, "169.200", " (S)", "3425.12", " (S)"), kPlainZeroTip},
                    "EKCPS"},
        DefaultCase{"SandByApiCriteria",
                    8,
                    kSandTop,
                    kSandBottom,
                    "THE SOIL IS A SAND USING API CRITERIA",
                    {kSandPhi, kSandK, kSandSide, kSandSideS, kSandTip, kSandTipT},
                    "KPSRT"},
        DefaultCase{"WeakRock",
                    9,
                    "0.0625 100.0 0.0 0.0 20000.0 0.0005 50.0 0.0 0.0",
                    "0.0625 200.0 0.0 0.0 40000.0 0.0001 75.0 0.0 0.0",
                    "THE LAYER IS A WEAK ROCK",
                    {kRockC, row("YOUNG MODULUS,ER", kPsi, "20000.0", "40000.0"),
                     row("KRM", kNone, "5.00000E-04", "1.00000E-04"), row("RQD", kPct, "50.0000", "75.0000"), kRockSide,
                     kRockSideS, kRockTip, kRockTipT},
                    "PSRT"},
        DefaultCase{"StiffClayWithInitialK",
                    10,
                    kClayTop,
                    kClayBottom,
                    "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE",
                    {kClayC, kStiffK, kStiffKC, kStiffE50, kClaySide, kClaySideS, kClayTip, kClayTipT},
                    "EKCPSRT"},
        DefaultCase{"LiquefiedSand",
                    11,
                    "0.0625 3.0 30.0 0.0 0.0 0.0 0.0 0.0 0.0",
                    "0.0625 3.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0",
                    "THE SOIL IS A LIQUEFIED SAND",
                    {kZeroSide, kZeroSideS, kZeroTip, kZeroTipT},
                    "PSRT"},
        // Zero strength at both ends: the short sentence and no maximum
        // stress row; no default k and no tip estimate for this type.
        DefaultCase{"ElasticSubgradeWithoutStrength",
                    12,
                    "0.0625 0.0 30.0 150.0 0.0 0.0 0.0 0.0 0.0",
                    "0.0625 0.0 36.0 250.0 0.0 0.0 0.0 0.0 0.0",
                    "THE SOIL IS AN ELASTIC SUBGRADE",
                    {row("ELASTIC SUBGRADE MODULUS", kPci, "150.000", "250.000"), kZeroSide, kZeroSideS, kPlainZeroTip},
                    "PS"},
        // Strength at one end is enough for the long sentence and the row.
        DefaultCase{"ElasticSubgradeWithStrengthAtTheBottom",
                    12,
                    "0.0625 0.0 30.0 150.0 0.0 0.0 0.0 0.0 0.0",
                    "0.0625 5.0 36.0 250.0 0.0 0.0 0.0 0.0 0.0",
                    "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER",
                    {row("MAXIMUM STRESS TRANSFER", kPsf, "0.00000", "720.000"),
                     row("ELASTIC SUBGRADE MODULUS", kPci, "150.000", "250.000"), kZeroSide, kZeroSideS, kPlainZeroTip},
                    "PS"},
        DefaultCase{
            "SoftClayWithUserJ",
            13,
            "0.0625 2.0 0.0 0.0 0.0 0.0 0.5 0.0 0.0",
            "0.0625 8.0 0.0 0.0 0.0 0.0 0.25 0.0 0.0",
            "THE SOIL IS A SOFT CLAY WITH USER DEFINED J",
            {kClayC, kSoftE50, row("J FACTOR", kPct, "0.50000", "0.25000"), kClaySide, kClaySideS, kClayTip, kClayTipT},
            "EPSRT"}),
    [](const ::testing::TestParamInfo<DefaultCase>& p) { return std::string(p.param.name); });

// The estimates are for display: the profile keeps the zeros of the input.
TEST_F(EchoSoilTable, ProfileKeepsTheInputZeros) {
  echoSoil(withValues(test::inputFixture("echo_soil_2d.inp"), "layer 1 - type", "1 2"));
  ASSERT_EQ(status, 0);
  const auto& S = job->soil;
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(S.SLK(p), 0.0);
    EXPECT_EQ(S.SLE50(p), 0.0);
    EXPECT_EQ(S.SLFMAX(p), 0.0);
    EXPECT_EQ(S.SLQMAX(p), 0.0);
  }
  EXPECT_EQ(S.SLSTR(2), 8.0);
}

// ---------------------------------------------------------------------------
// Every soil type with all its parameters given, and a code without a soil
// model: fourteen layers of 40 ft, one per type, the same values in each.
// Nothing is estimated except the strain of the silt, whose profile keeps
// no strain; the layer count takes two columns.
TEST_F(EchoSoilTable, EverySoilTypeAsGiven) {
  const std::string top = "0.0625 5.0 30.0 100.0 20000.0 0.02 0.5 1.5 50.0";
  const std::string bottom = "0.075 10.0 36.0 200.0 40000.0 0.015 0.25 3.0 100.0";
  std::vector<Layer> layers;
  for (int t = 1; t <= 14; ++t) layers.push_back({t, 480.0 * (t - 1), 480.0 * t, top, bottom});
  echoSoil(withLayers(test::inputFixture("echo_soil_2d.inp"), layers));
  ASSERT_EQ(status, 0);

  const std::string gamma = row("EFFECTIVE UNIT WEIGHT", kPcf, "108.000", "129.600");
  const std::string c = row("UNDRAINED COHESION, C", kPsf, "720.000", "1440.00");
  const std::string ucs = row("UNIAXIAL COMPRESSIVE STRENGTH", kPsi, "5.00000", "10.0000");
  const std::string phi = row("FRICTION ANGLE", kDeg, "30.0000", "36.0000");
  const std::string k = row("P-Y SUBGRADE MODULUS", kPci, "100.000", "200.000");
  const std::string e50 = row("STRAIN AT 50% STRESS", kNone, "0.0200000", "0.0150000");
  const std::string side = row(kSide, kPsf, "216.000", "432.000");
  const std::string tip = row(kTip, kPsf, "7200.00", "14400.0");
  // X of layer l: 40 (l - 1) and 40 l ft.
  const char* xs[] = {"0.00000", "40.0000", "80.0000", "120.000", "160.000", "200.000", "240.000", "280.000",
                      "320.000", "360.000", "400.000", "440.000", "480.000", "520.000", "560.000"};
  const auto x = [&](int l) { return row("X COORDINATE", kFt, xs[l - 1], xs[l]); };

  std::string expected = frame("14");
  expected += layerHead(1, "THE SOIL IS A SOFT CLAY") + lines({x(1), gamma, c, e50, side, tip});
  expected += layerHead(2, "THE SOIL IS A STIFF CLAY WITH FREE WATER") + lines({x(2), gamma, c, k, e50, side, tip});
  expected += layerHead(3, "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER") + lines({x(3), gamma, c, e50, side, tip});
  expected += layerHead(4, "THE SOIL IS A SAND") + lines({x(4), gamma, phi, k, side, tip});
  expected += layerHead(5, "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER") + lines({x(5), gamma, side, tip});
  expected += layerHead(6, "THE LAYER IS A VUGGY LIMESTONE") + lines({x(6), gamma, ucs, side, tip});
  // The silt's strain: soft-clay defaults at c = 5 (0.01) and c = 10 (0.005).
  expected += layerHead(7, "THE SOIL IS A SILT") +
              lines({x(7), gamma, c, phi, k,
                     row("STRAIN AT 50% STRESS", kNone, "1.00000E-02", "5.00000E-03", " (E)", " (E)"), side, tip});
  expected += layerHead(8, "THE SOIL IS A SAND USING API CRITERIA") + lines({x(8), gamma, phi, k, side, tip});
  expected += layerHead(9, "THE LAYER IS A WEAK ROCK") +
              lines({x(9), gamma, ucs, row("YOUNG MODULUS,ER", kPsi, "20000.0", "40000.0"),
                     row("KRM", kNone, "0.0200000", "0.0150000"), row("RQD", kPct, "0.50000", "0.25000"), side, tip});
  expected += layerHead(10, "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE") +
              lines({x(10), gamma, c, k, e50, side, tip});
  expected += layerHead(11, "THE SOIL IS A LIQUEFIED SAND") + lines({x(11), gamma, side, tip});
  expected += layerHead(12, "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER") +
              lines({x(12), gamma, row("MAXIMUM STRESS TRANSFER", kPsf, "720.000", "1440.00"),
                     row("ELASTIC SUBGRADE MODULUS", kPci, "100.000", "200.000"), side, tip});
  expected += layerHead(13, "THE SOIL IS A SOFT CLAY WITH USER DEFINED J") +
              lines({x(13), gamma, c, e50, row("J FACTOR", kPct, "0.50000", "0.25000"), side, tip});
  expected += layerHead(14, "") + lines({x(14), gamma, side, tip});
  expected += notes("E");
  EXPECT_EQ(tableF(), expected);
}

TEST_F(EchoSoilTable, NoLayersGiveTheShortTable) {
  std::string input = test::inputFixture("echo_soil_2d.inp");
  input.erase(input.find("SOIL LAYERS\n"));
  echoSoil(input + "SOIL LAYERS\n0  no layers\n");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->soil.NSLPT(1), 0);
  EXPECT_EQ(tableF(), lines({"", "", "", "     * TABLE F *   SOIL DATA", "", "       NO SOIL LAYERS DEFINED"}));
}

// ---------------------------------------------------------------------------
// A subgrade modulus given at one end only: the other end's default is
// marked; the clays add the cyclic default of the defaulted end on a record
// from column 1, the sands do not.  Side friction and tip resistance are
// given.
struct SubgradeCase {
  const char* name;
  int type;
  const char* topValues;
  const char* bottomValues;
  std::vector<std::string> rows;  // the subgrade rows
  const char* notes;
};
void PrintTo(const SubgradeCase& c, std::ostream* os) { *os << c.name; }

class EchoSoilSubgrade : public EchoSoilTable, public ::testing::WithParamInterface<SubgradeCase> {};

TEST_P(EchoSoilSubgrade, MarksTheDefaultedEnd) {
  const auto& c = GetParam();
  std::string input = test::inputFixture("echo_soil_2d.inp");
  input = withValues(input, "layer 1 - type", "1 " + std::to_string(c.type));
  input = withValues(input, "layer 1 top values", c.topValues);
  input = withValues(input, "layer 1 bottom values", c.bottomValues);
  echoSoil(input);
  ASSERT_EQ(status, 0);
  const std::string block = tableF();
  const auto from = block.find("         P-Y SUBGRADE MODULUS");
  ASSERT_NE(from, std::string::npos);
  const auto to = block.find("         STRAIN AT 50% STRESS", from);
  const auto end = to == std::string::npos ? block.find("         ULTIMATE UNIT SIDE", from) : to;
  std::string expected;
  for (const auto& r : c.rows) expected += r + "\n";
  EXPECT_EQ(block.substr(from, end - from), expected);
  const auto notesAt = block.find("\n       Notes :");
  ASSERT_NE(notesAt, std::string::npos);
  EXPECT_EQ(block.substr(notesAt), notes(c.notes));
}

INSTANTIATE_TEST_SUITE_P(
    EchoSoilOneEndGiven, EchoSoilSubgrade,
    ::testing::Values(SubgradeCase{"SandGivenAtTheBottom",
                                   4,
                                   "0.0625 0.0 30.0 0.0 0.0 0.0 0.0 1.0 10.0",
                                   "0.0625 0.0 36.0 200.0 0.0 0.0 0.0 1.0 10.0",
                                   {row("P-Y SUBGRADE MODULUS", kPci, "45.8018", "200.000", " (K)")},
                                   "K"},
                      SubgradeCase{"StiffClayGivenAtTheBottom",
                                   2,
                                   "0.0625 2.0 0.0 0.0 0.0 0.01 0.0 1.0 10.0",
                                   "0.0625 8.0 0.0 300.0 0.0 0.01 0.0 1.0 10.0",
                                   {row("P-Y SUBGRADE MODULUS", kPci, "250.000", "300.000", " (K)"),
                                    under(0, "100.000", " (C)", "", "")},
                                   "KC"},
                      SubgradeCase{"StiffClayGivenAtTheTop",
                                   2,
                                   "0.0625 2.0 0.0 300.0 0.0 0.01 0.0 1.0 10.0",
                                   "0.0625 8.0 0.0 0.0 0.0 0.01 0.0 1.0 10.0",
                                   {row("P-Y SUBGRADE MODULUS", kPci, "300.000", "500.000", "", " (K)"),
                                    under(0, "", "", "200.000", " (C)")},
                                   "KC"}),
    [](const ::testing::TestParamInfo<SubgradeCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// The estimates shown by the kinds of pile in the group, and only where the
// load-settlement curve of some pile is generated: the soft clay layer of
// the fixture (side friction and tip resistance estimated at both ends).
struct GroupCase {
  const char* name;
  const char* row1;  // integers of pile rows 1 and 2 (L-S CURVE is the fifth)
  const char* row2;
  const char* type2;  // segments, length and type of property 2
  std::vector<std::string> rows;
  const char* notes;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class EchoSoilGroup : public EchoSoilTable, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(EchoSoilGroup, ShowsTheEstimatesOfThePileKinds) {
  const auto& c = GetParam();
  std::string input = test::inputFixture("echo_soil_2d.inp");
  input = withValues(input, "row 1 integers", c.row1);
  input = withValues(input, "row 2 integers", c.row2);
  input = withValues(input, "property 2 segments - length - type", c.type2);
  echoSoil(input);
  ASSERT_EQ(status, 0);
  std::string expected = frame("1") + layerHead(1, "THE SOIL IS A SOFT CLAY") + lines({kX, kGamma, kClayC, kSoftE50});
  for (const auto& r : c.rows) expected += r + "\n";
  expected += notes(c.notes);
  EXPECT_EQ(tableF(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EchoSoilMarks, EchoSoilGroup,
    ::testing::Values(
        GroupCase{"DrivenPilesOnly", "2 1 1 0 0 0", "2 1 2 0 0 0", "30 360.0 1", {kClaySide, kClayTip}, "EPR"},
        // Both rows name the drilled shaft; the driven property 1 is not used.
        GroupCase{"DrilledShaftsOnly",
                  "2 1 2 0 0 0",
                  "2 1 2 0 0 0",
                  "30 360.0 2",
                  {row(kSide, kPsf, "158.400", "633.600", " (S)", " (S)"),
                   row(kTip, kPsf, "2592.00", "10368.0", " (T)", " (T)")},
                  "EST"},
        // One pile with a generated curve is enough.
        GroupCase{"OnePileGenerated",
                  "2 1 1 0 3 0",
                  "2 1 2 0 0 0",
                  "30 360.0 2",
                  {kClaySide, kClaySideS, kClayTip, kClayTipT},
                  "EPSRT"},
        // Every pile names a user curve: no estimates, the zeros as given.
        GroupCase{"NoPileGenerated",
                  "2 1 1 0 1 0",
                  "2 1 2 0 1 0",
                  "30 360.0 2",
                  {row(kSide, kPsf, "0.00000", "0.00000"), row(kTip, kPsf, "0.00000", "0.00000")},
                  "E"}),
    [](const ::testing::TestParamInfo<GroupCase>& p) { return std::string(p.param.name); });

// Without any mark the table ends after the last layer, without notes.
TEST_F(EchoSoilTable, NoMarksNoNotes) {
  std::string input = test::inputFixture("echo_soil_2d.inp");
  input = withValues(input, "layer 1 top values", "0.0625 2.0 0.0 0.0 0.0 0.02 0.0 1.0 10.0");
  input = withValues(input, "layer 1 bottom values", "0.0625 8.0 0.0 0.0 0.0 0.01 0.0 2.0 20.0");
  echoSoil(input);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(tableF(), frame("1") + layerHead(1, "THE SOIL IS A SOFT CLAY") +
                          lines({kX, kGamma, kClayC, row("STRAIN AT 50% STRESS", kNone, "0.0200000", "1.00000E-02"),
                                 row(kSide, kPsf, "144.000", "288.000"), row(kTip, kPsf, "1440.00", "2880.00")}));
}

// ---------------------------------------------------------------------------
// Only a layer that holds a pile tip (X = 360, top and bottom of a layer
// included) shows the tip estimates.  Soft clay with c = 2 lb/in2 at every
// point except the last (8); at a layer boundary the lookups read the lower
// layer's top.  At X = 240 psi = 2 / 240 / 0.0625 = 0.1333 would give an
// adhesion factor 0.5 / sqrt(psi) = 1.369, which the shaft cannot take
// above the cohesion: alpha 1, side friction 2 * 144 = 288.000.
TEST_F(EchoSoilTable, TipEstimatesOnlyInTheLayerOfTheTips) {
  const std::string c2 = "0.0625 2.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0";
  const std::string c8 = "0.0625 8.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0";
  echoSoil(withLayers(test::inputFixture("echo_soil_2d.inp"), {{1, 0.0, 240.0, c2, c2}, {1, 240.0, 480.0, c2, c8}}));
  ASSERT_EQ(status, 0);
  const std::string gamma = row("EFFECTIVE UNIT WEIGHT", kPcf, "108.000", "108.000");
  const std::string e50 = row("STRAIN AT 50% STRESS", kNone, "0.0200000", "0.0200000");
  const std::string expected =
      frame("2") + layerHead(1, "THE SOIL IS A SOFT CLAY") +
      lines({row("X COORDINATE", kFt, "0.00000", "20.0000"), gamma,
             row("UNDRAINED COHESION, C", kPsf, "288.000", "288.000"), e50,
             row(kSide, kPsf, "288.000", "288.000", " (P)", " (P)"), under(51, "158.400", " (S)", "158.400", " (S)"),
             row(kTip, kPsf, "0.00000", "0.00000")}) +
      layerHead(2, "THE SOIL IS A SOFT CLAY") +
      lines({row("X COORDINATE", kFt, "20.0000", "40.0000"), gamma, kClayC, e50,
             row(kSide, kPsf, "288.000", "1115.42", " (P)", " (P)"), kClaySideS,
             row(kTip, kPsf, "2592.00", "10368.0", " (R)", " (R)"), kClayTipT}) +
      notes("PSRT");
  EXPECT_EQ(tableF(), expected);
}

TEST_F(EchoSoilTable, TipAtALayerBoundaryBelongsToBothLayers) {
  const std::string c2 = "0.0625 2.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0";
  echoSoil(withLayers(test::inputFixture("echo_soil_2d.inp"), {{1, 0.0, 360.0, c2, c2}, {1, 360.0, 480.0, c2, c2}}));
  ASSERT_EQ(status, 0);
  const std::string block = tableF();
  // 9 * c at every end: 2592 lb/ft2.
  const std::string tip = row(kTip, kPsf, "2592.00", "2592.00", " (R)", " (R)") + "\n" +
                          under(51, "2592.00", " (T)", "2592.00", " (T)") + "\n";
  const auto first = block.find(tip);
  ASSERT_NE(first, std::string::npos) << block;
  EXPECT_LT(first, block.find("LAYER  2"));
  EXPECT_NE(block.find(tip, first + 1), std::string::npos) << block;
}

// ---------------------------------------------------------------------------
// SI units: a sand layer of 12 m with gamma 18 kN/m3 and both kinds of pile,
// 9 m long.  k of sand in SI: 4.1417e-6 * phi ** 6.416118; side driven
// 0.8*18*z*tan(phi - 0.087) with z = 1 m at the top: 6.71950 and 103.891;
// drilled 18*z*beta with the depth in feet z/0.3048: beta 1.2 and 0.652934:
// 21.6000 and 141.034; tip driven 18*z*Nq: 360.008 and 9072.06; drilled 0.1
// below 30 degrees, 3830 from 36.
TEST_F(EchoSoilTable, SandInSIUnits) {
  std::string input = test::inputFixture("echo_soil_2d.inp");
  input = withValues(input, "options", "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  input = withValues(input, "property 1 segments - length - type", "30 9.0 1");
  input = withValues(input, "property 2 segments - length - type", "30 9.0 2");
  input = withValues(input, "property 1 section 1", "0.0 9.0 1 200000000.0 0 0");
  input = withValues(input, "property 2 section 1", "0.0 9.0 1 200000000.0 0 0");
  input = withValues(input, "layer 1 - type", "1 4");
  input = withValues(input, "layer 1 top and bottom", "0.0 12.0");
  input = withValues(input, "layer 1 top values", "18.0 0.0 30.0 0.0 0.0 0.0 0.0 0.0 0.0");
  input = withValues(input, "layer 1 bottom values", "18.0 0.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0");
  echoSoil(input);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(tableF(), lines({
                          "",
                          "",
                          "",
                          "     * TABLE F *   SOIL DATA",
                          "",
                          "",
                          "     SOILS INFORMATION",
                          "",
                          "         GROUND SURFACE          =      0.00000   M",
                          "",
                          "         1 LAYER(S) OF SOIL",
                          "",
                          "         LAYER  1",
                          "         THE SOIL IS A SAND",
                          "                                                       TOP OF LAYER    BOTTOM OF LAYER ",
                          "         X COORDINATE                         ( M)        0.00000           12.0000 ",
                          "         EFFECTIVE UNIT WEIGHT         ( KN/ M**3)        18.0000           18.0000 ",
                          "         FRICTION ANGLE                  (DEGREES)        30.0000           36.0000 ",
                          "         P-Y SUBGRADE MODULUS          ( KN/ M**3)        12432.8 (K)       40050.2 (K) ",
                          "         ULTIMATE UNIT SIDE FRICTION   ( KN/ M**2)        6.71950 (P)       103.891 (P) ",
                          "                                                          21.6000 (S)       141.034 (S) ",
                          "         ULTIMATE UNIT TIP RESISTANCE  ( KN/ M**2)        360.008 (R)       9072.06 (R) ",
                          "                                                          0.10000 (T)       3830.00 (T) ",
                          "",
                          "       Notes :  Program estimated values for listed parameters",
                          "                if zero input values were entered:",
                          "                (K) P-Y SUBGRADE MODULUS for Static Loading",
                          "                (P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
                          "                (S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts",
                          "                (R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles",
                          "                (T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts",
                      }));
}

// ---------------------------------------------------------------------------
// Layers that do not follow in depth: the second layer begins above the
// first one's bottom, so its profile points would end at X = 360 in, above
// the first bottom at X = 480 in, where an estimate of the side friction
// would lie beyond the profile.  The run ends with a fatal data error that
// names both layers before anything of TABLE F is written, with estimates
// wanted or not.
class EchoSoilOrder : public EchoSoilTable {
 protected:
  static std::string input() {
    const std::string sand1 = "0.0625 0.0 30.0 100.0 0.0 0.0 0.0 0.0 0.0";
    const std::string sand2 = "0.0625 0.0 30.0 300.0 0.0 0.0 0.0 0.0 0.0";
    return withLayers(test::inputFixture("echo_soil_2d.inp"),
                      {{4, 0.0, 480.0, sand1, sand1}, {4, 240.0, 360.0, sand2, sand2}});
  }
  void expectOrderError(const std::string& in) {
    EXPECT_EQ(run(in), status::DATA_ERROR);
    const std::string message = runMessage();
    const std::string tail = test::dataFaultTail(
        {"", nullptr, "SOIL LAYER 2 BEGINS AT X = 20.0000 FT, ABOVE THE BOTTOM OF LAYER 1 AT X = 40.0000 FT",
         "TABLE F, SOIL DATA: EACH LAYER BEGINS AT OR BELOW THE BOTTOM OF THE LAYER ABOVE IT", ""});
    ASSERT_GE(message.size(), tail.size()) << message;
    EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
    const std::string echo = test::readFile(dir / "job.echo");
    EXPECT_NE(echo.find("* TABLE E *"), std::string::npos);
    EXPECT_EQ(echo.find("* TABLE F *"), std::string::npos);
  }
};

TEST_F(EchoSoilOrder, RunEndsBeforeTableF) { expectOrderError(input()); }

TEST_F(EchoSoilOrder, WithoutGeneratedCurvesToo) {
  std::string in = input();
  in = withValues(in, "row 1 integers", "2 1 1 0 1 0");
  in = withValues(in, "row 2 integers", "2 1 2 0 1 0");
  expectOrderError(in);
}

// A layer may begin at the bottom of the one above it or below it.
TEST_F(EchoSoilOrder, LayersThatMeetOrLeaveAGap) {
  const std::string sand = "0.0625 0.0 30.0 100.0 0.0 0.0 0.0 0.0 0.0";
  for (double top2 : {480.0, 600.0}) {
    echoSoil(withLayers(test::inputFixture("echo_soil_2d.inp"),
                        {{4, 0.0, 480.0, sand, sand}, {4, top2, 960.0, sand, sand}}));
    EXPECT_EQ(status, 0) << top2;
  }
}

}  // namespace
}  // namespace quorl::echo
