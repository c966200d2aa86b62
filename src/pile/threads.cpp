/*
 * Settles how many threads a parallel loop gets. SETTHREADS and firstAnalysisThreads share the
 * rule of chooseThreads; only SETTHREADS records its count in the timing maxima.
 */
#include "pile/threads.hpp"

#include <omp.h>

#include "model/job.hpp"

namespace quorl::pile {

std::int32_t chooseThreads(std::int32_t request, std::int32_t processors, std::int32_t items, bool capTwo) {
  std::int32_t n = 0;
  if (request != 0) {
    n = request < processors ? request : processors;
  } else if (processors > 3) {
    n = processors - 2;
  } else if (processors >= 2) {
    n = processors - 1;
  } else {
    n = processors;
  }
  // Automatic on 8 processors with 5 items: 6, cut here to 5, then to 2 with capTwo.
  if (items < n) n = items;
  if (capTwo && n > 2) n = 2;
  // A request of -1 is below the processor count, so it gets this far and becomes 1.
  return n > 0 ? n : 1;
}

std::int32_t SETTHREADS(model::Timing& timing, std::int32_t request, std::int32_t processors, std::int32_t items,
                        bool capTwo) {
  const std::int32_t n = chooseThreads(request, processors, items, capTwo);
  if (n > timing.NTHUSED) timing.NTHUSED = n;
  if (n > timing.NTHMAX) timing.NTHMAX = n;
  return n;
}

std::int32_t firstAnalysisThreads(const model::Job& job, std::int32_t items) {
  const auto& L = job.loads;
  std::int32_t request = 0;
  if (L.NLCASE >= 1) request = L.LCINT(1, 3);
  else if (L.NLCOMB >= 1) request = L.CMINT(1, 3);
  return chooseThreads(request, job.timing.NPROCS, items, false);
}

std::int32_t processorCount() { return static_cast<std::int32_t>(omp_get_num_procs()); }

}  // namespace quorl::pile
