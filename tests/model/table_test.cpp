#include "model/table.hpp"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/job.hpp"
#include "platform/clock.hpp"

namespace quorl {
namespace {

TEST(Tables, IndicesCountFromTheirFirstIndex) {
  Table<int, 3> a;
  a(1) = 10;
  a(3) = 30;
  EXPECT_EQ(a(1) + a(3), 40);
  EXPECT_EQ(a(2), 0);  // tables start zeroed
  EXPECT_THROW(a(0), TableIndexError);
  EXPECT_THROW(a(4), TableIndexError);

  Table<double, 3, 0> z;  // indices 0 to 2
  z(0) = 1.5;
  EXPECT_EQ(z(0), 1.5);
  EXPECT_THROW(z(3), TableIndexError);
}

TEST(Tables, TwoAndThreeDimensions) {
  Table2<int, 2, 3> t;
  t(2, 3) = 7;
  EXPECT_EQ(t(2, 3), 7);
  EXPECT_EQ(t(1, 3), 0);
  EXPECT_THROW(t(3, 1), TableIndexError);
  EXPECT_THROW(t(1, 0), TableIndexError);
  EXPECT_THROW(t(1, 4), TableIndexError);

  Table2<double, 20, 22, 0> layers;  // columns 0 to 21
  layers(20, 0) = 1.0;
  layers(20, 21) = 2.0;
  EXPECT_EQ(layers(20, 0) + layers(20, 21), 3.0);
  EXPECT_THROW(layers(1, 22), TableIndexError);

  Table3<int, 2, 2, 3, 0> c;  // third index 0 to 2
  c(2, 2, 2) = 5;
  c(1, 1, 0) = 1;
  EXPECT_EQ(c(2, 2, 2) + c(1, 1, 0), 6);
  EXPECT_EQ(c(2, 2, 0), 0);
  EXPECT_THROW(c(1, 1, 3), TableIndexError);
  EXPECT_THROW(c(1, 3, 0), TableIndexError);
}

// Tables of numbers larger than a page keep their elements out of line, in
// zeroed memory: they start at 0 wherever the table lives, on the stack as
// on the heap, and a copy is a table of its own.
TEST(Tables, LargeTablesStartAtZeroAndCopyTheirElements) {
  static_assert(sizeof(double) * 600 > detail::kInlineTableBytes);
  {
    Table<double, 600> a;  // on the stack
    EXPECT_EQ(a(1), 0.0);
    EXPECT_EQ(a(600), 0.0);
    a(600) = 2.5;
    Table<double, 600> b = a;
    b(600) = 4.0;
    b(1) = 1.0;
    EXPECT_EQ(a(600), 2.5);
    EXPECT_EQ(a(1), 0.0);
    a = b;
    b(600) = 8.0;
    EXPECT_EQ(a(600), 4.0);
    EXPECT_EQ(a(1), 1.0);
    EXPECT_THROW(a(601), TableIndexError);
  }
  auto t3 = std::make_unique<Table3<std::int32_t, 50, 20, 150, 0>>();
  EXPECT_EQ((*t3)(1, 1, 0), 0);
  EXPECT_EQ((*t3)(50, 20, 149), 0);
  EXPECT_THROW((*t3)(50, 20, 150), TableIndexError);
  Table2<double, 2001, 101> t2;
  t2.fill(3.0);
  EXPECT_EQ(t2(2001, 101), 3.0);
}

// A job's tables sized for the largest job start empty, and a second job
// made where the first one was does not see the first one's values.
TEST(Tables, ASecondJobStartsFromEmptyTables) {
  for (int job = 1; job <= 2; ++job) {
    SCOPED_TRACE(job);
    auto j = std::make_unique<model::Job>(platform::systemClock());
    EXPECT_EQ(j->piles.PPROP(model::kPileSlots), 0);
    EXPECT_EQ(j->curves.PYCY(model::cap::NPYSET, model::cap::NPYCRV, model::cap::NPYPT), 0.0);
    const model::Job& read = *j;  // a slot not made yet reads as a fresh one
    EXPECT_EQ(read.work.pile(model::kPileSlots).NODEDEP(model::kNodeSlots), 0.0);
    EXPECT_EQ(j->work.pile(model::kPileSlots).NODEDEP(model::kNodeSlots), 0.0);
    j->piles.PPROP(model::kPileSlots) = 7;
    j->curves.PYCY(model::cap::NPYSET, model::cap::NPYCRV, model::cap::NPYPT) = 1.5;
    j->work.pile(model::kPileSlots).NODEDEP(model::kNodeSlots) = 2.0;
  }
}

// The pages the process has been given since it started.
long pagesFaulted() {
  rusage r{};
  ::getrusage(RUSAGE_SELF, &r);
  return r.ru_minflt;
}

// A job's tables are sized for the largest job: a job costs the pages it
// writes, not its tables' capacity.  A table of a megabyte (256 pages)
// written at both ends takes a few pages (two, and those a sanitizer keeps
// beside them), and a whole job made and written at one row takes some 25
// pages (blocks written with zeros over their whole capacity take some 700
// pages to make a job).
TEST(Tables, AJobCostsThePagesItWrites) {
  {
    auto t = std::make_unique<Table<double, 131072>>();
    const long before = pagesFaulted();
    (*t)(1) = 1.0;
    (*t)(131072) = 2.0;
    EXPECT_LE(pagesFaulted() - before, 8);
  }
  const long before = pagesFaulted();
  auto j = std::make_unique<model::Job>(platform::systemClock());
  j->piles.XPILE(1) = 1.0;
  j->SECTAB.SDTOP(1, 1) = 2.0;
  EXPECT_LT(pagesFaulted() - before, 100);
}

// Rows kept in one block of row pages: their tables inline, every row 0 at
// the start, the block of a large array on a 2 MB boundary (where the
// system gives pages of that size, the rows' first writes take one fault
// every 2 MB), and the values kept when the array grows into a new block.
TEST(Tables, RowsInOneBlockStartAtZeroAndKeepTheirValuesWhenTheyGrow) {
  using Inline = Table2<double, 107, 25, 1, false>;
  static_assert(sizeof(Inline) == sizeof(double) * 107 * 25);
  static_assert(sizeof(Table2<double, 107, 25>) == sizeof(void*));
  struct Row {
    Inline nodes;
    bool recorded = false;
  };
  for (const std::size_t n : {std::size_t{3}, std::size_t{400}}) {  // 64 KB and 8.6 MB
    SCOPED_TRACE(n);
    std::vector<Row, PageBlockAllocator<Row>> rows(n);
    if (n * sizeof(Row) >= (std::size_t{2} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(rows.data()) % (std::uintptr_t{2} << 20), 0u);
    }
    EXPECT_EQ(rows.front().nodes(1, 1), 0.0);
    EXPECT_EQ(rows.back().nodes(107, 25), 0.0);
    EXPECT_FALSE(rows.back().recorded);
    rows.front().nodes(1, 1) = 1.5;
    rows.back().nodes(107, 25) = -2.5;
    rows.back().recorded = true;
    rows.resize(2 * n + 1);
    EXPECT_EQ(rows[0].nodes(1, 1), 1.5);
    EXPECT_EQ(rows[n - 1].nodes(107, 25), -2.5);
    EXPECT_TRUE(rows[n - 1].recorded);
    EXPECT_EQ(rows.back().nodes(107, 25), 0.0);
    EXPECT_THROW(rows.back().nodes(108, 1), TableIndexError);
  }
}

}  // namespace
}  // namespace quorl
