// What the engine's parallel regions share: they run on the OpenMP
// runtime (the loops over piles, the output sections, the first writing of
// fresh room), each with its thread count in its num_threads clause, so
// that no setting of the runtime is changed for the rest of the process.
//
// No exception may leave a region: a region's code catches its own and
// hands the first to RegionFault, which the calling thread throws again
// once the region has ended.
//
// ThreadSanitizer sees the order the runtime itself sets at the start and
// at the end of a region only where the runtime is instrumented, and the
// compiler's own (libgomp) is not.  Every region therefore tells it that
// order: every thread begins the region with QUORL_REGION_ENTER() and ends
// it with regionLeft(), and the calling thread calls regionJoined() after
// it.  Entering, the calling thread (thread 0 of the region) marks what it
// wrote so far, the block of the region's shared variables included, and,
// after a barrier, every thread takes that mark; leaving, every thread
// marks its writes, which the calling thread takes once the region has
// ended.  Every other order between the threads inside a region stays the
// code's own (atomics, locks), which the race test checks.  Outside a
// ThreadSanitizer build the calls compile to nothing and no barrier is
// added.
#pragma once

#include <omp.h>

#include <exception>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
}
#endif

namespace quorl::platform {

#if defined(__SANITIZE_THREAD__)
namespace region_detail {
// Addresses only: ThreadSanitizer keys the marks on them; never written.
inline constexpr char kStart = 0;
inline constexpr char kEnd = 0;
inline void* address(const char& c) { return const_cast<char*>(&c); }
}  // namespace region_detail

inline void regionStarted() {
  if (omp_get_thread_num() == 0) __tsan_release(region_detail::address(region_detail::kStart));
}
inline void regionEntered() { __tsan_acquire(region_detail::address(region_detail::kStart)); }
inline void regionLeft() { __tsan_release(region_detail::address(region_detail::kEnd)); }
inline void regionJoined() { __tsan_acquire(region_detail::address(region_detail::kEnd)); }

#define QUORL_REGION_ENTER()            \
  do {                                  \
    ::quorl::platform::regionStarted(); \
    _Pragma("omp barrier")              \
    ::quorl::platform::regionEntered(); \
  } while (0)
#else
inline void regionLeft() {}
inline void regionJoined() {}
#define QUORL_REGION_ENTER() \
  do {                       \
  } while (0)
#endif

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
