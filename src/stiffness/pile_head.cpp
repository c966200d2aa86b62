#include "stiffness/pile_head.hpp"

#include <algorithm>
#include <initializer_list>

#include "group/matrix.hpp"
#include "pile/llp3d.hpp"
#include "soil/lookups.hpp"

namespace quorl::stiffness {
namespace {

using group::colMajor;
using soil::BendingAxis;

// One bending plane of an element: the places of the lower node's
// deflection and rotation (v1, t1) and of the upper node's (v2, t2) in a
// matrix of order np.  s is the sign of the coupling of a deflection with
// the rotation at the lower node: -1 in the first plane (deflection y,
// rotation about z), +1 in the second (deflection z, rotation about y).
void bendingPlane(std::span<double> K, int np, int v1, int t1, int v2, int t2, double s, double EI, double L, double P,
                  bool axialForce) {
  auto at = [&](int i, int j) -> double& { return K[colMajor(i, j, np)]; };
  auto both = [&](int i, int j, double x) { at(i, j) = at(j, i) = x; };
  double a = 12.0 * EI / (L * L * L), b = 6.0 * EI / (L * L), c = 4.0 * EI / L, d = 2.0 * EI / L;
  if (axialForce) {
    a -= P / L;
    b -= P / 10.0;
    c -= 2.0 * P * L / 15.0;
    d += P * L / 30.0;
  }
  at(v1, v1) = at(v2, v2) = a;
  both(v1, v2, -a);
  both(v1, t1, s * b);
  both(v1, t2, s * b);
  both(t1, v2, -s * b);
  both(v2, t2, -s * b);
  at(t1, t1) = at(t2, t2) = c;
  both(t1, t2, d);
}

// An axial or twist pair of places of rigidity r over L.
void bar(std::span<double> K, int np, int i, int j, double r, double L) {
  const double e = r / L;
  K[colMajor(i, i, np)] = K[colMajor(j, j, np)] = e;
  K[colMajor(i, j, np)] = K[colMajor(j, i, np)] = -e;
}

// The head connection of one bending plane: deflection place v, rotation
// place t, connection code and rotational spring k.
void headConnection(std::span<double> K, int np, int v, int t, std::int32_t code, double k) {
  auto at = [&](int i, int j) -> double& { return K[colMajor(i, j, np)]; };
  if (code == 1 || (code == 3 && k == 0.0)) {
    const double tt = at(t, t);
    if (tt == 0.0) return;
    at(v, v) = at(v, v) - at(v, t) * at(t, v) / tt;
    at(v, t) = at(t, v) = at(t, t) = 0.0;
  } else if (code == 3) {
    const double A = at(t, t) / k + 1.0;
    if (A == 0.0) return;
    at(v, v) = at(v, v) - at(v, t) * at(t, v) / (A * k);
    at(v, t) /= A;
    at(t, v) /= A;
    at(t, t) /= A;
  }
}

// Clears row and column i of the head matrix but its diagonal, which
// becomes d.
void headSecant(std::span<double> K, int np, int i, double d) {
  for (int j = 1; j <= np; ++j) K[colMajor(i, j, np)] = K[colMajor(j, i, np)] = 0.0;
  K[colMajor(i, i, np)] = d;
}

template <int N>
std::span<double> all(Table<double, N>& t) {
  return std::span<double>(t.raw(), static_cast<std::size_t>(N));
}

// Element (i, j) of a matrix of order np held in a table.
template <int N>
double& el(Table<double, N>& t, int i, int j, int np) {
  return t.raw()[colMajor(i, j, np)];
}
template <int N>
double el(const Table<double, N>& t, int i, int j, int np) {
  return t.raw()[colMajor(i, j, np)];
}

}  // namespace

void BEAMK12(double EIz, double EIy, double EA, double GJ, double L, double P, std::int32_t axialLoad, Mat12& Ke) {
  Ke.fill(0.0);
  const auto K = all(Ke);
  const bool axial = axialLoad == 1;
  bar(K, 12, 1, 7, EA, L);
  bar(K, 12, 4, 10, GJ, L);
  bendingPlane(K, 12, 2, 6, 8, 12, -1.0, EIz, L, P, axial);
  bendingPlane(K, 12, 3, 5, 9, 11, 1.0, EIy, L, P, axial);
}

void BEAMK6(double EI, double EA, double L, double P, std::int32_t axialLoad, Mat6& Ke) {
  Ke.fill(0.0);
  const auto K = all(Ke);
  bar(K, 6, 1, 4, EA, L);
  bendingPlane(K, 6, 2, 3, 5, 6, -1.0, EI, L, P, axialLoad == 1);
}

void CONDENSE(std::span<double> K, std::span<double> C, int n, int m, std::int32_t& ierr) {
  if (n < m || m < 0) throwTableIndex(m, 0, n);
  const std::size_t nk = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  const std::size_t mc = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
  if (K.size() < nk) throwTableIndex(static_cast<long>(nk), 1, static_cast<long>(K.size()));
  if (C.size() < mc) throwTableIndex(static_cast<long>(mc), 1, static_cast<long>(C.size()));
  ierr = 0;
  for (std::size_t k = 0; k < mc; ++k) C[k] = 0.0;
  auto at = [&](int i, int j) -> double& { return K[colMajor(i, j, n)]; };
  const int last = n - m;
  for (int i = 1; i <= last; ++i) {
    const double pivot = at(i, i);
    if (pivot == 0.0) {
      ierr = 1;
      return;
    }
    for (int r = i + 1; r <= n; ++r) {
      // A row without the place needs no step; the columns before i play
      // no part in the rows below.
      if (at(r, i) == 0.0) continue;
      const double f = at(r, i) / pivot;
      for (int j = i + 1; j <= n; ++j) at(r, j) -= f * at(i, j);
      at(r, i) = 0.0;
    }
  }
  for (int j = 1; j <= m; ++j)
    for (int i = 1; i <= m; ++i) C[colMajor(i, j, m)] = at(last + i, last + j);
}

namespace {

// The pile below the head condensed onto it (C, of order M: 6 in three
// dimensions, 3 in two): the elements from the tip up, each built by
// element(Ke, EIz, EIy, h) from the means of its nodes' bending
// stiffnesses, the part below added to its lower node (places 1 to M), the
// tip's spring (first element only) to the lower node's deflection places
// v and the upper node's spring to its own (v + M), then the lower node
// condensed out.  A zero pivot drops the part below.
template <int M, class Element>
void condensedChain(const model::Job& job, int pile, std::initializer_list<int> v, Table<double, M * M>& C,
                    Element&& element) {
  const int prop = job.piles.PPROP(pile);
  const int n = job.props.PRINC(prop);
  const double h = job.nodes.HINC(prop);
  const model::NodeVec& X = job.work.pile(pile).NODEDEP;
  // The nodal springs from the head (1) to the tip (n + 1).
  model::NodeVec spring;
  pile::NODECOL(job, pile, spring);
  // Node k takes the section at position max(k, 1): the head and node 1
  // both the head's section, every deeper node the section one spacing
  // above it.
  auto EI = [&](int k, BendingAxis axis) { return soil::SECEI(job, pile, prop, X(std::max(k, 1)), axis); };
  constexpr bool twoPlanes = M == 6;
  // The element's lower node b and upper node a.
  double EIzb = EI(n, BendingAxis::Z), EIyb = twoPlanes ? EI(n, BendingAxis::Y) : 0.0;
  C.fill(0.0);
  Table<double, 4 * M * M> Ke;
  for (int e = 1; e <= n; ++e) {
    const int a = n - e;
    const double EIza = EI(a, BendingAxis::Z), EIya = twoPlanes ? EI(a, BendingAxis::Y) : 0.0;
    element(Ke, (EIza + EIzb) * 0.5, (EIya + EIyb) * 0.5, h);
    for (int j = 1; j <= M; ++j)
      for (int i = 1; i <= M; ++i) el(Ke, i, j, 2 * M) += el(C, i, j, M);
    for (int i : v) {
      if (e == 1) el(Ke, i, i, 2 * M) += spring(1 + n);
      el(Ke, i + M, i + M, 2 * M) += spring(1 + a);
    }
    std::int32_t ierr = 0;
    CONDENSE(all(Ke), all(C), 2 * M, M, ierr);
    EIzb = EIza;
    EIyb = EIya;
  }
}

}  // namespace

void PILSTF3D(const model::Job& job, int pile, std::int32_t axialLoad, Mat6& K) {
  const double force = job.springs.SPFAX(pile);
  condensedChain<6>(job, pile, {2, 3}, K, [&](Mat12& Ke, double EIz, double EIy, double h) {
    BEAMK12(EIz, EIy, 1.0, 1.0, h, force, axialLoad, Ke);
  });
  const auto& P = job.piles;
  const auto k = all(K);
  headConnection(k, 6, 2, 6, P.PCONY(pile), P.PSPRY(pile));
  headConnection(k, 6, 3, 5, P.PCONZ(pile), P.PSPRZ(pile));
  headSecant(k, 6, 1, job.springs.SPKAX(pile));
  headSecant(k, 6, 4, job.springs.SPKTOR(pile));
}

void PILSTF2D(const model::Job& job, int pile, std::int32_t axialLoad, Mat3& K) {
  const double force = job.springs.SPFAX(pile);
  condensedChain<3>(job, pile, {2}, K,
                    [&](Mat6& Ke, double EI, double, double h) { BEAMK6(EI, 1.0, h, force, axialLoad, Ke); });
  const auto& P = job.piles;
  const auto k = all(K);
  headConnection(k, 3, 2, 3, P.PCONY(pile), P.PSPRY(pile));
  headSecant(k, 3, 1, job.springs.SPKAX(pile));
}

}  // namespace quorl::stiffness
