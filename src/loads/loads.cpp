// The load vector at the origin of a load case or combination.
//
// Vectors are in the cap order: force X, Y, Z, moment about X, Y, Z, with X
// vertical.  A two-dimensional analysis uses components 1, 2 and 6; the
// others stay 0.  Input records list the components of a load, and the
// degrees of freedom of a point of definition, as X, Y, about Z, Z, about Y,
// about X, and are reordered here.
#include "loads/loads.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorl::loads {
namespace {

bool threeDimensional(const model::Job& job) { return job.opt.KANALYS == 3; }

// A load case that exists: within the cases read and within the tables.
bool knownCase(const model::Job& job, int ic) {
  return ic >= 1 && ic <= std::min<int>(job.loads.NLCASE, model::cap::NLCASE);
}

void clear(Vec6& v) { v.fill(0.0); }

}  // namespace

// Case numbers come from the input (a combination's members).  A number
// outside the cases read has no loads: the vector is zero, and no row of
// the load tables is touched.  The echo ends the run with a fatal data
// error on such a member before any analysis, so this only keeps the
// routine sound when it is reached with unchecked data.
void EQLOAD(const model::Job& job, int ic, Vec6& V) {
  clear(V);
  if (!knownCase(job, ic)) return;
  const auto& L = job.loads;
  // The loads of a case with a point of definition come from that point.
  if (L.LCSPEC(ic) == 1) return;

  const int nconc = std::min<int>(L.LCINT(ic, 15), model::cap::NCONC);
  const bool d3 = threeDimensional(job);
  for (int n = 1; n <= nconc; ++n) {
    const double FX = L.LCCONC(ic, n, 1);
    const double FY = L.LCCONC(ic, n, 2);
    const double MZ = L.LCCONC(ic, n, 3);
    const double x = L.LCCONC(ic, n, 7);
    const double y = L.LCCONC(ic, n, 8);
    V(1) += FX;
    V(2) += FY;
    if (d3) {
      const double FZ = L.LCCONC(ic, n, 4);
      const double MY = L.LCCONC(ic, n, 5);
      const double MX = L.LCCONC(ic, n, 6);
      const double z = L.LCCONC(ic, n, 9);
      V(3) += FZ;
      V(4) += MX + y * FZ - z * FY;
      V(5) += MY + z * FX - x * FZ;
    }
    V(6) += MZ + x * FY - y * FX;
  }
  const double scale = L.LCREAL(ic, 5);
  for (int k = 1; k <= 6; ++k) V(k) *= scale;
}

// The factored sum of the members' EQLOAD vectors; each member carries its
// own case's scale factor.  A member whose case number lies outside the
// cases read contributes nothing (see EQLOAD): the echo has already ended
// the run on it with a fatal data error, so the analysis never meets one.
void CMBLOAD(const model::Job& job, int m, Vec6& V) {
  clear(V);
  const auto& L = job.loads;
  if (m < 1 || m > std::min<int>(L.NLCOMB, model::cap::NLCOMB)) return;
  const int nmemb = std::min<int>(L.CMINT(m, 8), model::cap::NMEMB);
  for (int j = 1; j <= nmemb; ++j) {
    Vec6 W;
    EQLOAD(job, L.CMINT(m, 40 + j), W);
    const double f = L.CMREAL(m, 8 + j);
    for (int k = 1; k <= 6; ++k) V(k) += f * W(k);
  }
}

void SPECLOAD(const model::Job& job, int ic, Vec6& PAPP, Vec6& PPT, Vec6& UPT, Table<double, 3>& XPT,
              Table<std::int32_t, 6>& KPTFLG) {
  clear(PAPP);
  clear(PPT);
  clear(UPT);
  XPT.fill(0.0);
  if (!knownCase(job, ic)) return;
  const auto& L = job.loads;
  if (L.LCSPEC(ic) == 0) return;

  // Input DOF k: code d, displacement u, load f.  Code 0 prescribes the
  // displacement, 1 the load, any other code both.
  Table<std::int32_t, 6> d;
  Table<double, 6> u;
  Table<double, 6> f;
  for (int k = 1; k <= 6; ++k) {
    d(k) = L.LCSDOF(ic, k);
    u(k) = L.LCSVAL(ic, 2 * k - 1);
    f(k) = L.LCSVAL(ic, 2 * k);
    if (d(k) == 0) f(k) = 0.0;
    if (d(k) == 1) u(k) = 0.0;
  }
  const double x = L.LCSLOC(ic, 1);
  const double y = L.LCSLOC(ic, 2);

  if (threeDimensional(job)) {
    const double z = L.LCSLOC(ic, 3);
    // Cap slots X, Y, Z, about X, about Y, about Z take input DOFs 1, 2, 4, 6, 5, 3.
    constexpr int kInput[6] = {1, 2, 4, 6, 5, 3};
    for (int s = 1; s <= 6; ++s) {
      const int k = kInput[s - 1];
      KPTFLG(s) = d(k);
      UPT(s) = u(k);
      PPT(s) = f(k);
    }
    XPT(1) = x;
    XPT(2) = y;
    XPT(3) = z;
    PAPP(1) = f(1);
    PAPP(2) = f(2);
    PAPP(3) = f(4);
    PAPP(4) = f(6) + y * f(4) - z * f(2);
    PAPP(5) = f(5) + z * f(1) - x * f(4);
    PAPP(6) = f(3) + x * f(2) - y * f(1);
  } else {
    // Input DOFs 1 to 3 only; the flags of slots 3 to 5 are left as they are.
    KPTFLG(1) = d(1);
    KPTFLG(2) = d(2);
    KPTFLG(6) = d(3);
    UPT(1) = u(1);
    UPT(2) = u(2);
    UPT(6) = u(3);
    PPT(1) = f(1);
    PPT(2) = f(2);
    PPT(3) = f(3);
    XPT(1) = x;
    XPT(2) = y;
    PAPP(1) = f(1);
    PAPP(2) = f(2);
    PAPP(6) = f(3) + x * f(2) - y * f(1);
  }

  // Prescribed displacements and rotations are scaled with the loads.
  const double scale = L.LCREAL(ic, 5);
  for (int s = 1; s <= 6; ++s) {
    PAPP(s) *= scale;
    PPT(s) *= scale;
    UPT(s) *= scale;
  }
}

// The axial head loads formed from global distributed loads act along each
// pile's axis at its head; their forces and moments about the origin are
// added to V.
void CAPXFORM(model::Job& job, Vec6& V) {
  job.con.PI = std::numbers::pi;
  const auto& P = job.piles;
  if (P.KDLHEAD <= 0 || P.NPILES <= 0) return;
  const int npiles = std::min<int>(P.NPILES, model::kPileSlots);
  const bool d3 = threeDimensional(job);
  for (int p = 1; p <= npiles; ++p) {
    const double q = P.PDLHEAD(p);
    const double x = P.XPILE(p);
    const double y = P.YPILE(p);
    if (d3) {
      const double z = P.ZPILE(p);
      const double a = P.PALPHA(p);
      const double b = P.PBETA(p);
      const double Fx = q * std::sin(b);
      const double Fy = q * std::cos(a) * std::cos(b);
      const double Fz = q * std::sin(a) * std::cos(b);
      V(1) += Fx;
      V(2) += Fy;
      V(3) += Fz;
      V(4) += y * Fz - z * Fy;
      V(5) += z * Fx - x * Fz;
      V(6) += x * Fy - y * Fx;
    } else {
      const double t = P.PANGLE(p);
      const double Fx = q * std::cos(t);
      const double Fy = q * std::sin(t);
      V(1) += Fx;
      V(2) += Fy;
      V(6) += x * Fy - y * Fx;
    }
  }
}

}  // namespace quorl::loads
