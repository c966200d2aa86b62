// The depth-only tables of a pile's axial force distribution, kept between
// evaluations.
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
// pile/axfdist.cpp for the rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/load_transfer.hpp"
#include "model/record_key.hpp"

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

struct AxialRecord {
  // Makes the room of the tables; called on the calling thread, before the
  // analyses.
  void reserve() { tables.resize(1); }
  bool room() const { return !tables.empty(); }

  // What the record holds for its key: the stations and the stiffness, and
  // the q-w curve of each sign.
  AxialRecordKey key;
  bool stations = false;
  bool tip[2] = {false, false};
  // The size of the pile's buffered warning records when the fill began.
  std::size_t bytesAtFill = 0;
  std::vector<AxialTables> tables;  // one with room, none without
};

}  // namespace quorl::model
