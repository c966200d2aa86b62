// The plate run of a flexible cap: one complete nonlinear analysis of the
// cap as a plate of quadrilateral elements on pile-head springs.
//
// PLATEFE connects the plate path's files (the listing, the step-data file
// the front end reads, the log and the trace), has the data deck read,
// echoed and checked (readPlateDeck), and runs the plate (runPlate).
// runPlate steps the load factor TCUR from TINI + DT up to TEND.  At every
// load step it runs a Newton iteration: the element pass (element
// stiffnesses and residuals at ASDIS + TSDIS, then the deck's loads at the
// level TCUR), the frontal solution of the linearised equations, and two
// convergence tests, on the translational (u1, u2, w) and on the rotational
// (theta1, theta2, theta_n) part of the change:
//   ERR1 = D / U (D when U is 0), ERR2 = R / RU (R when RU is 0), with D, R
//   the norms of this iteration's increment DSDIS and U, RU those of the
//   step's increment TSDIS; a part passes when its ERR <= TOL, or when the
//   increment, the step's increment or the assembled residual of the part
//   is at most 1e-10 (single precision); TOL is 1.0E-4 (single precision),
//   whatever the deck's tolerance.
// The first iteration of an attempt is never tested.  An attempt that has
// not converged after MAXITER + 1 iterations (at least 2) is given up: the
// increment DTSTEP is halved, for this and every later step, and the step
// is tried again from the last converged state, at the level lowered by the
// new increment; an increment below DTMIN ends the stepping with the
// message "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED" in the
// log.  A step that would pass TEND from below ends at it.  After every
// converged step the displacements,
// reactions and stress resultants go to the listing and the step-data
// file.  When a step has converged, the piles at the pile points are
// solved once more at the final displacements (PileSprings::FEPILOUT);
// "END_STEP_DATA" then closes the step-data file.
//
// The step records and norm records go to the log and the trace; the run
// writes nothing to the console.  What the listing, the step data, the log
// and the trace grow by in the run's steps counts against the bound of the
// job's step records (model/step_records.hpp), with the plate runs before
// it: once it is reached, no later iteration is logged or traced and no
// later step listed, but for the tables of the last converged step,
// written when the stepping ends (also on a fault or a stop); a note on the
// listing, the log and the trace says where the records end, and one on
// the listing and the log of every later run that they hold none of its
// iterations.
//
// Before every iteration the run asks for the front end's stop request, as
// the rigid-cap solutions do, and inside the element pass and the frontal
// solution of a large plate every StopPoll::kStopInterval: a request stops
// it at once with the status STOPPED (the step-data file then has no
// "END_STEP_DATA" record).
//
// A component held at a prescribed value reaches that value: each
// iteration imposes on its increment what is left of it, the value less
// ASDIS + TSDIS.
//
// A fault does not end the process: a non-positive Jacobian, a singular
// pivot of 0 or not a number or a full front stops the run
// with its record on the listing and returns its status (PLATE_JACOBIAN,
// PLATE_SINGULAR_PIVOT, PLATE_FRONT_FULL); so does a step whose converging
// iteration met a pivot of a free variable that is only rounding of its
// diagonal (FrontalWork::rounding): the plate is held by nothing some way,
// the tests may pass by the floor on the residual, and the answer would be
// arbitrary in that way of moving (PLATE_SINGULAR_PIVOT, with the record
// "PIVOT WITHIN ROUNDING OF ZERO ... IN THE CONVERGING ITERATION"); a deck whose records name
// something the mesh does not have, or whose stepping values would never
// end (DT or DTMIN not positive), returns PLATE_DECK_ERROR; a pile at a
// pile point that fails returns that pile's status.  The step-data
// file of a run that stopped on a fault has no "END_STEP_DATA" record.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "model/step_records.hpp"
#include "plate/deck.hpp"
#include "plate/festiff.hpp"
#include "plate/festres.hpp"
#include "plate/frontal.hpp"
#include "plate/plate_array.hpp"
#include "plate/plate_context.hpp"
#include "platform/units.hpp"

namespace quorl::plate {

// The plate path's files.  The trace stays connected after the run, so
// later runs of the same job append to it; the listing, the step-data file
// and the log are written anew by every run.  An empty trace name writes no
// trace.
struct PlateFiles {
  std::string keywords;  // the keyword deck of a generated model (written, never read)
  std::string deck;      // the plate data deck (read by the PLATEFE that takes no text)
  std::string listing;
  std::string stepData;
  std::string log;
  std::string trace;
  std::string stop;  // the front end's stop-request file: 1 in it stops the run (empty: never asked)
  // The count of the job's step records the run adds to (null: a count of
  // the run's own).
  model::StepRecordBudget* records = nullptr;
};

// The run state and the work arrays of one plate run, sized once from the
// deck's counts (a count of 0 or less gives an empty array).
struct PlateRunState {
  explicit PlateRunState(const PlateDeck& deck);

  double TCUR = 0.0;    // the load factor of the step in hand
  double DTSTEP = 0.0;  // the increment of the load factor
  std::int32_t ISTEP = 0;  // the number of the step in hand
  std::int32_t ITER = 0;   // the iterations done in the step in hand
  double TOL = 0.0;        // the tolerance of both convergence tests

  Array2<double> ASDIS;   // (6, NPOIN) displacements of the converged steps
  Array2<double> TSDIS;   // (6, NPOIN) increment of the step in hand
  Array2<double> DSDIS;   // (6, NPOIN) increment of one iteration
  Array1<double> REACT;   // (6 NPOIN) assembled residual, then the reactions
  Array2<double> ERESID;  // (NEVAB, NELEM) element right-hand sides
  Array2<double> ESTORE;  // (NEVAB * NEVAB, NELEM) element matrices
  Array2<double> FIXNOW;  // (6, NVFIX) the restraint values imposed in this iteration
  Array1<double> keptREACT;  // (6 NPOIN) the reactions of a converged step whose tables wait
  // What the iterations and steps have written: the count of the job's
  // step records when `sharedRecords` names it, else the run's own.
  model::StepRecordBudget ownRecords;
  model::StepRecordBudget* sharedRecords = nullptr;
  model::StepRecordBudget& records() { return sharedRecords != nullptr ? *sharedRecords : ownRecords; }
  NodalStress nodal;      // nodal stress resultants of the output
  PlateContext ctx;
  ElasticMatrices elastic;  // the elements' elastic parts, formed at the first element pass
  FrontalWork front;
  // The stop request: asked before every iteration, and within the passes
  // of an iteration at most every StopPoll::kStopInterval; true stops the
  // run (no call when empty).  The plate run of a job asks the same
  // request in both places.
  std::function<bool()> stopRequested;
  std::function<bool()> stopWithinPasses;
};

// What a run did.
struct PlateOutcome {
  std::int32_t status = 0;          // 0, STOPPED on a stop request, or the status of the fault that stopped it
  std::int32_t stepsConverged = 0;
  std::int32_t attempts = 0;        // attempts of steps, retries included
  std::int32_t lastIterations = 0;  // iterations of the last converged step
  bool belowMinimum = false;        // stopped by an increment below DTMIN
};

// Sets A(1..N) to V; nothing when N <= 0.  N beyond A is an index fault.
void VFILL(std::span<double> A, int N, double V);
// A(i) = A(i) + B(i) for i = 1..N; nothing when N <= 0.
void VADD(std::span<double> A, std::span<const double> B, int N);
// Over the N / 6 groups of six values of V: TN the root of the sum of the
// squares of the first three of every group, RN that of the last three;
// both 0 when N < 6.
void FEDRNORM(std::span<const double> V, double& TN, double& RN, int N);

// Runs the plate of the deck, whose points are already located in the mesh
// (as the deck reader leaves them), on the units of plateunit connected by
// the caller.  piles forms the pile-head springs (may be null when the deck
// puts no piles at its pile points).
PlateOutcome runPlate(platform::FileUnits& io, const PlateDeck& deck, PlateRunState& run, PileSprings* piles);

// The whole plate run from the deck's text: the files connected (the
// listing, step-data file and log emptied), the deck read and checked, the
// plate run, the listing, step-data file and log closed.  Returns the run
// status: 0, the status of a deck that failed its checks, of a fault of the
// run, or FILE_NOT_OPENED when a file cannot be connected or written.
std::int32_t PLATEFE(platform::FileUnits& io, std::string_view deckText, const PlateFiles& files,
                     PileSprings* piles);
// The same with the deck read from the file files.deck.
std::int32_t PLATEFE(platform::FileUnits& io, const PlateFiles& files, PileSprings* piles);

}  // namespace quorl::plate
