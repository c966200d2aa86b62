// State of the p-y curve generation: the per-pile rows the soil models
// write, the mode switches their callers set, the data of the output modes,
// and the flags the group solver shares with them.
#pragma once

#include <cstdint>

#include "model/nodes.hpp"
#include "model/table.hpp"

namespace quorl::model {

struct PyTables {
  // Per pile: column 1 the ground value PGROUND as refreshed by the frame,
  // column 2 the soil resistance at the head computed with the cap width.
  Table2<double, kPileSlots, 2> CAPPDAT;
  // Equivalent depth of the top of each layer in layered soil (computed once
  // per run), and the running sum of node spacing times ultimate resistance
  // over the nodes of each layer.
  Table2<double, kPileSlots, kNodeLayers> LAYEQD;
  Table2<double, kPileSlots, kNodeLayers> LAYPUSUM;

  // Mode switches (KPYPRINT is the option record's).
  std::int32_t KPYMODE = 0;  // 0 analysis, 1 the output modes
  std::int32_t KCAPPY = 0;   // 1 while the cap is the virtual pile

  // Output modes: points of the curve being printed or plotted (0: the
  // model's default schedule of 17), the current request or pile, and the
  // plotted node's points, curve type, soil flag and depth.
  std::int32_t NPYPTS = 0;
  std::int32_t IPYREQ = 0;
  Table<double, 25> PLOTY;
  Table<double, 25> PLOTP;
  std::int32_t KPLTTYP = 0;
  std::int32_t KPLTSOIL = 0;
  double PLTDEPTH = 0;

  // Shared with the group solver: a lateral solution that did not close, and
  // the measure of the cap's lateral movement.
  std::int32_t KSOLCOND = 0;
  double CAPMOVE = 0;
};

}  // namespace quorl::model
