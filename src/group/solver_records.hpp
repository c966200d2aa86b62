// What the group solver reports on its work, besides its result tables: the
// run-log trace of every load step and iteration, the progress line of
// every iteration and the stop request of the front end, the numbered
// status line of an analysis, its warnings, the iteration dump, the records
// of a per-degree-of-freedom flexibility run, the copy of the pile failure
// warnings, the estimation line of a stiffness estimation and the cap
// summary.  NDOF is 3 in two dimensions and 6 in three.
//
// Everything here runs on the calling thread, outside the parallel loops.
#pragma once

#include <cstdint>
#include <span>

#include "group/solution.hpp"
#include "model/job.hpp"

namespace quorl::group {

// Run-log trace.  The heading starts the count of the analysis's trace
// and iteration dump, which adds to that of the analyses of the job before
// it: once the job's reach the bound of its step records
// (model/step_records.hpp), neither is written from the next iteration on,
// in this analysis and the later ones, and a note on the run log and on
// the dump says so.  The heading and the iteration count of an analysis
// are written as always.
void traceHeading(const Solution& sol);
void traceStep(const Solution& sol, int step, double tcur, double dtcur);
struct IterationNorms {
  double ErrDsp = 0, IncDsp = 0, TotDsp = 0;
  double ErrRot = 0, IncRot = 0, TotRot = 0;
  double MaxDsp = 0, MaxRot = 0;
};
void traceIteration(const Solution& sol, int iteration, const IterationNorms& n);
void traceIterationCount(const Solution& sol, int iterations);

// Warnings.
void warnSingular(const Solution& sol);
void warnNotConverged(const Solution& sol, std::int32_t MAXITCAP);
void warnPartialLoad(const Solution& sol, double fraction);
// The warning of an analysis whose accepted state leaves a residual of the
// group forces against the load above the equilibrium tolerance (see
// Equilibrium, group/stepping.hpp): component k (1-based, in the cap's
// degrees of freedom) of value R, the fraction `ratio` of its scale; on
// the report and the run log.
void warnUnbalanced(const Solution& sol, int k, double R, double ratio, bool twoD);

// The progress line of an iteration (kind 0 load case, 1 combination);
// failures of the progress file are ignored.  tcurWide: TCUR as F10.4 in
// the point forms (the two-dimensional driver), else F9.3.
void progressLine(const Solution& sol, std::int32_t kind, int step, double tcur, int iteration, bool twoD);

// True when the stop-request file holds the integer 1; any failure to open
// or read it is no request.
bool stopRequested(const Solution& sol);

// The numbered status lines of an analysis (statusLine).
namespace line {
inline constexpr int COMPLETED = 1;           // the analysis completed
inline constexpr int PARTIAL_LOAD = 2;        // results for a part of the load
inline constexpr int CAP_NOT_CONVERGED = 3;   // no step converged on the cap
inline constexpr int PILES_NOT_CLOSED = 6;    // a lateral pile solution did not close
inline constexpr int SINGULAR = 7;            // the cap system is singular
inline constexpr int ANOTHER_TRIAL = 10;      // another trial of the target search follows
}  // namespace line

// Status lines: 1 completed, 2 partial load (fraction reached), 3 no
// convergence on the cap, 6 on the piles, 7 singular matrix, 10 another
// trial of the target search follows.
void statusLine(const Solution& sol, int line, double fraction = 0.0);

// Iteration dump: the heading of an iteration, the rows of the cap
// stiffness, and the labelled vectors of the solution.
void dumpIteration(const Solution& sol, int iteration);
void dumpStiffness(const Solution& sol, std::span<const double> K, int ndof, bool twoD);
struct DumpVectors {
  std::span<const double> dd, df, ud, d, f, r;
};
void dumpVectors(const Solution& sol, const DumpVectors& v, bool bordered, bool twoD);

// Flexibility records of a per-degree-of-freedom run: the successful
// analysis (P the load of the loaded degree of freedom, U the cap
// displacement; zeroLoad when that load is 0 to single precision), and
// the failed first step.
void flexRecords(const Solution& sol, double P, std::span<const double> U, bool zeroLoad);
void flexFailed(const Solution& sol, int ndof);

// The pile failure summaries after the load stepping and the copy of the
// warning blocks from the scratch file; true when any pile may fail (the
// caller sets KSOLCOND = 3).
bool copyPileWarnings(const Solution& sol, std::int32_t NFAILB, std::int32_t NFAILP, std::int32_t NFAILT, bool twoD);
// The same with the long forms and the blocks on reportUnit in place of the
// results report (the plate listing of a flexible cap).
bool copyPileWarnings(platform::FileUnits& io, const model::Job& job, int reportUnit, std::int32_t NFAILB,
                      std::int32_t NFAILP, std::int32_t NFAILT, bool twoD);

// The estimation line of a trial of the target search.
void estimationLine(const Solution& sol, bool lastTrial, double computed, double target, double errorPercent);

// The cap summary lines: load P and displacement U at the origin.
void capSummary(const Solution& sol, std::span<const double> P, std::span<const double> U, bool twoD);

}  // namespace quorl::group
