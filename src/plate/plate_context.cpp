/*
 * Sets up the plate run's context from the deck's counts and hands out its per-element records by
 * checked 1-based number.
 */
#include "plate/plate_context.hpp"

namespace quorl::plate {

// A negative NELEM gives no records, though the member keeps the deck's value.
PlateContext::PlateContext(const PlateControl& control)
    : NNODE(control.NNODE),
      NGAUS(control.NGAUS),
      NELEM(control.NELEM),
      records_(static_cast<std::size_t>(control.NELEM > 0 ? control.NELEM : 0)) {
  // Room for the fault records, so that a fault does not allocate.
  listing.reserve(256);
}

ElementRecord& PlateContext::record(int e) {
  // The bound is the records held, not NELEM: with 4 records, 4 reads index 3, while 0 and 5
  // throw.
  if (e < 1 || e > static_cast<int>(records_.size())) throwTableIndex(e, 1, static_cast<long>(records_.size()));
  return records_[static_cast<std::size_t>(e - 1)];
}

const ElementRecord& PlateContext::record(int e) const {
  if (e < 1 || e > static_cast<int>(records_.size())) throwTableIndex(e, 1, static_cast<long>(records_.size()));
  return records_[static_cast<std::size_t>(e - 1)];
}

}  // namespace quorl::plate
