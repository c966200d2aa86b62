/*
 * Writes the group solver's records to the file units of sol.io, with Fortran-style formats and
 * item lists. The run-log trace and the iteration dump share one byte count in
 * sol.grp.stepRecords: traceHeading starts it, traceStep and dumpIteration test it against the
 * bound, and the other trace and dump writers of an iteration only ask whether it has ended. Each
 * of them counts its bytes after writing. So the heading has to come first, then traceStep, then
 * the records of the iterations. Warnings, status lines, progress line, flexibility records and
 * cap summary stay outside that count.
 */
#include "group/solver_records.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "report/report_texts.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/status_file.hpp"

namespace quorl::group {

namespace sta = report::statusfile;

namespace {

using platform::FmtItem;

// Items of a list of reals.
std::vector<FmtItem> reals(std::span<const double> v) {
  // One place more than the values: dumpVectors puts a label and flexRecord a substep number in
  // front, and the spare place lets that insertion go without a reallocation.
  std::vector<FmtItem> items;
  items.reserve(v.size() + 1);
  for (double x : v) items.emplace_back(x);
  return items;
}

// What the trace and the iteration dump hold.
std::uint64_t stepRecordBytes(const Solution& sol) {
  // The total of both units, not a growth. start, endsAt and count are all handed this same sum,
  // so a unit added here enters all three alike.
  return sol.io.written(unit::RUNFILE) + sol.io.written(unit::ITERDUMP);
}

// Adds what the trace and the dump have grown to the count of the job's
// step records.
void countStepRecords(const Solution& sol) { sol.grp.stepRecords.count(stepRecordBytes(sol)); }

// True while the trace and the dump are written; the check before the
// records of an iteration that finds the bound of the job's step records
// reached writes the notes that they end there, on the run log and the
// dump.  No later analysis of the job writes either.
bool stepRecordsGoOn(const Solution& sol, int iteration) {
  // endsAt decides whether the notes are written, ended() decides the result. A call after the end
  // therefore returns false whether or not endsAt holds again.
  auto& g = sol.grp;
  if (g.stepRecords.endsAt(stepRecordBytes(sol))) {
    const std::int32_t mb = g.stepRecords.megabytes();
    sol.io.write(unit::RUNFILE,
                 R"((/,5X,"** NOTE **  ","THE LOAD STEPS OF THIS JOB HAVE WRITTEN",I4," MB OF TRACE AND ",)"
                 R"("ITERATION DUMP:",/,5X,15X,"NEITHER IS WRITTEN FROM ITERATION",I6," OF STEP",I6,)"
                 R"(" OF THIS ANALYSIS ON,",/,5X,15X,"NOR IN THE LATER ANALYSES OF THE JOB",/))",
                 {mb, iteration, g.stepRecordsStep});
    sol.io.flush(unit::RUNFILE);
    // The items follow the wording of each note: here iteration, step, megabytes, while the
    // run-log note above takes the megabytes first. Changing a text means reordering its list.
    sol.io.write(unit::ITERDUMP,
                 R"((/,"THE ITERATION DUMP OF THIS JOB ENDS BEFORE ITERATION",I6," OF STEP",I6,)"
                 R"(" OF THIS ANALYSIS: ITS LOAD STEPS HAVE WRITTEN",I4," MB OF TRACE AND DUMP"))",
                 {iteration, g.stepRecordsStep, mb});
  }
  return !g.stepRecords.ended();
}

}  // namespace

void traceHeading(const Solution& sol) {
  sol.io.write(unit::RUNFILE, R"((/,"     GLOBAL ITERATIONS"))");
  // Taken after the heading is written, so the heading's own bytes belong to the starting total
  // and are not charged to the step records.
  sol.grp.stepRecords.start(stepRecordBytes(sol));
  // No step has begun yet; without this a note could name the last step of the analysis before.
  sol.grp.stepRecordsStep = 0;
}

void traceStep(const Solution& sol, int step, double tcur, double dtcur) {
  // Stored before the check, because the notes in stepRecordsGoOn read the step number from here,
  // and stored even when the trace has already ended.
  sol.grp.stepRecordsStep = step;
  // Nothing of this step is written yet, so a bound found here is reported as reached before its
  // iteration 1.
  if (!stepRecordsGoOn(sol, 1)) return;
  sol.io.write(unit::RUNFILE, R"((5X,"STEP ",I5,", TCUR ",F10.4,", DTCUR ",F10.4))", {step, tcur, dtcur});
  countStepRecords(sol);
}

void traceIteration(const Solution& sol, int iteration, const IterationNorms& n) {
  // Asks only whether the records have ended. A bound crossed while this iteration is written does
  // not break it off; the next traceStep or dumpIteration finds it and writes the notes.
  if (sol.grp.stepRecords.ended()) return;
  auto& io = sol.io;
  io.write(unit::RUNFILE, R"((5X,"ITERATION ",I4))", {iteration});
  io.write(unit::RUNFILE, R"((5X,10X,4X,"- ErrDsp ",E13.5,", IncDsp ",E13.5,", TotDsp ",E13.5))",
           {n.ErrDsp, n.IncDsp, n.TotDsp});
  io.write(unit::RUNFILE, R"((5X,10X,4X,"- ErrRot ",E13.5,", IncRot ",E13.5,", TotRot ",E13.5))",
           {n.ErrRot, n.IncRot, n.TotRot});
  // An iteration takes three records, and a fourth with the largest values only when KTOLALT is 1.
  if (sol.job.ctl.KTOLALT == 1)
    io.write(unit::RUNFILE, R"((5X,10X,4X,"- MaxDsp ",E13.5,", MaxRot ",E13.5))", {n.MaxDsp, n.MaxRot});
  // Flushed at every iteration, so that the run log can be followed while the analysis runs and
  // keeps its last lines if the program stops abruptly.
  io.flush(unit::RUNFILE);
  countStepRecords(sol);
}

void traceIterationCount(const Solution& sol, int iterations) {
  // Neither tests nor updates the step-record count, so the number of iterations is reported also
  // after the trace has ended.
  sol.io.write(unit::RUNFILE, R"((/,10X,"NUMBER OF GLOBAL ITERATIONS = ",I4,/))", {iterations});
  sol.io.flush(unit::RUNFILE);
}

void warnSingular(const Solution& sol) {
  sol.io.write(unit::RESFILE, R"((5X,"** WARNING **  ","DETERMINANT OF STIFFNESS MATRIX IS ZERO"))");
  sol.io.write(unit::RUNFILE, R"((/,/,5X,"** WARNING **  ","DETERMINANT OF STIFFNESS MATRIX IS ZERO"))");
}

// The number printed is the iteration limit handed in, not a count of iterations made.
void warnNotConverged(const Solution& sol, std::int32_t MAXITCAP) {
  for (int u : {unit::RESFILE, unit::RUNFILE})
    sol.io.write(u, R"((/,/,5X,"** WARNING **  ","PILE CAP DISPL DOES NOT CONVERGE AFTER,",I5,2X,"ITERATIONS"))",
                 {MAXITCAP});
}

// The fraction is between 0 and 1 and is printed as a percentage: 0.625 gives 62.50.
void warnPartialLoad(const Solution& sol, double fraction) {
  for (int u : {unit::RESFILE, unit::SUMFILE})
    sol.io.write(u,
                 R"((/,5X,"** WARNING **  ","  QUORL COULD NOT GET SOLUTION FOR 100% OF THE LOAD",/,)"
                 R"(5X,15X,"  RESULTS ARE FOR ",F8.2,"% OF THE TOTAL LOAD",/))",
                 {100.0 * fraction});
}

void warnUnbalanced(const Solution& sol, int k, double R, double ratio, bool twoD) {
  constexpr const char* kNames2D[] = {"VERT. LOAD", "HORI. LOAD", "MOMENT"};
  constexpr const char* kNames3D[] = {"VERT. LOAD", "HOR. LOAD Y", "HOR. LOAD Z",
                                             "MOMENT X", "MOMENT Y", "MOMENT Z"};
  // Components are numbered forces first, then moments: nf is the last force, ndof the last
  // moment. In two dimensions 3 is the moment, in three dimensions 4 to 6 are.
  const int nf = twoD ? 2 : 3, ndof = twoD ? 3 : 6;
  // Component 0 is what Equilibrium::measure returns when there is nothing to balance; it writes
  // no warning. The test also keeps k - 1 inside the name tables.
  if (k < 1 || k > ndof) return;
  const auto& L = sol.job.lbl;
  const std::string name = twoD ? kNames2D[k - 1] : kNames3D[k - 1];
  // Forces take the unit UFORCE4, moments the product of length and force. In three dimensions k =
  // 5 gives MOMENT Y with ULEN2-UFORCE3.
  const std::string unitName = k <= nf ? L.UFORCE4 : L.ULEN2 + "-" + L.UFORCE3;
  // The ratio is printed as a fraction, not a percentage: 0.002 appears as 0.2000E-02.
  for (int u : {unit::RESFILE, unit::RUNFILE})
    sol.io.write(u,
                 R"((/,5X,A,A,/,)"
                 R"(20X,"RESIDUAL ",E12.4,1X,A,1X,"IN ",A,",",E12.4,1X,"OF THE LOAD",/,)"
                 R"(20X,"A SMALLER PILE TOLERANCE BALANCES THEM"))",
                 {texts::kWarning, texts::kUnbalanced, R, std::string_view(unitName), std::string_view(name), ratio});
}

void progressLine(const Solution& sol, std::int32_t kind, int step, double tcur, int iteration, bool twoD) {
  auto& io = sol.io;
  if (!io.open(unit::PROGFILE, sol.job.names.file(rec::PROGFILE))) return;
  // The line of every iteration is written over the last one, of the same
  // length: the file is not emptied first.
  io.replaceOnClose(unit::PROGFILE);
  const auto& loop = sol.job.loop;
  const auto& t = sol.timing;
  // The total shown after the case number; every kind other than 0 is taken as a combination.
  const std::int32_t n = kind == 0 ? sol.job.loads.NLCASE : sol.job.loads.NLCOMB;
  // ok carries the first failure on: once a write fails the later ones are skipped, but the file
  // is still closed at the end.
  bool ok = kind == 0 ? io.write(unit::PROGFILE, R"x(("- ANALYSIS FOR LOAD CASE ",I3,"/",I3," (",I2,"/",I2," proc.)"))x",
                                 {loop.ICASE, n, t.NTHUSED, t.NPROCS})
                      : io.write(unit::PROGFILE, R"x(("- ANALYSIS FOR LOAD COMB ",I3,"/",I3," (",I2,"/",I2," proc.)"))x",
                                 {loop.ICASE, n, t.NTHUSED, t.NPROCS});
  if (ok) {
    // With a single point, or at the last of several, the line leaves out the point or degree of
    // freedom and shows only step, fraction and iteration.
    if (loop.NPOINTS == 1 || loop.IPOINT == loop.NPOINTS) {
      ok = io.write(unit::PROGFILE, R"((" STEP:",I5," TCUR:",F10.4," ITERATION:",I5))", {step, tcur, iteration});
    } else if (twoD && sol.grp.KESTMODE == 1) {
      ok = io.write(unit::PROGFILE, R"((" POINT:",I3,"/",I3," STEP:",I5," TCUR:",F9.3," ITERATION:",I5))",
                    {loop.IPOINT, loop.ISUBSTEP, step, tcur, iteration});
    } else if (twoD) {
      ok = io.write(unit::PROGFILE, R"((" DOF:",I3,"/",I3," STEP:",I5," TCUR:",F10.4," ITERATION:",I5))",
                    {loop.IPOINT, loop.ISUBSTEP, step, tcur, iteration});
    } else {
      ok = io.write(unit::PROGFILE, R"((" DOF:",I3,"/",I3," STEP:",I5," TCUR:",F9.3," ITERATION:",I5))",
                    {loop.IPOINT, loop.ISUBSTEP, step, tcur, iteration});
    }
  }
  // An empty record closes the text, written only when both lines before it went through.
  if (ok) io.write(unit::PROGFILE, "()");
  io.close(unit::PROGFILE);
}

bool stopRequested(const Solution& sol) {
  std::int32_t stop = 0;
  auto& io = sol.io;
  // Opened and closed at every call, so a request written between two calls is found at the next
  // one. A file that cannot be opened means no request.
  if (!io.open(unit::STOPFILE, sol.job.names.file(rec::STOPFILE))) return false;
  // A failed read may have left something in stop, so it is set back to 0 and cannot pass for a
  // request.
  if (!io.readFree(unit::STOPFILE, {platform::freeRef(stop)}).ok()) stop = 0;
  io.close(unit::STOPFILE);
  return stop == 1;
}

void statusLine(const Solution& sol, int line, double fraction) {
  auto& io = sol.io;
  // The case numbers are the constants of namespace line; a new constant needs a case here. Only
  // case 2 uses the fraction, as a percentage: 0.5 becomes 50.
  switch (line) {
    case 1:
      io.write(unit::STATFILE, sta::kCompleted);
      break;
    case 2:
      io.write(unit::STATFILE, sta::kPartOfTheLoad, {100.0 * fraction});
      break;
    case 3:
      io.write(unit::STATFILE, sta::kCapNotConverged);
      break;
    case 6:
      io.write(unit::STATFILE, sta::kPilesNotConverged);
      break;
    case 7:
      io.write(unit::STATFILE, sta::kSingular);
      break;
    case 10:
      io.write(unit::STATFILE, sta::kAnotherTrial);
      break;
    default:
      // A number without a text is a mistake in the calling code, not a result of the analysis, so
      // it is thrown and not turned into a run status.
      throw std::logic_error("status line " + std::to_string(line));
  }
}

void dumpIteration(const Solution& sol, int iteration) {
  // The check of the dump for the whole iteration. dumpStiffness and dumpVectors only ask whether
  // the records have ended, so this heading has to be written before them.
  if (!stepRecordsGoOn(sol, iteration)) return;
  sol.io.write(unit::ITERDUMP, "()");
  sol.io.writeFree(unit::ITERDUMP, {iteration});
  countStepRecords(sol);
}

void dumpStiffness(const Solution& sol, std::span<const double> K, int ndof, bool twoD) {
  if (sol.grp.stepRecords.ended()) return;
  std::vector<FmtItem> items;
  items.reserve(static_cast<std::size_t>(ndof) + 1);
  // One record per row: the row number, then its ndof values. clear() keeps the reserved storage,
  // so the rows share one allocation.
  for (int i = 1; i <= ndof; ++i) {
    items.clear();
    items.emplace_back(i);
    // K is stored by columns, ndof * ndof values. With ndof = 3, row 2 and column 3 is element 3 *
    // 2 + 1 = 7, counted from 0.
    for (int j = 1; j <= ndof; ++j)
      items.emplace_back(K[static_cast<std::size_t>(ndof * (j - 1) + (i - 1))]);
    // Three values of 18 characters or six of 13 both stay on one line; the shorter row has room
    // for more digits.
    if (twoD) sol.io.write(unit::ITERDUMP, R"(("SS  ",I1,6E18.10))", items);
    else sol.io.write(unit::ITERDUMP, R"(("SS  ",I1,6E13.5))", items);
  }
  countStepRecords(sol);
}

void dumpVectors(const Solution& sol, const DumpVectors& v, bool bordered, bool twoD) {
  if (sol.grp.stepRecords.ended()) return;
  // Writes one vector as a record of its label and up to twelve values.
  auto one = [&](std::string_view label, std::span<const double> x) {
    std::vector<FmtItem> items = reals(x);
    items.insert(items.begin(), FmtItem(label));
    if (twoD) sol.io.write(unit::ITERDUMP, "(A,12E18.10)", items);
    else sol.io.write(unit::ITERDUMP, "(A,12E13.5)", items);
  };
  // Both branches write the same six vectors in the same order and differ only in the labels. Each
  // label is padded to five characters, which keeps the number columns aligned.
  if (bordered) {
    one("DDUV ", v.dd);
    one("DFUV ", v.df);
    one("UDUV ", v.ud);
    one("DUV  ", v.d);
    one("DFUV ", v.f);
    one("RUV  ", v.r);
  } else {
    one("DDV  ", v.dd);
    one("DFV  ", v.df);
    one("UDV  ", v.ud);
    one("DV   ", v.d);
    one("FV   ", v.f);
    one("RV   ", v.r);
  }
  countStepRecords(sol);
}

namespace {

// Seven value fields hold the longest record, a load followed by six displacements. The sign of
// substep tells a completed analysis from a failed one, see flexFailed.
void flexRecord(const Solution& sol, int u, std::int32_t substep, std::span<const double> values) {
  std::vector<FmtItem> items = reals(values);
  items.insert(items.begin(), FmtItem(substep));
  sol.io.write(u, "(5X,I5,2X,1P,7(G18.8,3X))", items);
}

}  // namespace

void flexRecords(const Solution& sol, double P, std::span<const double> U, bool zeroLoad) {
  const std::int32_t s = sol.job.loop.ISUBSTEP;
  // The first record holds the load and the displacements as computed, the second the
  // displacements per unit load.
  std::vector<double> first{P};
  first.insert(first.end(), U.begin(), U.end());
  flexRecord(sol, unit::DOFSCR, s, first);
  std::vector<double> col(U.begin(), U.end());
  // With P = 200 a displacement of 0.5 becomes 0.0025. For a zero load the division would give
  // infinities or meaningless numbers, so the displacements stay as they are.
  if (!zeroLoad)
    for (double& x : col) x /= P;
  flexRecord(sol, unit::DOFSCR, s, col);
  // The flexibility file gets the column alone, without the load record.
  flexRecord(sol, unit::FLEXSCR, s, col);
}

void flexFailed(const Solution& sol, int ndof) {
  const std::int32_t s = sol.job.loop.ISUBSTEP;
  // The zeros repeat the record lengths of flexRecords, ndof + 1 and then ndof values, so a failed
  // substep takes the same place in the file as a completed one.
  const std::vector<double> zeros1(static_cast<std::size_t>(ndof) + 1, 0.0);
  const std::vector<double> zeros(static_cast<std::size_t>(ndof), 0.0);
  // Only these two records carry the negative substep number; the flexibility record below keeps
  // it positive.
  flexRecord(sol, unit::DOFSCR, -s, zeros1);
  flexRecord(sol, unit::DOFSCR, -s, zeros);
  std::vector<double> unitv(static_cast<std::size_t>(ndof), 0.0);
  const int k = sol.job.loop.IPOINT;
  // The column has 1 at the loaded degree of freedom: with ndof = 3 and IPOINT = 2 it is 0, 1, 0.
  // An IPOINT outside the range leaves zeros.
  if (k >= 1 && k <= ndof) unitv[static_cast<std::size_t>(k - 1)] = 1.0;
  flexRecord(sol, unit::FLEXSCR, s, unitv);
}

bool copyPileWarnings(platform::FileUnits& io, const model::Job& job, int reportUnit, std::int32_t NFAILB,
                      std::int32_t NFAILP, std::int32_t NFAILT, bool twoD) {
  const std::string_view curve = twoD ? " IN LOAD-SETTLEMENT CURVE" : " IN AXIAL LOAD-DISPLACEMENT CURVE";
  bool any = false;
  // The report unit gets the full text, the run log only its first line. Each call also marks that
  // something was announced, which decides the result.
  auto summary = [&](std::string_view first, std::string_view second, std::string_view third, std::string_view end) {
    io.write(reportUnit, R"((/,5X,A,A,/,5X,15X,A,/,5X,15X,A,A))", {texts::kWarning, first, second, third, end});
    io.write(unit::RUNFILE, R"((/,5X,A,A))", {texts::kWarning, first});
    any = true;
  };
  if (NFAILB > 0)
    summary(texts::kMayFailInBearing, "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN", "MAXIMUM DISPLACEMENT DEFINED",
            curve);
  if (NFAILP > 0)
    summary(texts::kMayFailInPullOut, "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN", "MINIMUM DISPLACEMENT DEFINED",
            curve);
  // In two dimensions NFAILT is ignored, here and in the record count below; the two places have
  // to agree.
  if (!twoD && NFAILT > 0)
    summary(texts::kMayFailInTorsion, "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
            "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORQUE-ROTATION CURVE");
  if (!any) return false;
  // The blocks the pile solutions wrote, three records each, as many as the
  // counters announce.
  if (io.open(unit::WARNSCR, job.names.file(rec::WARNSCR))) {
    // Counts of 2, 1 and 1 give 12 records in three dimensions and 9 in two.
    const std::int32_t records = 3 * (NFAILB + NFAILP + (twoD ? 0 : NFAILT));
    std::string text;
    for (std::int32_t i = 0; i < records; ++i) {
      // A scratch file with fewer records ends the copy quietly.
      if (!io.readText(unit::WARNSCR, 256, text).ok()) break;
      for (int u : {reportUnit, unit::RUNFILE}) io.write(u, "(A256)", {std::string_view(text)});
    }
    io.close(unit::WARNSCR);
  }
  // Rests on the counters alone: the result is true even when the scratch file could not be opened
  // or ended early.
  return true;
}

bool copyPileWarnings(const Solution& sol, std::int32_t NFAILB, std::int32_t NFAILP, std::int32_t NFAILT, bool twoD) {
  return copyPileWarnings(sol.io, sol.job, unit::RESFILE, NFAILB, NFAILP, NFAILT, twoD);
}

// The error comes in percent already. targetTest passes infinity when a target of 0 is missed.
void estimationLine(const Solution& sol, bool lastTrial, double computed, double target, double errorPercent) {
  // F11.4 fields; a value they cannot show (a large deflection, the error
  // relative to a small target) in the exponent form of the print rule.
  const std::string c = report::fixedField(11, 4, computed), t = report::fixedField(11, 4, target),
                    e = report::fixedField(11, 4, errorPercent);
  if (lastTrial)
    sol.io.write(unit::RUNFILE,
                 R"((/,5X,"STIFFNESS ESTIMATION, "," MAX. ITER. REACHED, "," COMPUTED DEF.: ",A11,)"
                 R"(" TARGET DEF.: ",A11," ERROR(%): ",A11))",
                 {std::string_view(c), std::string_view(t), std::string_view(e)});
  else
    sol.io.write(unit::RUNFILE,
                 R"((/,5X,"STIFFNESS ESTIMATION, "," COMPUTED DEF.: ",A11," TARGET DEF.: ",A11,)"
                 R"(" ERROR(%): ",A11))",
                 {std::string_view(c), std::string_view(t), std::string_view(e)});
}

void capSummary(const Solution& sol, std::span<const double> P, std::span<const double> U, bool twoD) {
  auto& io = sol.io;
  const auto& L = sol.job.lbl;
  const std::string_view f3 = L.UFORCE3, l2 = L.ULEN2, rad = L.URAD;
  io.write(unit::CAPSUMF, R"((/,5X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))");
  if (twoD)
    io.write(unit::CAPSUMF, R"((8X,3X,"LOAD X,",A3,2X,3X,"LOAD Y,",A3,2X,1X," MOM Z,",A2,"-",A3))",
             {f3, f3, l2, f3});
  else
    io.write(unit::CAPSUMF,
             R"((8X,3(3X,"LOAD ",A1,",",A3,2X),3(1X," MOM ",A1,",",A2,"-",A3,1X)))",
             {"X", f3, "Y", f3, "Z", f3, "X", l2, f3, "Y", l2, f3, "Z", l2, f3});
  // The heading columns are 15 characters wide, for example 3 + 7 + 3 + 2 for a load, and the
  // values are printed to the same width. One field is written per element, so P and U need three
  // values with twoD and six without.
  auto values = [&](std::span<const double> v) {
    report::PRTBLANK(io, unit::CAPSUMF, 7);
    for (double x : v) report::PRTREAL(io, unit::CAPSUMF, 15, 5, x);
    report::PRTEOL(io, unit::CAPSUMF);
  };
  values(P);
  io.write(unit::CAPSUMF, R"((/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT ORIGIN *"))");
  if (twoD)
    io.write(unit::CAPSUMF, R"((8X,4X,"DISP X,",A2,2X,4X,"DISP Y,",A2,2X,3X," ROT Z,",A3))", {l2, l2, rad});
  else
    io.write(unit::CAPSUMF, R"((8X,3(4X,"DISP ",A1,",",A2,2X),3X," ROT X,",A3,2X,3X," ROT Y,",A3,2X,3X," ROT Z,",A3))",
             {"X", l2, "Y", l2, "Z", l2, rad, rad, rad});
  values(U);
}

}  // namespace quorl::group
