// The depth-only tables of a pile's axial force distribution, kept between
// evaluations, and the memo of the distributions of its current Newton
// iteration.
//
// The axial force distribution along a pile on a generated load-settlement
// curve builds, at every evaluation, the t-z curves at the stations along
// the shaft, the axial stiffness at the section ends, the stations as
// depths below the head and the tip's q-w curve, and then marches from the
// tip to the head.  The tables depend on the pile, its property and the
// soil alone (the q-w curve also on the sign of the head displacement: end
// bearing in compression, the uplift tip in tension), so they are the same
// at every evaluation of an analysis.  The distribution records them at
// the first evaluation of each sign (the fill) and the later evaluations
// march on the recorded tables.
//
// The record belongs to the pile's own rows (PileState): only the thread
// that computes the pile reads or writes it.  Its room is made once before
// the analyses, for the piles that can use the distribution; a pile
// without room computes its tables afresh at every evaluation, in its
// thread's workspace.  A fill that fails the pile or writes a warning makes
// no record, so that the next evaluation fails and warns again.  See
// pile/axfdist.cpp for the rules, and pile/axforce.cpp for those of the
// memo, which has its room beside the record's.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/load_transfer.hpp"
#include "model/nodes.hpp"
#include "model/record_arena.hpp"
#include "model/record_key.hpp"
#include "model/table.hpp"

namespace quorl::model {

// What the tables are made for (model/record_key.hpp): they read nothing
// else that can change during a run.
using AxialRecordKey = RecordKey;

// The recorded tables: the t-z curves at the stations (depths below the
// head), the stiffness at the section ends, and the tip's q-w curve of
// each sign (0 compression, x >= 0; 1 uplift).
struct AxialTables {
  TzStations tz;
  StiffnessList stiffness;
  QwCurve qw[2];
};

// The distributions a pile has given in its current Newton iteration, for
// the evaluations of the iteration at a head displacement it has met
// already: the tangent's perturbations that leave the pile's axial
// displacement as it was (a vertical pile moved sideways or turned), the
// recording and stiffness passes at the state accepted.  A pile's axial
// force and its distribution depend on that displacement alone, for the
// tables of the record's key.
//
// An entry is the head displacement (its bits) and what the distribution
// gave there: the node movements and forces (before the pile's factor on
// its axial force) and whether its search did not converge.  The memo
// holds the entries of one key; the evaluation of an iteration's residual
// begins the pile's iteration and forgets them.  When all are used the
// entry used longest ago gives way.
struct AxialMemoEntry {
  std::uint64_t x = 0;
  std::uint64_t used = 0;  // the memo's count when last entered or taken; 0 for an empty entry
  bool notConverged = false;
  Table<double, kNodeSlots> movement, force;
};

struct AxialMemo {
  static constexpr int kEntries = 4;
  AxialRecordKey key;
  std::uint64_t count = 0;
  AxialMemoEntry entries[kEntries];

  // The entry of the key for the head displacement x, or nullptr.
  AxialMemoEntry* find(const AxialRecordKey& k, double x) {
    if (!(key == k)) return nullptr;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    for (AxialMemoEntry& e : entries)
      if (e.used != 0 && e.x == bits) {
        e.used = ++count;
        return &e;
      }
    return nullptr;
  }
  // The entry that takes the next distribution of the key at x: an empty
  // one, else the one used longest ago; the entries of another key are
  // forgotten first.
  AxialMemoEntry& enter(const AxialRecordKey& k, double x) {
    if (!(key == k)) forget();
    key = k;
    AxialMemoEntry* e = &entries[0];
    for (AxialMemoEntry& f : entries)
      if (f.used < e->used) e = &f;
    e->x = std::bit_cast<std::uint64_t>(x);
    e->used = ++count;
    return *e;
  }
  void forget() {
    for (AxialMemoEntry& e : entries) e.used = 0;
  }
};

struct AxialRecord {
  // Makes the room of the tables and of the memo in the arena; called on
  // the calling thread, before the analyses.
  void reserve(RecordArena& arena) {
    tables = recordVector<AxialTables>(arena, 1);
    memo = recordVector<AxialMemo>(arena, 1);
  }
  // The bytes of the arena that reserve takes.
  static constexpr std::size_t kRoomBytes =
      RecordArena::footprint(sizeof(AxialTables)) + RecordArena::footprint(sizeof(AxialMemo));
  bool room() const { return !tables.empty(); }

  // What the record holds for its key: the stations and the stiffness, and
  // the q-w curve of each sign.
  AxialRecordKey key;
  bool stations = false;
  bool tip[2] = {false, false};
  // The size of the pile's buffered warning records when the fill began.
  std::size_t bytesAtFill = 0;
  RecordVector<AxialTables> tables;  // one with room, none without
  RecordVector<AxialMemo> memo;      // one with room, none without
};

}  // namespace quorl::model
