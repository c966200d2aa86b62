/*
 * One shared writer serves both entry points, a flag choosing the two- or three-dimensional
 * layout; it only reads stored results, so the stiffness pass has to fill them first.
 */
#include "group/eqstfwr.hpp"

#include "model/unit_table.hpp"
#include "report/print.hpp"

namespace quorl::group {
namespace {

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTREAL;

constexpr int kFile = unit::EQSTFFILE;

void write(const Solution& sol, bool threeD) {
  auto& io = sol.io;
  const auto& P = sol.job.piles;
  for (int p = 1; p <= P.NPILES; ++p) {
    const model::PileResults& r = sol.results.pile(p);
    const std::int32_t pile = p;
    io.write(kFile, R"(("* PILE GROUP *",I6))", {pile});
    io.write(kFile, R"((7X,"* PILE TOP EQUIVALENT STIFFNESSES"))");
    PRTREAL(io, kFile, 17, 8, r.EQFAX);
    PRTREAL(io, kFile, 17, 8, r.EQKAX);
    // In two dimensions EQKTOR holds the node spacing, so printing it here would pass a length off
    // as a stiffness.
    if (threeD) PRTREAL(io, kFile, 17, 8, r.EQKTOR);
    PRTEOL(io, kFile);
    io.write(kFile, R"((7X,"* EQUIVALENT STIFFNESSES ALONG PILE"))");
    PRTBLANK(io, kFile, 6);
    PRTREAL(io, kFile, 16, 8, threeD ? r.EQHINC : r.EQKTOR);
    PRTEOL(io, kFile);
    // Node slots start at 4 and both ends are written, so PRINC = 50 gives slots 4 to 54, which is
    // 51 lines.
    const int t = 4 + sol.job.props.PRINC(P.PPROP(p));
    for (int k = 4; k <= t; ++k) {
      PRTBLANK(io, kFile, 6);
      PRTREAL(io, kFile, 16, 8, r.EQNDEP(k));
      PRTREAL(io, kFile, 17, 8, r.EQNKY(k));
      if (threeD) PRTREAL(io, kFile, 17, 8, r.EQNKZ(k));
      PRTEOL(io, kFile);
    }
  }
}

}  // namespace

void EQSTFWR2D(const Solution& sol) { write(sol, false); }

void EQSTFWR(const Solution& sol) { write(sol, true); }

}  // namespace quorl::group
