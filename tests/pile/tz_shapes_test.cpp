// Shapes of t-z curves: the points of every shape for a given side
// friction, the units of the absolute movements, the hyperbolic sand curve
// against its formula, the lifted side friction of the sand curve, and the
// shape each pile type and soil type takes.
//
// Hand values use the single-precision constants of the tables (0.18 is
// 0.180000007152557, 0.0254 is 0.0253999996930361, 0.01 is
// 0.00999999977648258).
#include "pile/tz_shapes.hpp"
#include "model/single.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorl::pile {
namespace {

using quorl::model::sp;
constexpr std::int32_t kEnglish = 1, kSI = 2, kGeneric = 3;

std::vector<double> column(const decltype(model::TzStations::z)& t, int i) {
  std::vector<double> v;
  for (int m = 1; m <= model::kTzPoints; ++m) v.push_back(t(i, m));
  return v;
}

// One station of side friction fmax and friction angle phi.
model::TzStations station(double fmax, double phi = 0.0, std::int32_t type = 1) {
  model::TzStations s;
  s.count = 1;
  s.fmax(1) = fmax;
  s.phiDeg(1) = phi;
  s.type(1) = type;
  return s;
}

void expectPoints(const std::vector<double>& actual, const std::vector<double>& expected, double tol,
                  const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t m = 0; m < actual.size(); ++m)
    EXPECT_NEAR(actual[m], expected[m], tol * std::max(1.0, std::abs(expected[m]))) << what << ", point " << m + 1;
}

// The points of each shape for fmax = 2 (English units, D = 24 in for the
// shapes in parts of the diameter).
TEST(TzShapes, PointsOfEveryShape) {
  struct Case {
    const char* what;
    void (*shape)(model::TzStations&);
    std::vector<double> z, t;
  };
  const Case cases[] = {
      // Peak 2.0 at 0.08 in, settling at 0.93 * 2 = 1.86.
      {"TZCLAY", [](model::TzStations& s) { TZCLAY(s, 1, kEnglish); },
       {0.0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0},
       {0.0, 0.36, 0.76, 1.58, 1.94, 2.0, 1.94, 1.86, 1.86, 1.86}},
      // Hyperbolic at 30 degrees: k = 6000 + 1333.3 * 2 = 8666.6 lb/ft2/in,
      // t = z / (z / 2 + 144 / k): 0.01 / (0.005 + 0.0166154) = 0.46263,
      // 0.02 / 0.0266154 = 0.75144, 0.04 / 0.0366154 = 1.09243, ...,
      // 2.5 / 1.2666154 = 1.97376.
      {"TZSAND", [](model::TzStations& s) { TZSAND(s, 1, kEnglish); },
       {0.0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 2.5},
       {0.0, 0.46263, 0.75144, 1.09243, 1.28713, 1.41304, 1.56626, 1.65605, 1.87536, 1.97376}},
      // z/D times 24, peak 2.0 at 0.24 in, then 0.8 * 2.
      {"TZAPI", [](model::TzStations& s) { TZAPI(s, 1, 24.0); },
       {0.0, 0.0384, 0.0744, 0.1368, 0.192, 0.24, 0.48, 0.72, 1.2, 2.4},
       {0.0, 0.6, 1.0, 1.5, 1.8, 2.0, 1.6, 1.6, 1.6, 1.6}},
      {"TZDSAND", [](model::TzStations& s) { TZDSAND(s, 1, 24.0); },
       {0.0, 0.024, 0.048, 0.072, 0.12, 0.144, 0.192, 0.288, 0.384, 2.4},
       {0.0, 0.67, 1.16, 1.44, 1.72, 1.82, 1.9, 1.93, 1.92, 1.9}},
      {"TZDCLAY", [](model::TzStations& s) { TZDCLAY(s, 1, 24.0); },
       {0.0, 0.024, 0.048, 0.072, 0.12, 0.144, 0.192, 0.288, 0.384, 2.4},
       {0.0, 1.02, 1.44, 1.8, 1.85, 1.89, 1.91, 1.85, 1.8, 1.67}},
  };
  for (const Case& c : cases) {
    model::TzStations s = station(2.0, 30.0);
    c.shape(s);
    expectPoints(column(s.z, 1), c.z, 1e-6, std::string(c.what) + " z");
    expectPoints(column(s.t, 1), c.t, 1e-5, std::string(c.what) + " t");
  }
}

// Without side friction every shape is flat at 0, except the sand curve,
// which first lifts its side friction to 0.001 (the table keeps it) and
// rises towards that: at 0.01 in and 30 degrees 0.01 / (10 + 0.0166154).
TEST(TzShapes, NoSideFriction) {
  for (auto shape : {+[](model::TzStations& s) { TZCLAY(s, 1, kEnglish); },
                     +[](model::TzStations& s) { TZAPI(s, 1, 24.0); },
                     +[](model::TzStations& s) { TZDSAND(s, 1, 24.0); },
                     +[](model::TzStations& s) { TZDCLAY(s, 1, 24.0); }}) {
    model::TzStations s = station(0.0);
    shape(s);
    for (int m = 1; m <= model::kTzPoints; ++m) EXPECT_EQ(s.t(1, m), 0.0);
    EXPECT_EQ(s.fmax(1), 0.0);
  }
  model::TzStations s = station(0.0, 30.0);
  TZSAND(s, 1, kEnglish);
  EXPECT_EQ(s.fmax(1), sp(0.001f));
  EXPECT_NEAR(s.t(1, 2), sp(0.01f) / (sp(0.01f) / sp(0.001f) + 144.0 / (6000.0 + sp(1333.3f) * 2.0)), 1e-15);
  // 1e-15 itself is lifted, a value above it is not.
  model::TzStations edge = station(sp(1e-15f), 30.0);
  TZSAND(edge, 1, kEnglish);
  EXPECT_EQ(edge.fmax(1), sp(0.001f));
  model::TzStations above = station(2e-15, 30.0);
  TZSAND(above, 1, kEnglish);
  EXPECT_EQ(above.fmax(1), 2e-15);
}

// The initial modulus of the sand curve by the friction angle: its
// hyperbola t = z / (z / fmax + 144 / k) read back at 0.01 in for fmax = 2
// gives k = 144 / (0.01 / t - 0.005).
TEST(TzShapes, ModulusOfTheSandCurve) {
  const double step = sp(1333.3f);
  struct Case {
    double phi, k;
  };
  for (const Case c : {Case{20.0, 6000.0}, Case{28.0, 6000.0}, Case{29.5, 6000.0 + step * 1.5}, Case{31.0, 6000.0 + step * 3.0},
                       Case{31.5, 10000.0}, Case{33.0, 10000.0 + step}, Case{34.5, 14000.0},
                       Case{36.0, 14000.0 + step}, Case{38.0, 14000.0 + step * 3.0}, Case{45.0, 18000.0}}) {
    model::TzStations s = station(2.0, c.phi);
    TZSAND(s, 1, kEnglish);
    const double k = 144.0 / (0.01 / s.t(1, 2) - 0.005);
    EXPECT_NEAR(k, c.k, 1e-7 * c.k) << c.phi << " degrees";
  }
}

// Outside English units the absolute movements are metres: each inch
// value times 0.0254, both in single precision, so the second movement is
// 0.00025399999125301845.  The sand curve takes fmax in kPa and converts
// with 20.88 lb/ft2 per kPa: 13.79 kPa (2 lb/in2 = 288 lb/ft2) gives
// t = 0.01 / (0.01 / (20.88 * 13.79) + 1 / 8666.6) / 20.88 = 3.1904 kPa,
// the 0.46263 lb/in2 of English units (3.1897 kPa) within 0.03 %.  Shapes
// in parts of the diameter do not depend on the units.
TEST(TzShapes, UnitsOfTheAbsoluteMovements) {
  for (const std::int32_t units : {kSI, kGeneric}) {
    model::TzStations clay = station(2.0);
    TZCLAY(clay, 1, units);
    EXPECT_EQ(clay.z(1, 2), 0.00025399999125301845);
    EXPECT_EQ(clay.z(1, 10), sp(10.0f) * sp(0.0254f));
    EXPECT_NEAR(clay.t(1, 6), 2.0, 1e-15);

    model::TzStations sand = station(13.79, 30.0);
    TZSAND(sand, 1, units);
    EXPECT_EQ(sand.z(1, 10), sp(2.5f) * sp(0.0254f));
    const double k = 6000.0 + sp(1333.3f) * 2.0;
    const double f = sp(20.88f);
    EXPECT_NEAR(sand.t(1, 2), sp(0.01f) / (sp(0.01f) / (f * 13.79) + 1.0 / k) / f, 1e-12);
    EXPECT_NEAR(sand.t(1, 2), 0.46263 * 6.894757, 0.0003 * 3.19);

    model::TzStations api = station(2.0);
    TZAPI(api, 1, 0.6);
    EXPECT_EQ(api.z(1, 6), sp(0.01f) * 0.6);
  }
}

// The shape of a station by pile type and soil type.  Each shape is told
// by its second point for fmax = 1, D = 100 (English units): TZCLAY
// (0.01, 0.18), TZSAND at 30 degrees (0.01, 0.01 / (0.01 + 0.0166154)),
// TZAPI (0.16, 0.3), TZDSAND (0.1, 0.335), TZDCLAY (0.1, 0.51).
TEST(TzShapes, ShapeByPileTypeAndSoilType) {
  enum Shape { Clay, Sand, Api, DSand, DClay };
  const std::vector<double> z2{sp(0.01f), sp(0.01f), sp(0.0016f) * 100.0, sp(0.001f) * 100.0, sp(0.001f) * 100.0};
  const std::vector<double> t2{sp(0.18f), sp(0.01f) / (sp(0.01f) + 144.0 / (6000.0 + sp(1333.3f) * 2.0)), sp(0.3f),
                               sp(0.335f), sp(0.51f)};
  struct Case {
    std::int32_t type;
    double phi;
    Shape driven, drilled;
  };
  const Case cases[] = {
      {1, 30.0, Clay, DClay},  {2, 30.0, Clay, DClay},  {3, 30.0, Clay, DClay},   {4, 30.0, Sand, DSand},
      {5, 30.0, Api, DSand},   {5, 1.0, Api, DClay},    {5, 0.5, Api, DClay},     {6, 30.0, Clay, DClay},
      {7, 30.0, Sand, DSand},  {8, 30.0, Sand, DSand},  {9, 30.0, Clay, DClay},   {10, 30.0, Clay, DClay},
      {11, 30.0, Clay, DClay}, {12, 30.0, Api, DClay},  {13, 30.0, Clay, DClay},
      // a code outside 1 to 13 is soft clay
      {0, 30.0, Clay, DClay},  {14, 30.0, Clay, DClay},
  };
  for (const Case& c : cases) {
    for (const std::int32_t pileType : {1, 2}) {
      model::TzStations s = station(1.0, c.phi, c.type);
      tzShape(s, 1, pileType, 100.0, kEnglish);
      const Shape want = pileType == 1 ? c.driven : c.drilled;
      const std::string what = "type " + std::to_string(c.type) + " phi " + std::to_string(c.phi) + " pile type " +
                               std::to_string(pileType);
      EXPECT_NEAR(s.z(1, 2), z2[want], 1e-9) << what;
      EXPECT_NEAR(s.t(1, 2), t2[want], 1e-9) << what;
    }
  }
}

}  // namespace
}  // namespace quorl::pile
