#include "analyses.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "model/status_codes.hpp"

namespace quorl::cli {
namespace {

namespace st = quorl::status;

constexpr int kResultsRecord = 7;

// The warnings of the group solvers that the console names with the
// analysis, as the run log repeats them after the report: the text of the
// warning line and the note on the console.  Another warning of an
// analysis is one more row.
struct ReportWarning {
  std::string_view text;
  std::string_view note;
};
constexpr std::array<ReportWarning, 4> kWarnings{{
    {"SOME PILES, MAY FAIL IN BEARING!", "piles may fail in bearing"},
    {"SOME PILES, MAY FAIL IN PULL OUT!", "piles may fail in pull out"},
    {"SOME PILES, MAY FAIL IN TORSION!", "piles may fail in torsion"},
    {"PILE FORCES DO NOT BALANCE THE LOAD AT THE PILE TOLERANCE", "pile forces do not balance the load"},
}};

// ---- The job's analyses, from the echo -------------------------------------

// The points of a load case.  A case in a stiffness mode lists its load
// levels; the echo tells an estimation by load levels by its basis, and
// shows a per-DOF run (and an estimation whose factor list has no
// parameters of its own, which the run then tells) by its levels alone.
enum class Points { Ordinary, PerDof, Estimation };

struct Planned {
  std::string name;
  bool skipped = false;  // the input marks it as not to be analysed
  Points points = Points::Ordinary;
  int levels = 0;
};

struct Plan {
  int ndof = 3;
  int ncases = 0;
  int ncombs = 0;
  std::map<int, Planned> cases, combs;
};

int numberAfterColon(const std::string& t) {
  const auto at = t.find(':');
  return at == std::string::npos ? 0 : std::atoi(t.c_str() + at + 1);
}

// A row "k value" of a table of load levels.
bool isLevelRow(const std::string& t) {
  char* rest = nullptr;
  const long k = std::strtol(t.c_str(), &rest, 10);
  if (rest == t.c_str() || k < 1 || *rest != ' ') return false;
  char* end = nullptr;
  std::strtod(rest, &end);
  return end != rest && trim(end).empty();
}

Plan planOf(const fs::path& echo) {
  Plan plan;
  enum class Section { None, Cases, Combs } section = Section::None;
  Planned* current = nullptr;
  bool levelRows = false;
  for (const auto& line : readLines(echo)) {
    const std::string t = collapsed(line);
    if (levelRows) {
      if (current && isLevelRow(t)) {
        ++current->levels;
        continue;
      }
      levelRows = false;
    }
    if (t.starts_with("ANALYSIS TYPE =")) {
      plan.ndof = t.find("3D") != std::string::npos ? 6 : 3;
    } else if (t == "** LOAD CASES **") {
      section = Section::Cases;
      current = nullptr;
    } else if (t == "** LOAD COMBINATIONS **") {
      section = Section::Combs;
      current = nullptr;
    } else if (t.starts_with("* TABLE ") || (t.starts_with("** LOAD COMB") && t.ends_with("ENVELOPES **")) ||
               (t.starts_with("** LOAD CASES") && t.ends_with("ENVELOPES **"))) {
      // The envelopes of TABLE C, or the next table.
      section = Section::None;
      current = nullptr;
    } else if (section == Section::Cases) {
      if (t.starts_with("NUMBER OF LOAD CASES :")) plan.ncases = numberAfterColon(t);
      else if (t.starts_with("LOAD CASE :")) current = &plan.cases[numberAfterColon(t)];
      else if (!current) continue;
      else if (t.starts_with("CASE NAME :")) current->name = printable(trim(line.substr(line.find(':') + 1)));
      else if (t == "NOTE: LOAD CASE WILL NOT BE ANALYZED") current->skipped = true;
      else if (t == "* DATA FOR FOUNDATION STIFFNESS *") current->points = Points::PerDof;
      else if (t == "- BASED ON TOTAL APPLIED LOAD" || t == "- BASED ON TARGET DEFLECTION") current->points = Points::Estimation;
      else if (t == "NL LOAD LEVEL" || t == "NL DISP. LEVEL") levelRows = true;
    } else if (section == Section::Combs) {
      if (t.starts_with("NUMBER OF LOAD COMB. :")) plan.ncombs = numberAfterColon(t);
      else if (t.starts_with("LOAD COMB. :")) current = &plan.combs[numberAfterColon(t)];
      else if (!current) continue;
      else if (t.starts_with("COMB. NAME :")) current->name = printable(trim(line.substr(line.find(':') + 1)));
      else if (t == "NOTE: LOAD COMB. WILL NOT BE ANALYZED") current->skipped = true;
    }
  }
  return plan;
}

// ---- How the analyses ended, from the status file --------------------------

struct Found {
  std::string sub;  // the heading of the point: "", "DOF : 1 POINT : 2", "STIFFNESS ESTIMATION, POINT : ..."
  int status = -1;  // the last numbered status line, -1 when none was written
  std::string line;
};

struct Block {
  bool comb = false;
  int number = 0;
  bool perDof = false;      // it ran DOF points
  bool estimation = false;  // it ran load levels
  std::vector<Found> found;
};

struct StatusFile {
  bool loop = false;
  std::vector<Block> blocks;
};

StatusFile statusOf(const fs::path& status) {
  StatusFile s;
  Block* block = nullptr;
  Found* open = nullptr;  // the analysis whose status line is still to come
  bool inLevel = false;   // `open` is a load level, which ends at the next point
  auto begin = [&](std::string sub, bool level) {
    block->found.push_back({std::move(sub), -1, {}});
    open = &block->found.back();
    inLevel = level;
  };
  for (const auto& line : readLines(status)) {
    const std::string t = collapsed(line);
    if (t == "COMPUTATION RESULTS") s.loop = true;
    if (t.starts_with("LOAD CASE ENV") || t.starts_with("LOAD COMB. ENV") || t.starts_with("LOAD CASES RESULTS") ||
        t.starts_with("LOAD COMBINATIONS RESULTS")) {
      block = nullptr;
      open = nullptr;
    } else if (t.starts_with("LOAD CASE :") || t.starts_with("LOAD COMB. :")) {
      s.blocks.push_back({t.starts_with("LOAD COMB."), numberAfterColon(t), false, false, {}});
      block = &s.blocks.back();
      open = nullptr;
    } else if (!block) {
      continue;
    } else if (t == "ANALYSIS DUE TO TOTAL LOAD" || t == "ANALYSIS TO NOT RUN") {
      begin("", false);
    } else if (t.starts_with("DOF :")) {
      block->perDof = true;
      begin(printable(t), false);
    } else if (t.starts_with("STIFFNESS ESTIMATION, POINT")) {
      block->estimation = true;
      begin(printable(t), true);
    } else if (t.starts_with("STIFFNESS ESTIMATION, ITER")) {
      // A trial of the level in hand.
      if (!open) begin("", false);
    } else {
      char* rest = nullptr;
      const long number = std::strtol(t.c_str(), &rest, 10);
      const bool numbered = !t.empty() && rest != t.c_str() && (*rest == ' ' || *rest == '\0');
      if (!numbered) continue;
      if (!open) begin("", false);
      open->status = static_cast<int>(number);
      open->line = printable(t);
      // A level's trials each end with a line; the level ends at the next point.
      if (!inLevel) open = nullptr;
    }
  }
  return s;
}

// ---- The plate runs of a flexible cap ---------------------------------------

// The input file's name without its extension, with the folder of the job:
// the base of the plate files, as the engine names them (both '/' and '\'
// end a folder, the extension begins at the last point of the name).
fs::path plateBase(const Job& job) {
  const std::string& input = job.records[static_cast<std::size_t>(kInputRecord - 1)];
  if (input.empty()) return {};
  const std::size_t slash = input.find_last_of("/\\");
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = input.rfind('.');
  const bool hasExt = dot != std::string::npos && dot > nameAt;
  return job.dir / input.substr(0, hasExt ? dot : input.size());
}

// A plate file of the job: its analysis ("LC003", "CB002", or "" for the
// trace of the whole job) and its kind (dat, key, lst, stp, log, trc).
struct PlateName {
  std::string tag;
  std::string kind;
};

bool parsePlateName(const std::string& file, const std::string& base, PlateName& out) {
  if (!file.starts_with(base + ".")) return false;
  const std::string rest = file.substr(base.size() + 1);
  if (rest == "plate.trc") {
    out = {"", "trc"};
    return true;
  }
  // LC003.plate.lst
  if (rest.size() != 15 || (!rest.starts_with("LC") && !rest.starts_with("CB")) || rest.substr(5, 7) != ".plate.")
    return false;
  for (std::size_t i = 2; i < 5; ++i)
    if (rest[i] < '0' || rest[i] > '9') return false;
  const std::string kind = rest.substr(12);
  for (const char* k : {"dat", "key", "lst", "stp", "log"})
    if (kind == k) {
      out = {rest.substr(0, 5), kind};
      return true;
    }
  return false;
}

// The plate files in the folder, by name.
std::map<std::string, FileState> plateFilesNow(const Job& job) {
  std::map<std::string, FileState> files;
  const fs::path base = plateBase(job);
  if (base.empty()) return files;
  const std::string prefix = base.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(base.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    PlateName p;
    if (parsePlateName(name, prefix, p)) files[name] = stateOf(it->path());
  }
  return files;
}

struct PlateRun {
  std::map<std::string, fs::path> files;  // by kind: the files of the analysis this run wrote
};

std::string plateTag(bool comb, int number) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "%s%03d", comb ? "CB" : "LC", number);
  return tag;
}

bool lastRecordIs(const fs::path& p, std::string_view record) {
  const auto lines = readLines(p);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!trim(*it).empty()) return trim(*it) == record;
  return false;
}

bool holdsText(const fs::path& p, std::string_view text) {
  for (const auto& l : readLines(p))
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// How the flexible-cap analysis of the plate files ended.
void plateEnding(const PlateRun& run, Analysis& a) {
  auto file = [&](const char* kind) {
    const auto it = run.files.find(kind);
    return it == run.files.end() ? fs::path() : it->second;
  };
  const fs::path steps = file("stp"), log = file("log");
  if (steps.empty() && log.empty()) {
    if (!file("dat").empty()) {
      a.ending = Ending::NotPerformed;
      a.text = "plate decks written, not analysed (flexible-cap option 2)";
    }
    return;
  }
  constexpr std::string_view kLeast = "REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";
  if (!log.empty() && holdsText(log, kLeast)) {
    a.ending = Ending::Failed;
    a.text = "the plate run did not reach the full load (" + std::string(kLeast) + "): see " +
             printable(log.filename().string());
  } else if (!steps.empty() && lastRecordIs(steps, "END_STEP_DATA")) {
    a.ending = Ending::Completed;
  }
}

// ---- The warnings of every analysis, from the run log ------------------------

using Key = std::tuple<bool, int, std::string>;  // combination, number, point

std::map<Key, std::vector<std::string>> warningsOf(const fs::path& runtime) {
  std::map<Key, std::vector<std::string>> notes;
  bool inBlock = false;
  Key key;
  for (const auto& line : readLines(runtime)) {
    const std::string t = collapsed(line);
    if (t.starts_with("LOAD CASE :") || t.starts_with("LOAD COMB. :")) {
      key = {t.starts_with("LOAD COMB."), numberAfterColon(t), ""};
      inBlock = true;
    } else if (!inBlock) {
      continue;
    } else if (t.starts_with("DOF :") || t.starts_with("STIFFNESS ESTIMATION, POINT")) {
      std::get<2>(key) = printable(t);
    } else if (t == "ANALYSIS DUE TO TOTAL LOAD") {
      std::get<2>(key).clear();
    } else {
      for (const auto& w : kWarnings) {
        if (t.find(w.text) == std::string::npos) continue;
        auto& list = notes[key];
        if (std::find(list.begin(), list.end(), w.note) == list.end()) list.emplace_back(w.note);
      }
    }
  }
  return notes;
}

Ending endingOfStatus(int status) {
  switch (status) {
    case 1:
      return Ending::Completed;
    case 5:
    case 9:
      return Ending::NotPerformed;
    case -1:
    case 10:  // a trial of a target-deflection search, the next one not run
      return Ending::Unfinished;
    default:
      return Ending::Failed;
  }
}

std::string labelOf(bool comb, int number, const Plan& plan, const std::string& sub) {
  std::string l = (comb ? "load combination " : "load case ") + std::to_string(number);
  const auto& table = comb ? plan.combs : plan.cases;
  if (auto it = table.find(number); it != table.end() && !it->second.name.empty()) l += " \"" + it->second.name + "\"";
  if (!sub.empty()) l += ", " + sub;
  return l;
}

// The number of analyses of a load case or combination.
int analysesOfPlanned(const Planned& p, const Block* block, int ndof) {
  if (p.skipped) return 1;
  Points points = p.points;
  if (block && block->perDof) points = Points::PerDof;
  if (block && block->estimation) points = Points::Estimation;
  switch (points) {
    case Points::PerDof:
      return ndof * p.levels + 1;
    case Points::Estimation:
      return p.levels + 1;
    default:
      return 1;
  }
}

}  // namespace

PlateFilesBefore plateFilesBefore(const Job& job) { return {plateFilesNow(job)}; }

RunAnalyses analysesOf(const Job& job, const PlateFilesBefore& before, std::int32_t code) {
  RunAnalyses r;
  const Plan plan = planOf(job.file(kEchoRecord));
  const StatusFile status = statusOf(job.file(kStatusRecord));
  const auto warnings = warningsOf(job.file(kRuntimeRecord));
  r.loop = status.loop;
  if (!r.loop) return r;

  // The plate files the run wrote, by analysis.
  std::map<std::string, PlateRun> plates;
  const fs::path base = plateBase(job);
  for (const auto& [name, state] : plateFilesNow(job)) {
    const auto was = before.states.find(name);
    if (!state.exists || state.size == 0 || (was != before.states.end() && was->second == state)) continue;
    PlateName p;
    parsePlateName(name, base.filename().string(), p);
    const fs::path path = base.parent_path() / name;
    plates[p.tag].files[p.kind] = path;
  }
  static constexpr std::array<std::pair<const char*, const char*>, 6> kPlateLabels{{{"dat", "plate deck"},
                                                                                    {"key", "plate keywords"},
                                                                                    {"lst", "plate listing"},
                                                                                    {"stp", "plate steps"},
                                                                                    {"log", "plate log"},
                                                                                    {"trc", "plate trace"}}};
  auto listPlateFiles = [&](const std::string& tag) {
    const auto it = plates.find(tag);
    if (it == plates.end()) return;
    for (const auto& [kind, label] : kPlateLabels)
      if (auto f = it->second.files.find(kind); f != it->second.files.end()) r.plateFiles.push_back({label, f->second});
  };

  const std::string unfinished = code == st::STOPPED     ? "not finished, the run was stopped"
                                 : code == st::COMPLETED ? "not finished"
                                                         : "not finished, the run ended on an error";
  auto tell = [&](bool comb, int number, const Found& f) {
    Analysis a;
    a.label = labelOf(comb, number, plan, f.sub);
    a.ending = endingOfStatus(f.status);
    a.text = f.line;
    if (f.status == -1 && f.sub.empty()) {
      const auto it = plates.find(plateTag(comb, number));
      if (it != plates.end()) plateEnding(it->second, a);
    }
    if (a.ending == Ending::Unfinished) a.text = unfinished;
    if (const auto w = warnings.find(Key{comb, number, f.sub}); w != warnings.end()) a.notes = w->second;
    switch (a.ending) {
      case Ending::Completed:
        ++r.completed;
        break;
      case Ending::NotPerformed:
        ++r.notPerformed;
        break;
      case Ending::Failed:
        ++r.failed;
        break;
      case Ending::Unfinished:
        ++r.unfinished;
        break;
    }
    if (a.ending != Ending::Completed || !a.notes.empty()) r.listed.push_back(std::move(a));
  };

  // Every load case, then every combination, as the job defines them; a
  // block of the status file that the echo does not show is counted as well.
  for (const bool comb : {false, true}) {
    const auto& table = comb ? plan.combs : plan.cases;
    int count = comb ? plan.ncombs : plan.ncases;
    for (const auto& b : status.blocks)
      if (b.comb == comb) count = std::max(count, b.number);
    for (int n = 1; n <= count; ++n) {
      const Block* block = nullptr;
      for (const auto& b : status.blocks)
        if (b.comb == comb && b.number == n) block = &b;
      const auto p = table.find(n);
      const int planned = p == table.end() ? 1 : analysesOfPlanned(p->second, block, plan.ndof);
      const int found = block ? static_cast<int>(block->found.size()) : 0;
      r.defined += std::max(planned, found);
      if (block) {
        for (const auto& f : block->found) tell(comb, n, f);
        listPlateFiles(plateTag(comb, n));
      }
      // Analyses a run that ended normally did not begin have failed.
      if (code == st::COMPLETED && planned > found) {
        r.failed += planned - found;
        r.listed.push_back({labelOf(comb, n, plan, ""), Ending::Failed,
                            std::to_string(planned - found) + " of its analyses did not run", {}});
      }
    }
  }
  listPlateFiles("");
  return r;
}

std::string describe(const Job& job, const Analysis& a) {
  std::string text = a.ending == Ending::Completed ? "completed" : a.text;
  for (const auto& n : a.notes) text += ", " + n;
  if (!a.notes.empty()) text += ": see " + printable(job.records[static_cast<std::size_t>(kResultsRecord - 1)]);
  return a.label + ": " + text;
}

}  // namespace quorl::cli
