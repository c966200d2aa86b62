/*
 * Writes the job's input back to the echo file, table by table, and sets a few derived values on
 * the way. ECHOINP fixes the order: the opening and the cap options, which report no status, then
 * loads, pile group, properties, soil, curves and group factors, each of which can end the
 * sequence through status. The node tables are prepared last, once all these steps have succeeded.
 */
#include <cmath>

#include "echo/echo.hpp"
#include "echo/echo_curves.hpp"
#include "model/unit_table.hpp"
#include "pile/nodes.hpp"
#include "report/units.hpp"
#include "report/words.hpp"

namespace quorl::echo {

void echoOpening(model::Job& job) {
  auto& io = job.io;
  const auto& o = job.opt;
  io.write(unit::ECHOFILE, "(/,/)");
  io.write(unit::ECHOFILE, R"((/,/,/,16X,"*****",5X,"INPUT INFORMATION",5X,"*****"))");
  const report::Words20A4 words(job.title.TITLE);
  io.write(unit::ECHOFILE, "(/,/,5X,20A4)", words.items());
  io.write(unit::ECHOFILE, R"((/,5X,"ANALYSIS TYPE = ",I1,"D ANALYSIS",5X))", {o.KANALYS});
  const std::string_view system = o.IUNITS == 1 ? "ENGL" : o.IUNITS == 2 ? "METR" : o.IUNITS == 3 ? "OPEN" : "????";
  io.write(unit::ECHOFILE, R"((/,5X,"UNITS SYSTEM  = ",A4))", {system});
}

void echoCapOptions(model::Job& job) {
  auto& io = job.io;
  auto& c = job.capin;
  const auto& L = job.lbl;
  const int ICAPOPT = job.opt.ICAPOPT;
  // Dimensions given with ICAPOPT 0 still print, followed by the note that they are not
  // considered: a length of 5 alone is enough. With no option and a zero sum the block is skipped,
  // but CAPDIAG is set after it in either case, to 5 for a cap of 3 by 4.
  if (ICAPOPT >= 1 || c.CAPLEN + c.CAPWID + c.CAPTHK > static_cast<double>(1e-10f)) {
    io.write(unit::ECHOFILE, R"((/,/,/,5X,"* TABLE B *  PILE CAP OPTIONS"))");
    io.write(unit::ECHOFILE,
             R"((/,5X,"LENGTH,YY    ( ",A2," ) = ",1P,G12.4,"   ",/,5X,"WIDTH, ZZ    ( ",A2," ) = ",G12.4,"   ",/,5X,"THICKNESS,XX ( ",A2," ) = ",G12.4))",
             {std::string_view(L.UOLEN2), report::UNLEN(job, c.CAPLEN), std::string_view(L.UOLEN2),
              report::UNLEN(job, c.CAPWID), std::string_view(L.UOLEN2), report::UNLEN(job, c.CAPTHK)});
    if (ICAPOPT <= 0) {
      io.write(unit::ECHOFILE,
               R"((/,5X,"* PILE CAP DIMENSIONS ARE NOT CONSIDERED",/,5X,"  FOR THE PILE GROUP ANALYSIS ",/))");
    } else {
      io.write(unit::ECHOFILE,
               R"((/,5X,"* PILE CAP IS EMBEDDED AND PASSIVE EARTH",/,5X,"  RESISTANCE IN FRONT OF PILE CAP WILL ","BE CONSIDERED",/))");
      // Option 1, or one above 2, ends with the passive resistance note; only 2 goes on to list a
      // method and a soil model.
      if (ICAPOPT == 2) {
        if (c.ICAPSPR == 0) {
          io.write(unit::ECHOFILE, R"((5X,"- USING EQUIVALENT LATERAL LOAD"))");
        } else {
          io.write(unit::ECHOFILE, R"((5X,"- USING EQUIVALENT LATERAL SPRING"))");
          io.write(unit::ECHOFILE, R"((5X,"  INCREMENTS = ",I5))", {c.NCAPINC});
        }
        if (c.ICAPMOD == 0) {
          io.write(unit::ECHOFILE, R"((5X,"- USE SOIL MODEL FROM SOIL DATA"))");
        } else if (c.ICAPMOD == 1) {
          io.write(unit::ECHOFILE, R"((5X,"- USE FHD MODEL BASED ON SOIL ","PARAMETERS"))");
        } else {
          io.write(unit::ECHOFILE, R"((5X,"- USE FHD MODEL, PARAMETERS:    "))");
          // CAPFHD prints as stored, without UNLEN, so its labels come from UFORCE3 and ULEN2 and
          // not from UOLEN2 as for the cap dimensions.
          io.write(unit::ECHOFILE,
                   R"((5X,"  K50    (",A3,"/",A2,"/",A2,") = ",1P,G12.4,"   ",/,5X,"  F ULT  (",A3,"/",A2,")    = ",G12.4,"   ",/,5X,"  Y MAX  (",A2,")        = ",G12.4))",
                   {std::string_view(L.UFORCE3), std::string_view(L.ULEN2), std::string_view(L.ULEN2), c.CAPFHD(1),
                    std::string_view(L.UFORCE3), std::string_view(L.ULEN2), c.CAPFHD(2), std::string_view(L.ULEN2),
                    c.CAPFHD(3)});
        }
      }
    }
  }
  // A three-dimensional analysis takes the plan diagonal as the cap width;
  // the width as read stays in CAPWID.
  c.CAPDIAG = std::sqrt(c.CAPWID * c.CAPWID + c.CAPLEN * c.CAPLEN);
  io.write(unit::ECHOFILE, R"((/,/,/,5X,"* TABLE C *  LOAD AND CONTROL PARAMETERS"))");
}

void echoCurveTables(model::Job& job, std::int32_t& status) { echoCurvesAndFactors(job, status); }

void ECHOINP(model::Job& job, std::int32_t& status) {
  job.title.TITLE0 = "END ";
  echoOpening(job);
  echoCapOptions(job);
  echoLoads(job, status);
  // The first nonzero status ends the echo, so no later step runs on tables that a failed one left
  // incomplete.
  if (status != 0) return;
  echoPileGroup(job, status);
  if (status != 0) return;
  echoProperties(job, status);
  if (status != 0) return;
  echoSoilData(job, status);
  if (status != 0) return;
  echoCurveTables(job, status);
  if (status != 0) return;
  echoGroupFactors(job, status);
  if (status != 0) return;
  // Node spacings and the top of the layer below the last, which the node
  // generation reads inside the parallel pile loops, are stored here once.
  pile::prepareNodeTables(job);
}

}  // namespace quorl::echo
