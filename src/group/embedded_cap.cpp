#include "group/embedded_cap.hpp"

#include "model/status_codes.hpp"

namespace quorl::group {

// The embedded cap is not part of the three-dimensional analysis yet: the
// run ends with the status that says so rather than without the cap's soil.
void embeddedCap3D(model::Job& job, const Vec6&, Vec6&, Mat6x6&, CapPassiveData&, std::int32_t& status) {
  if (status != 0) return;
  status = status::NOT_AVAILABLE;
  job.faultDetail = {"    THE EMBEDDED CAP IN THREE DIMENSIONS"};
}

}  // namespace quorl::group
