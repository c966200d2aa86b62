// The names of the job's tables, for the message of a table index fault.
//
// A table does not carry its name: an access in range must cost no more
// than its bounds test.  The fault keeps the table's address instead, and
// the place that reports a fault of the program looks the address up among
// the tables of the job, only then.  The threads' workspaces of the pile
// computations, which the job holds without knowing their type, name their
// own tables (ThreadWorkspaces::tableName) with the finder below.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "model/job.hpp"

namespace quorl::model {

// Walks the parts of the job, or of a workspace, that hold an address down
// to its table.  The walker of a part is a function each(part, finder) in
// the part's namespace, which hands the finder every table of the part
// (table), every part of it with tables of its own (within: its name goes
// before theirs) and every part whose tables keep their own names (part).
class TableFinder {
 public:
  explicit TableFinder(const void* at) : at_(static_cast<const std::byte*>(at)) {}

  template <class T>
  void table(const char* name, const T& t) {
    if (found_.empty() && holds(t)) found_ = prefix_ + name;
  }
  template <class S>
  void within(const char* name, const S& s) {
    if (!found_.empty() || !holds(s)) return;
    const std::string outer = prefix_;
    prefix_ += std::string(name) + ".";
    each(s, *this);
    prefix_ = outer;
  }
  template <class S>
  void part(const S& s) {
    if (found_.empty() && holds(s)) each(s, *this);
  }
  template <class S>
  bool holds(const S& s) const {
    return std::less_equal<const std::byte*>()(reinterpret_cast<const std::byte*>(&s), at_) &&
           std::less<const std::byte*>()(at_, reinterpret_cast<const std::byte*>(&s) + sizeof(S));
  }
  // The name of the table found, empty while none holds the address.
  const std::string& found() const { return found_; }

 private:
  const std::byte* at_;
  std::string prefix_;
  std::string found_;
};

// The walkers of the load-transfer tables, which the pile layer's
// workspaces hold.
void each(const TzStations& o, TableFinder& v);
void each(const StiffnessList& o, TableFinder& v);
void each(const QwCurve& o, TableFinder& v);

// The name of the job's table at `table`, empty when it is none of them: the
// table's own name (e.g. "XPILE"); in the rows of a pile and the workspace
// of a thread with the pile or the thread and the part of the workspace
// ("PileState(3).NODEDEP", "PileWork(thread 2).lateral.y").
std::string tableName(const Job& job, const void* table);

// The message of a fault of the program: for a table index fault in one of
// the job's tables, with the table's name, else what() of the fault.
std::string faultText(const Job& job, const std::exception& e);

}  // namespace quorl::model
