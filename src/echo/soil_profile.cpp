// The working layer tables and the soil profile.
//
// Each input layer l becomes two profile points, 2l-1 at its top and 2l at
// its bottom.  Column 0 of LAYVAL holds the top X and column 1 the bottom X;
// parameter m (1 to 9) stands in column 2m at the top and 2m+1 at the
// bottom.  A soil type keeps only the parameters its models read; the
// others are stored as 0, so that a lookup never picks up a value that the
// layer's model does not use.
#include "echo/soil_profile.hpp"

#include <string>

#include "model/data_error.hpp"
#include "report/text.hpp"
#include "report/units.hpp"

namespace quorl::echo {
namespace {

namespace st = model::soiltype;

// Parameters of LAYVAL.
enum Param : int {
  kUnitWeight = 1,
  kStrength = 2,
  kFriction = 3,
  kSubgrade = 4,
  kRockModulus = 5,
  kStrain = 6,
  kJFactor = 7,
  kSideFriction = 8,
  kTipResistance = 9,
};

// Which of the type-dependent curves a soil type keeps.
struct Kept {
  bool strength, friction, subgrade, rockModulus, strain, jFactor;
};

Kept keptBy(std::int32_t type) {
  switch (type) {
    case st::SOFT_CLAY:
    case st::STIFF_CLAY_NO_FREE_WATER:
      return {true, false, false, true, true, false};
    case st::STIFF_CLAY_FREE_WATER:
    case st::STIFF_CLAY_INITIAL_K:
      return {true, false, true, true, true, false};
    case st::SAND:
    case st::SAND_API:
      return {false, true, true, false, false, false};
    case st::USER_PY:
    case st::LIQUEFIED_SAND:
      return {false, false, false, false, false, false};
    case st::VUGGY_LIMESTONE:
      return {true, false, false, false, false, false};  // its strain is the fixed value below
    case st::SILT:
      return {true, true, true, false, false, true};
    case st::WEAK_ROCK:
    case st::SOFT_CLAY_USER_J:
      return {true, false, false, true, true, true};
    default:  // elastic subgrade, and any code without a model of its own
      return {true, true, true, true, true, true};
  }
}

// X of a layer boundary as TABLE F prints it, with its unit.
std::string depthText(const model::Job& job, double x) {
  return "X = " + report::realText(13, 5, report::UNLEN(job, x)) + " " + report::trimmed(job.lbl.UOLEN3);
}

// The layers follow in depth, each below the one before it: the profile
// lookups search the points in order and take two points at one depth for
// a layer boundary.
bool layersInOrder(model::Job& job, std::int32_t& status) {
  const auto& F = job.fdn;
  for (int l = 2; l <= F.NLAYIN; ++l) {
    if (F.LAYVAL(l, 0) >= F.LAYVAL(l - 1, 1)) continue;
    dataError(job, status,
              "SOIL LAYER " + std::to_string(l) + " BEGINS AT " + depthText(job, F.LAYVAL(l, 0)) +
                  ", ABOVE THE BOTTOM OF LAYER " + std::to_string(l - 1) + " AT " + depthText(job, F.LAYVAL(l - 1, 1)),
              "TABLE F, SOIL DATA: EACH LAYER BEGINS AT OR BELOW THE BOTTOM OF THE LAYER ABOVE IT");
    return false;
  }
  return true;
}

// The strain at 50 % stress of vuggy limestone, whatever the input gives.
constexpr double kVuggyStrain = static_cast<double>(0.0005f);

}  // namespace

void buildSoilProfile(model::Job& job, std::int32_t& status) {
  const auto& F = job.fdn;
  auto& S = job.soil;
  const double PI = job.con.PI;

  if (F.NLAYIN < 0 || F.NLAYIN > model::cap::NLAYER) {
    dataError(job, status, "NUMBER OF SOIL LAYERS NLAYIN = " + std::to_string(F.NLAYIN),
              "SOIL LAYERS: THE JOB HOLDS 0 TO " + std::to_string(model::cap::NLAYER) + " LAYERS");
    return;
  }
  if (!layersInOrder(job, status)) return;

  S.NLAYWK = F.NLAYIN;
  for (int l = 1; l <= S.NLAYWK; ++l) {
    S.LAYTYPE(l) = F.LAYTYPIN(l);
    S.ZLTOP(l) = F.LAYVAL(l, 0);
    S.ZLBOT(l) = F.LAYVAL(l, 1);
  }

  S.NSLPT(1) = 2 * S.NLAYWK;
  S.NSLPT(2) = 2 * S.NLAYWK;

  for (int l = 1; l <= S.NLAYWK; ++l) {
    const Kept kept = keptBy(S.LAYTYPE(l));
    const bool vuggy = S.LAYTYPE(l) == st::VUGGY_LIMESTONE;
    for (int k = 1; k <= 2; ++k) {  // 1 top, 2 bottom
      const int p = 2 * l - 2 + k;
      const auto param = [&](int m) { return F.LAYVAL(l, 2 * m + k - 1); };
      S.SLDEP(p) = F.LAYVAL(l, k - 1);
      S.SLDEP2(p) = F.LAYVAL(l, k - 1);
      S.SLGAM(p) = param(kUnitWeight);
      S.SLSTR(p) = kept.strength ? param(kStrength) : 0.0;
      S.SLPHI(p) = kept.friction ? (param(kFriction) * PI) / 180.0 : 0.0;
      S.SLK(p) = kept.subgrade ? param(kSubgrade) : 0.0;
      S.SLER(p) = kept.rockModulus ? param(kRockModulus) : 0.0;
      S.SLE50(p) = vuggy ? kVuggyStrain : kept.strain ? param(kStrain) : 0.0;
      S.SLJ(p) = kept.jFactor ? param(kJFactor) : 0.0;
      S.SLFMAX(p) = param(kSideFriction);
      S.SLQMAX(p) = param(kTipResistance);
    }
  }
}

}  // namespace quorl::echo
