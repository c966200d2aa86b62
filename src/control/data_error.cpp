/*
 * Keeps the first data error only: a status already nonzero retains its code and its detail lines.
 */
#include "control/data_error.hpp"

#include "control/status_codes.hpp"

namespace quorl::control {

void dataError(model::Job& job, std::int32_t& status, const std::string& what, const std::string& where) {
  if (status != 0) return;
  status = status::DATA_ERROR;
  job.faultDetail = {"    " + what, "    " + where};
}

}  // namespace quorl::control
