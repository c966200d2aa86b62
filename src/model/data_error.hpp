// Fatal data errors: a value of the job that the analysis cannot use (a
// reference outside its table, a code without meaning, a zero stiffness).
// The run ends with its own status; the end-of-run report names the table,
// the row and the value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/job.hpp"

namespace quorl::model {

// Ends the run: status DATA_ERROR, with what is wrong and where.  Keeps the
// first error when one is already set.
void dataError(model::Job& job, std::int32_t& status, const std::string& what, const std::string& where);
// The same for a routine that holds the job's fault detail alone.
void dataError(std::vector<std::string>& faultDetail, std::int32_t& status, const std::string& what,
               const std::string& where);

}  // namespace quorl::model
