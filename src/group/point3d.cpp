#include "group/point3d.hpp"

#include "group/bordered.hpp"
#include "group/matrix.hpp"

namespace quorl::group {
namespace {

// Row k of the point's kinematics: component k of the point's displacement
// is the sum over j of row(j) U(j).
void kinematicsRow(int k, const Point3& Xp, double row[7]) {
  for (int j = 0; j <= 6; ++j) row[j] = 0.0;
  const double X = Xp(1), Y = Xp(2), Z = Xp(3);
  row[k] = 1.0;
  switch (k) {
    case 1: row[5] = Z; row[6] = -Y; break;
    case 2: row[4] = -Z; row[6] = X; break;
    case 3: row[4] = Y; row[5] = -X; break;
    default: break;
  }
}

}  // namespace

Vec6 pointKinematics(const Vec6& U, const Point3& Xp) {
  Vec6 up;
  for (int k = 1; k <= 6; ++k) {
    double row[7];
    kinematicsRow(k, Xp, row);
    double s = 0.0;
    for (int j = 1; j <= 6; ++j) s += row[j] * U(j);
    up(k) = s;
  }
  return up;
}

void PTMAT12(Mat12& B, const Mat6x6& K, const Point3& Xp, const Flags6& flags) {
  B.fill(0.0);
  double* b = B.raw();
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) b[colMajor(i, j, 12)] = K(6 * (j - 1) + i);
  for (int k = 1; k <= 6; ++k) {
    if (flags(k) != 0) {
      b[colMajor(6 + k, 6 + k, 12)] = 1.0;
      continue;
    }
    double row[7];
    kinematicsRow(k, Xp, row);
    for (int j = 1; j <= 6; ++j) {
      b[colMajor(6 + k, j, 12)] = row[j];
      b[colMajor(j, 6 + k, 12)] = row[j];
    }
  }
}

void PTRES12(Vec12& r, Vec12& q, const Vec6& R, const Vec6& F, const Vec6& Upt, const Vec6& U, const Point3& Xp,
             const Flags6& flags) {
  borderedResidual<6>(r, q, R, F, Upt, pointKinematics(U, Xp), flags);
}

void PTDISP(const Vec6& U, Vec6& P0, const Point3& Xp, Vec6& up, Vec6& pp, const Vec6& Ppt, const Flags6& flags,
            bool& shown) {
  shown = false;
  if (Xp(1) == 0.0 && Xp(2) == 0.0 && Xp(3) == 0.0) return;
  shown = true;
  up = pointKinematics(U, Xp);
  // The moments at the point from the origin values before a prescribed
  // force replaces its component at the origin.
  const Vec6 o = P0;
  for (int k = 1; k <= 3; ++k) {
    pp(k) = flags(k) == 1 ? Ppt(k) : o(k);
    if (flags(k) == 1) P0(k) = Ppt(k);
  }
  Vec6 m;
  momentsAtPoint(o, Xp, m);
  for (int k = 4; k <= 6; ++k) pp(k) = flags(k) == 1 ? Ppt(k) : m(k);
}

void PTLABEL(const Flags6& flags, std::string& mp, std::string& mu) { pointMarks<6>(flags, mp, mu); }

}  // namespace quorl::group
