/*
 * Connects files named by run-control records to units, turning a failure into a status code and a
 * false return.
 */
#include "model/named_files.hpp"

#include <cstring>
#include <string>

#include "model/status_codes.hpp"

namespace quorl::model {

bool openNamed(Job& job, int record, int u, platform::Form form, std::int32_t& status) {
  return openNamed(job, job.io, record, u, form, status);
}

bool openNamed(Job& job, platform::FileUnits& io, int record, int u, platform::Form form, std::int32_t& status) {
  const std::string name = job.names.file(record);
  // Tested before the open, so a blank record gets its own status and leaves faultDetail as it
  // was.
  if (name.empty()) {
    status = status::NAMES_BLANK;
    return false;
  }
  if (!io.open(u, name, form, platform::Existing::CreateIfAbsent, platform::Access::Writable)) {
    // Assignment replaces lines added earlier.
    job.faultDetail = {fileFault(name, io.openError(u))};
    status = status::FILE_NOT_OPENED;
    return false;
  }
  // On success status keeps the caller's value.
  return true;
}

std::string fileFault(const std::string& name, int error) { return "    " + name + ": " + std::strerror(error); }

}  // namespace quorl::model
