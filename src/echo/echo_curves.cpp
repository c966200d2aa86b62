// The p-y print requests, TABLES G to J2 and the working copies of the
// user curves.
//
// The input reader leaves the user curves in buffers that only the echo
// reads; here each kind is copied into the working tables that the
// analysis reads, and each table is echoed after its copy.  A point of a
// user curve is read with its resistance, load, torque or moment first;
// the working tables keep the two values apart by meaning.  The reduction
// factors along depth, the soil movement and the print requests are used
// as read and are only echoed.
//
// Every reference into these tables is checked once the table has been
// echoed, before anything uses it: the sets and selectors of the piles, the
// moment-curvature sets of the sections the piles use, and the piles of
// the print requests.  So is the size of every set that is referenced, as
// far as the lookups that read it need: two curves of two points at least
// for the p-y curves, two points for a pile-head curve and a
// moment-curvature curve, one point for a set of reduction factors, and
// their abscissae in increasing order, without which the interpolations of
// those lookups divide by zero or read past the last point.
#include "echo/echo_curves.hpp"

#include <array>
#include <string>
#include <string_view>

#include "model/data_error.hpp"
#include "pile/head_curves.hpp"
#include "report/text.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/units.hpp"

namespace quorl::echo {

using report::num;
using report::realText;
using report::trimmed;
namespace {

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;
using report::UNLEN;

constexpr int kEcho = unit::ECHOFILE;

std::string_view sv(const std::string& s) { return s; }

// "NO POINTS", "1 POINT", "3 POINTS".
std::string counted(int n, std::string_view thing) {
  if (n <= 0) return "NO " + std::string(thing) + "S";
  return num(n) + " " + std::string(thing) + (n == 1 ? "" : "S");
}

// What a table holds, for the message of a reference outside it.
std::string givenRows(int n, std::string_view one, std::string_view many) {
  if (n <= 0) return "THE JOB HAS NO " + std::string(many);
  if (n == 1) return "ONLY " + std::string(one) + " 1 IS GIVEN";
  return "ONLY " + std::string(many) + " 1 TO " + num(n) + " ARE GIVEN";
}

// ---------------------------------------------------------------------------
// p-y print requests.

void echoPrintRequests(model::Job& job) {
  if (job.opt.KPYPRINT != 1) return;
  auto& io = job.io;
  const auto& O = job.optin;
  io.write(kEcho, R"((//,5X,"* DATA TO PRINT GENERATED P-Y CURVES *"))");
  if (O.NPYPRT <= 0) return;
  io.write(kEcho, R"((/,5X," NUMBER OF CURVES TO PRINT : ",I5))", {O.NPYPRT});
  io.write(kEcho, R"((/,5X,"  CURVE NUMBER  ","   PILE GROUP   ","      DEPTH (",A2,")   "))", {sv(job.lbl.UOLEN2)});
  for (int r = 1; r <= O.NPYPRT; ++r) {
    PRTBLANK(io, kEcho, 5);
    PRTINT(io, kEcho, 8, r);
    PRTBLANK(io, kEcho, 8);
    PRTINT(io, kEcho, 8, O.PPGRP(r));
    PRTBLANK(io, kEcho, 10);
    PRTREAL(io, kEcho, 14, 5, UNLEN(job, O.PPDEP(r)));
    PRTEOL(io, kEcho);
  }
}

// The listing of the requested curves at the end of the run reads the head
// and the ground of the pile a request names.
bool printRequestsOk(model::Job& job, std::int32_t& status) {
  if (job.opt.KPYPRINT != 1) return true;
  const auto& O = job.optin;
  const int n = job.piles.NPILES;
  for (int r = 1; r <= O.NPYPRT; ++r) {
    const std::int32_t p = O.PPGRP(r);
    if (p >= 1 && p <= n) continue;
    dataError(job, status, "P-Y PRINT REQUEST " + num(r) + " REFERS TO PILE GROUP " + num(p),
              "DATA TO PRINT GENERATED P-Y CURVES: " + givenRows(n, "PILE", "PILES"));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// TABLE G, user p-y curves.

void copyUserPyCurves(model::Job& job) {
  if (job.opt.IUSRPY != 1) return;
  const auto& O = job.optin;
  auto& C = job.curves;
  C.NPYSET = O.NPYSIN;
  for (int s = 1; s <= C.NPYSET; ++s) {
    C.PYCN(s, model::cap::NPYCRV + 1) = O.PYCNIN(s, 0);
    for (int j = 1; j <= O.PYCNIN(s, 0); ++j) {
      C.PYCN(s, j) = O.PYCNIN(s, j);
      C.PYCY(s, j, 0) = O.PYCPIN(s, j, 0);
      // A point is read as p first and y second.
      for (int k = 1; k <= O.PYCNIN(s, j); ++k) {
        C.PYCP(s, j, k) = O.PYCPIN(s, j, k);
        C.PYCY(s, j, k) = O.PYCYIN(s, j, k);
      }
    }
  }
}

void echoUserPyCurves(model::Job& job) {
  const auto& C = job.curves;
  if (job.opt.IUSRPY != 1 || C.NPYSET <= 0) return;
  auto& io = job.io;
  const auto& L = job.lbl;
  io.write(kEcho, R"((///,5X,"* TABLE G *   INPUT P-Y CURVES"))");
  io.write(kEcho, R"((/,7X,"NUM OF SETS :",I3))", {C.NPYSET});
  for (int s = 1; s <= C.NPYSET; ++s) {
    const std::int32_t curves = C.PYCN(s, model::cap::NPYCRV + 1);
    io.write(kEcho, R"((//,7X,"SET",I3,10X,"NUM OF CURVES",I3,/))", {s, curves});
    for (int j = 1; j <= curves; ++j) {
      io.write(kEcho, R"((/,8X,"CURVE",\))");
      PRTINT(io, kEcho, 8, j);
      PRTBLANK(io, kEcho, 6);
      io.write(kEcho, R"f(("DISTANCE FROM ORIGIN (X-COORD.)",\))f");
      PRTBLANK(io, kEcho, 3);
      PRTREAL(io, kEcho, 10, 5, UNLEN(job, C.PYCY(s, j, 0)));
      io.write(kEcho, "(A3)", {sv(L.UOLEN3)});
      PRTEOL(io, kEcho);
      io.write(kEcho, R"((12X,"POINT",13X,"P",A4,17X,"Y",A3))", {sv(L.UFORCE4), sv(L.ULEN3)});
      for (int k = 1; k <= C.PYCN(s, j); ++k) {
        PRTBLANK(io, kEcho, 10);
        PRTINT(io, kEcho, 5, k);
        PRTBLANK(io, kEcho, 11);
        PRTREAL(io, kEcho, 12, 5, C.PYCP(s, j, k));
        PRTBLANK(io, kEcho, 9);
        PRTREAL(io, kEcho, 12, 5, C.PYCY(s, j, k));
        PRTEOL(io, kEcho);
      }
    }
  }
}

// The user-curve lookups bracket a node between two curves of the set,
// starting from the second, and interpolate in depth between them and in
// deflection between two points of each, starting from the second point.
bool userPySetOk(model::Job& job, std::int32_t& status, int pile, int s) {
  const auto& C = job.curves;
  const auto& L = job.lbl;
  const std::string user = "PILE " + num(pile) + " USES USER P-Y CURVE SET " + num(s) + ", ";
  const int curves = C.PYCN(s, model::cap::NPYCRV + 1);
  if (curves < 2) {
    dataError(job, status, user + "WHICH HAS " + counted(curves, "CURVE"),
              "TABLE G, INPUT P-Y CURVES: A SET NEEDS AT LEAST 2 CURVES");
    return false;
  }
  for (int j = 1; j <= curves; ++j) {
    const int points = C.PYCN(s, j);
    if (points < 2) {
      dataError(job, status, user + "WHOSE CURVE " + num(j) + " HAS " + counted(points, "POINT"),
                "TABLE G, INPUT P-Y CURVES: A CURVE NEEDS AT LEAST 2 POINTS");
      return false;
    }
    if (j >= 2 && !(C.PYCY(s, j, 0) > C.PYCY(s, j - 1, 0))) {
      dataError(job, status,
                user + "WHOSE CURVE " + num(j) + " LIES AT " + realText(10, 5, UNLEN(job, C.PYCY(s, j, 0))) + " " +
                    trimmed(L.UOLEN3) + ", NOT BELOW CURVE " + num(j - 1),
                "TABLE G, INPUT P-Y CURVES: THE CURVES OF A SET MUST FOLLOW IN INCREASING DEPTH");
      return false;
    }
    for (int k = 2; k <= points; ++k) {
      if (C.PYCY(s, j, k) > C.PYCY(s, j, k - 1)) continue;
      dataError(job, status,
                user + "WHOSE CURVE " + num(j) + " HAS Y = " + realText(12, 5, C.PYCY(s, j, k)) + " " +
                    trimmed(L.ULEN3) + " AT POINT " + num(k) + ", NOT MORE THAN AT POINT " + num(k - 1),
                "TABLE G, INPUT P-Y CURVES: THE DEFLECTIONS OF A CURVE MUST INCREASE FROM POINT TO POINT");
      return false;
    }
  }
  return true;
}

// The first soil layer of user p-y curves (type 5) that the pile reaches,
// or 0.  The node walk hands a layer to the pile once a node lies at or
// below its top; a layer whose top is at or below the tip holds at most
// the tip node, which takes no curve.
int userCurveLayerReached(const model::Job& job, int pile) {
  const auto& S = job.soil;
  const auto& P = job.piles;
  const double tip = P.XHEAD(pile) + job.props.PRLEN(P.PPROP(pile));
  for (int l = 1; l <= S.NLAYWK; ++l)
    if (S.LAYTYPE(l) == model::soiltype::USER_PY && tip > S.ZLTOP(l)) return l;
  return 0;
}

// A pile with a positive P-Y CURVE value under the user-curve option takes
// all its springs from that set; any other pile that reaches a soil layer
// of user p-y curves takes the set that the magnitude of its value names
// for the nodes of that layer.
bool userPyReferencesOk(model::Job& job, std::int32_t& status) {
  const auto& P = job.piles;
  const bool option = job.opt.IUSRPY == 1;
  const int sets = option ? job.curves.NPYSET : 0;
  std::array<bool, model::cap::NPYSET + 1> checked{};
  for (int p = 1; p <= P.NPILES; ++p) {
    const std::int32_t value = P.PPYCRV(p);
    std::int32_t s = 0;
    if (option && value > 0) {
      s = value;
      if (s > sets) {
        dataError(job, status, "PILE " + num(p) + " REFERS TO USER P-Y CURVE SET " + num(s),
                  "TABLE D, PILE GROUP: " + givenRows(sets, "USER P-Y CURVE SET", "USER P-Y CURVE SETS"));
        return false;
      }
    } else {
      const int layer = userCurveLayerReached(job, p);
      if (layer == 0) continue;
      s = model::userPySet(value);
      if (s < 1 || s > sets) {
        const std::string names = s == 0 ? "NAMES NO USER P-Y CURVE SET" : "REFERS TO USER P-Y CURVE SET " + num(s);
        dataError(job, status,
                  "PILE " + num(p) + " REACHES SOIL LAYER " + num(layer) + " OF USER P-Y CURVES AND " + names,
                  "TABLE D, PILE GROUP: " + givenRows(sets, "USER P-Y CURVE SET", "USER P-Y CURVE SETS"));
        return false;
      }
    }
    if (checked[static_cast<std::size_t>(s)]) continue;
    if (!userPySetOk(job, status, p, s)) return false;
    checked[static_cast<std::size_t>(s)] = true;
  }
  return true;
}

// ---------------------------------------------------------------------------
// TABLES H and I, pile-head curves.

// What differs between the axial and the torsional pile-head curves.
struct HeadCurveKind {
  std::string_view curve;      // "AXIAL" or "TORQUE"
  std::string_view column;     // the selector's column in TABLE D
  std::string_view table;      // the table for the messages
  std::string_view abscissa;   // the name of the abscissa
  std::string_view abscissae;  // and its plural
};

constexpr HeadCurveKind kAxial{"AXIAL", "L-S CURVE", "TABLE H, AXIAL LOAD VS DISPLACEMENT", "DISPLACEMENT",
                               "DISPLACEMENTS"};
constexpr HeadCurveKind kTorsion{"TORQUE", "T-R CURVE", "TABLE I, TORS. MOM. VS ANGLE ROT.", "ROTATION",
                                 "ROTATIONS"};

// The points of the curves of a user table listed as TABLE H and TABLE I
// list them: the abscissa first, no point number.
void echoHeadCurvePoints(model::Job& job, const model::HeadCurve& c) {
  auto& io = job.io;
  for (int i = 1; i <= c.points(); ++i) {
    PRTBLANK(io, kEcho, 10);
    PRTREAL(io, kEcho, 12, 5, c.x(i));
    PRTBLANK(io, kEcho, 9);
    PRTREAL(io, kEcho, 12, 5, c.value(i));
    PRTEOL(io, kEcho);
  }
}

void copyAxialCurves(model::Job& job) {
  if (job.opt.IUSRLS != 1) return;
  const auto& O = job.optin;
  auto& C = job.curves;
  C.NAXCRV = O.NLSIN;
  for (int j = 1; j <= O.NLSIN; ++j) {
    C.NAXPT(j) = O.LSNPIN(j);
    // A point is read as the load first and the displacement second.
    for (int i = 1; i <= O.LSNPIN(j); ++i) {
      C.AXLOAD(j, i) = O.LSQIN(j, i);
      C.AXDISP(j, i) = O.LSDIN(j, i);
    }
  }
}

void echoAxialCurves(model::Job& job) {
  auto& io = job.io;
  const auto& C = job.curves;
  const auto& L = job.lbl;
  io.write(kEcho, R"((///,5X,"* TABLE H *   AXIAL LOAD VS DISPLACEMENT "))");
  if (job.opt.IUSRLS != 1 || C.NAXCRV <= 0) return;
  io.write(kEcho, R"((/,5X,"USER DEFINED"," AXIAL LOAD-DISPLACEMENT CURVES"))");
  io.write(kEcho, R"((/,7X,"NUM OF CURVES",I3))", {C.NAXCRV});
  for (int j = 1; j <= C.NAXCRV; ++j) {
    io.write(kEcho, R"((/,8X,"CURVE",I3,10X,"NUM OF POINTS",I3,/))", {j, C.NAXPT(j)});
    io.write(kEcho, R"((7X,"DISPLACEMENT,",A3,7X,"AXIAL LOAD,",A3))", {sv(L.ULEN3), sv(L.UFORCE3)});
    echoHeadCurvePoints(job, model::axialCurve(C, j));
  }
}

void copyTorsionCurves(model::Job& job) {
  if (job.opt.IUSRTR != 1 || job.opt.KANALYS != 3) return;
  const auto& O = job.optin;
  auto& C = job.curves;
  C.NTQCRV = O.NTRIN;
  for (int j = 1; j <= O.NTRIN; ++j) {
    C.NTQPT(j) = O.TRNPIN(j);
    // A point is read as the torque first and the rotation second.
    for (int i = 1; i <= O.TRNPIN(j); ++i) {
      C.TQTOR(j, i) = O.TRTIN(j, i);
      C.TQROT(j, i) = O.TRRIN(j, i);
    }
  }
}

void echoTorsionCurves(model::Job& job) {
  auto& io = job.io;
  const auto& C = job.curves;
  const auto& L = job.lbl;
  io.write(kEcho, R"((///,5X,"* TABLE I *   TORS. MOM. VS ANGLE ROT. "))");
  if (job.opt.IUSRTR != 1 || C.NTQCRV <= 0) return;
  io.write(kEcho, R"((/,5X,"USER DEFINED TORQUE-ROTATION CURVE"))");
  io.write(kEcho, R"((/,7X,"NUM OF CURVES",I3))", {C.NTQCRV});
  for (int j = 1; j <= C.NTQCRV; ++j) {
    io.write(kEcho, R"((/,8X,"CURVE",I3,10X,"NUM OF POINTS",I3,/))", {j, C.NTQPT(j)});
    io.write(kEcho, R"((9X,"ROT. ANGLE,","Rad.",5X,"TORS.MOMEN,",A3,A1,A2))",
             {sv(L.UFORCE3), sv(L.UDASH), sv(L.ULEN2)});
    echoHeadCurvePoints(job, model::torsionCurve(C, j));
  }
}

// The pile-head response interpolates between two points of the curve,
// the first segment from point 2, so a curve needs two points with
// abscissae in increasing order.
bool userHeadCurveOk(model::Job& job, std::int32_t& status, const HeadCurveKind& kind, int pile, int c,
                     const model::HeadCurve& curve, std::string_view unit) {
  const std::string user = "PILE " + num(pile) + " USES USER " + std::string(kind.curve) + " CURVE " + num(c) + ", ";
  if (curve.points() < 2) {
    dataError(job, status, user + "WHICH HAS " + counted(curve.points(), "POINT"),
              std::string(kind.table) + ": A CURVE NEEDS AT LEAST 2 POINTS");
    return false;
  }
  for (int i = 2; i <= curve.points(); ++i) {
    if (curve.x(i) > curve.x(i - 1)) continue;
    dataError(job, status,
              user + "WHOSE POINT " + num(i) + " HAS " + std::string(kind.abscissa) + " " +
                  realText(12, 5, curve.x(i)) + " " + std::string(unit) + ", NOT MORE THAN POINT " + num(i - 1),
              std::string(kind.table) + ": THE " + std::string(kind.abscissae) +
                  " MUST INCREASE FROM POINT TO POINT");
    return false;
  }
  return true;
}

// A selector c > 0 names user curve c; 0 asks for the curve generated for
// the pile's property, and c < 0 names the generated curve of property -c.
// Curves are generated only with soil layers, and only for the properties
// of the piles whose selector is 0.
template <class Selector, class CurveOf>
bool headCurveSelectorsOk(model::Job& job, std::int32_t& status, const HeadCurveKind& kind, const Selector& selector,
                          int userCurves, CurveOf curveOf, std::string_view unit) {
  const auto& P = job.piles;
  const bool soil = job.fdn.NLAYIN > 0;
  const std::string noSoil = "TABLE D, PILE GROUP: WITHOUT SOIL LAYERS NO " + std::string(kind.curve) +
                             " CURVE IS GENERATED, A PILE NEEDS A USER CURVE";
  std::array<bool, model::cap::NLSCRV + 1> checked{};
  for (int p = 1; p <= P.NPILES; ++p) {
    const std::int32_t c = selector(p);
    if (c > 0) {
      if (c > userCurves) {
        dataError(job, status,
                  "PILE " + num(p) + " REFERS TO USER " + std::string(kind.curve) + " CURVE " + num(c),
                  "TABLE D, PILE GROUP: " + givenRows(userCurves, "USER " + std::string(kind.curve) + " CURVE",
                                                      "USER " + std::string(kind.curve) + " CURVES"));
        return false;
      }
      if (checked[static_cast<std::size_t>(c)]) continue;
      if (!userHeadCurveOk(job, status, kind, p, c, curveOf(c), unit)) return false;
      checked[static_cast<std::size_t>(c)] = true;
    } else if (c == 0) {
      if (soil) continue;
      dataError(job, status,
                "PILE " + num(p) + " HAS NO " + std::string(kind.curve) + " CURVE (" + std::string(kind.column) +
                    " = 0)",
                noSoil);
      return false;
    } else {
      // The property -c, negated in 64 bits: a selector of the job read
      // lies within -50 (model/input_bounds), any other never wraps.
      const std::int64_t q = -static_cast<std::int64_t>(c);
      bool generated = false;
      for (int r = 1; r <= P.NPILES && soil && !generated; ++r) generated = selector(r) == 0 && P.PPROP(r) == q;
      if (generated) continue;
      dataError(job, status,
                "PILE " + num(p) + " REFERS TO THE GENERATED " + std::string(kind.curve) +
                    " CURVE OF PILE PROPERTY " + num(q) + " (" + std::string(kind.column) + " = " + num(c) + ")",
                soil ? "TABLE D, PILE GROUP: NONE IS GENERATED, NO PILE OF PROPERTY " + num(q) + " HAS " +
                           std::string(kind.column) + " 0"
                     : noSoil);
      return false;
    }
  }
  return true;
}

bool axialSelectorsOk(model::Job& job, std::int32_t& status) {
  const auto& C = job.curves;
  const int curves = job.opt.IUSRLS == 1 ? C.NAXCRV : 0;
  return headCurveSelectorsOk(
      job, status, kAxial, [&](int p) { return job.piles.KAXCURV(p); }, curves,
      [&](int c) { return model::axialCurve(C, c); }, trimmed(job.lbl.ULEN3));
}

bool torsionSelectorsOk(model::Job& job, std::int32_t& status) {
  const auto& C = job.curves;
  const int curves = job.opt.IUSRTR == 1 ? C.NTQCRV : 0;
  return headCurveSelectorsOk(
      job, status, kTorsion, [&](int p) { return job.piles.KTQCURV(p); }, curves,
      [&](int c) { return model::torsionCurve(C, c); }, trimmed(job.lbl.URAD));
}

// ---------------------------------------------------------------------------
// TABLE J, moment-curvature sets.

void copyMomentCurvature(model::Job& job) {
  if (job.opt.IUSRMPHI != 1) return;
  const auto& O = job.optin;
  auto& C = job.curves;
  C.NMPSET = O.NMPIN;
  for (int s = 1; s <= O.NMPIN; ++s) {
    C.MPNC(s) = O.MPNCIN(s, 0);
    for (int j = 1; j <= O.MPNCIN(s, 0); ++j) {
      C.MPAXL(s, j) = O.MPMIN(s, j, 0);
      C.MPNP(s, j) = O.MPNCIN(s, j);
      for (int k = 1; k <= O.MPNCIN(s, j); ++k) {
        C.MPMOM(s, j, k) = O.MPMIN(s, j, k);
        C.MPCUR(s, j, k) = O.MPCIN(s, j, k);
      }
    }
  }
}

void echoMomentCurvature(model::Job& job) {
  if (job.opt.IUSRMPHI != 1) return;
  auto& io = job.io;
  const auto& C = job.curves;
  const auto& L = job.lbl;
  io.write(kEcho, R"((///,5X,"* TABLE J *   MOMENT CURVATURE SETS    "))");
  if (C.NMPSET <= 0) return;
  io.write(kEcho, R"((//,5X,"  USER DEFINED MOMENT CURVATURE"))");
  io.write(kEcho, R"((/,7X,"NUM OF SETS :",I3))", {C.NMPSET});
  for (int s = 1; s <= C.NMPSET; ++s) {
    io.write(kEcho, R"((//,7X,"CURVE SET",I3,10X,"NUM OF CURVES",I3,/))", {s, C.MPNC(s)});
    for (int j = 1; j <= C.MPNC(s); ++j) {
      io.write(kEcho, R"((/,8X,"CURVE",I3,6X,"        AXIAL LOAD ",3X,E10.3,A4,/))",
               {j, C.MPAXL(s, j), sv(L.UFORCE4)});
      io.write(kEcho, R"((12X,"POINT",9X,"MOMENT",13X,"CURVATURE",/,12X,"     ",8X,A4,"-",A2,13X,"RADIAN/",A2))",
               {sv(L.UFORCE4), sv(L.ULEN2), sv(L.ULEN2)});
      for (int k = 1; k <= C.MPNP(s, j); ++k) {
        PRTBLANK(io, kEcho, 10);
        PRTINT(io, kEcho, 5, k);
        PRTBLANK(io, kEcho, 11);
        PRTREAL(io, kEcho, 12, 5, C.MPMOM(s, j, k));
        PRTBLANK(io, kEcho, 9);
        PRTREAL(io, kEcho, 12, 5, C.MPCUR(s, j, k));
        PRTEOL(io, kEcho);
      }
    }
  }
}

// The nonlinear bending stiffness picks a curve of the set by the axial
// force and takes the secant of its moment at the node's curvature: the
// initial stiffness from point 2 at small curvatures, otherwise the
// interpolation between the two points that bracket the curvature.  A set
// needs a curve, a curve two points with increasing curvatures, the second
// above 0.
bool momentCurvatureSetOk(model::Job& job, std::int32_t& status, const std::string& user, int s) {
  const auto& C = job.curves;
  constexpr std::string_view kTable = "TABLE J, MOMENT CURVATURE SETS: ";
  if (C.MPNC(s) < 1) {
    dataError(job, status, user + "WHICH HAS " + counted(C.MPNC(s), "CURVE"),
              std::string(kTable) + "A SET NEEDS AT LEAST 1 CURVE");
    return false;
  }
  for (int j = 1; j <= C.MPNC(s); ++j) {
    const int points = C.MPNP(s, j);
    if (points < 2) {
      dataError(job, status, user + "WHOSE CURVE " + num(j) + " HAS " + counted(points, "POINT"),
                std::string(kTable) + "A CURVE NEEDS AT LEAST 2 POINTS");
      return false;
    }
    for (int k = 2; k <= points; ++k) {
      if (C.MPCUR(s, j, k) > C.MPCUR(s, j, k - 1)) continue;
      dataError(job, status,
                user + "WHOSE CURVE " + num(j) + " HAS CURVATURE " + realText(12, 5, C.MPCUR(s, j, k)) +
                    " AT POINT " + num(k) + ", NOT MORE THAN AT POINT " + num(k - 1),
                std::string(kTable) + "THE CURVATURES MUST INCREASE FROM POINT TO POINT");
      return false;
    }
    if (!(C.MPCUR(s, j, 2) > 0.0)) {
      dataError(job, status,
                user + "WHOSE CURVE " + num(j) + " HAS CURVATURE " + realText(12, 5, C.MPCUR(s, j, 2)) +
                    " AT POINT 2",
                std::string(kTable) + "POINT 2 GIVES THE INITIAL STIFFNESS, ITS CURVATURE MUST BE ABOVE 0");
      return false;
    }
  }
  return true;
}

// The sets that the sections of the piles' properties name, for the first
// bending axis and, in three dimensions, the second; a number below 1 names
// no set.
bool momentCurvatureReferencesOk(model::Job& job, std::int32_t& status) {
  if (job.opt.IUSRMPHI != 1) return true;
  const auto& P = job.piles;
  const auto& T = job.SECTAB;
  const bool threeD = job.opt.KANALYS == 3;
  const int sets = job.curves.NMPSET;
  std::array<bool, model::kPropRows + 1> used{};
  for (int p = 1; p <= P.NPILES; ++p) used[static_cast<std::size_t>(P.PPROP(p))] = true;
  std::array<bool, model::cap::NMPSET + 1> checked{};
  for (int q = 1; q <= job.fdn.NPROPIN; ++q) {
    if (!used[static_cast<std::size_t>(q)]) continue;
    for (int k = 1; k <= job.props.PRNSEC(q); ++k) {
      for (int axis = 1; axis <= (threeD ? 2 : 1); ++axis) {
        const std::int32_t s = axis == 1 ? T.SMPHIY(q, k) : T.SMPHIZ(q, k);
        if (s < 1) continue;
        const std::string section = "SECTION " + num(k) + " OF PILE PROPERTY " + num(q);
        const std::string column = !threeD ? "" : axis == 1 ? " (SET NLEIy)" : " (SET NLEIz)";
        if (s > sets) {
          dataError(job, status, section + " REFERS TO MOMENT-CURVATURE SET " + num(s) + column,
                    "TABLE E, PILE SECTIONS: " + givenRows(sets, "MOMENT-CURVATURE SET", "MOMENT-CURVATURE SETS"));
          return false;
        }
        if (checked[static_cast<std::size_t>(s)]) continue;
        if (!momentCurvatureSetOk(job, status, section + " USES MOMENT-CURVATURE SET " + num(s) + ", ", s))
          return false;
        checked[static_cast<std::size_t>(s)] = true;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// TABLE J1, reduction factors along depth, and TABLE J2, soil movement.

void echoDepthFactors(model::Job& job) {
  if (job.opt.IRFDEP != 1) return;
  auto& io = job.io;
  const auto& O = job.optin;
  io.write(kEcho, R"((///,5X,"* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  "))");
  if (O.NRFSET <= 0) return;
  io.write(kEcho, R"((/,7X,"NUM OF SETS :",I3))", {O.NRFSET});
  for (int s = 1; s <= O.NRFSET; ++s) {
    io.write(kEcho, R"((/,8X,"  SET",I3,10X,"NUM OF POINTS",I3,/))", {s, O.RFNPT(s)});
    io.write(kEcho, R"((12X,"     DEPTH,",A2,10X,"P-FACTOR   ",10X,"Y-FACTOR   "))", {sv(job.lbl.UOLEN2)});
    for (int i = 1; i <= O.RFNPT(s); ++i) {
      PRTBLANK(io, kEcho, 11);
      PRTREAL(io, kEcho, 12, 5, UNLEN(job, O.RFDEP(s, i)));
      PRTBLANK(io, kEcho, 9);
      PRTREAL(io, kEcho, 12, 5, O.RFPF(s, i));
      PRTBLANK(io, kEcho, 9);
      PRTREAL(io, kEcho, 12, 5, O.RFYF(s, i));
      PRTEOL(io, kEcho);
    }
  }
}

// The p-y curves take the factors of a pile's set when the option is on and
// the set number is positive; the depth rule reads the first and the last
// point of the set.
bool depthFactorReferencesOk(model::Job& job, std::int32_t& status) {
  if (job.opt.IRFDEP != 1) return true;
  const auto& P = job.piles;
  const auto& O = job.optin;
  for (int p = 1; p <= P.NPILES; ++p) {
    const std::int32_t s = P.PRFSET(p);
    if (s <= 0) continue;
    if (s > O.NRFSET) {
      dataError(job, status, "PILE " + num(p) + " REFERS TO REDUCTION-FACTOR SET " + num(s),
                "TABLE D, PILE GROUP: " + givenRows(O.NRFSET, "REDUCTION-FACTOR SET", "REDUCTION-FACTOR SETS"));
      return false;
    }
    if (O.RFNPT(s) >= 1) continue;
    dataError(job, status, "PILE " + num(p) + " USES REDUCTION-FACTOR SET " + num(s) + ", WHICH HAS NO POINTS",
              "TABLE J1, REDUCTION FACTORS ALONG DEPTH: A SET NEEDS AT LEAST 1 POINT");
    return false;
  }
  return true;
}

void echoSoilMovement(model::Job& job) {
  if (job.opt.ISOILMOV != 1) return;
  auto& io = job.io;
  const auto& O = job.optin;
  const auto& L = job.lbl;
  const bool threeD = job.opt.KANALYS == 3;
  io.write(kEcho, R"((///,5X,"* TABLE J2 *  SOIL MOVEMENT DATA       "))");
  if (threeD)
    io.write(kEcho,
             R"((12X,"POINT",9X,"DEPTH",13X,"MOVE Y-DIR",13X,"MOVE Z-DIR",/,12X,"     ",9X,2X,A2,18X,A2,18X,A2))",
             {sv(L.UOLEN2), sv(L.ULEN2), sv(L.ULEN2)});
  else
    io.write(kEcho, R"((12X,"POINT",9X,"DEPTH",13X,"MOVE Y-DIR",/,12X,"     ",9X,2X,A2,18X,A2))",
             {sv(L.UOLEN2), sv(L.ULEN2)});
  for (int i = 1; i <= O.NSMOV; ++i) {
    PRTBLANK(io, kEcho, 10);
    PRTINT(io, kEcho, 5, i);
    PRTBLANK(io, kEcho, 11);
    PRTREAL(io, kEcho, 12, 5, UNLEN(job, O.SMDEP(i)));
    PRTBLANK(io, kEcho, 9);
    PRTREAL(io, kEcho, 12, 5, O.SMOVY(i));
    if (threeD) {
      PRTBLANK(io, kEcho, 9);
      PRTREAL(io, kEcho, 12, 5, O.SMOVZ(i));
    }
    PRTEOL(io, kEcho);
  }
}

// The movement at a node is interpolated between two points of the table,
// searched from the second one on: a single point leaves the search
// without a second point to stop at.
bool soilMovementOk(model::Job& job, std::int32_t& status) {
  if (job.opt.ISOILMOV != 1 || job.optin.NSMOV != 1) return true;
  dataError(job, status, "SOIL MOVEMENT IS GIVEN AT 1 POINT",
            "TABLE J2, SOIL MOVEMENT DATA: GIVE AT LEAST 2 POINTS, OR NONE");
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Generated pile-head curves.

namespace {

constexpr int kPlot = unit::PLOTFILE;
constexpr int kBranch = 9;  // points of a generated branch
constexpr int kMiddle = kBranch + 1;

// The load-transfer model of a generated curve spreads the side friction
// over the shaft's perimeter and scales movements by its diameter (for the
// torque, its radius), and the axial curve shortens every segment by its
// force over E*A: without a diameter or an axial stiffness the curves
// divide by zero.
bool shaftDiameterOk(model::Job& job, std::int32_t& status, int q, std::string_view table) {
  const double D = job.SECTAB.SDTOP(q, 1);
  if (D > 0.0) return true;
  dataError(job, status,
            "SECTION 1 OF PILE PROPERTY " + num(q) + " HAS DIAMETER " + trimmed(report::prtRealField(12, 4, D)) + " " +
                trimmed(job.lbl.ULEN3) + " AT THE TOP",
            std::string(table) + ": THE SIDE FRICTION OF THE CURVE GENERATED FOR PILE PROPERTY " + num(q) +
                " ACTS ON ITS SHAFT, WHOSE DIAMETER MUST BE GREATER THAN 0");
  return false;
}

constexpr std::string_view kGeneratedAxial = "TABLE H, GENERATED AXIAL CURVES";
constexpr std::string_view kGeneratedTorsion = "TABLE I, GENERATED TORQUE-ROTATION CURVES";

bool axialDataOk(model::Job& job, std::int32_t& status, int q) {
  if (!shaftDiameterOk(job, status, q, kGeneratedAxial)) return false;
  const auto& T = job.SECTAB;
  for (int s = 1; s <= job.props.PRNSEC(q); ++s) {
    for (const bool top : {true, false}) {
      const double EA = (top ? T.SATOP(q, s) : T.SABOT(q, s)) * T.SEMOD(q, s);
      if (EA > 0.0) continue;
      dataError(job, status,
                "SECTION " + num(s) + " OF PILE PROPERTY " + num(q) + " HAS AXIAL STIFFNESS E*A = " +
                    trimmed(report::prtRealField(12, 4, EA)) + " AT THE " + (top ? "TOP" : "BOTTOM"),
                std::string(kGeneratedAxial) + ": EVERY SEGMENT OF PILE PROPERTY " + num(q) +
                    " SHORTENS BY ITS FORCE OVER E*A, WHICH MUST BE GREATER THAN 0");
      return false;
    }
  }
  return true;
}

bool torsionDataOk(model::Job& job, std::int32_t& status, int q) {
  return shaftDiameterOk(job, status, q, kGeneratedTorsion);
}

// What differs between the generated axial and torsional curves.
struct GeneratedKind {
  platform::Layout echoTitle;
  platform::Layout plotTitle;
  Table<std::int32_t, model::cap::NPROP> model::CurveTables::*generated;
  Table<std::int32_t, model::cap::NPROP> model::CurveTables::*points;
  model::HeadCurve (*curve)(const model::CurveTables&, std::int32_t);
};

void echoColumnHeading(model::Job& job, bool axial) {
  const auto& L = job.lbl;
  if (axial)
    job.io.write(kEcho, R"((7X,"DISPLACEMENT,",A3,7X,"AXIAL LOAD,",A3))", {sv(L.ULEN3), sv(L.UFORCE3)});
  else
    job.io.write(kEcho, R"((9X,"ROT. ANGLE,","Rad.",5X,"TORS.MOMEN,",A3,A1,A2))",
                 {sv(L.UFORCE3), sv(L.UDASH), sv(L.ULEN2)});
}

// The generated curves within TABLE H or I of the echo, and in the plot
// file with a running number, the load (torque) before the displacement
// (rotation).
void listGenerated(model::Job& job, const GeneratedKind& kind, bool axial, int curves) {
  auto& io = job.io;
  const auto& C = job.curves;
  io.write(kEcho, kind.echoTitle);
  io.write(kEcho, R"((/,7X,"NUM OF CURVES",I3))", {curves});
  io.write(kPlot, kind.plotTitle);
  io.write(kPlot, "(5X,I5)", {curves});
  int running = 0;
  for (int q = 1; q <= job.fdn.NPROPIN; ++q) {
    if ((C.*kind.generated)(q) != 1) continue;
    const model::HeadCurve c = kind.curve(C, -q);
    io.write(kEcho, R"((/,8X,"CURVE",I3,10X,"NUM OF POINTS",I3,/))", {q, c.points()});
    echoColumnHeading(job, axial);
    echoHeadCurvePoints(job, c);
    io.write(kPlot, "(5X,3I5)", {++running, q, c.points()});
    for (int i = 1; i <= c.points(); ++i) {
      PRTBLANK(io, kPlot, 10);
      PRTINT(io, kPlot, 5, i);
      PRTBLANK(io, kPlot, 11);
      PRTREAL(io, kPlot, 15, 8, c.value(i));
      PRTBLANK(io, kPlot, 9);
      PRTREAL(io, kPlot, 15, 8, c.x(i));
      PRTEOL(io, kPlot);
    }
  }
}

// Turns the selectors of 0 into the generated curve of the pile's property
// and marks the properties; false when no pile asks for a generated curve
// or the job has no soil layers.
bool selectGenerated(model::Job& job, Table<std::int32_t, model::kPileSlots>& selector,
                     Table<std::int32_t, model::cap::NPROP>& generated) {
  const auto& P = job.piles;
  if (job.fdn.NLAYIN <= 0) return false;
  bool any = false;
  for (int p = 1; p <= P.NPILES; ++p) any = any || selector(p) == 0;
  if (!any) return false;
  for (int q = 1; q <= job.fdn.NPROPIN; ++q) generated(q) = 0;
  for (int p = 1; p <= P.NPILES; ++p) {
    if (selector(p) != 0) continue;
    selector(p) = -P.PPROP(p);
    generated(P.PPROP(p)) = 1;
  }
  return true;
}

// The pile that places property q's curve in the soil: the first whose
// selector names that curve, or pile 1.
int placingPile(const model::Job& job, const Table<std::int32_t, model::kPileSlots>& selector, int q) {
  for (int p = 1; p <= job.piles.NPILES; ++p)
    if (selector(p) == -q) return p;
  return 1;
}

// Files the two branches of a curve: the uplift (negative) branch negated
// and reversed, the origin, the compression (positive) branch.
void fileBranch(model::HeadCurveTable& x, model::HeadCurveTable& value, int q, int mode, int n,
                const pile::BranchPoints& movements, const pile::BranchPoints& loads) {
  for (int i = 1; i <= n; ++i) {
    if (mode == 1) {
      x(q, i) = -movements(n + 1 - i);
      value(q, i) = -loads(n + 1 - i);
    } else {
      x(q, n + 1 + i) = movements(i);
      value(q, n + 1 + i) = loads(i);
    }
  }
}

}  // namespace

void generateAxialCurves(model::Job& job, std::int32_t& status) {
  auto& C = job.curves;
  if (!selectGenerated(job, job.piles.KAXCURV, C.KAXGEN)) return;
  C.NAXTDG = 2 * kBranch + 1;
  int curves = 0;
  for (int q = 1; q <= job.fdn.NPROPIN; ++q) {
    if (C.KAXGEN(q) != 1) continue;
    ++curves;
    if (!axialDataOk(job, status, q)) return;
    C.AXTOPDG(q, kMiddle) = 0.0;
    C.AXTIPDG(q, kMiddle) = 0.0;
    const int pile = placingPile(job, job.piles.KAXCURV, q);
    int n = 0;
    for (int mode = 1; mode <= 2; ++mode) {
      pile::BranchPoints loads, movements;
      status = pile::LSCURVE(job, q, mode, pile, n, loads, movements);
      if (status != 0) return;
      fileBranch(C.AXDISPG, C.AXLOADG, q, mode, n, movements, loads);
    }
    C.NAXPTG(q) = 2 * n + 1;
    C.AXDISPG(q, n + 1) = 0.0;
    C.AXLOADG(q, n + 1) = 0.0;
  }
  const GeneratedKind kind{R"((/,5X,"AXIAL LOAD-DISPLACEMENT CURVES"," GENERATED INTERNALLY "))",
                           R"((5X,"* AXIAL LOAD-DISPLACEMENT CURVES *"))", &model::CurveTables::KAXGEN,
                           &model::CurveTables::NAXPTG, &model::axialCurve};
  listGenerated(job, kind, true, curves);
}

void generateTorsionCurves(model::Job& job, std::int32_t& status) {
  auto& C = job.curves;
  if (!selectGenerated(job, job.piles.KTQCURV, C.KTQGEN)) return;
  int curves = 0;
  for (int q = 1; q <= job.fdn.NPROPIN; ++q) {
    if (C.KTQGEN(q) != 1) continue;
    ++curves;
    if (!torsionDataOk(job, status, q)) return;
    const int pile = placingPile(job, job.piles.KTQCURV, q);
    int n = 0;
    for (int mode = 1; mode <= 2; ++mode) {
      pile::BranchPoints torques, rotations;
      job.io.flush(unit::RUNFILE);
      status = pile::TRCURVE(job, q, mode, pile, n, torques, rotations);
      if (status != 0) return;
      fileBranch(C.TQROTG, C.TQTORG, q, mode, n, rotations, torques);
    }
    C.NTQPTG(q) = 2 * n + 1;
    C.TQROTG(q, n + 1) = 0.0;
    C.TQTORG(q, n + 1) = 0.0;
  }
  const GeneratedKind kind{R"((/,5X,"TORQUE-ROTATION CURVES"," GENERATED INTERNALLY "))",
                           R"((5X,"* TORQUE-ROTATION CURVES *"))", &model::CurveTables::KTQGEN,
                           &model::CurveTables::NTQPTG, &model::torsionCurve};
  listGenerated(job, kind, false, curves);
}

void echoCurvesAndFactors(model::Job& job, std::int32_t& status) {
  echoPrintRequests(job);
  if (!printRequestsOk(job, status)) return;

  copyUserPyCurves(job);
  echoUserPyCurves(job);
  if (!userPyReferencesOk(job, status)) return;

  copyAxialCurves(job);
  echoAxialCurves(job);
  if (!axialSelectorsOk(job, status)) return;
  generateAxialCurves(job, status);
  if (status != 0) return;

  if (job.opt.KANALYS == 3) {
    copyTorsionCurves(job);
    echoTorsionCurves(job);
    if (!torsionSelectorsOk(job, status)) return;
    generateTorsionCurves(job, status);
    if (status != 0) return;
  }

  copyMomentCurvature(job);
  echoMomentCurvature(job);
  if (!momentCurvatureReferencesOk(job, status)) return;

  echoDepthFactors(job);
  if (!depthFactorReferencesOk(job, status)) return;

  echoSoilMovement(job);
  soilMovementOk(job, status);
}

}  // namespace quorl::echo
