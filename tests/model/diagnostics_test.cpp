// Diagnostics: buffered records replay as the same bytes that direct
// records write, on every unit, in the order made; the first status is
// kept; a failing write leaves the buffer as it was.
#include <gtest/gtest.h>

#include <string>

#include "model/diagnostics.hpp"
#include "platform/units.hpp"
#include "support/temp_dir.hpp"

namespace quorl::model {
namespace {

// Units 10 and 16, the run log and the results file.
constexpr int kRunLog = 10;
constexpr int kResults = 16;

// The same warnings through a diagnostics object, to two units, with a
// line left open on the results file before them.
void warnings(Diagnostics& d) {
  d.write(kResults, R"((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF X =",E9.2))", {21.0});
  d.write(kRunLog, R"((5X,"X =",E9.2))", {21.0});
  d.writeFree(kResults, {21.0, 3, std::string_view("END")});
  d.write(kRunLog, R"(("OPEN ",I3,\))", {7});  // left open: ended by the buffer
  d.write(kResults, "()");
}

class DiagnosticsTest : public ::testing::Test {
 protected:
  test::TempDir dir;

  std::string run(bool buffered) {
    platform::FileUnits io;
    const std::string tag = buffered ? "b" : "d";
    EXPECT_TRUE(io.open(kRunLog, (dir / (tag + ".run")).string()));
    EXPECT_TRUE(io.open(kResults, (dir / (tag + ".out")).string()));
    io.append(kResults, "HEAD");
    if (buffered) {
      Diagnostics d;
      warnings(d);
      EXPECT_TRUE(d.hasRecords());
      d.flush(io);
      EXPECT_FALSE(d.hasRecords());
      d.flush(io);  // nothing twice
    } else {
      Diagnostics d(io);
      warnings(d);
      io.endLine(kRunLog);
    }
    io.closeAll();
    return test::readFile(dir / (tag + ".run")) + "|" + test::readFile(dir / (tag + ".out"));
  }
};

TEST_F(DiagnosticsTest, BufferedRecordsReplayAsDirectOnes) {
  const std::string direct = run(false);
  EXPECT_EQ(run(true), direct);
  EXPECT_EQ(direct,
            "     X = 0.21E+02\nOPEN   7\n|HEAD\n                             **** WARNING ****\n"
            "     THE VALUE OF X = 0.21E+02\n 21 3END\n\n");
}

TEST_F(DiagnosticsTest, TheFirstStatusAndItsReasonAreKept) {
  Diagnostics d;
  EXPECT_FALSE(d.failed());
  d.fail(23);
  d.fail(24, {"    LATER"});
  EXPECT_EQ(d.status(), 23);
  EXPECT_TRUE(d.detail().empty());
  d.notClosed = true;
  d.NFAILB = 2;
  d.clear();
  EXPECT_EQ(d.status(), 0);
  EXPECT_FALSE(d.notClosed);
  EXPECT_EQ(d.NFAILB, 0);
  d.fail(50, {"    THE P-Y CURVES OF SOIL TYPE 4"});
  EXPECT_EQ(d.detail().size(), 1u);
}

TEST_F(DiagnosticsTest, AFailingWriteLeavesTheRecordsAsTheyWere) {
  Diagnostics d;
  d.write(kResults, R"((" FIRST"))");
  EXPECT_THROW(d.write(kResults, "(I5)", {1.5}), platform::FormatError);
  platform::FileUnits io;
  ASSERT_TRUE(io.open(kResults, (dir / "f.out").string()));
  d.flush(io);
  io.closeAll();
  EXPECT_EQ(test::readFile(dir / "f.out"), " FIRST\n");
}

}  // namespace
}  // namespace quorl::model
