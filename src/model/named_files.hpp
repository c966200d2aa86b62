// Files of the run-control records opened after the start of the run.
#pragma once

#include <cstdint>
#include <string>

#include "model/job.hpp"

namespace quorl::model {

// Opens the file of a run-control record on its unit after the run has
// started: a blank name or a file that cannot be opened ends the run.
bool openNamed(Job& job, int record, int unit, platform::Form form, std::int32_t& status);
// The same on the file units given (the job's own, or a caller's).
bool openNamed(Job& job, platform::FileUnits& io, int record, int unit, platform::Form form, std::int32_t& status);

// The line of the end-of-run message that names a file and the system's
// reason for refusing it: "    NAME: REASON".
std::string fileFault(const std::string& name, int error);

}  // namespace quorl::model
