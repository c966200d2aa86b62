// The graphics file of whole runs: the two-pile two-dimensional sample job
// with the graphics option on, in both forms, and a job whose axial block
// fails at pile 1.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "control/run.hpp"
#include "model/status_codes.hpp"
#include "support/fake_clock.hpp"
#include "support/graphics_reader.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace quorl::control {
namespace {

std::string example(const char* name) {
  return test::readFile(std::filesystem::path(QUORL_TEST_DATA_DIR) / ".." / ".." / "examples" / name);
}

// The sample with option 15 (IGRAF) 1 and option 16 (IGRAFBIN) as given,
// and the graphics options at its end: 4 plot segments, no deflection
// lists.
std::string withGraphics(std::string in, int binary) {
  const std::string options = "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const auto at = in.find(options);
  EXPECT_NE(at, std::string::npos);
  in.replace(at, options.size(), "1 2 0 0 0 0 0 0 0 0 0 0 0 0 1 " + std::to_string(binary));
  return in + "GRAPHICS OPTIONS\n4 0 0\n";
}

class GraphicsRun : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::WorkingDir cwd{dir.path()};
  test::FakeClock clock{{1000.0, 1000.0, 1000.35}, {2026, 3, 5, 9, 7, 45}};

  std::string run(const std::string& input, std::int32_t& status) {
    test::writeJob(dir.path(), "job", input);
    status = runJob(clock);
    return test::readFile(dir / "job.gra");
  }
};

TEST_F(GraphicsRun, BothFormsOfTheSampleDecodeToTheSameRecords) {
  std::int32_t status = -1;
  const std::string text = run(withGraphics(example("two_piles_2d.inp"), 0), status);
  ASSERT_EQ(status, 0);
  const std::string bytes = run(withGraphics(example("two_piles_2d.inp"), 1), status);
  ASSERT_EQ(status, 0);

  test::GraphicsReader formatted(text, false), unformatted(bytes, true);
  ASSERT_TRUE(formatted.read()) << formatted.why();
  ASSERT_TRUE(unformatted.read()) << unformatted.why();
  // The file header: NPILES 2, KANALYS 2, IUNITS 1; unformatted 12 bytes
  // framed by the count 12.
  EXPECT_EQ(bytes.substr(0, 20), std::string("\x0c\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\0\0\x0c\0\0\0", 20));
  EXPECT_EQ(text.substr(0, 31), "         2         2         1\n");
  // Pile 2's geometry, written after pile 1's axial block: its first axis
  // value is cos(pi/2) in double precision.
  const std::string pile2 = text.substr(text.find("         2         4         0\n"));
  EXPECT_NE(pile2.substr(0, 200).find("\n            6.12323400E-17   1.0000000    \n"), std::string::npos)
      << pile2.substr(0, 200);

  const auto& a = formatted.records();
  const auto& b = unformatted.records();
  ASSERT_EQ(a.size(), b.size());
  // The formatted values carry 8 significant digits, the stations 4
  // decimals.
  for (std::size_t r = 0; r < a.size(); ++r) {
    ASSERT_EQ(a[r].size(), b[r].size()) << "record " << r;
    for (std::size_t k = 0; k < a[r].size(); ++k)
      EXPECT_NEAR(a[r][k], b[r][k], 5e-8 * std::fabs(b[r][k]) + 5e-5) << "record " << r << " item " << k;
  }
  // Two piles of four segments: geometry 1 + 1 + 1 + 2 + 4 x 2 = 13
  // records, p-y 1 + 5 x 2 + 5 x 33 rows (every segment middle lies in
  // the soil, ground at the heads) = 176, axial 1 + 5 x 2 + 5 x 19 = 106.
  EXPECT_EQ(a.size(), 1 + 2 * (13 + 176 + 106));
}

// The three-dimensional sample cut down to its first (vertical) pile, in
// both forms: the torsional block follows the axial one of the pile.
TEST_F(GraphicsRun, AOnePileThreeDimensionalJobInBothForms) {
  std::string in = example("four_piles_3d.inp");
  const std::string options = "2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const auto group = in.find("PILE GROUP");
  const auto props = in.find("PILE PROPERTIES");
  const std::string rows = in.substr(in.find('\n', in.find("4  four piles")) + 1);
  std::string pile1;
  {
    std::size_t at = 0;
    for (int line = 0; line < 3; ++line) {
      const auto end = rows.find('\n', at);
      pile1 += rows.substr(at, end - at + 1);
      at = end + 1;
    }
  }
  in.replace(group, props - group, "PILE GROUP\n1  one pile\n" + pile1);
  in += "GRAPHICS OPTIONS\n4 0 0\n";
  std::string texts[2];
  for (int binary = 0; binary <= 1; ++binary) {
    std::string job = in;
    job.replace(job.find(options), options.size(), "2 3 0 0 0 0 0 0 0 0 0 0 0 0 1 " + std::to_string(binary));
    std::int32_t status = -1;
    texts[binary] = run(job, status);
    ASSERT_EQ(status, 0) << test::readFile(dir / "job.run");
  }
  test::GraphicsReader formatted(texts[0], false), unformatted(texts[1], true);
  ASSERT_TRUE(formatted.read()) << formatted.why();
  ASSERT_TRUE(unformatted.read()) << unformatted.why();
  // Header (1, 3, 2) in 12 bytes framed by 12.
  EXPECT_EQ(texts[1].substr(0, 20), std::string("\x0c\0\0\0\x01\0\0\0\x03\0\0\0\x02\0\0\0\x0c\0\0\0", 20));
  const auto& a = formatted.records();
  const auto& b = unformatted.records();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t r = 0; r < a.size(); ++r) {
    ASSERT_EQ(a[r].size(), b[r].size()) << "record " << r;
    for (std::size_t k = 0; k < a[r].size(); ++k)
      EXPECT_NEAR(a[r][k], b[r][k], 5e-8 * std::fabs(b[r][k]) + 5e-5) << "record " << r << " item " << k;
  }
  // Geometry 1 + 1 + 1 + 3 + 4 x 2 = 14 records, p-y 1 + 5 x 2 + 5 x 33 =
  // 176, axial and torsional 1 + 5 x 2 + 5 x 19 = 106 each.
  EXPECT_EQ(a.size(), 1u + 14 + 176 + 106 + 106);
}

// The sample with an input axial curve, no analyses, and piles 800 long
// in soil that ends at X = 720: the tip of pile 1's axial block lies below
// the soil profile, whose strength lookup there fails with 23, although the
// deepest layer is sand.  The end of the run reports
// it with the pile and the depth; the file still reads by its counts,
// every block of both piles in it.
TEST_F(GraphicsRun, AFailedTipLookupEndsTheRunWithItsCodeAndTheFileStaysReadable) {
  std::string in = example("two_piles_2d_axial_curve.inp");
  const std::string options = "1 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0";
  in.replace(in.find(options), options.size(), "1 2 0 0 0 1 0 0 0 0 0 0 0 0 1 0");
  const auto cases = in.find("LOAD CASES");
  const auto sets = in.find("DISTRIBUTED LOAD SETS");
  in.replace(cases, sets - cases, "LOAD CASES\n0 0 0 0 0\nLOAD COMBINATIONS\n0 0 0 0 0\n");
  const std::string length = "60 600.0 1  segments - length - driven pile";
  in.replace(in.find(length), length.size(), "80 800.0 1");
  const std::string section = "0.0 600.0 1 29000000.0 0 0";
  in.replace(in.find(section), section.size(), "0.0 800.0 1 29000000.0 0 0");
  in += "GRAPHICS OPTIONS\n4 0 0\n";

  std::int32_t status = -1;
  const std::string text = run(in, status);
  EXPECT_EQ(status, status::BEYOND_STRENGTH);
  test::GraphicsReader reader(text, false);
  ASSERT_TRUE(reader.read()) << reader.why();
  // The tip stations of both axial blocks: station 5 of 4 segments, the
  // header 0, 0 and no rows.
  const std::string tipWithout = "         5  800.0000\n         0         0\n";
  int tips = 0;
  for (auto at = text.find(tipWithout); at != std::string::npos; at = text.find(tipWithout, at + 1)) ++tips;
  EXPECT_EQ(tips, 2);
  const std::string log = test::readFile(dir / "job.run");
  EXPECT_NE(log.find("* ERROR IN ANALYSIS *\n     CURRENT DEPTH IS BEYOND THE EXTENT\n     OF INPUT CURVE FOR COHESION\n"
                     "     PILE 1, DEPTH X = 800 IN\n     THE DEEPEST SOIL LAYER ENDS AT X = 720 IN\n"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace quorl::control
