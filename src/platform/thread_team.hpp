// The worker threads of one job.
//
// A parallel loop hands its task to the team: the calling thread runs the
// task as thread 0 and n - 1 workers run it as threads 1 to n - 1; the
// call returns when every one of them has returned.  The workers are made
// at the first call that needs them and kept until the team is destroyed
// (with its job).
//
// Waiting threads never spin: an idle worker sleeps on a condition
// variable until the next task, and the calling thread, once its own part
// is done, sleeps until the last worker reports.  On a machine whose cores
// are busy with other work a waiting thread then takes no processor time
// from the threads that still work, nor from the other programs.
//
// A task runs on the calling thread alone when n is 1: no worker is woken.
// The task must not throw; an exception that escapes it on a worker is
// given back to the caller when the call ends (the first one).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorl::platform {

class ThreadTeam {
 public:
  ThreadTeam() = default;
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;
  ~ThreadTeam();

  // Runs task(thread) for thread = 0 .. n - 1 (n at least 1), thread 0 on
  // the calling thread.  Not reentrant: a task does not call run() of its
  // own team.
  template <class Task>
  void run(int n, Task&& task) {
    if (n <= 1) {
      task(0);
      return;
    }
    using T = std::remove_reference_t<Task>;
    dispatch(n, [](void* f, int thread) { (*static_cast<T*>(f))(thread); }, &task);
  }

  // Workers made so far.
  int workers() const { return static_cast<int>(threads_.size()); }

 private:
  using Entry = void (*)(void*, int);

  void dispatch(int n, Entry entry, void* task);
  void work(int index);

  std::mutex mutex_;
  std::condition_variable wake_;  // the workers wait here for a task
  std::condition_variable done_;  // the caller waits here for the workers
  std::vector<std::thread> threads_;
  // The task in hand, the threads it runs on, its generation (one more for
  // every task), the workers still running it, and the end of the team.
  Entry entry_ = nullptr;
  void* task_ = nullptr;
  int active_ = 0;
  std::uint64_t generation_ = 0;
  int running_ = 0;
  bool stop_ = false;
  std::exception_ptr fault_;
};

}  // namespace quorl::platform
