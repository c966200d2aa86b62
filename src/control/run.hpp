// The run driver and the stages around the analyses.
#pragma once

#include <cstdint>

#include "model/job.hpp"
#include "platform/clock.hpp"

namespace quorl::control {

// Runs one job in the working directory with a fresh job state; returns the
// final run status.  Never throws.
std::int32_t runJob(platform::Clock& clock);

// The run driver: opens the files, runs the stages while the status word
// is 0, and always ends with the end-of-run report.
void RUNANAL(model::Job& job, std::int32_t& status);

// Reads "Names.dat", opens the job's files on their units, announces the
// start on the progress file and checks the stop-request file once.
void OPENFILES(model::Job& job, std::int32_t& status);

// The final message, the timing report, the stop note, the copy of the cap
// summary into the summary file, and the closing of the files.
void ENDRUN(model::Job& job, std::int32_t& status);

// Ends a run that has so far completed (or been stopped) with status 43
// when a write, flush or close of one of its output files failed, naming
// every such file and the system's reason; an earlier fault keeps its
// code, and the files are named after its reason.
void endOnFailedOutputs(model::Job& job, std::int32_t& status);

// Timing report of the whole run on the runtime file.
void PRTTIME(model::Job& job);
// Timing report of the analysis just finished; stores TSERIAL.
void PHASETIME(model::Job& job, std::int32_t flag);

}  // namespace quorl::control
