/*
 * Works out from the input tables which analyses a job runs and in what order, without running
 * them. The mode and factor list of a case give its levels and points through casePoints, and
 * plannedAnalyses expands these into single entries. The factor readers apply the default levels
 * on the fly, so the plan is the same before and after fillDefaultLevels has stored them.
 */
#include "model/analysis_plan.hpp"

#include <cmath>

namespace quorl::model {

int capDofs(const Job& job) { return job.opt.KANALYS == 2 ? 3 : 6; }

// 22 values give 10 levels, but 12 values give 12. The ten default levels therefore all count as
// levels.
int levelCount(int n) { return n > 12 ? n - 12 : n; }

bool takesDefaultLevels(const Job& job, int i) { return job.loads.LCINT(i, 9) > 0 && job.loads.LCINT(i, 17) == 0; }

// Level 1 needs its own value, since log10(1) would give a load factor of 0.
double defaultLevel(int k) { return k == 1 ? static_cast<double>(0.1f) : std::log10(static_cast<double>(k)); }

int factorCount(const Job& job, int i) { return takesDefaultLevels(job, i) ? kDefaultLevels : job.loads.LCINT(i, 17); }

double factorValue(const Job& job, int i, int k) {
  return takesDefaultLevels(job, i) ? defaultLevel(k) : job.loads.LCINC(i, k);
}

bool fillDefaultLevels(Job& job, int i) {
  if (!takesDefaultLevels(job, i)) return false;
  for (int k = 1; k <= kDefaultLevels; ++k) job.loads.LCINC(i, k) = defaultLevel(k);
  // Storing the count makes takesDefaultLevels false from here on, so a second call changes
  // nothing and returns false.
  job.loads.LCINT(i, 17) = kDefaultLevels;
  return true;
}

CasePoints casePoints(const Job& job, int i) {
  const std::int32_t KSTFMODE = job.loads.LCINT(i, 9);
  if (KSTFMODE <= 0) return {};
  CasePoints p;
  p.mode = KSTFMODE <= 10 ? CaseMode::PerDof : CaseMode::Estimation;
  // A per-DOF run takes every value of its list as a level; an estimation
  // closes its list with its parameters.
  p.levels = p.mode == CaseMode::PerDof ? factorCount(job, i) : levelCount(factorCount(job, i));
  // A per-DOF point is a whole degree of freedom, not a level: with six of them and 10 levels
  // there are 7 points, yet plannedAnalyses lists 61 entries.
  p.points = (p.mode == CaseMode::PerDof ? capDofs(job) : p.levels) + 1;
  return p;
}

bool caseNotAnalysed(const Job& job, int i) { return job.loads.LCINT(i, 22) == 1; }

bool combNotAnalysed(const Job& job, int m) { return job.loads.CMINT(m, 13) == 1; }

CapAnalysis capAnalysis(const Job& job) {
  // A two-dimensional job keeps its rigid cap.
  if (job.opt.KANALYS != 3 || job.opt.IFLEXCAP <= 0) return CapAnalysis::Rigid;
  return job.opt.IFLEXCAP == 2 ? CapAnalysis::DecksOnly : CapAnalysis::Plate;
}

std::vector<PlannedAnalysis> plannedAnalyses(const Job& job) {
  using Kind = PlannedAnalysis::Kind;
  std::vector<PlannedAnalysis> plan;
  for (int i = 1; i <= job.loads.NLCASE; ++i) {
    if (caseNotAnalysed(job, i)) {
      plan.push_back({false, i, Kind::NotAnalysed});
      continue;
    }
    const CasePoints p = casePoints(job, i);
    if (p.mode == CaseMode::PerDof) {
      for (int d = 1; d <= capDofs(job); ++d)
        for (int k = 1; k <= p.levels; ++k) plan.push_back({false, i, Kind::DofPoint, d, k});
    } else if (p.mode == CaseMode::Estimation) {
      // Only these entries carry a factor; in the others it stays 0.
      for (int k = 1; k <= p.levels; ++k) plan.push_back({false, i, Kind::Level, 0, k, factorValue(job, i, k)});
    }
    plan.push_back({false, i, Kind::TotalLoad});
  }
  for (int m = 1; m <= job.loads.NLCOMB; ++m)
    plan.push_back({true, m, combNotAnalysed(job, m) ? Kind::NotAnalysed : Kind::TotalLoad});
  return plan;
}

}  // namespace quorl::model
