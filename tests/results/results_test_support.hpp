// A small job for the result writer: piles of one property whose result
// rows a test sets by hand, the report, summary, results-data and status
// files open on temporary files and the scratch file named.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/job.hpp"
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "support/fake_clock.hpp"
#include "support/temp_dir.hpp"

namespace quorl::test {

class ResultsJob : public ::testing::Test {
 protected:
  TempDir dir;
  FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  std::int32_t status = 0;

  // n piles of property 1 with `segments` segments of 12 inches (1 foot),
  // generated axial curves, the axial distribution on, load case 1 with
  // every print column flagged.
  void make(int KANALYS, int piles, int segments, const std::string& sub = "") {
    const std::filesystem::path d = sub.empty() ? dir.path() : dir.path() / sub;
    std::filesystem::create_directories(d);
    base = d;
    auto& j = *job;
    j.opt.IUNITS = 1;
    j.opt.KANALYS = KANALYS;
    report::UNITLABEL(j, 1);
    report::COLLABELS(j, KANALYS);
    j.names.record(rec::PILESCR) = (d / "job.pscr").string();
    for (auto [u, ext] : {std::pair{unit::RESFILE, ".out"}, {unit::SUMFILE, ".sum"}, {unit::RESDATA, ".rdat"},
                          {unit::STATFILE, ".sta"}})
      ASSERT_TRUE(j.io.open(u, (d / (std::string("job") + ext)).string()));
    j.piles.NPILES = piles;
    for (int p = 1; p <= piles; ++p) {
      j.piles.PPROP(p) = 1;
      j.piles.KAXCURV(p) = -1;
    }
    j.props.PRINC(1) = segments;
    j.nodes.HINC(1) = 12.0;
    j.ctl.KAXDIST = 1;
    j.ctl.KPRINT = 0;
    j.loop.ICASE = 1;
    j.loop.ICOMB = 0;
    for (int c = 26; c <= 50; ++c) j.loads.LCINT(1, c) = 1;
    for (int c = 1; c <= 25; ++c) {
      j.loads.ENVCOL(c, 1) = 1;
      j.loads.ENVCOL(c, 2) = 1;
    }
    j.timing.NPROCS = 8;
    j.ctl.NTHREQ = 1;
    j.results.ensurePiles(piles);
  }

  // The four files connected again (each starts anew with its next record).
  void reopen() {
    for (auto [u, ext] : {std::pair{unit::RESFILE, ".out"}, {unit::SUMFILE, ".sum"}, {unit::RESDATA, ".rdat"},
                          {unit::STATFILE, ".sta"}})
      ASSERT_TRUE(job->io.open(u, (base / (std::string("job") + ext)).string()));
  }
  // A file of the job as written so far (closes every unit).
  std::string file(const char* ext) {
    job->io.closeAll();
    return readFile(base / (std::string("job") + ext));
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
  // Columns a to b (1-based, inclusive) of a line.
  static std::string cols(const std::string& line, int a, int b) {
    if (static_cast<int>(line.size()) < a) return "";
    return line.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
  }
  // Index of the first line that starts with text from line `from` on; -1 when none.
  static int find(const std::vector<std::string>& v, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(v.size()); ++i)
      if (v[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
  }

  std::filesystem::path base;
};

}  // namespace quorl::test
