#include "analyses.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>

#include "input/readinp.hpp"
#include "model/plate_files.hpp"
#include "report/report_texts.hpp"
#include "report/status_file.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "platform/clock.hpp"

namespace quorl::cli {
namespace {

namespace st = quorl::status;
namespace pf = quorl::model::platefiles;
using Kind = model::PlannedAnalysis::Kind;

// A text of the engine as a record of it reads once trimmed and with its
// runs of blanks made single.
std::string mark(std::string_view text) { return collapsed(text); }

// The warnings of the group solvers (and of a plate run's piles) that the
// console names with the analysis, as the run log repeats them: the text
// of the warning line and the note on the console.
struct ReportWarning {
  std::string_view text;
  std::string_view note;
};
constexpr std::array<ReportWarning, 4> kWarnings{{
    {texts::kMayFailInBearing, "piles may fail in bearing"},
    {texts::kMayFailInPullOut, "piles may fail in pull out"},
    {texts::kMayFailInTorsion, "piles may fail in torsion"},
    {texts::kUnbalanced, "pile forces do not balance the load"},
}};

int numberAfterColon(const std::string& t) {
  const auto at = t.find(':');
  return at == std::string::npos ? 0 : std::atoi(t.c_str() + at + 1);
}

// "DOF : d POINT : k": d and k.
void dofAndLevel(const std::string& t, int& d, int& k) {
  d = numberAfterColon(t);
  const auto at = t.find(mark(texts::kDofPoint));
  k = at == std::string::npos ? 0 : numberAfterColon(t.substr(at));
}

// The job's base and the folder of its plate files.
struct PlateBase {
  fs::path dir;
  std::string name;  // the base without folder
};

PlateBase plateBaseOf(const Job& job) {
  const std::string& input = job.records[static_cast<std::size_t>(rec::INPFILE - 1)];
  if (input.empty()) return {};
  const fs::path base = job.dir / pf::base(input);
  return {base.parent_path(), base.filename().string()};
}

bool isBlankLine(const std::string& s) { return trim(s).empty(); }

bool lastRecordIs(const std::vector<std::string>& lines, std::string_view record) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!isBlankLine(*it)) return trim(*it) == record;
  return false;
}

bool holdsText(const fs::path& p, std::string_view text) {
  for (const auto& l : readLines(p))
    if (l.find(text) != std::string::npos) return true;
  return false;
}

bool holdsStepBlock(const std::vector<std::string>& lines) {
  const std::string step = std::string(texts::kStep) + " ";
  for (const auto& l : lines)
    if (l.starts_with(step)) return true;
  return false;
}

// ---- The diagnoses of a plate data deck, from the plate listing ------------

struct Diagnosis {
  std::string check;  // CHECK1, CHECK2, FEINPUT
  int number = 0;
  int count = 1;
};

std::vector<Diagnosis> diagnosesOf(const fs::path& listing) {
  std::vector<Diagnosis> found;
  const std::string head = mark(texts::kDiagnosis);
  const std::string error = mark(texts::kErrorNumber);
  const std::string associated = mark(texts::kAssociated);
  for (const auto& line : readLines(listing)) {
    const std::string t = collapsed(line);
    if (!t.starts_with(head)) continue;
    const std::size_t e = t.find(error);
    if (e == std::string::npos) continue;
    Diagnosis d;
    d.check = trim(t.substr(head.size(), e - head.size()));
    d.number = std::atoi(t.c_str() + e + error.size());
    if (const std::size_t a = t.find(associated); a != std::string::npos)
      d.count = std::atoi(t.c_str() + a + associated.size());
    found.push_back(std::move(d));
  }
  return found;
}

// "the plate deck failed its checks: FEINPUT error 39 (8 times), points
// outside the plate: ...; usually ...".
std::string deckFailure(const std::vector<Diagnosis>& diagnoses) {
  std::string text = "the plate deck failed its checks: ";
  bool first = true;
  for (const auto& d : diagnoses) {
    if (!first) text += "; ";
    first = false;
    text += d.check + " error " + std::to_string(d.number);
    if (d.count > 1) text += " (" + std::to_string(d.count) + " times)";
    if (const auto* e = texts::deckError(d.number)) {
      text += ", " + std::string(e->meaning);
      if (!e->cause.empty()) text += ": " + std::string(e->cause);
    }
  }
  return text;
}

// The text of a run status's message in one line.
std::string messageText(std::int32_t code) {
  const auto* m = st::messageOf(code);
  if (!m) return "status " + std::to_string(code);
  std::string text = trim(m->line1);
  if (!m->line2.empty()) text += " " + trim(m->line2);
  return text;
}

// The plate files of one analysis that the run wrote (not empty).
struct PlateRun {
  std::map<pf::Kind, fs::path> files;

  fs::path file(pf::Kind k) const {
    const auto it = files.find(k);
    return it == files.end() ? fs::path() : it->second;
  }
};

PlateRun plateRunOf(const PlateBase& base, bool comb, int number) {
  PlateRun run;
  if (base.name.empty()) return run;
  for (const pf::Kind k : pf::kKinds) {
    const fs::path p = base.dir / pf::file(base.name, comb, number, k);
    const FileState s = stateOf(p);
    if (s.exists && s.size > 0) run.files[k] = p;
  }
  return run;
}

// How a flexible-cap analysis that began ended, from its plate files; last:
// it is the last analysis the run began, code: the run status.
void plateEnding(const PlateRun& run, const JobPlan& plan, bool last, std::int32_t code, Analysis& a) {
  if (plan.cap == model::CapAnalysis::DecksOnly) {
    if (last && code != st::COMPLETED) return;  // the run ended before the decks were written
    a.ending = Ending::NotPerformed;
    a.text = "plate decks written, not analysed (flexible-cap option 2)";
    if (!plan.decksFail.empty()) a.text += "; they would fail the plate run's checks: " + plan.decksFail;
    return;
  }
  const fs::path listing = run.file(pf::Kind::Listing), steps = run.file(pf::Kind::StepData),
                 log = run.file(pf::Kind::Log);
  auto see = [](const fs::path& p) { return p.empty() ? std::string() : ": see " + printable(p.filename().string()); };
  // The step data, read once: it grows with the steps of the plate run.
  const std::vector<std::string> stepLines = steps.empty() ? std::vector<std::string>{} : readLines(steps);
  const bool ended = lastRecordIs(stepLines, texts::kEndOfSteps);
  // The plate run's own faults end the run inside the analysis.
  if (last && !ended && code >= st::PLATE_DECK_ERROR && code <= st::PLATE_FRONT_FULL) {
    a.ending = Ending::Failed;
    const auto diagnoses = listing.empty() ? std::vector<Diagnosis>{} : diagnosesOf(listing);
    a.text = code == st::PLATE_DECK_ERROR && !diagnoses.empty() ? deckFailure(diagnoses)
                                                                 : "the plate run failed: " + messageText(code);
    a.text += see(listing);
    return;
  }
  if (!log.empty() && holdsText(log, texts::kLeastIncrement)) {
    a.ending = Ending::Failed;
    // The log's message without its leading "error, ".
    std::string_view least = texts::kLeastIncrement;
    least.remove_prefix(least.find(", ") + 2);
    a.text = "the plate run did not reach the full load (" + std::string(least) + ")" + see(log);
    return;
  }
  if (!ended) return;
  if (!holdsStepBlock(stepLines)) {
    a.ending = Ending::Failed;
    a.text = "the plate run applied no load: its first load step lies beyond the full load" + see(listing);
    return;
  }
  a.ending = Ending::Completed;
}

// ---- The warnings of every analysis, from the run log ------------------------

using Key = std::tuple<bool, int, std::string>;  // combination, number, point heading

std::map<Key, std::vector<std::string>> warningsOf(const fs::path& runtime) {
  const std::string kCase = mark(texts::kLoadCase), kComb = mark(texts::kLoadComb), kDof = mark(texts::kDof),
                    kLevel = mark(std::string(texts::kEstimation) + std::string(texts::kEstimationPoint)),
                    kTotal = mark(texts::kTotalLoad);
  std::map<Key, std::vector<std::string>> notes;
  bool inBlock = false;
  Key key;
  for (const auto& line : readLines(runtime)) {
    const std::string t = collapsed(line);
    if (t.starts_with(kCase) || t.starts_with(kComb)) {
      key = {t.starts_with(kComb), numberAfterColon(t), ""};
      inBlock = true;
    } else if (!inBlock) {
      continue;
    } else if (t.starts_with(kDof) || t.starts_with(kLevel)) {
      std::get<2>(key) = printable(t);
    } else if (t == kTotal) {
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
  namespace sta = report::statusfile;
  switch (status) {
    case sta::kCompletedNumber:
      return Ending::Completed;
    case sta::kDofWithoutLoadNumber:
    case sta::kNotPerformedNumber:
      return Ending::NotPerformed;
    case kNoStatusLine:
    case sta::kAnotherTrialNumber:  // a trial of a target-deflection search, the next one not run
      return Ending::Unfinished;
    default:
      return Ending::Failed;
  }
}

std::string labelOf(bool comb, int number, const JobPlan& plan, const std::string& heading) {
  std::string l = (comb ? "load combination " : "load case ") + std::to_string(number);
  if (auto it = plan.names.find({comb, number}); it != plan.names.end() && !it->second.empty())
    l += " \"" + it->second + "\"";
  if (!heading.empty()) l += ", " + heading;
  return l;
}

constexpr std::array<std::pair<pf::Kind, const char*>, 5> kPlateLabels{{{pf::Kind::Deck, "plate deck"},
                                                                        {pf::Kind::Keywords, "plate keywords"},
                                                                        {pf::Kind::Listing, "plate listing"},
                                                                        {pf::Kind::StepData, "plate steps"},
                                                                        {pf::Kind::Log, "plate log"}}};

// Why the generated plate decks of a cap would fail the plate run's check
// of their points (the texts of errors 39 and 51), or empty: a pile head
// off the plate's plan, the origin where the loads act off it.  The
// plan: FCOFF(1) -+ CAPDIM(1)/2 along Y, -FCOFF(2) -+ CAPDIM(2)/2 along Z.
std::string decksFailOf(const model::Job& t) {
  const auto& c = t.capin;
  const double y0 = c.FCOFF(1) - 0.5 * c.CAPLEN, y1 = c.FCOFF(1) + 0.5 * c.CAPLEN;
  const double z0 = -c.FCOFF(2) - 0.5 * c.CAPWID, z1 = -c.FCOFF(2) + 0.5 * c.CAPWID;
  std::string why;
  auto add = [&why](int number) {
    if (const auto* e = texts::deckError(number)) {
      if (!why.empty()) why += "; ";
      why += "error " + std::to_string(number) + ", " + std::string(e->meaning) + ": " + std::string(e->cause);
    }
  };
  for (int i = 1; i <= t.fdn.NGRP3D; ++i) {
    const double y = t.fdn.GRP3DB(i, 2), z = t.fdn.GRP3DB(i, 3);
    if (!(y >= y0 && y <= y1 && z >= z0 && z <= z1)) {
      add(texts::deckerr::POINT_OUTSIDE);
      break;
    }
  }
  if (!(y0 <= 0.0 && y1 >= 0.0 && z0 <= 0.0 && z1 >= 0.0)) add(texts::deckerr::LOAD_OUTSIDE);
  return why;
}

}  // namespace

JobPlan planOf(const Job& job) {
  JobPlan plan;
  const fs::path in = job.file(rec::INPFILE);
  if (in.empty()) return plan;
  // The tables are large: they are not kept on the stack.
  auto tables = std::make_unique<model::Job>(platform::systemClock());
  if (input::readInputTables(*tables, in.string()) != st::COMPLETED) return plan;
  plan.read = true;
  plan.analyses = model::plannedAnalyses(*tables);
  plan.cap = model::capAnalysis(*tables);
  if (plan.cap == model::CapAnalysis::DecksOnly) plan.decksFail = decksFailOf(*tables);
  const auto& L = tables->loads;
  for (int i = 1; i <= L.NLCASE; ++i) plan.names[{false, i}] = printable(trim(L.LCNAME(i)));
  for (int m = 1; m <= L.NLCOMB; ++m) plan.names[{true, m}] = printable(trim(L.CMNAME(m)));
  return plan;
}

StatusFile statusOf(const fs::path& status) {
  const std::string kCase = mark(texts::kLoadCase), kComb = mark(texts::kLoadComb),
                    kCaseEnv = mark(texts::kCaseEnvelope), kCombEnv = mark(texts::kCombEnvelope),
                    kCases = mark(texts::kCaseResults), kCombs = mark(texts::kCombResults),
                    kTotal = mark(texts::kTotalLoad), kNotRun = mark(texts::kNotRun), kDof = mark(texts::kDof),
                    kLevel = mark(std::string(texts::kEstimation) + std::string(texts::kEstimationPoint)),
                    kTrial = mark(std::string(texts::kEstimation) + std::string(texts::kEstimationTrial)),
                    kLoop = mark(texts::kComputationResults);
  StatusFile s;
  StatusBlock* block = nullptr;
  StatusAnalysis* open = nullptr;  // the analysis whose status line is still to come
  bool inLevel = false;            // `open` is a load level, which ends at the next point
  auto begin = [&](Kind kind, std::string heading, int dof, int level) {
    StatusAnalysis a;
    a.point = {block->comb, block->number, kind, dof, level};
    a.heading = std::move(heading);
    block->analyses.push_back(std::move(a));
    open = &block->analyses.back();
    inLevel = kind == Kind::Level;
  };
  for (const auto& line : readLines(status)) {
    const std::string t = collapsed(line);
    if (t == kLoop) s.loop = true;
    if (t.starts_with(kCaseEnv) || t.starts_with(kCombEnv) || t.starts_with(kCases) || t.starts_with(kCombs)) {
      block = nullptr;
      open = nullptr;
    } else if (t.starts_with(kCase) || t.starts_with(kComb)) {
      s.blocks.push_back({t.starts_with(kComb), numberAfterColon(t), {}});
      block = &s.blocks.back();
      open = nullptr;
    } else if (!block) {
      continue;
    } else if (t == kTotal) {
      begin(Kind::TotalLoad, "", 0, 0);
    } else if (t == kNotRun) {
      begin(Kind::NotAnalysed, "", 0, 0);
    } else if (t.starts_with(kDof)) {
      int d = 0, k = 0;
      dofAndLevel(t, d, k);
      begin(Kind::DofPoint, printable(t), d, k);
    } else if (t.starts_with(kLevel)) {
      begin(Kind::Level, printable(t), 0, numberAfterColon(t));
    } else if (t.starts_with(kTrial)) {
      // A trial of the level in hand.
      if (!open) begin(Kind::TotalLoad, "", 0, 0);
    } else {
      char* rest = nullptr;
      const long number = std::strtol(t.c_str(), &rest, 10);
      const bool numbered = !t.empty() && rest != t.c_str() && (*rest == ' ' || *rest == '\0');
      if (!numbered) continue;
      if (!open) begin(Kind::TotalLoad, "", 0, 0);
      open->status = static_cast<int>(number);
      open->line = printable(t);
      // A level's trials each end with a line; the level ends at the next point.
      if (!inLevel) open = nullptr;
    }
  }
  return s;
}

bool removeEarlierPlateFiles(const Job& job) {
  const PlateBase base = plateBaseOf(job);
  if (base.name.empty()) return true;
  std::error_code ec;
  std::set<std::string> names;
  for (fs::directory_iterator it(base.dir, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().filename().string());
  // A plate listing JOB.LC001.plate.lst is also the load-movement table of
  // a job named JOB.LC001.plate: it is left alone when a file of such a job
  // stands beside it, its input JOB.LC001.plate.inp or another of the files
  // "run JOB.LC001.plate.inp" names (JOB.LC001.plate.out, .run, ...).  No
  // other name counts: a user's JOB.LC001.plate.lst.bak is no job's file.
  auto anotherJobs = [&](const std::string& name) {
    const std::string own = "." + std::string(pf::extension(pf::Kind::Listing));
    const std::string stem = name.substr(0, name.size() - own.size());
    if (names.contains(stem + ".inp")) return true;
    for (const std::string_view ext : kExtensions)
      if (ext != own && names.contains(stem + std::string(ext))) return true;
    return false;
  };
  for (const std::string& name : names) {
    const auto named = pf::parse(name, base.name);
    if (!named) continue;
    const fs::path p = base.dir / name;
    if (named->kind == pf::Kind::Listing && anotherJobs(name)) continue;
    // Never a file of the job's own records.
    bool own = false;
    for (int r = rec::INPFILE; r <= rec::LAST; ++r) own = own || (!job.file(r).empty() && job.file(r) == p);
    if (own) continue;
    const auto type = fs::symlink_status(p, ec).type();
    if (type != fs::file_type::regular && type != fs::file_type::symlink) continue;
    if (!fs::remove(p, ec) && ec) {
      complain(p.string() + ": cannot remove the plate file of an earlier run: " + ec.message());
      return false;
    }
  }
  return true;
}

RunAnalyses analysesOf(const Job& job, const JobPlan& plan, std::int32_t code) {
  RunAnalyses r;
  const StatusFile status = statusOf(job.file(rec::STATFILE));
  r.loop = status.loop;
  if (!r.loop) return r;
  const auto warnings = warningsOf(job.file(rec::RUNFILE));
  const PlateBase base = plateBaseOf(job);
  const bool plates = plan.cap != model::CapAnalysis::Rigid;
  const fs::path results = job.file(rec::RESFILE);

  // The last analysis the run began: where a run that ended on an error
  // ended.
  const StatusAnalysis* last = nullptr;
  for (const auto& b : status.blocks)
    if (!b.analyses.empty()) last = &b.analyses.back();

  const std::string unfinished = code == st::STOPPED     ? "not finished, the run was stopped"
                                 : code == st::COMPLETED ? "not finished"
                                                         : "not finished, the run ended on an error";
  auto tell = [&](const StatusAnalysis& f, const PlateRun& run) {
    Analysis a;
    a.label = labelOf(f.point.comb, f.point.number, plan, f.heading);
    a.ending = endingOfStatus(f.status);
    a.text = f.line;
    a.warnedIn = results;
    if (plates && f.status == kNoStatusLine && f.point.kind == Kind::TotalLoad) {
      plateEnding(run, plan, &f == last, code, a);
      a.warnedIn = run.file(pf::Kind::Listing);
    }
    if (a.ending == Ending::Unfinished) a.text = unfinished;
    if (const auto w = warnings.find(Key{f.point.comb, f.point.number, f.heading}); w != warnings.end())
      a.notes = w->second;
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
  auto listPlateFiles = [&](const PlateRun& run) {
    for (const auto& [kind, label] : kPlateLabels)
      if (const fs::path p = run.file(kind); !p.empty()) r.plateFiles.push_back({label, p});
  };

  // Every load case, then every combination, as the plan gives them; a
  // block of the status file that the plan does not show is counted as
  // well.
  for (const bool comb : {false, true}) {
    int count = 0;
    for (const auto& p : plan.analyses)
      if (p.comb == comb) count = std::max(count, p.number);
    for (const auto& b : status.blocks)
      if (b.comb == comb) count = std::max(count, b.number);
    for (int n = 1; n <= count; ++n) {
      const StatusBlock* block = nullptr;
      for (const auto& b : status.blocks)
        if (b.comb == comb && b.number == n) block = &b;
      const int planned = static_cast<int>(std::count_if(plan.analyses.begin(), plan.analyses.end(),
                                                         [&](const auto& p) { return p.comb == comb && p.number == n; }));
      const int found = block ? static_cast<int>(block->analyses.size()) : 0;
      r.defined += std::max(planned, found);
      if (block) {
        const PlateRun run = plates ? plateRunOf(base, comb, n) : PlateRun{};
        for (const auto& f : block->analyses) tell(f, run);
        listPlateFiles(run);
      }
      // Analyses a run that ended normally did not begin have failed.
      if (code == st::COMPLETED && planned > found) {
        r.failed += planned - found;
        r.listed.push_back({labelOf(comb, n, plan, ""), Ending::Failed,
                            std::to_string(planned - found) + " of its analyses did not run", {}, {}});
      }
    }
  }
  if (!base.name.empty())
    if (const fs::path trace = base.dir / pf::trace(base.name); stateOf(trace).size > 0)
      r.plateFiles.push_back({"plate trace", trace});
  return r;
}

std::string describe(const Analysis& a) {
  std::string text = a.ending == Ending::Completed ? "completed" : a.text;
  for (const auto& n : a.notes) text += ", " + n;
  if (!a.notes.empty() && !a.warnedIn.empty()) text += ": see " + printable(a.warnedIn.filename().string());
  return a.label + ": " + text;
}

}  // namespace quorl::cli
