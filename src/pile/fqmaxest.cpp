// Estimated side friction and tip resistance.
//
// The rules are those of the load-settlement curve generator, applied at
// one depth z below the top of the first soil layer:
//   side, driven pile: clays alpha*c (alpha from psi = c / (z * gamma)),
//     rock 0.1*c, sands 0.8*gamma*z*tan(phi - 0.087), silt the sum of the
//     sand and the clay terms;
//   side, drilled shaft: clays 0.55*c, rock 0.1*c, sands gamma*z*beta
//     (beta from the depth in feet), silt the sum;
//   tip: clays and rock 9*c; sands gamma*z*Nq for a driven pile and a fixed
//     stress by the friction angle for a drilled shaft.
// Every constant is a single-precision value used in double precision.
#include "pile/fqmaxest.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/soil.hpp"
#include "soil/lookups.hpp"

namespace quorl::pile {
namespace {

namespace st = model::soiltype;

constexpr double sp(float v) { return static_cast<double>(v); }

constexpr std::int32_t kEnglish = 1;
constexpr std::int32_t kSI = 2;

constexpr double kMissing = sp(1e-10f);  // an input value below it is missing
constexpr double kShallow = sp(1e-10f);  // a depth below it is taken as 1.0
constexpr double kPsiMin = sp(1e-10f);
constexpr double kSoftEnglish = sp(3.47f);  // cohesion below which a small alpha becomes 1
constexpr double kSoftSI = sp(24.0f);
constexpr double kRockFactor = sp(0.1f);
constexpr double kSandFactor = sp(0.8f);
constexpr double kAngleOffset = sp(0.087f);  // radians, about 5 degrees
constexpr double kDrilledAlpha = sp(0.55f);
constexpr double kBetaMin = sp(0.25f);
constexpr double kBetaMax = sp(1.2f);
constexpr double kBetaTop = sp(1.5f);
constexpr double kBetaSlope = sp(0.135f);
constexpr double kInchesPerFoot = sp(12.0f);
constexpr double kMetresPerFoot = sp(0.3048f);
constexpr double kDepthMin = sp(1e-7f);  // feet
constexpr double kBearing = sp(9.0f);
constexpr double kCohesive = sp(0.1f);     // cohesion above it with ...
constexpr double kNoFriction = sp(1e-4f);  // ... a friction angle below it: a clay tip
constexpr double kDegrees = sp(57.296f);
constexpr double kLooseShaft = sp(0.5236f);  // radians, 30 degrees
constexpr double kDenseShaft = sp(0.628f);   // radians, 36 degrees
constexpr double kLooseTipDrilled = sp(0.1f);
constexpr double kMediumTipEnglish = sp(222.2f);
constexpr double kMediumTipSI = sp(1530.0f);
constexpr double kDenseTipEnglish = sp(555.56f);
constexpr double kDenseTipSI = sp(3830.0f);

// Bearing factor Nq by the friction angle in degrees: 8 up to 20, linear
// through the points of the table, 50 above 40.
double bearingFactor(double phiDegrees) {
  static constexpr double kAngle[5] = {20.0, 25.0, 30.0, 35.0, 40.0};
  static constexpr double kNq[5] = {8.0, 12.0, 20.0, 40.0, 50.0};
  if (phiDegrees <= kAngle[0]) return kNq[0];
  for (int i = 1; i < 5; ++i)
    if (phiDegrees <= kAngle[i])
      return kNq[i - 1] + (kNq[i] - kNq[i - 1]) * (phiDegrees - kAngle[i - 1]) / (kAngle[i] - kAngle[i - 1]);
  return kNq[4];
}

// c / z / gamma for the adhesion factor.  A soil without unit weight has no
// overburden: the ratio is unbounded for a positive cohesion and, without
// cohesion either, 0 (no cohesion to mobilise) instead of 0/0.
double strengthRatio(double c, double z, double gamma) {
  if (gamma == 0.0) return c > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
  return c / z / gamma;
}

bool clayLike(std::int32_t type) {
  return type == st::SOFT_CLAY || type == st::STIFF_CLAY_FREE_WATER || type == st::STIFF_CLAY_NO_FREE_WATER ||
         type == st::STIFF_CLAY_INITIAL_K || type == st::LIQUEFIED_SAND || type == st::SOFT_CLAY_USER_J;
}
bool rock(std::int32_t type) { return type == st::VUGGY_LIMESTONE || type == st::WEAK_ROCK; }
bool sand(std::int32_t type) { return type == st::SAND || type == st::SAND_API; }
bool inputOnly(std::int32_t type) { return type == st::USER_PY || type == st::ELASTIC_SUBGRADE; }

}  // namespace

void FQMAXEST(const model::Job& job, std::int32_t type, double x, std::int32_t& sideFlag, double& sideDriven,
              double& sideDrilled, std::int32_t& tipFlag, double& tipDriven, double& tipDrilled,
              model::Diagnostics& d) {
  const std::int32_t units = job.opt.IUNITS;
  const auto none = [&] {
    sideFlag = 0;
    sideDriven = 0.0;
    sideDrilled = 0.0;
    tipFlag = 0;
    tipDriven = 0.0;
    tipDrilled = 0.0;
  };
  none();
  double z = x - job.soil.ZLTOP(1);

  // Side friction.
  const double fmax = soil::SOILFMAX(job, x, d);
  if (d.failed()) return none();
  if (fmax < kMissing) {
    sideFlag = 1;
    const double gamma = soil::AVGGAMMA(job, x, d);
    if (d.failed()) return none();
    const double phi = soil::SOILPHI(job, x, d);
    if (d.failed()) return none();
    if (z < kShallow) z = 1.0;
    const double c = soil::SOILSTR(job, x, d);
    if (d.failed()) return none();

    const double psi = std::max(kPsiMin, strengthRatio(c, z, gamma));
    double alpha = psi > 1.0 ? 0.5 * std::pow(psi, -0.25) : 0.5 / std::sqrt(psi);
    if (units == kEnglish && alpha < 0.5 && c < kSoftEnglish) alpha = 1.0;
    if (units == kSI && alpha < 0.5 && c < kSoftSI) alpha = 1.0;

    const double zf = units == kEnglish ? std::max(kDepthMin, z / kInchesPerFoot)
                      : units == kSI    ? std::max(kDepthMin, z / kMetresPerFoot)
                                        : kDepthMin;
    const double beta = std::max(kBetaMin, std::min(kBetaMax, kBetaTop - kBetaSlope * std::sqrt(zf)));
    const double sandDriven = kSandFactor * gamma * z * std::tan(phi - kAngleOffset);
    const double sandDrilled = gamma * z * beta;

    if (clayLike(type)) {
      sideDriven = alpha * c;
      sideDrilled = kDrilledAlpha * c;
    } else if (rock(type)) {
      sideDriven = kRockFactor * c;
      sideDrilled = kRockFactor * c;
    } else if (sand(type)) {
      sideDriven = sandDriven;
      sideDrilled = sandDrilled;
    } else if (type == st::SILT) {
      sideDriven = sandDriven + alpha * c;
      sideDrilled = kDrilledAlpha * c + sandDrilled;
    } else if (inputOnly(type)) {
      sideDriven = fmax;
      sideDrilled = fmax;
    }
    // Any other code has no rule: both estimates stay 0.
  }

  // Tip resistance.
  const double qmax = soil::SOILAXV(job, x, d, soil::AxialCurve::TipResistance);
  if (d.failed()) return none();
  if (qmax >= kMissing) return;
  const double c = soil::SOILSTR(job, x, d);
  if (d.failed()) return none();
  const double phi = soil::SOILPHI(job, x, d);
  if (d.failed()) return none();
  // A cohesive soil without friction bears as a clay whatever its code.
  const std::int32_t tipType = c > kCohesive && phi < kNoFriction ? st::STIFF_CLAY_NO_FREE_WATER : type;

  switch (tipType) {
    case st::SOFT_CLAY:
    case st::STIFF_CLAY_FREE_WATER:
    case st::STIFF_CLAY_NO_FREE_WATER:
    case st::STIFF_CLAY_INITIAL_K:
    case st::SOFT_CLAY_USER_J:
    case st::USER_PY:
    case st::VUGGY_LIMESTONE:
    case st::WEAK_ROCK:
    case st::LIQUEFIED_SAND:
      tipFlag = 1;
      tipDriven = kBearing * c;
      tipDrilled = kBearing * c;
      break;
    case st::SAND:
    case st::SAND_API: {
      tipFlag = 1;
      const double nq = bearingFactor(phi * kDegrees);
      const double gamma = soil::AVGGAMMA(job, x, d);
      if (d.failed()) return none();
      tipDriven = gamma * z * nq;
      if (phi < kLooseShaft)
        tipDrilled = kLooseTipDrilled;
      else if (units == kEnglish)
        tipDrilled = phi < kDenseShaft ? kMediumTipEnglish : kDenseTipEnglish;
      else if (units == kSI)
        tipDrilled = phi < kDenseShaft ? kMediumTipSI : kDenseTipSI;
      else
        tipDrilled = tipDriven;
      break;
    }
    default:  // silt, elastic subgrade and codes without a rule: no tip estimate
      break;
  }
}

}  // namespace quorl::pile
