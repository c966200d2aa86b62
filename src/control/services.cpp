#include "control/services.hpp"

#include "model/status_codes.hpp"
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

class EngineServices final : public AnalysisServices {
 public:
  void SOLVE2D(model::Job& job, std::int32_t, std::int32_t&, std::int32_t& status, AnalysisVectors&) override {
    notAvailable(job, status, "THE TWO-DIMENSIONAL GROUP SOLVER");
  }
  void SOLVE3D(model::Job& job, std::int32_t, std::int32_t&, std::int32_t& status, AnalysisVectors&) override {
    notAvailable(job, status, "THE THREE-DIMENSIONAL GROUP SOLVER");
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
