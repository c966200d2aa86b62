/*
 * Turns distributed-load rows into load values at the pile nodes, summed in the pile tables of the
 * job. CASEDIST and CMBDIST zero the profiles and the head-load flag, then pass each case to
 * DISTLOAD, which checks a row, walks its piles and takes node values from setValueAt. DISTLOAD
 * only adds to the profiles, so the clearing must come first. The part of a global load along the
 * pile gathers in PDLHEAD, which CAPXFORM takes to the origin.
 */
#include "loads/distload.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "model/data_error.hpp"

namespace quorl::loads {
namespace {

// Zeroes every NDLPT slot, not just the nodes in use, so a pile with fewer nodes keeps no load
// from an earlier case. PDLDEP stays, since DISTLOAD rewrites it at each node it loads.
void clearProfiles(model::Job& job) {
  auto& P = job.piles;
  const int n = std::min(P.NPILES, model::cap::NPILES);
  for (int p = 1; p <= n; ++p) {
    P.PDLHEAD(p) = 0.0;
    P.PDLNPT(p) = 0;
    for (int k = 1; k <= model::cap::NDLPT; ++k) {
      P.PDLVALY(p, k) = 0.0;
      P.PDLVALZ(p, k) = 0.0;
    }
  }
}

std::string rowName(int ic, int r) {
  return "LOAD CASE " + std::to_string(ic) + ", DISTRIBUTED-LOAD ROW " + std::to_string(r);
}

}  // namespace

double setValueAt(const model::Job& job, int s, double d) {
  const auto& L = job.loads;
  if (s < 1 || s > std::min(L.NDLSET, model::cap::NDLSET)) return 0.0;
  const int N = L.NDLPT(s);
  if (N < 2) return 0.0;
  // Node depths are built by adding h repeatedly, so the last node can land a hair past the last
  // point. The tolerance keeps its load, which the range test below would turn to 0.
  const double near = static_cast<double>(1.0e-8f);
  if (std::fabs(d - L.DLDEP(s, 1)) < near) return L.DLVAL(s, 1);
  if (std::fabs(d - L.DLDEP(s, N)) < near) return L.DLVAL(s, N);
  if (d < L.DLDEP(s, 1) || d > L.DLDEP(s, N)) return 0.0;
  for (int m = 2; m <= N; ++m) {
    // The first point deeper than d closes the interval, so span is above 0 even where two points
    // share a depth. Values 10 at depth 0 and 20 at depth 4 give 15 at d = 2.
    if (L.DLDEP(s, m) > d) {
      const double span = L.DLDEP(s, m) - L.DLDEP(s, m - 1);
      return L.DLVAL(s, m - 1) + (L.DLVAL(s, m) - L.DLVAL(s, m - 1)) / span * (d - L.DLDEP(s, m - 1));
    }
  }
  return 0.0;
}

// A head-load flag left at 1 does no harm to the origin loads: with PDLHEAD zeroed, CAPXFORM adds
// only zeros.
void CLRITEMS(model::Job& job) { clearProfiles(job); }

void CASEDIST(model::Job& job, int ic, std::int32_t& status) {
  clearProfiles(job);
  job.piles.KDLHEAD = 0;
  DISTLOAD(job, ic, job.loads.LCREAL(ic, 5), status);
}

void CMBDIST(model::Job& job, int m, std::int32_t& status) {
  clearProfiles(job);
  job.piles.KDLHEAD = 0;
  const auto& L = job.loads;
  const int nmemb = std::min(L.CMINT(m, 8), model::cap::NMEMB);
  for (int j = 1; j <= nmemb && status == 0; ++j) {
    const int ic = L.CMINT(m, 40 + j);
    // Member numbers were checked by the echo; an unknown one loads nothing.
    if (ic < 1 || ic > std::min(L.NLCASE, model::cap::NLCASE)) continue;
    // Members superpose on the same profiles: a case scale of 2 and a member factor of 1.5 load
    // the rows at 3 times their values.
    DISTLOAD(job, ic, L.LCREAL(ic, 5) * L.CMREAL(m, 8 + j), status);
  }
}

void DISTLOAD(model::Job& job, int ic, double factor, std::int32_t& status) {
  auto& P = job.piles;
  const auto& L = job.loads;
  const bool d3 = job.opt.KANALYS == 3;
  job.con.PI = std::numbers::pi;
  const int nrows = std::min(L.LCINT(ic, 16), model::cap::NDIST);
  for (int r = 1; r <= nrows; ++r) {
    const int axis = L.LCDIST(ic, r, 2);
    const int ini = L.LCDIST(ic, r, 3);
    int end = L.LCDIST(ic, r, 4);
    int inc = L.LCDIST(ic, r, 5);
    const int SY = L.LCDIST(ic, r, 6);
    const int SZ = L.LCDIST(ic, r, 7);
    const double FY = L.LCDFAC(ic, r, 1) * factor;
    const double FZ = L.LCDFAC(ic, r, 2) * factor;
    if (end == 0) end = ini;
    const int lo = std::min(ini, end);
    const int hi = std::max(ini, end);
    // The piles of a row run upward from the smaller pile number, and pile
    // numbers start at 1: a row whose smaller pile is 0 or less loads no
    // pile, whatever its last pile, increment and sets.  The piles of any
    // other row must lie in the pile group.
    if (lo < 1) continue;
    if (hi > P.NPILES) {
      dataError(job, status, rowName(ic, r) + " LOADS PILES " + std::to_string(ini) + " TO " + std::to_string(end),
                "TABLE C: THE PILE GROUP HAS PILES 1 TO " + std::to_string(P.NPILES));
      return;
    }
    if (inc < 0) {
      dataError(job, status, rowName(ic, r) + " HAS PILE INCREMENT " + std::to_string(inc),
                "TABLE C: THE INCREMENT MUST BE 0 OR POSITIVE");
      return;
    }
    // A set number of 0 or less passes this check and loads nothing, because setValueAt returns 0
    // for it.
    for (int s : {SY, SZ}) {
      if (s > L.NDLSET) {
        dataError(job, status, rowName(ic, r) + " REFERS TO DISTRIBUTED-LOAD SET " + std::to_string(s),
                  "TABLE C: ONLY " + std::to_string(L.NDLSET) + " SETS OF DISTRIBUTED LOAD ARE GIVEN");
        return;
      }
      if (!d3) break;  // the Z set plays no part in two dimensions
    }
    // Increment 0 loads just the two end piles: a row from 3 to 9 gets increment 6 and loads piles
    // 3 and 9.
    if (inc == 0) inc = hi > lo ? hi - lo : 1;
    for (int t = lo; t <= hi && t >= 1; t += inc) {
      const int prop = P.PPROP(t);
      const int n = job.props.PRINC(prop);
      if (n < 1 || n + 1 > model::cap::NDLPT) {
        dataError(job, status,
                  "PILE " + std::to_string(t) + " OF " + rowName(ic, r) + " HAS " + std::to_string(n) + " SEGMENTS",
                  "TABLE E: A LOADED PILE NEEDS 1 TO " + std::to_string(model::cap::NDLPT - 1) + " SEGMENTS");
        return;
      }
      const double h = job.props.PRLEN(prop) / n;
      P.PDLNPT(t) = n + 1;
      double d = 0.0;
      double wYprev = 0.0, wZprev = 0.0;
      for (int k = 1; k <= n + 1; ++k) {
        const double wY = setValueAt(job, SY, d) * FY;
        const double wZ = d3 ? setValueAt(job, SZ, d) * FZ : 0.0;
        P.PDLDEP(t, k) = d;
        // With axis 0 the values already act across the pile and go in unresolved, so they give no
        // head load.
        if (axis == 0) {
          P.PDLVALY(t, k) += wY;
          if (d3) P.PDLVALZ(t, k) += wZ;
        } else if (d3) {
          const double a = P.PALPHA(t), b = P.PBETA(t);
          P.PDLVALY(t, k) += (wY * std::cos(a) + wZ * std::sin(a)) * std::sin(b);
          P.PDLVALZ(t, k) += -wY * std::sin(a) + wZ * std::cos(a);
          if (L.LCINT(ic, 14) == 1 && k >= 2) {
            P.KDLHEAD = 1;
            // Trapezoidal rule over the segment just closed, hence k >= 2. A pile with PBETA at a
            // right angle has no axial part.
            P.PDLHEAD(t) += ((wYprev + wY) * std::cos(a) + (wZprev + wZ) * std::sin(a)) * std::cos(b) * h / 2.0;
          }
        } else {
          const double th = P.PANGLE(t);
          P.PDLVALY(t, k) += wY * std::cos(th);
          if (L.LCINT(ic, 14) == 1 && k >= 2) {
            P.KDLHEAD = 1;
            // With wY 10 at both nodes, h 2 and a sine of 0.5, the segment adds 10 to the head
            // load.
            P.PDLHEAD(t) += (wYprev + wY) * std::sin(th) * h / 2.0;
          }
        }
        wYprev = wY;
        wZprev = wZ;
        d += h;
      }
      // Testing before the step keeps t + inc from overflowing when the increment is huge.
      if (t > hi - inc) break;  // the next pile would pass the last one
    }
  }
}

}  // namespace quorl::loads
