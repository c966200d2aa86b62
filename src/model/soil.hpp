// The working layer tables and the soil profile.
//
// The echo turns the soil layers of the input (FoundationInput: NLAYIN,
// LAYTYPIN, LAYVAL) into these tables once per run (control/soil_profile);
// afterwards they are only read, also from the parallel loops over piles.
//
// X is the vertical axis of the job, positive downward.  Every value is in
// the input's units (pounds and inches, or kilonewtons and metres); only the
// echo converts for display.
#pragma once

#include <cstdint>

#include "model/input.hpp"
#include "model/table.hpp"

namespace quorl::model {

// Soil-type codes of LAYTYPE.
namespace soiltype {
inline constexpr std::int32_t SOFT_CLAY = 1;
inline constexpr std::int32_t STIFF_CLAY_FREE_WATER = 2;
inline constexpr std::int32_t STIFF_CLAY_NO_FREE_WATER = 3;
inline constexpr std::int32_t SAND = 4;
inline constexpr std::int32_t USER_PY = 5;
inline constexpr std::int32_t VUGGY_LIMESTONE = 6;
inline constexpr std::int32_t SILT = 7;
inline constexpr std::int32_t SAND_API = 8;
inline constexpr std::int32_t WEAK_ROCK = 9;
inline constexpr std::int32_t STIFF_CLAY_INITIAL_K = 10;
inline constexpr std::int32_t LIQUEFIED_SAND = 11;
inline constexpr std::int32_t ELASTIC_SUBGRADE = 12;
inline constexpr std::int32_t SOFT_CLAY_USER_J = 13;
}  // namespace soiltype

// Slots of each profile curve; points 1 to NSLPT(1) (at most 40) are used.
inline constexpr int kProfileSlots = 79;

using ProfileCurve = Table<double, kProfileSlots>;

struct SoilTables {
  // Working layer tables, read by the p-y models, the node generators and
  // the curve generators.
  std::int32_t NLAYWK = 0;                         // number of layers, a copy of NLAYIN
  Table<std::int32_t, cap::NLAYER> LAYTYPE;        // soil-type code of each layer (soiltype)
  Table<double, cap::NLAYER + 1> ZLTOP;            // X of each layer top; slot NLAYWK+1 is the
                                                   // last bottom, stored by the node generators
  Table<double, cap::NLAYER> ZLBOT;                // X of each layer bottom

  // The soil profile, read by the soil-profile lookups (soil/lookups).
  // Two points per layer: point 2l-1 is the top and point 2l the bottom of
  // layer l, so where one layer's bottom meets the next layer's top there
  // are two points at one depth, one per layer: a layer boundary.
  Table<std::int32_t, 2> NSLPT;  // both hold the number of points, 2 * NLAYWK
  ProfileCurve SLDEP;            // X of each point
  ProfileCurve SLDEP2;           // the same depths, the copy AVGGAMMA reads
  ProfileCurve SLGAM;            // effective unit weight
  ProfileCurve SLSTR;            // undrained cohesion, compressive strength of rock, or
                                 // maximum stress transfer of an elastic subgrade
  ProfileCurve SLPHI;            // friction angle, radians
  ProfileCurve SLK;              // p-y subgrade modulus k
  ProfileCurve SLER;             // rock modulus Er
  ProfileCurve SLE50;            // strain at 50 % stress, or krm of weak rock
  ProfileCurve SLJ;              // J factor, or RQD of weak rock
  ProfileCurve SLFMAX;           // ultimate unit side friction
  ProfileCurve SLQMAX;           // ultimate unit tip resistance
};

}  // namespace quorl::model
