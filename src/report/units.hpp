// Units of the reports: scaling of values for output, the unit label texts,
// the headers of the node-result columns and the names of load types.
#pragma once

#include <cstdint>
#include <string>

#include "model/job.hpp"

namespace quorl::report {

// Fills the unit labels: mode >= 1 English, < 0 SI, 0 generic.
void UNITLABEL(model::Job& job, std::int32_t mode);
// Builds the column headers for the analysis type (3: three-dimensional,
// anything else two-dimensional) from the unit labels.
void COLLABELS(model::Job& job, std::int32_t KANALYS);

// Output scaling by the units code: SI values are kept or turned into
// millimetres, every other code converts inches to feet.
double UNLEN(const model::Job& job, double x);
double UNPERFT2(const model::Job& job, double x);
double UNPERFT3(const model::Job& job, double x);
double UNMM(const model::Job& job, double x);
double UNMM2(const model::Job& job, double x);
double UNMM4(const model::Job& job, double x);

// The 32-character name of a load type, blank-padded.
std::string LDTYPNAME(std::int32_t code);

}  // namespace quorl::report
