#include "stiffness/springs.hpp"

#include <algorithm>
#include <array>

#include "model/unit_table.hpp"
#include "stiffness/scratch.hpp"

namespace quorl::stiffness {

using platform::ReadTarget;

void RDEQVSTF(model::Job& job, std::int32_t& status) {
  const bool threeD = job.opt.KANALYS != 2;
  const int NDOF = threeD ? 6 : 3;
  ScratchReader in(job, rec::EQSTFFILE, unit::EQSTFFILE, status);
  // The case's record, the matrix heading and the rows of the cap matrix.
  if (!in.skip(2 + NDOF)) return;
  auto& S = job.springs;
  const auto& P = job.piles;
  for (int p = 1; p <= P.NPILES; ++p) {
    const int n = job.props.PRINC(P.PPROP(p));
    double fax = 0.0, kax = 0.0, ktor = 0.0, h = 0.0;
    if (!in.skip(2)) return;
    const std::array<ReadTarget, 3> top{&fax, &kax, &ktor};
    if (threeD ? !in.fields("(3E17.8)", top) : !in.fields("(2E17.8)", std::span(top).first(2))) return;
    if (!in.skip(1)) return;
    const std::array<ReadTarget, 1> spacing{&h};
    if (!in.fields("(6X,E16.8)", spacing)) return;
    S.SPFAX(p) = fax;
    S.SPKAX(p) = kax;
    if (threeD) S.SPKTOR(p) = ktor;
    for (int k = 0; k <= n; ++k) {
      double my = 0.0, mz = 0.0;
      const std::array<ReadTarget, 2> moduli{&my, &mz};
      if (threeD ? !in.fields("(22X,2E17.8)", moduli) : !in.fields("(22X,E17.8)", std::span(moduli).first(1))) return;
      // Three dimensions: the larger of the two planes' moduli, sign and all.
      const double m = threeD ? std::max(my, mz) : my;
      // The length of pile the node stands for.
      const double length = k == 0 || k == n ? 0.5 * h : h;
      S.SPNODE(p, k) = m * length;
    }
  }
  in.close();
}

}  // namespace quorl::stiffness
