#include "pile/lateral_moduli.hpp"

#include <utility>

#include "soil/py_input.hpp"
#include "soil/pyframe.hpp"

namespace quorl::pile {
namespace {

// The deflection of slot k of the latest solve of the n planes of call c:
// the plane's own, or the resultant of the two.
template <int n>
double solvedDeflection(const LateralCall& c, int k) {
  if constexpr (n == 2)
    return resultant(c.Ly.y(k), c.Lz.y(k));
  else
    return c.Ly.y(k);
}

}  // namespace

template <int n>
bool wholeModuli(const LateralCall& c, Deflections from, bool loads) {
  PileWork& W = c.W;
  const int t = c.t;
  const PlaneModuli<n> put(c, loads);
  soil::PyArrays a = arraysOf(W);
  const soil::PyMode mode = soil::PyMode::forAnalysis();
  if (c.user) {
    // The user curves take and return their vectors in slot numbering.
    for (int k = 4; k <= t; ++k) {
      W.Y(k) = solvedDeflection<n>(c, k);
      W.SMOVA(k) = c.Ly.m(nodeOf(k));
      W.SMOVB(k) = n == 2 ? c.Lz.m(nodeOf(k)) : 0.0;
      W.ES(k) = c.Ly.Es(k);
      W.PMOVE(k) = 0.0;
      W.PSOIL(k) = 0.0;
    }
    soil::PYINPUT(c.lp, mode, a);
    for (int k = 4; k <= t; ++k) put(k, W.ES(k));
    return true;
  }
  if (from == Deflections::Solved) {
    const auto Y = plane::slots(W.Y, 1, nodeOf(t));
    for (int k = 4; k <= t; ++k) Y[nodeOf(k)] = solvedDeflection<n>(c, k);
  }
  // The soil movement of the planes (with one plane, none across it), and
  // the moduli, movement forces and reactions cleared.
  const int nodes = c.N + 1;
  plane::copy(c.Ly.m, W.SMOVA, 1, nodes);
  if constexpr (n == 2)
    plane::copy(c.Lz.m, W.SMOVB, 1, nodes);
  else
    plane::zero(W.SMOVB, 1, nodes);
  for (model::NodeVec* v : {&W.ES, &W.PMOVE, &W.PSOIL}) plane::zero(*v, 1, nodes);
  soil::PYGEN(c.lp, mode, c.prop, a);
  if (c.st.diag.failed()) return false;
  const auto ES = plane::slots(std::as_const(W.ES), 1, nodeOf(t));
  for (int k = 4; k <= t; ++k) put(k, ES[nodeOf(k)]);
  return true;
}

template bool wholeModuli<1>(const LateralCall&, Deflections, bool);
template bool wholeModuli<2>(const LateralCall&, Deflections, bool);

}  // namespace quorl::pile
