// Flags of the lateral solutions that the group solver reads.
#pragma once

#include <cstdint>

namespace quorl::model {

struct PyTables {
  // A lateral solution that did not close (1), merged over the piles after
  // each parallel loop; and the measure of the cap's lateral movement.
  std::int32_t KSOLCOND = 0;
  double CAPMOVE = 0;
};

}  // namespace quorl::model
