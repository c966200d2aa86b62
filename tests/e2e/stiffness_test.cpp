// The foundation stiffness of linear jobs run through the built library's
// export, against the closed form: long fixed-head piles (EI 1e5, L 20 in
// 100 segments) in an elastic subgrade of modulus m = k b = 1e4 * 0.5 =
// 5000, beta = (m / 4 EI)^(1/4), on linear axial (and torsion) curves.  A
// pile's head stiffness in its own axes is then the axial slope ka, the
// torsion slope kt, and per bending plane 4 EI beta^3, 2 EI beta^2 and
// 2 EI beta; the foundation at the origin sums them over the piles, each
// carried to the origin by the rigid cap.
//   - The load basis: the matrix of every level in the cap stiffness file
//     is that sum within 0.5 %, symmetric, and turns the level's cap
//     displacement into its load within 0.5 %.
//   - Per-DOF runs of the same job: the stiffness summary is that sum
//     within 1 %, and it inverts the flexibility columns of its scratch
//     file.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace {

using Export = std::int32_t (*)(std::int32_t);
using Matrix = std::vector<std::vector<double>>;

constexpr double kEI = 1e5, kM = 5000.0, kAxial = 1e6, kTorsion = 5e4;

Matrix zero(int n) {
  return Matrix(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
}

// A' B A.
Matrix congruent(const Matrix& A, const Matrix& B) {
  const std::size_t n = A.size();
  Matrix C = zero(static_cast<int>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k)
        for (std::size_t l = 0; l < n; ++l) C[i][j] += A[k][i] * B[k][l] * A[l][j];
  return C;
}

struct Pile {
  double y, z;
  int count;  // identical piles of a two-dimensional row
};

// The closed-form foundation matrix of vertical fixed-head piles at the
// heads (0, y, z): a pile's axes are the global axes, and the head of a
// rigid cap moves by U + theta x r.
Matrix closedForm(int ndof, const std::vector<Pile>& piles) {
  const double beta = std::pow(kM / (4.0 * kEI), 0.25);
  const double vv = 4.0 * kEI * std::pow(beta, 3), vt = 2.0 * kEI * beta * beta, tt = 2.0 * kEI * beta;
  Matrix K = zero(ndof);
  for (const Pile& p : piles) {
    Matrix Kp = zero(ndof), T = zero(ndof);
    for (int i = 0; i < ndof; ++i) T[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1.0;
    if (ndof == 3) {
      Kp = {{kAxial, 0, 0}, {0, vv, vt}, {0, vt, tt}};
      T[0][2] = -p.y;  // axial displacement U1 - y U3
    } else {
      Kp = {{kAxial, 0, 0, 0, 0, 0},   {0, vv, 0, 0, 0, vt},  {0, 0, vv, 0, -vt, 0},
            {0, 0, 0, kTorsion, 0, 0}, {0, 0, -vt, 0, tt, 0}, {0, vt, 0, 0, 0, tt}};
      T[0][4] = p.z;
      T[0][5] = -p.y;
      T[1][3] = -p.z;
      T[2][3] = p.y;
    }
    const Matrix K0 = congruent(T, Kp);
    for (int i = 0; i < ndof; ++i)
      for (int j = 0; j < ndof; ++j)
        K[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] +=
            p.count * K0[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  return K;
}

const std::vector<Pile> k2D = {{-1.5, 0.0, 2}, {1.5, 0.0, 1}};
const std::vector<Pile> k3D = {{-1.5, -1.5, 1}, {-1.5, 1.5, 1}, {1.5, -1.5, 1}, {1.5, 1.5, 1}};

// The job: a case of stiffness mode `mode` with the factor list `values`
// and the summary switch.
std::string jobText(int kanalys, int mode, const std::vector<double>& values) {
  std::ostringstream s;
  s << "LINEAR GROUP FOR THE STIFFNESS ESTIMATION\nSI UNITS - ELASTIC SUBGRADE - LINEAR AXIAL CURVES\nOPTIONS\n2 "
    << kanalys << " 0 0 0 1 " << (kanalys == 3 ? 1 : 0) << " 0 0 0 0 0 0 0 0 0\nPILE CAP\n3.0 3.0 1.0\n"
    << "LOAD CASES\n1 0 0 0 0\n1 0 0 1 1 100 100\n0.0000001 0.00000001 1.0 0.1\nSTIFFNESS\n0 " << mode
    << " 1 0 0 0 0 0\n1 1 1.0 0 0.0 0.0 0 0\n0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n"
    << "10.0 20.0 15.0 -12.0 8.0 5.0 0.0 0.0 0.0\n0\n"
    << values.size() << "\n";
  for (double v : values) s << v << "\n";
  s << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nPILE GROUP\n";
  const std::vector<Pile>& piles = kanalys == 2 ? k2D : k3D;
  s << piles.size() << "\n";
  for (const Pile& p : piles) {
    if (kanalys == 2)
      s << "2 " << p.count << " 1 0 1 0\n0.0 0.0 1.0 1.0 1.0\n0.0 " << p.y << " 0.0 -1.0\n";
    else
      s << "2 2 1 0 1 1 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " << p.y << " " << p.z << " 0.0 90.0 -1.0\n";
  }
  s << "PILE PROPERTIES\n1\n1 1\n100 20.0 1\n0.0 20.0 1 200000000.0 0 0\n"
    << "CROSS SECTIONS\n1\n1 1 1\n'PIPE'\n0.5 0.4 0.0 0.0 0.0 0.0 0.0 0.0\n"
    << "80000000.0 0.07 0.0005 0.0005 0.0 1000.0 100000.0 100000.0 0.0 0\n"
    << "SOIL LAYERS\n1\n1 12\n-1.0 40.0\n2 9\n18.0 0.0 0.0 10000.0 0.0 0.0 0.0 0.0 0.0\n"
    << "18.0 0.0 0.0 10000.0 0.0 0.0 0.0 0.0 0.0\n"
    << "AXIAL LOAD-DISPLACEMENT CURVES\n1\n1 2\n-1000000.0 -1.0\n1000000.0 1.0\n";
  if (kanalys == 3) s << "TORQUE-ROTATION CURVES\n1\n1 2\n-50000.0 -1.0\n50000.0 1.0\n";
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The rows of a matrix written one per line after `from`, without the row
// number when `numbered`.
Matrix rowsAfter(const std::vector<std::string>& l, std::size_t from, int ndof, bool numbered) {
  Matrix K;
  for (int i = 1; i <= ndof; ++i) {
    std::vector<double> v = numbers(l.at(from + static_cast<std::size_t>(i)));
    if (numbered) v.erase(v.begin());
    K.push_back(v);
  }
  return K;
}

void expectClose(const Matrix& K, const Matrix& E, double rel, const std::string& what) {
  const std::size_t n = E.size();
  ASSERT_EQ(K.size(), n) << what;
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(K[i].size(), n) << what;
    for (std::size_t j = 0; j < n; ++j)
      EXPECT_NEAR(K[i][j], E[i][j], rel * std::sqrt(E[i][i] * E[j][j])) << what << " " << i + 1 << "," << j + 1;
  }
}

class StiffnessThroughTheExport : public ::testing::TestWithParam<int> {
 protected:
  quorl::test::TempDir dir;
  quorl::test::WorkingDir cwd{dir.path()};

  int ndof() const { return GetParam() == 2 ? 3 : 6; }
  void run(int mode, const std::vector<double>& values) {
    void* handle = ::dlopen(QUORL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    const auto IQUORL = reinterpret_cast<Export>(::dlsym(handle, "IQUORL"));
    ASSERT_NE(IQUORL, nullptr);
    quorl::test::writeJob(dir.path(), "job", jobText(GetParam(), mode, values));
    ASSERT_EQ(IQUORL(2), 0) << file("job.run");
  }
  std::string file(const std::string& name) { return quorl::test::readFile(dir / name); }
};

TEST_P(StiffnessThroughTheExport, LoadBasisMatchesTheClosedForm) {
  std::vector<double> values{0.5, 1.0};
  values.resize(14, 0.0);
  ASSERT_NO_FATAL_FAILURE(run(11, values));
  const int n = ndof();
  const Matrix E = closedForm(n, GetParam() == 2 ? k2D : k3D);
  const auto capk = lines(file("job.capk"));
  ASSERT_EQ(capk.size(), static_cast<std::size_t>(2 * (n + 1)));
  for (int level = 0; level < 2; ++level) {
    const std::size_t at = static_cast<std::size_t>(level * (n + 1));
    EXPECT_EQ(capk[at], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    const Matrix K = rowsAfter(capk, at, n, false);
    expectClose(K, E, 5e-3, "level " + std::to_string(level + 1));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < i; ++j) {
        const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
        EXPECT_NEAR(K[a][b], K[b][a], 1e-5 * std::sqrt(K[a][a] * K[b][b])) << i + 1 << "," << j + 1;
      }
  }
  // The level's matrix turns its cap displacement into its load.
  const auto data = lines(file("job.rdat"));
  int levels = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i].rfind("        1   N:", 0) != 0) continue;
    ++levels;
    const std::vector<double> P = numbers(data.at(i + 2)), U = numbers(data.at(i + 4));
    const Matrix K = rowsAfter(data, i + 5, n, true);
    for (int r = 0; r < n; ++r) {
      double KU = 0.0;
      for (int c = 0; c < n; ++c)
        KU += K[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] * U.at(static_cast<std::size_t>(c));
      EXPECT_NEAR(KU, P.at(static_cast<std::size_t>(r)), 5e-3 * std::fabs(P.at(static_cast<std::size_t>(r))))
          << "level " << levels << " row " << r + 1;
    }
  }
  EXPECT_EQ(levels, 2);
}

TEST_P(StiffnessThroughTheExport, PerDofSummaryInvertsTheFlexibility) {
  ASSERT_NO_FATAL_FAILURE(run(1, {0.5, 1.0}));
  const int n = ndof();
  const Matrix E = closedForm(n, GetParam() == 2 ? k2D : k3D);
  const auto data = lines(file("job.rdat"));
  std::vector<Matrix> K;
  for (std::size_t i = 0; i < data.size(); ++i)
    if (data[i].rfind("       N:", 0) == 0) K.push_back(rowsAfter(data, i + 1, n, true));
  ASSERT_EQ(K.size(), 2u);
  const auto flex = lines(file("job.flx"));
  ASSERT_EQ(flex.size(), static_cast<std::size_t>(2 * n));
  for (std::size_t level = 0; level < 2; ++level) {
    expectClose(K[level], E, 1e-2, "level " + std::to_string(level + 1));
    // Column d of the flexibility is record (d - 1) * 2 + level of the file.
    Matrix F = zero(n);
    for (int d = 0; d < n; ++d) {
      const std::vector<double> v = numbers(flex[static_cast<std::size_t>(2 * d) + level]);
      ASSERT_EQ(v.size(), static_cast<std::size_t>(n + 1));
      EXPECT_EQ(v[0], static_cast<double>(level + 1));
      for (int i = 0; i < n; ++i)
        F[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)] = v[static_cast<std::size_t>(i) + 1];
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
      for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
        double s = 0.0, scale = 0.0;
        for (std::size_t m = 0; m < static_cast<std::size_t>(n); ++m) {
          s += K[level][i][m] * F[m][j];
          scale += std::fabs(K[level][i][m] * F[m][j]);
        }
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-6 * scale) << "level " << level + 1 << " " << i + 1 << "," << j + 1;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Dimensions, StiffnessThroughTheExport, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 2 ? "TwoD" : "ThreeD"; });

}  // namespace
