// The analysis loop over the load cases and the load combinations.
#pragma once

#include <cstdint>

#include "control/services.hpp"
#include "model/job.hpp"

namespace quorl::control {

// Runs every analysis of the job through the services; curveflag holds the
// input's p-y print switch, which the end output restores.
void CASELOOP(model::Job& job, std::int32_t& curveflag, std::int32_t& status, AnalysisServices& services);

}  // namespace quorl::control
