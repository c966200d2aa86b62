// The message of a table index fault: the indices of the access, the
// bounds of the index outside them and, for a table of the job, its name.
#include "model/table_names.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "pile/pile_work.hpp"
#include "support/fake_clock.hpp"

namespace quorl::model {
namespace {

// Each test passes its bad access as a callable, so the exception is caught and turned into text
// while the job it is looked up in still exists.
class TableNames : public ::testing::Test {
 protected:
  test::FakeClock clock{{}, {}};
  // Declared after the clock because members are initialised in order and the job is built from
  // it.
  std::unique_ptr<Job> job = std::make_unique<Job>(clock);

  // The message the run reports for the fault of `access`.
  std::string fault(const std::function<void()>& access) {
    try {
      access();
    } catch (const std::exception& e) {
      return faultText(*job, e);
    }
    // Reached only when the access did not throw, so a missing bounds check shows up as a mismatch
    // with this text.
    return "no fault";
  }
};

TEST_F(TableNames, AFaultInATableOfTheJobNamesTheTable) {
  // The cases below use the workspaces of threads 0 and 1, which must exist before they are
  // accessed.
  pile::ensureThreads(job->work, 2);
  const std::string slots = std::to_string(kPileSlots);
  struct Case {
    const char* where;
    std::function<void()> access;
    std::string message;
  };
  // The accesses run only when the loop below calls them. Each has one index out of range: in
  // SEMOD(2, 21) row 2 fits and column 21 passes 20, while in SPNODE column 0 is valid, so the row
  // is reported.
  const Case cases[] = {
      {"a pile table", [&] { job->piles.XPILE(0) = 1.0; }, "XPILE(0): index 0 outside 1.." + slots},
      {"the column of a section table", [&] { (void)job->SECTAB.SEMOD(2, 21); },
       "SEMOD(2, 21): index 21 outside 1..20"},
      {"a table with a column 0", [&] { (void)job->springs.SPNODE(kPileSlots + 1, 0); },
       "SPNODE(" + std::to_string(kPileSlots + 1) + ", 0): index " + std::to_string(kPileSlots + 1) +
           " outside 1.." + slots},
      {"the rows of a pile", [&] { (void)job->work.pile(3).NODEDEP(108); },
       "PileState(3).NODEDEP(108): index 108 outside 1..107"},
      {"a part of a thread's workspace", [&] { pile::work(job->work, 1).lateral.y(0) = 0.0; },
       "PileWork(thread 1).lateral.y(0): index 0 outside 1..107"},
      {"the load transfer of a workspace", [&] { (void)pile::work(job->work, 0).axial.tz.X(0); },
       "PileWork(thread 0).axial.tz.X(0): index 0 outside 1.." + std::to_string(kTzStations)},
      {"the multipliers of the three-dimensional solver", [&] { job->grp.factors.PFACZ(0) = 1.0; },
       "GroupState.factors.PFACZ(0): index 0 outside 1.." + slots},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(fault(c.access), c.message);
  }
}

TEST_F(TableNames, AnyOtherFaultKeepsItsOwnMessage) {
  // A local table is no member of the job, so the message falls back to the plain word "table".
  Table2<int, 2, 3> local;
  EXPECT_EQ(fault([&] { (void)local(1, 4); }), "table(1, 4): index 4 outside 1..3");
  // The third index counts from 0 to 2, so the 0 is valid and the first index, 3, is at fault.
  Table3<int, 2, 2, 3, 0> cube;
  EXPECT_EQ(fault([&] { (void)cube(3, 1, 0); }), "table(3, 1, 0): index 3 outside 1..2");
  EXPECT_EQ(fault([] { throwTableIndex(5, 1, 4); }), "table(5): index 5 outside 1..4");
  // An exception that is not an index fault passes through with its text unchanged.
  EXPECT_EQ(fault([] { throw std::runtime_error("broken invariant"); }), "broken invariant");
}

}  // namespace
}  // namespace quorl::model
