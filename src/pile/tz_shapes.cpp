// Shapes of t-z curves.
#include "pile/tz_shapes.hpp"

#include <array>

#include "model/soil.hpp"
#include "model/single.hpp"

namespace quorl::pile {
namespace {

namespace st = model::soiltype;

using model::sp;
constexpr std::int32_t kEnglish = 1;
constexpr int kPoints = model::kTzPoints;

using Ratios = std::array<float, kPoints>;

// Absolute movements in inches.
constexpr Ratios kClayZ{0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 10.0f};
constexpr Ratios kClayT{0.0f, 0.18f, 0.38f, 0.79f, 0.97f, 1.0f, 0.97f, 0.93f, 0.93f, 0.93f};
constexpr Ratios kSandZ{0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 2.5f};
// Movements in parts of the diameter.
constexpr Ratios kApiZ{0.0f, 0.0016f, 0.0031f, 0.0057f, 0.008f, 0.01f, 0.02f, 0.03f, 0.05f, 0.1f};
constexpr Ratios kApiT{0.0f, 0.30f, 0.50f, 0.75f, 0.90f, 1.0f, 0.8f, 0.8f, 0.8f, 0.8f};
// One row of movements serves both drilled shapes. Neither reaches fmax: the sand row peaks at
// 0.965 at 0.012 D, the clay row at 0.955 at 0.008 D.
constexpr Ratios kDrilledZ{0.0f, 0.001f, 0.002f, 0.003f, 0.005f, 0.006f, 0.008f, 0.012f, 0.016f, 0.1f};
constexpr Ratios kDrilledSandT{0.0f, 0.335f, 0.58f, 0.72f, 0.86f, 0.91f, 0.95f, 0.965f, 0.96f, 0.95f};
constexpr Ratios kDrilledClayT{0.0f, 0.51f, 0.72f, 0.90f, 0.925f, 0.945f, 0.955f, 0.925f, 0.90f, 0.835f};

constexpr float kMetresPerInch = 0.0254f;
constexpr double kSandLift = sp(1e-15f);  // an fmax at or below it is lifted ...
constexpr double kSandLifted = sp(0.001f);  // ... to this
constexpr double kModulusStep = sp(1333.3f);  // per degree, lb/ft2 per inch
constexpr double kInches2PerFoot2 = 144.0;
constexpr double kPsfPerKpa = sp(20.88f);

// A movement of the inch tables in the job's length unit.
double absolute(float inches, std::int32_t IUNITS) {
  return IUNITS == kEnglish ? sp(inches) : sp(inches) * sp(kMetresPerInch);
}

// The movements come out in the unit of zScale, so no unit system is asked for: with D = 0.6 the
// peak of kApiT, at 0.01, lands at z = 0.006.
void byRatios(model::TzStations& s, int i, const Ratios& z, double zScale, const Ratios& t) {
  const double fmax = s.fmax(i);
  for (int m = 1; m <= kPoints; ++m) {
    s.z(i, m) = sp(z[static_cast<std::size_t>(m - 1)]) * zScale;
    s.t(i, m) = sp(t[static_cast<std::size_t>(m - 1)]) * fmax;
  }
}

// Initial modulus of the hyperbolic sand curve by the friction angle in
// degrees, lb/ft2 per inch of movement.
double sandModulus(double phi) {
  // The tests rely on their ascending order, each taking what the ones before it left. On a ramp,
  // 30 degrees gives 6000 + 1333.3 x 2 = 8666.6.
  if (phi <= 28.0) return 6000.0;
  if (phi <= 31.0) return 6000.0 + kModulusStep * (phi - 28.0);
  if (phi <= 32.0) return 10000.0;
  if (phi <= 34.0) return 10000.0 + kModulusStep * (phi - 32.0);
  if (phi <= 35.0) return 14000.0;
  if (phi <= 38.0) return 14000.0 + kModulusStep * (phi - 35.0);
  return 18000.0;
}

}  // namespace

// With fmax = 50 and movements in metres, point 6 is z = 0.08 x 0.0254 = 0.002032 at t = 50, and
// the last three points stay at 46.5.
void TZCLAY(model::TzStations& s, int i, std::int32_t IUNITS) {
  const double fmax = s.fmax(i);
  for (int m = 1; m <= kPoints; ++m) {
    s.z(i, m) = absolute(kClayZ[static_cast<std::size_t>(m - 1)], IUNITS);
    s.t(i, m) = sp(kClayT[static_cast<std::size_t>(m - 1)]) * fmax;
  }
}

void TZSAND(model::TzStations& s, int i, std::int32_t IUNITS) {
  // The lift comes before fmax is read below: an fmax of 0 would make z / fmax infinite and t zero
  // at every point.
  if (s.fmax(i) <= kSandLift) s.fmax(i) = kSandLifted;
  const double fmax = s.fmax(i);
  const double k = sandModulus(s.phiDeg(i));
  s.z(i, 1) = 0.0;
  s.t(i, 1) = 0.0;
  for (int m = 2; m <= kPoints; ++m) {
    const float inches = kSandZ[static_cast<std::size_t>(m - 1)];
    // The hyperbola works in inches in either unit system, because k is per inch; just the stored
    // movement is converted.
    const double z = sp(inches);
    s.z(i, m) = absolute(inches, IUNITS);
    // In English units 144 / k brings k to lb/in2 per inch, so fmax is in lb/in2. At 28 degrees k
    // = 6000, and fmax = 10 with z = 0.5 gives 0.5 / (0.05 + 0.024) = 6.76; t nears fmax without
    // reaching it.
    if (IUNITS == kEnglish)
      s.t(i, m) = z / (z / fmax + kInches2PerFoot2 / k);
    else  // fmax in kPa, taken in lb/ft2 for the modulus
      s.t(i, m) = z / (z / (kPsfPerKpa * fmax) + 1.0 / k) / kPsfPerKpa;
  }
}

void TZAPI(model::TzStations& s, int i, double D) { byRatios(s, i, kApiZ, D, kApiT); }
void TZDSAND(model::TzStations& s, int i, double D) { byRatios(s, i, kDrilledZ, D, kDrilledSandT); }
void TZDCLAY(model::TzStations& s, int i, double D) { byRatios(s, i, kDrilledZ, D, kDrilledClayT); }

// Pile type 2 alone is taken as a drilled shaft; other values get the driven shapes. Soil types
// not tested for by name fall to TZDCLAY or TZCLAY.
void tzShape(model::TzStations& s, int i, std::int32_t pileType, double D, std::int32_t IUNITS) {
  const std::int32_t type = s.type(i);
  const bool sand = type == st::SAND || type == st::SILT || type == st::SAND_API;
  if (pileType == 2) {
    if (sand || (type == st::USER_PY && s.phiDeg(i) > 1.0))
      TZDSAND(s, i, D);
    else
      TZDCLAY(s, i, D);
    return;
  }
  if (sand)
    TZSAND(s, i, IUNITS);
  else if (type == st::USER_PY || type == st::ELASTIC_SUBGRADE)
    TZAPI(s, i, D);
  else
    TZCLAY(s, i, IUNITS);
}

}  // namespace quorl::pile
