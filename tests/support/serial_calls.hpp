// Pile routines called on the calling thread, the way the tests of a single
// routine look at them: what the routine reports is written to the job's
// files at once, and its status joins a status word that keeps its first
// code.
#pragma once

#include <cstdint>
#include <utility>

#include "model/job.hpp"

namespace quorl::test {

// Runs f(state) on the rows of a pile state whose diagnostics start from
// the status word: a routine that returns as soon as its pile has failed
// sees the earlier code.  Afterwards the records are written to the files,
// the status word holds the first code (and the job the reason of a new
// fault), as the loop over the piles leaves them.  The flags of the pile's
// diagnostics are noted in KSOLCOND for the tests that read them there (a
// pile that did not close 1, an axial force distribution that did not
// converge 4 unless it holds a code).
template <class F>
void onPile(model::Job& job, model::PileState& state, std::int32_t& status, F&& f) {
  state.diag.clear();
  const bool earlier = status != 0;
  if (earlier) state.diag.fail(status);
  std::forward<F>(f)(state);
  state.diag.flush(job.io);
  status = state.diag.status();
  if (!earlier && !state.diag.detail().empty()) job.faultDetail = state.diag.detail();
  if (state.diag.notClosed) job.py.KSOLCOND = model::condition::NOT_CLOSED;
  if (state.diag.axialNotConverged) model::noteAxialSearchFailed(job.py);
}

// A diagnostics that writes its records at once and, when it goes out of
// scope, leaves its first code in the status word unless that holds one:
//   SOILSTR(*job, x, test::StatusWord(*job, status))
class StatusWord {
 public:
  StatusWord(model::Job& job, std::int32_t& status) : d_(job.io), status_(status) {
    if (status != 0) d_.fail(status);
  }
  ~StatusWord() { status_ = d_.status(); }
  StatusWord(const StatusWord&) = delete;
  StatusWord& operator=(const StatusWord&) = delete;

  operator model::Diagnostics&() { return d_; }

 private:
  model::Diagnostics d_;
  std::int32_t& status_;
};

}  // namespace quorl::test
