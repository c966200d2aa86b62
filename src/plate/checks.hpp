// The data checks of the plate data deck and their diagnoses.
//
// A deck is checked in three places:
//   - CHECK1, right after the control values are echoed: the counts, the
//     fixed values and the load-stepping values.  A deck that fails it is
//     read no further, and nothing is allocated for it.
//   - the reader, record by record: a number that indexes a table (an
//     element, node or material number, the node of a nodal record, the
//     element of a distributed or edge record, the side and component of an
//     edge record) outside that table, a point that lies in no element, a
//     deck that ends before its counts are satisfied and a value that
//     cannot be read, and a label, coordinate or restraint code that the
//     output could not show.  A record with a number outside its table is
//     not stored; the reader goes on to the end of the deck, except after
//     a deck that ends or a value that cannot be read, which end the
//     reading at once.
//   - CHECK2, after the whole deck: the mesh, the materials, the restraints
//     and the front width of the frontal solver.
// Each error has its number and a counter of its occurrences (ERRCNT).
// Number 21 is not used.
//
// Diagnoses go to the plate listing; those of CHECK1 go first to the plate
// log when the caller has connected it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "model/input_bounds.hpp"
#include "report/report_texts.hpp"
#include "model/table.hpp"
#include "plate/deck.hpp"
#include "plate/plate_context.hpp"
#include "platform/units.hpp"

namespace quorl::plate {

// The fixed values of the deck that PlateControl does not hold: one load
// case, problem type 0 (the echo prints them, CHECK1 tests them).
inline constexpr std::int32_t kNCASE = 1;
inline constexpr std::int32_t kNTYPE = 0;

// Every count of the control record is at most this: the echo and the
// diagnoses print counts and node numbers in four-digit fields, and it
// bounds the arrays sized from the counts (ESTORE of 9-node elements holds
// 2916 reals per element).
inline constexpr std::int32_t kMaxDeckCount = 9999;

// The work of a plate run stays finite: at most this many load steps (the
// increment DT and the least increment DTMIN at least (TEND - TINI) / 99999,
// so that the step number fits its five columns) and at most this many
// iterations per attempt.
inline constexpr std::int32_t kMaxPlateSteps = 99999;
inline constexpr std::int32_t kMaxPlateIterations = 10000;

// What the listing, the log and the step-data file can show: load factors,
// increments and coordinates in F10.4 fields (Gauss points lie within the
// mesh, so its nodes and points bound them), node and element labels in I5
// fields, restraint codes in I1 fields.
inline constexpr double kMaxPlateLevel = 9999.9999;
inline constexpr double kMaxCoordinate = 9999.9999;
inline constexpr std::int32_t kMinLabel = -9999;
inline constexpr std::int32_t kMaxLabel = 99999;
inline constexpr std::int32_t kMaxRestraintCode = 9;

// The largest front width the frontal solver is given room for: its front
// holds MAXFRONT (MAXFRONT + 1) / 2 reals (about 144 MB at this width).  A
// mesh of 9999 nodes numbered across its shorter side stays far below it.
inline constexpr std::int32_t kMaxFrontWidth = 6000;

// The flexible cap's record is refused when its mesh would not fit these,
// and a load case or combination when its stepping values would not
// (model/input_bounds.hpp): the deck generated from a job the reader
// accepts passes CHECK1, whose count of steps from TINI = 0 to TEND = 1 is
// the reader's (which allows fewer steps than the plate run would).
static_assert(kMaxDeckCount == model::bounds::kMaxPlateNodes);
static_assert(kMaxCoordinate == model::bounds::kMaxPlateCoordinate);
static_assert(kMaxFrontWidth == model::bounds::kMaxPlateFront);
static_assert(kMaxPlateSteps >= model::bounds::kMaxLoadSteps);
static_assert(kMaxPlateLevel == model::bounds::kMaxPlateStepValue);
static_assert(kMaxPlateIterations == model::bounds::kMaxIterations);

// Error numbers (with what each means, in report/report_texts.hpp, where
// the console reads them too).
namespace deckerr = texts::deckerr;

// The error counters of one deck, and for the reader's errors the deck line
// and, for a value beyond what the output can show, the value of the first
// occurrence.
struct DeckErrors {
  Table<std::int32_t, deckerr::COUNT> ERRCNT{};
  Table<long, deckerr::COUNT> firstLine{};
  Table<double, deckerr::COUNT> firstValue{};

  void count(int n, long line = 0, double value = 0.0) {
    if (ERRCNT(n) == 0) {
      firstLine(n) = line;
      firstValue(n) = value;
    }
    ++ERRCNT(n);
  }
  bool any() const;
};

// Records of the checks on the listing (and the log), remembering whether
// every one could be written.
struct DeckOutput {
  platform::FileUnits& io;
  bool ok = true;

  void write(int unit, const platform::Layout& layout, std::span<const platform::FmtItem> items) {
    ok = io.write(unit, layout, items) && ok;
  }
  void write(int unit, const platform::Layout& layout, std::initializer_list<platform::FmtItem> items = {}) {
    write(unit, layout, std::span<const platform::FmtItem>(items.begin(), items.size()));
  }
};

// The control values.  Sets every counter to 0, then to 1 each error of the
// control values found, writes their diagnoses, and returns true when there
// was any.  npiles: the piles of the pile group, which the pile points
// stand for when KPILRES > 0.
bool CHECK1(DeckOutput& out, const PlateControl& c, std::int32_t npiles, DeckErrors& err);

// The largest front width of a mesh and the front limit of the frontal
// solver made from it.
struct FrontLimit {
  std::int32_t width = 0;
  std::int32_t MAXFRONT = 0;
};

// The mesh, the materials and the restraints of a deck read in full, on top
// of the counters the reader left.  Writes the nodes that belong to no
// element and the maximum front width to the listing, and returns the front
// limit.
FrontLimit CHECK2(DeckOutput& out, const PlateDeck& deck, DeckErrors& err);

// Writes the diagnoses of the errors from 13 on that have occurred, in
// number order; true when there was any.  The diagnosis of a value beyond
// what the output can show names the first such value and its bounds.
bool diagnoseDeck(DeckOutput& out, const DeckErrors& err);

}  // namespace quorl::plate
