#include "pile/row_moduli.hpp"

#include <utility>

namespace quorl::pile {

bool RowModuli::start(const LateralPile& lp, int prop, LateralWork& Ly, LateralWork* Lz, int t, Deflections from,
                      bool movementLoad) {
  PileWork& W = lp.work;
  const int n = t - 3;
  // After a start of the same call that served, the record still serves
  // and the soil movement, the call's, stands in the node vectors still.
  const bool again = served_;
  arrays_.emplace(arraysOf(W));
  served_ = replay_.start(lp, prop, *arrays_, again);
  if (!served_) return false;
  // The node vectors as a whole evaluation takes them, but the deflections.
  if (!again) {
    plane::copy(Ly.m, W.SMOVA, 1, n);
    if (Lz)
      plane::copy(Lz->m, W.SMOVB, 1, n);
    else
      plane::zero(W.SMOVB, 1, n);
  }
  for (model::NodeVec* v : {&W.ES, &W.PMOVE, &W.PSOIL}) plane::zero(*v, 1, n);
  from_ = from;
  movementLoad_ = movementLoad;
  Y_ = plane::slots(W.Y, 1, n);
  ES_ = plane::slots(W.ES, 1, n);
  Es_ = plane::slots(Ly.Es, 4, t);
  w_ = plane::slots(Ly.w, 4, t);
  y_ = plane::slots(std::as_const(Ly.y), 4, t);
  my_ = plane::slots(std::as_const(Ly.m), 1, n);
  wdy_ = plane::slots(std::as_const(Ly.wd), 1, n);
  Esz_ = {nullptr};
  if (Lz) {
    Esz_ = plane::slots(Lz->Es, 4, t);
    wz_ = plane::slots(Lz->w, 4, t);
    z_ = plane::slots(std::as_const(Lz->y), 4, t);
    mz_ = plane::slots(std::as_const(Lz->m), 1, n);
    wdz_ = plane::slots(std::as_const(Lz->wd), 1, n);
    r_ = plane::slots(Lz->Xg, 4, t);
  }
  // The head node, whose row is none of the elimination's: its curves and
  // modulus now.
  if (from == Deflections::Plane) {
    Y_[1] = y_[4];
  } else if (from == Deflections::Resultant) {
    const double r = std::sqrt(y_[4] * y_[4] + z_[4] * z_[4]);
    r_[4] = r;
    Y_[1] = r;
  }
  replay_.through(1);
  if (Lz)
    take<true>(4);
  else
    take<false>(4);
  return true;
}

}  // namespace quorl::pile
