// TABLE K: the multipliers for closely spaced piles.
//
// The option IGRPRED decides where the multipliers come from: 0 the values
// of TABLE D unchanged (no table), 1 estimated for movement in the
// direction of the load of load case 1, 2 the values of TABLE D listed per
// direction, 3 estimated for the movement direction GRPDIR of the input.
// In three dimensions the estimate is made along Y and along Z, and the two
// directional sets are combined into the multipliers PFAC and YFAC with
// which the analysis starts; PFACY and YFACY keep the Y estimate.
#include <cmath>
#include <string_view>

#include "echo/echo.hpp"
#include "loads/loads.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/units.hpp"
#include "soil/group_factors.hpp"

namespace quorl::echo {
namespace {

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;

constexpr int kEcho = unit::ECHOFILE;

std::string_view mark(double sense) { return sense < 0.0 ? "(-)" : "(+)"; }

// A component for the direction of movement: its magnitude, NaN as 0.
double magnitude(double c) { return std::isnan(c) ? 0.0 : std::fabs(c); }

void title(model::Job& job) { job.io.write(kEcho, R"((/,/,/,5X,"* TABLE K *   REDUCTION FACTORS        "))"); }

void diameterLine(model::Job& job, double diameter, std::string_view label) {
  job.io.write(kEcho, R"((/,7X,"PILE DIAMETER = ",F10.3,1X,A3))", {diameter, label});
}

// One row per pile: the p-factor and the y-factor.
using PileColumn = Table<double, model::kPileSlots>;

void factorRows(model::Job& job, const PileColumn& p, const PileColumn& y) {
  auto& io = job.io;
  for (int i = 1; i <= job.piles.NPILES; ++i) {
    PRTBLANK(io, kEcho, 12);
    PRTINT(io, kEcho, 5, i);
    PRTBLANK(io, kEcho, 5);
    PRTREAL(io, kEcho, 12, 4, p(i));
    PRTBLANK(io, kEcho, 1);
    PRTREAL(io, kEcho, 12, 4, y(i));
    PRTEOL(io, kEcho);
  }
}

enum class Source { LoadCase1, Direction, Input };

// The heading of a directional block of a three-dimensional job.
void directionHeading(model::Job& job, Source source, char axis, double sense) {
  auto& io = job.io;
  const bool y = axis == 'Y';
  switch (source) {
    case Source::LoadCase1:
      if (y)
        io.write(kEcho,
                 R"((/,7X,"REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS",1X,"ALONG Y-DIRECTION",/,7X,"ESTIMATED ASSUMING MOVEMENT IN",1X,"THE DIRECTION OF Y-FORCE ",A3,/,7X,"                                 ",/,7X,"     GROUP NO     P-FACTOR     Y-FACTOR        ",/))",
                 {mark(sense)});
      else
        io.write(kEcho,
                 R"((/,7X,"REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS",1X,"ALONG Z-DIRECTION",/,7X,"ESTIMATED ASSUMING MOVEMENT IN",1X,"THE DIRECTION OF Z-FORCE ",A3,/,7X,"                                 ",/,7X,"     GROUP NO     P-FACTOR     Y-FACTOR        ",/))",
                 {mark(sense)});
      break;
    case Source::Direction:
      if (y)
        io.write(kEcho,
                 R"((/,7X,"REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS",1X,"ALONG Y-DIRECTION",/,7X,"ESTIMATED BASED ON DEFINED MOVEMENT IN",1X,"THE Y-DIRECTION OF ",A3,/,7X,"                                 ",/,7X,"     GROUP NO     P-FACTOR     Y-FACTOR        ",/))",
                 {mark(sense)});
      else
        io.write(kEcho,
                 R"((/,7X,"REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS",1X,"ALONG Z-DIRECTION",/,7X,"ESTIMATED BASED ON DEFINED MOVEMENT IN",1X,"THE Z-DIRECTION OF ",A3,/,7X,"                                 ",/,7X,"     GROUP NO     P-FACTOR     Y-FACTOR        ",/))",
                 {mark(sense)});
      break;
    case Source::Input:
      if (y)
        io.write(kEcho,
                 R"((/,7X,"REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS",1X,"ALONG Y-DIRECTION",/,7X,"                                 ",/,7X,"     GROUP NO     P-FACTOR     Y-FACTOR        ",/))");
      else
        io.write(kEcho,
                 R"((/,7X,"REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS",1X,"ALONG Z-DIRECTION",/,7X,"                                 ",/,7X,"     GROUP NO     P-FACTOR     Y-FACTOR        ",/))");
      break;
  }
}

// Estimated multipliers of a three-dimensional job: along Y in the sense of
// the Y component, along Z in the sense of the Z component, both listed,
// then combined for the direction (cy, cz).
void estimated3D(model::Job& job, std::int32_t& status, Source source, double along, double across, double cy,
                 double cz) {
  const double senseY = soil::movementSense(along);
  const double senseZ = soil::movementSense(across);
  status = soil::GRPRED(job, senseY);
  if (status != 0) return;
  status = soil::GRPREDZ(job, senseZ);
  if (status != 0) return;

  auto& P = job.piles;
  title(job);
  const double D = soil::groupDiameter(job);
  // Load case 1 gives the diameter in the output small-length unit, the
  // direction record as stored in the input length unit.
  if (source == Source::LoadCase1)
    diameterLine(job, report::UNMM(job, D), job.lbl.UODEF3);
  else
    diameterLine(job, D, job.lbl.ULEN3);
  directionHeading(job, source, 'Y', senseY);
  factorRows(job, P.PFAC, P.YFAC);
  directionHeading(job, source, 'Z', senseZ);
  factorRows(job, P.PFACZ, P.YFACZ);

  for (int i = 1; i <= P.NPILES; ++i) {
    P.PFACY(i) = P.PFAC(i);
    P.YFACY(i) = P.YFAC(i);
  }
  soil::combineGroupFactors(job, cy, cz);
}

void threeDimensional(model::Job& job, std::int32_t& status) {
  const auto& o = job.opt;
  auto& P = job.piles;
  switch (o.IGRPRED) {
    case 1: {
      Vec6 V;
      loads::EQLOAD(job, 1, V);
      double cy = magnitude(V(2));
      double cz = magnitude(V(3));
      // Without lateral forces the moments give the direction: the moment
      // about Z turns the cap toward Y, the one about Y toward Z.
      if (cy == 0.0 && cz == 0.0) {
        cy = magnitude(V(6));
        cz = magnitude(V(5));
      }
      estimated3D(job, status, Source::LoadCase1, V(2), V(3), cy, cz);
      break;
    }
    case 3:
      estimated3D(job, status, Source::Direction, o.GRPDIR(1), o.GRPDIR(2), o.GRPDIR(1), o.GRPDIR(2));
      break;
    case 2:
      title(job);
      directionHeading(job, Source::Input, 'Y', 1.0);
      factorRows(job, P.PFACY, P.YFACY);
      directionHeading(job, Source::Input, 'Z', 1.0);
      factorRows(job, P.PFACZ, P.YFACZ);
      break;
    default:
      break;
  }
}

void twoDimensional(model::Job& job, std::int32_t& status) {
  const auto& o = job.opt;
  if (o.IGRPRED == 0) return;
  const bool estimated = o.IGRPRED == 1 || o.IGRPRED == 3;
  if (o.IGRPRED == 1) {
    Vec6 V;
    loads::EQLOAD(job, 1, V);
    status = soil::GRPRED(job, soil::movementSense(V(2)));
  } else if (o.IGRPRED == 3) {
    status = soil::GRPRED(job, soil::movementSense(o.GRPDIR(1)));
  }
  if (status != 0) return;

  title(job);
  if (estimated) diameterLine(job, report::UNMM(job, soil::groupDiameter(job)), job.lbl.UODEF3);
  job.io.write(kEcho,
               R"((/,7X,"REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS",/,7X,"                                 ",/,7X,"     GROUP NO     P-FACTOR     Y-FACTOR        ",/))");
  factorRows(job, job.piles.PFAC, job.piles.YFAC);
}

}  // namespace

void echoGroupFactors(model::Job& job, std::int32_t& status) {
  if (job.opt.KANALYS == 2)
    twoDimensional(job, status);
  else
    threeDimensional(job, status);
}

}  // namespace quorl::echo
