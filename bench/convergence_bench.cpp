// Whole runs of the two examples, on one thread, with their first load
// increment FACINC at 1 (one step at the full load) and at 0.1 (ten
// steps): processor time per analysis (the run divided by its three
// analyses, the start and end of the run included), Newton iterations per
// analysis counted from the run log, and how many of the analyses
// completed (status line 1).
//
//   ./build-release/bench/quorl_convergence_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "bench_job.hpp"
#include "control/run.hpp"
#include "platform/clock.hpp"

namespace {

using namespace quorl;

// The example with the first increment of every case and combination set
// to `facinc` (and the least increment to 0.001), on one thread, so that
// the figures do not depend on what else the machine runs.
std::string withIncrement(const std::string& text, const std::string& facinc) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    std::istringstream v(line);
    if (line.find("tolerances - load factors") != std::string::npos) {
      std::string tolcap, tolpile;
      v >> tolcap >> tolpile;
      line = tolcap + " " + tolpile + " " + facinc + " 0.001  tolerances - load factors";
    } else if (line.find("iteration limits") != std::string::npos) {
      std::string a, b, threads, rest;
      v >> a >> b >> threads;
      std::getline(v, rest);
      line = a + " " + b + " 1" + rest;
    }
    out += line + "\n";
  }
  return out;
}

void wholeRun(benchmark::State& state, const char* example, const char* facinc) {
  const std::string input = withIncrement(bench::exampleText(example), facinc);
  bench::preparedJob(input);  // the job's folder, Names.dat and input
  bench::RunCounts r;
  for (auto _ : state) {
    if (control::runJob(platform::systemClock()) != 0) {
      state.SkipWithError("the run did not complete");
      return;
    }
    r = bench::runCounts();
  }
  state.counters["analyses"] = r.analyses;
  state.counters["completed"] = r.completed;
  state.counters["iterations_per_analysis"] = r.analyses > 0 ? static_cast<double>(r.iterations) / r.analyses : 0.0;
  // Seconds of processor time per analysis.
  state.counters["s_per_analysis"] = benchmark::Counter(
      r.analyses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(wholeRun, two_piles_2d_facinc_1, "two_piles_2d.inp", "1.0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeRun, two_piles_2d_facinc_0_1, "two_piles_2d.inp", "0.1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeRun, four_piles_3d_facinc_1, "four_piles_3d.inp", "1.0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeRun, four_piles_3d_facinc_0_1, "four_piles_3d.inp", "0.1")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
