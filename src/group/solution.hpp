// What a group solution changes while it runs, handed down its routines in
// one bundle: the solver's shared values, the result store, the file
// units, the rows of the piles with the threads' workspaces, and the
// solution condition of the p-y tables.  Everything else of the job the
// solution reads only, through the const view `job`.
//
// Made from the job at the entry of a solution (the conversion is
// implicit, so a routine that still holds the whole job hands it on as it
// stands); the references all point into that job.
#pragma once

#include "model/job.hpp"

namespace quorl::group {

struct Solution {
  Solution(model::Job& j)  // NOLINT(google-explicit-constructor): see above
      : job(j), grp(j.grp), results(j.results), io(j.io), work(j.work), py(j.py) {}

  const model::Job& job;
  model::GroupState& grp;
  model::ResultStore& results;
  platform::FileUnits& io;
  model::PileStore& work;
  model::PyTables& py;
};

}  // namespace quorl::group
