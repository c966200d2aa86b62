// What the console shows when a run has ended: the final message (an error
// on the error stream as "quorl: FILE:LINE: message"), the files the run
// wrote, the analyses that did not complete and the count of those that
// did.
#pragma once

#include <cstdint>

#include "job.hpp"

namespace quorl::cli {

// Shows the outcome of the run that returned `code`; `started` tells that
// the run wrote its runtime file (a run refused before it opened its files
// leaves every file as it was, and what is found there is an earlier
// run's).  Returns the exit status: the run status, 255 for a status that
// an exit status cannot hold.
int showOutcome(const Job& job, std::int32_t code, bool started);

}  // namespace quorl::cli
