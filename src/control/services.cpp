#include "control/services.hpp"

#include <string>
#include <utility>
#include <vector>

#include "group/embedded_cap.hpp"
#include "group/solve2d.hpp"
#include "group/solve3d.hpp"
#include "model/analysis_plan.hpp"
#include "model/data_error.hpp"
#include "model/status_codes.hpp"
#include "plate/capflex.hpp"
#include "report/text.hpp"
#include "results/result_writer.hpp"
#include "pile/spring_records.hpp"
#include "soil/py_plot.hpp"
#include "soil/py_print.hpp"
#include "stiffness/captstf.hpp"
#include "stiffness/flexibility.hpp"
#include "stiffness/springs.hpp"

namespace quorl::control {
namespace {

// A pile without an input axial curve takes the generated curve of its
// property, which needs soil layers: without them it has none.
bool everyPileHasAxialCurve(model::Job& job, std::int32_t& status) {
  for (int p = 1; p <= job.piles.NPILES; ++p)
    if (job.piles.KAXCURV(p) == 0) {
      model::dataError(job, status, "PILE " + report::num(p) + " HAS NO LOAD-SETTLEMENT CURVE",
                       "TABLE D: NO INPUT CURVE IS NAMED AND NO SOIL LAYERS ARE GIVEN TO GENERATE ONE");
      return false;
    }
  return true;
}

// The end-of-run curve output into the run's status word, the one place
// its routines' statuses enter it: the word keeps the run's first code and
// the fault detail that code's reason, so a routine that fails after an
// earlier code leaves both as they were; each routine runs whatever the
// word holds.
template <class Routine>
void keepFirst(model::Job& job, std::int32_t& status, Routine&& routine) {
  if (status == 0) {
    status = routine();
    return;
  }
  std::vector<std::string> reason = std::move(job.faultDetail);
  static_cast<void>(routine());
  job.faultDetail = std::move(reason);
}

// The vectors of the analysis in the solver's form: ndof components (two
// dimensions: X, Y and the rotation Z in positions 1 to 3) and the point's
// nx coordinates.
template <class Analysis>
void takeVectors(const AnalysisVectors& v, Analysis& a, int ndof, int nx) {
  for (int k = 1; k <= ndof; ++k) {
    a.Papp(k) = v.PAPP(k);
    a.Ppt(k) = v.PPT(k);
    a.Upt(k) = v.UPT(k);
    a.flags(k) = v.KPTFLG(k);
    a.Pout(k) = v.PORIG(k);
    a.Uout(k) = v.UORIG(k);
  }
  for (int k = 1; k <= nx; ++k) a.Xpt(k) = v.XPT(k);
}

// What the solver returns of the analysis: the loads and the displacement
// at the origin of a stiffness-estimation trial.
template <class Analysis>
void giveVectors(const Analysis& a, AnalysisVectors& v, int ndof) {
  for (int k = 1; k <= ndof; ++k) {
    v.PORIG(k) = a.Pout(k);
    v.UORIG(k) = a.Uout(k);
  }
}

class EngineServices final : public AnalysisServices {
 public:
  void SOLVE2D(model::Job& job, std::int32_t kind, std::int32_t&, std::int32_t& status,
               AnalysisVectors& v) override {
    if (!everyPileHasAxialCurve(job, status)) return;
    // A status already set runs nothing.
    if (status != 0) return;
    group::Analysis2D a;
    takeVectors(v, a, 3, 2);
    const group::AnalysisEnd end = group::SOLVE2D(group::Solution(job), kind, group::resultStageOf(job), a);
    // The loop's status word takes the status the analysis came to here
    // alone.
    status = end.status;
    // The pile tables of an analysis whose piles recorded their results;
    // an analysis of a load case or combination whose pile tables were
    // written counts in the envelopes.
    if (end.recorded) {
      ENVEWR2D(job, 0, 0, status);
      if (status == 0 && job.loop.KDOFMODE == 0) job.loop.NENVC += 1;
    }
    giveVectors(a, v, 3);
  }
  void SOLVE3D(model::Job& job, std::int32_t kind, std::int32_t&, std::int32_t& status, AnalysisVectors& v) override {
    // A flexible cap is analysed as a plate on the piles: no rigid-cap
    // solution, table, status line or envelope (deck generation alone, with
    // IFLEXCAP 2, solves no pile).
    if (const model::CapAnalysis cap = model::capAnalysis(job); cap != model::CapAnalysis::Rigid) {
      if (cap == model::CapAnalysis::Plate && !everyPileHasAxialCurve(job, status)) return;
      plate::CAPFLEX(job, v.PAPP, status);
      return;
    }
    if (!everyPileHasAxialCurve(job, status)) return;
    // The virtual pile of a cap on soil springs: its rows follow from the
    // input alone.
    // A status already set runs nothing.
    if (status != 0) return;
    status = group::prepareCapSprings(job);
    if (status != 0) return;
    group::Analysis3D a;
    takeVectors(v, a, 6, 3);
    const group::AnalysisEnd end = group::SOLVE3D(group::Solution(job), kind, group::resultStageOf(job), a);
    // The loop's status word takes the status the analysis came to here
    // alone.
    status = end.status;
    // The pile tables of an analysis whose piles recorded their results,
    // which then counts in the envelopes.
    if (end.recorded) {
      ENVEWR(job, 0, 0, status);
      if (status == 0) job.loop.NENVC += 1;
    }
    giveVectors(a, v, 6);
    for (int k = 1; k <= 6; ++k) v.PAPP(k) = a.Papp(k);
  }
  // The envelope reset and the envelope tables of the result writer.
  void ENVCLR2D(model::Job& job) override { results::ENVCLR2D(job); }
  void ENVCLR3D(model::Job& job) override { results::ENVCLR3D(job); }
  void ENVEWR2D(model::Job& job, std::int32_t kind, std::int32_t env, std::int32_t& status) override {
    results::ENVEWR2D(job, job.io, kind, env, status);
  }
  void ENVEWR(model::Job& job, std::int32_t kind, std::int32_t env, std::int32_t& status) override {
    results::ENVEWR(job, job.io, kind, env, status);
  }
  // The foundation stiffness estimation.
  void STFBANNER(model::Job& job, std::int32_t basis) override { stiffness::STFBANNER(job, basis); }
  void DOFHEAD(model::Job& job, std::int32_t d, std::int32_t NLEV, const Vec6& P, std::int32_t& skip) override {
    stiffness::DOFHEAD(job, d, NLEV, P, skip);
  }
  void FNDSTFTAB(model::Job& job, std::int32_t mode, std::int32_t d, std::int32_t NLEV, std::int32_t& flag,
                 std::int32_t& status) override {
    stiffness::FNDSTFTAB(job, mode, d, NLEV, flag, status);
  }
  void STFSUM(model::Job& job, std::int32_t KSTFSUM, std::int32_t KSTFDIAG, std::int32_t NLEV,
              std::int32_t& status) override {
    stiffness::STFSUM(job, KSTFSUM, KSTFDIAG, NLEV, status);
  }
  double TGTFACTOR(std::span<stiffness::EstimationPair> pairs, double DEFTARG) override {
    return stiffness::TGTFACTOR(pairs, DEFTARG);
  }
  void RDEQVSTF(model::Job& job, std::int32_t& status) override { stiffness::RDEQVSTF(job, status); }
  void CAPTSTF(model::Job& job, std::int32_t& status, std::int32_t KAXLOAD, std::int32_t NLEV, std::int32_t point,
               double factor, const Vec6& load, const Vec6& displacement, Table<double, 36>& matrix) override {
    stiffness::CAPTSTF(job, status, KAXLOAD, NLEV, point, factor, load, displacement, matrix);
  }
  void PYPRINT(model::Job& job, std::int32_t& status) override {
    keepFirst(job, status, [&] { return soil::PYPRINT(job); });
  }
  // The graphics file: geometry, p-y, axial and torsional blocks of pile p.
  void PLTGEOM(model::Job& job, std::int32_t p, std::int32_t& status) override {
    keepFirst(job, status, [&] { return soil::PLTGEOM(job, p); });
  }
  void PYPLOT(model::Job& job, std::int32_t p, std::int32_t& status) override {
    keepFirst(job, status, [&] { return soil::PYPLOT(job, p); });
  }
  void AXRESP(model::Job& job, std::int32_t p, std::int32_t& status) override {
    keepFirst(job, status, [&] { return pile::AXRESP(job, p); });
  }
  void TORRESP(model::Job& job, std::int32_t p, std::int32_t& status) override {
    keepFirst(job, status, [&] { return pile::TORRESP(job, p); });
  }
};

}  // namespace

AnalysisServices& engineServices() {
  static EngineServices services;  // holds no state
  return services;
}

}  // namespace quorl::control
