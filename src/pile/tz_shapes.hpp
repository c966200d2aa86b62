// Shapes of t-z curves: the unit load transfer t that the shaft of a pile
// mobilises at a movement z, from (0, 0) up to about the ultimate unit side
// friction fmax of the station.
//
// Each routine writes the 10 points of station i of the stations' tables
// (z(i, 1..10), t(i, 1..10)) from fmax(i):
//   TZCLAY   driven pile in clay, rock and most other soils: absolute
//            movements, a peak of fmax at 0.08 in settling to 0.93 fmax;
//   TZSAND   driven pile in sand or silt: hyperbolic from an initial
//            modulus set by the friction angle phiDeg(i), absolute
//            movements; an fmax(i) of 1e-15 or less is first lifted to 0.001
//            (the table keeps the new value);
//   TZAPI    driven pile in user p-y or elastic-subgrade soil: movements in
//            parts of the diameter D, a peak of fmax softening to 0.8 fmax;
//   TZDSAND  drilled shaft in cohesionless soil, movements in parts of D;
//   TZDCLAY  drilled shaft in cohesive soil or rock, movements in parts of D.
// Absolute movements are inches in English units (IUNITS 1) and metres in
// any other system.  Every constant is a single-precision value used in
// double precision.  Pure functions of their arguments.
#pragma once

#include <cstdint>

#include "model/load_transfer.hpp"

namespace quorl::pile {

void TZCLAY(model::TzStations& s, int i, std::int32_t IUNITS);
void TZSAND(model::TzStations& s, int i, std::int32_t IUNITS);
void TZAPI(model::TzStations& s, int i, double D);
void TZDSAND(model::TzStations& s, int i, double D);
void TZDCLAY(model::TzStations& s, int i, double D);

// The shape of a station: by the pile type (1 driven pile, 2 drilled shaft)
// and the station's soil type; a drilled shaft in user p-y soil (type 5)
// takes the cohesionless shape above a friction angle of 1 degree and the
// cohesive one at and below it.  A soil type outside 1 to 13 is soft clay.
void tzShape(model::TzStations& s, int i, std::int32_t pileType, double D, std::int32_t IUNITS);

}  // namespace quorl::pile
