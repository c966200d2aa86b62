// Records per second of the file layer (FileUnits::write to a file under
// the temporary folder) for four layouts of the reports, the heap
// allocations per record once the unit's buffer has grown, and the same
// records written by gfortran.
//
// The values are generated once and written to values.txt; the Fortran
// program (format_bench.f90, when gfortran was found) reads them, writes
// every layout's records once for a byte comparison and then times them.
// The table at the end gives records per CPU second of both (the process's
// CPU time, which a busy machine disturbs less than the wall time) and the
// ratio of the times.
//
// Usage: quorl_format_bench [Google Benchmark options]
// Run it on a Release build.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "alloc_count.hpp"
#include "platform/units.hpp"

namespace {

using quorl::platform::FileUnits;

// ---------------------------------------------------------------------------
// Values: the items of one record of each layout.

constexpr int kRows = 4096;

struct Row {
  double g[6];      // results of a pile: displacements to moments, some zeros
  std::int32_t i10; // a node or load count
  double f10;       // a depth or a load
  std::int32_t i5;  // a pile or node number
  double f12[3];    // coordinates and forces
  double e14[2];    // stiffnesses and strains
  std::int32_t n[6];        // the pile-group row: pile, count and table numbers
  std::string_view conn;    // its head connection
  double factor;            // its axial factor
};

// A deterministic generator (64-bit linear congruential), so that every
// run writes the same values.
class Values {
 public:
  double unit() {
    s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(s_ >> 11) * 0x1.0p-53;
  }
  // Magnitude 10**u with u uniform in lo..hi, either sign.
  double magnitude(double lo, double hi) {
    const double v = std::pow(10.0, lo + (hi - lo) * unit());
    return unit() < 0.5 ? -v : v;
  }
  std::int32_t integer(std::int32_t lo, std::int32_t hi) {
    return lo + static_cast<std::int32_t>(unit() * (static_cast<double>(hi) - lo + 1));
  }

 private:
  std::uint64_t s_ = 20240611;
};

std::vector<Row> makeRows() {
  Values v;
  static constexpr std::string_view kConn[] = {"PIN", "FIX", "RES"};
  std::vector<Row> rows(kRows);
  for (auto& r : rows) {
    for (double& g : r.g) g = v.unit() < 0.0625 ? 0.0 : v.magnitude(-9.0, 9.0);
    r.i10 = v.integer(-1000000, 100000000);
    r.f10 = v.magnitude(-3.0, 4.5);
    r.i5 = v.integer(1, 9999);
    for (double& f : r.f12) f = v.magnitude(-4.0, 6.0);
    for (double& e : r.e14) e = v.magnitude(-30.0, 30.0);
    r.n[0] = v.integer(1, 500);
    for (int k = 1; k < 6; ++k) r.n[k] = v.integer(1, 40);
    r.conn = kConn[v.integer(0, 2)];
    r.factor = 2.0 * v.unit();
  }
  return rows;
}

// The values as decimal text that reads back exactly, for the Fortran
// program: per row the 6 G, I10, F10, I5, 3 F12, 2 E14, 6 integers, the
// connection and the factor.
void writeValues(const std::vector<Row>& rows, const std::filesystem::path& path) {
  std::ofstream out(path);
  char b[64];
  auto real = [&](double x) {
    std::snprintf(b, sizeof b, " %.17g", x);
    out << b;
  };
  out << rows.size() << '\n';
  for (const auto& r : rows) {
    for (double g : r.g) real(g);
    out << ' ' << r.i10;
    real(r.f10);
    out << ' ' << r.i5;
    for (double f : r.f12) real(f);
    for (double e : r.e14) real(e);
    for (int n : r.n) out << ' ' << n;
    out << " '" << r.conn << "'";
    real(r.factor);
    out << '\n';
  }
}

// ---------------------------------------------------------------------------
// The layouts, each written as the engine writes it: the layout literal at
// the call.

constexpr int kUnit = 16;

bool writeG(FileUnits& io, const Row& r) {
  return io.write(kUnit, "(1P,10X,6(1X,G15.8))", {r.g[0], r.g[1], r.g[2], r.g[3], r.g[4], r.g[5]});
}
bool writeIF(FileUnits& io, const Row& r) { return io.write(kUnit, "(I10,F10.4)", {r.i10, r.f10}); }
bool writeIFE(FileUnits& io, const Row& r) {
  return io.write(kUnit, "(5X,I5,3F12.4,2E14.5)", {r.i5, r.f12[0], r.f12[1], r.f12[2], r.e14[0], r.e14[1]});
}
// The pile-group row of the echo (echo_piles.cpp).
bool writeEcho(FileUnits& io, const Row& r) {
  return io.write(kUnit, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,8X,I5,8X,I5,6X,F10.4)",
                  {r.n[0], r.conn, r.n[1], r.n[2], r.n[3], r.n[4], r.n[5], r.factor});
}

struct Case {
  const char* key;     // the name the Fortran program reports
  const char* layout;
  bool (*write)(FileUnits&, const Row&);
};

const Case kCases[] = {
    {"g15", "(1P,10X,6(1X,G15.8))", writeG},
    {"i10f10", "(I10,F10.4)", writeIF},
    {"ife", "(5X,I5,3F12.4,2E14.5)", writeIFE},
    {"echo", "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,8X,I5,8X,I5,6X,F10.4)", writeEcho},
};

struct Shared {
  std::filesystem::path dir;
  std::vector<Row> rows;
};

// One record per iteration, the rows in turn.  The file is emptied every
// 16 passes over the rows so that it stays small.
void recordsPerSecond(benchmark::State& state, const Shared& shared, const Case& c) {
  FileUnits io;
  const auto path = (shared.dir / "quorl_bench.tmp").string();
  if (!io.open(kUnit, path)) {
    state.SkipWithError("cannot open the output file");
    return;
  }
  // Warm-up: the unit's buffer grows to its size.
  for (int pass = 0; pass < 4; ++pass)
    for (const auto& r : shared.rows) c.write(io, r);
  io.truncate(kUnit);
  const long long before = quorl::bench::allocations();
  std::size_t k = 0;
  int passes = 0;
  bool ok = true;
  for (auto _ : state) {
    ok = c.write(io, shared.rows[k]) && ok;
    if (++k == shared.rows.size()) {
      k = 0;
      if (++passes % 16 == 0) io.truncate(kUnit);
    }
  }
  const long long allocations = quorl::bench::allocations() - before;
  io.close(kUnit);
  if (!ok) state.SkipWithError("a write failed");
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs/record"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// Keeps the CPU seconds per record and allocations of each benchmark while the
// console shows them.
class Collector : public benchmark::ConsoleReporter {
 public:
  struct Result {
    double secondsPerRecord = 0.0;
    double allocsPerRecord = 0.0;
  };
  std::map<std::string, Result> results;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
      Result& res = results[r.run_name.function_name];
      res.secondsPerRecord = r.cpu_accumulated_time / static_cast<double>(r.iterations);
      auto a = r.counters.find("allocs/record");
      if (a != r.counters.end()) res.allocsPerRecord = a->second.value;
    }
  }
};

// The records of one pass over the rows, as the file layer writes them.
std::string oneFile(const Shared& shared, const Case& c, const std::filesystem::path& path) {
  FileUnits io;
  io.open(kUnit, path.string());
  for (const auto& r : shared.rows) c.write(io, r);
  io.close(kUnit);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Shared shared;
  shared.dir = std::filesystem::temp_directory_path() / ("quorl_format_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(shared.dir);
  shared.rows = makeRows();
  writeValues(shared.rows, shared.dir / "values.txt");

  for (const auto& c : kCases)
    benchmark::RegisterBenchmark(c.layout, [&shared, &c](benchmark::State& s) { recordsPerSecond(s, shared, c); });
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  // gfortran: the same records, timed by the Fortran program itself.
  std::map<std::string, double> fortran;
#ifdef QUORL_FORTRAN_BENCH
  {
    const std::string command =
        std::string("'") + QUORL_FORTRAN_BENCH + "' '" + shared.dir.string() + "'";
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, p)) {
        char key[32];
        double seconds = 0.0;
        if (std::sscanf(line, "%31s %lf", key, &seconds) == 2) fortran[key] = seconds;
      }
      ::pclose(p);
    }
  }
#endif

  std::printf("\n%-58s %14s %14s %9s %12s %s\n", "layout", "ours rec/s", "gfortran rec/s", "ours/gf",
              "allocs/rec", "same records");
  for (const auto& c : kCases) {
    auto r = collector.results.find(c.layout);
    if (r == collector.results.end()) continue;
    const double ours = r->second.secondsPerRecord;
    std::printf("%-58s %14.0f", c.layout, 1.0 / ours);
    auto f = fortran.find(c.key);
    if (f != fortran.end() && f->second > 0.0) {
      const std::string theirs = readAll(shared.dir / (std::string("gfortran_") + c.key + ".txt"));
      const std::string mine = oneFile(shared, c, shared.dir / (std::string("quorl_") + c.key + ".txt"));
      std::printf(" %14.0f %9.3f %12.3f %s\n", 1.0 / f->second, ours / f->second, r->second.allocsPerRecord,
                  !theirs.empty() && theirs == mine ? "yes" : "NO");
    } else {
      std::printf(" %14s %9s %12.3f %s\n", "-", "-", r->second.allocsPerRecord, "(no gfortran)");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(shared.dir, ec);
  return 0;
}
