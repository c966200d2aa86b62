// TABLE K: the multipliers for closely spaced piles.
#include "control/echo.hpp"

namespace quorl::control {

void echoGroupFactors(model::Job&, std::int32_t&) {}

}  // namespace quorl::control
