#include "plate/platefe.hpp"

#include <algorithm>
#include <cmath>

#include "report/report_texts.hpp"
#include "model/status_codes.hpp"
#include "model/step_records.hpp"
#include "model/unit_table.hpp"
#include "plate/element_lib.hpp"
#include "plate/fedisp.hpp"
#include "plate/fedload.hpp"
#include "plate/feinput.hpp"
#include "platform/free_format.hpp"

namespace quorl::plate {

namespace {

constexpr int NDOFN = PlateControl::NDOFN;

// The tolerance of both convergence tests and their floor, single
// precision widened.  The deck's tolerance has no effect.
constexpr double kTol = static_cast<double>(1.0e-4f);
constexpr double kFloor = static_cast<double>(1.0e-10f);
// The deck read from a file: a longer line would be cut.
constexpr int kDeckLineWidth = 4096;

constexpr platform::Layout kStep = R"((/,"STEP ",I5,"   TCUR   =",F10.4,"  DT = ",F10.4))";
constexpr platform::Layout kNorms =
    R"(("ITER =",I5," ERR1 =",E11.4," D = ",E11.4," U =",E11.4," RHS = ",E11.4,/,"      ",5X," ERR2 =",E11.4," R = ",E11.4," RU=",E11.4," RRHS= ",E11.4))";
constexpr platform::Layout kTraceRow = "(I5,7E13.5)";

// A step that converged on a plate that has no resistance some way: the
// variable whose pivot was rounding of its diagonal in the converging
// iteration.  The variable takes five digits (6 of at most 9999 nodes).
constexpr platform::Layout kPivotRounding =
    R"((" ",3X,"PIVOT WITHIN ROUNDING OF ZERO ENCOUNTERED FOR VARIABLE NO. ",I5," OF VALUE ",E17.6,)"
    R"(", AT MOST 1E-12 OF ITS DIAGONAL ",E13.5,/," ",3X,"IN THE CONVERGING ITERATION OF STEP",I6,)"
    R"(": THE PLATE IS NOT HELD THAT WAY, ITS ANSWER WOULD BE ARBITRARY"))";
constexpr platform::Layout kFrontFull =
    R"((/," *** THE FRONT OF THE PLATE EQUATIONS IS FULL AT VARIABLE NO.",I6,", FRONT LIMIT",I6))";
constexpr platform::Layout kEndless =
    R"((/," *** THE LOAD STEPPING WOULD NEVER END: DT =",1P,E13.5,"  DTMIN =",E13.5,"  TINI =",E13.5,"  TEND =",E13.5))";
constexpr platform::Layout kPileFault = R"((/," *** PILE",I6," AT ITS PILE POINT FAILED, SEE THE RUN LOG"))";
constexpr platform::Layout kRecordFault = R"((/," *** RECORD",I6," OF THE ",A," BLOCK ",A))";
constexpr platform::Layout kElementFault = R"((/," *** ELEMENT",I6," ",A))";
constexpr platform::Layout kDeckFault = R"((/," *** THE PLATE DATA DECK ",A))";
constexpr platform::Layout kDeckOpen = R"((/," *** THE PLATE DATA DECK CANNOT BE OPENED: ",A))";
constexpr platform::Layout kDeckLine =
    R"((/," *** LINE",I8," OF THE PLATE DATA DECK IS LONGER THAN",I6," CHARACTERS"))";
constexpr platform::Layout kRecordsEnd =
    R"((/," *** THE LOAD STEPS OF THIS JOB HAVE WRITTEN",I4," MB OF PLATE TABLES, STEP DATA, LOG AND TRACE:",/,)"
    R"("     FROM ITERATION",I6," OF STEP",I6," OF THIS PLATE RUN ON NO ITERATION IS LOGGED OR TRACED",/,)"
    R"("     AND ONLY THE LAST CONVERGED STEP OF A RUN IS LISTED AND WRITTEN TO THE STEP DATA"))";
constexpr platform::Layout kRecordsEnded =
    R"((/," *** THE LOAD STEPS OF THIS JOB HAVE WRITTEN",I4," MB OF PLATE TABLES, STEP DATA, LOG AND TRACE",/,)"
    R"("     IN ITS EARLIER PLATE RUNS: NO ITERATION OF THIS RUN IS LOGGED OR TRACED AND ONLY ITS",/,)"
    R"("     LAST CONVERGED STEP IS LISTED AND WRITTEN TO THE STEP DATA"))";

std::string_view blockName(RecordBlock b) {
  switch (b) {
    case RecordBlock::NodalLoad: return "NODAL LOAD";
    case RecordBlock::NodalSpring: return "NODAL STIFFNESS";
    case RecordBlock::DistributedLoad: return "DISTRIBUTED LOAD";
    case RecordBlock::DistributedSpring: return "DISTRIBUTED STIFFNESS";
    case RecordBlock::ConcentratedLoad: return "CONCENTRATED LOAD";
    case RecordBlock::ConcentratedSpring: return "CONCENTRATED STIFFNESS";
    case RecordBlock::EdgeLoad: return "EDGE LOAD";
    case RecordBlock::EdgeSpring: return "EDGE STIFFNESS";
    case RecordBlock::Restraint: return "RESTRAINT";
    case RecordBlock::None: break;
  }
  return "DECK";
}

std::string_view recordFaultText(FaultKind k) {
  switch (k) {
    case FaultKind::RecordElement: return "NAMES AN ELEMENT OUTSIDE THE MESH";
    case FaultKind::RecordNode: return "NAMES A NODE THAT NO ELEMENT HOLDS";
    case FaultKind::RecordSide: return "NAMES A SIDE OUTSIDE 1 TO 4";
    case FaultKind::RecordComponent: return "NAMES A DEGREE OF FREEDOM OUTSIDE 1 TO 6";
    case FaultKind::PointNotLocated: return "HAS ITS POINT IN NO ELEMENT";
    default: return "CANNOT BE USED";
  }
}

// The status of a fault, with its record on the listing: the records the
// element routines and the frontal solver queued, then the run's own.
std::int32_t stopOn(platform::FileUnits& io, PlateRunState& run, const Fault& f) {
  run.ctx.listing.flush(io);
  switch (f.kind) {
    case FaultKind::NonPositiveJacobian:
      return status::PLATE_JACOBIAN;
    case FaultKind::SingularPivot:
      return status::PLATE_SINGULAR_PIVOT;
    case FaultKind::FrontFull:
      io.write(plateunit::LISTING, kFrontFull, {f.variable, run.front.maxfront()});
      return status::PLATE_FRONT_FULL;
    case FaultKind::PileFailed:
      io.write(plateunit::LISTING, kPileFault, {f.record});
      return f.status;
    case FaultKind::Stopped:
      return status::STOPPED;
    case FaultKind::NodeCount:
      io.write(plateunit::LISTING, kDeckFault, {"ASKS FOR A NODE COUNT OTHER THAN 4, 8 OR 9"});
      break;
    case FaultKind::GaussCount:
      io.write(plateunit::LISTING, kDeckFault, {"ASKS FOR A GAUSS POINT COUNT OUTSIDE 1 TO 3"});
      break;
    case FaultKind::PoissonRatio:
      io.write(plateunit::LISTING, kElementFault, {f.element, "HAS A POISSON RATIO OUTSIDE (-1, 1)"});
      break;
    case FaultKind::ElementNode:
      io.write(plateunit::LISTING, kElementFault, {f.element, "NAMES A NODE OUTSIDE THE MESH"});
      break;
    default:
      io.write(plateunit::LISTING, kRecordFault, {f.record, blockName(f.block), recordFaultText(f.kind)});
      break;
  }
  return status::PLATE_DECK_ERROR;
}

// The trace of a vector, node after node; false when the stop request,
// asked between nodes, came.
bool traceVector(platform::FileUnits& io, StopPoll& stop, std::string_view name, const Array2<double>& A,
                 int NPOIN) {
  io.writeFree(plateunit::TRACE, {name});
  for (std::int32_t n = 1; n <= NPOIN; ++n) {
    io.write(plateunit::TRACE, kTraceRow, {n, A(1, n), A(2, n), A(3, n), A(4, n), A(5, n), A(6, n)});
    if (stop.due()) return false;
  }
  return true;
}

bool traceTotal(platform::FileUnits& io, PlateRunState& run, int NPOIN) {
  io.writeFree(plateunit::TRACE, {"ASDIS + TSDIS"});
  for (std::int32_t n = 1; n <= NPOIN; ++n) {
    auto u = [&](int d) { return run.ASDIS(d, n) + run.TSDIS(d, n); };
    io.write(plateunit::TRACE, kTraceRow, {n, u(1), u(2), u(3), u(4), u(5), u(6)});
    if (run.ctx.stop.due()) return false;
  }
  return true;
}

// What the step records of the run hold: its listing, step data, log and
// trace.
std::uint64_t stepRecordBytes(const platform::FileUnits& io) {
  return io.written(plateunit::LISTING) + io.written(plateunit::STEPDATA) + io.written(plateunit::LOG) +
         io.written(plateunit::TRACE);
}

// True while the records of the iterations and steps are written; the
// check before an iteration that finds their bound reached writes the note
// that they end there, to the listing, the log and the trace.
bool stepRecordsGoOn(platform::FileUnits& io, PlateRunState& run) {
  if (run.records().endsAt(stepRecordBytes(io)))
    for (const int u : {plateunit::LISTING, plateunit::LOG, plateunit::TRACE})
      if (io.isOpen(u)) io.write(u, kRecordsEnd, {run.records().megabytes(), run.ITER + 1, run.ISTEP});
  return !run.records().ended();
}

// The tables of a converged step: displacements, reactions and stress
// resultants on the listing and the step data.
void stepTables(platform::FileUnits& io, const PlateDeck& deck, PlateRunState& run, std::int32_t ISTEP, double TCUR,
                const Array1<double>& REACT) {
  FEDISP(io, deck, ISTEP, TCUR, run.ASDIS, REACT);
  FESTRES(io, run.ctx, deck, ISTEP, run.ASDIS, run.nodal);
}

// The stepping values end the stepping: a positive increment and a
// positive least increment (halving then stops), finite levels.
bool steppingEnds(const PlateControl& c) {
  return std::isfinite(c.DT) && c.DT > 0.0 && std::isfinite(c.DTMIN) && c.DTMIN > 0.0 && std::isfinite(c.TINI) &&
         std::isfinite(c.TEND);
}

// A restraint record's node must exist: its total displacement is read.
Fault checkRestraints(const PlateDeck& deck) {
  for (int j = 1; j <= deck.c.NVFIX; ++j)
    if (deck.NODF(j) < 1 || deck.NODF(j) > deck.c.NPOIN)
      return Fault::ofRecord(FaultKind::RecordNode, RecordBlock::Restraint, j);
  return {};
}

// What is left to impose on each held component, the prescribed value less
// the total displacement reached; the values of the other codes as given.
void imposedValues(const PlateDeck& deck, PlateRunState& run) {
  for (int j = 1; j <= deck.c.NVFIX; ++j) {
    const int n = deck.NODF(j);
    for (int d = 1; d <= NDOFN; ++d)
      run.FIXNOW(d, j) = restraintOf(deck.CODF(d, j)) == Restraint::Held
                             ? deck.FIXVAL(d, j) - (run.ASDIS(d, n) + run.TSDIS(d, n))
                             : deck.FIXVAL(d, j);
  }
}

bool passes(double err, double inc, double total, double rhs, double tol) {
  return err <= tol || inc <= kFloor || total <= kFloor || rhs <= kFloor;
}

// A load level this close to TEND, relative to the increment, is TEND: ten
// steps of 0.1 add up to a level a rounding below 1, which would otherwise
// take one more step at the full load.
constexpr double kLevelSnap = 1e-9;

// The level after a converged step at TCUR: a step that would pass TEND
// from below is shortened to end at it; after the step at TEND the level
// passes TEND and the stepping ends.
double nextLevel(const PlateControl& c, double TCUR, double DTSTEP) {
  const double t = TCUR + DTSTEP;
  if (std::fabs(t - c.TEND) <= kLevelSnap * DTSTEP) return c.TEND;
  if (t > c.TEND && TCUR < c.TEND) return c.TEND;
  return t;
}

}  // namespace

PlateRunState::PlateRunState(const PlateDeck& deck)
    : ASDIS(NDOFN, deck.c.NPOIN),
      TSDIS(NDOFN, deck.c.NPOIN),
      DSDIS(NDOFN, deck.c.NPOIN),
      REACT(NDOFN * deck.c.NPOIN),
      ERESID(deck.c.NEVAB(), deck.c.NELEM),
      ESTORE(deck.c.NEVAB() * deck.c.NEVAB(), deck.c.NELEM),
      FIXNOW(NDOFN, deck.c.NVFIX),
      keptREACT(NDOFN * deck.c.NPOIN),
      nodal(deck.c),
      ctx(deck.c),
      elastic(deck.c.NELEM),
      front(deck.c, MAXFRONT(frontWidth(deck))) {}

void VFILL(std::span<double> A, int N, double V) {
  if (N <= 0) return;
  if (static_cast<std::size_t>(N) > A.size()) throwTableIndex(N, 1, static_cast<long>(A.size()));
  std::fill(A.begin(), A.begin() + N, V);
}

void VADD(std::span<double> A, std::span<const double> B, int N) {
  if (N <= 0) return;
  const std::size_t n = static_cast<std::size_t>(N);
  if (n > A.size() || n > B.size()) throwTableIndex(N, 1, static_cast<long>(std::min(A.size(), B.size())));
  for (std::size_t i = 0; i < n; ++i) A[i] += B[i];
}

void FEDRNORM(std::span<const double> V, double& TN, double& RN, int N) {
  TN = RN = 0.0;
  if (N < NDOFN) return;
  const std::size_t groups = static_cast<std::size_t>(N / NDOFN);
  if (groups * NDOFN > V.size()) throwTableIndex(N, 1, static_cast<long>(V.size()));
  double t = 0.0, r = 0.0;
  for (std::size_t g = 0; g < groups; ++g) {
    const double* v = V.data() + g * NDOFN;
    t += v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    r += v[3] * v[3] + v[4] * v[4] + v[5] * v[5];
  }
  TN = std::sqrt(t);
  RN = std::sqrt(r);
}

PlateOutcome runPlate(platform::FileUnits& io, const PlateDeck& deck, PlateRunState& run, PileSprings* piles) {
  const PlateControl& c = deck.c;
  const int NVAR = NDOFN * c.NPOIN;
  PlateOutcome out;

  if (!steppingEnds(c)) {
    io.write(plateunit::LISTING, kEndless, {c.DT, c.DTMIN, c.TINI, c.TEND});
    out.status = status::PLATE_DECK_ERROR;
    return out;
  }
  if (Fault f = GAUSPT(run.ctx)) {
    out.status = stopOn(io, run, f);
    return out;
  }
  if (Fault f = checkRestraints(deck)) {
    out.status = stopOn(io, run, f);
    return out;
  }

  run.ctx.stop = StopPoll(run.stopWithinPasses);
  run.records().start(stepRecordBytes(io));
  // A run after the job's step records have reached their bound.
  if (run.records().ended())
    for (const int u : {plateunit::LISTING, plateunit::LOG})
      if (io.isOpen(u)) io.write(u, kRecordsEnded, {run.records().megabytes()});
  // The converged step whose tables wait for the end of the stepping, once
  // the step records have reached their bound (0: none).
  std::int32_t keptStep = 0;
  double keptLevel = 0.0;
  // The way out of the stepping on a fault (after its record) or a stop:
  // the tables of the last converged step are written as well.
  const auto ended = [&](std::int32_t status) {
    if (keptStep > 0) stepTables(io, deck, run, keptStep, keptLevel, run.keptREACT);
    out.status = status;
    return out;
  };
  run.DTSTEP = c.DT;
  run.TCUR = c.TINI + c.DT;
  if (std::fabs(run.TCUR - c.TEND) <= kLevelSnap * c.DT) run.TCUR = c.TEND;
  run.ISTEP = 1;
  run.TOL = kTol;
  run.ASDIS.fill(0.0);
  run.DSDIS.fill(0.0);
  run.TSDIS.fill(0.0);

  while (run.TCUR <= c.TEND) {
    // One attempt of the step from the last converged state.
    ++out.attempts;
    run.ITER = 0;
    if (!run.records().ended()) {
      io.write(plateunit::LOG, kStep, {run.ISTEP, run.TCUR, run.DTSTEP});
      io.write(plateunit::TRACE, kStep, {run.ISTEP, run.TCUR, run.DTSTEP});
    }
    VFILL(run.TSDIS.values(), NVAR, 0.0);

    bool converged = false;
    for (;;) {
      if (run.stopRequested && run.stopRequested()) return ended(status::STOPPED);
      const bool recorded = stepRecordsGoOn(io, run);
      run.ctx.traced = recorded;
      VFILL(run.ERESID.values(), c.NEVAB() * c.NELEM, 0.0);
      VFILL(run.DSDIS.values(), NVAR, 0.0);
      if (Fault f = FESTIFF(run.ctx, deck, run.ASDIS, run.TSDIS, run.ERESID, run.ESTORE, piles, &run.elastic))
        return ended(stopOn(io, run, f));
      if (recorded) io.writeFree(plateunit::TRACE, {"ITER = ", run.ITER, run.ISTEP});
      if (Fault f = FEDLOAD(run.ctx, deck, run.TCUR, run.ERESID)) return ended(stopOn(io, run, f));
      double RHS = 0.0, RRHS = 0.0;
      VFILL(run.REACT.values(), NVAR, 0.0);
      FEASSEM(run.ERESID, run.REACT, deck);
      FEDRNORM(run.REACT.values(), RHS, RRHS, NVAR);

      VFILL(run.REACT.values(), NVAR, 0.0);
      imposedValues(deck, run);
      if (Fault f = FRONTAL(run.ctx, deck, run.FIXNOW, run.front, run.ERESID, run.ESTORE, run.DSDIS, run.REACT))
        return ended(stopOn(io, run, f));
      const bool traced = !recorded || traceVector(io, run.ctx.stop, "DSDIS", run.DSDIS, c.NPOIN);
      VADD(run.TSDIS.values(), run.DSDIS.values(), NVAR);
      if (!traced || (recorded && (!traceVector(io, run.ctx.stop, "TSDIS", run.TSDIS, c.NPOIN) ||
                                   !traceTotal(io, run, c.NPOIN))))
        return ended(status::STOPPED);

      double D = 0.0, R = 0.0, U = 0.0, RU = 0.0;
      FEDRNORM(run.DSDIS.values(), D, R, NVAR);
      FEDRNORM(run.TSDIS.values(), U, RU, NVAR);
      ++run.ITER;
      const double ERR1 = U != 0.0 ? D / U : D;
      const double ERR2 = RU != 0.0 ? R / RU : R;
      if (recorded) {
        io.write(plateunit::LOG, kNorms, {run.ITER, ERR1, D, U, RHS, ERR2, R, RU, RRHS});
        io.write(plateunit::TRACE, kNorms, {run.ITER, ERR1, D, U, RHS, ERR2, R, RU, RRHS});
      }

      // The first iteration of an attempt is never tested.
      if (run.ITER == 1) continue;
      if (passes(ERR1, D, U, RHS, run.TOL) && passes(ERR2, R, RU, RRHS, run.TOL)) {
        // A solution that met a pivot of nothing but rounding is arbitrary
        // in that variable's way of moving, however small its change: the
        // plate is singular, and the step is not taken.
        if (const RoundingPivot& rp = run.front.rounding(); rp.variable != 0) {
          io.write(plateunit::LISTING, kPivotRounding, {rp.variable, rp.pivot, rp.diagonal, run.ISTEP});
          return ended(status::PLATE_SINGULAR_PIVOT);
        }
        converged = true;
        break;
      }
      // An attempt makes at most MAXITER + 1 iterations, and at least 2.
      if (run.ITER > c.MAXITER) break;
    }

    if (!converged) {
      run.DTSTEP *= 0.5;
      if (run.DTSTEP < c.DTMIN) {
        io.write(plateunit::LOG, "(A)", {texts::kLeastIncrement});
        out.belowMinimum = true;
        break;
      }
      run.TCUR -= run.DTSTEP;
      continue;
    }

    VADD(run.ASDIS.values(), run.TSDIS.values(), NVAR);
    if (!run.records().ended()) {
      stepTables(io, deck, run, run.ISTEP, run.TCUR, run.REACT);
      run.records().count(stepRecordBytes(io));
    } else {
      // Kept for the end of the stepping: the reactions are those of this
      // step's last iteration, which the next attempt overwrites.
      std::copy(run.REACT.values().begin(), run.REACT.values().end(), run.keptREACT.values().begin());
      keptStep = run.ISTEP;
      keptLevel = run.TCUR;
    }
    ++out.stepsConverged;
    out.lastIterations = run.ITER;
    ++run.ISTEP;
    // A level that the increment no longer moves (an increment below the
    // rounding of the level) would repeat the same step without end: the
    // stepping stops as for an increment below the least.
    const double t = nextLevel(c, run.TCUR, run.DTSTEP);
    if (!(t > run.TCUR)) {
      io.write(plateunit::LOG, "(A)", {texts::kLeastIncrement});
      out.belowMinimum = true;
      break;
    }
    run.TCUR = t;
  }

  if (keptStep > 0) stepTables(io, deck, run, keptStep, keptLevel, run.keptREACT);
  run.ctx.traced = true;
  // The piles at the pile points solved once more at the final
  // displacements, when a step has converged.
  if (out.stepsConverged > 0 && piles != nullptr)
    if (Fault f = piles->FEPILOUT(run.ctx, deck, run.ASDIS, run.ITER)) {
      out.status = stopOn(io, run, f);
      return out;
    }
  io.write(plateunit::STEPDATA, "(A)", {texts::kEndOfSteps});
  return out;
}

namespace {

bool openOutput(platform::FileUnits& io, int unit, const std::string& path) {
  io.close(unit);
  return io.open(unit, path) && io.truncate(unit);
}

// Connects the listing, the step-data file and the log, emptied, and the
// trace (kept when it is connected already).
bool connect(platform::FileUnits& io, const PlateFiles& files) {
  bool ok = openOutput(io, plateunit::LISTING, files.listing);
  ok = ok && openOutput(io, plateunit::STEPDATA, files.stepData);
  ok = ok && openOutput(io, plateunit::LOG, files.log);
  if (ok && !files.trace.empty()) ok = io.open(plateunit::TRACE, files.trace);
  return ok;
}

// Closes the listing, the step-data file and the log; the trace stays
// connected for the runs that follow.
bool disconnect(platform::FileUnits& io) {
  bool ok = io.close(plateunit::LISTING);
  ok = io.close(plateunit::STEPDATA) && ok;
  ok = io.close(plateunit::LOG) && ok;
  if (io.isOpen(plateunit::TRACE)) ok = io.flush(plateunit::TRACE) && ok;
  return ok;
}

// The front end's stop request: the integer 1 in the stop-request file.
bool stopFileSays(platform::FileUnits& io, const std::string& name) {
  std::int32_t stop = 0;
  if (!io.open(unit::STOPFILE, name)) return false;
  if (!io.readFree(unit::STOPFILE, {platform::freeRef(stop)}).ok()) stop = 0;
  io.close(unit::STOPFILE);
  return stop == 1;
}

std::int32_t runConnected(platform::FileUnits& io, std::string_view deckText, const PlateFiles& files,
                          PileSprings* piles) {
  DeckRead read = piles != nullptr ? readPlateDeck(io, deckText, piles->pileCount()) : readPlateDeck(io, deckText);
  if (read.status != 0 || !read.deck) return read.status != 0 ? read.status : status::PLATE_DECK_ERROR;
  PlateRunState run(*read.deck);
  run.sharedRecords = files.records;
  if (!files.stop.empty()) {
    run.stopRequested = [&io, &files] { return stopFileSays(io, files.stop); };
    run.stopWithinPasses = run.stopRequested;
  }
  return runPlate(io, *read.deck, run, piles).status;
}

std::int32_t finish(platform::FileUnits& io, std::int32_t status) {
  const bool closed = disconnect(io);
  if (status == 0 && !closed) return status::FILE_NOT_OPENED;
  return status;
}

}  // namespace

std::int32_t PLATEFE(platform::FileUnits& io, std::string_view deckText, const PlateFiles& files,
                     PileSprings* piles) {
  if (!connect(io, files)) return finish(io, status::FILE_NOT_OPENED);
  return finish(io, runConnected(io, deckText, files, piles));
}

std::int32_t PLATEFE(platform::FileUnits& io, const PlateFiles& files, PileSprings* piles) {
  if (!connect(io, files)) return finish(io, status::FILE_NOT_OPENED);
  if (!io.open(plateunit::DECK, files.deck, platform::Form::Formatted, platform::Existing::MustExist,
               platform::Access::ReadOnly)) {
    io.write(plateunit::LISTING, kDeckOpen, {std::string_view(files.deck)});
    return finish(io, status::FILE_NOT_OPENED);
  }
  std::string text, line;
  for (;;) {
    const platform::ReadResult r = io.readText(plateunit::DECK, kDeckLineWidth, line);
    if (r.code == platform::ReadResult::End) break;
    if (!r.ok()) {
      io.close(plateunit::DECK);
      io.write(plateunit::LISTING, kDeckOpen, {std::string_view(files.deck)});
      return finish(io, status::FILE_NOT_OPENED);
    }
    // A line that fills the whole width may have been cut: refused rather
    // than read short.
    if (line.back() != ' ') {
      const std::int32_t number = static_cast<std::int32_t>(io.lineNumber(plateunit::DECK));
      io.close(plateunit::DECK);
      io.write(plateunit::LISTING, kDeckLine, {number, kDeckLineWidth});
      return finish(io, status::PLATE_DECK_ERROR);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  io.close(plateunit::DECK);
  return finish(io, runConnected(io, text, files, piles));
}

}  // namespace quorl::plate
