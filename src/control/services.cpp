#include "control/services.hpp"

#include "group/solve2d.hpp"
#include "group/solve3d.hpp"
#include "model/data_error.hpp"
#include "model/status_codes.hpp"
#include "report/text.hpp"
#include "results/result_writer.hpp"
#include "soil/py_print.hpp"

namespace quorl::control {
namespace {

// Until the group solver and the graphics file are part of the engine, an
// analysis that needs them ends the run with a status that says so, rather
// than completing without results.
void notAvailable(model::Job& job, std::int32_t& status, const char* what) {
  if (status != 0) return;
  status = status::NOT_AVAILABLE;
  job.faultDetail = {std::string("    ") + what};
}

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

class EngineServices final : public AnalysisServices {
 public:
  void SOLVE2D(model::Job& job, std::int32_t kind, std::int32_t& pyflag, std::int32_t& status,
               AnalysisVectors& v) override {
    if (!everyPileHasAxialCurve(job, status)) return;
    // The vectors in the solver's order: X, Y and the rotation Z in
    // positions 1 to 3.
    group::Analysis2D a;
    for (int k = 1; k <= 3; ++k) {
      a.Papp(k) = v.PAPP(k);
      a.Ppt(k) = v.PPT(k);
      a.Upt(k) = v.UPT(k);
      a.flags(k) = v.KPTFLG(k);
      a.Pout(k) = v.PORIG(k);
      a.Uout(k) = v.UORIG(k);
    }
    a.Xpt(1) = v.XPT(1);
    a.Xpt(2) = v.XPT(2);
    // The pile tables go to the result writer of these services.
    struct Writer final : group::PileTableWriter {
      explicit Writer(AnalysisServices& s) : sv(s) {}
      void ENVEWR2D(model::Job& j, std::int32_t kind, std::int32_t env, std::int32_t& st) override {
        sv.ENVEWR2D(j, kind, env, st);
      }
      AnalysisServices& sv;
    } writer(*this);
    group::SOLVE2D(job, kind, pyflag, status, a, writer);
    for (int k = 1; k <= 3; ++k) {
      v.PORIG(k) = a.Pout(k);
      v.UORIG(k) = a.Uout(k);
    }
  }
  void SOLVE3D(model::Job& job, std::int32_t kind, std::int32_t&, std::int32_t& status, AnalysisVectors& v) override {
    // A flexible cap is analysed as a plate, which this engine does not
    // provide yet.
    if (job.opt.IFLEXCAP > 0) {
      notAvailable(job, status, "THE FLEXIBLE-CAP PLATE ANALYSIS");
      return;
    }
    if (!everyPileHasAxialCurve(job, status)) return;
    group::Analysis3D a;
    for (int k = 1; k <= 6; ++k) {
      a.Papp(k) = v.PAPP(k);
      a.Ppt(k) = v.PPT(k);
      a.Upt(k) = v.UPT(k);
      a.flags(k) = v.KPTFLG(k);
      a.Pout(k) = v.PORIG(k);
      a.Uout(k) = v.UORIG(k);
    }
    for (int k = 1; k <= 3; ++k) a.Xpt(k) = v.XPT(k);
    struct Writer final : group::ResultTableWriter {
      explicit Writer(AnalysisServices& s) : sv(s) {}
      void ENVEWR(model::Job& j, std::int32_t kind, std::int32_t env, std::int32_t& st) override {
        sv.ENVEWR(j, kind, env, st);
      }
      AnalysisServices& sv;
    } writer(*this);
    group::SOLVE3D(job, kind, status, a, writer);
    for (int k = 1; k <= 6; ++k) {
      v.PAPP(k) = a.Papp(k);
      v.PORIG(k) = a.Pout(k);
      v.UORIG(k) = a.Uout(k);
    }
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
  void PYPRINT(model::Job& job, std::int32_t& status) override { soil::PYPRINT(job, status); }
  void PLTGEOM(model::Job& job, std::int32_t, std::int32_t& status) override {
    notAvailable(job, status, "THE GRAPHICS FILE RECORDS");
  }
  void PYPLOT(model::Job& job, std::int32_t, std::int32_t& status) override {
    notAvailable(job, status, "THE GRAPHICS FILE RECORDS");
  }
  void AXRESP(model::Job& job, std::int32_t, std::int32_t& status) override {
    notAvailable(job, status, "THE GRAPHICS FILE RECORDS");
  }
  void TORRESP(model::Job& job, std::int32_t, std::int32_t& status) override {
    notAvailable(job, status, "THE GRAPHICS FILE RECORDS");
  }
};

}  // namespace

AnalysisServices& engineServices() {
  static EngineServices services;  // holds no state
  return services;
}

}  // namespace quorl::control
