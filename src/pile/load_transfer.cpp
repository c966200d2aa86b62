// The load-transfer model of a pile's shaft and tip.
#include "pile/load_transfer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/soil.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/nodes.hpp"
#include "pile/tz_shapes.hpp"
#include "report/text.hpp"
#include "soil/defaults.hpp"
#include "soil/lookups.hpp"
#include "model/single.hpp"

namespace quorl::pile {
namespace {

namespace st = model::soiltype;

using model::sp;

constexpr std::int32_t kEnglish = 1;
constexpr std::int32_t kSI = 2;
constexpr std::int32_t kDriven = 1;

constexpr float kMetresPerInch = 0.0254f;

// Side friction.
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
constexpr double kNoFriction = sp(1e-6f);  // side friction of the stations above the soil
constexpr double kPi = sp(3.1416f);

// Stations, in the job's length unit.
constexpr double kTopOffset = sp(0.1f);     // below a layer's top
constexpr double kBottomOffset = sp(1.0f);  // above its bottom

// Tip.
constexpr double kBearing = sp(9.0f);
constexpr double kCohesive = sp(0.1f);     // cohesion above it with ...
constexpr double kNoAngle = sp(1e-4f);     // ... a friction angle below it: a clay tip
constexpr double kDegrees = sp(57.296f);
constexpr double kLooseShaft = sp(0.5236f);  // radians, 30 degrees
constexpr double kDenseShaft = sp(0.628f);   // radians, 36 degrees
constexpr double kLooseTipDrilled = sp(0.1f);
constexpr double kMediumTipEnglish = sp(222.2f);
constexpr double kMediumTipSI = sp(1530.0f);
constexpr double kDenseTipEnglish = sp(555.56f);
constexpr double kDenseTipSI = sp(3830.0f);
constexpr double kUpliftArea = sp(1e-4f);
constexpr double kTipZero = model::kSingleTol14;

// q-w curves.
constexpr int kQw = model::kQwPoints;
using QwRatios = std::array<float, kQw>;
constexpr QwRatios kBaseW{0.0f, 1e-4f, 0.005f, 0.01f, 0.05f, 0.1f, 0.2f, 0.4f, 0.8f, 5.0f};  // inches
constexpr QwRatios kDrilledW{0.0f, 0.005f, 0.01f, 0.015f, 0.025f, 0.03f, 0.04f, 0.05f, 0.07f, 0.1f};  // of D
constexpr QwRatios kDrilledSandQ{0.0f, 0.175f, 0.345f, 0.485f, 0.65f, 0.73f, 0.88f, 1.015f, 1.195f, 1.46f};
constexpr QwRatios kDrilledClayQ{0.0f, 0.395f, 0.56f, 0.70f, 0.865f, 0.90f, 0.95f, 0.97f, 0.98f, 0.99f};
constexpr QwRatios kUserW{0.0f, 0.002f, 0.013f, 0.042f, 0.073f, 0.1f, 0.12f, 0.15f, 0.18f, 0.2f};  // of D
constexpr QwRatios kUserQ{0.0f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr double kSandTipMovement = sp(0.05f);  // of D: the movement of the full sand capacity
constexpr double kLooseSandAngle = sp(31.0f);   // degrees
constexpr double kDenseSandAngle = sp(38.0f);
constexpr double kLooseSandPower = sp(0.5f);
constexpr double kMediumSandPower = sp(0.333f);
constexpr double kDenseSandPower = sp(0.25f);

// March.
constexpr double kSettle = sp(1e-4f);  // change of a settled mid movement, in the job's length unit (radians)

// c / z / gamma for the adhesion factor.  A soil without unit weight has no
// overburden: the ratio is unbounded for a positive cohesion and, without
// cohesion either, 0 (no cohesion to mobilise) instead of 0/0.
double strengthRatio(double c, double z, double gamma) {
  // Tested before the division, so a zero unit weight does not reach c / z / gamma. The depth z is
  // not tested here: stationCurves passes it through nearGroundDepth first.
  if (gamma == 0.0) return c > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
  return c / z / gamma;
}

// This grouping serves the side friction. The tip rules group the types differently: liquefied
// sand has the friction of a clay here, but clayTip leaves it out and sandLikeTip takes it in. The
// lists cannot be merged without changing results.
bool clayLike(std::int32_t type) {
  return type == st::SOFT_CLAY || type == st::STIFF_CLAY_FREE_WATER || type == st::STIFF_CLAY_NO_FREE_WATER ||
         type == st::STIFF_CLAY_INITIAL_K || type == st::LIQUEFIED_SAND || type == st::SOFT_CLAY_USER_J;
}
bool rock(std::int32_t type) { return type == st::VUGGY_LIMESTONE || type == st::WEAK_ROCK; }
bool sand(std::int32_t type) { return type == st::SAND || type == st::SAND_API; }
bool inputOnly(std::int32_t type) { return type == st::USER_PY || type == st::ELASTIC_SUBGRADE; }

// The clays of the tip's bearing rule 9 c.
bool clayTip(std::int32_t type) {
  return type == st::SOFT_CLAY || type == st::STIFF_CLAY_FREE_WATER || type == st::STIFF_CLAY_NO_FREE_WATER ||
         type == st::STIFF_CLAY_INITIAL_K || type == st::SOFT_CLAY_USER_J;
}
// The tips whose q-w curve is a sand's.
bool sandLikeTip(std::int32_t type) {
  // Weak rock and the elastic subgrade take the sand curve, while vuggy limestone is left out and
  // goes on to the clay rules of qwCurve. clayTipCheck and torsionTipCheck use the same list to
  // decide which tips need a strain and a capacity.
  return type == st::SAND || type == st::SILT || type == st::SAND_API || type == st::WEAK_ROCK ||
         type == st::LIQUEFIED_SAND || type == st::ELASTIC_SUBGRADE;
}

// A soil type outside 1 to 13 is soft clay wherever the rules of the tip
// have no case for it.
std::int32_t knownType(std::int32_t type) { return type >= 1 && type <= 13 ? type : st::SOFT_CLAY; }

// The three stations of a layer from `top` to `bottom`, offset `below` from
// the top and `above` from the bottom.
void layerStations(double top, double bottom, double below, double above, double x[3]) {
  // The middle station halves the distance between the first station and the layer's bottom, so it
  // moves with the top offset. An axial layer from 100 to 200 gets the stations 100.1, 150.05 and
  // 199; a torsional one 100, 150 and 199.
  x[0] = top + below;
  x[1] = (top + below + bottom) / 2.0;
  x[2] = bottom - above;
}

// Fills the depths and soil types of the stations.
void stationDepths(const model::Job& job, Transfer kind, model::TzStations& s) {
  const auto& S = job.soil;
  const int nl = S.NLAYWK;
  const double below = kind == Transfer::Axial ? kTopOffset : 0.0;
  const double above = kBottomOffset;
  int i = 0;
  // The two extra axial stations make the count 3 nl + 2, against 3 nl for torsion. stationCurves
  // relies on their position, since it takes the friction away from the first two axial stations.
  // The first layer's own station lies 0.1 lower, so the friction rises from almost nothing to the
  // soil's value within that distance.
  if (kind == Transfer::Axial) {
    // Above the soil: at the origin and at the top of the soil.
    s.X(1) = 0.0;
    s.X(2) = S.ZLTOP(1);
    s.type(1) = s.type(2) = S.LAYTYPE(1);
    i = 2;
  }
  for (int l = 1; l <= nl; ++l) {
    double x[3];
    layerStations(S.ZLTOP(l), S.ZLBOT(l), below, above, x);
    for (double v : x) {
      ++i;
      s.X(i) = v;
      s.type(i) = S.LAYTYPE(l);
    }
  }
  s.count = i;
}

// The value at z on the curve of a station, its movements z[0..] and unit
// transfers t[0..] (kTzPoints each, a row of the stations' tables).
double onCurve(const double* zs, const double* ts, double z) {
  constexpr int n = model::kTzPoints;
  // Finds the first point whose movement is not less than z. Past the last point the transfer
  // stays at its last value, and at or before the first point it is the first value, so the curve
  // is not mirrored for negative movements. In between, zs[m - 1] < z < zs[m] keeps the divisor
  // positive: with 20 at 0.1 and 30 at 0.2, z = 0.15 gives 25.
  int m = 0;
  while (m < n && !(zs[m] >= z)) ++m;
  if (m == n) return ts[n - 1];
  if (zs[m] == z || m == 0) return ts[m];
  return ts[m - 1] + (ts[m] - ts[m - 1]) * (z - zs[m - 1]) / (zs[m] - zs[m - 1]);
}

// Two entries per section, its top and its bottom, so a joint's depth stands in the list twice,
// the upper section's value first. Two sections ending at 40 and 100 give the depths 0, 40, 40,
// 100. This lets the stiffness jump at a joint while varying linearly inside a section. Axially
// the value is area times modulus; for torsion the table's values are taken as they stand.
void sectionEnds(const model::Job& job, int prop, model::StiffnessList& k, const model::SectionTable& T,
                 bool axial) {
  const int n = job.props.PRNSEC(prop);
  k.count = 2 * n;
  for (int s = 1; s <= n; ++s) {
    k.depth(2 * s - 1) = s == 1 ? 0.0 : T.SXBOT(prop, s - 1);
    k.depth(2 * s) = T.SXBOT(prop, s);
    if (axial) {
      k.value(2 * s - 1) = T.SATOP(prop, s) * T.SEMOD(prop, s);
      k.value(2 * s) = T.SABOT(prop, s) * T.SEMOD(prop, s);
    } else {
      k.value(2 * s - 1) = T.SGJTOP(prop, s);
      k.value(2 * s) = T.SGJBOT(prop, s);
    }
  }
}

// The tip capacity of a tip on input curves or in rock: the input tip
// resistance over the tip's area, or 9 c Atip where the input gives none.
bool inputTipCapacity(const model::Job& job, TipState& tip, model::Diagnostics& d) {
  // Writes over whatever capacity the caller had formed, which is why both callers do this last.
  // The test for a missing input is made on the force, after the multiplication by the area.
  tip.Qtip = soil::SOILAXV(job, tip.Xt, d, soil::AxialCurve::TipResistance) * tip.Atip;
  if (d.failed()) return false;
  if (tip.Qtip < kMissing) tip.Qtip = kBearing * tip.c * tip.Atip;
  return true;
}

}  // namespace

// ---- Units and frames -------------------------------------------------------

double inchesInJobUnits(const model::Job& job, float inches) {
  // A length tabulated in inches becomes 0.0254 times as much in the SI system, so 5 inches are
  // 0.127. In the other unit systems the number is used unchanged.
  return job.opt.IUNITS == kSI ? sp(inches) * sp(kMetresPerInch) : sp(inches);
}

// Negative above the pile's ground line. With X = 150, XHEAD = 20 and PGROUND = 30 the depth is
// 100.
double depthBelowGround(const model::Job& job, int p, double X) {
  return X - job.piles.XHEAD(p) - job.piles.PGROUND(p);
}

// Negative depths become 1.0 as well, which keeps the division by z in strengthRatio away from
// zero. A small positive depth such as 0.5 is left as it is.
double nearGroundDepth(double z) { return z < kShallow ? 1.0 : z; }

// ---- Side friction and tip resistance of a soil -----------------------------

double adhesionFactor(double c, double z, double gamma, std::int32_t IUNITS) {
  // The lower limit keeps the square root below from dividing by zero when there is no cohesion:
  // psi = 1e-10 gives 50000, which the cap then brings down to 1.
  const double psi = std::max(kPsiMin, strengthRatio(c, z, gamma));
  // The two branches meet at 0.5 where psi = 1. With psi = 4 alpha is about 0.354; with psi = 0.25
  // it is exactly 1, so the cap acts for smaller ratios.
  double alpha = psi > 1.0 ? 0.5 * std::pow(psi, -0.25) : 0.5 / std::sqrt(psi);
  // The shaft cannot take more than the soil's cohesion.
  alpha = std::min(alpha, 1.0);
  // Alpha is below 0.5 just where psi exceeds 1, that is, where the cohesion is large against the
  // overburden. A soft soil in that range gets the full cohesion instead. The limit on c depends
  // on the units, and a system that is neither English nor SI keeps the computed alpha.
  if (IUNITS == kEnglish && alpha < 0.5 && c < kSoftEnglish) alpha = 1.0;
  if (IUNITS == kSI && alpha < 0.5 && c < kSoftSI) alpha = 1.0;
  return alpha;
}

// Forms the estimate for a driven pile and for a drilled shaft together; stationCurves picks one
// by the pile type. A type without a case here returns rule = false, which tells the caller to
// keep its input value.
SideEstimates sideFrictionEstimates(std::int32_t type, double input, double gamma, double phi, double c, double z,
                                    double zb, std::int32_t IUNITS) {
  const double alpha = adhesionFactor(c, z, gamma, IUNITS);
  // The depth is turned into feet because the beta formula is written for feet. Without a known
  // unit system the smallest depth is used, and beta then comes out at its upper limit of 1.2.
  const double zf = IUNITS == kEnglish ? std::max(kDepthMin, zb / kInchesPerFoot)
                    : IUNITS == kSI    ? std::max(kDepthMin, zb / kMetresPerFoot)
                                       : kDepthMin;
  // At 25 feet beta is 1.5 - 0.135 x 5 = 0.825. The upper limit holds down to about 4.9 feet and
  // the lower one from about 86 feet on.
  const double beta = std::max(kBetaMin, std::min(kBetaMax, kBetaTop - kBetaSlope * std::sqrt(zf)));
  const double sandDriven = kSandFactor * gamma * z * std::tan(phi - kAngleOffset);
  const double sandDrilled = gamma * z * beta;

  SideEstimates e;
  e.rule = true;
  if (clayLike(type)) {
    e.driven = alpha * c;
    e.drilled = kDrilledAlpha * c;
  } else if (rock(type)) {
    e.driven = kRockFactor * c;
    e.drilled = kRockFactor * c;
  } else if (sand(type)) {
    e.driven = sandDriven;
    e.drilled = sandDrilled;
  } else if (type == st::SILT) {
    // Silt adds the frictional part of a sand and the cohesive part of a clay, for both pile
    // types.
    e.driven = sandDriven + alpha * c;
    e.drilled = kDrilledAlpha * c + sandDrilled;
  } else if (inputOnly(type)) {
    e.driven = input;
    e.drilled = input;
  } else {
    e.rule = false;
  }
  return e;
}

// Linear between the tabulated angles and constant outside them: 8 up to 20 degrees, 50 above 40.
// At 32 degrees the factor is 20 + 20 x 2 / 5 = 28. The angle is in degrees, so tipRules converts
// its radians first.
double bearingFactor(double phiDegrees) {
  static constexpr double kAngle[5] = {20.0, 25.0, 30.0, 35.0, 40.0};
  static constexpr double kNq[5] = {8.0, 12.0, 20.0, 40.0, 50.0};
  if (phiDegrees <= kAngle[0]) return kNq[0];
  for (int i = 1; i < 5; ++i)
    if (phiDegrees <= kAngle[i])
      return kNq[i - 1] + (kNq[i] - kNq[i - 1]) * (phiDegrees - kAngle[i - 1]) / (kAngle[i] - kAngle[i - 1]);
  return kNq[4];
}

// The angle is in radians. The value `driven` comes back just for a unit system that is neither
// English nor SI; tipRules does not call this function in that case, so the 0.0 it passes has no
// effect.
double drilledSandTipStress(double phi, double driven, std::int32_t IUNITS) {
  if (phi < kLooseShaft) return kLooseTipDrilled;
  if (IUNITS == kEnglish) return phi < kDenseShaft ? kMediumTipEnglish : kDenseTipEnglish;
  if (IUNITS == kSI) return phi < kDenseShaft ? kMediumTipSI : kDenseTipSI;
  return driven;
}

// ---- Stations ---------------------------------------------------------------

bool stationCurves(const model::Job& job, int p, Transfer kind, model::TzStations& s, model::Diagnostics& d) {
  // Completes the stations one by one: input friction, an estimate where the input is missing, the
  // friction-free stations, then the curve's shape. The first lookup that fails ends the call with
  // its status in d, and the stations after it are left incomplete.
  const int prop = job.piles.PPROP(p);
  const std::int32_t pileType = job.props.PRTYPE(prop);
  const std::int32_t units = job.opt.IUNITS;
  const double D = job.SECTAB.SDTOP(prop, 1);
  const int frictionless = kind == Transfer::Axial ? 2 : 1;

  stationDepths(job, kind, s);
  for (int i = 1; i <= s.count; ++i) {
    const double X = s.X(i);
    double fmax = soil::SOILFMAX(job, X, d);
    if (d.failed()) return false;
    // The averaged unit weight, the friction angle and the cohesion are looked up just for a
    // missing friction, so a station with input friction cannot fail on them.
    if (fmax < kMissing) {
      const double gamma = soil::AVGGAMMA(job, X, d);
      if (d.failed()) return false;
      const double phi = soil::SOILPHI(job, X, d);
      if (d.failed()) return false;
      const double z = nearGroundDepth(depthBelowGround(job, p, X));
      const double c = soil::SOILSTR(job, X, d);
      if (d.failed()) return false;
      // The depth factor of a drilled shaft in sand from the depth below
      // the first station: X itself for the axial stations (the first at
      // X = 0), below the top of the soil for the torsional ones.
      const double zb = kind == Transfer::Axial ? X : X - job.soil.ZLTOP(1);
      const SideEstimates e = sideFrictionEstimates(s.type(i), fmax, gamma, phi, c, z, zb, units);
      if (e.rule) fmax = pileType == kDriven ? e.driven : e.drilled;
    }
    // Done after the input and the estimate, so even a friction given in the input is replaced at
    // these stations. The value is small but not zero.
    if (i <= frictionless) fmax = kNoFriction;
    s.fmax(i) = fmax;
    // Friction and angle are stored in the station before tzShape is called, because tzShape
    // receives the table and the index instead of the values.
    s.phiDeg(i) = soil::SOILBPHI(job, X, d) * 180.0 / kPi;
    if (d.failed()) return false;
    tzShape(s, i, pileType, D, units);
  }
  return true;
}

// Changes the depths in place, from the soil profile's origin to the pile head. It has to follow
// stationCurves, whose soil lookups need the profile depths, and to run once: a second call would
// subtract the head's depth again. The march looks up its stations by distance from the head.
void stationsBelowHead(const model::Job& job, int p, model::TzStations& s) {
  const double head = job.piles.XHEAD(p);
  for (int i = 1; i <= s.count; ++i) s.X(i) = s.X(i) - head;
}

// The result points into the station table, so the table must outlive it and stay unchanged while
// it is used. Above the first station the result is empty and unitTransfer gives 0; below the last
// one the last station's curve applies.
TransferAt transferAt(const model::TzStations& s, double x) {
  const int n = s.count;
  if (n < 1) return {};
  int i = 1;
  while (i <= n && !(s.X(i) >= x)) ++i;
  if (i > n) return {&s.z(n, 1), &s.t(n, 1)};
  if (s.X(i) == x) return {&s.z(i, 1), &s.t(i, 1)};
  if (i == 1) return {};
  // Here x lies strictly between two stations, so their spacing, the last value, is greater than
  // zero and can serve as a divisor in unitTransfer.
  return {&s.z(i - 1, 1), &s.t(i - 1, 1), &s.z(i, 1), &s.t(i, 1), x - s.X(i - 1), s.X(i) - s.X(i - 1)};
}

// Both curves are read at the same movement and the two transfers are then interpolated over the
// depth. A quarter of the way from a station giving 10 to one giving 20, the result is 12.5.
double unitTransfer(const TransferAt& at, double z) {
  if (!at.z1) return 0.0;
  if (!at.z2) return onCurve(at.z1, at.t1, z);
  const double t1 = onCurve(at.z1, at.t1, z);
  const double t2 = onCurve(at.z2, at.t2, z);
  return t1 + (t2 - t1) * at.a / at.b;
}

// ---- Stiffness along the pile -----------------------------------------------

void axialStiffness(const model::Job& job, int prop, model::StiffnessList& k) {
  sectionEnds(job, prop, k, job.SECTAB, true);
}
void torsionalStiffness(const model::Job& job, int prop, model::StiffnessList& k) {
  sectionEnds(job, prop, k, job.SECTAB, false);
}

// With fewer than two entries the stiffness is 0, which marchSegments reports as a segment that is
// not stiff. Below the last depth the last value holds.
double stiffnessAt(const model::StiffnessList& k, double x) {
  const int n = k.count;
  if (n < 2) return 0.0;
  // The search starts at the second entry so that there is one above it to interpolate from.
  // Exactly at a joint it stops at the first of the two equal depths and gives the upper section's
  // bottom value; just below, it works between the lower section's own ends.
  int e = 2;
  while (e <= n && !(k.depth(e) >= x)) ++e;
  if (e > n) return k.value(n);
  const double length = k.depth(e) - k.depth(e - 1);
  if (length == 0.0) return k.value(e);
  return k.value(e - 1) + (k.value(e) - k.value(e - 1)) * (x - k.depth(e - 1)) / length;
}

// ---- Tip --------------------------------------------------------------------

bool tipRules(const model::Job& job, int p, bool compression, TipState& tip, model::Diagnostics& d,
              std::int32_t soilType) {
  const auto& S = job.soil;
  const int prop = job.piles.PPROP(p);
  const std::int32_t units = job.opt.IUNITS;
  const int nsec = job.props.PRNSEC(prop);

  // Starts from a fresh state so that nothing of an earlier tip remains when a lookup fails
  // halfway.
  tip = TipState{};
  tip.Xt = onDeepestBottom(job, job.props.PRLEN(prop) + job.piles.XHEAD(p));
  tip.zt = depthBelowGround(job, p, tip.Xt);
  const int nl = S.NLAYWK;
  // The deepest layer stands unless a bottom lies strictly below the tip. A tip exactly on a
  // boundary therefore belongs to the layer beneath it.
  int layer = nl;
  for (int l = 1; l <= nl; ++l)
    if (tip.Xt < S.ZLBOT(l)) {
      layer = l;
      break;
    }
  // A soil type passed by the caller, when not 0, takes precedence over the layer's.
  tip.type = knownType(soilType != 0 ? soilType : nl >= 1 ? S.LAYTYPE(layer) : st::SOFT_CLAY);
  tip.Dtip = job.SECTAB.SDTOP(prop, nsec);

  tip.E50 = soil::SOILVAL(job, tip.Xt, soil::PointCurve::E50);
  tip.c = soil::SOILSTR(job, tip.Xt, d);
  if (d.failed()) return false;
  // Runs before the test for a cohesive soil without friction can change the type, so the strain
  // goes by the type found above.
  if (tip.E50 <= 0.0) soil::EPS50CLS(tip.c, tip.E50, tip.type, units);
  // In uplift a nominal area of 1e-4 replaces the section's, which leaves the tip next to no
  // capacity while keeping the later formulas usable. The area is that of the last section's
  // bottom, whereas the tip diameter is that of its top.
  tip.Atip = compression ? job.SECTAB.SABOT(prop, nsec) : kUpliftArea;
  tip.Qtip = soil::SOILAXV(job, tip.Xt, d, soil::AxialCurve::TipResistance) * tip.Atip;
  if (d.failed()) return false;
  tip.phi = soil::SOILPHI(job, tip.Xt, d);
  if (d.failed()) return false;
  // A cohesive soil without friction bears as a clay whatever its code.
  if (tip.c > kCohesive && tip.phi < kNoAngle) tip.type = st::STIFF_CLAY_NO_FREE_WATER;

  if (clayTip(tip.type)) {
    if (tip.Qtip < kMissing) tip.Qtip = kBearing * tip.c * tip.Atip;
  } else {
    const double nq = bearingFactor(tip.phi * kDegrees);
    const double gamma = soil::AVGGAMMA(job, tip.Xt, d);
    if (d.failed()) return false;
    if (tip.Qtip < kMissing) {
      // A drilled shaft in loose sand has the nominal capacity 0.1; in the
      // generic system a denser sand keeps the input's value.
      if (job.props.PRTYPE(prop) == kDriven)
        tip.Qtip = nq * gamma * tip.zt * tip.Atip;
      else if (tip.phi < kLooseShaft)
        tip.Qtip = kLooseTipDrilled;
      else if (units == kEnglish || units == kSI)
        tip.Qtip = drilledSandTipStress(tip.phi, 0.0, units) * tip.Atip;
    }
    // For these types the friction-angle capacity formed above is discarded in favour of the input
    // resistance or 9 c Atip. One of them with cohesion and no friction does not get here, having
    // been turned into a clay before.
    if (tip.type == st::USER_PY || tip.type == st::VUGGY_LIMESTONE || tip.type == st::WEAK_ROCK ||
        tip.type == st::LIQUEFIED_SAND)
      return inputTipCapacity(job, tip, d);
  }
  return true;
}

// To be called before qwCurve: it tests the quantities the clay parabola divides by. Drilled
// shafts, sand-like tips and user p-y tips pass at once because their curves do not use the
// strain.
TipCheck clayTipCheck(const model::Job& job, int prop, const TipState& tip) {
  if (job.props.PRTYPE(prop) != kDriven) return TipCheck::Ok;
  if (sandLikeTip(tip.type) || tip.type == st::USER_PY) return TipCheck::Ok;
  // A strain of 0, or a negative one that has no default, leaves the
  // parabola of the clay's q-w curve without a reach.
  if (tip.E50 < kTipZero) return TipCheck::NoE50;
  if (std::abs(tip.Qtip) < kTipZero) return TipCheck::NoCapacity;
  // Written as a negated comparison so that a diameter that is not a number is reported too.
  if (!(tip.Dtip > 0.0)) return TipCheck::NoTipDiameter;
  return TipCheck::Ok;
}

// Replaces the capacity that tipRules left in the tip, but needs its depth, area, cohesion and
// friction angle. Input tip resistance counts for rock alone here.
bool torsionTipCapacity(const model::Job& job, TipState& tip, model::Diagnostics& d) {
  const std::int32_t type = tip.type;
  if (clayTip(type)) {
    tip.Qtip = kBearing * tip.c * tip.Atip;
    return true;
  }
  // The bearing factor follows from a formula instead of the table of bearingFactor. At 30 degrees
  // it is 3 x 6.13, about 18.4, where the table gives 20; without friction it is 1.
  const double tanPhi = std::tan(tip.phi);
  const double passive = std::tan(kPi / 4.0 + tip.phi / 2.0);
  const double nq = passive * passive * std::exp(kPi * tanPhi);
  const double gamma = soil::AVGGAMMA(job, tip.Xt, d);
  if (d.failed()) return false;
  tip.Qtip = tip.zt * tip.Atip * nq * gamma;
  if (rock(type)) return inputTipCapacity(job, tip, d);
  return true;
}

TipCheck torsionTipCheck(const model::Job& job, int prop, const TipState& tip) {
  if (job.props.PRTYPE(prop) != kDriven) return TipCheck::Ok;
  if (sandLikeTip(tip.type)) return TipCheck::Ok;
  if (std::abs(tip.E50) < kTipZero) return TipCheck::NoE50;
  if (std::abs(tip.Qtip) < kTipZero) return TipCheck::NoCapacity;
  return TipCheck::Ok;
}

std::vector<std::string> tipDiameterFault(const model::Job& job, int prop, std::string_view table) {
  const int n = job.props.PRNSEC(prop);
  const std::string q = std::to_string(prop);
  return {"    SECTION " + std::to_string(n) + " OF PILE PROPERTY " + q + " HAS DIAMETER " +
              report::trimmed(report::prtRealField(12, 4, job.SECTAB.SDTOP(prop, n))) + " " +
              report::trimmed(job.lbl.ULEN3) + " AT THE TOP",
          "    " + std::string(table) + ": THE Q-W CURVE OF THE TIP OF PILE PROPERTY " + q +
              " IN CLAY OR ROCK SPREADS OVER THE TOP DIAMETER OF ITS LAST SECTION, WHICH MUST BE GREATER THAN 0"};
}

void qwCurve(const model::Job& job, int prop, const TipState& tip, double phiDegDeepest, model::QwCurve& qw) {
  const auto& T = job.SECTAB;
  const double D = T.SDTOP(prop, 1);
  const double Dtip = tip.Dtip;
  const bool driven = job.props.PRTYPE(prop) == kDriven;
  const double Qtip = tip.Qtip;
  qw.Qtip = Qtip;
  // Both columns are scaled from tables of equal length: the movements by the diameter at the top
  // of the first section, not the tip's, and the forces by the tip capacity.
  const auto byRatios = [&](const QwRatios& w, const QwRatios& q) {
    for (int k = 1; k <= kQw; ++k) {
      qw.w(k) = sp(w[static_cast<std::size_t>(k - 1)]) * D;
      qw.Q(k) = sp(q[static_cast<std::size_t>(k - 1)]) * Qtip;
    }
  };

  if (sandLikeTip(tip.type)) {
    if (!driven) return byRatios(kDrilledW, kDrilledSandQ);
    // The exponent goes by the angle the caller passes in, not by the tip's own phi. The smaller
    // exponent of a denser sand mobilises more of the capacity at small movements.
    const double e = phiDegDeepest <= kLooseSandAngle   ? kLooseSandPower
                     : phiDegDeepest <= kDenseSandAngle ? kMediumSandPower
                                                        : kDenseSandPower;
    // With D = 20 the full capacity is reached at a movement of 1. In a medium sand a movement of
    // 0.4 then carries 0.4 to the power 0.333, about 0.74 of the capacity.
    const double full = kSandTipMovement * D;
    qw.w(1) = 0.0;
    qw.Q(1) = 0.0;
    for (int k = 2; k <= kQw; ++k) {
      qw.w(k) = inchesInJobUnits(job, kBaseW[static_cast<std::size_t>(k - 1)]);
      // The capacity is reached at 5 % of the diameter and exceeded beyond.
      qw.Q(k) = Qtip * std::pow(qw.w(k) / full, e);
    }
    return;
  }
  if (!driven) return byRatios(kDrilledW, kDrilledClayQ);
  if (tip.type == st::USER_PY) return byRatios(kUserW, kUserQ);
  // A parabola Q = a sqrt(w) that reaches the capacity at 8 Dtip E50.
  const double a = 0.5 * Qtip / std::sqrt(2.0 * Dtip * tip.E50);
  // Since a = 0.5 Qtip / sqrt(2 Dtip E50), this is 8 Dtip E50: with Dtip = 20 and E50 = 0.01, 1.6.
  // Zero strain, diameter or capacity would make it not a number, which is what clayTipCheck rules
  // out beforehand.
  const double wf = (Qtip / a) * (Qtip / a);
  qw.w(1) = 0.0;
  qw.Q(1) = 0.0;
  // Eight equal steps up to wf. The third point lies at a quarter of wf and carries half the
  // capacity; the ninth reaches the capacity itself.
  for (int k = 2; k <= 9; ++k) {
    qw.w(k) = (k - 1) / 8.0 * wf;
    qw.Q(k) = a * std::sqrt(qw.w(k));
  }
  // The tenth point makes a level stretch at full capacity, which also fixes how tipForce
  // continues the curve beyond it.
  qw.w(10) = 10.0 * wf;
  qw.Q(10) = Qtip;
}

double tipForce(const model::QwCurve& qw, double w) {
  int m = 1;
  while (m <= kQw && !(qw.w(m) >= w)) ++m;
  // At or below the first movement, 0 in the curves of qwCurve, the force is the first point's, so
  // a tip moving upward gets no pull from the curve.
  if (m == 1) return qw.Q(1);
  // Beyond the last point the last segment is extended in a straight line, unlike onCurve, which
  // holds its last value. The clay parabola stays at its capacity because its last segment is
  // level; a sand curve goes on rising.
  if (m > kQw) m = kQw;
  const double span = qw.w(m) - qw.w(m - 1);
  if (span == 0.0) return qw.Q(m);
  return qw.Q(m - 1) + (qw.Q(m) - qw.Q(m - 1)) * (w - qw.w(m - 1)) / span;
}

// ---- March ------------------------------------------------------------------

SegmentFrame segmentFrame(const MarchSpec& m, int s) {
  // Segments are numbered from the tip upward and represented by their middle. With L = 100 and N
  // = 10, segment 1 is read at 95 and segment 10 at 5, both measured from the head.
  const double h = m.L / m.N;
  const double x = m.L - (s - 0.5) * h;
  return {stiffnessAt(*m.stiffness, x), transferAt(*m.tz, x)};
}

void segmentFrames(const MarchSpec& m, SegmentFrame* frames) {
  for (int s = 1; s <= m.N; ++s) frames[s - 1] = segmentFrame(m, s);
}

void frameSegments(MarchSpec& m, std::span<SegmentFrame> frames) {
  // When the frames do not fit, the spec is left as it was, and without stored frames
  // marchSegments forms each one when it needs it. Stored frames hold values for the present
  // length, segment count, stiffness and stations, so a change to one of these calls for framing
  // again. The storage must outlive the spec's use.
  if (m.N < 1 || static_cast<std::size_t>(m.N) > frames.size()) return;
  segmentFrames(m, frames.data());
  m.frames = frames.data();
}

Segment marchSegment(const MarchSpec& m, int s, double Qb, double zb) {
  Segment g;
  marchSegments(m, s, 1, &Qb, &zb, &g);
  return g;
}

// Takes n independent states through the same segment, from the force and movement at its bottom
// to those at its top. The work arrays hold kMarchesTogether states, so n must not exceed that.
void marchSegments(const MarchSpec& m, int s, int n, const double* Qb, const double* zb, Segment* g) {
  const double h = m.L / m.N;
  const SegmentFrame frame = m.frames ? m.frames[s - 1] : segmentFrame(m, s);
  const double K = frame.K;
  for (int k = 0; k < n; ++k) g[k] = Segment{};
  // The negated comparison also catches a stiffness that is not a number. The results then carry
  // just the cleared flag, and the caller has to look at it before using them.
  if (!(K > 0.0)) {
    for (int k = 0; k < n; ++k) g[k].stiff = false;
    return;
  }
  double z[kMarchesTogether];
  bool open[kMarchesTogether];
  int left = n;
  for (int k = 0; k < n; ++k) {
    // The first guess for the movement at mid-segment is the movement at the bottom.
    z[k] = zb[k];
    open[k] = true;
  }
  for (int pass = 1; pass <= kSegmentPasses && left > 0; ++pass) {
    for (int k = 0; k < n; ++k) {
      if (!open[k]) continue;
      const double t = unitTransfer(frame.at, z[k] * m.scale);
      const double f = t * m.area;
      g[k].Qt = Qb[k] + f;
      // The shortening over the whole segment under the mean of the bottom and top forces. With Qb
      // = 100, f = 20, h = 10 and K = 1000 it is 110 x 10 / 1000 = 1.1.
      g[k].zt = zb[k] + (Qb[k] + 0.5 * f) * h / K;
      // The movement at mid-segment: the mean of the bottom force and the mid force, over half the
      // length. With the same numbers it is (110 + 100) x 2.5 / 1000 = 0.525.
      const double znew = zb[k] + ((Qb[k] + g[k].Qt) * 0.5 + Qb[k]) * (0.25 * h) / K;
      if (std::abs(znew - z[k]) <= kSettle) {
        // A settled state is closed on its own and not computed again, so its result does not
        // depend on the others marched with it. Its top force and movement come from the mid
        // movement of this pass, within kSettle of the new one.
        open[k] = false;
        --left;
      }
      z[k] = znew;
    }
  }
  // A state still open after the last pass keeps the values of that pass and is merely flagged.
  for (int k = 0; k < n; ++k)
    if (open[k]) g[k].settled = false;
}

namespace {

constexpr platform::Layout kNoE50 =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"))";
constexpr platform::Layout kNoCohesion =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"))";

}  // namespace

// Tests the tip first and leaves qw untouched when a test fails. A missing strain or capacity is
// written to the results file and the run log before the status is set; a missing diameter passes
// its text along with the status.
bool axialTipCurve(const model::Job& job, int prop, const TipState& tip, double phiDegDeepest, model::QwCurve& qw,
                   model::Diagnostics& d) {
  switch (clayTipCheck(job, prop, tip)) {
    case TipCheck::NoE50:
      d.write(unit::RESFILE, kNoE50);
      d.write(unit::RUNFILE, kNoE50);
      d.fail(status::LS_CURVE_NO_E50);
      return false;
    case TipCheck::NoCapacity:
      d.write(unit::RESFILE, kNoCohesion);
      d.write(unit::RUNFILE, kNoCohesion);
      d.fail(status::LS_CURVE_NO_COHESION);
      return false;
    case TipCheck::NoTipDiameter:
      d.fail(status::DATA_ERROR, tipDiameterFault(job, prop, "TABLE H, GENERATED AXIAL CURVES"));
      return false;
    case TipCheck::Ok:
      break;
  }
  qwCurve(job, prop, tip, phiDegDeepest, qw);
  return true;
}

}  // namespace quorl::pile
