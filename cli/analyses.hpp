// The analyses of a run as the console tells them: every analysis the job
// defines (each load case and combination, each point and level of a load
// case in a stiffness mode, each flexible-cap analysis), how each ended,
// and what its report warns of.
//
// The job's analyses come from the echo of the input (the load cases and
// combinations, the cases not to be analysed, the load levels of the
// stiffness modes, the analysis type), so that a run that ended early
// still counts the analyses it did not begin.  How each analysis ended
// comes from the status file, where every analysis of a rigid cap ends with
// a numbered status line; a flexible-cap analysis writes no status line,
// its plate run's files tell instead.  The run log, which repeats the
// headings of the status file, tells the warnings of every analysis.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "job.hpp"

namespace quorl::cli {

// The plate files of a flexible-cap job (JOB.LC001.plate.lst, ...,
// JOB.plate.trc) found in the input's folder before the run: the files the
// run writes anew are the run's own, the others an earlier run's.
struct PlateFilesBefore {
  std::map<std::string, FileState> states;
};
PlateFilesBefore plateFilesBefore(const Job& job);

enum class Ending {
  Completed,     // status line 1, or a plate run that reached the full load
  NotPerformed,  // not analysed as the input asks (9), a degree of freedom without load (5), plate decks only
  Failed,        // the analysis ended without its answer: part of the load, no convergence, ...
  Unfinished,    // the run ended while the analysis ran
};

struct Analysis {
  std::string label;  // load case 2 "NAME", DOF : 1 POINT : 2
  Ending ending = Ending::Unfinished;
  std::string text;                // the status line, or what the plate run tells
  std::vector<std::string> notes;  // what the run log warns of: "piles may fail in bearing", ...
};

struct WrittenFile {
  const char* label;
  fs::path path;
};

struct RunAnalyses {
  bool loop = false;  // the analysis loop began
  int defined = 0;    // the analyses the job defines
  int completed = 0;
  int notPerformed = 0;
  int failed = 0;
  int unfinished = 0;
  // Every analysis that did not complete, or completed with a warning, in
  // the order of the run.
  std::vector<Analysis> listed;
  std::vector<WrittenFile> plateFiles;  // the plate files the run wrote
};

// The analyses of the run that ended with the run status `code`.
RunAnalyses analysesOf(const Job& job, const PlateFilesBefore& before, std::int32_t code);

// The console line of an analysis that is listed: "LABEL: TEXT, NOTE: see
// JOB.out".
std::string describe(const Job& job, const Analysis& a);

}  // namespace quorl::cli
