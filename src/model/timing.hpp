// Run clocks and thread counts for the timing reports.
#pragma once

#include <cstdint>

namespace quorl::model {

struct Timing {
  double TCASE = 0;    // wall clock at the start; later each finished analysis's time
  double TRUN = 0;     // wall clock at the start; at the end the run's elapsed time
  double TPREV = 0;    // elapsed run time at the end of the previous analysis
  double TPARAL = 0;   // time in the parallel pile loops since the last analysis ended
  double TSERIAL = 0;  // serial time of the last analysis
  double TPRINT = 0;   // time in the parallel output passes since the last analysis ended
  std::int32_t NPROCS = 0;   // maximum thread count of the runtime
  std::int32_t NTHUSED = 0;  // largest thread count used since last set to 1
  std::int32_t NTHMAX = 0;   // largest thread count used during the run
};

}  // namespace quorl::model
