// Default soil parameters.
//
// Every constant of the tables is a single-precision value widened to
// double; the band of a value is chosen exactly as the comparisons below
// are written: a cohesion equal to a band limit belongs to the band above
// it (t <= c), a friction angle equal to a limit to the band below it
// (phi <= 30, phi <= 36), and a unit weight equal to the water-table
// threshold counts as below the water table.
#include "soil/defaults.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/soil.hpp"
#include "model/single.hpp"

namespace quorl::soil {
namespace {

namespace st = model::soiltype;

using model::sp;

constexpr std::int32_t kEnglish = 1;
constexpr std::int32_t kSI = 2;
constexpr std::int32_t kStaticLoading = 1;  // KCYCLIC of static loading
constexpr std::int32_t kCyclicLoading = 0;  // and of cyclic loading

// T1 threshold: 500/144 lb/in2 (500 lb/ft2), and in SI half of T2's.
constexpr double kSoftEnglish = sp(3.472222328186035f);
constexpr double kSoftSI = sp(23.94013023376465f);
// T2 threshold: 1000/144 lb/in2 (1000 lb/ft2), and the same cohesion in kPa.
constexpr double kStiffEnglish = sp(6.94444465637207f);
constexpr double kStiffSI = sp(47.8802604675293f);

// T3 cohesion limits: 1000/144, 2000/144 and 4000/144 lb/in2, and the same
// cohesions in kPa (1000, 2000 and 4000 lb/ft2).
constexpr double kClayLimitsEnglish[3] = {sp(6.94444465637207f), sp(13.88888931274414f), sp(27.77777862548828f)};
constexpr double kClayLimitsSI[3] = {sp(47.8802604675293f), sp(95.7605209350586f), sp(191.5210418701172f)};
// T3 moduli by band, static and cyclic; the SI values are the English ones
// times 271.447 (lb/in3 to kN/m3) as single-precision numbers.
constexpr double kClayStaticEnglish[4] = {250.0, 500.0, 1000.0, 2000.0};
constexpr double kClayCyclicEnglish[4] = {100.0, 200.0, 400.0, 800.0};
constexpr double kClayStaticSI[4] = {sp(67861.78125f), sp(135723.5625f), sp(271447.125f), sp(542894.25f)};
constexpr double kClayCyclicSI[4] = {sp(27144.7109375f), sp(54289.421875f), sp(108578.84375f), sp(217157.6875f)};

// Water table: the soil lies above it when gamma exceeds the threshold.
constexpr double kDryEnglish = sp(0.045f);
constexpr double kDrySI = sp(12.225f);

// T4 by friction band (phi <= 30, <= 36, above), above and below the water
// table.
constexpr double kCphiAboveEnglish[3] = {25.0, 90.0, 225.0};
constexpr double kCphiBelowEnglish[3] = {20.0, 60.0, 125.0};
constexpr double kCphiAboveSI[3] = {sp(6786.18017578125f), sp(24430.240234375f), sp(61075.6015625f)};
constexpr double kCphiBelowSI[3] = {sp(5428.93994140625f), sp(16286.830078125f), sp(33930.8984375f)};

// T5: k = a * phi**b, phi in degrees.
constexpr double kSandAboveA[2] = {sp(1.5258031282883167e-08f), sp(4.14174883189844e-06f)};  // English, SI
constexpr double kSandBelowA[2] = {sp(1.2098290369522147e-07f), sp(3.284046397311613e-05f)};
constexpr double kSandAboveB = sp(6.416118144989014f);
constexpr double kSandBelowB = sp(5.694468021392822f);
constexpr double kSandMaxPhi = 40.0;

bool english(std::int32_t iunits) { return iunits == kEnglish; }
bool si(std::int32_t iunits) { return iunits == kSI; }
bool generic(std::int32_t iunits) { return !english(iunits) && !si(iunits); }

double degrees(double phi) { return (phi * 180.0) / std::numbers::pi; }

bool aboveWaterTable(double gamma, std::int32_t iunits) { return gamma > (si(iunits) ? kDrySI : kDryEnglish); }

// Band 0 below t, 1 from t, 2 from 2t, 3 from 4t.
int clayBand(double c, const double (&limits)[3]) {
  if (c < limits[0]) return 0;
  if (c < limits[1]) return 1;
  if (c < limits[2]) return 2;
  return 3;
}

// Band 0 up to 30 degrees, 1 up to 36, 2 above.
int frictionBand(double phiDegrees) {
  if (phiDegrees <= 30.0) return 0;
  if (phiDegrees <= 36.0) return 1;
  return 2;
}

}  // namespace

double softClayE50(double c, std::int32_t iunits) {
  if (generic(iunits)) return sp(0.001f);
  const double t = si(iunits) ? kSoftSI : kSoftEnglish;
  if (c < t) return sp(0.02f);
  if (c < 2.0 * t) return sp(0.01f);
  if (c < 4.0 * t) return sp(0.005f);
  if (c < 8.0 * t) return sp(0.005f);
  return sp(0.004f);
}

double stiffClayE50(double c, std::int32_t iunits, double current) {
  if (generic(iunits)) return current;
  const double t = si(iunits) ? kStiffSI : kStiffEnglish;
  if (c < t) return sp(0.011f);
  if (c < 2.0 * t) return sp(0.007f);
  if (c < 4.0 * t) return sp(0.005f);
  return sp(0.004f);
}

double clayK(double c, std::int32_t iunits, std::int32_t kcyclic, double current) {
  if (generic(iunits)) return current;
  const bool stat = kcyclic == kStaticLoading;
  if (si(iunits)) {
    const int b = clayBand(c, kClayLimitsSI);
    return stat ? kClayStaticSI[b] : kClayCyclicSI[b];
  }
  const int b = clayBand(c, kClayLimitsEnglish);
  return stat ? kClayStaticEnglish[b] : kClayCyclicEnglish[b];
}

double cphiFrictionK(double phi, double gamma, std::int32_t iunits) {
  if (generic(iunits)) return 0.0;
  const int b = frictionBand(degrees(phi));
  const bool above = aboveWaterTable(gamma, iunits);
  if (si(iunits)) return above ? kCphiAboveSI[b] : kCphiBelowSI[b];
  return above ? kCphiAboveEnglish[b] : kCphiBelowEnglish[b];
}

double sandK(double phi, double gamma, std::int32_t iunits) {
  if (generic(iunits)) return 0.0;
  // A negative angle has no power with a fractional exponent; no friction,
  // no modulus.
  const double phiDegrees = std::clamp(degrees(phi), 0.0, kSandMaxPhi);
  const int u = si(iunits) ? 1 : 0;
  if (aboveWaterTable(gamma, iunits)) return kSandAboveA[u] * std::pow(phiDegrees, kSandAboveB);
  return kSandBelowA[u] * std::pow(phiDegrees, kSandBelowB);
}

void EPS50CLAY(double c, double& eps50, std::int32_t iunits) { eps50 = softClayE50(c, iunits); }

void EPS50STF(double c, double& eps50, std::int32_t iunits) { eps50 = stiffClayE50(c, iunits, eps50); }

void EPS50CLS(double c, double& eps50, std::int32_t soilType, std::int32_t iunits) {
  switch (soilType) {
    case st::SOFT_CLAY:
    case st::SILT:
    case st::SOFT_CLAY_USER_J:
      EPS50CLAY(c, eps50, iunits);
      break;
    case st::STIFF_CLAY_FREE_WATER:
    case st::STIFF_CLAY_NO_FREE_WATER:
    case st::STIFF_CLAY_INITIAL_K:
      EPS50STF(c, eps50, iunits);
      break;
    default:
      break;
  }
}

void EPS50DEF(double c, double eps50In, double& eps50, std::int32_t iunits, std::int32_t soilType,
              std::int32_t& flag) {
  eps50 = eps50In;
  if (eps50In > 0.0) {
    flag = 0;
    return;
  }
  flag = 1;
  EPS50CLS(c, eps50, soilType, iunits);
}

void KSTIFF(double c, double& k, std::int32_t iunits, std::int32_t kcyclic) { k = clayK(c, iunits, kcyclic, k); }

void KCPHI(double gamma, double c, double phi, double& k, std::int32_t iunits, std::int32_t kcyclic) {
  if (generic(iunits)) return;
  k = clayK(c, iunits, kcyclic, k);
  k = k + cphiFrictionK(phi, gamma, iunits);
}

void KDEFAULT(double c, double phi, double gamma, double kIn, double& kStatic, double& kCyclic, std::int32_t iunits,
              std::int32_t soilType, std::int32_t& flag) {
  kStatic = kIn;
  kCyclic = kIn;
  if (kIn > 0.0) {
    flag = 0;
    return;
  }
  flag = 1;
  switch (soilType) {
    case st::STIFF_CLAY_FREE_WATER:
    case st::STIFF_CLAY_INITIAL_K:
      KSTIFF(c, kStatic, iunits, kStaticLoading);
      KSTIFF(c, kCyclic, iunits, kCyclicLoading);
      break;
    case st::SILT:
      KCPHI(gamma, c, phi, kStatic, iunits, kStaticLoading);
      KCPHI(gamma, c, phi, kCyclic, iunits, kCyclicLoading);
      break;
    case st::SAND:
    case st::SAND_API:
      kStatic = sandK(phi, gamma, iunits);
      break;
    default:
      break;
  }
}

}  // namespace quorl::soil
