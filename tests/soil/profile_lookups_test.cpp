// Soil-profile lookups: the point rule, the strength rule, the segment rule
// and the depth averages, at and across layer boundaries, above and below
// the profile, with the warnings and status codes of a point beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "soil/lookups.hpp"
#include "soil/soil_test_support.hpp"
#include "support/serial_calls.hpp"

namespace quorl::soil {
namespace {

std::string warning(const std::string& valueLine, const std::string& curveLine) {
  return "\n                             **** WARNING ****\n     " + valueLine + "\n     " + curveLine + "\n";
}

// Two layers, 0 to 10 and 10 to 20: four points, two of them at 10.
class SoilProfileLookups : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    depths({0.0, 10.0, 10.0, 20.0});
    job->opt.IUNITS = 1;
  }
  std::int32_t status = 0;
};

struct Case {
  double x;
  double expected;
};

// k 100 to 200 in layer 1, 400 to 500 in layer 2.
TEST_F(SoilProfileLookups, PointRuleInterpolatesAndTakesTheMeanAtABoundary) {
  values(job->soil.SLK, {100.0, 200.0, 400.0, 500.0});
  for (const Case c : {Case{-5.0, 50.0},  // the first layer's line extended upward
                       Case{0.0, 100.0}, Case{2.5, 125.0}, Case{5.0, 150.0}, Case{10.0, 300.0},
                       Case{12.5, 425.0}, Case{15.0, 450.0}, Case{20.0, 500.0}, Case{21.0, 0.0}})
    EXPECT_DOUBLE_EQ(SOILVAL(*job, c.x, PointCurve::K), c.expected) << "x = " << c.x;
}

// SOILVAL reads the curve its selector names.
TEST_F(SoilProfileLookups, PointCurveSelectsItsCurve) {
  values(job->soil.SLK, {1.0, 1.0, 1.0, 1.0});
  values(job->soil.SLER, {2.0, 2.0, 2.0, 2.0});
  values(job->soil.SLE50, {3.0, 3.0, 3.0, 3.0});
  values(job->soil.SLJ, {4.0, 4.0, 4.0, 4.0});
  EXPECT_EQ(SOILVAL(*job, 5.0, PointCurve::K), 1.0);
  EXPECT_EQ(SOILVAL(*job, 5.0, PointCurve::Er), 2.0);
  EXPECT_EQ(SOILVAL(*job, 5.0, PointCurve::E50), 3.0);
  EXPECT_EQ(SOILVAL(*job, 5.0, PointCurve::J), 4.0);
}

// At a boundary a value below 1e-20 (a negative one too) gives way to the
// other layer's value.
TEST_F(SoilProfileLookups, BoundaryValueSkipsTheLayerWithoutAValue) {
  struct Pair {
    double upperBottom, lowerTop, expected;
  };
  for (const Pair p : {Pair{200.0, 0.0, 200.0}, Pair{0.0, 400.0, 400.0}, Pair{-1.0, 400.0, 400.0},
                       Pair{200.0, -5.0, 200.0}, Pair{1e-21, 400.0, 400.0}, Pair{0.0, 0.0, 0.0}}) {
    values(job->soil.SLK, {100.0, p.upperBottom, p.lowerTop, 500.0});
    EXPECT_DOUBLE_EQ(SOILVAL(*job, 10.0, PointCurve::K), p.expected)
        << "a = " << p.upperBottom << ", b = " << p.lowerTop;
  }
}

TEST_F(SoilProfileLookups, SubgradeModulusTakesItsDefaultWhereTheProfileHasNone) {
  values(job->soil.SLK, {100.0, 200.0, 0.0, 0.0});
  for (std::int32_t units : {1, 3}) {
    job->opt.IUNITS = units;
    for (const Case c : {Case{-0.5, 0.0},  // above the first point
                         Case{0.0, 100.0}, Case{5.0, 150.0}, Case{10.0, 200.0}, Case{10.5, 50.0},
                         Case{20.0, 50.0}, Case{30.0, 50.0}})
      EXPECT_DOUBLE_EQ(SOILKDEF(*job, c.x), c.expected) << "units " << units << ", x = " << c.x;
  }
  job->opt.IUNITS = 2;
  for (const Case c : {Case{-0.5, 0.0}, Case{10.0, 200.0}, Case{15.0, 13575.0}, Case{25.0, 13575.0}})
    EXPECT_DOUBLE_EQ(SOILKDEF(*job, c.x), c.expected) << "SI, x = " << c.x;
}

// The default replaces a magnitude up to the single-precision 1e-4.
TEST_F(SoilProfileLookups, SubgradeModulusDefaultBoundIsSinglePrecision) {
  const double bound = static_cast<double>(1e-4f);  // 9.999999747378752e-05
  for (const Case c : {Case{bound, 50.0}, Case{-bound, 50.0}, Case{1e-4, 1e-4}, Case{-1e-4, -1e-4}}) {
    values(job->soil.SLK, {c.x, c.x, c.x, c.x});
    EXPECT_EQ(SOILKDEF(*job, 5.0), c.expected) << "k = " << c.x;
  }
}

TEST_F(SoilProfileLookups, StrengthRuleTakesTheLowerLayerAtABoundary) {
  values(job->soil.SLSTR, {100.0, 200.0, 400.0, 500.0});
  for (const Case c : {Case{-5.0, 50.0}, Case{5.0, 150.0}, Case{10.0, 400.0}, Case{15.0, 450.0}, Case{20.0, 500.0}})
    EXPECT_DOUBLE_EQ(SOILSTR(*job, c.x, test::StatusWord(*job, status)), c.expected) << "x = " << c.x;
  values(job->soil.SLSTR, {100.0, 200.0, 0.0, 500.0});
  EXPECT_DOUBLE_EQ(SOILSTR(*job, 10.0, test::StatusWord(*job, status)), 200.0);
  values(job->soil.SLSTR, {100.0, 0.0, 400.0, 500.0});
  EXPECT_DOUBLE_EQ(SOILSTR(*job, 10.0, test::StatusWord(*job, status)), 400.0);
  EXPECT_EQ(status, 0);
}

TEST_F(SoilProfileLookups, FrictionAngleByThePointRule) {
  values(job->soil.SLPHI, {0.5, 0.6, 0.4, 0.3});
  for (const Case c : {Case{5.0, 0.55}, Case{10.0, 0.5}, Case{15.0, 0.35}, Case{20.0, 0.3}})
    EXPECT_NEAR(SOILPHI(*job, c.x, test::StatusWord(*job, status)), c.expected, 1e-15) << "x = " << c.x;
  EXPECT_EQ(status, 0);
}

TEST_F(SoilProfileLookups, SegmentRuleTakesTheLowerLayerAtABoundary) {
  values(job->soil.SLFMAX, {100.0, 200.0, 400.0, 500.0});
  values(job->soil.SLQMAX, {1.0, 2.0, 4.0, 5.0});
  values(job->soil.SLPHI, {0.1, 0.2, 0.4, 0.5});
  for (const Case c : {Case{-5.0, 50.0}, Case{0.0, 100.0}, Case{5.0, 150.0}, Case{9.0, 190.0}, Case{10.0, 400.0},
                       Case{15.0, 450.0}, Case{20.0, 500.0}}) {
    EXPECT_DOUBLE_EQ(SOILFMAX(*job, c.x, test::StatusWord(*job, status)), c.expected) << "x = " << c.x;
    EXPECT_DOUBLE_EQ(SOILAXV(*job, c.x, test::StatusWord(*job, status), AxialCurve::TipResistance), c.expected / 100.0) << "x = " << c.x;
    EXPECT_NEAR(SOILAXV(*job, c.x, test::StatusWord(*job, status), AxialCurve::FrictionAngle), c.expected / 1000.0, 1e-15) << "x = " << c.x;
  }
  EXPECT_DOUBLE_EQ(SOILBPHI(*job, 10.0, test::StatusWord(*job, status)), 0.4);
  EXPECT_EQ(status, 0);
}

// A second layer thinner than 1e-6: the segment at 10 is empty, and the
// segment rule takes the mean of its two values.
TEST_F(SoilProfileLookups, SegmentRuleTakesTheMeanOfAnEmptySegment) {
  depths({0.0, 10.0, 10.0, 10.0 + 5e-7});
  values(job->soil.SLFMAX, {100.0, 200.0, 30.0, 50.0});
  EXPECT_DOUBLE_EQ(SOILFMAX(*job, 10.0, test::StatusWord(*job, status)), 40.0);
  // 2e-6 thick: a segment with a line.
  depths({0.0, 10.0, 10.0, 10.0 + 2e-6});
  EXPECT_NEAR(SOILFMAX(*job, 10.0 + 1e-6, test::StatusWord(*job, status)), 40.0, 1e-6);
  EXPECT_DOUBLE_EQ(SOILFMAX(*job, 10.0, test::StatusWord(*job, status)), 30.0);
  EXPECT_EQ(status, 0);
}

// The last layer of zero thickness: at the last depth the point rule takes
// the first point at that depth, the upper layer's bottom.
TEST_F(SoilProfileLookups, PointRuleAtTheLastDepthTakesTheFirstPointThere) {
  depths({0.0, 10.0, 10.0, 10.0});
  values(job->soil.SLK, {100.0, 200.0, 400.0, 500.0});
  EXPECT_DOUBLE_EQ(SOILVAL(*job, 10.0, PointCurve::K), 200.0);
}

// A first layer of zero thickness has no line to extend above the profile:
// the mean of its two values, not a division by zero.
TEST_F(SoilProfileLookups, ZeroThicknessFirstLayerAboveTheProfileGivesItsMean) {
  depths({5.0, 5.0, 5.0, 10.0});
  values(job->soil.SLK, {100.0, 300.0, 400.0, 500.0});
  values(job->soil.SLSTR, {10.0, 30.0, 40.0, 50.0});
  values(job->soil.SLPHI, {0.1, 0.3, 0.4, 0.5});
  EXPECT_DOUBLE_EQ(SOILVAL(*job, 2.0, PointCurve::K), 200.0);
  EXPECT_DOUBLE_EQ(SOILKDEF(*job, 5.0), 350.0);  // the boundary at 5
  EXPECT_DOUBLE_EQ(SOILSTR(*job, 2.0, test::StatusWord(*job, status)), 20.0);
  EXPECT_DOUBLE_EQ(SOILPHI(*job, 2.0, test::StatusWord(*job, status)), 0.2);
  EXPECT_EQ(status, 0);
}

// Unit weight 0.06 in layer 1 and 0.04 in layer 2.
TEST_F(SoilProfileLookups, AverageUnitWeight) {
  values(job->soil.SLGAM, {0.06, 0.06, 0.04, 0.04});
  for (const Case c : {Case{-1.0, 0.0}, Case{0.0, 0.06}, Case{5.0, 0.06}, Case{10.0, 0.06},
                       Case{15.0, 0.8 / 15.0}, Case{20.0, 0.05}})
    EXPECT_NEAR(AVGGAMMA(*job, c.x, test::StatusWord(*job, status)), c.expected, 1e-16) << "x = " << c.x;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(results(), "");
}

// The integral of a sloped line, and a partial segment.
TEST_F(SoilProfileLookups, AverageStrengthIntegratesTheProfile) {
  values(job->soil.SLSTR, {10.0, 20.0, 40.0, 60.0});
  // (10+20)/2*10 = 150; (10+15)/2*5 = 62.5; (40+50)/2*5 = 225.
  for (const Case c : {Case{-1.0, 0.0}, Case{0.0, 10.0}, Case{5.0, 12.5}, Case{10.0, 15.0},
                       Case{15.0, (150.0 + 225.0) / 15.0}, Case{20.0, (150.0 + 500.0) / 20.0}})
    EXPECT_NEAR(AVGSTR(*job, c.x, test::StatusWord(*job, status)), c.expected, 1e-13) << "x = " << c.x;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(results(), "");
}

// At the top of the soil: the first positive unit weight in point order, or
// the last point's when none is positive.
TEST_F(SoilProfileLookups, AverageUnitWeightAtTheTopOfTheSoil) {
  values(job->soil.SLGAM, {0.0, 0.05, 0.04, 0.03});
  EXPECT_EQ(AVGGAMMA(*job, 0.0, test::StatusWord(*job, status)), 0.05);
  EXPECT_EQ(AVGGAMMA(*job, 5e-7, test::StatusWord(*job, status)), 0.05);  // less than 1e-6 below the top
  values(job->soil.SLGAM, {0.0, -0.01, 0.0, -0.02});
  EXPECT_EQ(AVGGAMMA(*job, 0.0, test::StatusWord(*job, status)), -0.02);
  EXPECT_EQ(status, 0);
}

// AVGGAMMA reads the second copies of the count and the depths.
TEST_F(SoilProfileLookups, AverageUnitWeightReadsTheSecondDepths) {
  values(job->soil.SLGAM, {0.06, 0.06, 0.04, 0.04});
  job->soil.SLDEP2(2) = 5.0;
  job->soil.SLDEP2(3) = 5.0;  // layer 1 from 0 to 5 in the second copy
  EXPECT_NEAR(AVGGAMMA(*job, 20.0, test::StatusWord(*job, status)), (0.06 * 5.0 + 0.04 * 15.0) / 20.0, 1e-16);
}

TEST_F(SoilProfileLookups, UnitWeightBeyondTheProfileWarnsAndSetsTwentyTwo) {
  values(job->soil.SLGAM, {0.06, 0.06, 0.04, 0.04});
  EXPECT_EQ(AVGGAMMA(*job, 21.0, test::StatusWord(*job, status)), 0.0);
  EXPECT_EQ(status, 22);
  const std::string w = warning("THE VALUE OF X = 0.21E+02IS BEYOND THE EXTENT OF", "THE INPUT CURVE FOR UNIT WEIGHT");
  EXPECT_EQ(results(), w);
  EXPECT_EQ(runLog(), w);
}

TEST_F(SoilProfileLookups, StrengthBeyondTheProfileWarnsAndSetsTwentyThree) {
  EXPECT_EQ(SOILSTR(*job, 21.0, test::StatusWord(*job, status)), 0.0);
  EXPECT_EQ(status, 23);
  const std::string w = warning("THE VALUE OF X =  0.2E+02 IS BEYOND THE EXTENT OF", "THE INPUT STRENGTH CURVE");
  EXPECT_EQ(results(), w);
  EXPECT_EQ(runLog(), w);
}

TEST_F(SoilProfileLookups, FrictionAngleBeyondTheProfileWarnsAndSetsTwentyFour) {
  values(job->soil.SLK, {100.0, 200.0, 400.0, 500.0});
  EXPECT_EQ(SOILVAL(*job, 21.0, PointCurve::K), 0.0);  // no status, no warning
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SOILPHI(*job, 21.0, test::StatusWord(*job, status)), 0.0);
  EXPECT_EQ(status, 24);
  const std::string w = warning("THE VALUE OF X =  0.2E+02 IS BEYOND THE EXTENT OF", "THE INPUT PHI CURVE");
  EXPECT_EQ(results(), w);
  EXPECT_EQ(runLog(), w);
}

TEST_F(SoilProfileLookups, SideFrictionBeyondTheProfileWritesItsRecordAndSetsTwentyFive) {
  EXPECT_EQ(SOILFMAX(*job, 21.0, test::StatusWord(*job, status)), 0.0);
  EXPECT_EQ(status, 25);
  const std::string w = warning("THE VALUE OF X = 0.21E+02 IS BEYOND THE EXTENT OF", "THE INPUT MAX. LOAD TRANSFER");
  EXPECT_EQ(results(), " 21 4 20\n" + w);
  EXPECT_EQ(runLog(), w);
}

TEST_F(SoilProfileLookups, AxialValuesBeyondTheProfileSetTwentySixAndTwentySeven) {
  EXPECT_EQ(SOILAXV(*job, 21.0, test::StatusWord(*job, status), AxialCurve::TipResistance), 0.0);
  EXPECT_EQ(status, 26);
  std::int32_t second = 0;
  EXPECT_EQ(SOILAXV(*job, 21.0, test::StatusWord(*job, second), AxialCurve::FrictionAngle), 0.0);
  EXPECT_EQ(second, 27);
  const std::string w =
      warning("THE VALUE OF X = 0.21E+02IS BEYOND THE EXTENT OF", "THE INPUT MAX. LOAD TRANSFER") +
      warning("THE VALUE OF X = 0.21E+02IS BEYOND THE EXTENT OF", "THE INPUT STRENGTH CURVE, BPHI");
  EXPECT_EQ(results(), w);
  EXPECT_EQ(runLog(), w);
}

// Below the profile the mean strength continues the last segment's line
// (40 to 60 over 10 to 20, so 70 at 25), warns on the results file only and
// sets no status.
TEST_F(SoilProfileLookups, AverageStrengthBelowTheProfileContinuesTheLastSegment) {
  values(job->soil.SLSTR, {10.0, 20.0, 40.0, 60.0});
  // (150 + 500 + (60+70)/2*5) / 25
  EXPECT_NEAR(AVGSTR(*job, 25.0, test::StatusWord(*job, status)), 975.0 / 25.0, 1e-13);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(results(), warning("THE VALUE OF X = 0.25E+02IS BEYOND THE EXTENT OF THE", "INPUT CURVE FOR STRENGTH"));
  EXPECT_EQ(runLog(), "");
}

// A last segment thinner than 1e-6 has no line: the last value continues.
TEST_F(SoilProfileLookups, AverageStrengthBelowAnEmptyLastSegmentKeepsTheLastValue) {
  depths({0.0, 10.0, 10.0, 10.0});
  values(job->soil.SLSTR, {10.0, 20.0, 40.0, 60.0});
  EXPECT_NEAR(AVGSTR(*job, 20.0, test::StatusWord(*job, status)), (150.0 + 600.0) / 20.0, 1e-13);
  EXPECT_EQ(status, 0);
}

// At the top of the soil AVGSTR is the strength there, with SOILSTR's code
// when that point is beyond a profile thinner than 1e-6.
TEST_F(SoilProfileLookups, AverageStrengthAtTheTopOfTheSoilIsTheStrengthThere) {
  values(job->soil.SLSTR, {10.0, 20.0, 40.0, 60.0});
  EXPECT_EQ(AVGSTR(*job, 0.0, test::StatusWord(*job, status)), 10.0);
  EXPECT_EQ(status, 0);
  depths({0.0, 2e-7});
  EXPECT_EQ(AVGSTR(*job, 5e-7, test::StatusWord(*job, status)), 0.0);
  EXPECT_EQ(status, 23);
  EXPECT_EQ(runLog(), warning("THE VALUE OF X =  0.5E-06 IS BEYOND THE EXTENT OF", "THE INPUT STRENGTH CURVE"));
}

// The first code stays; a later lookup still writes its warning.
TEST_F(SoilProfileLookups, StatusAlreadySetIsKept) {
  status = 23;
  EXPECT_EQ(SOILPHI(*job, 21.0, test::StatusWord(*job, status)), 0.0);
  EXPECT_EQ(status, 23);
  EXPECT_EQ(results(), warning("THE VALUE OF X =  0.2E+02 IS BEYOND THE EXTENT OF", "THE INPUT PHI CURVE"));
}

// A job without soil layers: every coordinate lies beyond the profile.
TEST_F(SoilProfileLookups, EmptyProfileReportsEveryPointBeyondIt) {
  job->soil.NSLPT(1) = 0;
  job->soil.NSLPT(2) = 0;
  EXPECT_EQ(SOILVAL(*job, 5.0, PointCurve::K), 0.0);
  EXPECT_EQ(SOILKDEF(*job, 5.0), 0.0);
  struct Lookup {
    double (*call)(const model::Job&, double, model::Diagnostics&);
    std::int32_t code;
  };
  for (const Lookup l : {Lookup{AVGGAMMA, 22}, Lookup{SOILSTR, 23}, Lookup{SOILPHI, 24}, Lookup{SOILFMAX, 25},
                         Lookup{[](const model::Job& j, double x, model::Diagnostics& d) {
                                  return SOILAXV(j, x, d, AxialCurve::TipResistance);
                                },
                                26},
                         Lookup{SOILBPHI, 27}}) {
    std::int32_t s = 0;
    EXPECT_EQ(l.call(*job, 5.0, test::StatusWord(*job, s)), 0.0);
    EXPECT_EQ(s, l.code);
  }
  EXPECT_EQ(AVGSTR(*job, 5.0, test::StatusWord(*job, status)), 0.0);
  EXPECT_EQ(status, 0);
  const std::string out = results();
  EXPECT_NE(out.find(" 5 0 0\n"), std::string::npos);  // SOILFMAX: x, no points, no last depth
  EXPECT_NE(out.find("INPUT CURVE FOR STRENGTH"), std::string::npos);
}


// Below the profile the failing lookup says where: the pile whose
// computation asked, the depth and the bottom of the profile.  The strength
// lookup reports 23 whatever the soil type of the deepest layer.
struct StrengthBelowCase {
  std::int32_t deepestType;
  std::int32_t code;
};

class StrengthBelowTheProfile : public SoilProfileLookups,
                                public ::testing::WithParamInterface<StrengthBelowCase> {};

TEST_P(StrengthBelowTheProfile, NamesThePileAndTheDepth) {
  job->soil.NLAYWK = 2;
  job->soil.LAYTYPE(1) = model::soiltype::SOFT_CLAY;
  job->soil.LAYTYPE(2) = GetParam().deepestType;
  job->lbl.ULEN3 = " IN";
  model::Diagnostics d(job->io);
  d.pile = 7;
  EXPECT_EQ(SOILSTR(*job, 21.5, d), 0.0);
  EXPECT_EQ(d.status(), GetParam().code);
  EXPECT_EQ(d.detail(),
            (std::vector<std::string>{"    PILE 7, DEPTH X = 21.5 IN", "    THE DEEPEST SOIL LAYER ENDS AT X = 20 IN"}));
}

INSTANTIATE_TEST_SUITE_P(
    Types, StrengthBelowTheProfile,
    ::testing::Values(StrengthBelowCase{model::soiltype::SOFT_CLAY, status::BEYOND_STRENGTH},
                      StrengthBelowCase{model::soiltype::STIFF_CLAY_FREE_WATER, status::BEYOND_STRENGTH},
                      StrengthBelowCase{model::soiltype::SILT, status::BEYOND_STRENGTH},
                      StrengthBelowCase{model::soiltype::WEAK_ROCK, status::BEYOND_STRENGTH},
                      StrengthBelowCase{model::soiltype::SAND, status::BEYOND_STRENGTH},
                      StrengthBelowCase{model::soiltype::SAND_API, status::BEYOND_STRENGTH},
                      StrengthBelowCase{model::soiltype::LIQUEFIED_SAND, status::BEYOND_STRENGTH},
                      StrengthBelowCase{model::soiltype::USER_PY, status::BEYOND_STRENGTH}));

// Every lookup that fails below the profile says where; a computation of no
// pile names no pile, and a job without layers says so.
TEST_F(SoilProfileLookups, EveryLookupBelowTheProfileSaysWhere) {
  job->lbl.ULEN3 = "  M";
  model::Diagnostics d(job->io);
  SOILPHI(*job, 25.0, d);
  EXPECT_EQ(d.status(), status::BEYOND_FRICTION_ANGLE);
  EXPECT_EQ(d.detail(),
            (std::vector<std::string>{"    DEPTH X = 25 M", "    THE DEEPEST SOIL LAYER ENDS AT X = 20 M"}));
  job->soil.NSLPT(1) = job->soil.NSLPT(2) = 0;
  model::Diagnostics e(job->io);
  e.pile = 2;
  SOILFMAX(*job, 0.5, e);
  EXPECT_EQ(e.status(), status::BEYOND_SIDE_FRICTION);
  EXPECT_EQ(e.detail(), (std::vector<std::string>{"    PILE 2, DEPTH X = 0.5 M", "    THE JOB HAS NO SOIL LAYERS"}));
}

}  // namespace
}  // namespace quorl::soil
