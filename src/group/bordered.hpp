// The parts of the bordered system of a point of definition that do not
// depend on the number N of cap degrees of freedom (3 in two dimensions,
// 6 in three; group/point2d.hpp, group/point3d.hpp).
#pragma once

#include <cstddef>
#include <string>

namespace quorl::group {

// The right-hand side r of the bordered system and its companion q: rows 1
// to N the residual R and the group force F; row N + k of a prescribed load
// (flags(k) nonzero) 0, of a prescribed displacement its misfit Upt(k) -
// up(k) with up the displacement at the point (q: Upt(k)).
template <int N, class W, class V, class Flags>
void borderedResidual(W& r, W& q, const V& R, const V& F, const V& Upt, const V& up, const Flags& flags) {
  for (int k = 1; k <= N; ++k) {
    r(k) = R(k);
    q(k) = F(k);
    if (flags(k) != 0) {
      r(N + k) = 0.0;
      q(N + k) = 0.0;
    } else {
      q(N + k) = Upt(k);
      r(N + k) = Upt(k) - up(k);
    }
  }
}

// Marks of the point blocks: "*" on a prescribed quantity, blank otherwise
// (mp the loads, mu the displacements).
template <int N, class Flags>
void pointMarks(const Flags& flags, std::string& mp, std::string& mu) {
  mp.assign(N, ' ');
  mu.assign(N, ' ');
  for (int k = 1; k <= N; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    if (flags(k) != 0) mp[i] = '*';
    else mu[i] = '*';
  }
}

}  // namespace quorl::group
