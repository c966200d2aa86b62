// The analysis loop: every load case, then every load combination, each
// announced to the front end, given its control block, its load at the
// origin and its pile load profiles, and handed to the group solver; the
// envelopes after each kind, and the end-of-run curve output.
#include "control/caseloop.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "control/channel.hpp"
#include "loads/distload.hpp"
#include "echo/echo.hpp"
#include "loads/loads.hpp"
#include "control/run.hpp"
#include "model/analysis_plan.hpp"
#include "report/report_texts.hpp"
#include "model/status_codes.hpp"
#include "stiffness/estimation.hpp"
#include "model/named_files.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/status_file.hpp"
#include "report/units.hpp"
#include "report/words.hpp"
#include "results/cap_tables.hpp"

namespace quorl::control {

namespace sta = report::statusfile;

namespace {

// The heading of a load case or combination on the reports and the run log:
// texts::kLoadCase or kLoadComb, the number and the name.
constexpr platform::Layout kCaseHeading = R"((/,/,/,5X,A,I5,/,5X,"CASE NAME : ",A80))";
constexpr platform::Layout kCombHeading = R"((/,/,/,5X,A,I5,/,5X,"COMB. NAME : ",A80))";

class Loop {
 public:
  Loop(model::Job& job, std::int32_t& status, AnalysisServices& services)
      : job_(job), io_(job.io), status_(status), sv_(services), NDOF_(job.opt.KANALYS == 2 ? 3 : 6) {}

  void run(std::int32_t& curveflag) {
    opening();
    if (!openNamed(job_, rec::CAPKFILE, unit::CAPKFILE, platform::Form::Formatted, status_)) return;
    // The cap stiffness file stays open through the load cases, and is
    // closed when they end early too.
    for (int i = 1; i <= job_.loads.NLCASE; ++i)
      if (!loadCase(i)) {
        io_.close(unit::CAPKFILE);
        return;
      }
    io_.close(unit::CAPKFILE);
    // The envelopes of the load cases when asked for, also when no case was
    // analysed: then they hold the reset envelopes.
    if (job_.loads.ENVOPT(1, 1) > 0) {
      envelopes(1);
      if (status_ != 0) return;
    }
    for (int m = 1; m <= job_.loads.NLCOMB; ++m)
      if (!combination(m)) return;
    // Likewise the envelopes of the combinations; a job without combinations
    // has none, since its envelope store still holds the load cases'.
    if (job_.loads.ENVOPT(2, 1) > 0 && job_.loads.NLCOMB > 0) {
      envelopes(2);
      if (status_ != 0) return;
    }
    endOutput(curveflag);
  }

 private:
  bool twoD() const { return job_.opt.KANALYS == 2; }

  void opening() {
    const report::Words20A4 words(job_.title.TITLE);
    const auto title = words.items();
    io_.write(unit::RUNFILE, R"((/,/,/,5X,"COMPUTATION IS PROCEEDING......"))");
    for (int u : {unit::RESFILE, unit::SUMFILE}) {
      io_.write(u, R"((/,/,/,/,17X,"*****",5X,"COMPUTATION RESULTS",5X,"*****",/))");
      io_.write(u, "(/,/,5X,20A4)", title);
    }
    io_.write(unit::RESDATA, R"(("** COMPUTATION RESULTS **"))");
    io_.write(unit::RESDATA, "(20A4)", title);
    io_.write(unit::STATFILE, sta::kHeading);
    io_.write(unit::STATFILE, sta::kTitle, title);
    job_.loop.NENVC = 0;
  }

  // Announces an analysis and checks for a stop request.
  bool started(const platform::Layout& layout, int i, int n) {
    progressMessage(job_, layout, {i, n});
    if (!stopRequested(job_)) return true;
    status_ = status::STOPPED;
    closeStepFile();
    return false;
  }

  // The step file of a DOF point, when it is open.
  void closeStepFile() {
    if (KDOFSCR_ != 1) return;
    io_.close(unit::DOFSCR);
    KDOFSCR_ = 0;
  }

  // Under static loading the soil models count one load cycle.  It is
  // stored here, before the parallel pile loops, rather than by every
  // thread that meets a stiff-clay node.
  void staticCycles() {
    if (job_.ctl.KCYCLIC == 1) job_.ctl.NCYCLES = 1.0;
  }

  void skipLines(std::string_view note) {
    for (int u : {unit::RESFILE, unit::SUMFILE, unit::RUNFILE}) io_.write(u, "(5X,A)", {note});
    io_.write(unit::STATFILE, sta::kNotRun);
    io_.write(unit::STATFILE, sta::kNotPerformed);
  }

  void resetEnvelopes() {
    job_.loop.NENVC = 1;
    if (twoD()) sv_.ENVCLR2D(job_);
    else sv_.ENVCLR3D(job_);
  }

  // The vector in the solver's order: in two dimensions the moment about Z
  // moves from position 6 to position 3.
  void toSolverOrder(Vec6& v) const {
    if (twoD()) v(3) = v(6);
  }

  // Load and pile profiles of load case i at the origin.
  bool buildCaseLoad(int i, bool distribute) {
    auto& v = vec_;
    loads::EQLOAD(job_, i, v.PAPP);
    if (job_.loads.LCSPEC(i) == 1) loads::SPECLOAD(job_, i, v.PAPP, v.PPT, v.UPT, v.XPT, v.KPTFLG);
    if (distribute) {
      loads::CASEDIST(job_, i, status_);
      if (status_ != 0) return false;
      loads::CAPXFORM(job_, v.PAPP);
    } else {
      loads::CLRITEMS(job_);
    }
    takeBase(job_.loads.LCSPEC(i) == 1);
    return true;
  }

  bool buildCombLoad(int m) {
    loads::CMBLOAD(job_, m, vec_.PAPP);
    loads::CMBDIST(job_, m, status_);
    if (status_ != 0) return false;
    loads::CAPXFORM(job_, vec_.PAPP);
    takeBase(false);
    return true;
  }

  void takeBase(bool point) {
    PBASE_ = vec_.PAPP;
    toSolverOrder(PBASE_);
    if (point) {
      UPTSAV_ = vec_.UPT;
      toSolverOrder(UPTSAV_);
      if (twoD()) vec_.KPTFLG(3) = vec_.KPTFLG(6);
    }
  }

  // One call of the group solver.
  bool analysisStep(bool isCase, int number) {
    if (isCase) {
      if (!openNamed(job_, rec::EQSTFFILE, unit::EQSTFFILE, platform::Form::Formatted, status_)) return false;
      io_.write(unit::EQSTFFILE, R"(("LOAD CASE : ",I5))", {number});
    }
    status_ = 0;
    std::int32_t second = 0;
    if (twoD()) {
      sv_.SOLVE2D(job_, isCase ? 0 : 1, second, status_, vec_);
      if (isCase) io_.flush(unit::RUNFILE);
    } else {
      sv_.SOLVE3D(job_, isCase ? 0 : 1, second, status_, vec_);
    }
    if (isCase) io_.close(unit::EQSTFFILE);
    if (status_ == 0) return true;
    if (isCase) closeStepFile();
    return false;
  }

  // The prescribed displacements of a point of definition, in the solver's
  // order, for every analysis of the case.
  void pointDisplacements(int i) {
    if (job_.loads.LCSPEC(i) != 1) return;
    for (int k = 1; k <= NDOF_; ++k) vec_.UPT(k) = UPTSAV_(k);
  }

  // The total-load point: the only point of an ordinary case and of a
  // combination, the last point of a stiffness case (announced on the run
  // log, and on the iteration dump when iterDump).
  bool totalLoadPoint(bool isCase, int number, bool iterDump = true) {
    job_.loop.KDOFMODE = 0;
    if (isCase ? !buildCaseLoad(number, true) : !buildCombLoad(number)) return false;
    for (int k = 1; k <= NDOF_; ++k) vec_.PAPP(k) = PBASE_(k);
    if (isCase) pointDisplacements(number);
    if (job_.loop.IPOINT > 1) {
      io_.write(unit::RUNFILE, "(/,5X,A)", {texts::kTotalLoad});
      io_.flush(unit::RUNFILE);
      if (isCase && iterDump) {
        io_.write(unit::ITERDUMP, "(5X,A)", {texts::kTotalLoad});
        io_.flush(unit::ITERDUMP);
      }
    }
    io_.write(unit::STATFILE, sta::kTotalLoad);
    job_.loop.ISUBSTEP = 1;
    return analysisStep(isCase, number);
  }

  void finished(const platform::Layout& progress, const platform::Layout& runLine, int i, int n) {
    progressMessage(job_, progress, {i, n});
    io_.write(unit::RUNFILE, runLine, {i, n});
    io_.flush(unit::RUNFILE);
    auto& t = job_.timing;
    const double now = job_.clock->wallSeconds();
    t.TCASE = (now - t.TRUN) - t.TPREV;
    PHASETIME(job_, 0);
    t.TPREV = now - t.TRUN;
    t.TPARAL = 0;
    t.TSERIAL = 0;
    t.TPRINT = 0;
  }

  bool loadCase(int i) {
    const auto& L = job_.loads;
    auto& loop = job_.loop;
    loop.ICASE = i;
    if (!started(R"(("- ANALYSIS FOR LOAD CASE ",I3,"/",I3," STARTED",/,/))", i, L.NLCASE)) return false;
    loop.ICOMB = 0;
    job_.ctl.KSTFMODE = 0;
    if (i == 1) {
      results::capSummaryHeading(io_);
      io_.write(unit::CAPSUMF, R"((/,/,17X,"*****",5X,"LOAD CASES RESULTS ",5X,"*****"))");
      for (int u : {unit::RESFILE, unit::SUMFILE})
        io_.write(u, R"((/,/,/,/,17X,"*****",5X,"LOAD CASES RESULTS ",5X,"*****"))");
      for (int u : {unit::RESDATA, unit::STATFILE}) io_.write(u, sta::kCasesHeading);
      resetEnvelopes();
    }
    const std::string type = report::LDTYPNAME(L.LCINT(i, 8));
    const std::string_view name = L.LCNAME(i);
    for (int u : {unit::RESFILE, unit::SUMFILE}) {
      io_.write(u, kCaseHeading, {texts::kLoadCase, i, name});
      io_.write(u, R"((5X,"LOAD TYPE : ",A32))", {std::string_view(type)});
    }
    io_.write(unit::RUNFILE, kCaseHeading, {texts::kLoadCase, i, name});
    io_.flush(unit::RUNFILE);
    for (int u : {unit::RESDATA, unit::STATFILE}) io_.write(u, sta::kCase, {i});
    if (model::caseNotAnalysed(job_, i)) {
      skipLines("NOTE: LOAD CASE WILL NOT BE ANALYZED");
      return true;
    }
    io_.write(unit::CAPSUMF, R"((/,5X,"LOAD CASE : ",I5))", {i});
    io_.write(unit::ITERDUMP, R"(("LOAD CASE : ",I5))", {i});
    echo::copyControlOfCase(job_, i);
    staticCycles();
    if (const model::CasePoints points = model::casePoints(job_, i); points.mode != model::CaseMode::Ordinary) {
      if (!stiffnessCase(i, points)) return false;
    } else {
      loop.NPOINTS = 1;
      loop.IPOINT = 1;
      if (!totalLoadPoint(true, i)) return false;
    }
    finished(R"(("- ANALYSIS FOR LOAD CASE ",I3,"/",I3," FINISHED",/,/))",
             R"(("     ANALYSIS FOR LOAD CASE ",I3,"/",I3," FINISHED",/))", i, L.NLCASE);
    if (stopRequested(job_)) {
      status_ = status::STOPPED;
      return false;
    }
    return true;
  }

  // ---- The points of a load case in a foundation-stiffness mode: per-DOF
  // runs (modes 1 to 10) or an estimation by load levels (11 and above),
  // as model::casePoints gives them.

  static std::int32_t integerPart(double v) { return static_cast<std::int32_t>(std::clamp(v, -1e9, 1e9)); }

  bool stiffnessCase(int i, const model::CasePoints& points) {
    auto& loop = job_.loop;
    const int n = job_.ctl.NINCCUR;
    // The case's own list; the places after it read as 0, so a list without
    // parameters never takes those an earlier case left.
    for (int k = 1; k <= model::cap::NINC; ++k) loop.FACPT(k) = k <= n ? job_.loads.LCINC(i, k) : 0.0;
    NLEV_ = points.levels;
    const bool perDof = points.mode == model::CaseMode::PerDof;
    loop.NPOINTS = points.points;
    if (!buildCaseLoad(i, false)) return false;
    return perDof ? perDofCase(i) : estimationCase(i);
  }

  // Points 1 to NDOF load one degree of freedom each, level by level; the
  // last point is the total load.
  bool perDofCase(int i) {
    auto& loop = job_.loop;
    for (int u : {unit::RESFILE, unit::SUMFILE}) io_.write(u, R"((/,/,5X,"* PILE CAP FLEXIBILITY ESTIMATION *"))");
    for (int u : {unit::RESDATA, unit::RUNFILE}) io_.write(u, R"((5X,"* PILE CAP FLEXIBILITY ESTIMATION *"))");
    io_.flush(unit::RUNFILE);
    // The flexibility columns of this case alone: a file left connected by
    // an earlier case (whose summary was not asked for) starts anew.
    io_.close(unit::FLEXSCR);
    if (!openNamed(job_, rec::FLEXSCR, unit::FLEXSCR, platform::Form::Formatted, status_)) return false;
    io_.truncate(unit::FLEXSCR);
    for (int d = 1; d <= NDOF_; ++d) {
      loop.IPOINT = d;
      loop.KDOFMODE = 0;
      loads::CLRITEMS(job_);
      loop.KDOFMODE = 2;
      std::int32_t skip = 0;
      sv_.DOFHEAD(job_, d, NLEV_, PBASE_, skip);
      if (skip == 1) continue;
      if (!openNamed(job_, rec::DOFSCR, unit::DOFSCR, platform::Form::Formatted, status_)) return false;
      io_.truncate(unit::DOFSCR);
      KDOFSCR_ = 1;
      for (int k = 1; k <= NLEV_; ++k) {
        loop.ISUBSTEP = k;
        for (int m = 1; m <= NDOF_; ++m) vec_.PAPP(m) = 0.0;
        vec_.PAPP(d) = loop.FACPT(k) * PBASE_(d);
        pointDisplacements(i);
        io_.write(unit::RUNFILE, "(5X,A,I5,A,I5)", {texts::kDof, d, texts::kDofPoint, k});
        io_.flush(unit::RUNFILE);
        io_.write(unit::STATFILE, sta::kDofLevel, {d, k});
        if (!analysisStep(true, i)) return false;
      }
      sv_.FNDSTFTAB(job_, loop.KDOFMODE, d, NLEV_, KDOFSCR_, status_);
      if (status_ != 0) return false;
    }
    loop.IPOINT = NDOF_ + 1;
    sv_.STFSUM(job_, job_.loads.LCINT(i, 10), job_.loads.LCINT(i, 11), NLEV_, status_);
    if (status_ != 0) return false;
    return totalLoadPoint(true, i);
  }

  // The twelve parameters that close the factor list of an estimation,
  // after its NLEV levels.
  struct EstimationParameters {
    std::int32_t basis = 0;  // KESTBAS: 0 the total applied load, 1 a target deflection
    int dof = 0;             // the target's degree of freedom in the solver's order
    double target = 0.0;     // the target deflection of that degree of freedom
    double tolerance = 0.0;  // of the search (parameter 9)
    int trials = 1;          // of the search, at least 1 (parameter 10)
    std::int32_t axial = 0;  // KESTAXL: 1 with the axial load (parameter 11 above 0)
    // The level's (or a trial's) load scales the target's component alone:
    // KESTSCL (parameter 12, with a basis other than 0) not 0 and a target
    // of the job's degrees of freedom.
    bool oneComponent = false;
  };

  // Parameter k (1 to 12) of the list F: parameters 3 to 8 are the targets
  // of X, Y, Z and of the rotations about X, Y, Z; the third degree of
  // freedom of a two-dimensional job is the rotation about Z.
  EstimationParameters estimationParameters(const Table<double, model::cap::NINC>& F) const {
    const int n = NLEV_;
    auto parameter = [&](int k) { return F(n + k); };
    EstimationParameters e;
    e.basis = integerPart(parameter(1));
    e.dof = integerPart(parameter(2));
    if (twoD() && e.dof == 6) e.dof = 3;
    e.target = e.dof >= 1 && e.dof <= 6 ? parameter(twoD() && e.dof == 3 ? 8 : 2 + e.dof) : 0.0;
    e.tolerance = e.basis == 1 ? parameter(9) : 1.0;
    e.trials = e.basis == 1 ? std::max(integerPart(parameter(10)), 1) : 1;
    e.axial = parameter(11) > 0.0 ? 1 : 0;
    const std::int32_t scale = e.basis != 0 ? integerPart(parameter(12)) : 0;
    e.oneComponent = scale != 0 && e.dof >= 1 && e.dof <= NDOF_;
    return e;
  }

  // The load times a factor: every component, or the target's alone.
  void scaleLoad(Vec6& v, const EstimationParameters& e, double factor) const {
    if (e.oneComponent) {
      v(e.dof) *= factor;
      return;
    }
    for (int k = 1; k <= NDOF_; ++k) v(k) *= factor;
  }

  // Points 1 to NLEV: one analysis per load level, or the trials of a
  // target search; after each level its foundation matrix.  The last point
  // is the total load.
  bool estimationCase(int i) {
    auto& loop = job_.loop;
    auto& g = job_.grp;
    const auto& F = loop.FACPT;
    const int n = NLEV_;
    const EstimationParameters e = estimationParameters(F);
    io_.write(unit::STFDUMP, R"((5X,"LOAD CASE=",I5,5X,"NPOINTS=",I5))", {i, loop.NPOINTS - 1});
    // The first trial of the case, with which every later level starts, so
    // that its first trial analyses the full level load.  Until a trial of
    // the case is kept it is the unloaded foundation at rest (factor 0,
    // deflection 0): a trial of an earlier case is not this case's.
    ESTFIRST_ = {};
    for (int p = 1; p <= loop.NPOINTS; ++p) {
      loop.IPOINT = p;
      loop.KDOFMODE = 0;
      if (p == loop.NPOINTS) {
        g.KESTMODE = 0;
        return totalLoadPoint(true, i, false);
      }
      if (!buildCaseLoad(i, true)) return false;
      if (p == 1) {
        g.KESTMODE = 0;
        sv_.STFBANNER(job_, e.basis);
      }
      g.KESTMODE = 1;
      const int NSUBST = e.trials;
      g.ESTTOL = e.tolerance;
      pairs_.clear();
      if (p > 1) pairs_.push_back(ESTFIRST_);
      g.IDOFTARG = e.dof;
      double ESTFAC = F(p);
      g.DEFTARG = e.dof >= 1 && e.dof <= 6 ? e.target * ESTFAC : 0.0;
      // The level's load.
      scaleLoad(PBASE_, e, ESTFAC);
      io_.write(unit::RUNFILE, R"((/,5X,A,A,I4,"/",I4," FACTOR : ",F12.5))",
                {texts::kEstimation, texts::kEstimationPoint, p, loop.NPOINTS - 1, ESTFAC});
      io_.flush(unit::RUNFILE);
      io_.write(unit::STATFILE, sta::kEstimationLevel, {p, loop.NPOINTS - 1, ESTFAC});
      io_.write(unit::RESFILE, R"((/,4X,"   N:",I5,"  FACTOR :",F10.4))", {p, F(p)});
      for (int s = 1; s <= NSUBST; ++s) {
        loop.ISUBSTEP = s;
        const auto NESTPR = static_cast<std::int32_t>(pairs_.size());
        // A trial of the search: the level's load, times the factor that
        // the trials so far point to once there are two of them.
        for (int k = 1; k <= NDOF_; ++k) vec_.PAPP(k) = PBASE_(k);
        if (e.basis == 1 && NESTPR == 1) {
          ESTFAC = 1.0;
        } else if (e.basis == 1) {
          ESTFAC = sv_.TGTFACTOR(pairs_, g.DEFTARG);
          scaleLoad(vec_.PAPP, e, ESTFAC);
        }
        // The factor of the trial in F12.5; an extrapolated one that the
        // field cannot show, in the exponent form of the print rule.
        const std::string factor = report::fixedField(12, 5, ESTFAC);
        if (e.basis == 1) {
          io_.write(unit::RUNFILE, R"((/,5X,A,A,I5," FACTOR : ",A12))",
                    {texts::kEstimation, texts::kEstimationTrial, NESTPR, std::string_view(factor)});
          io_.write(unit::RUNFILE, R"((/,5X,"LOAD : ",6E13.5))",
                    {vec_.PAPP(1), vec_.PAPP(2), vec_.PAPP(3), vec_.PAPP(4), vec_.PAPP(5), vec_.PAPP(6)});
          io_.flush(unit::RUNFILE);
          io_.write(unit::ITERDUMP, R"((5X,A,A,I5," FACTOR : ",A12))",
                    {texts::kEstimation, texts::kEstimationTrial, NESTPR, std::string_view(factor)});
          io_.flush(unit::ITERDUMP);
        }
        io_.write(unit::STATFILE, sta::kEstimationTrial, {NESTPR, std::string_view(factor)});
        // A level of one analysis has no search: the solver's target test
        // lets it through to its stiffness pass whatever the basis.
        g.KESTATE = NSUBST <= 1 ? model::Kestate::LoadBasis
                                : (s < NSUBST ? model::Kestate::AnotherTrial : model::Kestate::LastTrial);
        pointDisplacements(i);
        if (!analysisStep(true, i)) return false;
        // Finished, or the last allowed trial: no further pair.
        if (g.KESTATE <= model::Kestate::Finished || s == NSUBST) break;
        const stiffness::EstimationPair trial{ESTFAC, g.DEFCOMP};
        if (pairs_.empty()) ESTFIRST_ = trial;
        pairs_.push_back(trial);
      }
      if (g.KESTATE < model::Kestate::Finished) {
        io_.write(unit::RESDATA, R"((4X,"   -1","   N:",I5,"  FACTOR :",F10.4))", {p, F(p)});
        continue;
      }
      if (!openNamed(job_, rec::EQSTFFILE, unit::EQSTFFILE, platform::Form::Formatted, status_)) return false;
      sv_.RDEQVSTF(job_, status_);
      io_.close(unit::EQSTFFILE);
      if (status_ != 0) return false;
      io_.write(unit::STFDUMP, R"((5X,"POINT=",I5))", {p});
      Table<double, 36> K;
      K.fill(0.0);
      sv_.CAPTSTF(job_, status_, e.axial, n, p, F(p), vec_.PORIG, vec_.UORIG, K);
      if (status_ != 0) return false;
    }
    return true;
  }

  bool combination(int m) {
    const auto& L = job_.loads;
    auto& loop = job_.loop;
    loop.ICASE = m;
    if (!started(R"(("- ANALYSIS FOR LOAD COMB. ",I3,"/",I3," STARTED",/,/))", m, L.NLCOMB)) return false;
    loop.ICOMB = m;
    job_.ctl.KSTFMODE = 0;
    if (m == 1) {
      io_.write(unit::CAPSUMF, R"((/,/,17X,"*****",5X,"LOAD COMBINATIONS RESULTS ",5X,"*****"))");
      for (int u : {unit::RESFILE, unit::SUMFILE})
        io_.write(u, R"((/,/,/,/,17X,"*****",5X,"LOAD COMBINATIONS RESULTS ",5X,"*****"))");
      for (int u : {unit::RESDATA, unit::STATFILE}) io_.write(u, sta::kCombinationsHeading);
      resetEnvelopes();
    }
    const std::string_view name = L.CMNAME(m);
    for (int u : {unit::RESFILE, unit::SUMFILE, unit::RUNFILE})
      io_.write(u, kCombHeading, {texts::kLoadComb, m, name});
    io_.flush(unit::RUNFILE);
    for (int u : {unit::RESDATA, unit::STATFILE}) io_.write(u, sta::kCombination, {m});
    if (model::combNotAnalysed(job_, m)) {
      skipLines("NOTE: LOAD COMB WILL NOT BE ANALYZED");
      return true;
    }
    io_.write(unit::CAPSUMF, R"((/,5X,"LOAD COMB : ",I5))", {m});
    echo::copyControlOfComb(job_, m);
    staticCycles();
    loop.NPOINTS = 1;
    if (!buildCombLoad(m)) return false;
    loop.IPOINT = 1;
    if (!totalLoadPoint(false, m)) return false;
    finished(R"(("- ANALYSIS FOR LOAD COMB. ",I3,"/",I3," FINISHED",/,/))",
             R"(("     ANALYSIS FOR LOAD COMB. ",I3,"/",I3," FINISHED",/))", m, L.NLCOMB);
    if (stopRequested(job_)) {
      status_ = status::STOPPED;
      return false;
    }
    return true;
  }

  void envelopes(std::int32_t kind) {
    if (twoD()) {
      sv_.ENVEWR2D(job_, kind, 1, status_);
      sv_.ENVEWR2D(job_, kind, 2, status_);
    } else {
      sv_.ENVEWR(job_, kind, 1, status_);
      sv_.ENVEWR(job_, kind, 2, status_);
    }
  }

  // The listing of requested p-y curves and the graphics file records.
  void endOutput(std::int32_t& curveflag) {
    auto& o = job_.opt;
    o.KPYPRINT = curveflag;
    if (o.KPYPRINT != 0) {
      io_.write(unit::ECHOFILE, R"((/,/,/,/,/,5X,"* TABLE N *   PRINTED P-Y CURVES"))");
      sv_.PYPRINT(job_, status_);
    }
    if (o.IGRAF == 1) {
      const int NPILES = job_.piles.NPILES;
      if (o.IGRAFBIN == 0) {
        io_.write(unit::GRAFFILE, "(3I10)", {NPILES, o.KANALYS, o.IUNITS});
      } else {
        platform::BinaryRecord r;
        r.add(NPILES).add(o.KANALYS).add(o.IUNITS);
        io_.writeRecord(unit::GRAFFILE, r);
      }
      if (NPILES <= 0) {
        o.KPYPRINT = 0;
      } else {
        o.KPYPRINT = 1;
        for (int p = 1; p <= NPILES; ++p) {
          sv_.PLTGEOM(job_, p, status_);
          sv_.PYPLOT(job_, p, status_);
          sv_.AXRESP(job_, p, status_);
          if (o.KANALYS == 3) sv_.TORRESP(job_, p, status_);
        }
      }
    }
    if (o.KPYPRINT == 1) o.KPYPRINT = 0;
  }

  model::Job& job_;
  platform::FileUnits& io_;
  std::int32_t& status_;
  AnalysisServices& sv_;
  const int NDOF_;
  AnalysisVectors vec_;
  Vec6 PBASE_;
  Vec6 UPTSAV_;
  // A stiffness case: its number of load levels, whether the step file of
  // a DOF point is open, and the trials of the current level's target
  // search (the factors ascending but for the newest).
  int NLEV_ = 0;
  std::int32_t KDOFSCR_ = 0;
  std::vector<stiffness::EstimationPair> pairs_;
  stiffness::EstimationPair ESTFIRST_;
};

}  // namespace

void CASELOOP(model::Job& job, std::int32_t& curveflag, std::int32_t& status, AnalysisServices& services) {
  Loop loop(job, status, services);
  loop.run(curveflag);
}

}  // namespace quorl::control
