// Estimated side friction and tip resistance.
//
// The rules are those of the load-settlement curve generator (shared with
// it, pile/load_transfer), applied at one depth z below the top of the
// first soil layer:
//   side, driven pile: clays alpha*c (alpha from psi = c / (z * gamma), at
//     most 1), rock 0.1*c, sands 0.8*gamma*z*tan(phi - 0.087), silt the sum
//     of the sand and the clay terms;
//   side, drilled shaft: clays 0.55*c, rock 0.1*c, sands gamma*z*beta
//     (beta from the depth in feet), silt the sum;
//   tip: clays and rock 9*c; sands gamma*z*Nq for a driven pile and a fixed
//     stress by the friction angle for a drilled shaft.
// Every constant is a single-precision value used in double precision.
#include "pile/fqmaxest.hpp"

#include "model/soil.hpp"
#include "pile/load_transfer.hpp"
#include "soil/lookups.hpp"
#include "model/single.hpp"

namespace quorl::pile {
namespace {

namespace st = model::soiltype;

using model::sp;

constexpr double kMissing = sp(1e-10f);  // an input value below it is missing
constexpr double kBearing = sp(9.0f);
constexpr double kCohesive = sp(0.1f);     // cohesion above it with ...
constexpr double kNoFriction = sp(1e-4f);  // ... a friction angle below it: a clay tip
constexpr double kDegrees = sp(57.296f);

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
  // The soil alone: depths below the top of the first layer.
  double z = x - job.soil.ZLTOP(1);

  // Side friction, by the rules of the curve generators.
  const double fmax = soil::SOILFMAX(job, x, d);
  if (d.failed()) return none();
  if (fmax < kMissing) {
    sideFlag = 1;
    const double gamma = soil::AVGGAMMA(job, x, d);
    if (d.failed()) return none();
    const double phi = soil::SOILPHI(job, x, d);
    if (d.failed()) return none();
    z = nearGroundDepth(z);
    const double c = soil::SOILSTR(job, x, d);
    if (d.failed()) return none();
    // A code without a rule leaves both estimates 0.
    const SideEstimates e = sideFrictionEstimates(type, fmax, gamma, phi, c, z, z, units);
    if (e.rule) {
      sideDriven = e.driven;
      sideDrilled = e.drilled;
    }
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
      tipDrilled = drilledSandTipStress(phi, tipDriven, units);
      break;
    }
    default:  // silt, elastic subgrade and codes without a rule: no tip estimate
      break;
  }
}

}  // namespace quorl::pile
