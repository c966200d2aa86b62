#include "platform/thread_team.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/pages.hpp"

namespace quorl::platform {

namespace {

// How long a waiting thread stays awake before it sleeps.  The waits
// inside a group iteration (the calling thread's work between two loops
// over the piles, the last piles of a loop) are shorter than this; the
// longer ones (the results of an analysis) are slept through.
constexpr std::chrono::microseconds kAwake{2000};

// One short pause of a waiting loop, which leaves the core to its other
// hardware thread.
inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Waits until done() or kAwake has passed, whichever comes first, without
// sleeping.  A thread that sleeps gives its processor back: on a virtual
// machine whose host cores are shared, the host then lends the core to
// other work and a thread woken a moment later waits for it, often for
// longer than the wait itself.
template <class Done>
void awakeWhile(Done&& done) {
  const auto until = std::chrono::steady_clock::now() + kAwake;
  while (!done()) {
    for (int i = 0; i < 64; ++i) pause();
    if (std::chrono::steady_clock::now() >= until) return;
  }
}

}  // namespace

ThreadTeam::~ThreadTeam() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    // A new generation, which wakes the workers still awake as a task does.
    ++generation_;
    posted_.store(generation_, std::memory_order_release);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ThreadTeam::dispatch(int n, Entry entry, void* task, bool shared) {
  // Workers 1 .. n - 1; made on the calling thread before the task starts.
  while (workers() < n - 1) {
    const int index = workers() + 1;
    threads_.emplace_back([this, index] { work(index); });
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entry_ = entry;
    task_ = task;
    active_ = n;
    running_ = n - 1;
    pending_ = n - 1;
    closed_ = false;
    fault_ = nullptr;
    ++generation_;
    left_.store(running_, std::memory_order_relaxed);
    posted_.store(generation_, std::memory_order_release);
  }
  wake_.notify_all();
  std::exception_ptr own;
  try {
    entry(task, 0);
  } catch (...) {
    own = std::current_exception();
  }
  std::exception_ptr fault;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (shared) {
      // The workers that have not begun are let off: they will not touch
      // the task, and the call does not wait for them.
      closed_ = true;
      running_ -= pending_;
      pending_ = 0;
      left_.store(running_, std::memory_order_relaxed);
    }
    if (running_ != 0) {
      lock.unlock();
      awakeWhile([this] { return left_.load(std::memory_order_acquire) == 0; });
      lock.lock();
    }
    done_.wait(lock, [this] { return running_ == 0; });
    entry_ = nullptr;
    task_ = nullptr;
    fault = fault_;
    fault_ = nullptr;
  }
  if (own) std::rethrow_exception(own);
  if (fault) std::rethrow_exception(fault);
}

void ThreadTeam::work(int index) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!stop_ && generation_ == seen) {
      lock.unlock();
      awakeWhile([&] { return posted_.load(std::memory_order_acquire) != seen; });
      lock.lock();
    }
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    // A task for fewer threads leaves this worker asleep, and so does a
    // shared task whose workers not begun were let off.
    if (index >= active_ || closed_) continue;
    --pending_;
    const Entry entry = entry_;
    void* const task = task_;
    lock.unlock();
    std::exception_ptr fault;
    try {
      entry(task, index);
    } catch (...) {
      fault = std::current_exception();
    }
    lock.lock();
    if (fault && !fault_) fault_ = fault;
    left_.store(--running_, std::memory_order_release);
    if (running_ == 0) done_.notify_one();
  }
}

void touchPages(ThreadTeam& team, int threads, void* block, std::size_t bytes) {
  if (block == nullptr || bytes == 0) return;
  constexpr std::uintptr_t kRun = kLargePageBytes;
  const std::uintptr_t page = pageBytes();
  const auto from = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t to = from + bytes;
  // Run r covers [base + r kRun, base + (r + 1) kRun) of the room.
  const std::uintptr_t base = from & ~(kRun - 1);
  const std::uintptr_t runs = (to - base + kRun - 1) / kRun;
  // No more threads than runs: a small room is written on the calling
  // thread alone, without waking (or making) a worker.
  const int n = static_cast<int>(std::min<std::uintptr_t>(runs, static_cast<std::uintptr_t>(std::max(1, threads))));
  std::atomic<std::uintptr_t> next{0};
  team.runShared(n, [&](int) {
    for (std::uintptr_t r = next.fetch_add(1, std::memory_order_relaxed); r < runs;
         r = next.fetch_add(1, std::memory_order_relaxed)) {
      const std::uintptr_t first = std::max(from, base + r * kRun);
      const std::uintptr_t last = std::min(to, base + (r + 1) * kRun);
      // The run's first byte, then the first byte of every page that
      // begins inside it.
      for (std::uintptr_t at = first; at < last; at = (at + page) & ~(page - 1))
        *reinterpret_cast<volatile char*>(at) = 0;
    }
  });
}

}  // namespace quorl::platform
