// Default soil parameters: the five tables at their band edges in both unit
// systems, the routines that apply them, and the same soil in English and SI
// units getting the same modulus.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "soil/defaults.hpp"

namespace quorl::soil {
namespace {

constexpr std::int32_t kEnglish = 1, kSI = 2, kGeneric = 3;
constexpr std::int32_t kStatic = 1, kCyclic = 0;

double sp(float v) { return static_cast<double>(v); }
double below(double v) { return std::nextafter(v, -1e300); }
double above(double v) { return std::nextafter(v, 1e300); }

// The largest angle in radians whose conversion phi * 180 / pi does not
// exceed deg (not every degree value is reached exactly from radians): the
// last angle of the band that ends at deg.
double degreesOf(double r) { return (r * 180.0) / std::numbers::pi; }
double radiansOf(double deg) {
  double r = (deg * std::numbers::pi) / 180.0;
  while (degreesOf(r) > deg) r = below(r);
  while (degreesOf(above(r)) <= deg) r = above(r);
  return r;
}

// Pounds per square inch to kilopascals, pounds per cubic inch to
// kilonewtons per cubic metre.
constexpr double kPsiToKPa = 6.894757293168361;
constexpr double kPciToKNm3 = 271.447;

struct Band {
  double c;
  double expected;
};

// English threshold t = 500/144 in single precision.
TEST(DefaultSoilSoftClayStrain, EnglishBands) {
  const double t = 3.472222328186035;
  for (const Band b : {Band{-1.0, sp(0.02f)}, Band{0.0, sp(0.02f)}, Band{below(t), sp(0.02f)}, Band{t, sp(0.01f)},
                       Band{4.0, sp(0.01f)}, Band{below(2 * t), sp(0.01f)}, Band{2 * t, sp(0.005f)},
                       Band{4 * t, sp(0.005f)}, Band{below(8 * t), sp(0.005f)}, Band{8 * t, sp(0.004f)},
                       Band{30.0, sp(0.004f)}}) {
    EXPECT_EQ(softClayE50(b.c, kEnglish), b.expected) << "c = " << b.c;
    double e = -7.0;
    EPS50CLAY(b.c, e, kEnglish);
    EXPECT_EQ(e, b.expected) << "c = " << b.c;
  }
}

TEST(DefaultSoilSoftClayStrain, SIAndGenericBands) {
  const double t = 23.94013023376465;
  for (const Band b : {Band{below(t), sp(0.02f)}, Band{t, sp(0.01f)}, Band{30.0, sp(0.01f)},
                       Band{2 * t, sp(0.005f)}, Band{below(8 * t), sp(0.005f)}, Band{8 * t, sp(0.004f)}})
    EXPECT_EQ(softClayE50(b.c, kSI), b.expected) << "c = " << b.c;
  for (std::int32_t units : {kGeneric, 0, 4}) {
    double e = 0.3;
    EPS50CLAY(30.0, e, units);
    EXPECT_EQ(e, sp(0.001f)) << "units " << units;
  }
}

// English threshold t = 1000/144 in single precision, SI 47.88 kPa.
TEST(DefaultSoilStiffClayStrain, BandsInBothSystems) {
  const double tE = 6.94444465637207, tS = 47.8802604675293;
  for (const Band b : {Band{4.0, sp(0.011f)}, Band{below(tE), sp(0.011f)}, Band{tE, sp(0.007f)},
                       Band{below(2 * tE), sp(0.007f)}, Band{2 * tE, sp(0.005f)}, Band{below(4 * tE), sp(0.005f)},
                       Band{4 * tE, sp(0.004f)}, Band{30.0, sp(0.004f)}}) {
    double e = -1.0;
    EPS50STF(b.c, e, kEnglish);
    EXPECT_EQ(e, b.expected) << "English c = " << b.c;
  }
  for (const Band b : {Band{30.0, sp(0.011f)}, Band{below(tS), sp(0.011f)}, Band{tS, sp(0.007f)},
                       Band{2 * tS, sp(0.005f)}, Band{below(4 * tS), sp(0.005f)}, Band{4 * tS, sp(0.004f)}}) {
    double e = -1.0;
    EPS50STF(b.c, e, kSI);
    EXPECT_EQ(e, b.expected) << "SI c = " << b.c;
  }
  double e = 0.25;
  EPS50STF(30.0, e, kGeneric);
  EXPECT_EQ(e, 0.25);
}

TEST(DefaultSoilStrainByType, SoftTableStiffTableOrUnchanged) {
  struct Row {
    std::int32_t type;
    double expected;
  };
  // c = 4 lb/in2: T1 gives 0.01, T2 0.011.
  for (const Row r : {Row{1, sp(0.01f)}, Row{7, sp(0.01f)}, Row{13, sp(0.01f)}, Row{2, sp(0.011f)},
                      Row{3, sp(0.011f)}, Row{10, sp(0.011f)}, Row{4, -2.0}, Row{8, -2.0}, Row{9, -2.0},
                      Row{12, -2.0}, Row{0, -2.0}}) {
    double e = -2.0;
    EPS50CLS(4.0, e, r.type, kEnglish);
    EXPECT_EQ(e, r.expected) << "type " << r.type;
  }
}

TEST(DefaultSoilStrainShown, InputWhenPositiveElseTheDefault) {
  double e = -1.0;
  std::int32_t flag = -1;
  EPS50DEF(4.0, 0.02, e, kEnglish, 1, flag);
  EXPECT_EQ(e, 0.02);
  EXPECT_EQ(flag, 0);
  EPS50DEF(4.0, 0.0, e, kEnglish, 1, flag);
  EXPECT_EQ(e, sp(0.01f));
  EXPECT_EQ(flag, 1);
  EPS50DEF(4.0, -0.5, e, kEnglish, 2, flag);
  EXPECT_EQ(e, sp(0.011f));
  EXPECT_EQ(flag, 1);
  // A sand has no default strain: the input 0 stands, flagged.
  EPS50DEF(4.0, 0.0, e, kEnglish, 4, flag);
  EXPECT_EQ(e, 0.0);
  EXPECT_EQ(flag, 1);
  // Generic units leave a stiff clay's input.
  EPS50DEF(4.0, -0.5, e, kGeneric, 3, flag);
  EXPECT_EQ(e, -0.5);
  EXPECT_EQ(flag, 1);
}

struct ClayBand {
  double c;
  double stat, cyc;
};

TEST(DefaultSoilClayModulus, EnglishBands) {
  const double l1 = 6.94444465637207, l2 = 13.88888931274414, l3 = 27.77777862548828;
  for (const ClayBand b : {ClayBand{0.0, 250, 100}, ClayBand{below(l1), 250, 100}, ClayBand{l1, 500, 200},
                           ClayBand{10.0, 500, 200}, ClayBand{below(l2), 500, 200}, ClayBand{l2, 1000, 400},
                           ClayBand{below(l3), 1000, 400}, ClayBand{l3, 2000, 800}, ClayBand{100.0, 2000, 800}}) {
    double k = -1.0;
    KSTIFF(b.c, k, kEnglish, kStatic);
    EXPECT_EQ(k, b.stat) << "c = " << b.c;
    KSTIFF(b.c, k, kEnglish, kCyclic);
    EXPECT_EQ(k, b.cyc) << "c = " << b.c;
  }
}

// The SI limits are the English cohesions in kPa: 47.88, 95.76, 191.52.
TEST(DefaultSoilClayModulus, SIBands) {
  const double l1 = 47.8802604675293, l2 = 95.7605209350586, l3 = 191.5210418701172;
  const ClayBand b1{0, 67861.78125, 27144.7109375}, b2{0, 135723.5625, 54289.421875},
      b3{0, 271447.125, 108578.84375}, b4{0, 542894.25, 217157.6875};
  struct Row {
    double c;
    ClayBand band;
  };
  for (const Row r : {Row{0.0, b1}, Row{30.0, b1}, Row{below(l1), b1}, Row{l1, b2}, Row{below(l2), b2},
                      Row{l2, b3}, Row{below(l3), b3}, Row{l3, b4}, Row{500.0, b4}}) {
    EXPECT_EQ(clayK(r.c, kSI, kStatic, -1.0), r.band.stat) << "c = " << r.c;
    EXPECT_EQ(clayK(r.c, kSI, kCyclic, -1.0), r.band.cyc) << "c = " << r.c;
  }
}

TEST(DefaultSoilClayModulus, GenericUnitsLeaveTheModulus) {
  double k = 12.5;
  KSTIFF(10.0, k, kGeneric, kStatic);
  EXPECT_EQ(k, 12.5);
  KSTIFF(10.0, k, 0, kCyclic);
  EXPECT_EQ(k, 12.5);
}

// Any loading switch other than 1 is cyclic loading.
TEST(DefaultSoilClayModulus, LoadingSwitchOtherThanStaticIsCyclic) {
  EXPECT_EQ(clayK(10.0, kEnglish, 2, 0.0), 200.0);
  EXPECT_EQ(clayK(10.0, kEnglish, -1, 0.0), 200.0);
}

// One soil, in English units and in SI: the same band, and moduli in the
// ratio 271.447 of the units.
TEST(DefaultSoilClayModulus, SameSoilSameModulusInBothSystems) {
  for (double cPsi : {1.0, 5.0, 6.9, 7.0, 10.0, 13.8, 14.0, 20.0, 27.7, 27.9, 30.0, 60.0}) {
    const double cKPa = cPsi * kPsiToKPa;
    for (std::int32_t loading : {kStatic, kCyclic}) {
      const double kE = clayK(cPsi, kEnglish, loading, 0.0);
      const double kS = clayK(cKPa, kSI, loading, 0.0);
      EXPECT_NEAR(kS, kE * kPciToKNm3, kE * kPciToKNm3 * 1e-6)
          << "c = " << cPsi << " lb/in2 = " << cKPa << " kPa, loading " << loading;
    }
  }
  // 30 kPa is 4.35 lb/in2: the softest band.
  EXPECT_EQ(clayK(30.0, kSI, kStatic, 0.0), 67861.78125);
  EXPECT_EQ(clayK(30.0 / kPsiToKPa, kEnglish, kStatic, 0.0), 250.0);
}

// The examples of a c-phi soil in English units.
TEST(DefaultSoilCphiModulus, EnglishExamples) {
  double k = 0.0;
  KCPHI(0.05, 10.0, radiansOf(25.0), k, kEnglish, kStatic);
  EXPECT_EQ(k, 525.0);
  KCPHI(0.045, 10.0, radiansOf(25.0), k, kEnglish, kStatic);
  EXPECT_EQ(k, 520.0);
  KCPHI(0.05, 10.0, radiansOf(33.0), k, kEnglish, kStatic);
  EXPECT_EQ(k, 590.0);
  KCPHI(0.04, 10.0, radiansOf(40.0), k, kEnglish, kCyclic);
  EXPECT_EQ(k, 325.0);
  k = 7.0;
  KCPHI(0.05, 10.0, radiansOf(25.0), k, kGeneric, kStatic);
  EXPECT_EQ(k, 7.0);
}

// Friction bands: 30 and 36 degrees belong to the band below; a unit weight
// equal to the threshold is below the water table.
TEST(DefaultSoilCphiModulus, FrictionAndWaterTableEdges) {
  const double gE = sp(0.045f), gS = sp(12.225f);
  struct Row {
    double phi;  // radians
    double aboveE, belowE, aboveS, belowS;
  };
  const double p30 = radiansOf(30.0), p36 = radiansOf(36.0);
  const Row rows[] = {
      {0.0, 25, 20, 6786.18017578125, 5428.93994140625},
      {p30, 25, 20, 6786.18017578125, 5428.93994140625},
      {above(p30), 90, 60, 24430.240234375, 16286.830078125},  // just over 30 degrees
      {p36, 90, 60, 24430.240234375, 16286.830078125},
      {above(p36), 225, 125, 61075.6015625, 33930.8984375},
      {radiansOf(50.0), 225, 125, 61075.6015625, 33930.8984375},
  };
  ASSERT_LE(degreesOf(p30), 30.0);
  ASSERT_GT(degreesOf(above(p30)), 30.0);
  ASSERT_LE(degreesOf(p36), 36.0);
  ASSERT_GT(degreesOf(above(p36)), 36.0);
  for (const Row& r : rows) {
    const double phi = r.phi;
    EXPECT_EQ(cphiFrictionK(phi, above(gE), kEnglish), r.aboveE) << r.phi;
    EXPECT_EQ(cphiFrictionK(phi, gE, kEnglish), r.belowE) << r.phi;
    EXPECT_EQ(cphiFrictionK(phi, 0.045, kEnglish), r.belowE) << r.phi;
    EXPECT_EQ(cphiFrictionK(phi, above(gS), kSI), r.aboveS) << r.phi;
    EXPECT_EQ(cphiFrictionK(phi, gS, kSI), r.belowS) << r.phi;
    EXPECT_EQ(cphiFrictionK(phi, 12.225, kSI), r.belowS) << r.phi;
    EXPECT_EQ(cphiFrictionK(phi, 1.0, kGeneric), 0.0) << r.phi;
  }
}

// A silt of c = 10 lb/in2, 25 degrees, 0.05 lb/in3 and the same silt in SI.
TEST(DefaultSoilCphiModulus, SameSoilSameModulusInBothSystems) {
  double kE = 0.0, kS = 0.0;
  KCPHI(0.05, 10.0, radiansOf(25.0), kE, kEnglish, kStatic);
  KCPHI(0.05 * kPciToKNm3, 10.0 * kPsiToKPa, radiansOf(25.0), kS, kSI, kStatic);
  EXPECT_EQ(kE, 525.0);
  EXPECT_EQ(kS, 135723.5625 + 6786.18017578125);
  EXPECT_NEAR(kS, kE * kPciToKNm3, kE * kPciToKNm3 * 1e-6);
}

TEST(DefaultSoilSandModulus, PowerOfTheFrictionAngle) {
  struct Row {
    double phiDeg;
    double aboveE, belowE, aboveS, belowS;
  };
  // a * phi**b with the single-precision a and b of each column.
  const Row rows[] = {
      {30.0, 45.80184637408724, 31.199221145319886, 12432.779839131503, 8468.939550279862},
      {35.0, 123.14633677150385, 75.05335405086237, 33427.71993449277, 20373.01878601074},
      {40.0, 290.0712461534353, 160.54744287340046, 78739.00784769513, 43580.14523227282},
      {45.0, 290.0712461534353, 160.54744287340046, 78739.00784769513, 43580.14523227282},  // limited to 40
      {60.0, 290.0712461534353, 160.54744287340046, 78739.00784769513, 43580.14523227282},
  };
  for (const Row& r : rows) {
    const double phi = radiansOf(r.phiDeg);
    EXPECT_NEAR(sandK(phi, 0.05, kEnglish), r.aboveE, r.aboveE * 1e-12) << r.phiDeg;
    EXPECT_NEAR(sandK(phi, 0.04, kEnglish), r.belowE, r.belowE * 1e-12) << r.phiDeg;
    EXPECT_NEAR(sandK(phi, 13.0, kSI), r.aboveS, r.aboveS * 1e-12) << r.phiDeg;
    EXPECT_NEAR(sandK(phi, 12.0, kSI), r.belowS, r.belowS * 1e-12) << r.phiDeg;
    EXPECT_EQ(sandK(phi, 0.05, kGeneric), 0.0) << r.phiDeg;
  }
}

// No friction, no modulus: 0 and negative angles give 0, not the NaN of a
// fractional power of a negative number.
TEST(DefaultSoilSandModulus, NoFrictionGivesZero) {
  EXPECT_EQ(sandK(0.0, 0.05, kEnglish), 0.0);
  EXPECT_EQ(sandK(radiansOf(-10.0), 0.05, kEnglish), 0.0);
  EXPECT_EQ(sandK(radiansOf(-10.0), 12.0, kSI), 0.0);
}

struct Shown {
  double stat, cyc;
  std::int32_t flag;
};

Shown shown(double c, double phi, double gamma, double kIn, std::int32_t units, std::int32_t type) {
  Shown s{-9.0, -9.0, -9};
  KDEFAULT(c, phi, gamma, kIn, s.stat, s.cyc, units, type, s.flag);
  return s;
}

TEST(DefaultSoilModulusShown, StiffClaysSiltAndSands) {
  for (std::int32_t type : {2, 10}) {
    const Shown d = shown(10.0, 0.0, 0.05, 0.0, kEnglish, type);
    EXPECT_EQ(d.stat, 500.0);
    EXPECT_EQ(d.cyc, 200.0);
    EXPECT_EQ(d.flag, 1);
    const Shown g = shown(10.0, 0.0, 0.05, 300.0, kEnglish, type);
    EXPECT_EQ(g.stat, 300.0);
    EXPECT_EQ(g.cyc, 300.0);
    EXPECT_EQ(g.flag, 0);
  }
  // Silt: T3 + T4 for each loading.
  const Shown silt = shown(10.0, radiansOf(25.0), 0.05, 0.0, kEnglish, 7);
  EXPECT_EQ(silt.stat, 525.0);
  EXPECT_EQ(silt.cyc, 225.0);
  EXPECT_EQ(silt.flag, 1);
  // Sands: T5 for static loading, the input for cyclic loading.
  for (std::int32_t type : {4, 8}) {
    const Shown s = shown(0.0, radiansOf(45.0), 0.05, -3.0, kEnglish, type);
    EXPECT_NEAR(s.stat, 290.0712461534353, 1e-9);
    EXPECT_EQ(s.stat, shown(0.0, radiansOf(40.0), 0.05, -3.0, kEnglish, type).stat);
    EXPECT_EQ(s.cyc, -3.0);
    EXPECT_EQ(s.flag, 1);
    EXPECT_EQ(shown(0.0, radiansOf(30.0), 0.05, 0.0, kGeneric, type).stat, 0.0);
  }
}

TEST(DefaultSoilModulusShown, OtherTypesKeepTheInput) {
  for (std::int32_t type : {1, 3, 5, 6, 9, 11, 12, 13, 0, 14}) {
    const Shown s = shown(10.0, radiansOf(30.0), 0.05, -2.0, kEnglish, type);
    EXPECT_EQ(s.stat, -2.0) << "type " << type;
    EXPECT_EQ(s.cyc, -2.0) << "type " << type;
    EXPECT_EQ(s.flag, 1) << "type " << type;
  }
}

// The echo shows the same modulus for one soil in both systems.
TEST(DefaultSoilModulusShown, SameSoilSameModulusInBothSystems) {
  const Shown e = shown(7.0, 0.0, 0.05, 0.0, kEnglish, 2);
  const Shown s = shown(7.0 * kPsiToKPa, 0.0, 0.05 * kPciToKNm3, 0.0, kSI, 2);
  EXPECT_EQ(e.stat, 500.0);
  EXPECT_EQ(s.stat, 135723.5625);
  EXPECT_EQ(s.cyc, 54289.421875);
  const Shown se = shown(0.0, radiansOf(35.0), 0.05, 0.0, kEnglish, 4);
  const Shown ss = shown(0.0, radiansOf(35.0), 0.05 * kPciToKNm3, 0.0, kSI, 4);
  EXPECT_NEAR(ss.stat, se.stat * kPciToKNm3, se.stat * kPciToKNm3 * 1e-6);
}

}  // namespace
}  // namespace quorl::soil
