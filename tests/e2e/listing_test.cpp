// A job run through the built library's export that asks for one p-y
// curve: without load cases the run reaches the end-of-run output, and the
// curve is listed in TABLE N of the echo file and on the plot output file.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace {

using Export = std::int32_t (*)(std::int32_t);

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string right(const std::string& s, std::size_t w) { return blanks(w - s.size()) + s; }

// One pile of a 24-inch pipe, 240 long, its head and ground line at X = 0,
// in weak rock from 0 to 720: qu 1000 (s = 500), Er 10000, krm 0.0005,
// RQD 0, unit weight 0.04.  One curve at X = 48 with two deflections.
constexpr const char* kJob =
    "ONE P-Y CURVE IN WEAK ROCK\n"
    "NO LOAD CASES\n"
    "OPTIONS\n"
    "1 2 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n"
    "CAP\n"
    "0 0 0\n"
    "LOAD CASES\n"
    "0 0 0 0 0\n"
    "LOAD COMBINATIONS\n"
    "0 0 0 0 0\n"
    "DISTRIBUTED LOADS\n"
    "0\n"
    "PILE GROUP\n"
    "1\n"
    "2 1 1 0 0 0\n"
    "0.0 0.0 1.0 1.0 1.0\n"
    "0.0 0.0 0.0 0.0\n"
    "PILE PROPERTIES\n"
    "1\n"
    "1 1\n"
    "10 240.0 1\n"
    "0.0 240.0 1 29000000.0 0 0\n"
    "CROSS SECTIONS\n"
    "1\n"
    "1 1 1\n"
    "'PIPE 24 X 0.5'\n"
    "24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "11200000.0 36.91 2549.35 2549.35 0.0 57110000000.0 9942000.0 398668.0 0.0 0\n"
    "SOIL LAYERS\n"
    "1\n"
    "1 9\n"
    "0.0 720.0\n"
    "2 9\n"
    "0.04 1000.0 0.0 0.0 10000.0 0.0005 0.0 0.0 0.0\n"
    "0.04 1000.0 0.0 0.0 10000.0 0.0005 0.0 0.0 0.0\n"
    "P-Y PRINT REQUESTS\n"
    "1\n"
    "1 48.0\n"
    "2\n"
    "0.001 0.2\n";

TEST(ListingOfRequestedCurves, RunThroughTheExportListsTheCurve) {
  void* handle = ::dlopen(QUORL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  const auto IQUORL = reinterpret_cast<Export>(::dlsym(handle, "IQUORL"));
  ASSERT_NE(IQUORL, nullptr);
  quorl::test::TempDir dir;
  quorl::test::WorkingDir cwd{dir.path()};
  quorl::test::writeJob(dir.path(), "job", kJob);

  EXPECT_EQ(IQUORL(2), 0);
  EXPECT_NE(quorl::test::readFile(dir / "job.run").find("     ANALYSIS COMPLETED\n"), std::string::npos);

  // z = 48 (4.00 FT), b = 24, xr = 48.00000001 <= 3 b:
  //   pur = 1000 (24 + 1.399999976158142 * 48.00000001) = 91199.9989,
  //   Kir = 10000 (100 + 400 * 48.00000001 / 72) = 3666666.67, yrm = 0.012,
  //   yA = ((pur / 2) / (0.012^0.25 Kir))^(4/3) = 0.01259;
  // at 0.001 (below yA) p = Kir 0.001 = 3666.67; at 0.2 = 16.7 yrm the
  // resistance (pur / 2) 16.7^0.25 = 1.01 pur is cut off at pur.
  const std::string b9 = blanks(9);
  const std::string tableN =
      "\n\n\n\n\n     * TABLE N *   PRINTED P-Y CURVES\n"
      "\n\n     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :    1\n"
      "\n\n" + b9 + "CURVE NUMBER              =    1\n\n" + b9 + "PILE GROUP NUMBER         =    1\n\n" + b9 +
      "DEPTH                     =      4.00 FT\n\n" + b9 + "NUMBER OF POINTS ON CURVE =    2\n" +
      "\n\n" + blanks(14) + "DEPTH" + blanks(5) + "DIAM" + blanks(7) + "C" + blanks(8) + " PU " + blanks(3) +
      "GAMMA AVG" + blanks(6) + "E50\n" + blanks(16) + "FT" + blanks(7) + "IN" + blanks(4) +
      "LBS/IN**2 LBS/IN**3 LBS/FT**3\n" + blanks(10) + "      4.00    24.000  0.50E+03  0.91E+05  0.69E+02   0.500E-03\n" +
      blanks(37) + "Y" + blanks(19) + "P\n" + blanks(37) + "IN" + blanks(16) + "LBS/IN\n" + blanks(21) +
      right("0.100E-02", 20) + right("0.367E+04", 20) + "\n" + blanks(21) + right("0.200E+00", 20) +
      right("0.912E+05", 20) + "\n";
  const std::string echo = quorl::test::readFile(dir / "job.echo");
  ASSERT_GE(echo.size(), tableN.size());
  EXPECT_EQ(echo.substr(echo.size() - tableN.size()), tableN);

  const std::string plot = quorl::test::readFile(dir / "job.plt");
  const std::string listing = "     * GENERATED P-Y CURVES *\n         1\n    1    1    2\n 48\n"
                              "   1.00000000E-03    3666.6667    \n"
                              "   0.20000000        91199.999    \n";
  ASSERT_GE(plot.size(), listing.size());
  EXPECT_EQ(plot.substr(plot.size() - listing.size()), listing);
}

}  // namespace
