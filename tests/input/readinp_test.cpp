// The input data file reader: the heads of the reports, the records of
// every section with their grouping into reads, and the fatal input error
// that a malformed file ends the run with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "control/run.hpp"
#include "input/readinp.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "support/fake_clock.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace quorl::input {
namespace {

using test::readFile;
using test::writeFile;

// A text cut or padded with blanks to n characters.
std::string pad(std::string_view s, std::size_t n = 80) {
  // The tests compare text tables over their whole width, trailing blanks included, so a bare
  // literal would never equal a stored title or name. The cut matters as much as the fill: text
  // longer than n loses its end here just as the reader is expected to drop it, which lets the
  // same helper serve short and overlong lines.
  std::string t(s.substr(0, std::min(n, s.size())));
  t.resize(n, ' ');
  return t;
}

// QUORL_TEST_DATA_DIR has to be defined when the tests are built. The example jobs are reached
// from the same root by going two directories up, so moving the data directory to another depth
// breaks example() as well as allSections().
std::filesystem::path dataDir() { return std::filesystem::path(QUORL_TEST_DATA_DIR); }

// ---------------------------------------------------------------------------
// The heads every run writes before it reads the input: the banner, the
// file names and the date block, for the run-control file of
// test::namesFor("job") and the clock of the fixture.

const std::string kVersion = "0.1.0       ";  // record 1 of Names.dat as A12

// Five blanks and 73 characters make a line of 78 columns. The banner uses it with equals signs
// and the date block with dashes.
std::string rule(char c) { return "     " + std::string(73, c) + "\n"; }

std::string banner() {
  // The in string is the left margin of 20 blanks shared by the version line and both description
  // lines. The version line adds two more blanks of its own, so its text starts two columns
  // further right than the lines below it.
  const std::string in(20, ' ');
  // The description lines are filled to 40 characters, and these trailing blanks are part of the
  // expected text. The first line has 35 characters and gains 5 blanks, the second has 36 and
  // gains 4. Trimming them would fail each comparison that includes the banner, although the
  // reports would look the same on screen.
  return rule('=') + "\n" + in + "  QUORL for Windows, Version " + kVersion + "\n\n" + in +
         pad("Analysis of pile groups under a cap", 40) + "\n" + in + pad("with nonlinear soil-pile interaction", 40) +
         "\n\n" + rule('=') + "\n\n";
}

std::string fileNames() {
  // The path line ends with a blank after its colon because the job names no path. Its files are
  // therefore found relative to the working directory, which the fixture sets to its temporary
  // directory. The two banner lines at the top and the two empty lines at the end belong to the
  // block too.
  return "     QUORL test banner one\n"
         "     QUORL test banner two\n"
         "\n"
         "     Path to file locations      : \n"
         "     Name of input data file     : job.inp\n"
         "     Name of output echo file    : job.echo\n"
         "     Name of output results file : job.out\n"
         "     Name of output summary file : job.sum\n"
         "     Name of plot output file    : job.plt\n"
         "     Name of runtime file        : job.run\n"
         "\n\n";
}

std::string dateBlock() {
  // The month number of the fixture's clock comes out as a name, and the day, hour, minute and
  // second are zero-filled to two digits, so hour 9 is written 09. Changing the second list in the
  // clock of the fixture means changing this line with it.
  return rule('-') + "                          Time and Date of Analysis\n" + rule('-') + "\n" +
         "               Date:  March 05, 2026     Time:  09:07:45\n";
}

// The runtime file up to the title: the version line and the date block.
std::string runHead() {
  // The runtime file has no framed banner and no list of file names: one version line, indented by
  // ten blanks plus the two inside the text, stands in their place. Tests that compare the start
  // of job.run must therefore use this head and not banner().
  return "\n          " + std::string("  QUORL for Windows, Version ") + kVersion + "\n\n" + dateBlock();
}

// The title block of the runtime file and its first READING line.
std::string runTitle(const std::string& title80) {
  // The argument goes in as it is, so callers pass a title already padded or cut to 80 characters.
  // The READING line for the title is fixed text with an asterisk, whereas later READING lines
  // repeat a header taken from the input file.
  return "\n" + std::string(12, ' ') + title80 + "\n\n\n" + "     READING * TITLE AND VERSION\n";
}

// The header is shown as the input file spells it, over 80 columns. The section names in error
// messages come from the reader instead: the base job heads a section DISTRIBUTED LOADS, while a
// fault inside it reports SECTION DISTRIBUTED-LOAD SETS. An expected READING line and an expected
// fault line can therefore differ for one section.
std::string reading(std::string_view header) { return "     READING " + pad(header) + "\n"; }

// This text appears in job.sum when a run goes through control::runJob, as the fault tests do.
// After load(), which stops once READINP returns, the summary file ends with its date block, so
// the two kinds of test expect different summaries for the same input.
const std::string kSummaryBanner =
    "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n";

// ---------------------------------------------------------------------------

class ReadInput : public ::testing::Test {
 protected:
  // Members are built from top to bottom and destroyed from bottom to top. The working directory
  // is made from dir.path(), so dir has to come first, and the job is constructed on the clock, so
  // the clock has to stand above it and outlive it. Reordering these four lines breaks one
  // dependency or the other.
  test::TempDir dir;
  test::WorkingDir cwd{dir.path()};
  // The second list is year, month, day, hour, minute and second, the values that dateBlock()
  // spells out. A fixed clock is what allows whole report files to be compared character by
  // character.
  test::FakeClock clock{{1000.0, 1000.0, 1000.35}, {2026, 3, 5, 9, 7, 45}};
  // The job is held by pointer because load() replaces it with a new one at every call, and some
  // tests load several inputs in a row. It is null until the first load(), so faults() and direct
  // table checks are valid after a load and not before.
  std::unique_ptr<model::Job> job;

  // Opens the job's files on a fresh job and reads the input; prepare runs
  // between the two, on the tables as a run finds them.
  std::int32_t load(const std::string& input, const std::function<void(model::Job&)>& prepare = {}) {
    test::writeJob(dir.path(), "job", input);
    job = std::make_unique<model::Job>(clock);
    std::int32_t status = 0;
    // Opening the files also writes the report heads, so it has to come before the reader, which
    // needs the input unit and adds its READING lines to the runtime file behind the head. The
    // order here is open, prepare, read.
    control::OPENFILES(*job, status);
    // EXPECT is used because an ASSERT macro returns without a value and cannot stand in a
    // function that returns a status. After a failure here the function goes on, so the reader may
    // then fail as well; the first reported failure is the one to look at.
    EXPECT_EQ(status, 0);
    // An empty std::function tests as false, so the default argument simply skips this step. The
    // tables are changed after the files are open and before the reader runs, which is what lets a
    // case tell a value the reader resets from a value it leaves alone.
    if (prepare) prepare(*job);
    input::READINP(*job, status);
    // The status comes back to the caller instead of being checked here, since some tests expect 0
    // and others status::INPUT_ERROR. The job stays in the fixture either way, with its tables and
    // its fault lines open to inspection.
    return status;
  }
  std::string faults() const {
    // The stored fault lines are joined so that a failed assertion on the status shows the
    // reader's own message. Without it the test output would give a bare status number and not the
    // input line at which the reading stopped.
    std::string s;
    for (const auto& l : job->faultDetail) s += l + "\n";
    return s;
  }
  std::string file(const std::string& name) const { return readFile(dir / name); }
  // This helper runs a job of its own through control::runJob and never sets the member job. After
  // calling it, a test can check the files in the directory, but not the tables and not faults().
  void expectFatalInputError(const std::string& input, const std::vector<std::string>& detail);
};

// ---------------------------------------------------------------------------
// The example jobs, read completely.

std::string example(const char* name) { return readFile(dataDir() / ".." / ".." / "examples" / name); }

TEST_F(ReadInput, TwoDimensionalExample) {
  // An ASSERT stops the test when the input was refused. The checks below would otherwise compare
  // tables filled up to the point of the error and bury the real message under dozens of
  // mismatches. The expected values repeat what the example file holds, so an edit of that file
  // has to be carried over here.
  ASSERT_EQ(load(example("two_piles_2d.inp")), 0) << faults();
  const auto& j = *job;
  EXPECT_EQ(j.title.TITLE, pad("TWO VERTICAL STEEL PIPE PILES IN SOFT CLAY OVER SAND - 2D EXAMPLE"));
  EXPECT_EQ(j.title.TITLE2, pad("ENGLISH UNITS - POUNDS AND INCHES - RIGID CAP NOT EMBEDDED"));
  EXPECT_EQ(j.opt.IUNITS, 1);
  EXPECT_EQ(j.opt.KANALYS, 2);
  EXPECT_EQ(j.opt.IGRAFBIN, 0);
  EXPECT_EQ(j.opt.GRPDIR(1), 1.0);
  EXPECT_EQ(j.opt.GRPDIR(2), 1.0);
  EXPECT_EQ(j.opt.NPTAXC, 19);
  EXPECT_EQ(j.capin.CAPLEN, 144.0);
  EXPECT_EQ(j.capin.CAPWID, 48.0);
  EXPECT_EQ(j.capin.CAPTHK, 36.0);

  const auto& L = j.loads;
  EXPECT_EQ(L.NLCASE, 2);
  EXPECT_EQ(L.ENVOPT(1, 1), 0);
  EXPECT_EQ(L.LCINT(1, 1), 1);
  EXPECT_EQ(L.LCINT(1, 7), 100);
  EXPECT_EQ(L.LCREAL(1, 1), 0.00001);
  EXPECT_EQ(L.LCREAL(1, 4), 0.1);
  EXPECT_EQ(L.LCNAME(1), pad("DEAD LOAD WITH LATERAL LOAD AND MOMENT"));
  EXPECT_EQ(L.LCSPEC(1), 0);
  EXPECT_EQ(L.LCINT(1, 18), 2);
  EXPECT_EQ(L.LCINT(1, 19), 5);
  EXPECT_EQ(L.LCREAL(1, 5), 1.0);
  EXPECT_EQ(L.LCINT(1, 22), 0);
  EXPECT_EQ(L.LCINT(1, 26), 1);
  EXPECT_EQ(L.LCINT(1, 50), 1);
  // Column 15 holds the number of concentrated loads, and LCCONC is addressed by case, load and
  // component, all counted from 1. Each load has nine components, so LCCONC(1,1,3) = 120000 is the
  // third value on the first load record of case 1.
  EXPECT_EQ(L.LCINT(1, 15), 1);
  EXPECT_EQ(L.LCCONC(1, 1, 1), 80000.0);
  EXPECT_EQ(L.LCCONC(1, 1, 2), 10000.0);
  EXPECT_EQ(L.LCCONC(1, 1, 3), 120000.0);
  EXPECT_EQ(L.LCINT(2, 1), 2);
  EXPECT_EQ(L.LCINT(2, 8), 1);
  EXPECT_EQ(L.LCINT(2, 18), 1);
  EXPECT_EQ(L.LCNAME(2), pad("LIVE LOAD WITH SMALLER LATERAL LOAD"));
  EXPECT_EQ(L.LCCONC(2, 1, 3), 50000.0);
  // Columns 16 and 17 are the counts of distributed-load rows and of increment values. With both
  // at 0 the case ends at these two count records, and the next line belongs to whatever follows
  // the case.
  EXPECT_EQ(L.LCINT(2, 16), 0);
  EXPECT_EQ(L.LCINT(2, 17), 0);

  EXPECT_EQ(L.NLCOMB, 1);
  EXPECT_EQ(L.CMINT(1, 7), 100);
  EXPECT_EQ(L.CMREAL(1, 4), 0.1);
  EXPECT_EQ(L.CMNAME(1), pad("1.2 DEAD PLUS 1.6 LIVE"));
  EXPECT_EQ(L.CMREAL(1, 5), 1.0);
  EXPECT_EQ(L.CMINT(1, 8), 2);
  EXPECT_EQ(L.CMINT(1, 9), 1);
  EXPECT_EQ(L.CMINT(1, 13), 0);
  EXPECT_EQ(L.CMINT(1, 40), 1);
  // Member m of a combination is stored in two tables at once: its case number in CMINT column 40
  // + m and its factor in CMREAL column 8 + m. Member 1 is therefore columns 41 and 9, case 1
  // times 1.2, and member 2 is columns 42 and 10, case 2 times 1.6.
  EXPECT_EQ(L.CMINT(1, 41), 1);
  EXPECT_EQ(L.CMREAL(1, 9), 1.2);
  EXPECT_EQ(L.CMINT(1, 42), 2);
  EXPECT_EQ(L.CMREAL(1, 10), 1.6);
  EXPECT_EQ(L.NDLSET, 0);

  const auto& F = j.fdn;
  EXPECT_EQ(F.NGRP2D, 2);
  // Two-dimensional and three-dimensional jobs fill separate tables with separate counts. The
  // analysis type decides which one is read, and the count of the other must stay 0; the
  // three-dimensional example checks the same rule the other way round.
  EXPECT_EQ(F.NGRP3D, 0);
  EXPECT_EQ(F.GRP2DI(1, 1), 2);
  EXPECT_EQ(F.GRP2DI(2, 3), 1);
  EXPECT_EQ(F.GRP2DA(2, 5), 1.0);
  EXPECT_EQ(F.GRP2DB(1, 2), -36.0);
  EXPECT_EQ(F.GRP2DB(2, 2), 36.0);
  EXPECT_EQ(F.GRP2DB(2, 4), 0.0);
  EXPECT_EQ(F.NPROPIN, 1);
  EXPECT_EQ(F.PROPIN(1, 2), 1);
  EXPECT_EQ(F.PROPIN(1, 3), 60);
  EXPECT_EQ(F.PROPLIN(1), 600.0);
  EXPECT_EQ(F.PROPIN(1, 4), 1);
  EXPECT_EQ(F.SECTOIN(1, 1), 600.0);
  EXPECT_EQ(F.SECXSIN(1, 1), 1);
  EXPECT_EQ(F.SECEIN(1, 1), 29000000.0);

  EXPECT_EQ(F.NXSEC, 1);
  EXPECT_EQ(F.XSID(1), 1);
  EXPECT_EQ(F.XSTYPE(1), 1);
  EXPECT_EQ(F.XSNAME(1), pad("STEEL PIPE 24 X 0.50 IN"));
  EXPECT_EQ(F.XSPROP(1, 1), 24.0);
  EXPECT_EQ(F.XSPROP(1, 2), 23.0);
  // A cross section is read as a record of eight values for columns 1 to 8 and a record of ten:
  // nine for columns 9 to 17 and the taper flag last. Column 9 is thus the first value of the
  // second record, and column 16 its eighth.
  EXPECT_EQ(F.XSPROP(1, 9), 11200000.0);
  EXPECT_EQ(F.XSPROP(1, 14), 57105500000.0);
  EXPECT_EQ(F.XSPROP(1, 16), 398668.0);
  EXPECT_EQ(F.XSTAPER(1), 0);
  // Not tapered: the bottom values are those at the top.
  for (int c = 1; c <= 17; ++c) EXPECT_EQ(F.XSPROP(1, c + 18), F.XSPROP(1, c)) << c;
  // Column 29 is the copy of column 11, since 29 - 18 = 11. The literal repeats part of the loop
  // above on purpose: the loop would also pass if both columns were 0, whereas this line needs the
  // real value at the bottom.
  EXPECT_EQ(F.XSPROP(1, 29), 2549.35);
  EXPECT_EQ(F.XSPROP(1, 18), 0.0);
  EXPECT_EQ(F.XSPROP(1, 36), 0.0);

  EXPECT_EQ(F.NLAYIN, 2);
  EXPECT_EQ(F.LAYIDIN(2), 2);
  EXPECT_EQ(F.LAYTYPIN(1), 1);
  EXPECT_EQ(F.LAYTYPIN(2), 4);
  // Columns 0 and 1 of a layer are the depths of its top and bottom. The bottom of layer 1 and the
  // top of layer 2 are both 120 here, given twice in the file and stored separately.
  EXPECT_EQ(F.LAYVAL(1, 0), 0.0);
  EXPECT_EQ(F.LAYVAL(1, 1), 120.0);
  EXPECT_EQ(F.LAYVAL(2, 0), 120.0);
  EXPECT_EQ(F.LAYVAL(2, 1), 720.0);
  EXPECT_EQ(F.LAYNROW(2), 2);
  EXPECT_EQ(F.LAYNVAL(2), 9);
  // Parameter k at the top in column 2k, at the bottom in column 2k + 1.
  const std::array<double, 9> top1{0.0289, 3.0, 0, 0, 0, 0.02, 0, 0, 0};
  // The arrays list the nine parameters in file order from index 0, while the table counts
  // parameters from 1. In layer 1 the second parameter grows from 3 at the top to 5 at the bottom,
  // so mixing up even and odd columns could not pass unnoticed.
  const std::array<double, 9> bot1{0.0289, 5.0, 0, 0, 0, 0.01, 0, 0, 0};
  const std::array<double, 9> top2{0.0347, 0, 32.0, 60.0, 0, 0, 0, 0, 0};
  const std::array<double, 9> bot2{0.0347, 0, 35.0, 60.0, 0, 0, 0, 0, 0};
  for (int k = 1; k <= 9; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    EXPECT_EQ(F.LAYVAL(1, 2 * k), top1[i]) << k;
    EXPECT_EQ(F.LAYVAL(1, 2 * k + 1), bot1[i]) << k;
    EXPECT_EQ(F.LAYVAL(2, 2 * k), top2[i]) << k;
    EXPECT_EQ(F.LAYVAL(2, 2 * k + 1), bot2[i]) << k;
  }
  // A layer has room for ten parameters, and the tenth would sit in columns 2 x 10 = 20 and 21.
  // This layer gives nine values per record, so both columns have to stay at 0.
  EXPECT_EQ(F.LAYVAL(2, 20), 0.0);
  EXPECT_EQ(F.LAYVAL(2, 21), 0.0);
}

TEST_F(ReadInput, ThreeDimensionalExample) {
  // This example exercises the longer pile records of a three-dimensional job and two cross
  // sections in one file. Its expected values mirror the example file, in the same way as those of
  // the two-dimensional test above.
  ASSERT_EQ(load(example("four_piles_3d.inp")), 0) << faults();
  const auto& j = *job;
  EXPECT_EQ(j.title.TITLE, pad("FOUR STEEL PIPE PILES IN A SQUARE - TWO BATTERED - 3D EXAMPLE"));
  EXPECT_EQ(j.opt.IUNITS, 2);
  EXPECT_EQ(j.opt.KANALYS, 3);
  EXPECT_EQ(j.capin.CAPLEN, 3.6);
  EXPECT_EQ(j.capin.CAPTHK, 1.2);

  const auto& L = j.loads;
  EXPECT_EQ(L.NLCASE, 2);
  EXPECT_EQ(L.LCREAL(1, 1), 0.000001);
  EXPECT_EQ(L.LCINT(1, 19), 4);
  EXPECT_EQ(L.LCCONC(1, 1, 3), 150.0);
  EXPECT_EQ(L.LCCONC(1, 1, 4), 60.0);
  EXPECT_EQ(L.LCCONC(1, 1, 5), 80.0);
  EXPECT_EQ(L.LCCONC(1, 1, 9), 0.0);
  EXPECT_EQ(L.LCINT(2, 8), 4);
  EXPECT_EQ(L.LCNAME(2), pad("WIND LOAD ALONG Y"));
  EXPECT_EQ(L.LCCONC(2, 1, 1), 800.0);
  EXPECT_EQ(L.NLCOMB, 1);
  EXPECT_EQ(L.CMNAME(1), pad("1.0 DEAD PLUS 0.75 WIND"));
  EXPECT_EQ(L.CMINT(1, 8), 2);
  EXPECT_EQ(L.CMINT(1, 42), 2);
  EXPECT_EQ(L.CMREAL(1, 10), 0.75);

  const auto& F = j.fdn;
  EXPECT_EQ(F.NGRP3D, 4);
  EXPECT_EQ(F.NGRP2D, 0);
  EXPECT_EQ(F.GRP3DI(4, 1), 2);
  EXPECT_EQ(F.GRP3DI(4, 2), 2);
  EXPECT_EQ(F.GRP3DI(4, 3), 1);
  EXPECT_EQ(F.GRP3DI(4, 8), 0);
  EXPECT_EQ(F.GRP3DA(3, 7), 1.0);
  EXPECT_EQ(F.GRP3DB(2, 3), 1.2);
  EXPECT_EQ(F.GRP3DB(3, 2), 1.2);
  EXPECT_EQ(F.GRP3DB(3, 3), -1.2);
  EXPECT_EQ(F.GRP3DB(3, 5), 80.54);
  EXPECT_EQ(F.GRP3DB(1, 5), 90.0);
  EXPECT_EQ(F.GRP3DB(4, 6), 0.0);

  EXPECT_EQ(F.PROPIN(1, 2), 2);
  EXPECT_EQ(F.PROPIN(1, 3), 72);
  EXPECT_EQ(F.PROPLIN(1), 18.0);
  EXPECT_EQ(F.SECFRIN(1, 2), 6.0);
  // The second section runs from 6 to 18, and its end equals the pile length checked above. The
  // tables keep depths of a section as given, one pair for each section of a pile property.
  EXPECT_EQ(F.SECTOIN(1, 2), 18.0);
  EXPECT_EQ(F.SECXSIN(1, 2), 2);
  EXPECT_EQ(F.SECEIN(1, 2), 200000000.0);
  EXPECT_EQ(F.SECMZIN(1, 2), 0);

  EXPECT_EQ(F.NXSEC, 2);
  EXPECT_EQ(F.XSID(2), 2);
  EXPECT_EQ(F.XSNAME(1), pad("STEEL PIPE 610 X 16 MM"));
  EXPECT_EQ(F.XSNAME(2), pad("STEEL PIPE 610 X 12.7 MM"));
  EXPECT_EQ(F.XSPROP(2, 2), 0.5846);
  EXPECT_EQ(F.XSPROP(2, 11), 0.0010633);
  EXPECT_EQ(F.XSPROP(2, 16), 2538.0);
  EXPECT_EQ(F.XSPROP(1, 15), 2004.6);
  for (int i = 1; i <= 2; ++i) {
    for (int c = 1; c <= 17; ++c) EXPECT_EQ(F.XSPROP(i, c + 18), F.XSPROP(i, c)) << i << " " << c;
    EXPECT_EQ(F.XSPROP(i, 36), 0.0);
  }
  // Columns 20 and 33 are the bottom copies of columns 2 and 15. They are checked as literals for
  // different sections, so a copy that used the wrong section index would show up here with a
  // concrete value.
  EXPECT_EQ(F.XSPROP(2, 20), 0.5846);
  EXPECT_EQ(F.XSPROP(1, 33), 2004.6);

  EXPECT_EQ(F.NLAYIN, 3);
  EXPECT_EQ(F.LAYTYPIN(3), 2);
  EXPECT_EQ(F.LAYVAL(3, 0), 10.0);
  EXPECT_EQ(F.LAYVAL(3, 1), 25.0);
  const std::array<double, 9> top3{9.0, 100.0, 0, 271000.0, 0, 0.005, 0, 0, 0};
  const std::array<double, 9> bot3{9.0, 150.0, 0, 271000.0, 0, 0.005, 0, 0, 0};
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(F.LAYVAL(3, 2 * k), top3[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(F.LAYVAL(3, 2 * k + 1), bot3[static_cast<std::size_t>(k - 1)]) << k;
  }
  // Parameter 3 lies in columns 6 and 7, because 2 x 3 = 6 for the top and one more for the
  // bottom. Layer 2 is checked here besides layer 3 to show that neighbouring layers do not
  // overwrite each other.
  EXPECT_EQ(F.LAYVAL(2, 6), 32.0);
  EXPECT_EQ(F.LAYVAL(2, 7), 34.0);
}

// ---------------------------------------------------------------------------
// A job with every optional section (tests/data/inputs/all_sections.inp).

std::string allSections() { return readFile(dataDir() / "inputs" / "all_sections.inp"); }

TEST_F(ReadInput, EverySectionPresent) {
  ASSERT_EQ(load(allSections()), 0) << faults();
  const auto& j = *job;
  // The constant is 3.14159 rounded to single precision and then widened, not pi to double
  // precision. The exact comparison pins that down: replacing it with a finer value would shift
  // computed results slightly, and this line would fail first.
  EXPECT_EQ(j.con.PI, 3.141590118408203);
  EXPECT_EQ(j.con.TOL5, 1.0E-5);
  EXPECT_EQ(j.con.TOL6, 1.0E-6);
  EXPECT_EQ(j.con.TOL14, 1.0E-14);
  // The first and the last slot of the multiplier tables stand for the whole range. A fill loop
  // that stopped one short of kPileSlots, or started at 2, would be caught by one of these two
  // lines.
  EXPECT_EQ(j.piles.PFAC(1), 1.0);
  EXPECT_EQ(j.piles.YFACZ(model::kPileSlots), 1.0);
  EXPECT_EQ(j.title.TITLE2, pad("SECOND TITLE LINE, KEPT AND NOT USED"));

  const auto& o = j.opt;
  // The sixteen members are gathered in the order of the option record, so one comparison covers
  // the whole record and shows a shift by one field at once. Field 12 carries a 7 in this job, a
  // value found nowhere else in the record, which makes its place unmistakable.
  const std::array<std::int32_t, 16> fields{o.IUNITS,   o.KANALYS, o.ICAPOPT,  o.IFLEXCAP, o.IUSRPY, o.IUSRLS,
                                            o.IUSRTR,   o.IGRPRED, o.IUSRMPHI, o.IFAXOPT,  o.KPYPRINT, o.OPT12,
                                            o.IRFDEP,   o.ISOILMOV, o.IGRAF,   o.IGRAFBIN};
  EXPECT_EQ(fields, (std::array<std::int32_t, 16>{1, 3, 2, 1, 1, 1, 1, 3, 1, 1, 1, 7, 1, 1, 1, 0}));
  // These two values come from a record of their own that follows the option record when IGRPRED
  // is 3, as it is in this job. With other values of that option both components stay at 1.
  EXPECT_EQ(o.GRPDIR(1), 0.6);
  EXPECT_EQ(o.GRPDIR(2), 0.8);
  EXPECT_EQ(o.NPTAXC, 19);

  const auto& c = j.capin;
  EXPECT_EQ(c.CAPLEN, 120.0);
  EXPECT_EQ(c.CAPWID, 96.0);
  EXPECT_EQ(c.CAPTHK, 30.0);
  EXPECT_EQ(c.ICAPSPR, 1);
  EXPECT_EQ(c.ICAPMOD, 2);
  EXPECT_EQ(c.NCAPINC, 5);
  EXPECT_EQ(c.CAPFHD(1), 350.0);
  EXPECT_EQ(c.CAPFHD(3), 0.75);
  EXPECT_EQ(c.FCOFF(1), 6.0);
  EXPECT_EQ(c.FCOFF(2), 4.0);
  EXPECT_EQ(c.FCNEL(1), 12);
  EXPECT_EQ(c.FCNEL(2), 10);
  EXPECT_EQ(c.FCMAT(1), 3600000.0);
  EXPECT_EQ(c.FCMAT(2), 0.2);

  const auto& L = j.loads;
  EXPECT_EQ(L.NLCASE, 2);
  // ENVOPT has the load cases in row 1, and a positive first column makes the reader take one more
  // record of 25 flags. ENVCOL is addressed the other way round, by flag number first and by set
  // second, with set 1 for the load cases and set 2 for the combinations.
  EXPECT_EQ(L.ENVOPT(1, 1), 1);
  EXPECT_EQ(L.ENVOPT(1, 2), 2);
  EXPECT_EQ(L.ENVOPT(1, 3), 3);
  EXPECT_EQ(L.ENVX(1), 9);
  EXPECT_EQ(L.ENVCOL(1, 1), 1);
  EXPECT_EQ(L.ENVCOL(2, 1), 0);
  EXPECT_EQ(L.ENVCOL(25, 1), 2);
  // The combinations of this job bring no flag record, so their column must stay 0 although the
  // load cases next to it were filled. Swapping the two indices of ENVCOL would break this line.
  EXPECT_EQ(L.ENVCOL(1, 2), 0);
  // Case 1, record by record.
  EXPECT_EQ(L.LCINT(1, 3), 2);
  EXPECT_EQ(L.LCINT(1, 5), 3);
  EXPECT_EQ(L.LCINT(1, 7), 60);
  EXPECT_EQ(L.LCREAL(1, 4), 0.05);
  EXPECT_EQ(L.LCNAME(1), pad("CASE ONE WITH A POINT OF DEFINITION"));
  EXPECT_EQ(L.LCINT(1, 8), 3);
  EXPECT_EQ(L.LCINT(1, 14), 1);
  EXPECT_EQ(L.LCSPEC(1), 1);
  // One record feeds two tables in turn: LCINT 18 and 19, LCREAL 5, LCINT 20, LCREAL 6 and 7, then
  // LCINT 21 and 22. The checks follow that order, so the first line that fails names the item
  // where the reading went out of step.
  EXPECT_EQ(L.LCINT(1, 18), 3);
  EXPECT_EQ(L.LCINT(1, 19), 2);
  EXPECT_EQ(L.LCREAL(1, 5), 1.5);
  EXPECT_EQ(L.LCINT(1, 20), 1);
  EXPECT_EQ(L.LCREAL(1, 6), 0.01);
  EXPECT_EQ(L.LCREAL(1, 7), 0.02);
  EXPECT_EQ(L.LCINT(1, 21), 1);
  EXPECT_EQ(L.LCINT(1, 22), 0);
  EXPECT_EQ(L.LCINT(1, 23), 7);
  EXPECT_EQ(L.LCINT(1, 49), 0);
  EXPECT_EQ(L.LCINT(1, 50), 1);
  EXPECT_EQ(L.LCINT(1, 15), 2);
  EXPECT_EQ(L.LCCONC(1, 1, 6), 600.0);
  EXPECT_EQ(L.LCCONC(1, 2, 1), 11.0);
  EXPECT_EQ(L.LCCONC(1, 2, 9), 19.0);
  EXPECT_EQ(L.LCINT(1, 16), 1);
  // A distributed-load row has seven integers and two factors kept in separate tables. The
  // integers are compared as one array so that a shifted row is shown complete.
  const std::array<std::int32_t, 7> dist{L.LCDIST(1, 1, 1), L.LCDIST(1, 1, 2), L.LCDIST(1, 1, 3), L.LCDIST(1, 1, 4),
                                         L.LCDIST(1, 1, 5), L.LCDIST(1, 1, 6), L.LCDIST(1, 1, 7)};
  EXPECT_EQ(dist, (std::array<std::int32_t, 7>{1, 0, 1, 1, 1, 1, 2}));
  EXPECT_EQ(L.LCDFAC(1, 1, 1), 0.5);
  EXPECT_EQ(L.LCDFAC(1, 1, 2), 0.25);
  EXPECT_EQ(L.LCINT(1, 17), 2);
  EXPECT_EQ(L.LCINC(1, 1), 0.25);
  EXPECT_EQ(L.LCINC(1, 2), 0.75);
  const std::array<std::int32_t, 6> dof{L.LCSDOF(1, 1), L.LCSDOF(1, 2), L.LCSDOF(1, 3),
                                        L.LCSDOF(1, 4), L.LCSDOF(1, 5), L.LCSDOF(1, 6)};
  EXPECT_EQ(dof, (std::array<std::int32_t, 6>{0, 1, 1, 0, 0, 1}));
  // The twelve values of the point of definition arrive in two records of six and are stored in
  // one run. Column 1 is the first value of the first record and column 12 the last of the second,
  // so these checks touch both ends.
  EXPECT_EQ(L.LCSVAL(1, 1), 0.1);
  EXPECT_EQ(L.LCSVAL(1, 4), 500.0);
  EXPECT_EQ(L.LCSVAL(1, 12), 9.5);
  EXPECT_EQ(L.LCSLOC(1, 1), 10.0);
  EXPECT_EQ(L.LCSLOC(1, 3), 30.0);
  // Case 2 has no point of definition: its first record follows case 1's
  // point records, and the combinations follow its last count.
  EXPECT_EQ(L.LCINT(2, 1), 2);
  EXPECT_EQ(L.LCNAME(2), pad("CASE TWO"));
  EXPECT_EQ(L.LCSPEC(2), 0);
  EXPECT_EQ(L.LCINT(2, 22), 1);
  // The 25 flags of a case occupy columns 26 to 50. They are the longest integer record of a load
  // case, and a comparison of the complete range shows that none was lost when the record spreads
  // over several lines.
  for (int col = 26; col <= 50; ++col) EXPECT_EQ(L.LCINT(2, col), 1) << col;
  EXPECT_EQ(L.LCSDOF(2, 2), 0);

  EXPECT_EQ(L.NLCOMB, 1);
  EXPECT_EQ(L.CMNAME(1), pad("2 TIMES CASE ONE PLUS CASE TWO"));
  EXPECT_EQ(L.CMREAL(1, 5), 0.9);
  EXPECT_EQ(L.CMREAL(1, 6), 0.8);
  EXPECT_EQ(L.CMINT(1, 16), 0);
  // The second member count governs: two member records, no third.
  EXPECT_EQ(L.CMINT(1, 8), 2);
  EXPECT_EQ(L.CMINT(1, 41), 1);
  EXPECT_EQ(L.CMREAL(1, 9), 2.0);
  EXPECT_EQ(L.CMINT(1, 42), 2);
  EXPECT_EQ(L.CMREAL(1, 10), 1.0);
  // Table space for a third member exists, and it must remain untouched: a third member would have
  // been stored in CMINT column 43 and CMREAL column 11. Finding 0 in both shows that the reader
  // stopped after two member records.
  EXPECT_EQ(L.CMINT(1, 43), 0);
  EXPECT_EQ(L.CMREAL(1, 11), 0.0);

  EXPECT_EQ(L.NDLSET, 2);
  // The number of points is kept for each set, and the depth and value tables are addressed by set
  // and point. The two sets have different lengths, so a reader that applied the first count to
  // the second set would run into the next header.
  EXPECT_EQ(L.NDLPT(1), 2);
  EXPECT_EQ(L.DLDEP(1, 2), 120.0);
  EXPECT_EQ(L.DLVAL(1, 2), 20.0);
  EXPECT_EQ(L.NDLPT(2), 1);
  EXPECT_EQ(L.DLDEP(2, 1), 5.0);
  EXPECT_EQ(L.DLVAL(2, 1), 7.0);

  const auto& F = j.fdn;
  EXPECT_EQ(F.NGRP3D, 1);
  EXPECT_EQ(F.GRP3DI(1, 2), 3);
  EXPECT_EQ(F.GRP3DI(1, 7), 1);
  EXPECT_EQ(F.GRP3DI(1, 8), 9);
  EXPECT_EQ(F.GRP3DA(1, 3), 0.8);
  EXPECT_EQ(F.GRP3DA(1, 7), 1.1);
  EXPECT_EQ(F.GRP3DB(1, 3), -10.0);
  EXPECT_EQ(F.GRP3DB(1, 6), 2.0);
  EXPECT_EQ(F.PROPIN(1, 2), 2);
  EXPECT_EQ(F.PROPIN(1, 4), 2);
  EXPECT_EQ(F.SECFRIN(1, 2), 240.0);
  EXPECT_EQ(F.SECEIN(1, 2), 3500000.0);
  EXPECT_EQ(F.SECMYIN(1, 1), 1);
  EXPECT_EQ(F.SECMZIN(1, 2), 1);

  EXPECT_EQ(F.NXSEC, 2);
  EXPECT_EQ(F.XSID(1), 1);
  EXPECT_EQ(F.XSTYPE(1), 1);
  EXPECT_EQ(F.XSNAME(1), pad("PIPE, 24 / 0.5"));
  // Not tapered: columns 1 to 17 copied to the bottom, 18 and 36 zero.
  for (int col = 1; col <= 17; ++col) EXPECT_EQ(F.XSPROP(1, col + 18), F.XSPROP(1, col)) << col;
  EXPECT_EQ(F.XSPROP(1, 19), 24.0);
  // Column 31 is the bottom copy of column 13, and column 35, further down, that of column 17.
  // They bracket the part of the copy that comes from the second record of the section.
  EXPECT_EQ(F.XSPROP(1, 31), 1.5);
  EXPECT_EQ(F.XSPROP(1, 32), 5.7E10);
  EXPECT_EQ(F.XSPROP(1, 35), 2.5);
  EXPECT_EQ(F.XSPROP(1, 18), 0.0);
  EXPECT_EQ(F.XSPROP(1, 36), 0.0);
  // The tapered section: its own values at the bottom, the last in column 36.
  EXPECT_EQ(F.XSID(2), 2);
  EXPECT_EQ(F.XSTYPE(2), 0);
  EXPECT_EQ(F.XSNAME(2), pad("TAPERED"));
  EXPECT_EQ(F.XSTAPER(2), 1);
  EXPECT_EQ(F.XSPROP(2, 1), 30.0);
  EXPECT_EQ(F.XSPROP(2, 17), 9.0);
  EXPECT_EQ(F.XSPROP(2, 18), 0.0);
  // A tapered section is followed by two more records, which fill columns 19 to 26 and 27 to 36.
  // The diameter goes from 30 at the top to 20 at the bottom, which proves that the top values
  // were not copied over what the file gave.
  EXPECT_EQ(F.XSPROP(2, 19), 20.0);
  EXPECT_EQ(F.XSPROP(2, 26), 0.5);
  EXPECT_EQ(F.XSPROP(2, 27), 1.5);
  EXPECT_EQ(F.XSPROP(2, 35), 9.5);
  EXPECT_EQ(F.XSPROP(2, 36), 10.5);

  EXPECT_EQ(F.NLAYIN, 2);
  EXPECT_EQ(F.LAYVAL(1, 2), 0.03);
  EXPECT_EQ(F.LAYVAL(1, 3), 0.04);
  EXPECT_EQ(F.LAYVAL(1, 4), 2.0);
  EXPECT_EQ(F.LAYVAL(1, 5), 4.0);
  EXPECT_EQ(F.LAYVAL(1, 8), 0.0);
  // One parameter record: the top values only.
  EXPECT_EQ(F.LAYNROW(2), 1);
  EXPECT_EQ(F.LAYVAL(2, 2), 0.035);
  EXPECT_EQ(F.LAYVAL(2, 6), 33.0);
  // Columns 3 and 7 are the bottom partners of columns 2 and 6. With a single parameter record
  // they stay 0 and are not filled from the top values, unlike the bottom of an untapered cross
  // section.
  EXPECT_EQ(F.LAYVAL(2, 3), 0.0);
  EXPECT_EQ(F.LAYVAL(2, 7), 0.0);

  const auto& O = j.optin;
  EXPECT_EQ(O.NPYPRT, 2);
  EXPECT_EQ(O.PPGRP(1), 1);
  EXPECT_EQ(O.PPDEP(1), 24.0);
  EXPECT_EQ(O.PPNY(1), 3);
  EXPECT_EQ(O.PPY(1, 3), 0.3);
  EXPECT_EQ(O.PPDEP(2), 60.0);
  // A count of 0 means that no deflection record follows this request. The section after it could
  // not have been read if the reader had taken another line here.
  EXPECT_EQ(O.PPNY(2), 0);

  EXPECT_EQ(O.NPYSIN, 1);
  // Index 0 is used for data about the set itself: PYCNIN(set, 0) is its number of curves, and
  // PYCNIN(set, c) the number of points of curve c. In the same way PYCPIN(set, c, 0) keeps the
  // single value read ahead of the points of curve c, with the points from index 1 on.
  EXPECT_EQ(O.PYCNIN(1, 0), 2);
  EXPECT_EQ(O.PYCNIN(1, 1), 2);
  EXPECT_EQ(O.PYCPIN(1, 1, 2), 100.0);
  EXPECT_EQ(O.PYCYIN(1, 1, 2), 1.0);
  EXPECT_EQ(O.PYCPIN(1, 2, 0), 48.0);
  EXPECT_EQ(O.PYCNIN(1, 2), 3);
  EXPECT_EQ(O.PYCPIN(1, 2, 3), 300.0);
  EXPECT_EQ(O.PYCYIN(1, 2, 3), 2.0);

  EXPECT_EQ(O.NLSIN, 1);
  EXPECT_EQ(O.LSNPIN(1), 2);
  EXPECT_EQ(O.LSQIN(1, 2), 50000.0);
  EXPECT_EQ(O.LSDIN(1, 2), 0.5);
  EXPECT_EQ(O.NTRIN, 1);
  EXPECT_EQ(O.TRNPIN(1), 2);
  EXPECT_EQ(O.TRTIN(1, 2), 8000.0);
  EXPECT_EQ(O.TRRIN(1, 2), 0.01);

  EXPECT_EQ(O.NMPIN, 1);
  // The moment-curvature tables follow the layout of the p-y tables, with index 0 for the number
  // of curves and for the value read ahead of the points. The curve here has twelve points, so
  // both ends of a longer list are checked.
  EXPECT_EQ(O.MPNCIN(1, 0), 1);
  EXPECT_EQ(O.MPMIN(1, 1, 0), 1000.0);
  EXPECT_EQ(O.MPNCIN(1, 1), 12);
  EXPECT_EQ(O.MPMIN(1, 1, 1), 100.0);
  EXPECT_EQ(O.MPCIN(1, 1, 1), 0.0001);
  EXPECT_EQ(O.MPMIN(1, 1, 12), 1200.0);
  EXPECT_EQ(O.MPCIN(1, 1, 12), 0.0012);

  EXPECT_EQ(O.NRFSET, 1);
  EXPECT_EQ(O.RFNPT(1), 2);
  EXPECT_EQ(O.RFPF(1, 1), 0.5);
  EXPECT_EQ(O.RFYF(1, 1), 0.6);
  EXPECT_EQ(O.RFDEP(1, 2), 100.0);
  EXPECT_EQ(O.NSMOV, 2);
  EXPECT_EQ(O.SMOVY(1), 1.0);
  EXPECT_EQ(O.SMOVZ(1), 0.5);
  EXPECT_EQ(O.SMDEP(2), 60.0);

  // The second graphics list changes nothing of the first.
  EXPECT_EQ(O.NGRSTA, 4);
  EXPECT_EQ(O.IGRYLST, 1);
  EXPECT_EQ(O.IGRZLST, 1);
  EXPECT_EQ(O.NGRY, 3);
  EXPECT_EQ(O.GRYVAL(1), 0.1);
  EXPECT_EQ(O.GRYVAL(3), 1.0);
  // The list has three values, and the fourth slot must still be 0. Together with the count this
  // shows that the reader did not run on into the numbers of the second list.
  EXPECT_EQ(O.GRYVAL(4), 0.0);
  EXPECT_EQ(O.NGRZ, 2);
  EXPECT_EQ(O.GRZVAL(1), 0.2);
  EXPECT_EQ(O.GRZVAL(2), 0.4);
}

TEST_F(ReadInput, RuntimeFileShowsTheTitleAndEveryHeader) {
  ASSERT_EQ(load(allSections()), 0) << faults();
  // The units are closed before their files are read back, so that everything written through them
  // is on disk. A test that compares complete report files has to do the same.
  job->io.closeAll();
  std::string want = runHead() + runTitle(pad("ALL SECTIONS JOB"));
  // The loop spells out the order in which sections are read, required and optional ones together.
  // Moving a section in the reader changes this list, the input files of the tests and each line
  // number behind the moved section.
  for (const char* h : {"OPTIONS", "PILE CAP", "LOAD CASES", "LOAD COMBINATIONS", "DISTRIBUTED LOADS", "PILE GROUP",
                        "PILE PROPERTIES", "CROSS SECTIONS", "SOIL LAYERS", "P-Y PRINT REQUESTS", "USER P-Y CURVES",
                        "AXIAL LOAD-DISPLACEMENT CURVES", "TORQUE-ROTATION CURVES", "MOMENT-CURVATURE SETS",
                        "REDUCTION FACTORS ALONG DEPTH", "SOIL MOVEMENT", "GRAPHICS OPTIONS"})
    want += reading(h);
  EXPECT_EQ(file("job.run"), want);
  // The reports carry their heads only.
  EXPECT_EQ(file("job.out"), banner() + fileNames() + dateBlock());
  EXPECT_EQ(file("job.echo"), banner() + fileNames() + dateBlock());
  // The summary file carries the banner and the date block but no list of file names. It also
  // lacks the summary banner at this stage, because this test ends after reading and nothing has
  // been analysed.
  EXPECT_EQ(file("job.sum"), banner() + dateBlock());
}

// ---------------------------------------------------------------------------
// Small variations of one valid two-dimensional job.

const std::vector<std::string> kBase{
    "BASE JOB",                                                     // 1
    "ONE PILE ROW IN TWO DIMENSIONS",                               // 2
    "OPTIONS",                                                      // 3
    "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0",                              // 4
    "CAP",                                                          // 5
    "10.0 20.0 30.0",                                               // 6
    "LOAD CASES",                                                   // 7
    "1 0 0 0 0",                                                    // 8
    "1 0 0 1 1 100 100",                                            // 9
    "0.001 0.002 1.0 0.1",                                          // 10
    "CASE 1",                                                       // 11
    "0 0 0 0 0 0 0 0",                                              // 12
    "1 1 1.0 0 0.0 0.0 0 0",                                        // 13
    "0",                                                            // 14
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",            // 15
    "1",                                                            // 16
    "1.0 2.0 3.0 0 0 0 0 0 0",                                      // 17
    "0",                                                            // 18
    "0",                                                            // 19
    "LOAD COMBINATIONS",                                            // 20
    "1 0 0 0 0",                                                    // 21
    "1 0 0 1 1 100 100",                                            // 22
    "0.001 0.002 1.0 0.1",                                          // 23
    "COMBINATION 1",                                                // 24
    "1.0 1.0 1",                                                    // 25
    "1 1 0 0.0 0.0 0 0",                                            // 26
    "0",                                                            // 27
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",            // 28
    "1",                                                            // 29
    "1 1.5",                                                        // 30
    "DISTRIBUTED LOADS",                                            // 31
    "1",                                                            // 32
    "2",                                                            // 33
    "0.0 1.0",                                                      // 34
    "10.0 2.0",                                                     // 35
    "PILE GROUP",                                                   // 36
    "1",                                                            // 37
    "2 1 1 0 0 0",                                                  // 38
    "0.0 0.0 1.0 1.0 1.0",                                          // 39
    "0.0 0.0 0.0 0.0",                                              // 40
    "PILE PROPERTIES",                                              // 41
    "1",                                                            // 42
    "1 1",                                                          // 43
    "50 500.0 1",                                                   // 44
    "0.0 500.0 1 29000000.0 0 0",                                   // 45
    "CROSS SECTIONS",                                               // 46
    "1",                                                            // 47
    "1 1 1",                                                        // 48
    "PIPE",                                                         // 49
    "24.0 23.0 0 0 0 0 0 0",                                        // 50
    "11200000.0 36.9 2549.0 2549.0 0 5.7E10 9.9E6 4.0E5 0 0",       // 51
    "SOIL LAYERS",                                                  // 52
    "1",                                                            // 53
    "1 4",                                                          // 54
    "0.0 600.0",                                                    // 55
    "2 3",                                                          // 56
    "0.035 0.0 32.0",                                               // 57
    "0.035 0.0 36.0",                                               // 58
};
// The base has 58 lines, and append() places its text after the last of them. This constant has to
// stay below kBase in the file, since namespace-scope objects of one source file are initialised
// from top to bottom.
const int kLast = static_cast<int>(kBase.size());

// One change of the base, by its line numbers.
struct Edit {
  // Put replaces a line, After adds text below it, Drop removes a range, and Cut ends the file
  // behind a line. Put, After and Cut act at a single line and carry it in both first and last;
  // Drop is the kind that can span several.
  enum Kind { Put, After, Drop, Cut } kind;
  // Line numbers are those of the base job and not of the text being produced. Edits can therefore
  // be combined without working out how one moves the others, but the line that an error message
  // names must be counted in the finished file.
  int first;
  int last;
  std::string text;  // may hold several lines
};
Edit put(int line, std::string text) { return {Edit::Put, line, line, std::move(text)}; }
Edit after(int line, std::string text) { return {Edit::After, line, line, std::move(text)}; }
Edit append(std::string text) { return after(kLast, std::move(text)); }
Edit drop(int first, int last) { return {Edit::Drop, first, last, {}}; }
Edit cutAfter(int line) { return {Edit::Cut, line, line, {}}; }

std::string variant(const std::vector<Edit>& edits) {
  std::string out;
  for (const auto& e : edits)
    if (e.kind == Edit::Cut && e.first == 0) return out;
  // The base is walked once from top to bottom. For each line the order is replacement, then
  // additions, then the cut, so text added behind a line still appears when the file is cut at
  // that same line.
  for (int n = 1; n <= kLast; ++n) {
    // The search does not stop at the first match, so when several edits replace the same line the
    // last in the list wins. The helpers further down depend on this: they build a complete set of
    // edits, and a caller overrides one record by adding a later put() for it.
    const Edit* replaced = nullptr;
    for (const auto& e : edits)
      if ((e.kind == Edit::Put || e.kind == Edit::Drop) && n >= e.first && n <= e.last) replaced = &e;
    if (!replaced) out += kBase[static_cast<std::size_t>(n - 1)] + "\n";
    else if (replaced->kind == Edit::Put) out += replaced->text + "\n";
    bool cut = false;
    for (const auto& e : edits) {
      // Additions are written even when their line was dropped, because they hang on the line
      // number and not on the line's text. Several additions behind one line keep the order of the
      // edit list.
      if (e.kind == Edit::After && e.first == n) out += e.text + "\n";
      if (e.kind == Edit::Cut && e.first == n) cut = true;
    }
    if (cut) break;
  }
  return out;
}

// The base option record with some fields changed (field number, value).
std::string optrec(std::initializer_list<std::pair<int, int>> fields) {
  std::array<int, 16> v{1, 2};
  for (const auto& [f, x] : fields) v[static_cast<std::size_t>(f - 1)] = x;
  std::string s;
  for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
  return s;
}

TEST(ReadInputBase, EditsAreAppliedByLine) {
  // Nine characters of the first line, its line end included, and twelve of the second make the 21
  // compared here. The test guards the edit helpers themselves, since a mistake in them would make
  // many reader cases fail for a reason that has nothing to do with the reader.
  EXPECT_EQ(variant({}).substr(0, 21), "BASE JOB\nONE PILE ROW");
  EXPECT_EQ(variant({cutAfter(3)}), "BASE JOB\nONE PILE ROW IN TWO DIMENSIONS\nOPTIONS\n");
  EXPECT_EQ(variant({put(2, "X\nY"), drop(3, 3), cutAfter(4)}), "BASE JOB\nX\nY\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  EXPECT_EQ(variant({after(1, "A"), cutAfter(1)}), "BASE JOB\nA\n");
  EXPECT_EQ(optrec({{5, 1}, {16, -1}}), "1 2 0 0 1 0 0 0 0 0 0 0 0 0 0 -1");
}

struct Variation {
  // The name becomes part of the test's name through the function at the end of the suite.
  // GoogleTest accepts letters, digits and underscores there and wants each name to be unique
  // within its suite.
  const char* name;
  std::vector<Edit> edits;
  // The check runs after a successful read and looks at the tables only. A case is mostly
  // convincing through its last checks, which look at a record behind the changed one: they fail
  // if the reader took one line too many or too few.
  std::function<void(const model::Job&)> check;
  std::function<void(model::Job&)> prepare = {};
};

// GoogleTest finds this function through the type of its argument and uses it to describe a
// parameter. Without it the parameter would be printed as the raw bytes of the struct, which is
// long and says nothing.
void PrintTo(const Variation& v, std::ostream* os) { *os << v.name; }

class ReadInputVariation : public ReadInput, public ::testing::WithParamInterface<Variation> {};

TEST_P(ReadInputVariation, ReadsTheRecordsOfTheFile) {
  const auto& v = GetParam();
  // The edits and the preparation both come from the parameter, so adding a case means adding one
  // entry to the list below. Every variation has to be a readable file; inputs that are refused
  // belong to the fault and value suites.
  ASSERT_EQ(load(variant(v.edits), v.prepare), 0) << faults();
  v.check(*job);
}

// The record has 25 flags, with a 1 at the front, a 4 at the end and zeros between. Two different
// values at the ends reveal both a shift and an early stop, which a record of equal flags would
// hide.
const std::string kFlags25 = "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4";

INSTANTIATE_TEST_SUITE_P(
    ReadInput, ReadInputVariation,
    ::testing::Values(
        Variation{"Base", {}, [](const model::Job& j) {
                    EXPECT_EQ(j.loads.LCINT(1, 7), 100);
                    EXPECT_EQ(j.loads.LCNAME(1), pad("CASE 1"));
                    EXPECT_EQ(j.loads.CMREAL(1, 9), 1.5);
                    EXPECT_EQ(j.loads.DLVAL(1, 2), 2.0);
                    EXPECT_EQ(j.fdn.NGRP2D, 1);
                    EXPECT_EQ(j.fdn.XSNAME(1), pad("PIPE"));
                    // Column 7 is the third bottom value of the layer, 2 x 3 + 1 = 7, and the 36.0
                    // stands at the very end of the file. Finding it shows that the reader went
                    // through the whole base job without losing its place.
                    EXPECT_EQ(j.fdn.LAYVAL(1, 7), 36.0);
                    EXPECT_EQ(j.opt.GRPDIR(2), 1.0);
                    EXPECT_EQ(j.capin.ICAPSPR, 0);
                    EXPECT_EQ(j.optin.NSMOV, 0);
                  }},
        // Envelope flags only after a positive ENVOPT(.,1).
        Variation{"EnvelopeFlagsOfTheLoadCases", {put(8, "1 2 1 3 0"), after(8, kFlags25)},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.loads.ENVOPT(1, 1), 2);
                    EXPECT_EQ(j.loads.ENVOPT(1, 3), 3);
                    EXPECT_EQ(j.loads.ENVCOL(1, 1), 1);
                    EXPECT_EQ(j.loads.ENVCOL(2, 1), 0);
                    EXPECT_EQ(j.loads.ENVCOL(25, 1), 4);
                    // The record behind the flags is checked as well. If the reader had skipped
                    // the flags, it would have taken the flag line as the control record of the
                    // case, and the 100 expected in column 7 would be a 0.
                    EXPECT_EQ(j.loads.LCINT(1, 1), 1);
                    EXPECT_EQ(j.loads.LCINT(1, 7), 100);
                  }},
        Variation{"NegativeEnvelopeSwitchReadsNoFlags", {put(8, "1 -1 1 3 0")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.loads.ENVOPT(1, 1), -1);
                    EXPECT_EQ(j.loads.ENVCOL(1, 1), 0);
                    // The file has no flag line here, so a reader that treated any nonzero switch
                    // as a request would swallow the control record of the case. The 100 in its
                    // last column shows that it did not.
                    EXPECT_EQ(j.loads.LCINT(1, 7), 100);
                  }},
        Variation{"EnvelopeFlagsOfTheCombinations", {put(21, "1 1 0 0 0"), after(21, "25*2")},
                  [](const model::Job& j) {
                    // The input writes the record as 25*2, a repeat count and a value, which
                    // stands for 25 flags of 2. The first and the last flag are enough to show
                    // that the repeat count was carried out completely.
                    EXPECT_EQ(j.loads.ENVCOL(1, 2), 2);
                    EXPECT_EQ(j.loads.ENVCOL(25, 2), 2);
                    // The flags of the combinations go to the second set and leave the first
                    // alone. In this variation the load cases have no flags of their own, so any
                    // nonzero value here would have been written by mistake.
                    EXPECT_EQ(j.loads.ENVCOL(25, 1), 0);
                    EXPECT_EQ(j.loads.CMINT(1, 7), 100);
                  }},
        Variation{"NoLoadCasesButTheFlagRecord", {put(8, "0 1 0 0 0"), after(8, kFlags25), drop(9, 19)},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.loads.NLCASE, 0);
                    // The flag record depends on the switch and not on the number of cases, so it
                    // is still read when there are none. The eleven lines of the case itself are
                    // removed, and the reader must go straight on to the combinations, whose
                    // member may still name case 1.
                    EXPECT_EQ(j.loads.ENVCOL(25, 1), 4);
                    EXPECT_EQ(j.loads.NLCOMB, 1);
                    EXPECT_EQ(j.loads.CMINT(1, 41), 1);
                  }},
        // The point of definition only when LCSPEC is exactly 1, with all
        // four records in two dimensions too.
        Variation{"PointOfDefinitionInTwoDimensions",
                  {put(12, "0 0 0 0 0 0 0 1"), after(19, "1 1 1 0 0 0\n0.5 0 0 0 0 0\n0 0 0 0 0 7.5\n1.0 2.0 3.0")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.loads.LCSPEC(1), 1);
                    EXPECT_EQ(j.loads.LCSDOF(1, 3), 1);
                    EXPECT_EQ(j.loads.LCSDOF(1, 4), 0);
                    // The four added records are six switches, two rows of six values, and three
                    // coordinates. The last value of the second row lands in column 12, and NLCOMB
                    // = 1 shows that the next line read was the header of the combinations.
                    EXPECT_EQ(j.loads.LCSVAL(1, 1), 0.5);
                    EXPECT_EQ(j.loads.LCSVAL(1, 12), 7.5);
                    EXPECT_EQ(j.loads.LCSLOC(1, 3), 3.0);
                    EXPECT_EQ(j.loads.NLCOMB, 1);
                  }},
        Variation{"OtherPointSwitchReadsNoPoint", {put(12, "0 0 0 0 0 0 0 2")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.loads.LCSPEC(1), 2);
                    // The switch is stored as given, but a 2 brings no records. Had the reader
                    // looked for them, the header of the combinations would have been read as an
                    // integer and the job refused.
                    EXPECT_EQ(j.loads.LCSLOC(1, 1), 0.0);
                    EXPECT_EQ(j.loads.NLCOMB, 1);
                  }},
        // Only the second member count is checked and governs.
        Variation{"FirstMemberCountIsReplaced", {put(25, "1.0 1.0 101")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.loads.CMINT(1, 8), 1);
                    EXPECT_EQ(j.loads.CMINT(1, 41), 1);
                    EXPECT_EQ(j.loads.CMREAL(1, 9), 1.5);
                  }},
        // Options and cap records.
        Variation{"DirectionRecordForEstimatedMultipliers", {put(4, optrec({{8, 3}})), after(4, "0.6 0.8")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.opt.GRPDIR(1), 0.6);
                    EXPECT_EQ(j.opt.GRPDIR(2), 0.8);
                    EXPECT_EQ(j.capin.CAPTHK, 30.0);
                  }},
        Variation{"NoDirectionRecordForLoadDirection", {put(4, optrec({{8, 1}}))},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.opt.IGRPRED, 1);
                    EXPECT_EQ(j.opt.GRPDIR(1), 1.0);
                    EXPECT_EQ(j.opt.GRPDIR(2), 1.0);
                    EXPECT_EQ(j.capin.CAPLEN, 10.0);
                  }},
        Variation{"SlashEndsTheDirectionRecord", {put(4, optrec({{8, 3}})), after(4, "0.5 / the rest stays")},
                  [](const model::Job& j) {
                    // The reader follows the list-directed conventions of Fortran: a slash ends
                    // the record, and items not reached keep what they held. The second component
                    // is therefore the preset 1, and the words behind the slash are never looked
                    // at.
                    EXPECT_EQ(j.opt.GRPDIR(1), 0.5);
                    EXPECT_EQ(j.opt.GRPDIR(2), 1.0);
                  }},
        Variation{"LeadingCommaKeepsTheFirstComponent", {put(4, optrec({{8, 3}})), after(4, ", 0.25")},
                  [](const model::Job& j) {
                    // A comma with nothing before it is a null value, which uses up the first item
                    // without changing it. The 0.25 goes to the second component, so null values
                    // can be used to skip items, not to set them to 0.
                    EXPECT_EQ(j.opt.GRPDIR(1), 1.0);
                    EXPECT_EQ(j.opt.GRPDIR(2), 0.25);
                  }},
        Variation{"EmbeddedCapWithoutItsRecord", {put(4, optrec({{3, 1}}))},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.opt.ICAPOPT, 1);
                    // The preparation puts a 1 into ICAPSPR, and an ICAPOPT of 1 brings no cap
                    // record that could overwrite it. The 0 found here can only come from the
                    // reset at the start of the read, without which a stale model choice would
                    // reach the analysis.
                    EXPECT_EQ(j.capin.ICAPSPR, 0);
                    EXPECT_EQ(j.loads.NLCASE, 1);
                  },
                  [](model::Job& j) { j.capin.ICAPSPR = 1; }},
        Variation{"EmbeddedCapRecord", {put(4, optrec({{3, 2}})), after(6, "1 0 4 1.0 2.0 3.0")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.capin.ICAPSPR, 1);
                    EXPECT_EQ(j.capin.NCAPINC, 4);
                    EXPECT_EQ(j.capin.CAPFHD(3), 3.0);
                    EXPECT_EQ(j.capin.FCNEL(1), 0);
                  }},
        Variation{"FlexibleCapRecord", {put(4, optrec({{4, 2}})), after(6, "0.5 0.25 8 6 3000.0 0.3")},
                  [](const model::Job& j) {
                    // IFLEXCAP is 2 here and its record is read, just as with a 1 in other tests.
                    // This differs from the optional sections at the end of the file, where
                    // nothing but a 1 counts as a request.
                    EXPECT_EQ(j.capin.FCOFF(2), 0.25);
                    EXPECT_EQ(j.capin.FCNEL(2), 6);
                    EXPECT_EQ(j.capin.FCMAT(2), 0.3);
                    EXPECT_EQ(j.capin.NCAPINC, 0);
                  }},
        // What an earlier run left in the tables is reset before the reads.
        Variation{"ValuesOfAnEarlierRunAreReset", {},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.optin.NSMOV, 0);
                    EXPECT_EQ(j.opt.GRPDIR(1), 1.0);
                    EXPECT_EQ(j.opt.GRPDIR(2), 1.0);
                    EXPECT_EQ(j.capin.ICAPSPR, 0);
                    EXPECT_EQ(j.piles.PFAC(1), 1.0);
                    EXPECT_EQ(j.piles.YFACZ(model::kPileSlots), 1.0);
                  },
                  [](model::Job& j) {
                    // These values imitate a job object that was used before. Each is one that the
                    // base file does not supply, so unless the reader resets it the old number
                    // would quietly survive into the new run.
                    j.optin.NSMOV = 5;
                    j.opt.GRPDIR(1) = 3.0;
                    j.opt.GRPDIR(2) = 3.0;
                    j.capin.ICAPSPR = 1;
                    j.piles.PFAC(1) = 0.5;
                    j.piles.YFACZ(model::kPileSlots) = 0.5;
                  }},
        Variation{"SegmentsAtTheirLimits", {put(44, "100 500.0 1")},
                  [](const model::Job& j) { EXPECT_EQ(j.fdn.PROPIN(1, 3), 100); }},
        Variation{"NoSegments", {put(44, "0 500.0 1")},
                  [](const model::Job& j) { EXPECT_EQ(j.fdn.PROPLIN(1), 500.0); }},
        // Cross sections.
        Variation{"NegativeTaperFlagIsNotTapered",
                  {put(51, "11200000.0 36.9 2549.0 2549.0 0 5.7E10 9.9E6 4.0E5 0 -1")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.fdn.XSTAPER(1), -1);
                    EXPECT_EQ(j.fdn.XSPROP(1, 19), 24.0);
                    // Column 34 is the copy of column 16. A flag of -1 is kept in XSTAPER but
                    // leads to the same copying as 0, and column 36 is cleared even though the
                    // preparation had left a 9 in it.
                    EXPECT_EQ(j.fdn.XSPROP(1, 34), 4.0E5);
                    EXPECT_EQ(j.fdn.XSPROP(1, 36), 0.0);
                  },
                  [](model::Job& j) { j.fdn.XSPROP(1, 36) = 9.0; }},
        Variation{"BareNameEndsAtTheBlank", {put(49, "H-PILE 14X73  name and comment")},
                  [](const model::Job& j) { EXPECT_EQ(j.fdn.XSNAME(1), pad("H-PILE")); }},
        Variation{"QuotedNameWithDoubledQuote", {put(49, "'O''NEIL PIPE'  comment")},
                  [](const model::Job& j) { EXPECT_EQ(j.fdn.XSNAME(1), pad("O'NEIL PIPE")); }},
        // Soil layers: each parameter record takes its line whatever its
        // value count.
        Variation{"NoValuesInTheParameterRecords",
                  {put(53, "2"), put(56, "2 0"), append("2 4\n600.0 900.0\n2 1\n0.04\n0.05")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.fdn.LAYVAL(1, 2), 0.0);
                    EXPECT_EQ(j.fdn.LAYVAL(1, 3), 0.0);
                    // The second layer is there to prove the position: the two parameter lines of
                    // layer 1 are consumed even though no value is taken from them. If they were
                    // not, layer 2 would begin with 0.035 where an integer is required.
                    EXPECT_EQ(j.fdn.LAYIDIN(2), 2);
                    EXPECT_EQ(j.fdn.LAYVAL(2, 1), 900.0);
                    EXPECT_EQ(j.fdn.LAYVAL(2, 2), 0.04);
                    EXPECT_EQ(j.fdn.LAYVAL(2, 3), 0.05);
                  }},
        Variation{"NegativeValueCountStoresNothing",
                  {put(53, "2"), put(56, "2 -3"), append("2 4\n600.0 900.0\n2 1\n0.04\n0.05")},
                  [](const model::Job& j) {
                    // The negative count is stored unchanged and acts like 0 when values are
                    // placed. Code that later loops up to LAYNVAL has to cope with such a number.
                    EXPECT_EQ(j.fdn.LAYNVAL(1), -3);
                    EXPECT_EQ(j.fdn.LAYVAL(1, 2), 0.0);
                    EXPECT_EQ(j.fdn.LAYVAL(2, 3), 0.05);
                  }},
        Variation{"TenValuesAtTopAndBottom", {put(56, "2 10"), put(57, "10*1.0"), put(58, "9*2.0 2.5")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.fdn.LAYVAL(1, 2), 1.0);
                    EXPECT_EQ(j.fdn.LAYVAL(1, 20), 1.0);
                    EXPECT_EQ(j.fdn.LAYVAL(1, 3), 2.0);
                    // Ten is the largest number of values a record may hold. The tenth goes to
                    // column 20 at the top and column 21 at the bottom, and the differing 2.5
                    // shows that the last bottom value was not mistaken for a repeated one.
                    EXPECT_EQ(j.fdn.LAYVAL(1, 21), 2.5);
                  }},
        Variation{"TopValuesOnly", {put(56, "1 3"), drop(58, 58), put(4, optrec({{14, 1}})), append("MOVE\n0")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.fdn.LAYVAL(1, 6), 32.0);
                    EXPECT_EQ(j.fdn.LAYVAL(1, 7), 0.0);
                    // The appended section shows where the reader stands after a single parameter
                    // record. Had it tried to read bottom values as well, it would have met the
                    // word MOVE instead of a number and refused the file.
                    EXPECT_EQ(j.optin.NSMOV, 0);
                  }},
        Variation{"NoParameterRecords", {put(56, "0 3"), drop(57, 58), put(4, optrec({{14, 1}})), append("MOVE\n0")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.fdn.LAYNROW(1), 0);
                    EXPECT_EQ(j.fdn.LAYVAL(1, 2), 0.0);
                  }},
        // Optional sections: only a switch of exactly 1 brings a section;
        // field 12 is no switch, and only IGRPRED = 3 brings the direction.
        Variation{"SwitchesOtherThanOneBringNoSection", {put(4, "1 2 0 0 2 -1 2 4 -1 0 2 1 2 -1 2 0")},
                  [](const model::Job& j) {
                    // The file ends with the soil layers, so asking for any optional section would
                    // fail for want of a header. The successful read is the real proof here; the
                    // zero counts confirm that nothing was stored either.
                    EXPECT_EQ(j.optin.NPYPRT, 0);
                    EXPECT_EQ(j.optin.NPYSIN, 0);
                    EXPECT_EQ(j.optin.NLSIN, 0);
                    EXPECT_EQ(j.optin.NMPIN, 0);
                    EXPECT_EQ(j.optin.NRFSET, 0);
                    EXPECT_EQ(j.optin.NGRSTA, 0);
                  }},
        Variation{"NoUserPyCurvesBeforeAxialCurves",
                  {put(4, optrec({{5, 2}, {6, 1}})), append("AXIAL CURVES\n1\n1 1\n100.0 0.1")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.optin.NPYSIN, 0);
                    EXPECT_EQ(j.optin.NLSIN, 1);
                    EXPECT_EQ(j.optin.LSQIN(1, 1), 100.0);
                    EXPECT_EQ(j.optin.LSDIN(1, 1), 0.1);
                  }},
        Variation{"PrintRequestWithTwentyFiveDeflections",
                  {put(4, optrec({{11, 1}})), append("P-Y PRINT\n1\n1 12.0\n25\n24*0.5 0.75")},
                  [](const model::Job& j) {
                    EXPECT_EQ(j.optin.PPNY(1), 25);
                    EXPECT_EQ(j.optin.PPY(1, 1), 0.5);
                    EXPECT_EQ(j.optin.PPY(1, 25), 0.75);
                  }},
        Variation{"FirstPointCountOfAMomentCurveIsReplaced",
                  {put(4, optrec({{9, 1}})), append("M-PHI\n1\n1 1\n500.0\n150 1\n10.0 0.001")},
                  [](const model::Job& j) {
                    // The count record holds two numbers, 150 and 1, and the first lies above the
                    // limit of 149. It is overwritten by the second, so a single point is read and
                    // the file is accepted, in the same way as with the member counts of a
                    // combination.
                    EXPECT_EQ(j.optin.MPNCIN(1, 1), 1);
                    EXPECT_EQ(j.optin.MPMIN(1, 1, 1), 10.0);
                    EXPECT_EQ(j.optin.MPCIN(1, 1, 1), 0.001);
                  }},
        Variation{"SecondGraphicsListOnly",
                  {put(4, optrec({{15, 1}})), append("GRAPHICS\n2 0 1\n2\n0.5\n0.7")},
                  [](const model::Job& j) {
                    // The section starts with the number of plot segments and two list switches,
                    // here 2, 0 and 1. The count and the two values that follow therefore belong
                    // to the second list, and the first must stay empty.
                    EXPECT_EQ(j.optin.NGRSTA, 2);
                    EXPECT_EQ(j.optin.NGRY, 0);
                    EXPECT_EQ(j.optin.GRYVAL(1), 0.0);
                    EXPECT_EQ(j.optin.NGRZ, 2);
                    EXPECT_EQ(j.optin.GRZVAL(2), 0.7);
                  }},
        // Free-format conventions inside records.
        Variation{"NullValuesKeepTheirItems", {put(9, "1,,0 1 2*100 7"), put(10, "0.001 0.002 /")},
                  [](const model::Job& j) {
                    // The record holds 1, a null value, 0, 1, twice 100, and 7. The null leaves
                    // column 2 at the 42 set beforehand, which also shows that the reader does not
                    // clear these tables: an item left out of a record keeps its earlier content
                    // and is not 0.
                    EXPECT_EQ(j.loads.LCINT(1, 2), 42);
                    EXPECT_EQ(j.loads.LCINT(1, 3), 0);
                    EXPECT_EQ(j.loads.LCINT(1, 5), 100);
                    EXPECT_EQ(j.loads.LCINT(1, 6), 100);
                    EXPECT_EQ(j.loads.LCINT(1, 7), 7);
                    EXPECT_EQ(j.loads.LCREAL(1, 2), 0.002);
                    // The slash comes after two of the four values, so columns 3 and 4 keep their
                    // 42. Both are increment factors that must be positive, and the prepared value
                    // has to satisfy that check or the job would be refused.
                    EXPECT_EQ(j.loads.LCREAL(1, 3), 42.0);
                    EXPECT_EQ(j.loads.LCREAL(1, 4), 42.0);
                  },
                  [](model::Job& j) {
                    j.loads.LCINT(1, 2) = 42;
                    j.loads.LCREAL(1, 3) = 42.0;
                    j.loads.LCREAL(1, 4) = 42.0;
                  }},
        // The loading (column 4) keeps a code of its own.
        Variation{"RepeatedNullValues", {put(22, "1 3* 1 100 100")},
                  [](const model::Job& j) {
                    // 3* without a value is three nulls and covers columns 2 to 4. The 1 behind it
                    // goes to column 5 and the two hundreds to columns 6 and 7, so one misread
                    // null would move the rest of the record.
                    EXPECT_EQ(j.loads.CMINT(1, 2), 42);
                    EXPECT_EQ(j.loads.CMINT(1, 3), 42);
                    EXPECT_EQ(j.loads.CMINT(1, 4), 1);
                    EXPECT_EQ(j.loads.CMINT(1, 5), 1);
                    EXPECT_EQ(j.loads.CMINT(1, 7), 100);
                  },
                  [](model::Job& j) {
                    j.loads.CMINT(1, 2) = 42;
                    j.loads.CMINT(1, 3) = 42;
                    j.loads.CMINT(1, 4) = 1;
                  }},
        Variation{"RecordOverTwoLinesWithComment",
                  {put(15, "1 1 1 1 1 1 1 1 1 1 1 1\n2 2 2 2 2 2 2 2 2 2 2 2 3  flags, over two lines / 9 9")},
                  [](const model::Job& j) {
                    // Twelve flags on the first line fill columns 26 to 37, and the second line
                    // goes on at column 38. Its thirteenth number is the 3 in column 50, which
                    // completes the 25, and the text behind it is dropped.
                    EXPECT_EQ(j.loads.LCINT(1, 37), 1);
                    EXPECT_EQ(j.loads.LCINT(1, 38), 2);
                    EXPECT_EQ(j.loads.LCINT(1, 50), 3);
                    EXPECT_EQ(j.loads.LCINT(1, 15), 1);
                  }},
        Variation{"CommentWithNumbersAfterTheCount", {put(8, "1 0 0 0 0  one case, 2 3 / 4")},
                  [](const model::Job& j) {
                    // A read stops as soon as its five values are found, and the next read starts
                    // on a new line. Numbers and a slash in a trailing comment therefore do no
                    // harm, provided that the record itself is complete.
                    EXPECT_EQ(j.loads.NLCASE, 1);
                    EXPECT_EQ(j.loads.LCINT(1, 1), 1);
                  }},
        Variation{"SeparatorsAndRealForms", {put(17, "1.5D2,2E-3,\t-4.0e+1 , 7 0 0 0 0 .5")},
                  [](const model::Job& j) {
                    // The nine values mix an exponent letter D, upper and lower case E, commas, a
                    // tab, blanks around a comma, and a number that begins with its point. 1.5D2
                    // is 150 and 2E-3 is 0.002.
                    EXPECT_EQ(j.loads.LCCONC(1, 1, 1), 150.0);
                    EXPECT_EQ(j.loads.LCCONC(1, 1, 2), 0.002);
                    EXPECT_EQ(j.loads.LCCONC(1, 1, 3), -40.0);
                    EXPECT_EQ(j.loads.LCCONC(1, 1, 4), 7.0);
                    EXPECT_EQ(j.loads.LCCONC(1, 1, 9), 0.5);
                  }}),
    [](const ::testing::TestParamInfo<Variation>& p) { return std::string(p.param.name); });

TEST_F(ReadInput, LineEndsOfAnyKind) {
  std::string crlf;
  // The base is written with plain line feeds, so a carriage return is put in front of each one
  // here. Had a carriage return been kept as text, the padded title and the names would no longer
  // match.
  for (char ch : variant({})) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  std::string unended = variant({});
  // The last line now ends with the file and not with a line end. Column 7 of the layer comes from
  // exactly that line, so it shows whether an unended line is still read in full.
  unended.pop_back();
  for (const std::string& input : {crlf, unended}) {
    ASSERT_EQ(load(input), 0) << faults();
    EXPECT_EQ(job->title.TITLE, pad("BASE JOB"));
    EXPECT_EQ(job->loads.LCNAME(1), pad("CASE 1"));
    EXPECT_EQ(job->fdn.XSNAME(1), pad("PIPE"));
    EXPECT_EQ(job->fdn.LAYVAL(1, 7), 36.0);
  }
}

TEST_F(ReadInput, TitleAndHeaderLinesHaveEightyCharacters) {
  const std::string title = "PILE GROUP UNDER THE WEST PIER";  // 30 characters
  // Seventy letters and ten digits make 80 characters, and the text behind them must vanish. The
  // digits mark the edge: a cut one place too early would lose the 9, and one too late would keep
  // the T.
  const std::string longTitle2 = std::string(70, 'B') + "0123456789TRAILING TEXT";
  // The header has eight characters with its blank, then 72 dashes, which makes 80 before the part
  // that is cut. The header's wording is not checked by the reader, as this line and others such
  // as MOVE show; it is copied to the runtime file.
  const std::string longHeader = "OPTIONS " + std::string(72, '-') + "CUT AWAY";
  ASSERT_EQ(load(variant({put(1, title), put(2, longTitle2), put(3, longHeader)})), 0) << faults();
  EXPECT_EQ(job->title.TITLE, title + std::string(50, ' '));
  EXPECT_EQ(job->title.TITLE2, std::string(70, 'B') + "0123456789");
  job->io.closeAll();
  const std::string run = file("job.run");
  const std::string want = runHead() + "\n" + std::string(12, ' ') + title + std::string(50, ' ') + "\n\n\n" +
                           "     READING * TITLE AND VERSION\n" + "     READING " + longHeader.substr(0, 80) + "\n" +
                           reading("CAP");
  // Only the beginning of the file is compared, up to the header of the cap. The rest is covered
  // by the test of all headers, and leaving it out keeps this test independent of later sections.
  EXPECT_EQ(run.substr(0, want.size()), want);
}

// The graphics file is opened whatever IGRAF holds, in the form IGRAFBIN
// asks for, and nothing is written to it while the input is read.
TEST_F(ReadInput, GraphicsFileIsOpenedAndLeftEmpty) {
  for (int binary : {1, 0}) {
    // The file of the previous pass is removed first. Without that, the check for its existence in
    // the second pass could succeed on an old file.
    std::filesystem::remove(dir / "job.gra");
    ASSERT_EQ(load(variant({put(4, optrec({{15, 0}, {16, binary}}))})), 0) << faults();
    // An ASSERT is used because writing to a unit that is not open would make the checks below
    // meaningless. IGRAF is 0 in both passes, so the file is not opened on request of the plot
    // option.
    ASSERT_TRUE(job->io.isOpen(unit::GRAFFILE));
    EXPECT_TRUE(std::filesystem::exists(dir / "job.gra")) << binary;
    EXPECT_EQ(file("job.gra"), "") << binary;
    // A record of the unit's form: a 4-byte integer framed by its length,
    // or a text line.
    if (binary) {
      EXPECT_TRUE(job->io.writeRecord(unit::GRAFFILE, platform::BinaryRecord().add(std::int32_t{7})));
      job->io.closeAll();
      // The length of 12 is given explicitly because the text contains zero bytes, and a string
      // built from the pointer alone would end at the first of them. The bytes are the record
      // length 4, the integer 7 and the length again, each four bytes wide with the lowest first.
      EXPECT_EQ(file("job.gra"), std::string("\x04\0\0\0\x07\0\0\0\x04\0\0\0", 12));
    } else {
      EXPECT_TRUE(job->io.write(unit::GRAFFILE, "(I3)", {std::int32_t{7}}));
      job->io.closeAll();
      EXPECT_EQ(file("job.gra"), "  7\n");
    }
  }
}

// ---------------------------------------------------------------------------
// Malformed inputs: the run ends with the fatal input error, and the
// runtime file says where and what.

struct Fault {
  const char* name;
  std::vector<Edit> edits;
  // The two texts are the last two lines of the message: where the reading stopped, and what was
  // wrong there. They are written without the five leading blanks, which the checking function
  // adds.
  const char* where;
  const char* what;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class ReadInputFault : public ReadInput, public ::testing::WithParamInterface<Fault> {};

// Runs the input and expects the fatal input error whose message ends with
// the lines of detail (each after five blanks).
void ReadInput::expectFatalInputError(const std::string& input, const std::vector<std::string>& detail) {
  test::writeJob(dir.path(), "job", input);
  // An old plot file is put in place to show that the run clears it even though it ends before any
  // plot is made. Without this line the final check on job.plt could not tell an emptied file from
  // one that was newly created.
  writeFile(dir / "job.plt", "plot of an earlier run\n");
  // The complete run is used and not just the reader, because the message, the execution time and
  // the closing of the files are the work of the run around it.
  EXPECT_EQ(control::runJob(clock), status::INPUT_ERROR);

  const std::string run = file("job.run");
  // The message is everything before the execution time, whose numbers are not compared. If that
  // line were absent, the whole file would be taken as the message, and the last check on job.run
  // would then fail.
  const std::string message = run.substr(0, run.find("     Execution Time"));
  std::string tail = "     \n     * ERROR IN ANALYSIS *\n     FATAL ERROR IN THE INPUT DATA FILE\n";
  for (const auto& line : detail) tail += "     " + line + "\n";
  // The sizes are unsigned, so subtracting a longer tail from a shorter message would wrap round
  // to a huge position. Stopping here avoids that and prints the runtime file that was actually
  // written.
  ASSERT_GE(message.size(), tail.size()) << run;
  // The end of the message is compared and not the whole of it, since the READING lines in front
  // depend on how far each faulty file got. RuntimeFileOfAFatalInputError checks one such file
  // from its first line.
  EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
  EXPECT_NE(run.find("     Execution Time", message.size()), std::string::npos);

  // Nothing of the input reaches the reports.
  EXPECT_EQ(file("job.out"), banner() + fileNames() + dateBlock());
  EXPECT_EQ(file("job.echo"), banner() + fileNames() + dateBlock());
  // The summary has its extra banner here, unlike after load(). It is written by the run even
  // though no load case was reached.
  EXPECT_EQ(file("job.sum"), banner() + dateBlock() + kSummaryBanner);
  EXPECT_EQ(file("job.plt"), "");  // an earlier run's plot does not survive as this run's
}

TEST_P(ReadInputFault, EndsTheRunWithTheFatalInputError) {
  const auto& c = GetParam();
  // Each fault gives two lines of detail. Because the tail begins with the fixed error heading, a
  // further line between the heading and these two, or behind them, would make the comparison
  // fail.
  expectFatalInputError(variant(c.edits), {c.where, c.what});
}

// Positions in the base: 8 load-case header, 16 concentrated loads, 18 rows,
// 19 stiffness levels, 21 combination header, 29 members, 32 sets, 33 points,
// 37 pile rows, 42 properties, 43 sections, 44 segments, 47 cross sections,
// 53 layers, 56 parameter records; the optional sections follow line 58.
INSTANTIATE_TEST_SUITE_P(
    ReadInput, ReadInputFault,
    ::testing::Values(
        // Values of the wrong type.
        Fault{"RealForInteger", {put(9, "1 0 0 1 1.5 100 100")}, "INPUT DATA FILE, LINE 9, SECTION LOAD CASES",
              "RECORD LCINT(1,1..7), VALUE 5: AN INTEGER WAS EXPECTED, FOUND \"1.5\""},
        Fault{"RepeatedRealForIntegers", {put(22, "1 0 0 1 1 2*1.5")},
              "INPUT DATA FILE, LINE 22, SECTION LOAD COMBINATIONS",
              "RECORD CMINT(1,1..7), VALUE 6: AN INTEGER WAS EXPECTED, FOUND \"2*1.5\""},
        Fault{"TextForReal", {put(10, "0.001 abc 1.0 0.1")}, "INPUT DATA FILE, LINE 10, SECTION LOAD CASES",
              "RECORD LCREAL(1,1..4), VALUE 2: A REAL NUMBER WAS EXPECTED, FOUND \"abc\"; THE RECORD HOLDS 1 OF ITS 4 "
              "VALUES BEFORE THAT WORD"},
        Fault{"CommentBeforeTheLastOption", {put(4, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0  all off")},
              "INPUT DATA FILE, LINE 4, SECTION OPTIONS",
              "RECORD OPTREC(1..16), VALUE 16: AN INTEGER WAS EXPECTED, FOUND \"all\"; THE RECORD HOLDS 15 OF ITS 16 "
              "VALUES BEFORE THAT WORD"},
        // A record one value short whose line goes on with its comment: the
        // comment's first word stands where the last value belongs.
        Fault{"RecordShortBeforeItsComment", {put(17, "1.0 2.0 3.0 0 0 0 0 0  FX FY MZ FZ MY MX X Y Z")},
              "INPUT DATA FILE, LINE 17, SECTION LOAD CASES",
              "RECORD LCCONC(1,1,1..9), VALUE 9: A REAL NUMBER WAS EXPECTED, FOUND \"FX\"; THE RECORD HOLDS 8 OF ITS 9 "
              "VALUES BEFORE THAT WORD"},
        Fault{"BadValueOnTheSecondLineOfARead", {put(57, "0.035\n0.0 x32")},
              "INPUT DATA FILE, LINE 58, SECTION SOIL LAYERS",
              "RECORD TOP VALUES OF LAYER 1, VALUE 3: A REAL NUMBER WAS EXPECTED, FOUND \"x32\"; THE RECORD HOLDS 2 OF "
              "ITS 3 VALUES BEFORE THAT WORD"},
        Fault{"DirectionRecordMissing", {put(4, optrec({{8, 3}}))}, "INPUT DATA FILE, LINE 5, SECTION OPTIONS",
              "RECORD GRPDIR(1..2), VALUE 1: A REAL NUMBER WAS EXPECTED, FOUND \"CAP\""},
        // A record whose values run out with its line, and the next line
        // cannot go on with it: the record was short.
        Fault{"RecordShortBeforeALineOfText", {put(17, "1.0 2.0 3.0 0 0 0 0 0\nFX FY MZ FZ MY MX X Y Z")},
              "INPUT DATA FILE, LINE 18, SECTION LOAD CASES",
              "RECORD LCCONC(1,1,1..9) ENDS ON LINE 17 AFTER 8 OF ITS 9 VALUES; LINE 18 BEGINS WITH \"FX\", NOT A "
              "REAL NUMBER"},
        Fault{"RecordShortBeforeTheNextRecord", {put(9, "1 0 0 1 1 100")},
              "INPUT DATA FILE, LINE 10, SECTION LOAD CASES",
              "RECORD LCINT(1,1..7) ENDS ON LINE 9 AFTER 6 OF ITS 7 VALUES; LINE 10 BEGINS WITH \"0.001\", NOT AN "
              "INTEGER"},
        // A null value before the bad one: where the record ended is not
        // known.
        Fault{"NullValueBeforeTheNextLine", {put(17, "1.0 2.0 3.0 0 0 0 0,,\nFX")},
              "INPUT DATA FILE, LINE 18, SECTION LOAD CASES",
              "RECORD LCCONC(1,1,1..9), VALUE 9: A REAL NUMBER WAS EXPECTED, FOUND \"FX\""},
        // The end of the file before the last section present.
        Fault{"EndInsideARecord", {put(58, "0.035 0.0"), cutAfter(58)},
              "INPUT DATA FILE ENDS AFTER LINE 58, SECTION SOIL LAYERS",
              "RECORD BOTTOM VALUES OF LAYER 1, VALUE 3: A REAL NUMBER IS MISSING"},
        Fault{"EndInsideTheLastSection", {cutAfter(56)}, "INPUT DATA FILE ENDS AFTER LINE 56, SECTION SOIL LAYERS",
              "RECORD TOP VALUES OF LAYER 1, VALUE 1: A REAL NUMBER IS MISSING"},
        Fault{"EndInsideALoadCase", {cutAfter(13)}, "INPUT DATA FILE ENDS AFTER LINE 13, SECTION LOAD CASES",
              "RECORD LCINT(1,23), VALUE 1: AN INTEGER IS MISSING"},
        Fault{"EndRightAfterAHeader", {cutAfter(36)}, "INPUT DATA FILE ENDS AFTER LINE 36, SECTION PILE GROUP",
              "RECORD NGRP2D, VALUE 1: AN INTEGER IS MISSING"},
        Fault{"EndBeforeAHeader", {cutAfter(35)}, "INPUT DATA FILE ENDS AFTER LINE 35, SECTION PILE GROUP",
              "THE HEADER LINE IS MISSING"},
        Fault{"EndBeforeALoadCaseName", {cutAfter(10)}, "INPUT DATA FILE ENDS AFTER LINE 10, SECTION LOAD CASES",
              "LCNAME(1) IS MISSING"},
        Fault{"EmptyFile", {cutAfter(0)}, "INPUT DATA FILE ENDS AFTER LINE 0, SECTION TITLE",
              "TITLE LINE 1 IS MISSING"},
        Fault{"OptionalSectionMissing", {put(4, optrec({{13, 1}}))},
              "INPUT DATA FILE ENDS AFTER LINE 58, SECTION REDUCTION FACTORS ALONG DEPTH",
              "THE HEADER LINE IS MISSING"},
        // Counts outside their tables.
        Fault{"TooManyLoadCases", {put(8, "101 0 0 0 0")}, "INPUT DATA FILE, LINE 8, SECTION LOAD CASES",
              "NLCASE = 101 IS OUTSIDE 0 TO 100"},
        Fault{"NegativeLoadCaseCount", {put(8, "-1 0 0 0 0")}, "INPUT DATA FILE, LINE 8, SECTION LOAD CASES",
              "NLCASE = -1 IS OUTSIDE 0 TO 100"},
        Fault{"TooManyConcentratedLoads", {put(16, "101")}, "INPUT DATA FILE, LINE 16, SECTION LOAD CASES",
              "NUMBER OF CONCENTRATED LOADS LCINT(1,15) = 101 IS OUTSIDE 0 TO 100"},
        Fault{"TooManyDistributedLoadRows", {put(18, "101")}, "INPUT DATA FILE, LINE 18, SECTION LOAD CASES",
              "NUMBER OF DISTRIBUTED-LOAD ROWS LCINT(1,16) = 101 IS OUTSIDE 0 TO 100"},
        Fault{"TooManyStiffnessLevels", {put(19, "26")}, "INPUT DATA FILE, LINE 19, SECTION LOAD CASES",
              "NUMBER OF INCREMENT VALUES LCINT(1,17) = 26 IS OUTSIDE 0 TO 25"},
        Fault{"TooManyCombinations", {put(21, "101 0 0 0 0")}, "INPUT DATA FILE, LINE 21, SECTION LOAD COMBINATIONS",
              "NLCOMB = 101 IS OUTSIDE 0 TO 100"},
        // The line of a count is the line it stands on, also when its
        // record continues on the next line.
        Fault{"CombinationCountOnTheFirstLineOfItsRecord", {put(21, "101\n0 0 0 0")},
              "INPUT DATA FILE, LINE 21, SECTION LOAD COMBINATIONS", "NLCOMB = 101 IS OUTSIDE 0 TO 100"},
        Fault{"TooManyMembers", {put(29, "101")}, "INPUT DATA FILE, LINE 29, SECTION LOAD COMBINATIONS",
              "NUMBER OF MEMBER CASES CMINT(1,8) = 101 IS ABOVE 100"},
        Fault{"TooManyDistributedLoadSets", {put(32, "2001")},
              "INPUT DATA FILE, LINE 32, SECTION DISTRIBUTED-LOAD SETS", "NDLSET = 2001 IS OUTSIDE 0 TO 2000"},
        Fault{"TooManyPointsInASet", {put(33, "102")}, "INPUT DATA FILE, LINE 33, SECTION DISTRIBUTED-LOAD SETS",
              "NDLPT(1) = 102 IS OUTSIDE 0 TO 101"},
        Fault{"TooManyPileRows", {put(37, "2001")}, "INPUT DATA FILE, LINE 37, SECTION PILE GROUP",
              "NGRP2D = 2001 IS OUTSIDE 0 TO 2000"},
        Fault{"TooManyPilesInThreeDimensions", {put(4, optrec({{2, 3}})), put(37, "2001")},
              "INPUT DATA FILE, LINE 37, SECTION PILE GROUP", "NGRP3D = 2001 IS OUTSIDE 0 TO 2000"},
        Fault{"TooManyPileProperties", {put(42, "51")}, "INPUT DATA FILE, LINE 42, SECTION PILE PROPERTIES",
              "NPROPIN = 51 IS OUTSIDE 0 TO 50"},
        Fault{"TooManySections", {put(43, "1 21")}, "INPUT DATA FILE, LINE 43, SECTION PILE PROPERTIES",
              "NUMBER OF SECTIONS PROPIN(1,2) = 21 IS OUTSIDE 0 TO 20"},
        Fault{"TooManySegments", {put(44, "101 500.0 1")}, "INPUT DATA FILE, LINE 44, SECTION PILE PROPERTIES",
              "NUMBER OF SEGMENTS PROPIN(1,3) = 101 IS OUTSIDE 0 TO 100"},
        Fault{"NegativeSegmentCount", {put(44, "-1 500.0 1")}, "INPUT DATA FILE, LINE 44, SECTION PILE PROPERTIES",
              "NUMBER OF SEGMENTS PROPIN(1,3) = -1 IS OUTSIDE 0 TO 100"},
        Fault{"TooManyCrossSections", {put(47, "101")}, "INPUT DATA FILE, LINE 47, SECTION CROSS SECTIONS",
              "NXSEC = 101 IS OUTSIDE 0 TO 100"},
        Fault{"TooManyLayers", {put(53, "21")}, "INPUT DATA FILE, LINE 53, SECTION SOIL LAYERS",
              "NLAYIN = 21 IS OUTSIDE 0 TO 20"},
        Fault{"TooManyParameterRecords", {put(56, "3 3")}, "INPUT DATA FILE, LINE 56, SECTION SOIL LAYERS",
              "LAYNROW(1) = 3 IS OUTSIDE 0 TO 2"},
        Fault{"NegativeParameterRecordCount", {put(56, "-1 3")}, "INPUT DATA FILE, LINE 56, SECTION SOIL LAYERS",
              "LAYNROW(1) = -1 IS OUTSIDE 0 TO 2"},
        Fault{"TooManyParameterValues", {put(56, "2 11")}, "INPUT DATA FILE, LINE 56, SECTION SOIL LAYERS",
              "LAYNVAL(1) = 11 IS ABOVE 10"},
        Fault{"TooManyPrintDeflections", {put(4, optrec({{11, 1}})), append("P-Y PRINT\n1\n1 12.0\n26")},
              "INPUT DATA FILE, LINE 62, SECTION P-Y PRINT REQUESTS", "PPNY(1) = 26 IS ABOVE 25"},
        Fault{"TooManyPyCurveSets", {put(4, optrec({{5, 1}})), append("USER P-Y CURVES\n51")},
              "INPUT DATA FILE, LINE 60, SECTION USER P-Y CURVES", "NPYSIN = 51 IS OUTSIDE 0 TO 50"},
        Fault{"TooManyPointsOnAPyCurve", {put(4, optrec({{5, 1}})), append("USER P-Y CURVES\n1\n1 1\n0.0\n50")},
              "INPUT DATA FILE, LINE 63, SECTION USER P-Y CURVES",
              "NUMBER OF POINTS PYCNIN(1,1) = 50 IS OUTSIDE 0 TO 49"},
        Fault{"TooManyPointsOnAnAxialCurve", {put(4, optrec({{6, 1}})), append("AXIAL CURVES\n1\n1 51")},
              "INPUT DATA FILE, LINE 61, SECTION AXIAL LOAD-DISPLACEMENT CURVES", "LSNPIN(1) = 51 IS OUTSIDE 0 TO 50"},
        Fault{"NegativeTorqueCurveCount", {put(4, optrec({{7, 1}})), append("TORQUE CURVES\n-1")},
              "INPUT DATA FILE, LINE 60, SECTION TORQUE-ROTATION CURVES", "NTRIN = -1 IS OUTSIDE 0 TO 50"},
        Fault{"TooManyPointsOnAMomentCurve", {put(4, optrec({{9, 1}})), append("M-PHI\n1\n1 1\n500.0\n3 150")},
              "INPUT DATA FILE, LINE 63, SECTION MOMENT-CURVATURE SETS",
              "NUMBER OF POINTS MPNCIN(1,1) = 150 IS OUTSIDE 0 TO 149"},
        Fault{"TooManyFactorSets", {put(4, optrec({{13, 1}})), append("FACTORS\n101")},
              "INPUT DATA FILE, LINE 60, SECTION REDUCTION FACTORS ALONG DEPTH", "NRFSET = 101 IS OUTSIDE 0 TO 100"},
        Fault{"TooManySoilMovementPoints", {put(4, optrec({{14, 1}})), append("SOIL MOVEMENT\n21")},
              "INPUT DATA FILE, LINE 60, SECTION SOIL MOVEMENT", "NSMOV = 21 IS OUTSIDE 0 TO 20"},
        Fault{"TooManyGraphicsDeflections", {put(4, optrec({{15, 1}})), append("GRAPHICS\n4 1 0\n26")},
              "INPUT DATA FILE, LINE 61, SECTION GRAPHICS OPTIONS", "NGRY = 26 IS OUTSIDE 0 TO 25"},
        // The plots divide every pile into at least one segment.
        Fault{"NoPlotSegments", {put(4, optrec({{15, 1}})), append("GRAPHICS\n0 0 0")},
              "INPUT DATA FILE, LINE 60, SECTION GRAPHICS OPTIONS", "PLOT SEGMENTS NGRSTA = 0 IS BELOW 1"}),
    [](const ::testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Values outside their codes or ranges: each case changes one record of the
// base job.  A case that names no line reads; every other ends the run with
// the fatal input error at its line, its record and its value, and what is
// allowed (model/input_bounds).  Values are written in the fewest digits
// that give them back (-2.9E+07 for -29000000).

struct ValueCase {
  const char* name;
  std::vector<Edit> edits;
  const char* where = nullptr;  // nullptr: the job reads
  // The text must match to the last character, with the number as the reader prints it. A limit
  // that changes in the reader therefore has to be changed in these strings too.
  const char* what = nullptr;
  const char* note = nullptr;   // a third line of the message
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ReadInputValue : public ReadInput, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ReadInputValue, IsReadOrEndsTheRunAtItsRecord) {
  const auto& c = GetParam();
  // A case without a place in the file is a valid input near a limit, and the pairs belong
  // together: 100 cap segments are read and 101 are refused. It goes through load(), so the tables
  // are filled but no analysis is started.
  if (!c.where) {
    EXPECT_EQ(load(variant(c.edits)), 0) << faults();
    return;
  }
  std::vector<std::string> detail{c.where, c.what};
  // The third line is added for the few cases that have one. Passing an empty line instead would
  // fail, since the runtime file has no such line.
  if (c.note) detail.emplace_back(c.note);
  expectFatalInputError(variant(c.edits), detail);
}

// The base job in three dimensions, its one pile row with these integers.
std::vector<Edit> threeD(std::string integers) {
  return {put(4, optrec({{2, 3}})), put(38, std::move(integers)), put(39, "0.0 0.0 1.0 1.0 1.0 1.0 1.0"),
          put(40, "0.0 0.0 0.0 0.0 0.0 0.0")};
}
std::vector<Edit> threeD(std::string integers, Edit more) {
  auto e = threeD(std::move(integers));
  e.push_back(std::move(more));
  return e;
}

// Load case 1 estimating the foundation stiffness: two levels and the
// twelve parameters, each value on its line from line 20 on: basis on 22,
// target DOF on 23, tolerance on 30, search iterations on 31.
std::vector<Edit> estimation(const char* basis, const char* dof, const char* tolerance, const char* iterations) {
  return {put(12, "0 11 0 0 0 0 0 0"), put(19, std::string("14\n0.5\n1.0\n") + basis + "\n" + dof +
                                                   "\n0.25\n0.35\n0.45\n0.55\n0.65\n0.75\n" + tolerance + "\n" +
                                                   iterations + "\n1.0\n0.0")};
}

// Load case 1 in the stiffness mode given, with the factor list given, one
// value per line from line 20 on.
std::vector<Edit> factorList(const char* mode, const std::vector<const char*>& values) {
  // The count is taken from the list, so it always agrees with the number of lines that follow.
  // One value per line is required, because the reader takes a single value from a line of this
  // list and ignores the rest.
  std::string list = std::to_string(values.size());
  for (const char* v : values) list += std::string("\n") + v;
  return {put(12, std::string("0 ") + mode + " 0 0 0 0 0 0"), put(19, list)};
}
// The same on the target basis: the levels given, then the twelve
// parameters with the target DOF and the six targets given.
std::vector<Edit> targetList(std::vector<const char*> levels, const char* dof, std::vector<const char*> targets) {
  // The basis is fixed to 1.0, a target, and the closing four values are valid ones, so that a
  // refusal can come from the levels, the target DOF or the targets. With two levels and six
  // targets the list has 2 + 2 + 6 + 4 = 14 values, and target t is LCINC item 4 + t.
  std::vector<const char*> v = std::move(levels);
  v.push_back("1.0");
  v.push_back(dof);
  for (const char* t : targets) v.push_back(t);
  for (const char* p : {"2.5", "7", "1.0", "0.0"}) v.push_back(p);
  return factorList("11", v);
}

// The embedded cap with its record after the cap dimensions (line 7).
std::vector<Edit> embeddedCap(const char* record) { return {put(4, optrec({{3, 2}})), after(6, record)}; }
std::vector<Edit> flexibleCap(const char* record) { return {put(4, optrec({{4, 1}})), after(6, record)}; }
// The same in a three-dimensional job, with the cap record given.
std::vector<Edit> flexibleCap3D(const char* record, const char* cap = "10.0 20.0 30.0") {
  return {put(4, optrec({{2, 3}, {4, 1}})), put(6, cap), after(6, record), put(38, "2 2 1 0 0 0 0 0"),
          put(39, "0.0 0.0 1.0 1.0 1.0 1.0 1.0"), put(40, "0.0 0.0 0.0 0.0 0.0 0.0")};
}

// Edits with the record of a line of the base put in place.
std::vector<Edit> withCase(std::vector<Edit> e, int line, const char* record) {
  e.push_back(put(line, record));
  return e;
}

// These constants hold for inputs in which no edit adds or removes a line above the one named.
// Cases with an inserted cap record write their later positions out in full instead.
constexpr const char* kLine4 = "INPUT DATA FILE, LINE 4, SECTION OPTIONS";
constexpr const char* kLine6 = "INPUT DATA FILE, LINE 6, SECTION CAP";
constexpr const char* kLine7 = "INPUT DATA FILE, LINE 7, SECTION CAP";
constexpr const char* kLine9 = "INPUT DATA FILE, LINE 9, SECTION LOAD CASES";
constexpr const char* kLine10 = "INPUT DATA FILE, LINE 10, SECTION LOAD CASES";
constexpr const char* kLine22 = "INPUT DATA FILE, LINE 22, SECTION LOAD COMBINATIONS";
constexpr const char* kLine23 = "INPUT DATA FILE, LINE 23, SECTION LOAD COMBINATIONS";
constexpr const char* kLine38 = "INPUT DATA FILE, LINE 38, SECTION PILE GROUP";
constexpr const char* kLine44 = "INPUT DATA FILE, LINE 44, SECTION PILE PROPERTIES";
constexpr const char* kLine45 = "INPUT DATA FILE, LINE 45, SECTION PILE PROPERTIES";
constexpr const char* kLine55 = "INPUT DATA FILE, LINE 55, SECTION SOIL LAYERS";

// Most limits appear as a pair of an accepted and a refused value, which fixes the exact edge.
// Cases with an unusual value and no expected message matter as much as the refusals: they record
// codes that are read without complaint, and tightening a check would break them.
INSTANTIATE_TEST_SUITE_P(
    ReadInput, ReadInputValue,
    ::testing::Values(
        // The option record, checked as soon as it is read.
        ValueCase{"AnalysisTypeFour", {put(4, optrec({{2, 4}}))}, kLine4,
                  "ANALYSIS TYPE KANALYS OPTREC(2) = 4, THE CODES ARE 2 TWO-DIMENSIONAL, 3 THREE-DIMENSIONAL"},
        ValueCase{"AnalysisTypeZero", {put(4, optrec({{2, 0}}))}, kLine4,
                  "ANALYSIS TYPE KANALYS OPTREC(2) = 0, THE CODES ARE 2 TWO-DIMENSIONAL, 3 THREE-DIMENSIONAL"},
        ValueCase{"AnalysisTypeThree", threeD("2 2 1 0 0 0 0 0")},
        // Values outside the codes that the analysis gives a meaning.
        ValueCase{"UnitsSystemSevenIsGeneric", {put(4, optrec({{1, 7}}))}},
        ValueCase{"SwitchOfTwoBringsNoSection", {put(4, optrec({{5, 2}, {13, -1}}))}},
        ValueCase{"LoadTypeNinetyNineIsSpecial", {put(12, "99 0 0 0 0 0 0 0")}},
        ValueCase{"CrossSectionTypeNineIsAnHSection", {put(48, "1 1 9")}},
        ValueCase{"SoilTypeNinetyNineIsSoftClay", {put(54, "1 99")}},
        ValueCase{"SoilTypeZeroIsSoftClay", {put(54, "1 0")}},
        ValueCase{"PileIterationLimitZeroAllowsOneSolve", {put(9, "1 0 0 1 1 100 0")}},
        // A 0 that stands for a default.
        ValueCase{"ZeroInertiaIsTheDefault", {put(51, "11200000.0 36.9 0 0 0 5.7E10 9.9E6 4.0E5 0 0")}},
        ValueCase{"ZeroThreadsAreAutomatic", {put(22, "1 0 0 1 1 100 100")}},
        // A switch of 2 whose section was left in the file: the next
        // section reads its lines and fails there, and the message names
        // the switch.
        ValueCase{"SwitchOfTwoWithItsSectionPresent",
                  {put(4, optrec({{5, 2}, {6, 1}})),
                   append("USER P-Y CURVES\n2\n1 1\n0.0\n2\n10.0 0.1\n20.0 0.5\n2 1\n120.0\n2\n30.0 0.1\n60.0 0.5\n"
                          "AXIAL CURVES\n1\n1 2\n100.0 0.1\n200.0 0.3")},
                  "INPUT DATA FILE, LINE 64, SECTION AXIAL LOAD-DISPLACEMENT CURVES",
                  "RECORD LSIDIN(2), LSNPIN(2), VALUE 1: AN INTEGER WAS EXPECTED, FOUND \"10.0\"",
                  "OPTREC(5) IUSRPY = 2 READS NO SECTION: ONLY THE VALUE 1 BRINGS ITS SECTION"},
        // The cap.
        ValueCase{"CapWithoutDimensions", {put(6, "0 0 0")}},
        ValueCase{"NegativeCapWidth", {put(6, "10.0 -20.0 30.0")}, kLine6, "CAP WIDTH CAPDIM(2) = -20 IS OUTSIDE 0 TO 1E+12"},
        ValueCase{"EmbeddedCapOfNoThickness", {put(4, optrec({{3, 1}})), put(6, "10.0 20.0 0.0")}, kLine6,
                  "THICKNESS OF THE EMBEDDED CAP CAPDIM(3) = 0 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"ThinnestEmbeddedCap", {put(4, optrec({{3, 1}})), put(6, "10.0 20.0 1.0E-9")}},
        ValueCase{"CapModelTwo", embeddedCap("2 0 4 1.0 2.0 3.0"), kLine7,
                  "CAP MODEL ICAPSPR = 2, THE CODES ARE 0 EQUIVALENT LATERAL LOAD, 1 EQUIVALENT LATERAL SPRING"},
        ValueCase{"LoadModelWithoutSegments", embeddedCap("0 0 0 1.0 2.0 3.0")},
        ValueCase{"SpringModelWithoutSegments", embeddedCap("1 0 0 1.0 2.0 3.0"), kLine7,
                  "SEGMENTS OF THE CAP THICKNESS NCAPINC = 0 IS OUTSIDE 1 TO 100"},
        ValueCase{"SpringModelWithOneSegment", embeddedCap("1 0 1 1.0 2.0 3.0")},
        ValueCase{"SpringModelWithAHundredSegments", embeddedCap("1 0 100 1.0 2.0 3.0")},
        ValueCase{"SpringModelWithTooManySegments", embeddedCap("1 0 101 1.0 2.0 3.0"), kLine7,
                  "SEGMENTS OF THE CAP THICKNESS NCAPINC = 101 IS OUTSIDE 1 TO 100"},
        ValueCase{"FlexibleCapOfOneElement", flexibleCap("0.5 0.25 1 1 4.9E-324 0.3")},
        ValueCase{"FlexibleCapWithoutElements", flexibleCap("0.5 0.25 8 0 3000.0 0.3"), kLine7,
                  "PLATE ELEMENTS ALONG THE WIDTH FCNEL(2) = 0 IS OUTSIDE 1 TO 1999"},
        ValueCase{"FlexibleCapWithoutModulus", flexibleCap("0.5 0.25 8 6 0.0 0.3"), kLine7,
                  "YOUNG'S MODULUS OF THE CAP FCMAT(1) = 0 MUST BE GREATER THAN 0"},
        // The plate of a three-dimensional job needs a plan, a thickness and
        // a Poisson's ratio inside (-1, 1); a two-dimensional job keeps its
        // rigid cap and uses none of them.
        ValueCase{"FlexiblePlateNearlyIncompressible", flexibleCap3D("0.5 0.25 8 6 3000.0 0.4999")},
        ValueCase{"FlexiblePlateOfPoissonRatioOne", flexibleCap3D("0.5 0.25 8 6 3000.0 1.0"), kLine7,
                  "POISSON'S RATIO OF THE CAP FCMAT(2) = 1.0000 IS OUTSIDE -1 TO 1 (BOTH EXCLUDED)"},
        ValueCase{"FlexiblePlateOfPoissonRatioMinusOne", flexibleCap3D("0.5 0.25 8 6 3000.0 -1.0"), kLine7,
                  "POISSON'S RATIO OF THE CAP FCMAT(2) = -1.0000 IS OUTSIDE -1 TO 1 (BOTH EXCLUDED)"},
        ValueCase{"FlexiblePlateOfNoThickness", flexibleCap3D("0.5 0.25 8 6 3000.0 0.3", "10.0 20.0 0.0"), kLine7,
                  "THICKNESS OF THE FLEXIBLE CAP CAPDIM(3) = 0 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"FlexiblePlateOfNoWidth", flexibleCap3D("0.5 0.25 8 6 3000.0 0.3", "10.0 0.0 30.0"), kLine7,
                  "WIDTH OF THE FLEXIBLE CAP CAPDIM(2) = 0 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"TwoDimensionalFlexibleCapOfNoThickness",
                  {put(4, optrec({{4, 1}})), put(6, "10.0 20.0 0.0"), after(6, "0.5 0.25 8 6 3000.0 1.0")}},
        // A flexible cap has no foundation stiffness to estimate.
        ValueCase{"StiffnessCaseOfAFlexibleCap",
                  [] {
                    auto e = flexibleCap3D("0.5 0.25 8 6 3000.0 0.3");
                    e.push_back(put(12, "0 1 0 0 0 0 0 0"));
                    return e;
                  }(),
                  "INPUT DATA FILE, LINE 13, SECTION LOAD CASES",
                  "STIFFNESS MODE LCINT(1,9) = 1, A JOB WITH A FLEXIBLE CAP ANALYSES ORDINARY LOAD CASES ONLY"},
        ValueCase{"StiffnessCaseOfATwoDimensionalFlexibleCap",
                  {put(4, optrec({{4, 1}})), after(6, "0.5 0.25 8 6 3000.0 0.3"), put(12, "0 1 0 0 0 0 0 0")}},
        // Control values of the load cases and combinations.
        ValueCase{"NegativeThreadRequest", {put(9, "1 0 -2 1 1 100 100")}, kLine9,
                  "REQUESTED THREADS LCINT(1,3) = -2 IS BELOW 0"},
        ValueCase{"LoadingTwo", {put(9, "1 0 0 2 1 100 100")}, kLine9,
                  "LOADING LCINT(1,4) = 2, THE CODES ARE 0 CYCLIC, 1 STATIC"},
        ValueCase{"LoadingOfACombination", {put(22, "1 0 0 -1 1 100 100")},
                  "INPUT DATA FILE, LINE 22, SECTION LOAD COMBINATIONS",
                  "LOADING CMINT(1,4) = -1, THE CODES ARE 0 CYCLIC, 1 STATIC"},
        ValueCase{"CyclicLoadingOfOneCycle", {put(9, "1 0 0 0 1 100 100")}},
        ValueCase{"CyclicLoadingWithoutCycles", {put(9, "1 0 0 0 0 100 100")}, kLine9,
                  "NUMBER OF CYCLES LCINT(1,5) = 0 IS BELOW 1"},
        ValueCase{"StaticLoadingWithoutCycles", {put(9, "1 0 0 1 0 100 100")}},
        ValueCase{"OneCapIteration", {put(9, "1 0 0 1 1 1 100")}},
        ValueCase{"NoCapIterations", {put(9, "1 0 0 1 1 0 100")}, kLine9,
                  "CAP ITERATIONS LCINT(1,6) = 0 IS OUTSIDE 1 TO 10000"},
        ValueCase{"SmallestTolerancesAndIncrements", {put(10, "4.9E-324 4.9E-324 1.0E-4 1.0E-4")}},
        ValueCase{"FirstLoadFractionAboveOne", {put(10, "0.001 0.002 1.5 0.1")}},
        // A tolerance of 0 or less is never met: read as it stands.
        ValueCase{"ZeroCapTolerance", {put(10, "0.0 0.002 1.0 0.1")}},
        ValueCase{"NegativeTolerancesOfACombination", {put(23, "-0.001 -0.002 1.0 0.1")}},
        ValueCase{"NegativeLoadFraction", {put(10, "0.001 0.002 -1.0 0.1")},
                  "INPUT DATA FILE, LINE 10, SECTION LOAD CASES",
                  "LOAD INCREMENT FACTOR LCREAL(1,3) = -1 MUST BE GREATER THAN 0"},
        ValueCase{"ZeroSmallestIncrementOfACombination", {put(23, "0.001 0.002 1.0 0.0")},
                  "INPUT DATA FILE, LINE 23, SECTION LOAD COMBINATIONS",
                  "MINIMUM LOAD INCREMENT FACTOR CMREAL(1,4) = 0 MUST BE GREATER THAN 0"},
        ValueCase{"AlternativeTolerancesOn", {put(13, "1 1 1.0 1 4.9E-324 4.9E-324 0 0")}},
        ValueCase{"AlternativeToleranceZero", {put(13, "1 1 1.0 1 0.0 0.01 0 0")}},
        // The parameters of a stiffness estimation.
        ValueCase{"TargetOnTheRotation", estimation("1.0", "6.0", "2.5", "1")},
        ValueCase{"TotalLoadWithoutTarget", estimation("0.0", "0.0", "0.0", "0")},
        ValueCase{"EstimationBasisHalf", estimation("0.5", "1.0", "2.5", "7"),
                  "INPUT DATA FILE, LINE 22, SECTION LOAD CASES",
                  "ESTIMATION BASIS LCINC(1,3) = 0.5, THE CODES ARE 0 TOTAL APPLIED LOAD, 1 TARGET DEFLECTION"},
        ValueCase{"TargetDofFourInTwoDimensions", estimation("1.0", "4.0", "2.5", "7"),
                  "INPUT DATA FILE, LINE 23, SECTION LOAD CASES",
                  "INTEGER PART OF THE TARGET DOF LCINC(1,4) = 4, THE CODES ARE 1 X, 2 Y, 3 OR 6 ROTATION Z"},
        ValueCase{"TargetDofSevenInThreeDimensions",
                  [] {
                    // The target is given as 7.5 and the message speaks of 7, because the integer
                    // part is what selects the degree of freedom. The limit is 6 in three
                    // dimensions, whereas a two-dimensional job accepts 1, 2, 3 and 6 and refuses
                    // 4.
                    auto e = estimation("1.0", "7.5", "2.5", "7");
                    // The two sets of edits touch different lines, 12 and 19 on one side and 4 and
                    // 38 to 40 on the other. They can be joined in either order, and nothing above
                    // the faulty value moves.
                    for (auto& x : threeD("2 2 1 0 0 0 0 0")) e.push_back(x);
                    return e;
                  }(),
                  "INPUT DATA FILE, LINE 23, SECTION LOAD CASES",
                  "INTEGER PART OF THE TARGET DOF LCINC(1,4) = 7 IS OUTSIDE 1 TO 6"},
        ValueCase{"TargetWithoutTolerance", estimation("1.0", "1.0", "0.0", "7")},
        ValueCase{"TargetWithoutIterations", estimation("1.0", "1.0", "2.5", "0.9"),
                  "INPUT DATA FILE, LINE 31, SECTION LOAD CASES",
                  "INTEGER PART OF THE SEARCH ITERATIONS LCINC(1,12) = 0 IS OUTSIDE 1 TO 19: A LEVEL KEEPS AT MOST 20 "
                  "TRIALS, THE FIRST OF THE CASE AMONG THEM"},
        // The pile group.
        ValueCase{"ConnectionFive", {put(38, "5 1 1 0 0 0")}, kLine38,
                  "HEAD CONNECTION CONNECT GRP2DI(1,1) = 5, THE CODES ARE 1 PINNED, 2 FIXED, 3 ELASTIC RESTRAINT"},
        ValueCase{"ConnectionZero", {put(38, "0 1 1 0 0 0")}, kLine38,
                  "HEAD CONNECTION CONNECT GRP2DI(1,1) = 0, THE CODES ARE 1 PINNED, 2 FIXED, 3 ELASTIC RESTRAINT"},
        ValueCase{"ConnectionBeforeProperty", {put(38, "7 1 9 0 0 0")}, kLine38,
                  "HEAD CONNECTION CONNECT GRP2DI(1,1) = 7, THE CODES ARE 1 PINNED, 2 FIXED, 3 ELASTIC RESTRAINT"},
        ValueCase{"FirstPlaneConnection", threeD("-1 1 1 0 0 0 0 0"), kLine38,
                  "HEAD CONNECTION CONNECTY GRP3DI(1,1) = -1, THE CODES ARE 1 PINNED, 2 FIXED, 3 ELASTIC RESTRAINT"},
        ValueCase{"SecondPlaneConnection", threeD("2 4 1 0 0 0 0 0"), kLine38,
                  "HEAD CONNECTION CONNECTZ GRP3DI(1,2) = 4, THE CODES ARE 1 PINNED, 2 FIXED, 3 ELASTIC RESTRAINT"},
        ValueCase{"RowOfNoPiles", {put(38, "2 0 1 0 0 0")}, kLine38, "NO OF PILE GRP2DI(1,2) = 0 IS BELOW 1"},
        ValueCase{"RowOfMinusThreePiles", {put(38, "2 -3 1 0 0 0")}, kLine38,
                  "NO OF PILE GRP2DI(1,2) = -3 IS BELOW 1"},
        ValueCase{"ZeroYMultiplier", {put(39, "0.0 0.0 1.0 0.0 1.0")},
                  "INPUT DATA FILE, LINE 39, SECTION PILE GROUP",
                  "Y-MULTIPLIER GRP2DA(1,4) = 0 MUST BE GREATER THAN 0"},
        ValueCase{"ZeroYMultiplierInZ",
                  threeD("2 2 1 0 0 0 0 0", put(39, "0.0 0.0 1.0 1.0 1.0 0.0 1.0")),
                  "INPUT DATA FILE, LINE 39, SECTION PILE GROUP",
                  "Y-MULTIPLIER Z GRP3DA(1,6) = 0 MUST BE GREATER THAN 0"},
        ValueCase{"ZeroYMultiplierOfEstimatedFactors", {put(4, optrec({{8, 1}})), put(39, "0.0 0.0 1.0 0.0 1.0")}},
        ValueCase{"HeadAtTheLengthBounds", {put(40, "1.0E12 -1.0E12 0.0 1.0E12")}},
        ValueCase{"HeadBeyondTheLengthBound", {put(40, "1.0E13 0.0 0.0 0.0")},
                  "INPUT DATA FILE, LINE 40, SECTION PILE GROUP", "VERT GRP2DB(1,1) = 1E+13 IS OUTSIDE -1E+12 TO 1E+12"},
        // Pile properties.
        ValueCase{"ShortestPile", {put(44, "50 1.0E-9 1")}},
        ValueCase{"LongestPile", {put(44, "50 1.0E12 1")}},
        ValueCase{"ZeroLength", {put(44, "50 0.0 1")}, kLine44, "PILE LENGTH PROPLIN(1) = 0 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"NegativeLength", {put(44, "50 -18.0 1")}, kLine44,
                  "PILE LENGTH PROPLIN(1) = -18 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"PileLengthOfTenToMinus320", {put(44, "50 1.0E-320 1")}, kLine44,
                  "PILE LENGTH PROPLIN(1) = 1E-320 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"PileLengthOfTenTo308", {put(44, "50 1.0E308 1")}, kLine44,
                  "PILE LENGTH PROPLIN(1) = 1E+308 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"DrilledShaft", {put(44, "50 500.0 2")}},
        ValueCase{"PileTypeThree", {put(44, "50 500.0 3")}, kLine44,
                  "PILE TYPE PROPIN(1,4) = 3, THE CODES ARE 1 DRIVEN PILE, 2 DRILLED SHAFT"},
        ValueCase{"SmallestModulus", {put(45, "0.0 500.0 1 4.9E-324 0 0")}},
        ValueCase{"LargestModulus", {put(45, "0.0 500.0 1 1.0E20 0 0")}},
        ValueCase{"ZeroModulus", {put(45, "0.0 500.0 1 0.0 0 0")}, kLine45,
                  "MODULUS E SECEIN(1,1) = 0 MUST BE GREATER THAN 0"},
        ValueCase{"NegativeModulus", {put(45, "0.0 500.0 1 -29000000.0 0 0")}, kLine45,
                  "MODULUS E SECEIN(1,1) = -2.9E+07 MUST BE GREATER THAN 0"},
        ValueCase{"NonFiniteModulus", {put(45, "0.0 500.0 1 1.0E400 0 0")}, kLine45,
                  "RECORD SECTION 1 OF PILE PROPERTY 1, VALUE 4: A REAL NUMBER WAS EXPECTED, FOUND \"1.0E400\""},
        ValueCase{"ModulusAboveItsBound", {put(45, "0.0 500.0 1 1.0E21 0 0")}, kLine45,
                  "MODULUS E SECEIN(1,1) = 1E+21 IS ABOVE 1E+20"},
        ValueCase{"SectionDepthBeyondTheLengthBound", {put(45, "0.0 2.0E12 1 29000000.0 0 0")}, kLine45,
                  "TO DEPTH SECTOIN(1,1) = 2E+12 IS OUTSIDE -1E+12 TO 1E+12"},
        // Cross sections: a diameter of 0 is valid (user p-y curves need none).
        ValueCase{"ZeroDiameter", {put(50, "0.0 23.0 0 0 0 0 0 0")}},
        ValueCase{"NegativeDiameter", {put(50, "-24.0 23.0 0 0 0 0 0 0")},
                  "INPUT DATA FILE, LINE 50, SECTION CROSS SECTIONS", "DIAMETER XSPROP(1,1) = -24 IS OUTSIDE 0 TO 1E+12"},
        ValueCase{"NegativeDiameterAtTheBottom",
                  {put(51, "11200000.0 36.9 2549.0 2549.0 0 5.7E10 9.9E6 4.0E5 0 1"),
                   after(51, "-20.0 19.0 0 0 0 0 0 0\n11200000.0 30.0 2000.0 2000.0 0 5.0E10 9.0E6 4.0E5 0 0")},
                  "INPUT DATA FILE, LINE 52, SECTION CROSS SECTIONS",
                  "DIAMETER AT THE BOTTOM XSPROP(1,19) = -20 IS OUTSIDE 0 TO 1E+12"},
        // Soil layers; X is positive downward.
        ValueCase{"ThinnestLayer", {put(55, "0.0 1.0E-9")}},
        ValueCase{"LayerBottomAboveItsTop", {put(55, "600.0 0.0")}, kLine55,
                  "THICKNESS LAYVAL(1,1) - LAYVAL(1,0) OF LAYER 1 = -600 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"LayerOfNoThickness", {put(55, "600.0 600.0")}, kLine55,
                  "THICKNESS LAYVAL(1,1) - LAYVAL(1,0) OF LAYER 1 = 0 IS OUTSIDE 1E-09 TO 1E+12"},
        ValueCase{"LayerTopBeyondTheLengthBound", {put(55, "-2.0E12 600.0")}, kLine55,
                  "X OF THE LAYER TOP LAYVAL(1,0) = -2E+12 IS OUTSIDE -1E+12 TO 1E+12"}),
    [](const ::testing::TestParamInfo<ValueCase>& p) { return std::string(p.param.name); });

// Runs that would not end: increments and iteration limits whose run no
// user could want are refused at their record, with the bound: at most
// 10000 load steps of the whole load (1 over each increment), iteration
// limits at most 10000.  The first increment of 1E-5 is one of them, 1E-4
// (10000 steps) is not.
INSTANTIATE_TEST_SUITE_P(
    RunsThatDoNotEnd, ReadInputValue,
    ::testing::Values(
        ValueCase{"FirstIncrementOf1Em30", {put(10, "0.001 0.002 1.0E-30 0.1")}, kLine10,
                  "LOAD INCREMENT FACTOR LCREAL(1,3) = 1E-30 TAKES 1E+30 STEPS TO THE WHOLE LOAD, ABOVE 10000, THE MOST "
                  "LOAD STEPS OF AN ANALYSIS"},
        ValueCase{"FirstIncrementOf1Em6", {put(10, "0.001 0.002 1.0E-6 0.1")}, kLine10,
                  "LOAD INCREMENT FACTOR LCREAL(1,3) = 1E-06 TAKES 1000000 STEPS TO THE WHOLE LOAD, ABOVE 10000, THE MOST "
                  "LOAD STEPS OF AN ANALYSIS"},
        ValueCase{"FirstIncrementOf1Em5", {put(10, "0.001 0.002 1.0E-5 0.1")}, kLine10,
                  "LOAD INCREMENT FACTOR LCREAL(1,3) = 1E-05 TAKES 100000 STEPS TO THE WHOLE LOAD, ABOVE 10000, THE MOST "
                  "LOAD STEPS OF AN ANALYSIS"},
        // 1 / 0.99999E-4 = 10000.1: a last step of the rest of the load
        // makes it 10001.
        ValueCase{"SmallestIncrementJustBelowTheBound", {put(10, "0.001 0.002 1.0 0.99999E-4")}, kLine10,
                  "MINIMUM LOAD INCREMENT FACTOR LCREAL(1,4) = 9.9999E-05 TAKES 10001 STEPS TO THE WHOLE LOAD, "
                  "ABOVE 10000, THE MOST LOAD STEPS OF AN ANALYSIS"},
        ValueCase{"SmallestIncrementOf1Em30", {put(10, "0.001 0.002 1.0 1.0E-30")}, kLine10,
                  "MINIMUM LOAD INCREMENT FACTOR LCREAL(1,4) = 1E-30 TAKES 1E+30 STEPS TO THE WHOLE LOAD, ABOVE 10000, THE MOST "
                  "LOAD STEPS OF AN ANALYSIS"},
        ValueCase{"SmallestIncrementOfTheSmallestReal", {put(10, "0.001 0.002 1.0 4.9E-324")}, kLine10,
                  "MINIMUM LOAD INCREMENT FACTOR LCREAL(1,4) = 5E-324 TAKES INF STEPS TO THE WHOLE LOAD, ABOVE 10000, THE MOST "
                  "LOAD STEPS OF AN ANALYSIS"},
        ValueCase{"FirstIncrementOfACombination", {put(23, "0.001 0.002 5.0E-6 0.1")}, kLine23,
                  "LOAD INCREMENT FACTOR CMREAL(1,3) = 5E-06 TAKES 200000 STEPS TO THE WHOLE LOAD, ABOVE 10000, THE MOST "
                  "LOAD STEPS OF AN ANALYSIS"},
        // The stepping record of a flexible cap's plate deck holds both
        // increments in F10.4 fields; a rigid cap, and a two-dimensional
        // job whose flexible cap is analysed rigid, have no upper bound.
        ValueCase{"FirstIncrementOfAFlexibleCapAtItsField", withCase(flexibleCap3D("0.5 0.25 8 6 3000.0 0.3"), 10,
                                                                     "0.001 0.002 9999.9999 9999.9999")},
        ValueCase{"FirstIncrementOfAFlexibleCapOf1Ep4", withCase(flexibleCap3D("0.5 0.25 8 6 3000.0 0.3"), 10,
                                                                 "0.001 0.002 1.0E4 0.1"),
                  "INPUT DATA FILE, LINE 11, SECTION LOAD CASES",
                  "LOAD INCREMENT FACTOR LCREAL(1,3) = 10000 IS ABOVE 9999.9999: THE STEPPING RECORD OF THE PLATE DECK "
                  "HOLDS IT IN AN F10.4 FIELD"},
        ValueCase{"SmallestIncrementOfAFlexibleCapsCombination",
                  withCase(flexibleCap3D("0.5 0.25 8 6 3000.0 0.3"), 23, "0.001 0.002 1.0 1.0E30"),
                  "INPUT DATA FILE, LINE 24, SECTION LOAD COMBINATIONS",
                  "MINIMUM LOAD INCREMENT FACTOR CMREAL(1,4) = 1E+30 IS ABOVE 9999.9999: THE STEPPING RECORD OF THE "
                  "PLATE DECK HOLDS IT IN AN F10.4 FIELD"},
        ValueCase{"FirstIncrementOf1Ep30OfATwoDimensionalFlexibleCap",
                  withCase(flexibleCap("0.5 0.25 8 6 3000.0 0.3"), 10, "0.001 0.002 1.0E30 1.0E30")},
        ValueCase{"FirstIncrementOf1Ep30OfARigidCap", {put(10, "0.001 0.002 1.0E30 1.0E30")}},
        ValueCase{"CapIterationsOfTheLargestInteger", {put(9, "1 0 0 1 1 2147483647 100")}, kLine9,
                  "CAP ITERATIONS LCINT(1,6) = 2147483647 IS OUTSIDE 1 TO 10000"},
        ValueCase{"TenThousandCapIterations", {put(9, "1 0 0 1 1 10000 100")}},
        ValueCase{"CapIterationsOfACombination", {put(22, "1 0 0 1 1 10001 100")}, kLine22,
                  "CAP ITERATIONS CMINT(1,6) = 10001 IS OUTSIDE 1 TO 10000"},
        ValueCase{"PileIterationsOfTheLargestInteger", {put(9, "1 0 0 1 1 100 2147483647")}, kLine9,
                  "PILE ITERATIONS LCINT(1,7) = 2147483647 IS OUTSIDE 0 TO 10000"},
        ValueCase{"NegativePileIterations", {put(22, "1 0 0 1 1 100 -1")}, kLine22,
                  "PILE ITERATIONS CMINT(1,7) = -1 IS OUTSIDE 0 TO 10000"},
        ValueCase{"TenThousandPileIterations", {put(9, "1 0 0 1 1 100 10000")}},
        ValueCase{"SearchIterationsAboveTheLimit", estimation("1.0", "1.0", "2.5", "10001"),
                  "INPUT DATA FILE, LINE 31, SECTION LOAD CASES",
                  "INTEGER PART OF THE SEARCH ITERATIONS LCINC(1,12) = 10001 IS OUTSIDE 1 TO 19: A LEVEL KEEPS AT "
                  "MOST 20 TRIALS, THE FIRST OF THE CASE AMONG THEM"},
        ValueCase{"SearchOfTwentyIterations", estimation("1.0", "1.0", "2.5", "20"),
                  "INPUT DATA FILE, LINE 31, SECTION LOAD CASES",
                  "INTEGER PART OF THE SEARCH ITERATIONS LCINC(1,12) = 20 IS OUTSIDE 1 TO 19: A LEVEL KEEPS AT MOST "
                  "20 TRIALS, THE FIRST OF THE CASE AMONG THEM"},
        ValueCase{"SearchOfNineteenIterations", estimation("1.0", "1.0", "2.5", "19")},
        ValueCase{"ManySearchIterationsOnTheLoadBasis", estimation("0.0", "1.0", "2.5", "10001")}),
    [](const ::testing::TestParamInfo<ValueCase>& p) { return std::string(p.param.name); });

// Undefined operations: a curve reference is negated (a generated curve, a
// set of user p-y curves within a layer of user curves); the most negative
// integer has no negative.  References stay within their tables, -50 to 50.
INSTANTIATE_TEST_SUITE_P(
    UndefinedOperations, ReadInputValue,
    ::testing::Values(
        ValueCase{"AxialCurveOfTheMostNegativeInteger", {put(38, "2 1 1 0 -2147483648 0")}, kLine38,
                  "L-S CURVE GRP2DI(1,5) = -2147483648 IS OUTSIDE -50 TO 50"},
        ValueCase{"TorsionCurveOfTheMostNegativeInteger", threeD("2 2 1 0 0 -2147483648 0 0"), kLine38,
                  "T-R CURVE GRP3DI(1,6) = -2147483648 IS OUTSIDE -50 TO 50"},
        ValueCase{"PyCurveOfTheMostNegativeIntegerInAUserCurveLayer",
                  {put(38, "2 1 1 -2147483648 0 0"), put(54, "1 5")}, kLine38,
                  "P-Y CURVE GRP2DI(1,4) = -2147483648 IS OUTSIDE -50 TO 50"},
        ValueCase{"AxialCurveOfProperty51", {put(38, "2 1 1 0 -51 0")}, kLine38,
                  "L-S CURVE GRP2DI(1,5) = -51 IS OUTSIDE -50 TO 50"},
        ValueCase{"AxialCurve51", threeD("2 2 1 0 51 0 0 0"), kLine38, "L-S CURVE GRP3DI(1,5) = 51 IS OUTSIDE -50 TO 50"},
        ValueCase{"PyCurveSetMinus51", threeD("2 2 1 -51 0 0 0 0"), kLine38,
                  "P-Y CURVE GRP3DI(1,4) = -51 IS OUTSIDE -50 TO 50"},
        ValueCase{"ReferencesAtTheEndsOfTheirTables", threeD("2 2 1 -50 -50 50 100 0")},
        ValueCase{"NegativeReferencesAtTheirEnds", {put(38, "2 1 1 -50 -50 0")}}),
    [](const ::testing::TestParamInfo<ValueCase>& p) { return std::string(p.param.name); });

// Fields of the echo (TABLE D, the control parameters): a reference far
// outside its table while its option is off is refused; a count or factor
// wider than its field is read.
INSTANTIATE_TEST_SUITE_P(
    FieldsOfTheEcho, ReadInputValue,
    ::testing::Values(
        ValueCase{"PyCurveFarOutsideWithTheOptionOff", {put(38, "2 1 1 123456 0 0")}, kLine38,
                  "P-Y CURVE GRP2DI(1,4) = 123456 IS OUTSIDE -50 TO 50"},
        ValueCase{"DepthFactorSetFarOutsideWithTheOptionOff", {put(38, "2 1 1 0 0 123456")}, kLine38,
                  "R-F-L SET GRP2DI(1,6) = 123456 IS OUTSIDE 0 TO 100"},
        ValueCase{"NegativeDepthFactorSet", threeD("2 2 1 0 0 0 -1 0"), kLine38,
                  "R-F-L SET GRP3DI(1,7) = -1 IS OUTSIDE 0 TO 100"},
        ValueCase{"PilePropertyZero", {put(38, "2 1 0 0 0 0")}, kLine38,
                  "PILE PROP GRP2DI(1,3) = 0 IS OUTSIDE 1 TO 50"},
        ValueCase{"PileProperty51", threeD("2 2 51 0 0 0 0 0"), kLine38,
                  "PILE PROP GRP3DI(1,3) = 51 IS OUTSIDE 1 TO 50"},
        // Values that only the reports show are read as they stand, however
        // wide for their fields of the echo.
        ValueCase{"RowOf100000Piles", {put(38, "2 100000 1 0 0 0")}},
        ValueCase{"RowOfTheLargestInteger", {put(38, "2 2147483647 1 0 0 0")}},
        ValueCase{"AxialLoadFactorOf1Ep30", {put(39, "0.0 0.0 1.0 1.0 1.0E30")}},
        ValueCase{"AxialLoadFactorInThreeDimensions",
                  threeD("2 2 1 0 0 0 0 0", put(39, "0.0 0.0 1.0 1.0 1.0 1.0 -10000.0"))},
        ValueCase{"CyclesOfTheLargestInteger", {put(9, "1 0 0 0 2147483647 100 100")}},
        ValueCase{"NodeInterval100000", {put(13, "2 100000 1.0 0 0.0 0.0 0 0")}},
        ValueCase{"NodeIntervalOfACombination", {put(26, "2 -10000 0 0.0 0.0 0 0")}},
        ValueCase{"NodeIntervalOfTheEnvelopes", {put(8, "1 1 2 2147483647 0\n" + kFlags25)}},
        ValueCase{"NodeIntervalWithoutEnvelopes", {put(21, "1 0 2 2147483647 0")}}),
    [](const ::testing::TestParamInfo<ValueCase>& p) { return std::string(p.param.name); });

// What the stiffness estimation and the plate of a flexible cap print or
// size from: load levels in F10.4 fields, a target and its levels that are
// never 0, a plate mesh that fits its deck (at most 9999 nodes, a front of
// at most 6000 variables, coordinates within +-9999.9999).
INSTANTIATE_TEST_SUITE_P(
    FieldsOfTheEstimationAndThePlate, ReadInputValue,
    ::testing::Values(
        ValueCase{"LevelOf1Ep5InAPerDofCase", factorList("1", {"1.0E5", "1.0"}),
                  "INPUT DATA FILE, LINE 20, SECTION LOAD CASES",
                  "LOAD LEVEL LCINC(1,1) = 1E+05 IS OUTSIDE -9999 TO 9999"},
        ValueCase{"LevelsAtTheEndsOfTheirFields", factorList("1", {"9999.0", "-9999.0", "0.0"})},
        ValueCase{"LevelOfMinus1Ep4OnTheLoadBasis",
                  factorList("11", {"0.5", "-1.0E4", "0.0", "1.0", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "2.5",
                                    "7", "0.0", "0.0"}),
                  "INPUT DATA FILE, LINE 21, SECTION LOAD CASES",
                  "LOAD LEVEL LCINC(1,2) = -10000 IS OUTSIDE -9999 TO 9999"},
        ValueCase{"FactorsOfAnOrdinaryCaseAreNotUsed", factorList("0", {"1.0E5", "-1.0E30"})},
        // On the target basis the level is refused at its own line, which
        // the basis that follows it makes a target level.
        ValueCase{"LevelOfZeroOnTheTargetBasis", targetList({"0.5", "0.0"}, "2.0", {"1", "1", "1", "1", "1", "1"}),
                  "INPUT DATA FILE, LINE 21, SECTION LOAD CASES",
                  "LOAD LEVEL LCINC(1,2) OF THE TARGET BASIS LCINC(1,3) = 0 IS OUTSIDE 1E-04 TO 9999 IN MAGNITUDE: "
                  "THE TARGET OF A LEVEL IS THE TARGET TIMES ITS FACTOR"},
        ValueCase{"NegativeLevelsOnTheTargetBasis", targetList({"-0.0001", "-9999.0"}, "2.0", {"1", "1", "1", "1", "1", "1"})},
        ValueCase{"LevelOfZeroOnTheLoadBasis",
                  factorList("11", {"0.0", "1.0", "0.0", "1.0", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "2.5", "7",
                                    "0.0", "0.0"})},
        // The target of the target DOF only; in two dimensions DOF 3 and 6
        // take the target of the rotation about Z, parameter 8.
        ValueCase{"TargetOfZero", targetList({"0.5", "1.0"}, "2.0", {"1", "0.0", "1", "1", "1", "1"}),
                  "INPUT DATA FILE, LINE 25, SECTION LOAD CASES",
                  "TARGET DEFLECTION LCINC(1,6) = 0 IS OUTSIDE 1E-09 TO 1E+12 IN MAGNITUDE: THE ERROR "
                  "OF A TRIAL IS RELATIVE TO A TARGET OF THE LENGTHS OF THE JOB"},
        ValueCase{"OtherTargetsOfZero", targetList({"0.5", "1.0"}, "2.0", {"0", "-1.0E-9", "0", "0", "0", "0"})},
        ValueCase{"RotationTargetOfDofThreeInTwoDimensions",
                  targetList({"0.5", "1.0"}, "3.0", {"1", "1", "1", "1", "1", "0.0"}),
                  "INPUT DATA FILE, LINE 29, SECTION LOAD CASES",
                  "TARGET DEFLECTION LCINC(1,10) = 0 IS OUTSIDE 1E-09 TO 1E+12 IN MAGNITUDE: THE ERROR "
                  "OF A TRIAL IS RELATIVE TO A TARGET OF THE LENGTHS OF THE JOB"},
        ValueCase{"RotationTargetOfDofSixInTwoDimensions",
                  targetList({"0.5", "1.0"}, "6.0", {"1", "1", "0", "1", "1", "1.0E13"}),
                  "INPUT DATA FILE, LINE 29, SECTION LOAD CASES",
                  "TARGET DEFLECTION LCINC(1,10) = 1E+13 IS OUTSIDE 1E-09 TO 1E+12 IN MAGNITUDE: THE ERROR "
                  "OF A TRIAL IS RELATIVE TO A TARGET OF THE LENGTHS OF THE JOB"},
        ValueCase{"TargetOfDofThreeInThreeDimensions",
                  [] {
                    auto e = targetList({"0.5", "1.0"}, "3.0", {"1", "1", "1.0E-10", "1", "1", "1"});
                    for (auto& x : threeD("2 2 1 0 0 0 0 0")) e.push_back(x);
                    return e;
                  }(),
                  "INPUT DATA FILE, LINE 26, SECTION LOAD CASES",
                  "TARGET DEFLECTION LCINC(1,7) = 1E-10 IS OUTSIDE 1E-09 TO 1E+12 IN MAGNITUDE: THE ERROR "
                  "OF A TRIAL IS RELATIVE TO A TARGET OF THE LENGTHS OF THE JOB"},
        // The plate: at most 1999 elements along a side, 9999 nodes, a
        // front of 12 nx + 36 variables at most 6000, the mesh within the
        // fields of the decks.
        ValueCase{"PlateOf2000ElementsAlong", flexibleCap3D("0.5 0.25 2000 1 3000.0 0.3"), kLine7,
                  "PLATE ELEMENTS ALONG THE LENGTH FCNEL(1) = 2000 IS OUTSIDE 1 TO 1999"},
        ValueCase{"PlateOfTheLargestIntegerAcross", flexibleCap3D("0.5 0.25 1 2147483647 3000.0 0.3"), kLine7,
                  "PLATE ELEMENTS ALONG THE WIDTH FCNEL(2) = 2147483647 IS OUTSIDE 1 TO 1999"},
        ValueCase{"PlateOf9998Nodes", flexibleCap3D("0.5 0.25 1999 1 3000.0 0.3")},
        ValueCase{"PlateOf9998NodesAcross", flexibleCap3D("0.5 0.25 1 1999 3000.0 0.3")},
        ValueCase{"PlateOf10066Nodes", flexibleCap3D("0.5 0.25 99 33 3000.0 0.3"), kLine7,
                  "PLATE ELEMENTS FCNEL(1..2) = 99 33 MAKE 10066 NODES, ABOVE 9999: THE PLATE DECK HOLDS AT MOST 9999 "
                  "NODES"},
        ValueCase{"PlateOf9976Nodes", flexibleCap3D("0.5 0.25 57 57 3000.0 0.3")},
        ValueCase{"PlateOfAFrontOf6000", flexibleCap3D("0.5 0.25 497 2 3000.0 0.3")},
        ValueCase{"PlateOfAFrontOf6012", flexibleCap3D("0.5 0.25 498 2 3000.0 0.3"), kLine7,
                  "PLATE ELEMENTS FCNEL(1..2) = 498 2 MAKE A FRONT OF 6012 VARIABLES, ABOVE 6000: THE FRONT OF THE "
                  "PLATE EQUATIONS HOLDS 12 FCNEL(1) + 36 VARIABLES"},
        ValueCase{"MeshAtTheEdgeOfTheFields", flexibleCap3D("9994.0 -9989.0 8 6 3000.0 0.3")},
        ValueCase{"MeshBeyondTheFieldsAlong", flexibleCap3D("-9995.0 0.25 8 6 3000.0 0.3"), kLine7,
                  "OFFSET OF THE PLATE MESH ALONG THE LENGTH FCOFF(1) = -9995: THE MESH FROM FCOFF(1) - CAPDIM(1)/2 TO "
                  "FCOFF(1) + CAPDIM(1)/2 MUST LIE WITHIN -9999.9999 TO 9999.9999, THE COORDINATES OF THE PLATE DECKS"},
        ValueCase{"MeshBeyondTheFieldsAcross", flexibleCap3D("0.5 -1.0E30 8 6 3000.0 0.3"), kLine7,
                  "OFFSET OF THE PLATE MESH ACROSS THE WIDTH FCOFF(2) = -1E+30: THE MESH FROM -FCOFF(2) - CAPDIM(2)/2 "
                  "TO -FCOFF(2) + CAPDIM(2)/2 MUST LIE WITHIN -9999.9999 TO 9999.9999, THE COORDINATES OF THE PLATE "
                  "DECKS"},
        ValueCase{"CapBeyondTheFields", flexibleCap3D("0.0 0.0 8 6 3000.0 0.3", "20000.0 20.0 30.0"), kLine7,
                  "OFFSET OF THE PLATE MESH ALONG THE LENGTH FCOFF(1) = 0: THE MESH FROM FCOFF(1) - CAPDIM(1)/2 TO "
                  "FCOFF(1) + CAPDIM(1)/2 MUST LIE WITHIN -9999.9999 TO 9999.9999, THE COORDINATES OF THE PLATE DECKS"},
        // A two-dimensional job uses no plate.
        ValueCase{"TwoDimensionalPlateOfManyNodes", flexibleCap("1.0E30 0.25 1999 1999 3000.0 0.3")}),
    [](const ::testing::TestParamInfo<ValueCase>& p) { return std::string(p.param.name); });

// A print request with no deflections (0: the model's points, below 0:
// none) has no record of deflections: the next line is the next request.
TEST_F(ReadInput, PrintRequestWithoutDeflectionsHasNoDeflectionRecord) {
  // Three requests follow the count of 3, with deflection counts of -2, 0 and 1. The line after
  // each of the first two counts is already the next request, and the last request alone brings a
  // deflection, 0.5.
  ASSERT_EQ(load(variant({put(4, optrec({{11, 1}})), append("P-Y PRINT\n3\n1 12.0\n-2\n1 24.0\n0\n1 36.0\n1\n0.5")})),
            0)
      << faults();
  const auto& O = job->optin;
  EXPECT_EQ(O.NPYPRT, 3);
  // The negative count is kept as it is and not turned into 0, because the two mean different
  // things to whoever uses the request later.
  EXPECT_EQ(O.PPNY(1), -2);
  EXPECT_EQ(O.PPDEP(2), 24.0);
  EXPECT_EQ(O.PPNY(2), 0);
  EXPECT_EQ(O.PPDEP(3), 36.0);
  EXPECT_EQ(O.PPNY(3), 1);
  EXPECT_EQ(O.PPY(3, 1), 0.5);
}

// A combination's second member count of 0 or less reads no member
// records: the next line is the header of the distributed-load sets.
TEST_F(ReadInput, CombinationOfNoMembersReadsNoMemberRecord) {
  ASSERT_EQ(load(variant({put(29, "-1"), drop(30, 30)})), 0) << faults();
  EXPECT_EQ(job->loads.CMINT(1, 8), -1);
  // One set of distributed loads shows that the section after the combination was found. The -1
  // above replaced the count of 1 from the earlier record, so a negative number can remain in the
  // tables.
  EXPECT_EQ(job->loads.NDLSET, 1);
}

// Every value of a load case's increment list LCINC is a read of its own:
// it takes the first value of its line and drops the rest of the line.
// Three values on one line give the first of them, the next two values
// come from the lines below; with nothing below but the next section, the
// header line of the combinations is read as a real number.
TEST_F(ReadInput, EachIncrementValueIsAReadOfItsOwn) {
  // The count asks for three values. The first read takes 0.25 and drops 0.5 and 0.75, the second
  // takes 0.9 from the next line and the third takes 1.0, so the numbers that look like a complete
  // list are mostly ignored.
  ASSERT_EQ(load(variant({put(19, "3\n0.25 0.5 0.75\n0.9\n1.0")})), 0) << faults();
  const auto& L = job->loads;
  EXPECT_EQ(L.LCINT(1, 17), 3);
  EXPECT_EQ(L.LCINC(1, 1), 0.25);
  EXPECT_EQ(L.LCINC(1, 2), 0.9);
  EXPECT_EQ(L.LCINC(1, 3), 1.0);
  EXPECT_EQ(L.NLCOMB, 1);
  EXPECT_EQ(load(variant({put(19, "3\n0.25 0.5 0.75")})), status::INPUT_ERROR);
  // The stored line begins with four blanks, one fewer than the five it has in the runtime file.
  // Comparisons with faultDetail and with job.run therefore need different text.
  EXPECT_EQ(job->faultDetail[0], "    INPUT DATA FILE, LINE 21, SECTION LOAD CASES") << faults();
}

// A job with a flexible cap reads the flexible-cap record, and the reader
// writes no warning of it to the run log: a two-dimensional job keeps its
// rigid cap, a three-dimensional one hands it to the plate run.
TEST_F(ReadInput, TwoDimensionalFlexibleCapIsReadWithoutAWarning) {
  // Both forms of the flexible cap go through the same checks, so the reader is shown to treat
  // them alike. Each pass loads a new job and overwrites the files of the one before.
  for (const auto& text : {variant(flexibleCap("0.5 0.25 2 2 3000.0 0.3")),
                            variant(flexibleCap3D("0.5 0.25 2 2 3000.0 0.3"))}) {
    ASSERT_EQ(load(text), 0) << faults();
    job->io.closeAll();
    // The whole runtime file is searched, heads included, and it is printed when the word is
    // found. The units must have been closed by then, or a late line could be missed.
    EXPECT_EQ(file("job.run").find("WARNING"), std::string::npos) << file("job.run");
    EXPECT_EQ(job->capin.FCNEL(1), 2);
    EXPECT_EQ(job->capin.FCMAT(2), 0.3);
  }
}

// The deflections of the graphics file's p-y curves are kept as the file
// gives them, in any order, repeated or not.
TEST_F(ReadInput, GraphicsDeflectionsAreKeptInTheirOrder) {
  // The three deflections stand on lines of their own behind their count, out of order and with
  // one value repeated. Sorting them or removing the repeat while reading would change both the
  // count and the places that the checks below look at.
  ASSERT_EQ(load(variant({put(4, optrec({{15, 1}})), append("GRAPHICS\n4 1 0\n3\n0.2\n0.1\n0.1")})), 0)
      << faults();
  const auto& O = job->optin;
  EXPECT_EQ(O.NGRY, 3);
  EXPECT_EQ(O.GRYVAL(1), 0.2);
  EXPECT_EQ(O.GRYVAL(2), 0.1);
  EXPECT_EQ(O.GRYVAL(3), 0.1);
}

// The whole runtime file of a run that stops at the cap record.

TEST_F(ReadInput, RuntimeFileOfAFatalInputError) {
  // The file ends with the header of the cap, so the dimensions are the first thing that cannot be
  // read. This makes it the shortest input that shows two READING lines and an error in the same
  // file.
  test::writeJob(dir.path(), "job", variant({cutAfter(5)}));
  EXPECT_EQ(control::runJob(clock), status::INPUT_ERROR);
  const std::string run = file("job.run");
  // Everything before the execution time is compared from the first character. A header is
  // reported before its records are read, which is why READING CAP appears although the section
  // has no data: the last READING line tells in which section a run stopped.
  EXPECT_EQ(run.substr(0, run.find("     Execution Time")),
            runHead() + runTitle(pad("BASE JOB")) + reading("OPTIONS") + reading("CAP") +
                "     \n     * ERROR IN ANALYSIS *\n     FATAL ERROR IN THE INPUT DATA FILE\n"
                "     INPUT DATA FILE ENDS AFTER LINE 5, SECTION CAP\n"
                "     RECORD CAPDIM(1..3), VALUE 1: A REAL NUMBER IS MISSING\n");
}

}  // namespace
}  // namespace quorl::input
