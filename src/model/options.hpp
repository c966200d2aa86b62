// The option record of the input: sixteen integers that choose the units,
// the analysis type, the cap options, the optional input sections and the
// form of the graphics file.
#pragma once

#include <cstdint>

#include "model/table.hpp"

namespace quorl::model {

struct Options {
  std::int32_t IUNITS = 0;    // 1 English, 2 SI, anything else generic
  std::int32_t KANALYS = 0;   // 2 two-dimensional, 3 three-dimensional
  std::int32_t ICAPOPT = 0;   // cap embedded (>= 1), embedded-cap record follows (> 1)
  std::int32_t IFLEXCAP = 0;  // flexible cap (> 0); 2 writes the plate data decks only
  std::int32_t IUSRPY = 0;    // 1: user p-y curves follow
  std::int32_t IUSRLS = 0;    // 1: user axial load-displacement curves follow
  std::int32_t IUSRTR = 0;    // 1: user torque-rotation curves follow
  std::int32_t IGRPRED = 0;   // multipliers for closely spaced piles
  std::int32_t IUSRMPHI = 0;  // 1: moment-curvature sets follow
  std::int32_t IFAXOPT = 0;   // 1: the echo shows the axial-load factor column
  std::int32_t KPYPRINT = 0;  // 1: p-y print requests follow
  std::int32_t OPT12 = 0;     // read and ignored
  std::int32_t IRFDEP = 0;    // 1: reduction factors along depth follow
  std::int32_t ISOILMOV = 0;  // 1: soil-movement points follow
  std::int32_t IGRAF = 0;     // 1: graphics options follow
  std::int32_t IGRAFBIN = 0;  // 0 formatted graphics file, else unformatted

  // Direction record: Y and Z components of the movement direction for
  // which the multipliers are estimated (IGRPRED = 3).
  Table<double, 2> GRPDIR;
  // Points of a mirrored axial or torque curve in the graphics output.
  std::int32_t NPTAXC = 0;
};

}  // namespace quorl::model
