// Flags of the lateral solutions that the group solver reads.
#pragma once

#include <cstdint>

namespace quorl::model {

// Pile condition codes of KSOLCOND.
namespace condition {
inline constexpr std::int32_t NOT_CLOSED = 1;       // a lateral solution did not close
inline constexpr std::int32_t SINGULAR_CAP = 2;     // the cap system is singular
inline constexpr std::int32_t MAY_FAIL = 3;         // piles may fail in bearing, pull-out or torsion
inline constexpr std::int32_t AXIAL_SEARCH = 4;     // the axial force distribution did not converge
}  // namespace condition

struct PyTables {
  // The pile condition of the latest rigid-cap analysis, set at the end of
  // its stepping where its status lines are written: 1 a lateral solution
  // did not close in the last attempt, 2 its cap system was singular, 3
  // piles may fail, else 0.  The solvers read whether the piles closed
  // from the summaries of their pile loops, not from here.
  std::int32_t KSOLCOND = 0;
};

// A failed search of the axial force distribution is noted as condition 4,
// which no part of the analysis acts on; it never replaces a condition
// already noted (a lateral solution that did not close, a singular cap
// system).
inline void noteAxialSearchFailed(PyTables& t) {
  if (t.KSOLCOND == 0) t.KSOLCOND = condition::AXIAL_SEARCH;
}

}  // namespace quorl::model
