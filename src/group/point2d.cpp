#include "group/point2d.hpp"

#include "group/bordered.hpp"
#include "group/matrix.hpp"

namespace quorl::group {

Cap3 pointKinematics2D(const Cap3& U, const Point2& Xp) {
  Cap3 u;
  u(1) = U(1) - U(3) * Xp(2);
  u(2) = U(2) + U(3) * Xp(1);
  u(3) = U(3);
  return u;
}

void PTMAT2D(Mat6& B, const Mat3& K, const Point2& Xp, const Flags3& flags) {
  B.fill(0.0);
  auto b = [&](int i, int j) -> double& { return B.raw()[colMajor(i, j, 6)]; };
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) b(i, j) = K.raw()[colMajor(i, j, 3)];
  // The constraint rows of the prescribed displacements.
  Table2<double, 3, 3> C;
  C.fill(0.0);
  if (flags(1) == 0) {
    C(1, 1) = 1.0;
    C(1, 3) = -Xp(2);
  }
  if (flags(2) == 0) {
    C(2, 2) = 1.0;
    C(2, 3) = Xp(1);
  }
  if (flags(3) == 0) C(3, 3) = 1.0;
  for (int k = 1; k <= 3; ++k) {
    for (int j = 1; j <= 3; ++j) {
      b(3 + k, j) = C(k, j);
      b(j, 3 + k) = C(k, j);
    }
    if (flags(k) != 0) b(3 + k, 3 + k) = 1.0;
  }
}

void PTRES2D(Vec6x& r, Vec6x& q, const Cap3& R, const Cap3& F, const Cap3& Upt, const Cap3& U, const Point2& Xp,
             const Flags3& flags) {
  borderedResidual<3>(r, q, R, F, Upt, pointKinematics2D(U, Xp), flags);
}

void PTORIG2D(const Cap3& U, Cap3& P0, const Point2& Xp, Cap3& up, Cap3& pp, const Cap3& Ppt, const Flags3& flags,
              bool& shown) {
  // A point at the origin is the origin: no point block.
  shown = Xp(1) != 0.0 || Xp(2) != 0.0;
  if (!shown) return;
  up = pointKinematics2D(U, Xp);
  // The moment at the point from the origin values before a prescribed
  // force replaces its component at the origin.
  const Cap3 origin = P0;
  for (int k = 1; k <= 2; ++k) {
    pp(k) = flags(k) == 1 ? Ppt(k) : origin(k);
    if (flags(k) == 1) P0(k) = Ppt(k);
  }
  pp(3) = flags(3) == 1 ? Ppt(3) : momentAtPoint2D(origin, Xp);
}

void PTLABEL2D(const Flags3& flags, std::string& mp, std::string& mu) { pointMarks<3>(flags, mp, mu); }

}  // namespace quorl::group
