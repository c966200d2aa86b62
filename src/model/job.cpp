#include "model/job.hpp"

namespace quorl::model {

std::string RunNames::file(int rec) const {
  const std::string& s = record(rec);
  auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace quorl::model
