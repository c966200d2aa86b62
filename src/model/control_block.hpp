// The per-analysis control block: the control values of the load case or
// combination being analysed, and the stiffness-mode state of the case.
#pragma once

#include <cstdint>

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

  std::int32_t KSTFMODE = 0;   // foundation-stiffness mode of the current case
  std::int32_t NINCCUR = 0;    // increment count of the current case
};

}  // namespace quorl::model
