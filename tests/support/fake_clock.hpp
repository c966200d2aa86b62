// A clock with readings chosen by the test.
#pragma once

#include <vector>

#include "platform/clock.hpp"

namespace quorl::test {

// Replays the given wall readings in order, then repeats the last one, while the local time stays
// fixed and its reads are counted.
class FakeClock : public platform::Clock {
 public:
  FakeClock(std::vector<double> readings, platform::LocalTime now) : readings_(std::move(readings)), now_(now) {}

  double wallSeconds() override {
    if (next_ < readings_.size()) return readings_[next_++];
    // With readings {0.0}, the first call moves next_ to 1 and later calls end here.
    return readings_.empty() ? 0.0 : readings_.back();
  }
  platform::LocalTime localTime() override {
    ++dateReads_;
    return now_;
  }
  int dateReads() const { return dateReads_; }

 private:
  std::vector<double> readings_;
  std::size_t next_ = 0;
  platform::LocalTime now_;
  int dateReads_ = 0;
};

}  // namespace quorl::test
