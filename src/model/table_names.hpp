// The names of the job's tables, for the message of a table index fault.
//
// A table does not carry its name: an access in range must cost no more
// than its bounds test.  The fault keeps the table's address instead, and
// the place that reports a fault of the program looks the address up among
// the tables of the job, only then.
#pragma once

#include <exception>
#include <string>

#include "model/job.hpp"

namespace quorl::model {

// The name of the job's table at `table`, empty when it is none of them: the
// table's own name (e.g. "XPILE"); in the rows of a pile and the workspace
// of a thread with the pile or the thread and the part of the workspace
// ("PileState(3).NODEDEP", "PileWork(thread 2).lateral.y").
std::string tableName(const Job& job, const void* table);

// The message of a fault of the program: for a table index fault in one of
// the job's tables, with the table's name, else what() of the fault.
std::string faultText(const Job& job, const std::exception& e);

}  // namespace quorl::model
