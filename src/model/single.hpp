// Constants of the soil and curve tables that are single-precision values.
#pragma once

namespace quorl::model {

// The value a single-precision constant holds, widened exactly: sp(0.1f) is
// the float nearest 0.1, not the double, which is what the tables and their
// coefficients were computed with.
constexpr double sp(float v) { return static_cast<double>(v); }

}  // namespace quorl::model
