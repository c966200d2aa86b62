// The control-parameter block of a load case or combination.
#include "echo/echo.hpp"
#include "model/unit_table.hpp"

namespace quorl::echo {
namespace {

// Prints what job.ctl holds at the time, so the caller must have copied the case's or
// combination's values there first. The combination flag changes nothing but the spacing of the
// node-interval line.
void printControlBlock(model::Job& job, bool combination) {
  const auto& c = job.ctl;
  auto& io = job.io;
  const std::string_view ULEN3 = job.lbl.ULEN3;
  // Zero means cyclic here and 1 static; any other value prints neither heading. The number of
  // cycles is listed for cyclic loading alone.
  if (c.KCYCLIC == 0) {
    io.write(unit::ECHOFILE, R"((/,/,5X,"* THE LOADING IS CYCLIC *",/,/,5X,"NO. OF CYCLES =",F10.0))", {c.NCYCLES});
  } else if (c.KCYCLIC == 1) {
    io.write(unit::ECHOFILE, R"((/,/,5X,"* THE LOADING IS STATIC *"))");
  }
  // A nonzero KTOLALT adds two alternative cap tolerances, for deflection and rotation. The values
  // are matched to the layout by position, so each length is followed by ULEN3 for its A3 field,
  // while the rotation has no unit.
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

// The interval n is printed for k = 2 alone: any k other than 0, 1 or 2 announces results along
// the piles without saying how often. With k = 2 and n = 5, the I5 field gives four blanks and a 5
// before the word.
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
               combination ? platform::Layout(R"f((9X,"PRINT RESULTS EVERY ",I5,"NODE(S)"))f")
                           : platform::Layout(R"f((9X,"PRINT RESULTS EVERY ",I5," NODE(S)"))f"),
               {n});
  }
}

// Overwrites the shared control block from row i of the load-case tables. The column numbers
// differ from those of the combination tables: KPRINT is column 18 here but 9 there.
void copyControlOfCase(model::Job& job, int i) {
  const auto& L = job.loads;
  auto& c = job.ctl;
  c.NTHREQ = L.LCINT(i, 3);
  c.KCYCLIC = L.LCINT(i, 4);
  c.NCYCLES = static_cast<double>(L.LCINT(i, 5));
  c.MAXITCAP = L.LCINT(i, 6);
  c.MAXITPILE = L.LCINT(i, 7);
  c.KPRINT = L.LCINT(i, 18);
  c.NPRNODE = L.LCINT(i, 19);
  c.KTOLALT = L.LCINT(i, 20);
  c.KAXDIST = L.LCINT(i, 21);
  c.TOLCAP = L.LCREAL(i, 1);
  c.TOLPILE = L.LCREAL(i, 2);
  c.FACINC = L.LCREAL(i, 3);
  c.FACMIN = L.LCREAL(i, 4);
  c.TOLCAPD = L.LCREAL(i, 6);
  c.TOLCAPR = L.LCREAL(i, 7);
  // A load case has no factors of its own in these tables; setting 1 keeps those of an earlier
  // combination from carrying over.
  c.BENDRF = 1.0;
  c.SHEARRF = 1.0;
  c.KSTFMODE = L.LCINT(i, 9);
  c.NINCCUR = L.LCINT(i, 17);
}

// Columns 5 and 6 of CMREAL hold the two factors, which puts the alternative tolerances in 7 and
// 8, against 6 and 7 for a load case.
void copyControlOfComb(model::Job& job, int m) {
  const auto& L = job.loads;
  auto& c = job.ctl;
  c.NTHREQ = L.CMINT(m, 3);
  c.KCYCLIC = L.CMINT(m, 4);
  c.NCYCLES = static_cast<double>(L.CMINT(m, 5));
  c.MAXITCAP = L.CMINT(m, 6);
  c.MAXITPILE = L.CMINT(m, 7);
  c.KPRINT = L.CMINT(m, 9);
  c.NPRNODE = L.CMINT(m, 10);
  c.KTOLALT = L.CMINT(m, 11);
  c.KAXDIST = L.CMINT(m, 12);
  c.TOLCAP = L.CMREAL(m, 1);
  c.TOLPILE = L.CMREAL(m, 2);
  c.FACINC = L.CMREAL(m, 3);
  c.FACMIN = L.CMREAL(m, 4);
  c.TOLCAPD = L.CMREAL(m, 7);
  c.TOLCAPR = L.CMREAL(m, 8);
  c.BENDRF = L.CMREAL(m, 5);
  c.SHEARRF = L.CMREAL(m, 6);
  // A combination has no stiffness mode. NINCCUR is not touched and keeps its previous value.
  c.KSTFMODE = 0;
}

void controlBlockOfCase(model::Job& job, int ic) {
  // The echo has set the case's stiffness mode and increment count itself.
  const auto KSTFMODE = job.ctl.KSTFMODE;
  const auto NINCCUR = job.ctl.NINCCUR;
  copyControlOfCase(job, ic);
  // The copy has just replaced both values with columns 9 and 17 of the case, so they are put back
  // from the saved ones.
  job.ctl.KSTFMODE = KSTFMODE;
  job.ctl.NINCCUR = NINCCUR;
  job.timing.NTHUSED = 1;
  printControlBlock(job, false);
}

void controlBlockOfComb(model::Job& job, int j) {
  const auto KSTFMODE = job.ctl.KSTFMODE;
  copyControlOfComb(job, j);
  // The copy sets this to 0, so the value from before the call is restored; NINCCUR needs no
  // saving here.
  job.ctl.KSTFMODE = KSTFMODE;
  job.timing.NTHUSED = 1;
  printControlBlock(job, true);
}

}  // namespace quorl::echo
