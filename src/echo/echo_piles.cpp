// TABLE D and the per-pile arrays.
//
// The rows of the pile-group table become the per-pile arrays that the whole
// analysis reads: pile i in slot i, and slot NPILES+1 for an embedded cap
// treated as a virtual pile.  The cap reference values CAPREF are derived
// here, and the pile angles are turned into radians once the echo has
// printed them in degrees.  The row number is the pile number; the echo
// calls it "GROUP".
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "model/data_error.hpp"
#include "echo/echo.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/units.hpp"

namespace quorl::echo {
namespace {

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;
using report::UNLEN;

constexpr double kPi = std::numbers::pi;
constexpr int kEcho = unit::ECHOFILE;

// The reader refuses connection codes other than 1, 2 and 3.
std::string_view connectionText(std::int32_t code) { return code == 1 ? "PIN" : code == 2 ? "FIX" : "RES"; }

// The property number addresses the rows of the property and section
// tables; a number outside them would give the pile no length and no
// sections.
bool propertyOk(model::Job& job, std::int32_t& status, int pile, std::int32_t prop) {
  const std::int32_t n = job.fdn.NPROPIN;
  if (prop >= 1 && prop <= n) return true;
  const std::string given = n == 0   ? "THE JOB HAS NO PILE PROPERTIES"
                            : n == 1 ? "ONLY PILE PROPERTY 1 IS GIVEN"
                                     : "ONLY PILE PROPERTIES 1 TO " + std::to_string(n) + " ARE GIVEN";
  dataError(job, status, "PILE " + std::to_string(pile) + " REFERS TO PILE PROPERTY " + std::to_string(prop),
            "TABLE D, PILE GROUP: " + given);
  return false;
}

// CAPREF and the slot of the cap, common to both analysis types: the cap
// top lies CAPTHK above the highest pile head (X positive downward).
void fillCapSlot(model::Job& job, double minHeadX, double capWidth) {
  auto& P = job.piles;
  const int c = P.NPILES + 1;
  P.CAPREF(1) = minHeadX - job.capin.CAPTHK;
  P.CAPREF(2) = job.capin.CAPTHK;
  P.CAPREF(3) = capWidth;
  P.XPILE(c) = P.CAPREF(1);
  P.XHEAD(c) = P.CAPREF(1);
  P.YPILE(c) = 0.0;
  P.PALPHA(c) = 0.0;
  P.PGROUND(c) = job.fdn.LAYVAL(1, 0) - P.CAPREF(1);
  P.PNPILE(c) = 1.0;
}

void pileGroup3D(model::Job& job, std::int32_t& status) {
  auto& io = job.io;
  auto& P = job.piles;
  const auto& F = job.fdn;
  const auto& L = job.lbl;
  const bool axialFactor = job.opt.IFAXOPT != 0;

  if (axialFactor)
    io.write(kEcho,
             R"((/,3X,"  GROUP  CONNECTY   CONNECTZ   PILE PROP "," P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET "," FACT.AX.LD"))");
  else
    io.write(kEcho,
             R"((/,3X,"  GROUP  CONNECTY   CONNECTZ   PILE PROP "," P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET "))");

  P.NPILES = F.NGRP3D;
  double minHeadX = 0.0;
  for (int i = 1; i <= P.NPILES; ++i) {
    if (!propertyOk(job, status, i, F.GRP3DI(i, 3))) return;
    P.PCONY(i) = F.GRP3DI(i, 1);
    P.PCONZ(i) = F.GRP3DI(i, 2);
    P.PPROP(i) = F.GRP3DI(i, 3);
    P.PPYCRV(i) = F.GRP3DI(i, 4);
    P.KAXCURV(i) = F.GRP3DI(i, 5);
    P.KTQCURV(i) = F.GRP3DI(i, 6);
    P.PRFSET(i) = F.GRP3DI(i, 7);
    P.PSPRY(i) = F.GRP3DA(i, 1);
    P.PSPRZ(i) = F.GRP3DA(i, 2);
    P.PFAC(i) = F.GRP3DA(i, 3);
    P.PFACY(i) = F.GRP3DA(i, 3);
    P.YFAC(i) = F.GRP3DA(i, 4);
    P.YFACY(i) = F.GRP3DA(i, 4);
    P.PFACZ(i) = F.GRP3DA(i, 5);
    P.YFACZ(i) = F.GRP3DA(i, 6);
    P.PFAXL(i) = F.GRP3DA(i, 7);
    P.XPILE(i) = F.GRP3DB(i, 1);
    P.YPILE(i) = F.GRP3DB(i, 2);
    P.ZPILE(i) = F.GRP3DB(i, 3);
    P.PALPHA(i) = F.GRP3DB(i, 4);  // degrees until the echo has printed them
    P.PBETA(i) = F.GRP3DB(i, 5);
    P.PGROUND(i) = F.GRP3DB(i, 6);
    P.PNPILE(i) = 1.0;
    P.XHEAD(i) = P.XPILE(i);
    if (i == 1 || P.XPILE(i) < minHeadX) minHeadX = P.XPILE(i);
  }

  // The three-dimensional analysis takes the plan diagonal as the cap width.
  fillCapSlot(job, minHeadX, job.capin.CAPDIAG);
  const int c = P.NPILES + 1;
  P.ZPILE(c) = 0.0;
  P.PGAMMA(c) = 0.0;
  P.PBETA(c) = kPi / 2.0;
  job.con.PI = kPi;

  for (int i = 1; i <= P.NPILES; ++i) {
    const std::string_view cy = connectionText(P.PCONY(i));
    const std::string_view cz = connectionText(P.PCONZ(i));
    if (axialFactor)
      io.write(kEcho, "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,F10.4)",
               {i, cy, cz, P.PPROP(i), P.PPYCRV(i), P.KAXCURV(i), P.KTQCURV(i), P.PRFSET(i), P.PFAXL(i)});
    else
      io.write(kEcho, "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,I5)",
               {i, cy, cz, P.PPROP(i), P.PPYCRV(i), P.KAXCURV(i), P.KTQCURV(i), P.PRFSET(i)});
  }

  io.write(kEcho,
           R"((/,5X,"GROUP",1X,2X,"CorX,",A2,4X,"CorY,",A2,4X,"CorZ,",A2,1X," ALPHA,",A3,1X,"  BETA,",A3,2X,"GROUND,",A2,1X,"SPy,",A3,A1,A2,1X,"SPz,",A3,A1,A2))",
           {std::string_view(L.UOLEN2), std::string_view(L.UOLEN2), std::string_view(L.UOLEN2),
            std::string_view(L.UDEG), std::string_view(L.UDEG), std::string_view(L.UOLEN2),
            std::string_view(L.UFORCE3), std::string_view(L.UDASH), std::string_view(L.ULEN2),
            std::string_view(L.UFORCE3), std::string_view(L.UDASH), std::string_view(L.ULEN2)});
  for (int i = 1; i <= P.NPILES; ++i) {
    PRTBLANK(io, kEcho, 4);
    PRTINT(io, kEcho, 4, i);
    PRTBLANK(io, kEcho, 1);
    for (const double v : {UNLEN(job, P.XPILE(i)), UNLEN(job, P.YPILE(i)), UNLEN(job, P.ZPILE(i)), P.PALPHA(i),
                           P.PBETA(i), UNLEN(job, P.PGROUND(i)), P.PSPRY(i), P.PSPRZ(i)}) {
      PRTBLANK(io, kEcho, 1);
      PRTREAL(io, kEcho, 10, 3, v);
    }
    PRTEOL(io, kEcho);
  }

  for (int i = 1; i <= P.NPILES; ++i) {
    P.PALPHA(i) = (P.PALPHA(i) * kPi) / 180.0;
    P.PBETA(i) = (P.PBETA(i) * kPi) / 180.0;
    P.PGAMMA(i) = 0.0;
  }
  if (P.NPILES > 0) job.con.PI = kPi;
}

void pileGroup2D(model::Job& job, std::int32_t& status) {
  auto& io = job.io;
  auto& P = job.piles;
  const auto& F = job.fdn;
  const auto& L = job.lbl;
  const bool axialFactor = job.opt.IFAXOPT != 0;

  if (axialFactor)
    io.write(kEcho,
             R"((/,7X,"GROUP   CONNECT   NO OF PILE   PILE PROP ","   P-Y CURVE    L-S CURVE    R-F-L SET   ","FACT. AXIAL LOAD"))");
  else
    io.write(kEcho,
             R"((/,7X,"GROUP   CONNECT   NO OF PILE   PILE PROP ","   P-Y CURVE    L-S CURVE    R-F-L SET"))");

  P.NPILES = F.NGRP2D;
  double minHeadX = 0.0;
  for (int i = 1; i <= P.NPILES; ++i) {
    if (!propertyOk(job, status, i, F.GRP2DI(i, 3))) return;
    P.PCONY(i) = F.GRP2DI(i, 1);
    P.PNPILE(i) = static_cast<double>(F.GRP2DI(i, 2));
    P.PPROP(i) = F.GRP2DI(i, 3);
    P.PPYCRV(i) = F.GRP2DI(i, 4);
    P.KAXCURV(i) = F.GRP2DI(i, 5);
    P.PRFSET(i) = F.GRP2DI(i, 6);
    P.PSPRY(i) = F.GRP2DA(i, 1);
    P.PSPACE(i) = F.GRP2DA(i, 2);
    P.PFAC(i) = F.GRP2DA(i, 3);
    P.YFAC(i) = F.GRP2DA(i, 4);
    P.PFAXL(i) = F.GRP2DA(i, 5);
    P.XPILE(i) = F.GRP2DB(i, 1);
    P.YPILE(i) = F.GRP2DB(i, 2);
    P.PALPHA(i) = F.GRP2DB(i, 3);  // the batter in degrees until its row is printed
    P.PGROUND(i) = F.GRP2DB(i, 4);
    if (i == 1 || P.XPILE(i) < minHeadX) minHeadX = P.XPILE(i);
  }

  fillCapSlot(job, minHeadX, job.capin.CAPWID);

  for (int i = 1; i <= P.NPILES; ++i) {
    const std::string_view conn = connectionText(P.PCONY(i));
    const auto count = static_cast<std::int32_t>(P.PNPILE(i));
    if (axialFactor)
      io.write(kEcho, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,8X,I5,8X,I5,6X,F10.4)",
               {i, conn, count, P.PPROP(i), P.PPYCRV(i), P.KAXCURV(i), P.PRFSET(i), P.PFAXL(i)});
    else
      io.write(kEcho, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,8X,I5,8X,I5)",
               {i, conn, count, P.PPROP(i), P.PPYCRV(i), P.KAXCURV(i), P.PRFSET(i)});
  }

  io.write(kEcho,
           R"((/,7X,"GROUP",5X,"VERT,",A2,7X,"HOR,",A2,4X,"SLOPE,",A2,A1,A2,3X,"GROUND,",A2,2X,"SPRING,",A3,A1,A2,2X,"SPACING,",A2))",
           {std::string_view(L.UOLEN2), std::string_view(L.UOLEN2), std::string_view(L.ULEN2),
            std::string_view(L.USLASH), std::string_view(L.ULEN2), std::string_view(L.UOLEN2),
            std::string_view(L.UFORCE3), std::string_view(L.UDASH), std::string_view(L.ULEN2),
            std::string_view(L.UOLEN2)});

  for (int i = 1; i <= P.NPILES; ++i) {
    P.XHEAD(i) = P.XPILE(i);
    P.YHEAD(i) = P.YPILE(i);
  }

  // The batter is printed as a ratio, the tangent of its angle.
  for (int i = 1; i <= P.NPILES; ++i) {
    P.PALPHA(i) = (P.PALPHA(i) * kPi) / 180.0;
    job.con.PI = kPi;
    P.PANGLE(i) = P.PALPHA(i);
    PRTBLANK(io, kEcho, 5);
    PRTINT(io, kEcho, 5, i);
    PRTBLANK(io, kEcho, 3);
    for (const double v : {UNLEN(job, P.XHEAD(i)), UNLEN(job, P.YHEAD(i)), std::tan(P.PALPHA(i)),
                           UNLEN(job, P.PGROUND(i)), P.PSPRY(i), UNLEN(job, P.PSPACE(i))})
      PRTREAL(io, kEcho, 13, 5, v);
    PRTEOL(io, kEcho);
  }
}

}  // namespace

void echoPileGroup(model::Job& job, std::int32_t& status) {
  job.io.write(kEcho, R"((/,/,/,5X,"* TABLE D *   ARRANGEMENT OF PILE GROUPS"))");
  if (job.opt.KANALYS == 3)
    pileGroup3D(job, status);
  else
    pileGroup2D(job, status);
}

}  // namespace quorl::echo
