// The analyses of a run as the console tells them: every analysis the job
// defines (each load case and combination, each point and level of a load
// case in a stiffness mode, each flexible-cap analysis), how each ended,
// and what its report warns of.
//
// What the job will run comes from the engine itself: its input reader
// fills the input tables from the input file, and the plan of the analyses
// is the one the analysis loop follows (model/analysis_plan.hpp), so a run
// that ended early still counts the analyses it did not begin.  How each
// analysis ended comes from the status file, where every analysis begins
// with its heading and every analysis of a rigid cap ends with a numbered
// status line; a flexible-cap analysis writes no status line, its plate
// files tell instead.  The run log, which repeats the headings of the
// status file, tells the warnings of every analysis.  Every text looked for
// is the engine's own (report/report_texts.hpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "job.hpp"
#include "model/analysis_plan.hpp"

namespace quorl::cli {

// What the job will run, from its input tables.
struct JobPlan {
  bool read = false;  // the input tables could be read
  std::vector<model::PlannedAnalysis> analyses;
  model::CapAnalysis cap = model::CapAnalysis::Rigid;
  std::map<std::pair<bool, int>, std::string> names;  // of the cases (false) and combinations (true)
  // With the plate decks written only: why the decks of the cap would fail
  // the plate run's checks (pile heads or the origin off the plate), or
  // empty.
  std::string decksFail;
};
JobPlan planOf(const Job& job);

// One analysis as the status file tells it: its point, the number of the
// last numbered status line written for it (kNoStatusLine when none), and
// that line.
inline constexpr int kNoStatusLine = -1;
struct StatusAnalysis {
  model::PlannedAnalysis point;  // comb, number, kind and its dof, level
  std::string heading;           // the heading of the point, blanks collapsed ("" for the total load)
  int status = kNoStatusLine;
  std::string line;
};
struct StatusBlock {
  bool comb = false;
  int number = 0;
  std::vector<StatusAnalysis> analyses;
};
struct StatusFile {
  bool loop = false;  // the analysis loop began
  std::vector<StatusBlock> blocks;
};
StatusFile statusOf(const fs::path& status);

// The plate files of a flexible-cap job left in its folder by an earlier
// run: removed before the run, so that every plate file found after it is
// the run's own.  False with a message when one cannot be removed.
bool removeEarlierPlateFiles(const Job& job);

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
  fs::path warnedIn;               // the report that holds the warnings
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
RunAnalyses analysesOf(const Job& job, const JobPlan& plan, std::int32_t code);

// The console line of an analysis that is listed: "LABEL: TEXT, NOTE: see
// REPORT".
std::string describe(const Analysis& a);

}  // namespace quorl::cli
