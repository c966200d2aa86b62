// What the load steps of a job write is bounded.  The records of every
// step and iteration (the run log's trace and the iteration dump of a rigid
// cap; the tables of the plate listing, the step data, the log and the
// trace of a flexible cap's plate runs) grow with the steps and the
// iterations the analyses take, which only the run knows: an increment of
// 1E-4 on a plate of a few dozen nodes would write gigabytes, and a
// stiffness case makes one analysis per degree of freedom and load level
// (151 of them with 25 levels in three dimensions).  So the bound holds for
// the whole job, however many analyses it makes: once the records of all
// its analyses together reach kStepRecordBytes, no later iteration or step
// of the job writes them; a note says where they stop, and the records
// that close an analysis (its results, its warnings, the tables of the
// last converged step of a plate) are written as always.
#pragma once

#include <cstdint>

namespace quorl::model {

inline constexpr std::uint64_t kStepRecordBytes = 100'000'000;

// The count of a job's step records against their bound.  One object
// serves the whole job: every analysis (every plate run) starts its count
// with start(), from what the files of its step records hold then (the sum
// of FileUnits::written of their units), and every later look at those
// files adds what they have grown since the last one.  Whatever else is
// written to those files in between (warnings between the iterations)
// counts as well; what is written between two analyses does not.
class StepRecordBudget {
 public:
  explicit StepRecordBudget(std::uint64_t bound = kStepRecordBytes) : bound_(bound) {}

  // An analysis starts its records: its files hold `written` now.
  void start(std::uint64_t written) {
    mark_ = written;
    checked_ = spent_;
  }

  // Adds what the files have grown since the start or the last look.
  void count(std::uint64_t written) {
    if (written > mark_) spent_ += written - mark_;
    mark_ = written;
  }

  // The check before the records of an iteration: counts, and is true
  // once in the job, at the first check at which the records of one more
  // iteration, as many as the most that the records have grown from one
  // check to the next, would pass the bound: the caller writes its note
  // then.  From then on ended() holds, for this analysis and every later
  // one, and the records of the job stay within the bound.
  bool endsAt(std::uint64_t written) {
    count(written);
    if (ended_) return false;
    if (spent_ - checked_ > largest_) largest_ = spent_ - checked_;
    checked_ = spent_;
    if (spent_ < bound_ && largest_ <= bound_ - spent_) return false;
    ended_ = true;
    return true;
  }

  bool ended() const { return ended_; }
  // What the step records of the job have written so far.
  std::uint64_t spent() const { return spent_; }
  std::uint64_t bound() const { return bound_; }
  // The bound in megabytes (10^6 bytes), for the notes.
  std::int32_t megabytes() const { return static_cast<std::int32_t>(bound_ / 1'000'000); }

 private:
  std::uint64_t bound_;
  std::uint64_t spent_ = 0;
  std::uint64_t mark_ = 0;
  std::uint64_t checked_ = 0;  // spent_ at the last check
  std::uint64_t largest_ = 0;  // the most the records grew between two checks
  bool ended_ = false;
};

}  // namespace quorl::model
