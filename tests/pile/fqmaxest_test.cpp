// Estimated side friction and tip resistance at a point of the soil
// profile: the rules of every soil type for driven piles and drilled
// shafts, the depth below the top of the soil, the adhesion and depth
// factors with their limits in the three unit systems, the bearing factor
// of sands, the clay rule of a cohesive soil without friction, the
// thresholds of a missing input value, a soil without unit weight and a
// point below the profile.
//
// Expected values are worked by hand from the rules with the single-
// precision constants (0.8 is 0.800000011920929, 0.55 is
// 0.550000011920929, 0.135 is 0.135000005364418, 1.2 is 1.20000004768372,
// 57.296 is 57.2960014343262, 222.2 is 222.199996948242).
#include "pile/fqmaxest.hpp"
#include "support/serial_calls.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "soil/soil_test_support.hpp"
#include "model/single.hpp"

namespace quorl::pile {
namespace {

using quorl::model::sp;
constexpr std::int32_t kEnglish = 1, kSI = 2, kGeneric = 3;

struct Estimates {
  std::int32_t sideFlag = -1;
  double sideDriven = -1.0, sideDrilled = -1.0;
  std::int32_t tipFlag = -1;
  double tipDriven = -1.0, tipDrilled = -1.0;
};

// Relative agreement far closer than the difference a double-precision
// constant would make in place of a single-precision one.
void expectNear(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::abs(expected))) << what;
}

// Neither side friction nor tip resistance estimated, for either pile kind.
void expectNoEstimates(const Estimates& e, const std::string& what = "") {
  EXPECT_EQ(e.sideFlag, 0) << what;
  EXPECT_EQ(e.sideDriven, 0.0) << what;
  EXPECT_EQ(e.sideDrilled, 0.0) << what;
  EXPECT_EQ(e.tipFlag, 0) << what;
  EXPECT_EQ(e.tipDriven, 0.0) << what;
  EXPECT_EQ(e.tipDrilled, 0.0) << what;
}

class FqMaxEst : public test::SoilJob {
 protected:
  std::int32_t status = 0;

  // One layer from `top` to `bottom`, each curve given at both ends.
  struct Ends {
    double top, bottom;
  };
  void layer(double top, double bottom, Ends gamma, Ends c, Ends phi, Ends fmax, Ends qmax) {
    depths({top, bottom});
    auto& S = job->soil;
    values(S.SLGAM, {gamma.top, gamma.bottom});
    values(S.SLSTR, {c.top, c.bottom});
    values(S.SLPHI, {phi.top, phi.bottom});
    values(S.SLFMAX, {fmax.top, fmax.bottom});
    values(S.SLQMAX, {qmax.top, qmax.bottom});
  }

  Estimates estimate(std::int32_t type, double x) {
    Estimates e;
    FQMAXEST(*job, type, x, e.sideFlag, e.sideDriven, e.sideDrilled, e.tipFlag, e.tipDriven, e.tipDrilled,
             test::StatusWord(*job, status));
    return e;
  }

  void SetUp() override {
    SoilJob::SetUp();
    job->opt.IUNITS = kEnglish;
  }
};

// With side friction and tip resistance in the profile nothing is
// estimated, whatever the soil type and the point.
TEST_F(FqMaxEst, GivenValuesGiveNoEstimates) {
  layer(0.0, 120.0, {0.05, 0.07}, {4.0, 8.0}, {0.5, 0.7}, {1.0, 2.0}, {10.0, 20.0});
  for (std::int32_t type = 0; type <= 14; ++type)
    for (double x : {0.0, 60.0, 120.0}) {
      const Estimates e = estimate(type, x);
      const std::string what = "type " + std::to_string(type) + " x " + std::to_string(x);
      expectNoEstimates(e, what);
    }
  EXPECT_EQ(status, 0);
}

// One layer from 0 to 120 in: gamma 0.05 to 0.07 (mean 0.055 over the
// first 60 in), c 4 to 8 (6 at 60), phi 0.5 to 0.7 rad (0.6 at 60), side
// friction 5e-11 (below 1e-10, so missing, but not 0) and no tip resistance.
// At x = 60:
//   psi = 6 / 60 / 0.055 = 1.81818 > 1: alpha = 0.5 * psi**-0.25 = 0.430587
//     (c >= 3.47: kept); alpha*c = 2.58352; 0.55*c = 3.30000007;
//   beta = 1.5 - 0.135 * sqrt(60/12) = 1.198131: gamma*z*beta = 3.953832;
//   sand 0.8 * 0.055 * 60 * tan(0.6 - 0.087) = 1.487123;
//   tip: 9*c = 54; sands Nq at 0.6 * 57.296 = 34.3776 degrees: 37.5104,
//     gamma*z*Nq = 123.7843; drilled 222.2 (0.5236 <= 0.6 < 0.628).
TEST_F(FqMaxEst, EstimatesOfEverySoilType) {
  layer(0.0, 120.0, {0.05, 0.07}, {4.0, 8.0}, {0.5, 0.7}, {5e-11, 5e-11}, {0.0, 0.0});
  struct Case {
    std::int32_t type;
    double sideDriven, sideDrilled;
    std::int32_t tipFlag;
    double tipDriven, tipDrilled;
  };
  constexpr double kClay = 2.5835205898901012, kClayDrilled = 3.3000000715255737;
  constexpr double kSand = 1.4871225762862363, kSandDrilled = 3.9538316764396724;
  constexpr double kRock = 0.6000000089406967;
  const Case cases[] = {
      {1, kClay, kClayDrilled, 1, 54.0, 54.0},
      {2, kClay, kClayDrilled, 1, 54.0, 54.0},
      {3, kClay, kClayDrilled, 1, 54.0, 54.0},
      {4, kSand, kSandDrilled, 1, 123.78433135986322, 222.1999969482422},
      {5, 5e-11, 5e-11, 1, 54.0, 54.0},  // the input value, tip 9*c
      {6, kRock, kRock, 1, 54.0, 54.0},
      {7, kSand + kClay, kClayDrilled + kSandDrilled, 0, 0.0, 0.0},  // silt: no tip estimate
      {8, kSand, kSandDrilled, 1, 123.78433135986322, 222.1999969482422},
      {9, kRock, kRock, 1, 54.0, 54.0},
      {10, kClay, kClayDrilled, 1, 54.0, 54.0},
      {11, kClay, kClayDrilled, 1, 54.0, 54.0},
      {12, 5e-11, 5e-11, 0, 0.0, 0.0},  // elastic subgrade: the input value, no tip estimate
      {13, kClay, kClayDrilled, 1, 54.0, 54.0},
      {0, 0.0, 0.0, 0, 0.0, 0.0},  // codes without a rule
      {14, 0.0, 0.0, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const Estimates e = estimate(c.type, 60.0);
    const std::string what = "type " + std::to_string(c.type);
    EXPECT_EQ(e.sideFlag, 1) << what;
    expectNear(e.sideDriven, c.sideDriven, what);
    expectNear(e.sideDrilled, c.sideDrilled, what);
    EXPECT_EQ(e.tipFlag, c.tipFlag) << what;
    expectNear(e.tipDriven, c.tipDriven, what);
    expectNear(e.tipDrilled, c.tipDrilled, what);
  }
  EXPECT_EQ(status, 0);
}

// Depths count from the top of the first layer (X = 24 here), and a point
// at the top is taken 1 in deep.  Sand, gamma 0.05, phi 0.6 rad:
//   z = 1: 0.8 * 0.05 * tan(0.513) = 0.0225322; 0.05 * 1.2 = 0.06 (beta at
//   its upper limit); tip 0.05 * Nq(34.3776) = 1.87552;
//   z = 0.5: half of each.
TEST_F(FqMaxEst, DepthBelowTheTopOfTheSoil) {
  layer(24.0, 144.0, {0.05, 0.05}, {0.0, 0.0}, {0.6, 0.6}, {0.0, 0.0}, {0.0, 0.0});
  const Estimates top = estimate(4, 24.0);
  expectNear(top.sideDriven, 0.02253216024676116, "top, side driven");
  expectNear(top.sideDrilled, 0.06000000238418579, "top, side drilled");
  expectNear(top.tipDriven, 1.87552017211914, "top, tip driven");
  const Estimates below = estimate(4, 24.5);
  expectNear(below.sideDriven, 0.01126608012338058, "z 0.5, side driven");
  expectNear(below.sideDrilled, 0.030000001192092896, "z 0.5, side drilled");
  expectNear(below.tipDriven, 0.93776008605957, "z 0.5, tip driven");
  EXPECT_EQ(status, 0);
}

// The depth of 1 at the top is taken in the side-friction step; with the
// side friction given, the tip estimate of a sand at the top keeps z = 0.
TEST_F(FqMaxEst, TipAtTheTopWithSideFrictionGiven) {
  layer(24.0, 144.0, {0.05, 0.05}, {0.0, 0.0}, {0.6, 0.6}, {1.0, 1.0}, {0.0, 0.0});
  const Estimates e = estimate(4, 24.0);
  EXPECT_EQ(e.sideFlag, 0);
  EXPECT_EQ(e.tipFlag, 1);
  EXPECT_EQ(e.tipDriven, 0.0);
  EXPECT_EQ(e.tipDrilled, sp(222.2f));
}

// The adhesion factor alpha of a soft clay (type 1) by cohesion, depth, unit
// weight and units: 0.5/sqrt(psi) for psi <= 1, 0.5*psi**-0.25 above, at
// most 1 (the shaft takes no more than the cohesion), and 1 when below 0.5
// for a cohesion under 3.47 lb/in2 or 24 kPa.
TEST_F(FqMaxEst, AdhesionFactor) {
  struct Case {
    const char* what;
    std::int32_t units;
    double c, gamma, z;
    double sideDriven;
  };
  const Case cases[] = {
      // psi = 2/100/0.05 = 0.4: alpha = 0.790569
      {"psi below 1", kEnglish, 2.0, 0.05, 100.0, 1.5811388300841895},
      // psi = 2/200/0.1 = 0.1: 0.5/sqrt(psi) = 1.58114, at most 1: alpha*c = 2
      {"psi below 0.25", kEnglish, 2.0, 0.1, 200.0, 2.0},
      // psi = 6: alpha = 0.319472, c < 3.47: alpha = 1
      {"soft, English", kEnglish, 3.0, 0.05, 10.0, 3.0},
      // c = 3.47 itself keeps alpha: psi = 6.94, alpha = 0.308056
      {"3.47, English", kEnglish, sp(3.47f), 0.05, 10.0, 1.0689554705672608},
      {"soft, generic", kGeneric, 3.0, 0.05, 10.0, 0.9584146563694088},
      // psi = 20/1/18 = 1.1111: alpha = 0.487019 < 0.5, c < 24 kPa: 1
      {"soft, SI", kSI, 20.0, 18.0, 1.0, 20.0},
      {"the same soil, English", kEnglish, 20.0, 18.0, 1.0, 9.740037464252968},
      // c = 24 keeps alpha: psi = 1.3333, alpha = 0.465302
      {"24, SI", kSI, 24.0, 18.0, 1.0, 11.167258309225195},
  };
  for (const Case& c : cases) {
    job->opt.IUNITS = c.units;
    layer(0.0, 200.0, {c.gamma, c.gamma}, {c.c, c.c}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0});
    const Estimates e = estimate(1, c.z);
    expectNear(e.sideDriven, c.sideDriven, c.what);
    expectNear(e.sideDrilled, sp(0.55f) * c.c, c.what);
  }
  EXPECT_EQ(status, 0);
}

// The depth factor beta of a drilled shaft in sand (gamma 0.05, phi 0.6):
// 1.5 - 0.135*sqrt(zf), zf the depth in feet, between 0.25 and 1.2.
TEST_F(FqMaxEst, DepthFactorOfDrilledShafts) {
  struct Case {
    const char* what;
    std::int32_t units;
    double z;
    double sideDrilled;  // gamma * z * beta
  };
  const Case cases[] = {
      {"1 ft: 1.365, limited to 1.2", kEnglish, 12.0, 0.05 * 12.0 * sp(1.2f)},
      {"100 ft: 0.15, raised to 0.25", kEnglish, 1200.0, 0.05 * 1200.0 * 0.25},
      {"20 ft: 0.896262", kEnglish, 240.0, 10.7551394650158},
      {"10 ft in metres: 1.073093", kSI, 3.048, 0.16353929723645738},
      {"generic: zf 1e-7, 1.2", kGeneric, 500.0, 0.05 * 500.0 * sp(1.2f)},
  };
  for (const Case& c : cases) {
    job->opt.IUNITS = c.units;
    layer(0.0, 2000.0, {0.05, 0.05}, {0.0, 0.0}, {0.6, 0.6}, {0.0, 0.0}, {0.0, 0.0});
    expectNear(estimate(4, c.z).sideDrilled, c.sideDrilled, c.what);
  }
  EXPECT_EQ(status, 0);
}

// Nq of sand by the friction angle in degrees (phi * 57.296): 8 up to 20,
// linear through 12, 20, 40 and 50 at 25, 30, 35 and 40, 50 above.  At 40
// in with gamma 0.05 and the side friction given, the driven estimate is
// 0.05 * 40 * Nq = 2 Nq.
TEST_F(FqMaxEst, BearingFactorOfSands) {
  struct Case {
    double degrees, nq;
  };
  for (const Case c :
       {Case{15.0, 8.0}, Case{20.0, 8.0}, Case{22.5, 10.0}, Case{25.0, 12.0}, Case{27.5, 16.0}, Case{30.0, 20.0},
        Case{32.5, 30.0}, Case{35.0, 40.0}, Case{37.5, 45.0}, Case{40.0, 50.0}, Case{45.0, 50.0}}) {
    const double phi = c.degrees / sp(57.296f);
    layer(0.0, 100.0, {0.05, 0.05}, {0.0, 0.0}, {phi, phi}, {1.0, 1.0}, {0.0, 0.0});
    const Estimates e = estimate(8, 40.0);
    EXPECT_EQ(e.tipFlag, 1);
    EXPECT_NEAR(e.tipDriven, 2.0 * c.nq, 1e-9) << c.degrees << " degrees";
  }
  EXPECT_EQ(status, 0);
}

// The drilled-shaft tip of a sand: 0.1 below 0.5236 rad, then a fixed stress
// by the units below and from 0.628 rad; the generic system takes the
// driven estimate from 0.5236 rad on.
TEST_F(FqMaxEst, DrilledShaftTipOfSands) {
  const double loose = sp(0.5236f), dense = sp(0.628f);
  struct Case {
    double phi;
    std::int32_t units;
    double tipDrilled;  // < 0: the driven estimate
  };
  for (const Case c :
       {Case{std::nextafter(loose, 0.0), kEnglish, sp(0.1f)}, Case{std::nextafter(loose, 0.0), kSI, sp(0.1f)},
        Case{std::nextafter(loose, 0.0), kGeneric, sp(0.1f)}, Case{loose, kEnglish, sp(222.2f)},
        Case{loose, kSI, 1530.0}, Case{loose, kGeneric, -1.0}, Case{std::nextafter(dense, 0.0), kEnglish, sp(222.2f)},
        Case{std::nextafter(dense, 0.0), kSI, 1530.0}, Case{dense, kEnglish, sp(555.56f)}, Case{dense, kSI, 3830.0},
        Case{dense, kGeneric, -1.0}}) {
    job->opt.IUNITS = c.units;
    layer(0.0, 100.0, {0.05, 0.05}, {0.0, 0.0}, {c.phi, c.phi}, {1.0, 1.0}, {0.0, 0.0});
    const Estimates e = estimate(4, 40.0);
    const std::string what = "phi " + std::to_string(c.phi) + " units " + std::to_string(c.units);
    EXPECT_EQ(e.tipFlag, 1) << what;
    EXPECT_GT(e.tipDriven, 0.0) << what;
    EXPECT_EQ(e.tipDrilled, c.tipDrilled < 0.0 ? e.tipDriven : c.tipDrilled) << what;
  }
}

// A cohesion above 0.1 with a friction angle below 1e-4 rad bears as a clay,
// 9*c, whatever the soil type; at either limit the type's own rule holds.
TEST_F(FqMaxEst, CohesiveSoilWithoutFrictionBearsAsAClay) {
  struct Case {
    std::int32_t type;
    double c, phi;
    std::int32_t tipFlag;
    double tip;
  };
  const double limitC = sp(0.1f), limitPhi = sp(1e-4f);
  for (const Case k : {Case{4, 5.0, 0.0, 1, 45.0}, Case{7, 5.0, 0.0, 1, 45.0}, Case{8, 5.0, 0.0, 1, 45.0},
                       Case{12, 5.0, 0.0, 1, 45.0}, Case{14, 5.0, 0.0, 1, 45.0}, Case{0, 5.0, 0.0, 1, 45.0},
                       Case{7, limitC, 0.0, 0, 0.0}, Case{7, 5.0, limitPhi, 0, 0.0}, Case{12, 5.0, limitPhi, 0, 0.0},
                       // a sand at the cohesion limit keeps the sand rule: Nq 8 at 0 degrees, 0.05 * 40 * 8
                       Case{4, limitC, 0.0, 1, 16.0}}) {
    layer(0.0, 100.0, {0.05, 0.05}, {k.c, k.c}, {k.phi, k.phi}, {1.0, 1.0}, {0.0, 0.0});
    const Estimates e = estimate(k.type, 40.0);
    const std::string what = "type " + std::to_string(k.type) + " c " + std::to_string(k.c);
    EXPECT_EQ(e.tipFlag, k.tipFlag) << what;
    expectNear(e.tipDriven, k.tip, what);
  }
}

// An input value counts as missing below 1e-10 (single precision), not at it.
TEST_F(FqMaxEst, MissingBelowTheThreshold) {
  const double limit = sp(1e-10f);
  for (const double v : {limit, std::nextafter(limit, 0.0), 0.0, -1.0}) {
    const std::int32_t flag = v < limit ? 1 : 0;
    layer(0.0, 100.0, {0.05, 0.05}, {2.0, 2.0}, {0.0, 0.0}, {v, v}, {v, v});
    const Estimates e = estimate(1, 50.0);
    EXPECT_EQ(e.sideFlag, flag) << v;
    EXPECT_EQ(e.tipFlag, flag) << v;
    EXPECT_EQ(e.tipDriven, flag == 1 ? 18.0 : 0.0) << v;
  }
}

// A soil without unit weight: no overburden, so c / (z gamma) is unbounded
// for a cohesion (alpha 0, then 1 for a soft clay in English or SI units)
// and the estimates are 0 without one, never not-a-number.
TEST_F(FqMaxEst, SoilWithoutUnitWeight) {
  struct Case {
    const char* what;
    std::int32_t units, type;
    double c;
    double sideDriven;
  };
  const Case cases[] = {
      {"liquefied sand", kEnglish, 11, 0.0, 0.0},
      {"clay without cohesion", kEnglish, 1, 0.0, 0.0},
      {"silt without cohesion", kEnglish, 7, 0.0, 0.0},
      {"stiff clay", kEnglish, 3, 5.0, 0.0},
      {"soft clay", kEnglish, 1, 2.0, 2.0},
      {"soft clay, SI", kSI, 1, 20.0, 20.0},
      {"soft clay, generic", kGeneric, 1, 2.0, 0.0},
  };
  for (const Case& c : cases) {
    job->opt.IUNITS = c.units;
    layer(0.0, 100.0, {0.0, 0.0}, {c.c, c.c}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0});
    const Estimates e = estimate(c.type, 50.0);
    EXPECT_EQ(e.sideFlag, 1) << c.what;
    EXPECT_EQ(e.sideDriven, c.sideDriven) << c.what;
    EXPECT_FALSE(std::isnan(e.sideDrilled)) << c.what;
  }
  EXPECT_EQ(status, 0);
}

// Below the profile the side-friction lookup warns and stores 25; the
// routine returns at once with no estimates and looks up nothing further.
TEST_F(FqMaxEst, BelowTheProfile) {
  layer(0.0, 120.0, {0.05, 0.05}, {2.0, 2.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0});
  const Estimates e = estimate(1, 130.0);
  EXPECT_EQ(status, 25);
  expectNoEstimates(e);
  const std::string out = results();
  EXPECT_NE(out.find(" IS BEYOND THE EXTENT OF\n     THE INPUT MAX. LOAD TRANSFER"), std::string::npos) << out;
  EXPECT_EQ(out.find("**** WARNING ****"), out.rfind("**** WARNING ****")) << out;
}

// A lookup failing after the side friction was found missing leaves no
// estimate either.  The unit weight is averaged over the second copy of the
// profile depths; ending it at 100 while the profile reaches 120 makes the
// unit weight at 110 the first lookup beyond its curve (code 22).
TEST_F(FqMaxEst, LaterLookupBeyondItsCurve) {
  layer(0.0, 120.0, {0.05, 0.05}, {2.0, 2.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0});
  job->soil.SLDEP2(2) = 100.0;
  const Estimates e = estimate(1, 110.0);
  EXPECT_EQ(status, 22);
  expectNoEstimates(e);
  const std::string out = results();
  EXPECT_NE(out.find("THE INPUT CURVE FOR UNIT WEIGHT"), std::string::npos) << out;
  EXPECT_EQ(out.find("**** WARNING ****"), out.rfind("**** WARNING ****")) << out;
}

}  // namespace
}  // namespace quorl::pile
