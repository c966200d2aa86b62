// What the group solver shares with the rest of the run beyond the flag
// block: the passive resistance of an embedded cap, the state of a
// stiffness estimation, the per-pile forces and counts of solves of the
// latest group-force evaluation, the multipliers of closely spaced piles
// that a three-dimensional analysis recombines, and what the load steps of
// the job have written.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/multipliers.hpp"
#include "model/step_records.hpp"

namespace quorl::model {

// KESTATE, the state of the target search of a stiffness estimation, its
// enumerators carrying the state's numbers -1 to 3: the analysis loop sets
// it before each trial of a level (LastTrial, AnotherTrial or LoadBasis)
// and the solver leaves it after the trial, at or below Finished when the
// level is finished, above it when the trial was not within the target's
// tolerance.
enum class Kestate : std::int32_t {
  Failed = -1,       // the trial's analysis failed: no convergence, a
                     // singular matrix or piles that may fail
  Finished = 0,      // the trial is accepted
  LastTrial = 1,     // the last allowed trial of the search
  AnotherTrial = 2,  // another trial may follow
  LoadBasis = 3,     // one trial on the load basis, without a search
};

struct GroupState {
  // Mean ground level and mean soil resistance at the cap over the piles
  // of a three-dimensional analysis of an embedded cap, refreshed by every
  // group-force evaluation, at the cap displacement CAPPASU (the
  // two-dimensional solution forms its means where it uses them).
  double CAPPASZ = 0;
  double CAPPASF = 0;
  std::array<double, 6> CAPPASU{};
  bool capMeansKept = false;
  // The horizontal movement of the cap at which the user p-y curves of the
  // piles read the cap resistance (CAPMOVE): set by every passive load of
  // an embedded cap after its group force, so that the evaluations read
  // the value of the latest passive load before them; kept from one
  // analysis to the next.
  double CAPMOVE = 0;
  // The multipliers of closely spaced piles of the three-dimensional
  // analyses with IGRPRED > 0: the solver takes the job's rows (the echo's)
  // at its first analysis of the run (factorsSet), recombines them at every
  // Newton iteration for the direction of the cap movement and hands the
  // combination in effect to its evaluations; the job's rows keep the
  // echo's values.  They are kept from one analysis to the next, as the
  // latest recombination: an analysis without an iteration (a first
  // increment above 1) records its piles with them and lists them in its
  // table of reduction factors, and the p-y curves listed and plotted after
  // the analyses apply them (latestFactors).
  GroupFactors factors;
  bool factorsSet = false;
  Multipliers latestFactors() const { return factorsSet ? factors.inEffect() : Multipliers{}; }

  // A stiffness estimation: 1 while a trial runs; the state of the target
  // search (Kestate); the target, its tolerance in percent, its degree of
  // freedom and the displacement computed there.
  std::int32_t KESTMODE = 0;
  Kestate KESTATE = Kestate::Finished;
  std::int32_t IDOFTARG = 0;
  double DEFTARG = 0;
  double ESTTOL = 0;
  double DEFCOMP = 0;

  // The force of every pile row on the cap at the origin from the latest
  // group-force evaluation (pile p in element p - 1), made once per
  // analysis on the calling thread; each pile writes only its own element,
  // and the sum is formed in pile order after the loop.
  std::vector<std::array<double, 3>> pileForce;
  // The same for a three-dimensional analysis: the six force components of
  // every pile at the origin, and its head stiffness moved to the origin
  // (36 values by columns) from the latest tangent evaluation.
  std::vector<std::array<double, 6>> pileForce6;
  std::vector<std::array<double, 36>> pileStiff;
  // The number of solves in which the lateral solution of every pile
  // closed in the latest group-force evaluation that iterated to closure
  // (pile p in element p - 1): the evaluations of a difference tangent at
  // the same cap displacement make as many.
  std::vector<std::int32_t> pileSolves;

  // The step records of the job against their bound: the trace and the
  // iteration dump of every rigid-cap analysis, and the plate records of
  // every plate run of a flexible cap (plate/capflex.cpp); and the step the
  // analysis in hand has reached.
  StepRecordBudget stepRecords;
  std::int32_t stepRecordsStep = 0;
};

}  // namespace quorl::model
