// The load vector at the origin of a load case or combination.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::loads {

// The concentrated loads of load case ic and their moments about the
// origin, times the case's scale factor (zero for a case with a point of
// definition).
void EQLOAD(const model::Job& job, int ic, Vec6& V);
// The factored sum of the member cases' vectors of combination m.
void CMBLOAD(const model::Job& job, int m, Vec6& V);
// The prescribed loads and displacements of the point of definition of
// load case ic: loads moved to the origin, loads and displacements at the
// point, its coordinates and the control code of each degree of freedom.
void SPECLOAD(const model::Job& job, int ic, Vec6& PAPP, Vec6& PPT, Vec6& UPT, Table<double, 3>& XPT,
              Table<std::int32_t, 6>& KPTFLG);
// Adds the pile-head axial loads of global distributed loads to V.
void CAPXFORM(model::Job& job, Vec6& V);

}  // namespace quorl::loads
