// The per-analysis control block: the control values of the load case or
// combination being analysed, and the stiffness-mode state of the case.
#pragma once

#include <cstdint>

#include "model/table.hpp"

namespace quorl::model {

struct ControlBlock {
  std::int32_t NTHREQ = 0;     // requested threads (0 automatic)
  std::int32_t KCYCLIC = 0;    // 0 cyclic, 1 static loading
  double NCYCLES = 0;          // number of load cycles
  std::int32_t MAXITCAP = 0;   // cap iterations allowed
  std::int32_t MAXITPILE = 0;  // iterations allowed for one pile solution
  std::int32_t KPRINT = 0;     // print option
  std::int32_t NPRNODE = 0;    // node interval of the print option
  std::int32_t KTOLALT = 0;    // alternate cap tolerances apply
  std::int32_t KAXDIST = 0;    // axial load distribution along the piles
  double TOLCAP = 0;           // tolerance on the cap movement
  double TOLPILE = 0;          // tolerance on the pile deflections
  double FACINC = 0;           // first load fraction and increment
  double FACMIN = 0;           // smallest load increment
  double TOLCAPD = 0;          // alternate tolerance on the cap deflection
  double TOLCAPR = 0;          // alternate tolerance on the cap rotation
  double BENDRF = 0;           // bending resistance factor (1 for a load case)
  double SHEARRF = 0;          // shear resistance factor (1 for a load case)

  std::int32_t KSTFMODE = 0;   // foundation-stiffness mode of the current case
  std::int32_t NINCCUR = 0;    // increment count of the current case
};

// The state of the analysis loop that the solvers read.
struct LoopState {
  std::int32_t ICASE = 0;     // load-case number, then combination number
  std::int32_t ICOMB = 0;     // 0 while the load cases run, else the combination
  std::int32_t IPOINT = 0;    // point of the current case
  std::int32_t NPOINTS = 0;   // points of the current case
  std::int32_t ISUBSTEP = 0;  // sub-step of the current point
  std::int32_t KDOFMODE = 0;  // 0 ordinary analysis, 2 per-DOF run
  Table<double, 25> FACPT;    // the case's factor list
  std::int32_t NENVC = 0;     // envelope counter
};

}  // namespace quorl::model
