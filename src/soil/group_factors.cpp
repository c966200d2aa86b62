#include "soil/group_factors.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_error.hpp"
#include "report/print.hpp"
#include "report/text.hpp"

namespace quorl::soil {
namespace {

// Coefficients and exponents of the pair factors, single-precision values.
constexpr double kSideCoef = static_cast<double>(0.64f);
constexpr double kSideExp = static_cast<double>(0.34f);
constexpr double kLeadCoef = static_cast<double>(0.70f);
constexpr double kLeadExp = static_cast<double>(0.26f);
constexpr double kTrailCoef = static_cast<double>(0.48f);
constexpr double kTrailExp = static_cast<double>(0.38f);
// Piles closer in line than this stand side by side; piles closer across
// the movement than kInLine stand in line.
constexpr double kSideBySide = static_cast<double>(1e-5f);
constexpr double kInLine = static_cast<double>(1e-6f);
// Beyond these spacings (diameters) piles do not reduce each other.
constexpr double kSideCutoff = 5.0;
constexpr double kLineCutoff = 8.0;

// The working list holds at most this many expanded piles.
constexpr int kMaxExpanded = model::cap::NPILES;

double sideFactor(double s) { return std::min(1.0, kSideCoef * std::pow(s, kSideExp)); }
double leadFactor(double s) { return std::min(1.0, kLeadCoef * std::pow(s, kLeadExp)); }
double trailFactor(double s) { return std::min(1.0, kTrailCoef * std::pow(s, kTrailExp)); }

// The pair factors of piles k and j on each other: first that of j on k,
// then that of k on j.  Both share the geometry; only the pile that leads
// differs.  The cut-offs are tested before anything that could overflow.
struct PairFactors {
  double onK;
  double onJ;
};

PairFactors pairFactors(double dt, double du, double s) {
  const double St = std::fabs(dt);
  const double Su = std::fabs(du);
  if (St < kSideBySide) {
    const double f = Su > kSideCutoff ? 1.0 : sideFactor(Su);
    return {f, f};
  }
  const bool kLeads = dt * s > 0.0;
  const bool jLeads = -dt * s > 0.0;
  if (Su < kInLine) {
    if (St > kLineCutoff) return {1.0, 1.0};
    const double lead = kLeadCoef * std::pow(St, kLeadExp);
    const double trail = kTrailCoef * std::pow(St, kTrailExp);
    return {std::min(1.0, kLeads ? lead : trail), std::min(1.0, jLeads ? lead : trail)};
  }
  const double S = std::sqrt(St * St + Su * Su);
  if (S > kLineCutoff) return {1.0, 1.0};
  const double theta = std::atan(Su / St);
  const double fs = sideFactor(S) * std::sin(theta);
  const double cosTheta = std::cos(theta);
  const double lead = leadFactor(S) * cosTheta;
  const double trail = trailFactor(S) * cosTheta;
  const double fLead = std::min(1.0, std::sqrt(fs * fs + lead * lead));
  const double fTrail = std::min(1.0, std::sqrt(fs * fs + trail * trail));
  return {kLeads ? fLead : fTrail, jLeads ? fLead : fTrail};
}

enum class Axis { Y, Z };

using report::num;
using report::trimmed;

// The number of piles a row stands for: PNPILE truncated, 0 for a count
// below 1.  Only the rows of a two-dimensional analysis moving along Y are
// expanded; otherwise a row is one pile.
long long pilesOfRow(const model::Job& job, int row, bool expand) {
  const double n = job.piles.PNPILE(row);
  if (!(n >= 1.0)) return 0;
  if (!expand) return 1;
  // Counts beyond the working list are only compared with it.
  return n > 1.0e15 ? static_cast<long long>(1.0e15) : static_cast<long long>(n);
}

// Offset of pile p (from 0) of a row of n piles at the spacing s, across the
// plane of a two-dimensional analysis.
double rowOffset(long long p, long long n, double s) {
  if (n % 2 == 1) {
    if (p == 0) return 0.0;
    const auto m = static_cast<double>((p + 1) / 2);
    return p % 2 == 1 ? m * s : -(m * s);
  }
  const auto m = static_cast<double>(p / 2) + 0.5;
  return p % 2 == 0 ? m * s : -(m * s);
}

// The multipliers of every row for movement along the axis in the sense s,
// into pfac and yfac.  0 when they were written, else the data error with
// its reason in faultDetail.
std::int32_t estimate(const model::Job& job, Axis axis, double s, model::PileColumn& pfac, model::PileColumn& yfac,
                      std::vector<std::string>& faultDetail) {
  std::int32_t status = 0;
  const auto& P = job.piles;
  const int rows = P.NPILES;
  const bool twoD = job.opt.KANALYS == 2 && axis == Axis::Y;

  long long total = 0;
  for (int i = 1; i <= rows; ++i) total += pilesOfRow(job, i, twoD);
  if (total > kMaxExpanded) {
    model::dataError(faultDetail, status, "THE ROWS OF THE PILE GROUP STAND FOR " + num(total) + " PILES",
                     "TABLE K, REDUCTION FACTORS: THE ESTIMATE TAKES AT MOST " + num(kMaxExpanded) + " PILES");
    return status;
  }
  const auto K = static_cast<std::size_t>(total);

  // The expanded piles in row order, a row's piles consecutively.
  std::vector<double> t(K, 0.0);
  std::vector<double> u(K, 0.0);
  if (K >= 2) {
    const double D = groupDiameter(job);
    if (!(D > 0.0)) {
      const std::string value = trimmed(report::prtRealField(12, 4, D)) + " " + trimmed(job.lbl.ULEN3);
      model::dataError(faultDetail, status,
                       "SECTION 1 OF PILE PROPERTY " + num(P.PPROP(1)) + " HAS DIAMETER " + value + " AT THE TOP",
                       "TABLE K, REDUCTION FACTORS: THE SPACINGS ARE MEASURED IN THE DIAMETER OF PILE 1, "
                       "WHICH MUST BE GREATER THAN 0");
      return status;
    }
    std::size_t k = 0;
    for (int i = 1; i <= rows; ++i) {
      const long long n = pilesOfRow(job, i, twoD);
      const double along = axis == Axis::Y ? P.YPILE(i) : P.ZPILE(i);
      for (long long p = 0; p < n; ++p, ++k) {
        const double across = twoD ? rowOffset(p, n, P.PSPACE(i)) : axis == Axis::Y ? P.ZPILE(i) : P.YPILE(i);
        t[k] = along / D;
        u[k] = across / D;
        if (!std::isfinite(t[k]) || !std::isfinite(u[k])) {
          model::dataError(faultDetail, status,
                           "PILE " + num(i) + ": ITS POSITION IN PILE DIAMETERS EXCEEDS THE RANGE OF THE REALS",
                           "TABLE K, REDUCTION FACTORS: THE DIAMETER OF PILE 1 IS TOO SMALL FOR THE GROUP");
          return status;
        }
      }
    }
  }

  // Pile factors: the product over all other piles, in their order.
  std::vector<double> G(K, 1.0);
  for (std::size_t k = 0; k < K; ++k) {
    for (std::size_t j = k + 1; j < K; ++j) {
      const PairFactors f = pairFactors(t[k] - t[j], u[k] - u[j], s);
      G[k] *= f.onK;
      G[j] *= f.onJ;
    }
  }

  // Row factors: the mean over the row's piles.
  std::size_t k = 0;
  for (int i = 1; i <= rows; ++i) {
    const long long n = pilesOfRow(job, i, twoD);
    double sum = 0.0;
    for (long long p = 0; p < n; ++p, ++k) sum += G[k];
    pfac(i) = n > 0 ? sum / static_cast<double>(n) : 1.0;
    yfac(i) = 1.0;
  }
  return 0;
}

// The estimate into the job's rows, with YHEAD := YPILE for every row that
// stands for at least one pile.
std::int32_t estimateIntoJob(model::Job& job, Axis axis, double s) {
  auto& P = job.piles;
  const bool twoD = job.opt.KANALYS == 2 && axis == Axis::Y;
  const std::int32_t status = estimate(job, axis, s, axis == Axis::Y ? P.PFAC : P.PFACZ,
                                       axis == Axis::Y ? P.YFAC : P.YFACZ, job.faultDetail);
  if (status != 0) return status;
  for (int i = 1; i <= P.NPILES; ++i)
    if (pilesOfRow(job, i, twoD) > 0) P.YHEAD(i) = P.YPILE(i);
  return 0;
}

// The multipliers in effect from the directional ones, for the normalised
// direction (cy, cz).
void combine(int n, const model::PileColumn& PFACY, const model::PileColumn& YFACY, const model::PileColumn& PFACZ,
             const model::PileColumn& YFACZ, double cy, double cz, model::PileColumn& PFAC,
             model::PileColumn& YFAC) {
  for (int i = 1; i <= n; ++i) {
    const double py = PFACY(i) * cy;
    const double pz = PFACZ(i) * cz;
    const double yy = YFACY(i) * cy;
    const double yz = YFACZ(i) * cz;
    PFAC(i) = std::sqrt(py * py + pz * pz);
    YFAC(i) = std::sqrt(yy * yy + yz * yz);
  }
}

// A component for the direction: its magnitude, NaN counting as 0.
double magnitude(double c) { return std::isnan(c) ? 0.0 : std::fabs(c); }

// The direction (cy, cz) normalised, by the rules of combineGroupFactors.
void normalisedDirection(double& cy, double& cz) {
  cy = magnitude(cy);
  cz = magnitude(cz);
  if (cy == 0.0 && cz == 0.0) {
    cy = 1.0;
    cz = 1.0;
  }
  if (std::isinf(cy) || std::isinf(cz)) {
    cy = std::isinf(cy) ? 1.0 : 0.0;
    cz = std::isinf(cz) ? 1.0 : 0.0;
  }
  // Components whose squares would overflow or underflow are scaled by the
  // larger one first.
  const double big = std::max(cy, cz);
  if (big > 1.0e150 || big < 1.0e-150) {
    cy /= big;
    cz /= big;
  }
  const double s = std::sqrt(cz * cz + cy * cy);
  cy /= s;
  cz /= s;
}

}  // namespace

double groupDiameter(const model::Job& job) {
  if (job.piles.NPILES < 1) return 0.0;
  const int prop = job.piles.PPROP(1);
  if (prop < 1 || prop > model::kPropRows) return 0.0;
  return job.SECTAB.SDTOP(prop, 1);
}

double groupPairFactor(double dt, double du, double s) { return pairFactors(dt, du, s).onK; }

std::int32_t GRPRED(model::Job& job, double s) { return estimateIntoJob(job, Axis::Y, s); }

std::int32_t GRPREDZ(model::Job& job, double s) { return estimateIntoJob(job, Axis::Z, s); }

std::int32_t GRPRED(const model::Job& job, double s, model::PileColumn& PFAC, model::PileColumn& YFAC,
                    std::vector<std::string>& faultDetail) {
  return estimate(job, Axis::Y, s, PFAC, YFAC, faultDetail);
}

std::int32_t GRPREDZ(const model::Job& job, double s, model::PileColumn& PFACZ, model::PileColumn& YFACZ,
                     std::vector<std::string>& faultDetail) {
  return estimate(job, Axis::Z, s, PFACZ, YFACZ, faultDetail);
}

void combineGroupFactors(model::Job& job, double cy, double cz) {
  normalisedDirection(cy, cz);
  auto& P = job.piles;
  combine(P.NPILES, P.PFACY, P.YFACY, P.PFACZ, P.YFACZ, cy, cz, P.PFAC, P.YFAC);
}

void combineGroupFactors(int NPILES, model::GroupFactors& d, double cy, double cz) {
  normalisedDirection(cy, cz);
  combine(NPILES, d.PFACY, d.YFACY, d.PFACZ, d.YFACZ, cy, cz, d.PFAC, d.YFAC);
}

}  // namespace quorl::soil
