// The analyses a job runs, as its input tables give them: every load case,
// then every combination, each as one analysis at its total load, one that
// the input marks as not to be analysed, or, for a load case in a
// foundation-stiffness mode, its points (every level of every degree of
// freedom of a per-DOF run, or every level of an estimation) before the
// total load.  A three-dimensional job with a flexible cap analyses each
// as a plate run (with IFLEXCAP 2 its decks are only written).
//
// The analysis loop takes the points of a case from here, and a front end
// that reads the input tables with the engine's reader learns from the
// same functions what the run will do, before any report is written.
#pragma once

#include <cstdint>
#include <vector>

#include "model/job.hpp"

namespace quorl::model {

enum class CaseMode {
  Ordinary,    // one analysis at the total load
  PerDof,      // stiffness modes 1 to 10: each degree of freedom loaded alone, level by level
  Estimation,  // modes 11 and above: the equivalent stiffness at every load level
};

struct CasePoints {
  CaseMode mode = CaseMode::Ordinary;
  int levels = 0;  // the load levels of its factor list
  int points = 1;  // the points of the case, the total load the last
};

// The cap's degrees of freedom: 3 in two dimensions, 6 in three.
int capDofs(const Job& job);
// The load levels of an estimation's factor list of n values: the levels
// and then twelve parameters when there are more than twelve, else the
// levels alone.  (A per-DOF run takes all n values as levels.)
int levelCount(int n);

// A load case in a foundation-stiffness mode whose factor list gives no
// value takes ten default levels, as if input: 0.1 (held in single
// precision) and then log10(k) for k = 2 to 10.  The echo of the case
// writes them into its factor list before the run; a reader of the input
// tables alone (the console's plan) takes them from the same rule.
inline constexpr int kDefaultLevels = 10;
bool takesDefaultLevels(const Job& job, int i);
// Level k (1 to kDefaultLevels) of the default levels.
double defaultLevel(int k);
// The factor list of load case i as the run takes it: its count of values
// (LCINT 17) and its value k (LCINC), the default levels where it takes them.
int factorCount(const Job& job, int i);
double factorValue(const Job& job, int i, int k);
// Writes the default levels into the factor list of load case i when it
// takes them: true when it did.
bool fillDefaultLevels(Job& job, int i);
// The points of load case i (1 to NLCASE).
CasePoints casePoints(const Job& job, int i);
// The input marks load case i, or combination m, as not to be analysed.
bool caseNotAnalysed(const Job& job, int i);
bool combNotAnalysed(const Job& job, int m);

// How the cap of the job is analysed.
enum class CapAnalysis {
  Rigid,      // the group solvers
  Plate,      // a plate run for every analysis
  DecksOnly,  // the plate decks written, nothing analysed
};
CapAnalysis capAnalysis(const Job& job);

struct PlannedAnalysis {
  enum class Kind {
    NotAnalysed,  // the input asks for no analysis
    TotalLoad,    // the total load of the case or combination
    DofPoint,     // degree of freedom `dof` loaded alone at level `level`
    Level,        // the estimation at level `level`, of the load factor `factor`
  };
  bool comb = false;  // a combination, else a load case
  int number = 0;     // the number of the case or combination
  Kind kind = Kind::TotalLoad;
  int dof = 0;
  int level = 0;
  double factor = 0.0;
};

// Every analysis of the job, in the order the run takes them.
std::vector<PlannedAnalysis> plannedAnalyses(const Job& job);

}  // namespace quorl::model
