// The texts the reports are read by, against the reference of the reports
// (docs/reports.md) that tells a user what they mean.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "report/report_texts.hpp"
#include "support/temp_dir.hpp"

namespace quorl {
namespace {

namespace fs = std::filesystem;

std::string reportsReference() {
  return test::readFile(fs::path(QUORL_TEST_DATA_DIR) / ".." / ".." / "docs" / "reports.md");
}

// Every error number of the plate deck's checks has its meaning, once, and
// the reference's table of the diagnoses shows it with that meaning (and
// the cause in a generated deck, where there is one).
TEST(ReportTexts, EveryDeckErrorIsExplainedInTheReference) {
  const std::string all = reportsReference();
  const auto section = all.find("**The diagnoses of the plate deck.**");
  ASSERT_NE(section, std::string::npos) << "docs/reports.md has no section on the diagnoses of the plate deck";
  const std::string doc = all.substr(section);
  std::set<int> numbers;
  for (const auto& e : texts::kDeckErrors) {
    EXPECT_TRUE(numbers.insert(e.number).second) << "error " << e.number << " twice";
    EXPECT_FALSE(e.meaning.empty()) << e.number;
    const std::string row = "| " + std::to_string(e.number) + " | ";
    const auto at = doc.find(row);
    ASSERT_NE(at, std::string::npos) << "docs/reports.md has no row of deck error " << e.number;
    const std::string line = doc.substr(at, doc.find('\n', at) - at);
    EXPECT_NE(line.find(" | " + std::string(e.meaning) + " | "), std::string::npos) << line;
    if (!e.cause.empty()) {
      EXPECT_NE(line.find(std::string(e.cause)), std::string::npos) << line;
    }
  }
  // 1 to COUNT but for 21, which no check uses.
  for (int n = 1; n <= texts::deckerr::COUNT; ++n) EXPECT_EQ(numbers.count(n), n == 21 ? 0u : 1u) << n;
}

}  // namespace
}  // namespace quorl
