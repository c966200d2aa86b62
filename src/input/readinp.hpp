// The input data file.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::input {

// Writes the heads of the reports and reads the input data file into the
// input tables; a malformed file ends the run with a fatal input error.
void READINP(model::Job& job, std::int32_t& status);

}  // namespace quorl::input
