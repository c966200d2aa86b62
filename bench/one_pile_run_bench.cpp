// The whole run of a one-pile job as a user starts it: `quorl run JOB`
// from process start to exit, the pile of the two-dimensional example alone
// under one lateral and axial load case (bench/one_pile_2d.inp).  Beside it
// the start and exit of the front end alone (`quorl --version`) and the
// engine's part in this process (one IQUORL call on the job's folder), so
// that the figures show what the run costs apart from starting a process.
// Every run writes its files into a fresh folder under the system's
// temporary folder; the first run of each figure is not timed.
//
//   ./build-release/bench/quorl_one_pile_run_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/iquorl.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A fresh folder with the job's input.
fs::path jobFolder() {
  char tmpl[] = "/tmp/quorl-one-pile-XXXXXX";
  const char* dir = ::mkdtemp(tmpl);
  if (!dir) std::abort();
  fs::copy_file(QUORL_ONE_PILE_JOB, fs::path(dir) / "one_pile_2d.inp");
  return dir;
}

// Runs the program with its arguments and waits for it; false when it
// could not start or did not exit with status 0.
bool runToExit(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Times every iteration by the wall clock, the process's own work and the
// children's alike.
template <class F>
void timed(benchmark::State& state, F&& once) {
  if (!once()) {
    state.SkipWithError("the run did not complete");
    return;
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = once();
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok) {
      state.SkipWithError("the run did not complete");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}

void BM_WholeRun(benchmark::State& state) {
  const fs::path dir = jobFolder();
  const std::string input = (dir / "one_pile_2d.inp").string();
  timed(state, [&] { return runToExit({QUORL_CLI, "run", input}); });
  fs::remove_all(dir);
}

void BM_FrontEndAlone(benchmark::State& state) {
  timed(state, [] { return runToExit({QUORL_CLI, "--version"}); });
}

// The engine in this process: the front end writes Names.dat at the first
// run; the later calls run the same folder.
void BM_EngineCall(benchmark::State& state) {
  const fs::path dir = jobFolder();
  if (!runToExit({QUORL_CLI, "run", (dir / "one_pile_2d.inp").string()})) {
    state.SkipWithError("the first run did not complete");
    return;
  }
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  timed(state, [] { return IQUORL(2) == 0; });
  fs::current_path(here);
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_WholeRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrontEndAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
