// What a group solution changes while it runs, handed down its routines in
// one bundle: the solver's shared values, the result store, the file
// units, the rows of the piles with the threads' workspaces, the solution
// condition of the p-y tables, the timing and the run's fault detail.
// Everything else of the job the solution reads only, through the const
// view `job`.
//
// Made from the job at the entry of a solution, where the caller names it
// (Solution(job)); the references all point into that job.
#pragma once

#include <string>
#include <vector>

#include "model/job.hpp"
#include "pile/pile_loop.hpp"

namespace quorl::group {

struct Solution {
  explicit Solution(model::Job& j)
      : job(j),
        grp(j.grp),
        results(j.results),
        io(j.io),
        work(j.work),
        py(j.py),
        timing(j.timing),
        faultDetail(j.faultDetail) {}

  // What a loop over the piles changes of it.
  pile::PileLoopTables piles() const { return {work, io, faultDetail}; }

  const model::Job& job;
  model::GroupState& grp;
  model::ResultStore& results;
  platform::FileUnits& io;
  model::PileStore& work;
  model::PyTables& py;
  model::Timing& timing;
  std::vector<std::string>& faultDetail;
};

}  // namespace quorl::group
