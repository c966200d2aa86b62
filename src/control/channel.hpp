// The live channel with the front end: the progress file, which holds only
// the latest message, and the stop-request file, which the front end
// writes to ask for a stop.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "model/job.hpp"

namespace quorl::control {

// Replaces the content of the progress file by one formatted message.  Any
// failure to open, write or close the file is ignored.
void progressMessage(model::Job& job, const platform::Layout& layout,
                     std::initializer_list<platform::FmtItem> items);
// The same with a free-format record followed by an empty free-format record.
void progressFree(model::Job& job, std::initializer_list<platform::FmtItem> items);

// Reads the first value of the stop-request file: true only when it is the
// integer 1.  A missing file is created empty; every failure means no stop.
bool stopRequested(model::Job& job);

}  // namespace quorl::control
