// A job folder for run tests: "Names.dat" naming the job's files after a
// base name, and the input file.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace quorl::test {

// Extensions of the files of records 6 to 26 of "Names.dat".
inline constexpr std::array<const char*, 21> kExtensions{
    ".echo", ".out", ".sum", ".plt", ".run", ".sta", ".rdat", ".prog", ".axc", ".flx", ".dof",
    ".pscr", ".stop", ".eqk", ".capk", ".wscr", ".itr", ".lst", ".gra", ".stfd", ".csum"};

// The 26 records of "Names.dat" for input base.inp; record r is names[r-1].
inline std::array<std::string, 26> namesFor(const std::string& base) {
  std::array<std::string, 26> n{"0.1.0", "QUORL test banner one", "QUORL test banner two", "test"};
  n[4] = base + ".inp";
  for (std::size_t i = 0; i < kExtensions.size(); ++i) n[5 + i] = base + kExtensions[i];
  return n;
}

inline std::string namesText(const std::array<std::string, 26>& names) {
  std::string s;
  for (const auto& n : names) s += n + "\n";
  return s;
}

// The smallest complete input: a two-dimensional job without loads, piles
// or soil.
inline constexpr const char* kEmptyJob =
    "EMPTY JOB\n"
    "NOTHING TO ANALYSE\n"
    "OPTIONS\n"
    "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "CAP\n"
    "0 0 0\n"
    "LOAD CASES\n"
    "0 0 0 0 0\n"
    "LOAD COMBINATIONS\n"
    "0 0 0 0 0\n"
    "DISTRIBUTED LOADS\n"
    "0\n"
    "PILE GROUP\n"
    "0\n"
    "PILE PROPERTIES\n"
    "0\n"
    "CROSS SECTIONS\n"
    "0\n"
    "SOIL LAYERS\n"
    "0\n";

// Writes Names.dat and base.inp into the folder.
inline void writeJob(const std::filesystem::path& dir, const std::string& base = "job",
                     const std::string& input = kEmptyJob) {
  writeFile(dir / "Names.dat", namesText(namesFor(base)));
  writeFile(dir / (base + ".inp"), input);
}

}  // namespace quorl::test
