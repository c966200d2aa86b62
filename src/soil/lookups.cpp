// Section and soil-profile lookups.
//
// They run at every node of every pile in every iteration: linear scans
// over at most 20 sections or 40 profile points, no allocation, and output
// only for the warning of a point beyond the soil profile.
#include "soil/lookups.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "model/status_codes.hpp"

#include "model/unit_table.hpp"

namespace quorl::soil {
namespace {

using model::ProfileCurve;
using SectionColumn = Table2<double, model::kPropRows, model::kSecCols>;

constexpr int kResults = unit::RESFILE;
constexpr int kRunLog = unit::RUNFILE;

// ---- Sections ---------------------------------------------------------------

constexpr double kSmallDiameter = static_cast<double>(1e-5f);

// The interpolating rule on the top and bottom values vt, vb.
double interpolated(const model::Job& job, int pile, int prop, double x, const SectionColumn& vt,
                    const SectionColumn& vb) {
  const auto& T = job.SECTAB;
  const int nsec = job.props.PRNSEC(prop);
  const double d = x - job.piles.XHEAD(pile);
  if (T.SXTOP(prop, 1) > d) return vt(prop, 1);
  if (d > T.SXBOT(prop, nsec)) return vb(prop, nsec);
  int i = 1;
  while (i < nsec && !(T.SXBOT(prop, i) >= d)) ++i;
  const double length = T.SXBOT(prop, i) - T.SXTOP(prop, i);
  // A section of zero length has no line to interpolate on.
  if (length == 0.0) return vt(prop, i);
  return vt(prop, i) + (d - T.SXTOP(prop, i)) * (vb(prop, i) - vt(prop, i)) / length;
}

// The section of depth: the first section whose successor's top lies deeper
// than d (the successor of the last is the sentinel 1.2 * L), 0 when none.
int sectionOfDepth(const model::Job& job, int pile, int prop, double x) {
  const auto& T = job.SECTAB;
  const int nsec = job.props.PRNSEC(prop);
  const double d = x - job.piles.XHEAD(pile);
  for (int i = 1; i <= nsec; ++i)
    if (T.SXTOP(prop, i + 1) > d) return i;
  return 0;
}

// ---- Soil profile -----------------------------------------------------------

// A profile segment thinner than this counts as empty (the shared TOL6).
constexpr double kTol6 = 1.0E-6;
// Below this a value at a layer boundary counts as not given.
constexpr double kNoValue = 1.0E-20;
constexpr double kNoModulus = static_cast<double>(1e-4f);
constexpr double kModulusEnglish = 50.0;
constexpr double kModulusSI = 13575.0;

// The warning of a point beyond the profile, four records, on the results
// file and (unless resultsOnly) then on the run log.
void warnBeyond(model::Diagnostics& d, const platform::Layout& layout, double x, bool resultsOnly = false) {
  d.write(kResults, layout, {x});
  if (!resultsOnly) d.write(kRunLog, layout, {x});
}

int pointCount(const model::Job& job, int copy = 1);
bool empty(int n);

// A coordinate of the job with its length unit, for a message.
std::string coordinate(const model::Job& job, double x) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", x);
  std::string u = job.lbl.ULEN3;
  u.erase(0, u.find_first_not_of(' '));
  return u.empty() ? std::string(b) : std::string(b) + " " + u;
}

// Where a lookup met a point below the profile, for the end-of-run message:
// the pile whose computation asked (when there is one), the depth, and the
// bottom of the profile.  Built only on the way to a fault.
std::vector<std::string> whereBeyond(const model::Job& job, const model::Diagnostics& d, double x, int n) {
  std::string at = "    ";
  if (d.pile > 0) at += "PILE " + std::to_string(d.pile) + ", ";
  at += "DEPTH X = " + coordinate(job, x);
  std::string bottom = empty(n) ? "    THE JOB HAS NO SOIL LAYERS"
                                : "    THE DEEPEST SOIL LAYER ENDS AT X = " + coordinate(job, job.soil.SLDEP(n));
  return {std::move(at), std::move(bottom)};
}

// A lookup beyond the profile: its warning and its code, with where it
// happened; the value is 0.
double beyondProfile(const model::Job& job, model::Diagnostics& d, const platform::Layout& layout, double x,
                     std::int32_t code) {
  warnBeyond(d, layout, x);
  d.fail(code, whereBeyond(job, d, x, pointCount(job)));
  return 0.0;
}

constexpr platform::Layout kUnitWeightWarning =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF X =",E9.2,"IS BEYOND THE EXTENT OF",/,5X,"THE INPUT CURVE FOR UNIT WEIGHT"))";
constexpr platform::Layout kStrengthWarning =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF X =",E9.1," IS BEYOND THE EXTENT OF",/,5X,"THE INPUT STRENGTH CURVE"))";
constexpr platform::Layout kAverageStrengthWarning =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF X =",E9.2,"IS BEYOND THE EXTENT OF THE",/,5X,"INPUT CURVE FOR STRENGTH"))";
constexpr platform::Layout kPhiWarning =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF X =",E9.1," IS BEYOND THE EXTENT OF",/,5X,"THE INPUT PHI CURVE"))";
constexpr platform::Layout kSideFrictionWarning =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF X =",E9.2," IS BEYOND THE EXTENT OF",/,5X,"THE INPUT MAX. LOAD TRANSFER"))";
constexpr platform::Layout kTipWarning =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF X =",E9.2,"IS BEYOND THE EXTENT OF",/,5X,"THE INPUT MAX. LOAD TRANSFER"))";
constexpr platform::Layout kBphiWarning =
    R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF X =",E9.2,"IS BEYOND THE EXTENT OF",/,5X,"THE INPUT STRENGTH CURVE, BPHI"))";

constexpr std::int32_t kBeyondUnitWeight = status::BEYOND_UNIT_WEIGHT;
constexpr std::int32_t kBeyondStrength = status::BEYOND_STRENGTH;
constexpr std::int32_t kBeyondPhi = status::BEYOND_FRICTION_ANGLE;
constexpr std::int32_t kBeyondSideFriction = status::BEYOND_SIDE_FRICTION;
constexpr std::int32_t kBeyondTip = status::BEYOND_TIP_RESISTANCE;
constexpr std::int32_t kBeyondBphi = status::BEYOND_SIDE_FRICTION_ANGLE;

// The point count of the profile; a job without soil layers has none, and
// every coordinate then lies beyond the profile.
int pointCount(const model::Job& job, int copy) { return job.soil.NSLPT(copy); }
bool empty(int n) { return n < 2; }

enum class Boundary { Mean, Lower };

// The point rule (Boundary::Mean) or the strength rule (Boundary::Lower) on
// curve v; false when x lies below the profile.
bool pointRule(const ProfileCurve& z, const ProfileCurve& v, int n, double x, Boundary rule, double& result) {
  int i = 2;
  while (i <= n && !(z(i) >= x)) ++i;
  if (i > n) return false;
  if (x == z(n)) {
    result = v(i);
  } else if (x == z(i) && z(i + 1) == z(i)) {
    const double a = v(i), b = v(i + 1);  // upper layer's bottom, lower layer's top
    if (rule == Boundary::Lower)
      result = b < kNoValue ? a : b;
    else
      result = b < kNoValue ? a : a < kNoValue ? b : (a + b) / 2.0;
  } else if (x == z(i)) {
    result = v(i);
  } else {
    const double h = z(i) - z(i - 1);
    // Only a first layer of zero thickness, asked above the profile, gets
    // here without a line: its two values have no slope between them.
    if (h == 0.0)
      result = (v(i - 1) + v(i)) / 2.0;
    else
      result = v(i - 1) + (v(i) - v(i - 1)) * (x - z(i - 1)) / h;
  }
  return true;
}

// The segment rule on curve v; false when x lies below the profile.
bool segmentRule(const ProfileCurve& z, const ProfileCurve& v, int n, double x, double& result) {
  int i = 2;
  while (i <= n && !(z(i) > x)) ++i;
  if (i > n) {
    if (!(x == z(n))) return false;
    i = n;
  }
  const double h = z(i) - z(i - 1);
  if (h < kTol6)
    result = (v(i - 1) + v(i)) / 2.0;
  else
    result = v(i - 1) + (v(i) - v(i - 1)) * (x - z(i - 1)) / h;
  return true;
}

// Steps of the depth average below the top of the soil: the trapezoids of
// the segments down to x, divided by D; false when x lies below the last
// point, with the sum of every segment in `sum`.
bool depthAverage(const ProfileCurve& z, const ProfileCurve& v, int n, double x, double D, double& sum) {
  sum = 0.0;
  for (int j = 2; j <= n; ++j) {
    if (z(j) <= x) {
      sum += (v(j - 1) + v(j)) / 2.0 * (z(j) - z(j - 1)) / D;
      continue;
    }
    const double h = z(j) - z(j - 1);
    if (h < kTol6) return true;
    const double vx = v(j - 1) + (v(j) - v(j - 1)) * (x - z(j - 1)) / h;
    sum += (v(j - 1) + vx) / 2.0 * (x - z(j - 1)) / D;
    return true;
  }
  return x == z(n);
}

const ProfileCurve& curveOf(const model::SoilTables& S, PointCurve c) {
  switch (c) {
    case PointCurve::K:
      return S.SLK;
    case PointCurve::Er:
      return S.SLER;
    case PointCurve::E50:
      return S.SLE50;
    case PointCurve::J:
      break;
  }
  return S.SLJ;
}

}  // namespace

// ---- Section lookups ----------------------------------------------------------

double SECDIAM(const model::Job& job, int pile, int prop, double x) {
  const auto& T = job.SECTAB;
  const double d = interpolated(job, pile, prop, x, T.SDTOP, T.SDBOT);
  if (d < kSmallDiameter) return T.SDTOP(prop, job.props.PRNSEC(prop));
  return d;
}

double SECPROP(const model::Job& job, int pile, int prop, double x, SectionQuantity q) {
  const auto& T = job.SECTAB;
  switch (q) {
    case SectionQuantity::Iz:
      return interpolated(job, pile, prop, x, T.SIZTOP, T.SIZBOT);
    case SectionQuantity::Iy:
      return interpolated(job, pile, prop, x, T.SIYTOP, T.SIYBOT);
    case SectionQuantity::Area:
      return interpolated(job, pile, prop, x, T.SATOP, T.SABOT);
    case SectionQuantity::GJ:
      return interpolated(job, pile, prop, x, T.SGJTOP, T.SGJBOT);
    case SectionQuantity::Mn:
      return interpolated(job, pile, prop, x, T.SMNTOP, T.SMNBOT);
    case SectionQuantity::Vn:
      break;
  }
  return interpolated(job, pile, prop, x, T.SVNTOP, T.SVNBOT);
}

double SECEI(const model::Job& job, int pile, int prop, double x, BendingAxis axis) {
  const auto& T = job.SECTAB;
  if (axis == BendingAxis::Z) return interpolated(job, pile, prop, x, T.SEIZTOP, T.SEIZBOT);
  return interpolated(job, pile, prop, x, T.SEIYTOP, T.SEIYBOT);
}

SectionRow SECROW(const model::Job& job, int pile, int prop, double x) {
  // The search of interpolated(), made once: every quantity then takes the
  // same section and the same arithmetic on its own columns.
  const auto& T = job.SECTAB;
  const int nsec = job.props.PRNSEC(prop);
  const double d = x - job.piles.XHEAD(pile);
  SectionRow r;
  const auto set = [&](const auto& value) {
    r.D = value(T.SDTOP, T.SDBOT);
    r.Iz = value(T.SIZTOP, T.SIZBOT);
    r.Iy = value(T.SIYTOP, T.SIYBOT);
    r.area = value(T.SATOP, T.SABOT);
    r.Mn = value(T.SMNTOP, T.SMNBOT);
    r.Vn = value(T.SVNTOP, T.SVNBOT);
    r.EIz = value(T.SEIZTOP, T.SEIZBOT);
    r.EIy = value(T.SEIYTOP, T.SEIYBOT);
  };
  if (T.SXTOP(prop, 1) > d) {
    set([&](const SectionColumn& vt, const SectionColumn&) { return vt(prop, 1); });
  } else if (d > T.SXBOT(prop, nsec)) {
    set([&](const SectionColumn&, const SectionColumn& vb) { return vb(prop, nsec); });
  } else {
    int i = 1;
    while (i < nsec && !(T.SXBOT(prop, i) >= d)) ++i;
    const double length = T.SXBOT(prop, i) - T.SXTOP(prop, i);
    if (length == 0.0) {
      set([&](const SectionColumn& vt, const SectionColumn&) { return vt(prop, i); });
    } else {
      const double along = d - T.SXTOP(prop, i);
      set([&](const SectionColumn& vt, const SectionColumn& vb) {
        return vt(prop, i) + along * (vb(prop, i) - vt(prop, i)) / length;
      });
    }
  }
  if (r.D < kSmallDiameter) r.D = T.SDTOP(prop, nsec);
  return r;
}

double SECWID(const model::Job&, int, int, double, BendingAxis) { return 0.0; }

std::int32_t SECSHAPE(const model::Job&, int, int, double) { return 0; }

double SECEMOD(const model::Job& job, int pile, int prop, double x) {
  const int i = sectionOfDepth(job, pile, prop, x);
  return i == 0 ? 0.0 : job.SECTAB.SEMOD(prop, i);
}

std::int32_t SECMCSET(const model::Job& job, int pile, int prop, double x, BendingAxis axis) {
  const int i = sectionOfDepth(job, pile, prop, x);
  if (i == 0) return 0;
  return axis == BendingAxis::Y ? job.SECTAB.SMPHIY(prop, i) : job.SECTAB.SMPHIZ(prop, i);
}

// ---- Soil-profile lookups -----------------------------------------------------

double SOILVAL(const model::Job& job, double x, PointCurve curve) {
  const auto& S = job.soil;
  const int n = pointCount(job);
  double v = 0.0;
  if (empty(n) || !pointRule(S.SLDEP, curveOf(S, curve), n, x, Boundary::Mean, v)) return 0.0;
  return v;
}

double SOILKDEF(const model::Job& job, double x) {
  const auto& S = job.soil;
  const int n = pointCount(job);
  if (empty(n) || x < S.SLDEP(1)) return 0.0;
  double k = 0.0;
  if (!pointRule(S.SLDEP, S.SLK, n, x, Boundary::Mean, k)) k = 0.0;
  if (std::abs(k) <= kNoModulus) k = job.opt.IUNITS == 2 ? kModulusSI : kModulusEnglish;
  return k;
}

double SOILPHI(const model::Job& job, double x, model::Diagnostics& d) {
  const auto& S = job.soil;
  const int n = pointCount(job);
  double v = 0.0;
  if (!empty(n) && pointRule(S.SLDEP, S.SLPHI, n, x, Boundary::Mean, v)) return v;
  return beyondProfile(job, d, kPhiWarning, x, kBeyondPhi);
}

double SOILSTR(const model::Job& job, double x, model::Diagnostics& d) {
  const auto& S = job.soil;
  const int n = pointCount(job);
  double v = 0.0;
  if (!empty(n) && pointRule(S.SLDEP, S.SLSTR, n, x, Boundary::Lower, v)) return v;
  return beyondProfile(job, d, kStrengthWarning, x, kBeyondStrength);
}

double AVGGAMMA(const model::Job& job, double x, model::Diagnostics& d) {
  const auto& S = job.soil;
  const int n = pointCount(job, 2);
  if (!empty(n)) {
    const double top = S.ZLTOP(1);
    if (x < top) return 0.0;
    const double D = x - top;
    if (D < kTol6) {
      for (int j = 1; j <= n; ++j)
        if (S.SLGAM(j) > 0.0) return S.SLGAM(j);
      return S.SLGAM(n);
    }
    double sum = 0.0;
    if (depthAverage(S.SLDEP2, S.SLGAM, n, x, D, sum)) return sum;
  }
  return beyondProfile(job, d, kUnitWeightWarning, x, kBeyondUnitWeight);
}

double AVGSTR(const model::Job& job, double x, model::Diagnostics& d) {
  const auto& S = job.soil;
  const int n = pointCount(job);
  double sum = 0.0;
  if (!empty(n)) {
    const double top = S.ZLTOP(1);
    if (x < top) return 0.0;
    const double D = x - top;
    if (D < kTol6) return SOILSTR(job, x, d);
    if (depthAverage(S.SLDEP, S.SLSTR, n, x, D, sum)) return sum;
    // Below the profile the strength follows the last segment's line.
    const auto& z = S.SLDEP;
    const auto& v = S.SLSTR;
    const double h = z(n) - z(n - 1);
    const double vx = h < kTol6 ? v(n) : v(n) + (v(n) - v(n - 1)) * (x - z(n)) / h;
    sum += (v(n) + vx) / 2.0 * (x - z(n)) / D;
  }
  warnBeyond(d, kAverageStrengthWarning, x, true);
  return sum;
}

double SOILFMAX(const model::Job& job, double x, model::Diagnostics& d) {
  const auto& S = job.soil;
  const int n = pointCount(job);
  double v = 0.0;
  if (!empty(n) && segmentRule(S.SLDEP, S.SLFMAX, n, x, v)) return v;
  const double last = empty(n) ? 0.0 : S.SLDEP(n);
  d.writeFree(kResults, {x, n, last});
  return beyondProfile(job, d, kSideFrictionWarning, x, kBeyondSideFriction);
}

double SOILAXV(const model::Job& job, double x, model::Diagnostics& d, AxialCurve curve) {
  const auto& S = job.soil;
  const int n = pointCount(job);
  const bool tip = curve == AxialCurve::TipResistance;
  double v = 0.0;
  if (!empty(n) && segmentRule(S.SLDEP, tip ? S.SLQMAX : S.SLPHI, n, x, v)) return v;
  return beyondProfile(job, d, tip ? kTipWarning : kBphiWarning, x, tip ? kBeyondTip : kBeyondBphi);
}

}  // namespace quorl::soil
