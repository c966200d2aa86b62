// Distributed loads on the piles: the load profile of every pile at its
// nodes for the analysis in progress, from the distributed-load rows of a
// load case or of a combination's member cases.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::loads {

// Clears the profiles and distributes the rows of load case ic with its
// scale factor.
void CASEDIST(model::Job& job, int ic, std::int32_t& status);
// Clears the profiles and distributes the rows of every member case of
// combination m, each with its case's scale factor times its member factor.
void CMBDIST(model::Job& job, int m, std::int32_t& status);
// Clears the profiles; the head-load flag stays as it is.
void CLRITEMS(model::Job& job);
// Adds the rows of load case ic, times factor, to the profiles.  A row whose
// smaller pile number is 0 or less loads no pile.  Any other row that
// names a pile beyond the pile group, a negative pile increment, a set
// outside the distributed-load sets, or a pile whose nodes would not fit the
// profile table ends the run with a fatal data error.
void DISTLOAD(model::Job& job, int ic, double factor, std::int32_t& status);

// The value of distributed-load set s at depth d along the pile.
double setValueAt(const model::Job& job, int s, double d);

}  // namespace quorl::loads
