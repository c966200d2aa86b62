// The date and time block at the head of the runtime, results, summary and
// echo files.
#pragma once

#include "model/job.hpp"

namespace quorl::report {

// Reads the local date and time once and writes the same block to units
// 10, 16, 18 and 32.
void DATEHEAD(model::Job& job);

}  // namespace quorl::report
