// Values the stiffness estimation and the flexible cap print or size from,
// through the built library's export: one table of small jobs, each one line
// of a base job changed.
//   - A refused value ends the run with the fatal input error (48), and the
//     run log names its record, its field and the bound.
//   - An accepted job ends with 0, and no file of the job holds a field of
//     asterisks, an Infinity or a NaN, nor more than a few megabytes.
// The base jobs:
//   - a two-dimensional estimation of the foundation stiffness on the
//     target basis: three linear piles in an elastic subgrade (EI 1e5,
//     m = 5000), load levels 0.5 and 1, a target of 0.01 for the horizontal
//     displacement (Y), 5 % and 5 search iterations;
//   - a three-dimensional flexible cap, 3 x 3 x 1 on four pinned piles,
//     meshed with 4 x 4 elements, whose plate is run (option 1), or whose
//     decks are only written (option 2).
// The field of asterisks: a run of them that touches a digit, a point, a
// colon, an equals sign or a slash, or one of more than five in a line
// that holds a digit; the reports' own asterisks (the warning frames, the
// underlines of the summary tables, "FT**3") are none of these.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/entry_job.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace {

using quorl::test::Export;
constexpr auto entry = quorl::test::libraryEntry;

// A job as its lines; the places of the lines the cases change.
struct Job {
  std::vector<std::string> lines;
  std::map<std::string, std::size_t> at;

  void add(const std::string& line, const char* name = nullptr) {
    if (name) at[name] = lines.size();
    lines.push_back(line);
  }
  std::string text() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

Job estimationJob() {
  Job j;
  for (const char* l : {"LINEAR GROUP FOR THE STIFFNESS ESTIMATION", "SI UNITS - ELASTIC SUBGRADE", "OPTIONS",
                        "2 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0", "PILE CAP", "3.0 3.0 1.0", "LOAD CASES", "1 0 0 0 0",
                        "1 0 0 1 1 100 100", "0.0000001 0.00000001 1.0 0.1", "STIFFNESS"})
    j.add(l);
  j.add("0 11 1 0 0 0 0 0", "mode");
  for (const char* l : {"1 1 1.0 0 0.0 0.0 0 0", "0", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "1",
                        "10.0 20.0 15.0 -12.0 8.0 5.0 0.0 0.0 0.0", "0", "14"})
    j.add(l);
  j.add("0.5", "level1");
  j.add("1.0", "level2");
  j.add("1", "basis");
  j.add("2", "dof");
  j.add("0.01", "targetX");
  j.add("0.01", "targetY");
  for (const char* l : {"0.01", "0.001", "0.001", "0.001"}) j.add(l);
  j.add("5.0", "tolerance");
  j.add("5", "iterations");
  j.add("0");
  j.add("0");
  for (const char* l : {"LOAD COMBINATIONS", "0 0 0 0 0", "DISTRIBUTED LOAD SETS", "0", "PILE GROUP", "2",
                        "2 2 1 0 1 0", "0.0 0.0 1.0 1.0 1.0", "0.0 -1.5 0.0 -1.0", "2 1 1 0 1 0",
                        "0.0 0.0 1.0 1.0 1.0", "0.0 1.5 0.0 -1.0", "PILE PROPERTIES", "1", "1 1", "100 20.0 1",
                        "0.0 20.0 1 200000000.0 0 0", "CROSS SECTIONS", "1", "1 1 1", "'PIPE'",
                        "0.5 0.4 0.0 0.0 0.0 0.0 0.0 0.0",
                        "80000000.0 0.07 0.0005 0.0005 0.0 1000.0 100000.0 100000.0 0.0 0", "SOIL LAYERS", "1",
                        "1 12", "-1.0 40.0", "2 9", "18.0 0.0 0.0 10000.0 0.0 0.0 0.0 0.0 0.0",
                        "18.0 0.0 0.0 10000.0 0.0 0.0 0.0 0.0 0.0", "AXIAL LOAD-DISPLACEMENT CURVES", "1", "1 2",
                        "-1000000.0 -1.0", "1000000.0 1.0"})
    j.add(l);
  return j;
}

Job flexibleCapJob(int option) {
  Job j;
  for (const char* l : {"FOUR VERTICAL PILES UNDER A FLEXIBLE CAP", "SI UNITS - LINEAR AXIAL CURVES", "OPTIONS"})
    j.add(l);
  j.add("2 3 0 " + std::to_string(option) + " 0 1 0 0 0 0 0 0 0 0 0 0");
  j.add("PILE CAP");
  j.add("3.0 3.0 1.0", "cap");
  j.add("0.0 0.0 4 4 3.0E7 0.2", "plate");
  for (const char* l : {"LOAD CASES", "1 0 0 0 0", "1 0 0 1 1 100 100", "0.000001 0.000001 1.0 0.1", "A LOAD CASE",
                        "0 0 0 0 0 0 0 0", "2 1 1.0 0 0.0 0.0 0 0", "0",
                        "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "1",
                        "1000.0 0.0 400.0 0.0 0.0 0.0 0.0 0.0 0.0", "0", "0", "LOAD COMBINATIONS", "0 0 0 0 0",
                        "DISTRIBUTED LOAD SETS", "0", "PILE GROUP", "4"})
    j.add(l);
  for (const char* yz : {"-1.0 -1.0", "-1.0 1.0", "1.0 -1.0", "1.0 1.0"}) {
    j.add("1 1 1 0 1 0 0 0");
    j.add("0.0 0.0 1.0 1.0 1.0 1.0 1.0");
    j.add(std::string("0.0 ") + yz + " 0.0 90.0 0.0");
  }
  for (const char* l :
       {"PILE PROPERTIES", "1", "1 1", "40 10.0 1", "0.0 10.0 1 200000000.0 0 0", "CROSS SECTIONS", "1", "1 1 1",
        "'PIPE 610 X 16'", "0.610 0.578 0.0 0.0 0.0 0.0 0.0 0.0",
        "77000000.0 0.029858 0.0013178 0.0013178 0.0 202943.0 2004.6 3179.8 0.0 0", "SOIL LAYERS", "1", "1 4",
        "0.0 25.0", "2 9", "9.5 0.0 32.0 16300.0 0.0 0.0 0.0 0.0 0.0", "9.5 0.0 34.0 16300.0 0.0 0.0 0.0 0.0 0.0",
        "AXIAL CURVES", "1", "1 3", "-100000.0 -1.0", "0.0 0.0", "100000.0 1.0"})
    j.add(l);
  return j;
}

enum class Base { Estimation, Plate, Decks };

struct Case {
  const char* name;
  Base base;
  const char* line;   // the place of the line changed (Job::at)
  const char* value;  // its new text
  const char* refusal = nullptr;  // the message line of a refusal; nullptr: the job runs
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The first line of the text that holds a field of asterisks (see the head
// of the file), empty when none does.
std::string asteriskField(const std::string& text) {
  const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  const auto touches = [&](char ch) { return digit(ch) || ch == '.' || ch == ':' || ch == '=' || ch == '/'; };
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    const bool digits = l.find_first_of("0123456789") != std::string::npos;
    for (std::size_t a = l.find('*'); a != std::string::npos; a = l.find('*', a)) {
      std::size_t b = a;
      while (b < l.size() && l[b] == '*') ++b;
      const char before = a > 0 ? l[a - 1] : ' ', after = b < l.size() ? l[b] : ' ';
      const bool power = b - a == 2 && digit(after) && !touches(before);  // FT**3
      if (!power && (touches(before) || touches(after) || (b - a > 5 && digits))) return l;
      a = b;
    }
  }
  return {};
}

// The fields of asterisks the unbounded values printed, and the reports'
// own asterisks.
TEST(AsteriskField, IsTellingFromTheReportsOwnAsterisks) {
  for (const char* l : {"     STIFFNESS ESTIMATION, ITER :     2 FACTOR : ************",
                        "       N:    1  FACTOR :**********", "- ANALYSIS FOR LOAD CASE   1/  1 DOF:  1/*** STEP:    1",
                        " NPOIN =****    NELEM =   4", "*       5      0.0000************      1.5000",
                        "     STIFFNESS ESTIMATION,  COMPUTED DEF.:      0.0002 TARGET DEF.: *********** ERROR(%):"})
    EXPECT_EQ(asteriskField(l), l);
  for (const char* l : {"**** WARNING ****", "                 *****     COMPUTATION RESULTS     *****",
                        "       **********  ***********  ***********", "     (LBS/FT**3)",
                        "     * TABLE L *   COMPUTATION ON PILE CAP", "*       1       1       1       3",
                        "      *** ANALYSIS STOPPED BY USER ***"})
    EXPECT_EQ(asteriskField(l), "") << l;
}

class BadValues : public quorl::test::EntryJob<::testing::TestWithParam<Case>> {};

TEST_P(BadValues, AreRefusedAtTheirRecordOrGiveCleanReports) {
  const Case& c = GetParam();
  Job job = c.base == Base::Estimation ? estimationJob() : flexibleCapJob(c.base == Base::Plate ? 1 : 2);
  if (c.line) {
    ASSERT_EQ(job.at.count(c.line), 1u) << c.line;
    job.lines[job.at[c.line]] = c.value;
  }
  const std::int32_t status = run(job.text());
  const std::string log = file("job.run");
  if (c.refusal) {
    EXPECT_EQ(status, 48) << log;
    EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
    return;
  }
  ASSERT_EQ(status, 0) << log;
  std::uintmax_t bytes = 0;
  for (const auto& [name, text] : quorl::test::snapshot(dir.path())) {
    bytes += text.size();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".inp") == 0) continue;
    EXPECT_EQ(asteriskField(text), "") << name;
    for (const char* word : {"Infinity", "NaN", "nan", "inf "}) EXPECT_EQ(text.find(word), std::string::npos) << name << ": " << word;
  }
  EXPECT_LT(bytes, 8u << 20);
}

INSTANTIATE_TEST_SUITE_P(
    E2E, BadValues,
    ::testing::Values(
        Case{"Estimation", Base::Estimation, nullptr, nullptr},
        // Load levels print in F10.4.
        Case{"LevelOf1Ep5", Base::Estimation, "level1", "1.0E5",
             "LOAD LEVEL LCINC(1,1) = 1E+05 IS OUTSIDE -9999 TO 9999"},
        Case{"LevelOfMinus1Ep4", Base::Estimation, "level2", "-1.0E4",
             "LOAD LEVEL LCINC(1,2) = -10000 IS OUTSIDE -9999 TO 9999"},
        Case{"LevelOf9999", Base::Estimation, "level2", "9999.0"},
        // A target of 0, or a level of 0 on the target basis, has no
        // relative error.
        Case{"TargetOfZero", Base::Estimation, "targetY", "0.0",
             "TARGET DEFLECTION LCINC(1,6) = 0 IS OUTSIDE 1E-09 TO 1E+12 IN MAGNITUDE: THE ERROR OF A "
             "TRIAL IS RELATIVE TO A TARGET OF THE LENGTHS OF THE JOB"},
        Case{"LevelOfZeroOnTheTargetBasis", Base::Estimation, "level1", "0.0",
             "LOAD LEVEL LCINC(1,1) OF THE TARGET BASIS LCINC(1,3) = 0 IS OUTSIDE 1E-04 TO 9999 IN MAGNITUDE: THE "
             "TARGET OF A LEVEL IS THE TARGET TIMES ITS FACTOR"},
        // The target of another degree of freedom is not used.
        Case{"OtherTargetOfZero", Base::Estimation, "targetX", "0.0"},
        // The extrapolated search factor of a far target prints in the
        // exponent form.
        Case{"TargetOf1Ep5", Base::Estimation, "targetY", "1.0E5"},
        // A level keeps at most 20 trials.
        Case{"SearchOf10000Iterations", Base::Estimation, "iterations", "10000",
             "INTEGER PART OF THE SEARCH ITERATIONS LCINC(1,12) = 10000 IS OUTSIDE 1 TO 19: A LEVEL KEEPS AT MOST 20 "
             "TRIALS"},
        Case{"SearchOf19Iterations", Base::Estimation, "iterations", "19"},
        // The plate: elements along a side, nodes and front of the mesh,
        // coordinates of the decks.
        Case{"Plate", Base::Plate, nullptr, nullptr},
        Case{"ElementsOf1Ep5By1Ep5", Base::Plate, "plate", "0.0 0.0 100000 100000 3.0E7 0.2",
             "PLATE ELEMENTS ALONG THE LENGTH FCNEL(1) = 100000 IS OUTSIDE 1 TO 1999"},
        Case{"ElementsOfTheLargestIntegerByOne", Base::Plate, "plate", "0.0 0.0 2147483647 1 3.0E7 0.2",
             "PLATE ELEMENTS ALONG THE LENGTH FCNEL(1) = 2147483647 IS OUTSIDE 1 TO 1999"},
        Case{"ElementsOf1Ep5By4", Base::Plate, "plate", "0.0 0.0 100000 4 3.0E7 0.2",
             "PLATE ELEMENTS ALONG THE LENGTH FCNEL(1) = 100000 IS OUTSIDE 1 TO 1999"},
        Case{"MeshOf15997Nodes", Base::Decks, "plate", "0.0 0.0 1999 2 3.0E7 0.2",
             "PLATE ELEMENTS FCNEL(1..2) = 1999 2 MAKE 15997 NODES, ABOVE 9999"},
        Case{"MeshOf9998Nodes", Base::Decks, "plate", "0.0 0.0 1999 1 3.0E7 0.2"},
        Case{"FrontOf6012Variables", Base::Decks, "plate", "0.0 0.0 498 2 3.0E7 0.2",
             "PLATE ELEMENTS FCNEL(1..2) = 498 2 MAKE A FRONT OF 6012 VARIABLES, ABOVE 6000"},
        Case{"OffsetOfMinus1Ep30", Base::Decks, "plate", "-1.0E30 0.0 4 4 3.0E7 0.2",
             "OFFSET OF THE PLATE MESH ALONG THE LENGTH FCOFF(1) = -1E+30: THE MESH FROM FCOFF(1) - CAPDIM(1)/2 TO "
             "FCOFF(1) + CAPDIM(1)/2 MUST LIE WITHIN -9999.9999 TO 9999.9999"},
        Case{"OffsetAcrossOf1Ep30", Base::Plate, "plate", "0.0 1.0E30 4 4 3.0E7 0.2",
             "OFFSET OF THE PLATE MESH ACROSS THE WIDTH FCOFF(2) = 1E+30"},
        Case{"OffsetAtTheEdgeOfTheFields", Base::Decks, "plate", "9998.0 0.0 4 4 3.0E7 0.2"},
        Case{"CapBeyondTheFields", Base::Decks, "cap", "30000.0 3.0 1.0",
             "OFFSET OF THE PLATE MESH ALONG THE LENGTH FCOFF(1) = 0: THE MESH FROM"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
