/*
 * Hands every caller one shared clock, built on the first systemClock call, that reads the system
 * afresh each time.
 */
#include "platform/clock.hpp"

#include <omp.h>

#include <ctime>

namespace quorl::platform {
namespace {

class SystemClock final : public Clock {
 public:
  double wallSeconds() override { return omp_get_wtime(); }
  LocalTime localTime() override {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
};

}  // namespace

Clock& systemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace quorl::platform
