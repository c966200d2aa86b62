// Wall clock and local date and time.
//
// The run driver reads both through this interface so that the timing
// report and the date header can be tested with a clock of known readings.
#pragma once

namespace quorl::platform {

struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary fixed origin.
  virtual double wallSeconds() = 0;
  virtual LocalTime localTime() = 0;
};

// The system's clocks: the OpenMP wall clock and the local calendar time.
// The object holds no state.
Clock& systemClock();

}  // namespace quorl::platform
