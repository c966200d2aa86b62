// TABLE C: load cases, envelopes, combinations and distributed-load sets.
//
// Besides printing the load tables, the echo completes the load levels of
// a foundation-stiffness case given without any, and leaves the stiffness
// mode, the increment count and the control block of the last case or
// combination echoed.  Two references that the analysis would follow are
// checked here and end the run as fatal data errors: a combination member
// naming a load case that does not exist, and an estimation by load levels
// with eleven or twelve values, whose twelve parameters would begin before
// its first value.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "model/analysis_plan.hpp"
#include "model/data_error.hpp"
#include "echo/echo.hpp"
#include "loads/loads.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/units.hpp"

namespace quorl::echo {
namespace {

constexpr int ECHO = unit::ECHOFILE;

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;

// A stored real truncated toward zero to an integer; values beyond the
// integer range (and NaN) give its ends, so that an absurd parameter never
// converts out of range.
std::int32_t truncated(double x) {
  constexpr double lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  if (std::isnan(x) || x <= lo) return std::numeric_limits<std::int32_t>::min();
  if (x >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(x);
}

std::string caseCount(std::int32_t n) {
  if (n <= 0) return "TABLE C: NO LOAD CASES ARE GIVEN";
  if (n == 1) return "TABLE C: ONLY 1 LOAD CASE IS GIVEN";
  return "TABLE C: ONLY " + std::to_string(n) + " LOAD CASES ARE GIVEN";
}

// One row of a level list: its number and value.
void levelRows(model::Job& job, int ic, int count) {
  for (int k = 1; k <= count; ++k) {
    job.io.write(ECHO, R"((5X,I4,4X,\))", {k});
    PRTREAL(job.io, ECHO, 13, 5, job.loads.LCINC(ic, k));
    PRTEOL(job.io, ECHO);
  }
}

void concentratedLoads(model::Job& job, int ic) {
  auto& io = job.io;
  const auto& L = job.loads;
  const auto& u = job.lbl;
  const std::string_view F3 = u.UFORCE3, DASH = u.UDASH, L2 = u.ULEN2, OL2 = u.UOLEN2;
  const int nconc = L.LCINT(ic, 15);
  io.write(ECHO, R"((/,5X,"* CONCENTRATED LOADS *",/))");
  if (job.opt.KANALYS == 3) {
    io.write(ECHO,
             R"((4X,"NL "," VERT.LOAD HR.LOAD Y HR.LOAD Z","  MOMENT X  MOMENT Y  MOMENT Z","   COORD X   COORD Y   COORD Z"))");
    io.write(ECHO,
             R"((4X,3X,4X,A3,3X,4X,A3,3X,4X,A3,3X,3X,A3,A1,A2,1X,3X,A3,A1,A2,1X,3X,A3,A1,A2,1X,3(5X,A2,3X)))",
             {F3, F3, F3, F3, DASH, L2, F3, DASH, L2, F3, DASH, L2, OL2, OL2, OL2});
    // Forces X, Y, Z, then moments about X, Y, Z: input values 1, 2, 4, 6, 5, 3.
    constexpr int kOrder[6] = {1, 2, 4, 6, 5, 3};
    for (int n = 1; n <= nconc; ++n) {
      PRTBLANK(io, ECHO, 2);
      PRTINT(io, ECHO, 4, n);
      PRTBLANK(io, ECHO, 1);
      for (int v : kOrder) PRTREAL(io, ECHO, 10, 2, L.LCCONC(ic, n, v));
      for (int v = 7; v <= 9; ++v) PRTREAL(io, ECHO, 10, 2, report::UNLEN(job, L.LCCONC(ic, n, v)));
      PRTEOL(io, ECHO);
    }
  } else {
    io.write(ECHO, R"((5X,"  NL     VERT.LOAD     HOR.LOAD      ","MOMENT      COORD X      COORD Y"))");
    io.write(ECHO, R"((6X,"          ",1X,A3,"       ",3X,A3,7X,2X,A3,A1,A2,"    ","    ",2X,A2,10X,A2))",
             {F3, F3, F3, DASH, L2, OL2, OL2});
    for (int n = 1; n <= nconc; ++n) {
      PRTBLANK(io, ECHO, 5);
      PRTINT(io, ECHO, 4, n);
      PRTBLANK(io, ECHO, 1);
      for (int v = 1; v <= 3; ++v) PRTREAL(io, ECHO, 13, 5, L.LCCONC(ic, n, v));
      for (int v = 7; v <= 8; ++v) PRTREAL(io, ECHO, 13, 5, report::UNLEN(job, L.LCCONC(ic, n, v)));
      PRTEOL(io, ECHO);
    }
  }

  Vec6 V;
  loads::EQLOAD(job, ic, V);
  io.write(ECHO, R"((/,/,5X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))");
  auto row = [&](int a, int b, int c) {
    PRTBLANK(io, ECHO, 8);
    PRTREAL(io, ECHO, 18, 5, V(a));
    PRTREAL(io, ECHO, 18, 5, V(b));
    PRTREAL(io, ECHO, 18, 5, V(c));
    PRTEOL(io, ECHO);
  };
  if (job.opt.KANALYS == 3) {
    io.write(ECHO, R"((/,11X," VER.LOAD X,",A3,5X,"HOR.LOAD Y,",A3,5X,"HOR.LOAD Z,",A3))", {F3, F3, F3});
    row(1, 2, 3);
    io.write(ECHO, R"((/,11X," MOMENT X,",A3,A1,A2,3X," MOMENT Y,",A3,A1,A2,3X," MOMENT Z,",A3,A1,A2))",
             {F3, DASH, L2, F3, DASH, L2, F3, DASH, L2});
    row(4, 5, 6);
  } else {
    // The moment of a two-dimensional job is component 6.
    io.write(ECHO, R"((/,13X," VER.LOAD X,",A3,3X," HOR.LOAD Y,",A3,3X," MOMENT,",A3,A1,A2))", {F3, F3, F3, DASH, L2});
    row(1, 2, 6);
  }
}

void pointOfDefinition(model::Job& job, int ic) {
  auto& io = job.io;
  const auto& L = job.loads;
  const auto& u = job.lbl;
  const std::string_view F3 = u.UFORCE3, DASH = u.UDASH, L2 = u.ULEN2, OL2 = u.UOLEN2;
  const bool d3 = job.opt.KANALYS == 3;
  io.write(ECHO, R"((/,5X,"* SPECIFIED DISPLACEMENTS/LOADS *",/))");

  // Line d shows input DOF k; a moment label is followed by 2 blanks
  // instead of 5.
  struct Line {
    int k;
    platform::Layout dispLayout;  // its unit label, if any, is ULEN2
    bool dispLabel;
    platform::Layout loadLayout;
    bool moment;
  };
  static constexpr Line k3D[6] = {
      {1, R"((5X,"VERT. DISP,",A3,5X,\))", true, R"((5X,"VERT. LOAD,",A3,5X,\))", false},
      {2, R"((5X,"HOR.DISP Y,",A3,5X,\))", true, R"((5X,"HOR.LOAD Y,",A3,5X,\))", false},
      {4, R"((5X,"HOR.DISP Z,",A3,5X,\))", true, R"((5X,"HOR.LOAD Z,",A3,5X,\))", false},
      {6, R"((5X,"ROTATION X,RAD",5X,\))", false, R"((5X,"  MOMENT X,",A3,A1,A2,2X,\))", true},
      {5, R"((5X,"ROTATION Y,RAD",5X,\))", false, R"((5X,"  MOMENT Y,",A3,A1,A2,2X,\))", true},
      {3, R"((5X,"ROTATION Z,RAD",5X,\))", false, R"((5X,"  MOMENT Z,",A3,A1,A2,2X,\))", true},
  };
  static constexpr Line k2D[3] = {
      {1, R"((5X,"VERT. DISP,",A3,5X,\))", true, R"((5X,"VERT. LOAD,",A3,5X,\))", false},
      {2, R"((5X,"HOR. DISP.,",A3,5X,\))", true, R"((5X,"HOR. LOAD ,",A3,5X,\))", false},
      {3, R"((5X," ROTATION, RAD",5X,\))", false, R"((5X," MOMENT Z, ",A3,A1,A2,2X,\))", true},
  };
  static constexpr platform::Layout kDof[6] = {R"((5X,"- DOF 1 , ",\))", R"((5X,"- DOF 2 , ",\))",
                                               R"((5X,"- DOF 3 , ",\))", R"((5X,"- DOF 4 , ",\))",
                                               R"((5X,"- DOF 5 , ",\))", R"((5X,"- DOF 6 , ",\))"};
  const Line* lines = d3 ? k3D : k2D;
  const int nlines = d3 ? 6 : 3;
  for (int d = 1; d <= nlines; ++d) {
    const Line& ln = lines[d - 1];
    io.write(ECHO, kDof[d - 1]);
    double value = 0.0;
    int blanks = 5;
    if (L.LCSDOF(ic, ln.k) == 0) {
      if (ln.dispLabel) {
        io.write(ECHO, ln.dispLayout, {L2});
      } else {
        io.write(ECHO, ln.dispLayout);
      }
      value = L.LCSVAL(ic, 2 * ln.k - 1);
    } else {
      if (ln.moment) {
        io.write(ECHO, ln.loadLayout, {F3, DASH, L2});
        blanks = 2;
      } else {
        io.write(ECHO, ln.loadLayout, {F3});
      }
      value = L.LCSVAL(ic, 2 * ln.k);
    }
    PRTBLANK(io, ECHO, blanks);
    PRTREAL(io, ECHO, 13, 5, value);
    PRTEOL(io, ECHO);
  }

  static constexpr platform::Layout kCoord[3] = {
      R"((5X,"  COORD. X,",A3,5X,\))", R"((5X,"  COORD. Y,",A3,5X,\))", R"((5X,"  COORD. Z,",A3,5X,\))"};
  for (int c = 1; c <= (d3 ? 3 : 2); ++c) {
    io.write(ECHO, R"((5X,"- LOCATION",\))");
    io.write(ECHO, kCoord[c - 1], {OL2});
    PRTBLANK(io, ECHO, 5);
    PRTREAL(io, ECHO, 13, 5, report::UNLEN(job, L.LCSLOC(ic, c)));
    PRTEOL(io, ECHO);
  }
}

void distributedLoads(model::Job& job, int ic) {
  auto& io = job.io;
  const auto& L = job.loads;
  const bool d3 = job.opt.KANALYS == 3;
  io.write(ECHO, R"((/,5X,"* DISTRIBUTED LOADS *",/))");
  if (d3) {
    io.write(ECHO,
             R"((5X,"  NL    AXIS    INI_PILE  END_PILE","  INC_PILE    SET_Y ","   FACTOR_Y     SET_Z    FACTOR_Z"))");
  } else {
    io.write(ECHO, R"((5X,"  NL    AXIS    INI_PILE  END_PILE","  INC_PILE    SET_Y ","   FACTOR_Y"))");
  }
  bool anyGlobal = false;
  for (int r = 1; r <= L.LCINT(ic, 16); ++r) {
    const bool global = L.LCDIST(ic, r, 2) == 1;
    anyGlobal = anyGlobal || global;
    io.write(ECHO, R"((5X,I4,3X,A6,3(I8,2X),4X,\))",
             {r, std::string_view(global ? "GLOBAL" : "LOCAL "), L.LCDIST(ic, r, 3), L.LCDIST(ic, r, 4),
              L.LCDIST(ic, r, 5)});
    PRTBLANK(io, ECHO, 2);
    PRTINT(io, ECHO, 8, L.LCDIST(ic, r, 6));
    PRTREAL(io, ECHO, 14, 4, L.LCDFAC(ic, r, 1));
    if (d3) {
      PRTINT(io, ECHO, 8, L.LCDIST(ic, r, 7));
      PRTREAL(io, ECHO, 14, 4, L.LCDFAC(ic, r, 2));
    }
    PRTEOL(io, ECHO);
  }
  if (anyGlobal && L.LCINT(ic, 14) == 1)
    io.write(ECHO,
             R"((/,5X,"NOTE: FOR GLOBAL LOADING, AXIAL ","COMPONENT IS CONSIDERED AS ","CONCENTRATED LOAD AT PILE HEAD"))");
}

void stiffnessLevelsHeading(model::Job& job) {
  auto& io = job.io;
  io.write(ECHO,
           R"((/,5X,"* DATA FOR FOUNDATION STIFFNESS *",/,5X,"COMPUTED FOR EQUIVALENT ",5X,"CONCENTRATED LOAD AT ORIGIN",/))");
  io.write(ECHO, R"((/,5X,"* FOUNDATION STIFFNESS LOAD LEVELS *",/))");
  io.write(ECHO, R"((5X,"  NL       LOAD LEVEL"))");
}

// The foundation-stiffness data of a case: the mode, the increment count,
// and either a list of levels or the levels followed by twelve parameters.
void foundationStiffness(model::Job& job, int ic, std::int32_t& status) {
  auto& io = job.io;
  auto& L = job.loads;
  job.ctl.KSTFMODE = L.LCINT(ic, 9);
  const int n = L.LCINT(ic, 17);
  if (job.ctl.KSTFMODE <= 0) {
    job.ctl.NINCCUR = n;
    return;
  }
  // No value: the default levels, written into the case's list as if input.
  if (model::fillDefaultLevels(job, ic)) {
    job.ctl.NINCCUR = model::kDefaultLevels;
    stiffnessLevelsHeading(job);
    levelRows(job, ic, model::kDefaultLevels);
    return;
  }
  // A per-DOF run (modes 1 to 10) takes every value as a load level, an
  // estimation up to ten.
  if (n <= 10 || job.ctl.KSTFMODE <= 10) {
    job.ctl.NINCCUR = n;
    stiffnessLevelsHeading(job);
    levelRows(job, ic, n);
    return;
  }
  // An estimation of more than ten values: the levels, then twelve
  // parameters.  Eleven values leave no room for them, twelve no room for a
  // level.
  if (n <= 12) {
    dataError(job, status,
              "LOAD CASE " + std::to_string(ic) + " GIVES " + std::to_string(n) + " FOUNDATION STIFFNESS VALUES",
              "TABLE C: GIVE 1 TO 10 LOAD LEVELS, OR THE LEVELS AND THEN 12 PARAMETERS");
    return;
  }
  job.ctl.NINCCUR = n;
  const int nlev = n - 12;
  auto param = [&](int p) { return L.LCINC(ic, nlev + p); };

  io.write(ECHO, R"((/,5X,"* DATA FOR FOUNDATION STIFFNESS *"))");
  if (param(11) == 1.0) io.write(ECHO, R"((/,5X,"- CONSIDER AXIAL LOADS IN PILES"))");
  if (param(1) == 0.0) {
    io.write(ECHO, R"((/,5X,"- BASED ON TOTAL APPLIED LOAD  "))");
    io.write(ECHO, R"((/,5X,"* FOUNDATION STIFFNESS LOAD LEVELS *",/))");
    io.write(ECHO, R"((5X,"  NL       LOAD LEVEL"))");
    levelRows(job, ic, nlev);
    return;
  }

  io.write(ECHO, R"((/,5X,"- BASED ON TARGET DEFLECTION   "))");
  const std::string_view L2 = job.lbl.ULEN2;
  // The target: its text, the parameter holding it, and whether it is a
  // displacement (followed by the length label).
  auto target = [&](const platform::Layout& layout, int p, bool length) {
    io.write(ECHO, layout);
    PRTREAL(io, ECHO, 13, 5, param(p));
    if (length) io.write(ECHO, R"((" ",A2,\))", {L2});
  };
  switch (truncated(param(2))) {
    case 1:
      target(R"((/,5X,"  DISPLACEMENT X = ",\))", 3, true);
      break;
    case 2:
      target(R"((/,5X,"  DISPLACEMENT Y = ",\))", 4, true);
      break;
    case 3:
      // The third degree of freedom of a two-dimensional job is the rotation.
      if (job.opt.KANALYS == 3) {
        target(R"((/,5X,"  DISPLACEMENT Z = ",\))", 5, true);
      } else {
        target(R"((/,5X,"  ROTATION Z     = ",\))", 8, false);
      }
      break;
    case 4:
      target(R"((/,5X,"  ROTATION X     = ",\))", 6, false);
      break;
    case 5:
      target(R"((/,5X,"  ROTATION Y     = ",\))", 7, false);
      break;
    case 6:
      target(R"((/,5X,"  ROTATION Z     = ",\))", 8, false);
      break;
    default:
      break;
  }
  PRTEOL(io, ECHO);
  io.write(ECHO, R"((5X,"  TOLERANCE (%)  = ",\))");
  PRTREAL(io, ECHO, 12, 4, param(9));
  PRTEOL(io, ECHO);
  io.write(ECHO, R"((5X,"  ITERATIONS     = ",\))");
  PRTINT(io, ECHO, 5, truncated(param(10)));
  PRTEOL(io, ECHO);
  io.write(ECHO, R"((/,5X,"* FOUNDATION STIFFNESS DISPLACEMENT LEVELS *",/))");
  io.write(ECHO, R"((5X,"  NL       DISP. LEVEL"))");
  levelRows(job, ic, nlev);
}

void loadCase(model::Job& job, int ic, std::int32_t& status) {
  auto& io = job.io;
  const auto& L = job.loads;
  io.write(ECHO, R"((/,/,5X,"LOAD CASE    : ",I5,/,5X,"CASE NAME    : ",A80))",
           {ic, std::string_view(L.LCNAME(ic))});
  const std::string type = report::LDTYPNAME(L.LCINT(ic, 8));
  io.write(ECHO, R"((5X,"LOAD TYPE    : ",A32))", {std::string_view(type)});
  io.write(ECHO, R"((5X,"SCALE FACTOR : ",\))");
  PRTREAL(io, ECHO, 12, 4, L.LCREAL(ic, 5));
  PRTEOL(io, ECHO);
  if (L.LCINT(ic, 22) == 1) io.write(ECHO, R"((5X,"NOTE: LOAD CASE WILL NOT BE ANALYZED"))");
  if (L.LCINT(ic, 15) > 0) concentratedLoads(job, ic);
  if (L.LCSPEC(ic) > 0) pointOfDefinition(job, ic);
  if (L.LCINT(ic, 16) > 0) distributedLoads(job, ic);
  foundationStiffness(job, ic, status);
  if (status != 0) return;
  controlBlockOfCase(job, ic);
}

void loadCombination(model::Job& job, int j, std::int32_t& status) {
  auto& io = job.io;
  const auto& L = job.loads;
  io.write(ECHO, R"((/,5X,"LOAD COMB. : ",I5,/,5X,"COMB. NAME : ",A80))", {j, std::string_view(L.CMNAME(j))});
  if (L.CMINT(j, 13) == 1) io.write(ECHO, R"((5X,"NOTE: LOAD COMB. WILL NOT BE ANALYZED"))");
  io.write(ECHO, R"((5X,"BENDING RF : ",1P,G12.5,/,5X,"SHEAR RF   : ",1P,G12.5,/))", {L.CMREAL(j, 5), L.CMREAL(j, 6)});
  if (L.CMINT(j, 8) > 0) {
    io.write(ECHO, R"((5X,"  NL     LOAD NUMBER         LOAD NAME","                  LOAD FACTOR"))");
    for (int m = 1; m <= L.CMINT(j, 8); ++m) {
      const std::int32_t ic = L.CMINT(j, 40 + m);
      // The member's case is looked up here and summed by CMBLOAD.
      if (ic < 1 || ic > L.NLCASE) {
        dataError(job, status,
                  "LOAD COMBINATION " + std::to_string(j) + ", MEMBER " + std::to_string(m) +
                      " REFERS TO LOAD CASE " + std::to_string(ic),
                  caseCount(L.NLCASE));
        return;
      }
      const std::string_view name = std::string_view(L.LCNAME(ic)).substr(0, 26);
      io.write(ECHO, R"((5X,I4,I10,10X,A26,5X,\))", {m, ic, name});
      PRTREAL(io, ECHO, 12, 5, L.CMREAL(j, 8 + m));
      PRTEOL(io, ECHO);
    }
  }
  controlBlockOfComb(job, j);
}

// The envelope options of load cases (t = 1) or combinations (t = 2); the
// print option and interval also become the current ones.
void envelopes(model::Job& job, int t) {
  job.ctl.KPRINT = job.loads.ENVOPT(t, 2);
  job.ctl.NPRNODE = job.loads.ENVOPT(t, 3);
  printOptionLines(job, job.ctl.KPRINT, job.ctl.NPRNODE, false);
}

void distributedLoadSets(model::Job& job) {
  auto& io = job.io;
  const auto& L = job.loads;
  io.write(ECHO, R"((/,/,/,5X,"** SETS OF DISTRIBUTED LOAD **",/))");
  io.write(ECHO, R"((/,5X,"NUMBER OF SETS :",I5))", {L.NDLSET});
  for (int s = 1; s <= L.NDLSET; ++s) {
    io.write(ECHO, R"((/,5X,"DIST. LOAD SET : ",I5))", {s});
    if (L.NDLPT(s) <= 0) continue;
    io.write(ECHO, R"((5X,"  NL           DEPTH         LOAD "))");
    io.write(ECHO, R"f((5X,15X,"(",A2,")",10X,"(",A3,")"))f",
             {std::string_view(job.lbl.UOLEN2), std::string_view(job.lbl.UFORCE3)});
    for (int k = 1; k <= L.NDLPT(s); ++k) {
      PRTBLANK(io, ECHO, 5);
      PRTINT(io, ECHO, 4, k);
      PRTBLANK(io, ECHO, 4);
      PRTREAL(io, ECHO, 12, 4, report::UNLEN(job, L.DLDEP(s, k)));
      PRTBLANK(io, ECHO, 2);
      PRTREAL(io, ECHO, 12, 4, L.DLVAL(s, k));
      PRTEOL(io, ECHO);
    }
  }
}

}  // namespace

void echoLoads(model::Job& job, std::int32_t& status) {
  auto& io = job.io;
  const auto& L = job.loads;

  if (L.NLCASE > 0) {
    io.write(ECHO, R"((/,/,5X,"** LOAD CASES **",/))");
    io.write(ECHO, R"((/,5X,"NUMBER OF LOAD CASES :",I5))", {L.NLCASE});
    for (int ic = 1; ic <= L.NLCASE; ++ic) {
      loadCase(job, ic, status);
      if (status != 0) return;
    }
  }
  if (L.ENVOPT(1, 1) > 0) {
    io.write(ECHO, R"((/,/,5X,"** LOAD CASES ENVELOPES **",/))");
    envelopes(job, 1);
  }

  if (L.NLCOMB > 0) {
    io.write(ECHO, R"((/,/,/,5X,"** LOAD COMBINATIONS **",/))");
    io.write(ECHO, R"((/,5X,"NUMBER OF LOAD COMB. :",I5))", {L.NLCOMB});
    for (int j = 1; j <= L.NLCOMB; ++j) {
      loadCombination(job, j, status);
      if (status != 0) return;
    }
  }
  if (L.ENVOPT(2, 1) > 0) {
    io.write(ECHO, R"((/,/,5X,"** LOAD COMBINATION ENVELOPES **",/))");
    envelopes(job, 2);
  }

  if (L.NDLSET > 0) distributedLoadSets(job);
}

}  // namespace quorl::echo
