#include "platform/thread_team.hpp"

#include <algorithm>
#include <atomic>

#include "platform/pages.hpp"

namespace quorl::platform {

ThreadTeam::~ThreadTeam() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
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
    if (--running_ == 0) done_.notify_one();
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
