// Constants of the soil and curve tables that are single-precision values.
#pragma once

namespace quorl::model {

// The value a single-precision constant holds, widened exactly: sp(0.1f) is
// the float nearest 0.1, not the double, which is what the tables and their
// coefficients were computed with.
constexpr double sp(float v) { return static_cast<double>(v); }

// 1.0E-14 in single precision: the tolerance of the tests of a zero load,
// of a singular pivot or determinant and of no movement (below it a
// capacity, a displacement or a deflection counts as 0).  Not the shared
// constant TOL14 of the job (1.0E-14 itself), which the p-y curves take.
inline constexpr double kSingleTol14 = sp(1.0e-14f);

}  // namespace quorl::model
