#include <atomic>

#include "control/iquorl.h"
#include "control/run.hpp"
#include "model/status_codes.hpp"
#include "platform/clock.hpp"

namespace {

// One job at a time per process: the job's files live on fixed unit
// numbers in the working directory.
std::atomic<bool> g_running{false};

}  // namespace

extern "C" QUORL_EXPORT int32_t QUORL_CALL IQUORL(int32_t n) {
  if (n != 2) return quorl::status::BAD_ARGUMENT;
  bool idle = false;
  if (!g_running.compare_exchange_strong(idle, true)) return quorl::status::BUSY;
  const int32_t ISTAT = quorl::control::runJob(quorl::platform::systemClock());
  g_running.store(false);
  return ISTAT;
}
