#include "pile/ptrans.hpp"

#include <cmath>

namespace quorl::pile {
namespace {

// Offset of element (i, j) of a 6 x 6 matrix stored by columns.
constexpr int at(int i, int j) { return 6 * (j - 1) + i; }

}  // namespace

AxisTrig axisTrig(const model::PileArrays& P, int pile) {
  const double a = P.PALPHA(pile), b = P.PBETA(pile);
  return {std::sin(a), std::cos(a), std::sin(b), std::cos(b)};
}

void PTRANS(const model::PileArrays& P, int pile, Mat6& TT, Mat6& T, Mat6& RT, Mat6& R) {
  for (int k = 1; k <= 36; ++k) TT(k) = T(k) = RT(k) = R(k) = 0.0;
  const auto [sa, ca, sb, cb] = axisTrig(P, pile);
  const double X = P.XPILE(pile), Y = P.YPILE(pile), Z = P.ZPILE(pile);

  for (int i = 1; i <= 6; ++i) T(at(i, i)) = TT(at(i, i)) = 1.0;
  // The lever arms: B theta = theta x r.
  const double B[3][3] = {{0.0, Z, -Y}, {-Z, 0.0, X}, {Y, -X, 0.0}};
  // The pile axes x', y', z' as the rows of Q.
  const double Q[3][3] = {{sb, cb * ca, cb * sa}, {-cb, sb * ca, sb * sa}, {0.0, -sa, ca}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      T(at(i, j + 3)) = B[i - 1][j - 1];
      TT(at(j + 3, i)) = B[i - 1][j - 1];
      for (const int o : {0, 3}) {
        R(at(i + o, j + o)) = Q[i - 1][j - 1];
        RT(at(j + o, i + o)) = Q[i - 1][j - 1];
      }
    }
}

void PTRANS2D(const model::PileArrays& P, int pile, Transform2D& T2, Transform2D& T2T) {
  const double a = P.PANGLE(pile), s = std::sin(a), c = std::cos(a);
  const double X = P.XHEAD(pile), Y = P.YHEAD(pile);
  T2(1) = c;
  T2(2) = s;
  T2(3) = X * s - Y * c;
  T2(4) = -s;
  T2(5) = c;
  T2(6) = X * c + Y * s;
  T2(7) = 0.0;
  T2(8) = 0.0;
  T2(9) = 1.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) T2T(3 * (j - 1) + i) = T2(3 * (i - 1) + j);
}

}  // namespace quorl::pile
