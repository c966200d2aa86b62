// Readers of the report files for the end-to-end tests: the rigid-cap
// analyses of a summary file (TABLE L and the global tables of TABLE M),
// the pile rows of an input, and the equilibrium of the printed pile-top
// forces with the printed cap load.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace quorl::test {

inline std::vector<double> numbersOf(const std::string& s) {
  std::vector<double> v;
  std::istringstream in(s);
  for (std::string w; in >> w;) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    if (end != w.c_str() && *end == '\0') v.push_back(x);
  }
  return v;
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) v.push_back(line);
  return v;
}

// One analysis of a rigid cap as the summary file shows it: TABLE L and
// the global tables of TABLE M.
struct Analysis {
  std::vector<double> load, disp;                      // at the origin, 3 or 6 values
  std::vector<double> point;                           // the displacement at the point of definition
  std::vector<double> passive;                         // an embedded cap's passive resistance and its X
  std::vector<std::vector<double>> heads, reactions;  // per pile row: the row number, then the values
};

// The numbers of the next `rows` lines of numbers from line i on, each of
// them appended to `into`.
inline std::size_t readValues(const std::vector<std::string>& L, std::size_t i, int rows, std::vector<double>& into) {
  for (; i < L.size() && rows > 0; ++i) {
    const std::vector<double> v = numbersOf(L[i]);
    if (v.empty()) continue;
    into.insert(into.end(), v.begin(), v.end());
    --rows;
  }
  return i;
}

// The rows of a pile table after its heading: every line of numbers until
// the first blank line after them.
inline std::size_t readTable(const std::vector<std::string>& L, std::size_t i, std::vector<std::vector<double>>& rows) {
  while (i < L.size() && L[i].find("**********") == std::string::npos) ++i;
  for (++i; i < L.size(); ++i) {
    const std::vector<double> v = numbersOf(L[i]);
    if (v.empty()) break;
    rows.push_back(v);
  }
  return i;
}

// Every analysis of the summary file, in order (the envelopes and the cap
// summary left out): from the heading of its load case or combination, the
// first TABLE L and the first global tables of TABLE M after it.
inline std::vector<Analysis> analyses(const std::string& summary, int dofs) {
  const std::vector<std::string> L = linesOf(summary.substr(0, summary.find("SUMMARY FOR LOAD CASES AND COMBINATIONS")));
  std::vector<Analysis> out;
  const int rows = dofs == 3 ? 1 : 2;
  enum { None, Load, Disp, Piles, Done } next = None;
  for (std::size_t i = 0; i < L.size(); ++i) {
    if (L[i].rfind("     LOAD CASE :", 0) == 0 || L[i].rfind("     LOAD COMB. :", 0) == 0) {
      out.emplace_back();
      next = Load;
    } else if (next == Load && L[i].find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") != std::string::npos) {
      i = readValues(L, i + 1, rows, out.back().load);
      next = Disp;
    } else if (next == Disp && L[i].find("* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *") != std::string::npos) {
      i = readValues(L, i + 1, rows, out.back().disp);
      next = Piles;
    } else if (next != Done && L[i].find("* DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *") !=
                                    std::string::npos) {
      i = readValues(L, i + 1, rows, out.back().point);
    } else if (next == Piles && L[i].find("* PASIVE RESISTANCE IN PILE CAP *") != std::string::npos) {
      i = readValues(L, i + 1, 1, out.back().passive);
    } else if (next == Piles && L[i].find("THE GLOBAL STRUCTURAL COORDINATE SYSTEM") != std::string::npos) {
      for (++i; i < L.size() && L[i].find("* PILE TOP DISPLACEMENTS *") == std::string::npos; ++i) {
      }
      i = readTable(L, i, out.back().heads);
      for (; i < L.size() && L[i].find("* PILE TOP REACTIONS *") == std::string::npos; ++i) {
      }
      i = readTable(L, i, out.back().reactions);
      next = Done;
    }
  }
  return out;
}

// Every analysis of the front end's results data (JOB.rdat), in order,
// with nine digits: the load and the cap displacement at the origin of
// TABLE L and the pile-top forces of each pile row in global axes (the row
// number, then the forces: the NDOF values after its NDOF displacements).
// The passive resistance of an embedded cap is not in that file: `summary`
// (JOB.sum), when given, brings it.
inline std::vector<Analysis> dataAnalyses(const std::string& rdat, int dofs, const std::string& summary = {}) {
  const std::vector<std::string> L = linesOf(rdat);
  std::vector<Analysis> out;
  for (std::size_t i = 0; i + 1 < L.size(); ++i) {
    if (L[i].find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") != std::string::npos) {
      out.emplace_back();
      out.back().load = numbersOf(L[i + 1]);
    } else if (!out.empty() && L[i].find("* DISPLACEMENT OF PILE CAP AT ORIGIN *") != std::string::npos) {
      out.back().disp = numbersOf(L[i + 1]);
    } else if (!out.empty() && L[i].find("* PILE TOP DISP. AND REACT. GLOBAL") != std::string::npos) {
      const std::vector<double> v = numbersOf(L[i + 1]);
      std::vector<double> row{static_cast<double>(out.back().reactions.size() + 1)};
      for (std::size_t k = static_cast<std::size_t>(dofs); k < v.size() && k < static_cast<std::size_t>(2 * dofs); ++k)
        row.push_back(v[k]);
      out.back().reactions.push_back(row);
    }
  }
  if (!summary.empty()) {
    const std::vector<Analysis> s = analyses(summary, dofs);
    for (std::size_t a = 0; a < out.size() && a < s.size(); ++a) out[a].passive = s[a].passive;
  }
  return out;
}

// The pile-group rows of an input: the head coordinates (X, Y, 0 in two
// dimensions; X, Y, Z in three) and the number of piles each row stands for.
struct Row {
  std::array<double, 3> at{};
  int piles = 1;
};

inline std::vector<Row> pileRows(const std::string& input, int dofs) {
  const std::vector<std::string> L = linesOf(input);
  std::vector<Row> rows;
  for (std::size_t i = 0; i < L.size(); ++i) {
    if (L[i].rfind("PILE GROUP", 0) != 0) continue;
    const int n = static_cast<int>(numbersOf(L[i + 1]).at(0));
    for (int r = 0; r < n; ++r) {
      const std::vector<double> ints = numbersOf(L[i + 2 + 3 * r]);
      const std::vector<double> where = numbersOf(L[i + 4 + 3 * r]);
      Row row;
      row.at = {where.at(0), where.at(1), dofs == 6 ? where.at(2) : 0.0};
      row.piles = dofs == 3 ? static_cast<int>(ints.at(1)) : 1;
      rows.push_back(row);
    }
    break;
  }
  return rows;
}

// The pile-top forces of every row (the forces of one pile times the piles
// of the row) summed at the origin against the cap load: in two dimensions
// (FX, FY, MZ) with MZ = sum Mz + X FY - Y FX, in three (FX, FY, FZ, MX, MY,
// MZ) with M = sum M + r x F; the passive resistance in front of an
// embedded cap is a horizontal force at its X.  The reports print five
// digits and the cap is in equilibrium to its tolerance: a thousandth of
// the largest force, and of the largest moment or force times the
// farthest head.  `only` names the components checked (slots of F), all
// when empty.
//
// `rule` states the engine's own equilibrium test instead: the force scale
// S is the largest of the load forces, the load moments over the lever and
// the forces of the pile rows, moments are measured against S times the
// lever (`lever`, when not 0, for the farthest head), within `tolerance`;
// and the rounding of the printed digits is allowed for.
struct BalanceRule {
  double tolerance = 1e-3;
  double lever = 0.0;
  bool engine = false;
  double digits = 5e-4;  // the relative rounding of a printed pile value
};

inline void expectEquilibrium(const Analysis& a, const std::vector<Row>& rows, int dofs, const std::string& what,
                              std::vector<int> only = {}, const BalanceRule& rule = {}) {
  ASSERT_EQ(a.load.size(), static_cast<std::size_t>(dofs)) << what;
  ASSERT_EQ(a.reactions.size(), rows.size()) << what;
  std::array<double, 6> F{};  // FX FY FZ MX MY MZ
  // The rounding of the printed values summed into each component.
  std::array<double, 6> printed{};
  double lever = 0.0, rowForce = 0.0;
  auto round = [&rule](double v) { return rule.digits * std::fabs(v) + 1e-4; };
  for (std::size_t p = 0; p < rows.size(); ++p) {
    const std::vector<double>& v = a.reactions[p];
    const Row& row = rows[p];
    ASSERT_GE(v.size(), static_cast<std::size_t>(dofs + 1)) << what << ", pile row " << p + 1;
    const double X = row.at[0], Y = row.at[1], Z = row.at[2], n = row.piles;
    lever = std::max(lever, std::hypot(X, Y, Z));
    if (dofs == 3) {
      const double fx = v[1], fy = v[2], mz = v[3];
      F[0] += n * fx;
      F[1] += n * fy;
      F[5] += n * (mz + X * fy - Y * fx);
      printed[0] += n * round(fx);
      printed[1] += n * round(fy);
      printed[5] += n * (round(mz) + std::fabs(X) * round(fy) + std::fabs(Y) * round(fx));
      rowForce = std::max({rowForce, n * std::fabs(fx), n * std::fabs(fy)});
    } else {
      const double fx = v[1], fy = v[2], fz = v[3], mx = v[4], my = v[5], mz = v[6];
      F[0] += n * fx;
      F[1] += n * fy;
      F[2] += n * fz;
      F[3] += n * (mx + Y * fz - Z * fy);
      F[4] += n * (my + Z * fx - X * fz);
      F[5] += n * (mz + X * fy - Y * fx);
      printed[0] += round(fx);
      printed[1] += round(fy);
      printed[2] += round(fz);
      printed[3] += round(mx) + std::fabs(Y) * round(fz) + std::fabs(Z) * round(fy);
      printed[4] += round(my) + std::fabs(Z) * round(fx) + std::fabs(X) * round(fz);
      printed[5] += round(mz) + std::fabs(X) * round(fy) + std::fabs(Y) * round(fx);
      rowForce = std::max({rowForce, std::fabs(fx), std::fabs(fy), std::fabs(fz)});
    }
  }
  if (a.passive.size() == 2) {
    F[1] += a.passive[0];
    F[5] += a.passive[1] * a.passive[0];
  }
  const std::vector<int> order = dofs == 3 ? std::vector<int>{0, 1, 5} : std::vector<int>{0, 1, 2, 3, 4, 5};
  if (only.empty()) only = order;
  // The load in the order of the slots of F.
  std::array<double, 6> P{};
  if (dofs == 3) {
    P = {a.load[0], a.load[1], 0.0, 0.0, 0.0, a.load[2]};
  } else {
    P = {a.load[0], a.load[1], a.load[2], a.load[3], a.load[4], a.load[5]};
  }
  double force = 0.0, moment = 0.0;
  for (int k : order) {
    double& largest = k < 3 ? force : moment;
    largest = std::max(largest, std::fabs(P[static_cast<std::size_t>(k)]));
  }
  if (rule.engine) {
    const double L = rule.lever > 0.0 ? rule.lever : lever;
    const double S = std::max({force, L > 0.0 ? moment / L : 0.0, rowForce});
    for (int k : only) {
      const auto s = static_cast<std::size_t>(k);
      const double scale = k < 3 ? S : S * L;
      EXPECT_NEAR(F[s], P[s], rule.tolerance * scale + printed[s] + 5e-6 * std::fabs(P[s]) + 1e-9)
          << what << ": component " << k + 1 << " of the pile-top forces at the origin";
    }
    return;
  }
  for (int k : only) {
    const auto s = static_cast<std::size_t>(k);
    const double scale = k < 3 ? force : std::max(moment, force * lever);
    EXPECT_NEAR(F[s], P[s], 1e-3 * scale + 1e-9) << what << ": component " << k + 1 << " of the pile-top forces at the origin";
  }
}

}  // namespace quorl::test
