// The tables of the axial and torsional load-transfer model of one pile:
// the t-z curves at the depth stations along the shaft, the axial or
// torsional stiffness at the section ends, and the tip's q-w curve.
//
// The pile layer bundles the three as its working tables
// (pile::LoadTransferWork, pile/pile_work.hpp): the curve generators of the
// echo fill a bundle of their own on the calling thread, the axial force
// distribution the one in its thread's workspace at every call.  All fixed
// size: nothing is allocated.
#pragma once

#include <cstdint>

#include "model/input.hpp"
#include "model/table.hpp"

namespace quorl::model {

// Stations: two above the soil and three per layer.
inline constexpr int kTzStations = 3 * cap::NLAYER + 2;
inline constexpr int kTzPoints = 10;
inline constexpr int kStiffnessEnds = 2 * cap::NSEC;
inline constexpr int kQwPoints = 10;

// The t-z curves: station i at depth X(i) (a coordinate of the job until
// the generator makes it a depth below the pile head), with its soil type,
// ultimate unit side friction, friction angle in degrees and a curve of
// kTzPoints points (movement z, unit load transfer t), point 1 at (0, 0).
// The curves are kept inline: the stations of a pile's axial record lie in
// the block of the piles' records (model/record_arena.hpp).
struct TzStations {
  std::int32_t count = 0;
  Table<double, kTzStations> X;
  Table<std::int32_t, kTzStations> type;
  Table<double, kTzStations> fmax;
  Table<double, kTzStations> phiDeg;
  Table2<double, kTzStations, kTzPoints, 1, false> z;
  Table2<double, kTzStations, kTzPoints, 1, false> t;
};

// Stiffness at the section ends: entries 2s-1 and 2s are the top and the
// bottom of section s, at depths below the head; the value is E*A, or the
// torsional rigidity GJ.
struct StiffnessList {
  std::int32_t count = 0;
  Table<double, kStiffnessEnds> depth;
  Table<double, kStiffnessEnds> value;
};

// The q-w curve of the tip: tip movement w and tip force Q, point 1 at
// (0, 0); Qtip the tip capacity it is built on.
struct QwCurve {
  Table<double, kQwPoints> w;
  Table<double, kQwPoints> Q;
  double Qtip = 0.0;
};

}  // namespace quorl::model
