// The soil acting on an embedded cap in a three-dimensional analysis.
//
// With ICAPOPT >= 1 the cap is embedded in the soil; the group solver adds,
// at every iteration, the soil's force on the cap and its tangent to the
// pile terms: the passive resistance in front of the cap (ICAPSPR = 0) or
// the cap on soil springs (ICAPSPR = 1); any other ICAPSPR adds nothing.
#pragma once

#include <cstdint>

#include "group/group3d.hpp"

namespace quorl::group {

// What the passive-resistance table of the analysis shows: the magnitudes
// of the passive force along Y and Z and the position of its resultant.
struct CapPassiveData {
  double FpY = 0;
  double FpZ = 0;
  double position = 0;
};

// Adds the cap's soil force at the cap displacement U into F and its
// tangent into K, and fills the table data of the passive model.
void embeddedCap3D(model::Job& job, const Vec6& U, Vec6& F, Mat6x6& K, CapPassiveData& table, std::int32_t& status);

}  // namespace quorl::group
