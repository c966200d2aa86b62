// What the engine's parallel regions share: they run on the OpenMP
// runtime (the loops over piles, the output sections, the first writing of
// fresh room), each with its thread count in its num_threads clause, so
// that no setting of the runtime is changed for the rest of the process.
//
// No exception may leave a region: a region's code catches its own and
// hands the first to RegionFault, which the calling thread throws again
// once the region has ended.
//
// Under ThreadSanitizer the start and the end of every region are marked
// at the runtime's entry to a region (platform/omp_region.cpp), which the
// compiler's runtime, not instrumented, does not show.
#pragma once

#include <exception>
#include <mutex>

namespace quorl::platform {

// The first exception caught inside a region, thrown again by the calling
// thread after it.
class RegionFault {
 public:
  // Inside a catch block of the region.
  void capture() noexcept {
    // A lock of the standard library rather than a critical construct
    // of the runtime, so that ThreadSanitizer sees it.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!fault_) fault_ = std::current_exception();
  }
  // On the calling thread, after the region.
  void rethrow() {
    if (fault_) {
      std::exception_ptr f = fault_;
      fault_ = nullptr;
      std::rethrow_exception(f);
    }
  }

 private:
  std::mutex mutex_;
  std::exception_ptr fault_;
};

}  // namespace quorl::platform
