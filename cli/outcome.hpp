// What the console shows when a run has ended: the final message (an error
// on the error stream as "quorl: FILE:LINE: message"), the files the run
// wrote, the analyses that did not complete (or completed with piles
// beyond their capacity) and the count of those that did.
#pragma once

#include <cstdint>

#include "analyses.hpp"
#include "job.hpp"

namespace quorl::cli {

// The exit status of a run that ended normally with analyses that did not
// complete (outside the engine's status codes).
inline constexpr int kAnalysesFailedStatus = 100;

// Shows the outcome of the run that returned `code`; `started` tells that
// the run wrote its runtime file (a run refused before it opened its files
// leaves every file as it was, and what is found there is an earlier
// run's); `plan` is what the job was to run, from its input tables.
// Returns the exit status: the run status, 255 for a status that an exit
// status cannot hold, and kAnalysesFailedStatus for a completed run of
// which an analysis did not complete.
int showOutcome(const Job& job, std::int32_t code, bool started, const JobPlan& plan);

}  // namespace quorl::cli
