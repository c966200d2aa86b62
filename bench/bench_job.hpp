// A job of a benchmark: the input written with its run-control file into a
// fresh temporary folder (which becomes the working folder), its files
// opened, the input read and echoed, and the control block of load case 1
// in effect.  Aborts when the job cannot be prepared.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/run.hpp"
#include "echo/echo.hpp"
#include "pile/threads.hpp"
#include "input/readinp.hpp"
#include "model/job.hpp"
#include "platform/clock.hpp"

namespace quorl::bench {

// What the records of the p-y curves of a job's piles hold: their node
// visits and the bytes of the visits and of their values.
struct CurveRecords {
  double visits = 0, bytes = 0;
};
inline CurveRecords curveRecords(model::Job& job) {
  CurveRecords r;
  for (int p = 1; p <= job.piles.NPILES; ++p) {
    const model::PyCurveCache& k = job.work.pile(p).pyCache;
    if (!k.valid) continue;
    r.visits += k.nVisits;
    r.bytes += static_cast<double>(k.nVisits) * sizeof(model::PyNodeVisit) +
               static_cast<double>(k.nValues) * sizeof(double);
  }
  return r;
}

// The text of a file (empty when it cannot be read).
inline std::string fileText(const std::string& name) {
  std::ifstream in(name);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The text of an example job.
inline std::string exampleText(const std::string& name) { return fileText(std::string(QUORL_EXAMPLES_DIR) + "/" + name); }

// How often `what` stands in `text`.
inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What the run of the job in the working folder reported: its analyses (the
// load cases and combinations of its status file), how many of them
// completed, and the Newton iterations of its run log.
struct RunCounts {
  int analyses = 0, completed = 0, iterations = 0;
};
inline RunCounts runCounts() {
  const std::string sta = fileText("job.sta"), run = fileText("job.run");
  return {occurrences(sta, "LOAD CASE :") + occurrences(sta, "LOAD COMB. :"),
          occurrences(sta, "1 ANALYSIS COMPLETED"), occurrences(run, "     ITERATION ")};
}

// The example's text with the rows between "PILE GROUP" and "PILE
// PROPERTIES" replaced by `rows`.
inline std::string withPileGroup(const std::string& text, const std::string& rows) {
  const auto from = text.find("PILE GROUP\n");
  const auto to = text.find("PILE PROPERTIES\n");
  if (from == std::string::npos || to == std::string::npos) std::abort();
  return text.substr(0, from) + rows + text.substr(to);
}

// The pile-group section of the three-dimensional example's piles on a
// grid of rows x cols at 2.4 m, fixed heads, every fourth pile battered.
inline std::string pileGrid3D(int rows, int cols) {
  std::string text = "PILE GROUP\n" + std::to_string(rows * cols) + "\n";
  for (int p = 0; p < rows * cols; ++p) {
    const double y = 2.4 * (p % cols) - 1.2 * (cols - 1), z = 2.4 * (p / cols) - 1.2 * (rows - 1);
    text += "2 2 1 0 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + std::to_string(y) + " " + std::to_string(z) +
            (p % 4 == 3 ? " 0.0 80.54 0.0\n" : " 0.0 90.0 0.0\n");
  }
  return text;
}

// The job's folder is made in TMPDIR (/tmp when it is not set) and left
// with its reports; a script that runs many benchmarks gives them a
// TMPDIR of its own and removes it.
inline std::unique_ptr<model::Job> preparedJob(const std::string& input) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quorl-bench-XXXXXX";
  const char* dir = ::mkdtemp(tmpl.data());
  if (!dir || ::chdir(dir) != 0) std::abort();
  std::ofstream("job.inp") << input;
  std::ofstream names("Names.dat");
  names << "0.1.0\nbanner one\nbanner two\nbench\njob.inp\n";
  for (const char* ext : {".echo", ".out", ".sum", ".plt", ".run", ".sta", ".rdat", ".prog", ".axc", ".flx", ".dof",
                          ".pscr", ".stop", ".eqk", ".capk", ".wscr", ".itr", ".lst", ".gra", ".stfd", ".csum"})
    names << "job" << ext << "\n";
  names.close();
  auto job = std::make_unique<model::Job>(platform::systemClock());
  std::int32_t status = 0;
  control::OPENFILES(*job, status);
  input::READINP(*job, status);
  echo::ECHOINP(*job, status);
  if (status != 0) std::abort();
  echo::copyControlOfCase(*job, 1);
  job->timing.NPROCS = pile::processorCount();
  return job;
}

// The thread counts of the benchmarks that take one: 1, 2, 4 and 8, then
// those of the environment variable QUORL_BENCH_THREADS not among them
// (whole numbers of at least 1, separated by commas or blanks), which
// bench/parallel_efficiency.sh sets to the count it measures, so that a
// benchmark runs at any count the machine has.  The names of the runs
// carry the count (BM_NewtonIteration/13/...).
inline std::vector<int> threadCounts() {
  std::vector<int> counts{1, 2, 4, 8};
  if (const char* listed = std::getenv("QUORL_BENCH_THREADS")) {
    std::string text(listed);
    for (char& c : text)
      if (c == ',') c = ' ';
    std::istringstream in(text);
    for (int n = 0; in >> n;)
      if (n >= 1 && std::find(counts.begin(), counts.end(), n) == counts.end()) counts.push_back(n);
  }
  return counts;
}

}  // namespace quorl::bench
