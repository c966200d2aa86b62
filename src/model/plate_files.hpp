// The names of the plate files of a flexible cap, after the job's input
// file, in its folder: for load case 3 of "DIR/JOB.inp"
//   DIR/JOB.LC003.plate.dat   the numeric (plate data) deck
//   DIR/JOB.LC003.plate.key   the keyword deck
//   DIR/JOB.LC003.plate.lst   the plate listing
//   DIR/JOB.LC003.plate.stp   the step data for the front end
//   DIR/JOB.LC003.plate.log   the plate log
// (combination 2: JOB.CB002.plate.*), and one trace for the whole job,
// DIR/JOB.plate.trc.  The plate run names its files here, and a front end
// that looks for them (or clears those of an earlier run) reads the same
// names.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace quorl::model::platefiles {

// The five files of one analysis, in the order a listing of them shows.
enum class Kind { Deck, Keywords, Listing, StepData, Log };
inline constexpr std::array<Kind, 5> kKinds{Kind::Deck, Kind::Keywords, Kind::Listing, Kind::StepData, Kind::Log};

inline constexpr std::string_view extension(Kind k) {
  switch (k) {
    case Kind::Deck: return "dat";
    case Kind::Keywords: return "key";
    case Kind::Listing: return "lst";
    case Kind::StepData: return "stp";
    case Kind::Log: return "log";
  }
  return "";
}

// The job's base: the input file's name without its extension, with its
// folder ('/' and '\' both end a folder; the extension begins at the last
// point of the name).
inline std::string base(std::string_view input) {
  const std::size_t slash = input.find_last_of("/\\");
  const std::size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = input.rfind('.');
  const bool hasExtension = dot != std::string_view::npos && dot > nameAt;
  return std::string(input.substr(0, hasExtension ? dot : input.size()));
}

// "LC003" for load case 3, "CB002" for combination 2 (numbers up to 999).
inline std::string tag(bool comb, int number) {
  char t[16];
  std::snprintf(t, sizeof t, "%s%03d", comb ? "CB" : "LC", number);
  return t;
}

inline std::string file(std::string_view jobBase, bool comb, int number, Kind k) {
  return std::string(jobBase) + "." + tag(comb, number) + ".plate." + std::string(extension(k));
}

inline std::string trace(std::string_view jobBase) { return std::string(jobBase) + ".plate.trc"; }

// What a file name (without folder) is among the plate files of the job
// whose base name (without folder) is jobName: the file of one analysis,
// or the trace (kind empty).
struct Named {
  bool comb = false;
  int number = 0;
  std::optional<Kind> kind;  // none for the trace
};

inline std::optional<Named> parse(std::string_view name, std::string_view jobName) {
  if (name.size() <= jobName.size() + 1 || name.substr(0, jobName.size()) != jobName || name[jobName.size()] != '.')
    return std::nullopt;
  const std::string_view rest = name.substr(jobName.size() + 1);
  if (rest == "plate.trc") return Named{};
  // LC003.plate.lst
  if (rest.size() != 15 || rest.substr(5, 7) != ".plate.") return std::nullopt;
  const std::string_view kind = rest.substr(12);
  Named n;
  if (rest.substr(0, 2) == "CB") n.comb = true;
  else if (rest.substr(0, 2) != "LC") return std::nullopt;
  for (std::size_t i = 2; i < 5; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
    n.number = 10 * n.number + (rest[i] - '0');
  }
  for (const Kind k : kKinds)
    if (kind == extension(k)) n.kind = k;
  if (!n.kind || n.number < 1) return std::nullopt;
  return n;
}

}  // namespace quorl::model::platefiles
