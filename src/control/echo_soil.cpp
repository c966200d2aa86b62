// TABLE F: the soil layers with the estimated values of the parameters left
// zero, after the working layer tables and the soil profile are built.
#include "control/echo.hpp"
#include "control/soil_profile.hpp"

namespace quorl::control {

void echoSoilData(model::Job& job, std::int32_t& status) {
  buildSoilProfile(job, status);
  if (status != 0) return;
}

}  // namespace quorl::control
