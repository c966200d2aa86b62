// The worker threads of one job.
//
// A parallel loop hands its task to the team: the calling thread runs the
// task as thread 0 and n - 1 workers run it as threads 1 to n - 1; the
// call returns when every one of them has returned.  The workers are made
// at the first call that needs them and kept until the team is destroyed
// (with its job).
//
// Waiting threads stay awake for at most 2 ms, then sleep: an idle worker
// sleeps on a condition variable until the next task, and the calling
// thread, once its own part is done, sleeps until the last worker reports.
// The short waits of a group iteration (between two loops over the piles,
// at the end of a loop) then keep their processors, which a virtual
// machine's host would otherwise lend to other work; over a longer wait a
// waiting thread takes no processor time from the threads that still
// work, nor from the other programs.
//
// Why a team of the engine's own and not the OpenMP runtime's parallel
// loops: the loops over piles were run as OpenMP parallel regions (an omp
// for over the piles, num_threads from the thread-count rule, libgomp's
// default waits) and measured against this team with
// bench/parallel_efficiency.sh at 8 threads (medians of 3 rounds), pinned
// to 8 processors of a 15-processor virtual machine whose other processors
// ran two engineers' builds, the team and the runtime one right after the
// other.  Efficiency of the runtime as a
// fraction of the team's, pair by pair (2-D group iteration, 3-D group
// iteration, user's job as the median of 3 rounds):
//   schedule(static):     0.96, 0.82, 0.91;  0.81, 0.52, 0.86
//   schedule(dynamic, 1): 0.87, 1.41, 0.98;  0.98, 1.50, 1.06;
//                         0.62, 0.81, 0.90
// Repeated on the machine with nothing else running (the script on all 15
// processors), the team and the dynamic schedule one right after the other:
//   8 threads:  2-D 1.135 against 0.678 of the machine's ratio, 3-D 0.828
//               against 0.605, user's job (median) 0.757 against 0.803;
//               at 8 threads an iteration took 57.4 against 70.9 ms (2-D)
//               and 148.0 against 158.8 ms (3-D);
//   13 threads: 2-D 1.087 against 1.524, 3-D 1.028 against 1.058, user's
//               job 0.682 against 0.784; 43.9 against 46.5 ms (2-D) and
//               83.8 against 95.8 ms (3-D).
// (The single-thread times of one build moved by up to a third between
// runs, and with them the ratios at 13 threads.)  Neither schedule kept
// 0.95 of the team on both group iterations at 8 threads; the runtime
// gained only on the user's job.  The cause, as far as the
// figures tell: the team gives each thread the same run of piles in every
// loop, so that a pile's rows stay in the caches of its thread over the
// seven loops of a 2-D iteration, lets the other threads take the piles of
// a run whose thread the system holds up, and does not wait for a worker
// not started.
// The runtime's schedules give one or the other: static keeps the caches
// but a thread held up holds up its whole run (the 3-D iteration and the
// user's job lose); dynamic balances but hands each pile to whichever
// thread asks next, and the 2-D iteration loses its caches.
//
// A task runs on the calling thread alone when n is 1: no worker is woken.
// The task must not throw; an exception that escapes it on a worker is
// given back to the caller when the call ends (the first one).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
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
    start(n, std::forward<Task>(task), false);
  }

  // The same for a task whose threads share its work out among themselves
  // as they come (a loop that hands out its items one at a time), so that
  // a thread that does not begin finds nothing left: once the calling
  // thread's own part is done, the workers that have not begun the task
  // yet (the system has not given them a processor since they were woken)
  // are let off it, and the call waits only for those that have.  On a
  // busy machine the loop then runs on the threads that get a processor
  // and never waits for one that does not.
  template <class Task>
  void runShared(int n, Task&& task) {
    start(n, std::forward<Task>(task), true);
  }

  // Workers made so far.
  int workers() const { return static_cast<int>(threads_.size()); }

 private:
  using Entry = void (*)(void*, int);

  template <class Task>
  void start(int n, Task&& task, bool shared) {
    if (n <= 1) {
      task(0);
      return;
    }
    using T = std::remove_reference_t<Task>;
    dispatch(n, [](void* f, int thread) { (*static_cast<T*>(f))(thread); }, &task, shared);
  }

  void dispatch(int n, Entry entry, void* task, bool shared);
  void work(int index);

  std::mutex mutex_;
  std::condition_variable wake_;  // the workers wait here for a task
  std::condition_variable done_;  // the caller waits here for the workers
  std::vector<std::thread> threads_;
  // The task in hand, the threads it runs on, its generation (one more for
  // every task and at the end of the team), the workers still running it,
  // and the end of the team.
  Entry entry_ = nullptr;
  void* task_ = nullptr;
  int active_ = 0;
  std::uint64_t generation_ = 0;
  int running_ = 0;
  // Workers of the task in hand that have not begun it, and whether those
  // are let off it (a shared task whose caller has done its part).
  int pending_ = 0;
  bool closed_ = false;
  bool stop_ = false;
  std::exception_ptr fault_;
  // generation_ (one more for every task and at the end of the team) and
  // running_ as the waits watch them before they sleep: written under the
  // mutex, read without it.
  std::atomic<std::uint64_t> posted_{0};
  std::atomic<int> left_{0};
};

// Writes the first byte of every page of the fresh room [block, block +
// bytes) on up to `threads` threads of the team, so that the system
// zeroes and maps its pages side by side instead of one after the other
// on the thread that first fills the room.  The room is handed out in
// runs of one large page (2 MB), so that no two threads fault one large
// page.  Only for room that holds nothing yet (fresh zero pages, or room
// no object has been made in): the byte written is 0, and nothing outside
// the room is written.  On the calling thread, never inside a task of the
// team.
void touchPages(ThreadTeam& team, int threads, void* block, std::size_t bytes);

}  // namespace quorl::platform
