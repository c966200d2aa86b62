#include "platform/thread_team.hpp"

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

}  // namespace quorl::platform
