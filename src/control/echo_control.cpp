// The control-parameter block of a load case or combination.
#include "control/echo.hpp"
#include "control/unit_table.hpp"

namespace quorl::control {
namespace {

// The control values in one common shape, so that cases and combinations share storeAndPrint. Both
// callers fill it by position: a new or moved member needs the same change in both lists, and two
// exchanged values of one type would still compile.
struct Sources {
  std::int32_t NTHREQ, KCYCLIC, NCYC, MAXITCAP, MAXITPILE, KPRINT, NPRNODE, KTOLALT, KAXDIST;
  double TOLCAP, TOLPILE, FACINC, FACMIN, TOLCAPD, TOLCAPR;
};

// Stores the values in job.ctl first and prints from there, so the echo shows what was stored. The
// combination flag affects only the option lines.
void storeAndPrint(model::Job& job, const Sources& s, bool combination) {
  auto& c = job.ctl;
  c.NTHREQ = s.NTHREQ;
  c.KCYCLIC = s.KCYCLIC;
  // Held as a real because the cyclic echo prints it through F10.0.
  c.NCYCLES = static_cast<double>(s.NCYC);
  c.MAXITCAP = s.MAXITCAP;
  c.MAXITPILE = s.MAXITPILE;
  c.KPRINT = s.KPRINT;
  c.NPRNODE = s.NPRNODE;
  c.KTOLALT = s.KTOLALT;
  c.KAXDIST = s.KAXDIST;
  c.TOLCAP = s.TOLCAP;
  c.TOLPILE = s.TOLPILE;
  c.FACINC = s.FACINC;
  c.FACMIN = s.FACMIN;
  c.TOLCAPD = s.TOLCAPD;
  c.TOLCAPR = s.TOLCAPR;
  // PHASETIME prints this count, so it starts again at 1 for each block instead of carrying over
  // from an earlier one.
  job.timing.NTHUSED = 1;

  auto& io = job.io;
  const std::string_view ULEN3 = job.lbl.ULEN3;
  // 0 is cyclic and 1 static; any other value prints neither text.
  if (c.KCYCLIC == 0) {
    io.write(unit::ECHOFILE, R"((/,/,5X,"* THE LOADING IS CYCLIC *",/,/,5X,"NO. OF CYCLES =",F10.0))", {c.NCYCLES});
  } else if (c.KCYCLIC == 1) {
    io.write(unit::ECHOFILE, R"((/,/,5X,"* THE LOADING IS STATIC *"))");
  }
  // A nonzero KTOLALT adds the deflection and rotation tolerances of the cap to the block; both
  // are stored either way. The items must keep the order of the fields in the format.
  if (c.KTOLALT == 0) {
    io.write(unit::ECHOFILE,
             R"((/,/,5X,1P,"* CONTROL PARAMETERS *",/,9X,"TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   ",4X," = ",G12.5,/,9X,"TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  ",4X," = ",G12.5,A3,/,9X,"MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =",I9,/,9X,"MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =",I9,/,9X,"FACTOR TO APPLY THE LOAD IN INCREMENTS",14X," = ",G12.5,/,9X,"MINIMUM FACTOR FOR LOAD INCREMENTS    ",14X," = ",G12.5))",
             {c.TOLCAP, c.TOLPILE, ULEN3, c.MAXITCAP, c.MAXITPILE, c.FACINC, c.FACMIN});
  } else {
    io.write(unit::ECHOFILE,
             R"((/,/,5X,1P,"* CONTROL PARAMETERS *",/,9X,"TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   ",4X," = ",G12.5,/,9X,"ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION",4X," = ",G12.5,A3,/,9X,"ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION  ",4X," = ",G12.5,/,9X,"TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  ",4X," = ",G12.5,A3,/,9X,"MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =",I9,/,9X,"MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =",I9,/,9X,"FACTOR TO APPLY THE LOAD IN INCREMENTS",14X," = ",G12.5,/,9X,"MINIMUM FACTOR FOR LOAD INCREMENTS    ",14X," = ",G12.5))",
             {c.TOLCAP, c.TOLCAPD, ULEN3, c.TOLCAPR, c.TOLPILE, ULEN3, c.MAXITCAP, c.MAXITPILE, c.FACINC, c.FACMIN});
  }
  if (c.KAXDIST > 0) {
    io.write(unit::ECHOFILE, R"((9X,"INCLUDE VARIATION OF AXIAL LOAD AT PILES"))");
    io.write(unit::ECHOFILE, R"((9X,"* NOT FOR USER DEFINED LOAD SETTL. CURVE"))");
  }
  printOptionLines(job, c.KPRINT, c.NPRNODE, combination);
}

}  // namespace

// Any k other than 0 or 1 prints the along-piles line, but the interval n is used only when k is
// 2: k = 3 gives that line alone.
void printOptionLines(model::Job& job, std::int32_t k, std::int32_t n, bool combination) {
  auto& io = job.io;
  if (k == 0) {
    io.write(unit::ECHOFILE, R"((9X,"PRINT RESULTS ONLY AT PILE CAP"))");
  } else if (k == 1) {
    io.write(unit::ECHOFILE, R"((9X,"PRINT RESULTS AT PILE CAP AND PILE HEADS"))");
  } else {
    io.write(unit::ECHOFILE, R"((9X,"PRINT RESULTS AT PILE CAP, PILE HEADS AND"," ALONG PILES"))");
    if (k == 2)
      io.write(unit::ECHOFILE,
               combination ? R"f((9X,"PRINT RESULTS EVERY ",I5,"NODE(S)"))f" : R"f((9X,"PRINT RESULTS EVERY ",I5," NODE(S)"))f",
               {n});
  }
}

void controlBlockOfCase(model::Job& job, int ic) {
  const auto& L = job.loads;
  // A case keeps its print option in integer column 18 and its node interval in 19, and the cap
  // tolerances in real columns 6 and 7.
  storeAndPrint(job,
                Sources{L.LCINT(ic, 3), L.LCINT(ic, 4), L.LCINT(ic, 5), L.LCINT(ic, 6), L.LCINT(ic, 7),
                        L.LCINT(ic, 18), L.LCINT(ic, 19), L.LCINT(ic, 20), L.LCINT(ic, 21), L.LCREAL(ic, 1),
                        L.LCREAL(ic, 2), L.LCREAL(ic, 3), L.LCREAL(ic, 4), L.LCREAL(ic, 6), L.LCREAL(ic, 7)},
                false);
}

void controlBlockOfComb(model::Job& job, int j) {
  const auto& L = job.loads;
  // The columns of a combination differ from those of a case after integer column 7 and real
  // column 4: the print option is in 9, and the cap tolerances are in 7 and 8.
  storeAndPrint(job,
                Sources{L.CMINT(j, 3), L.CMINT(j, 4), L.CMINT(j, 5), L.CMINT(j, 6), L.CMINT(j, 7), L.CMINT(j, 9),
                        L.CMINT(j, 10), L.CMINT(j, 11), L.CMINT(j, 12), L.CMREAL(j, 1), L.CMREAL(j, 2),
                        L.CMREAL(j, 3), L.CMREAL(j, 4), L.CMREAL(j, 7), L.CMREAL(j, 8)},
                true);
}

}  // namespace quorl::control
