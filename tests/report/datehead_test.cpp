/*
 * Sends the DATEHEAD block to files in a temporary directory under a clock frozen at a chosen
 * date, then compares the text read back. Each file is named after its unit number, which is how a
 * result is matched to its unit. The units are closed before the files are read, so that
 * everything written is on disk.
 */
#include "report/datehead.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "model/unit_table.hpp"
#include "support/fake_clock.hpp"
#include "support/temp_dir.hpp"

namespace quorl::report {
namespace {

TEST(DateHead, SameBlockOnTheFourReports) {
  test::TempDir dir;
  // The date runs year, month, day, hour, minute, second; the single digits 5, 9 and 7 must print
  // as 05, 09 and 07.
  test::FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> jobPtr = std::make_unique<model::Job>(clock);
  model::Job& job = *jobPtr;
  const int units[] = {unit::RUNFILE, unit::RESFILE, unit::SUMFILE,
                       unit::ECHOFILE};
  for (int u : units) ASSERT_TRUE(job.io.open(u, (dir / std::to_string(u)).string()));
  DATEHEAD(job);
  job.io.closeAll();
  const std::string dashes = "     " + std::string(73, '-') + "\n";
  const std::string want = dashes + "                          Time and Date of Analysis\n" + dashes + "\n" +
                           "               Date:  March 05, 2026     Time:  09:07:45\n";
  for (int u : units) EXPECT_EQ(test::readFile(dir / std::to_string(u)), want) << u;
  // One reading of the date serves all four reports, so their times cannot differ.
  EXPECT_EQ(clock.dateReads(), 1);
}

TEST(DateHead, MonthsAreSpelledOut) {
  const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  for (int m = 1; m <= 12; ++m) {
    test::TempDir dir;
    test::FakeClock clock{{0.0}, {1999, m, 31, 23, 59, 0}};
    std::unique_ptr<model::Job> jobPtr = std::make_unique<model::Job>(clock);
  model::Job& job = *jobPtr;
    for (int u : {10, 16, 18, 32}) ASSERT_TRUE(job.io.open(u, (dir / std::to_string(u)).string()));
    DATEHEAD(job);
    job.io.closeAll();
    const std::string text = test::readFile(dir / "18");
    EXPECT_NE(text.find(std::string("Date:  ") + months[m - 1] + " 31, 1999     Time:  23:59:00\n"),
              std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace quorl::report
