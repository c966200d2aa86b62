#include "control/services.hpp"

#include "model/status_codes.hpp"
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

class EngineServices final : public AnalysisServices {
 public:
  void SOLVE2D(model::Job& job, std::int32_t, std::int32_t&, std::int32_t& status, AnalysisVectors&) override {
    notAvailable(job, status, "THE TWO-DIMENSIONAL GROUP SOLVER");
  }
  void SOLVE3D(model::Job& job, std::int32_t, std::int32_t&, std::int32_t& status, AnalysisVectors&) override {
    notAvailable(job, status, "THE THREE-DIMENSIONAL GROUP SOLVER");
  }
  // The envelope reset: the cap envelopes and those of every pile to 0.
  void ENVCLR2D(model::Job& job) override { job.results.resetEnvelopes(job.piles.NPILES); }
  void ENVCLR3D(model::Job& job) override { job.results.resetEnvelopes(job.piles.NPILES); }
  // An envelope is written only after analyses were folded into it, and
  // without the solver no analysis reaches that point.
  void ENVEWR2D(model::Job&, std::int32_t, std::int32_t) override {}
  void ENVEWR(model::Job&, std::int32_t, std::int32_t) override {}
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
