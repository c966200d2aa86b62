/*
 * Records a fatal data error: both overloads end in the second, which sets the status and replaces
 * the two-line reason together, or leaves both alone.
 */
#include "model/data_error.hpp"

#include "model/status_codes.hpp"

namespace quorl::model {

void dataError(model::Job& job, std::int32_t& status, const std::string& what, const std::string& where) {
  dataError(job.faultDetail, status, what, where);
}

void dataError(std::vector<std::string>& faultDetail, std::int32_t& status, const std::string& what,
               const std::string& where) {
  if (status != 0) return;
  status = status::DATA_ERROR;
  faultDetail = {"    " + what, "    " + where};
}

}  // namespace quorl::model
