// What the load steps of one analysis write is bounded.  The records of
// every step and iteration (the run log's trace and the iteration dump of
// a rigid cap; the tables of the plate listing, the step data, the log and
// the trace of a flexible cap's plate run) grow with the steps and the
// iterations the analysis takes, which only the run knows: an increment of
// 1E-4 on a plate of a few dozen nodes would write gigabytes.  So once the
// records of an analysis reach kStepRecordBytes, its later iterations and
// steps write none of them; a note on each report says where they stop,
// and the records that close the analysis (its results, its warnings, the
// tables of the last converged step of a plate) are written as always.
#pragma once

#include <cstdint>

namespace quorl::model {

inline constexpr std::uint64_t kStepRecordBytes = 100'000'000;
inline constexpr std::int32_t kStepRecordMegabytes = static_cast<std::int32_t>(kStepRecordBytes / 1'000'000);

// The count of one analysis against the bound: `written` is what the files
// of its step records hold in all (the sum of FileUnits::written of their
// units), taken at the start and at every check.
class StepRecordBudget {
 public:
  void start(std::uint64_t written) {
    start_ = written;
    ended_ = false;
  }

  // True once, at the first check at which the records written since the
  // start have reached the bound: the caller writes its note then.  From
  // then on ended() holds.
  bool endsAt(std::uint64_t written) {
    if (ended_ || written - start_ < kStepRecordBytes) return false;
    ended_ = true;
    return true;
  }

  bool ended() const { return ended_; }

 private:
  std::uint64_t start_ = 0;
  bool ended_ = false;
};

}  // namespace quorl::model
