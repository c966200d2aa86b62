// The thread count of a parallel loop over piles.
//
// Just before a parallel region starts, the calling thread chooses its
// thread count from the count the load case or combination asks for (0:
// automatic), the number of processors and the number of loop items, with a
// limit of two threads for the output regions that have only two parallel
// sections.  The count is handed to the loop (pile::forEachPile takes it as
// an argument); no setting of the thread runtime is changed, so nothing
// else in the process depends on the last choice.
#pragma once

#include <cstdint>

#include "model/timing.hpp"

namespace quorl::model {
struct Job;
}

namespace quorl::pile {

// The rule, a function of its arguments alone:
//   - a request above 0 is cut to the processor count; a request of 0
//     takes the processor count less 2 on more than 3 processors, less 1
//     on 2 or 3 processors, and the processor count itself on 1;
//   - the count is cut to the number of items, then to 2 when capTwo;
//   - a count that is not positive (a negative request, no items, no
//     processor) becomes 1: a loop runs on at least one thread.
std::int32_t chooseThreads(std::int32_t request, std::int32_t processors, std::int32_t items, bool capTwo);

// The count of chooseThreads, also raised into the running maxima NTHUSED
// (the current period) and NTHMAX (the whole run) of the timing report.
// Called on the calling thread before the region, never inside one.
std::int32_t SETTHREADS(model::Timing& timing, std::int32_t request, std::int32_t processors, std::int32_t items,
                        bool capTwo);

// The count chooseThreads gives the job's first analysis for `items`
// items: the request of its first load case, or of its first combination
// when it has no load case (automatic when it has neither), on the
// processors of NPROCS.  The timing maxima are left alone: it is for the
// work made ready before an analysis, the first writing of fresh room.
std::int32_t firstAnalysisThreads(const model::Job& job, std::int32_t items);

// The number of processors the thread runtime reports.
std::int32_t processorCount();

}  // namespace quorl::pile
