// The input data file.
#pragma once

#include <cstdint>
#include <string>

#include "model/job.hpp"

namespace quorl::input {

// Writes the heads of the reports and reads the input data file into the
// input tables; a malformed file ends the run with a fatal input error.
void READINP(model::Job& job, std::int32_t& status);

// The input tables of the input data file at `path`, read as the run reads
// them, for a caller that wants to know what a job holds without running
// it: the file is opened read-only on its unit, and nothing is written (no
// other file of the job is connected).  Returns the status of the read: 0,
// INPUT_MISSING when the file cannot be opened, or the fatal input error.
std::int32_t readInputTables(model::Job& job, const std::string& path);

}  // namespace quorl::input
