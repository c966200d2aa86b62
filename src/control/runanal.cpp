#include <omp.h>

#include <exception>
#include <memory>
#include <new>

#include "control/caseloop.hpp"
#include "echo/echo.hpp"
#include "control/run.hpp"
#include "input/readinp.hpp"
#include "model/status_codes.hpp"
#include "model/table_names.hpp"

namespace quorl::control {
namespace {

// Runs one stage; a fault of the program inside it (a table index out of
// range, a malformed layout) ends the run with the internal-error status
// instead of escaping the export.
template <class Stage>
void guarded(model::Job& job, std::int32_t& status, Stage&& stage) {
  try {
    stage();
  } catch (const std::exception& e) {
    status = status::INTERNAL;
    job.faultDetail.assign(1, "    " + model::faultText(job, e));
  } catch (...) {
    status = status::INTERNAL;
    job.faultDetail.assign(1, "    unknown fault");
  }
}

}  // namespace

void RUNANAL(model::Job& job, std::int32_t& status) {
  auto& t = job.timing;
  status = 0;
  t.TCASE = job.clock->wallSeconds();
  t.TRUN = job.clock->wallSeconds();
  t.TPREV = 0;
  t.TPARAL = 0;
  t.TSERIAL = 0;
  t.TPRINT = 0;

  // After each stage a failed write of an output file ends the run.
  guarded(job, status, [&] { OPENFILES(job, status); });
  if (status == 0) endOnFailedOutputs(job, status);
  if (status == 0) guarded(job, status, [&] { input::READINP(job, status); });
  if (status == 0) endOnFailedOutputs(job, status);

  t.NPROCS = omp_get_max_threads();
  t.NTHUSED = 1;
  t.NTHMAX = 1;

  if (status == 0) guarded(job, status, [&] { echo::ECHOINP(job, status); });
  if (status == 0) endOnFailedOutputs(job, status);

  if (status == 0) {
    // The p-y print switch rests at 0 while the analyses run; the end output
    // of the loop restores it.
    std::int32_t curveflag = job.opt.KPYPRINT;
    job.opt.KPYPRINT = 0;
    guarded(job, status, [&] { CASELOOP(job, curveflag, status, engineServices()); });
  }

  t.TRUN = job.clock->wallSeconds() - t.TRUN;
  guarded(job, status, [&] { ENDRUN(job, status); });
  job.io.closeAll();
}

std::int32_t runJob(platform::Clock& clock) {
  std::int32_t ISTAT = 0;
  try {
    auto job = std::make_unique<model::Job>(clock);
    RUNANAL(*job, ISTAT);
  } catch (...) {
    ISTAT = status::INTERNAL;
  }
  return ISTAT;
}

}  // namespace quorl::control
