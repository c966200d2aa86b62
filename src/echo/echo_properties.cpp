// TABLE E and the section table.
//
// The pile properties and their sections are copied into the per-property
// working tables and the section table SECTAB, which every pile computation
// reads through the section lookups; TABLE E shows the properties, the
// sections and the cross sections as read.  Depths below the pile head are
// kept in the input length unit; the echo prints them in the output length
// unit and the cross-section dimensions in inches or millimetres.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "model/data_error.hpp"
#include "echo/echo.hpp"
#include "report/text.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/units.hpp"

namespace quorl::echo {

using report::num;
using report::realText;
using report::trimmed;
namespace {

using report::PRTA1;
using report::PRTA2;
using report::PRTA3;
using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;
using report::UNLEN;
using report::UNMM;
using report::UNMM2;
using report::UNMM4;

constexpr int kEcho = unit::ECHOFILE;

// A moment of inertia below this single-precision bound is taken as not
// given and replaced by that of a solid circle of the section's diameter.
constexpr double kNoInertia = static_cast<double>(1e-10f);
// Pi/64 rounded to four places, the factor of the diameter's fourth power. It is rounded to single
// precision before widening, so writing it as a plain double would shift the defaulted inertias in
// their last digits.
constexpr double kCircleInertia = static_cast<double>(0.0491f);
// The section lookups find the last section below its TO depth by this
// depth past the tip.
constexpr double kSentinelFactor = static_cast<double>(1.2f);

// Works on one end of a section and one axis at a time. With an inertia of 0 and a diameter of 10,
// the result is 0.0491 * 10000, about 491; with a diameter of 0 as well it stays 0, which
// stiffnessOk later reports. A negative inertia also falls below the bound and is replaced.
double inertiaOrDefault(double inertia, double diameter) {
  if (inertia < kNoInertia) return (kCircleInertia * (diameter * diameter)) * (diameter * diameter);
  return inertia;
}

// The section lookups need at least one section to search, and the node
// spacing of a pile is its length (positive, as the reader ensures) over
// its segments.
bool propertyOk(model::Job& job, std::int32_t& status, int p) {
  // Reads the working tables, not the input, so echoProperties has to store the section and
  // segment counts of property p before it calls this.
  const auto& R = job.props;
  if (R.PRNSEC(p) < 1) {
    dataError(job, status, "PILE PROPERTY " + num(p) + " HAS NO SECTIONS",
              "TABLE E, PILE GEOMETRY: A PILE NEEDS AT LEAST 1 SECTION");
    return false;
  }
  if (R.PRINC(p) < 1) {
    dataError(job, status, "PILE PROPERTY " + num(p) + " HAS " + num(R.PRINC(p)) + " SEGMENTS (INC)",
              "TABLE E, PILE GEOMETRY: A PILE NEEDS AT LEAST 1 SEGMENT");
    return false;
  }
  return true;
}

// The cross-section number addresses the rows of the cross-section table.
bool crossSectionOk(model::Job& job, std::int32_t& status, int p, int s) {
  // Taken from the section table, so the number must be stored there before the check. fillSection
  // later uses it as a row index without testing it again.
  const std::int32_t x = job.SECTAB.SXSNO(p, s);
  const std::int32_t n = job.fdn.NXSEC;
  if (x >= 1 && x <= n) return true;
  // With no cross sections every number fails, since x cannot be both at least 1 and at most 0, so
  // that case gets its own wording. A reference to 3 with two given reads "ONLY CROSS SECTIONS 1
  // TO 2 ARE GIVEN".
  const std::string given = n == 0   ? "THE JOB HAS NO CROSS SECTIONS"
                            : n == 1 ? "ONLY CROSS SECTION 1 IS GIVEN"
                                     : "ONLY CROSS SECTIONS 1 TO " + num(n) + " ARE GIVEN";
  dataError(job, status, "SECTION " + num(s) + " OF PILE PROPERTY " + num(p) + " REFERS TO CROSS SECTION " + num(x),
            "TABLE E, PILE SECTIONS: " + given);
  return false;
}

// A zero bending stiffness leaves the lateral solution of the pile
// singular: the moment of inertia is 0 even after its default from the
// diameter, or E times it underflows (the reader ensures a positive
// modulus).
bool stiffnessOk(model::Job& job, std::int32_t& status, int p, int s, double stiffness, double inertia,
                 std::string_view axis, std::string_view end) {
  // An exact comparison is enough: only a true zero is rejected, and a very small stiffness
  // passes.
  if (stiffness != 0.0) return true;
  const auto& T = job.SECTAB;
  // The hint points to the table the user must correct: the cross section when the inertia itself
  // is 0, the section's modulus when the inertia is nonzero and only the product vanished.
  const std::string where =
      inertia == 0.0
          ? "TABLE E, CROSS SECTION " + num(T.SXSNO(p, s)) + ": " + std::string(axis) + " AND THE DIAMETER AT THE " +
                std::string(end) + " ARE 0"
          : "TABLE E, PILE SECTIONS: E TIMES " + std::string(axis) + " AT THE " + std::string(end) +
                " UNDERFLOWS TO 0";
  dataError(job, status,
            "SECTION " + num(s) + " OF PILE PROPERTY " + num(p) + " HAS BENDING STIFFNESS E*" + std::string(axis) +
                " = 0 AT THE " + std::string(end),
            where);
  return false;
}

// One line of a cross section's dimension list. The labels are all padded to 23 characters, as is
// the shear modulus label, so that the values below each other line up; a new label needs the same
// width.
struct Dimension {
  std::string_view label;
  int column;  // of the top values in XSPROP; the bottom value is 18 columns on
};

// Shared by the three shapes that are not circular. Column 1 holds a diameter for every shape, and
// it is the one fillSection uses for the default moment of inertia.
constexpr std::string_view kEquivalent = " EQUIVALENT DIAMETER : ";
constexpr std::array<Dimension, 1> kGeneral{{{kEquivalent, 1}}};
constexpr std::array<Dimension, 2> kCircular{{{" EXTERNAL DIAMETER   : ", 1}, {" INTERNAL DIAMETER   : ", 2}}};
constexpr std::array<Dimension, 5> kRectangular{{{kEquivalent, 1},
                                                 {" EXTERNAL WIDTH      : ", 3},
                                                 {" EXTERNAL DEPTH      : ", 4},
                                                 {" INTERNAL WIDTH      : ", 5},
                                                 {" INTERNAL DEPTH      : ", 6}}};
constexpr std::array<Dimension, 5> kFlanged{{{kEquivalent, 1},
                                             {" EXTERNAL WIDTH      : ", 3},
                                             {" EXTERNAL DEPTH      : ", 4},
                                             {" FLANGE THICKNESS    : ", 7},
                                             {" WEB THICKNESS       : ", 8}}};

// Builds each line in pieces: the backslash in the layout keeps the record open after the label,
// and the values are appended to it. A tapered section gets its top value, the unit and then its
// bottom value on the same line.
void printDimensions(model::Job& job, int x, std::span<const Dimension> lines) {
  auto& io = job.io;
  const auto& F = job.fdn;
  const std::string_view UODEF2 = job.lbl.UODEF2;
  const bool tapered = F.XSTAPER(x) != 0;
  for (const auto& d : lines) {
    io.write(kEcho, R"((5X,A,\))", {d.label});
    PRTREAL(io, kEcho, 13, 5, UNMM(job, F.XSPROP(x, d.column)));
    if (tapered) {
      PRTBLANK(io, kEcho, 1);
      PRTA2(io, kEcho, UODEF2);
      PRTBLANK(io, kEcho, 7);
      // The bottom value sits 18 columns after its top value, so an external width in column 3 has
      // its bottom width in column 21.
      PRTREAL(io, kEcho, 13, 5, UNMM(job, F.XSPROP(x, d.column + 18)));
    }
    // Ends the record left open by the label. The unit belongs to the last value printed, which is
    // the bottom one for a tapered section and the single one otherwise.
    io.write(kEcho, R"((" ",A2))", {UODEF2});
  }
}

void printShearModulus(model::Job& job, int x) {
  auto& io = job.io;
  const auto& F = job.fdn;
  const auto& L = job.lbl;
  io.write(kEcho, R"((5X," SHEAR MODULUS       : ",\))");
  // Printed without conversion, so the unit beside it is built from the input labels (ULEN2) and
  // not from the output label UODEF2 that the dimensions use.
  PRTREAL(io, kEcho, 13, 5, F.XSPROP(x, 9));
  if (F.XSTAPER(x) != 0) {
    PRTBLANK(io, kEcho, 1);
    PRTA3(io, kEcho, L.UFORCE3);
    PRTA1(io, kEcho, L.USLASH);
    PRTA2(io, kEcho, L.ULEN2);
    PRTA2(io, kEcho, L.UPOW);
    PRTA1(io, kEcho, L.UEXP2);
    // Column 27 is the bottom partner of column 9, by the same offset of 18.
    PRTREAL(io, kEcho, 13, 5, F.XSPROP(x, 27));
  }
  io.write(kEcho, R"((" ",A3,A1,A2,A2,A1))",
           {std::string_view(L.UFORCE3), std::string_view(L.USLASH), std::string_view(L.ULEN2),
            std::string_view(L.UPOW), std::string_view(L.UEXP2)});
}

void printCrossSections(model::Job& job) {
  auto& io = job.io;
  const auto& F = job.fdn;
  const bool threeD = job.opt.KANALYS == 3;
  io.write(kEcho, R"((/,5X,"* PILE CROSS SECTIONS *"))");
  for (int x = 1; x <= F.NXSEC; ++x) {
    // Cut or padded to exactly 32 characters to match the A32 field of the layout.
    std::string name = F.XSNAME(x).substr(0, 32);
    name.resize(32, ' ');
    io.write(kEcho, R"((/,5X," CROSS SECTION       : ",I5,/,5X," SECTION NAME        : ",A32))",
             {x, std::string_view(name)});
    const std::int32_t type = F.XSTYPE(x);
    // Types 3 and above 3 share this list, so their cases below print only a heading and leave it
    // unchanged.
    std::span<const Dimension> lines = kFlanged;
    switch (type) {
      case 0:
        io.write(kEcho, R"((5X," CROSS SECTION TYPE  :"," GENERAL SECTION  "))");
        lines = kGeneral;
        break;
      case 1:
        io.write(kEcho, R"((5X," CROSS SECTION TYPE  :"," CIRCULAR PIPE    "))");
        lines = kCircular;
        break;
      case 2:
        io.write(kEcho, R"((5X," CROSS SECTION TYPE  :"," RECTANGULAR PIPE "))");
        lines = kRectangular;
        break;
      case 3:
        io.write(kEcho, R"((5X," CROSS SECTION TYPE  :"," I SECTION        "))");
        break;
      default:
        io.write(kEcho, R"((5X," CROSS SECTION TYPE  :"," H SECTION        "))");
        break;
    }
    if (F.XSTAPER(x) != 0)
      io.write(kEcho, R"((5X," TAPERED SECTION       ","         TOP                  BOTTOM"))");
    printDimensions(job, x, lines);
    // The modulus line appears only in a three-dimensional analysis, and a general section (type
    // 0) has none even there.
    if (threeD && type != 0) printShearModulus(job, x);
  }
}

// Prints XSPROP as read, before fillSection supplies any default: an inertia left at 0 shows as 0
// here although the computation uses that of the solid circle. Diameter, area and inertia are
// converted to output units; GJ, Mn and Vn stay in input units, as their headings say.
void printCrossSectionProperties(model::Job& job) {
  auto& io = job.io;
  const auto& F = job.fdn;
  const auto& L = job.lbl;
  const std::string_view UODEF2 = L.UODEF2, UPOW = L.UPOW, UEXP2 = L.UEXP2, UEXP4 = L.UEXP4, UFORCE3 = L.UFORCE3,
                         UDASH = L.UDASH, ULEN2 = L.ULEN2;
  io.write(kEcho, R"((/,5X,"* PILE CROSS SECTIONS PROPERTIES *"))");
  if (job.opt.KANALYS == 3) {
    // The labels fill the A fields strictly in order, 19 of them, so a heading column added or
    // removed needs its labels changed at the same place in the list.
    io.write(kEcho,
             R"((/,2X,"  SECT",9X,"DIAM,",A2,3X,"AREA,",A2,A2,A1,2X," Iz,",A2,A2,A1,3X," Iy,",A2,A2,A1,2X," GJ,",A3,A1,A2,A2,A1,2X," Mn,",A3,A1,A2,3X," Vn,",A3))",
             {UODEF2, UODEF2, UPOW, UEXP2, UODEF2, UPOW, UEXP4, UODEF2, UPOW, UEXP4, UFORCE3, UDASH, ULEN2, UPOW, UEXP2,
              UFORCE3, UDASH, ULEN2, UFORCE3});
    // One row of values from the top columns (base 0) or the bottom ones (base 18).
    auto values = [&](int x, int base) {
      PRTREAL(io, kEcho, 12, 4, UNMM(job, F.XSPROP(x, base + 1)));
      PRTREAL(io, kEcho, 12, 4, UNMM2(job, F.XSPROP(x, base + 10)));
      PRTREAL(io, kEcho, 12, 4, UNMM4(job, F.XSPROP(x, base + 11)));
      PRTREAL(io, kEcho, 12, 4, UNMM4(job, F.XSPROP(x, base + 12)));
      PRTBLANK(io, kEcho, 1);
      // Column 13 is skipped. With base 18 the three become 32, 33 and 34, the same columns
      // fillSection takes for the bottom end.
      for (const int col : {14, 15, 16}) PRTREAL(io, kEcho, 12, 4, F.XSPROP(x, base + col));
      PRTEOL(io, kEcho);
    };
    for (int x = 1; x <= F.NXSEC; ++x) {
      PRTBLANK(io, kEcho, 2);
      PRTINT(io, kEcho, 5, x);
      PRTBLANK(io, kEcho, 1);
      if (F.XSTAPER(x) == 0) {
        // Four blanks replace the blank and the "TOP" of a tapered row, so the values start in the
        // same column either way.
        PRTBLANK(io, kEcho, 4);
      } else {
        PRTBLANK(io, kEcho, 1);
        PRTA3(io, kEcho, "TOP");
      }
      values(x, 0);
      if (F.XSTAPER(x) > 0) {
        // These nine blanks and "BOT" make 12 columns, equal to the number and "TOP" prefix of the
        // row above.
        PRTBLANK(io, kEcho, 8);
        PRTBLANK(io, kEcho, 1);
        PRTA3(io, kEcho, "BOT");
        values(x, 18);
      }
    }
  } else {
    io.write(kEcho,
             R"((/,5X,"  SECT",11X,"DIAM,",A2,5X,"AREA,",A2,A2,A1,4X,"  I,",A2,A2,A1,4X," Mn,",A3,A1,A2,5X," Vn,",A3))",
             {UODEF2, UODEF2, UPOW, UEXP2, UODEF2, UPOW, UEXP4, UFORCE3, UDASH, ULEN2, UFORCE3});
    // The two-dimensional row has one inertia, from column 11, which the three-dimensional table
    // calls Iz; Iy and GJ are left out.
    auto values = [&](int x, int base) {
      PRTREAL(io, kEcho, 14, 5, UNMM(job, F.XSPROP(x, base + 1)));
      PRTREAL(io, kEcho, 14, 5, UNMM2(job, F.XSPROP(x, base + 10)));
      PRTREAL(io, kEcho, 14, 5, UNMM4(job, F.XSPROP(x, base + 11)));
      PRTREAL(io, kEcho, 14, 5, F.XSPROP(x, base + 15));
      PRTREAL(io, kEcho, 14, 5, F.XSPROP(x, base + 16));
      PRTEOL(io, kEcho);
    };
    for (int x = 1; x <= F.NXSEC; ++x) {
      PRTBLANK(io, kEcho, 5);
      PRTINT(io, kEcho, 5, x);
      PRTBLANK(io, kEcho, 1);
      if (F.XSTAPER(x) == 0) {
        PRTBLANK(io, kEcho, 5);
      } else {
        PRTBLANK(io, kEcho, 1);
        PRTA3(io, kEcho, "TOP");
        PRTBLANK(io, kEcho, 1);
      }
      values(x, 0);
      if (F.XSTAPER(x) > 0) {
        PRTBLANK(io, kEcho, 11);
        PRTBLANK(io, kEcho, 1);
        PRTA3(io, kEcho, "BOT");
        PRTBLANK(io, kEcho, 1);
        values(x, 18);
      }
    }
  }
}

// Runs once all properties and sections are copied and their cross-section numbers checked, but
// before the stiffnesses are formed.
void printTableE(model::Job& job) {
  auto& io = job.io;
  const auto& R = job.props;
  const auto& T = job.SECTAB;
  const auto& L = job.lbl;
  const std::int32_t NPROPIN = job.fdn.NPROPIN;
  const bool threeD = job.opt.KANALYS == 3;
  const bool momentCurvature = job.opt.IUSRMPHI == 1;

  io.write(kEcho,
           R"((/,/,/,5X,"* TABLE E *   PILE GEOMETRY AND PROPERTIES ",/,5X,"              PILE TYPE = 1 - DRIVEN PILE",/,5X,"                        = 2 - DRILLED SHAFT"))");
  io.write(kEcho, R"((/,7X,"PROP  "," SECTS ","  INC  ","   PILE TYPE",6X,"LENGTH,",A3,4X))",
           {std::string_view(L.UOLEN3)});
  for (int p = 1; p <= NPROPIN; ++p) {
    PRTBLANK(io, kEcho, 5);
    PRTINT(io, kEcho, 5, p);
    PRTINT(io, kEcho, 7, R.PRNSEC(p));
    PRTINT(io, kEcho, 8, R.PRINC(p));
    PRTINT(io, kEcho, 11, R.PRTYPE(p));
    PRTBLANK(io, kEcho, 3);
    PRTREAL(io, kEcho, 16, 4, UNLEN(job, R.PRLEN(p)));
    PRTEOL(io, kEcho);
  }

  io.write(kEcho, R"((/,5X,"* PILE SECTIONS *"))");
  // All three headings below consume these same seven labels; they differ only in the
  // moment-curvature columns at the end, which must agree with the columns each row prints.
  const std::array<platform::FmtItem, 7> headerItems{
      std::string_view(L.UOLEN2), std::string_view(L.UOLEN2), std::string_view(L.UFORCE3), std::string_view(L.USLASH),
      std::string_view(L.ULEN2),  std::string_view(L.UPOW),   std::string_view(L.UEXP2)};
  if (!momentCurvature)
    io.write(kEcho,
             R"((/,7X,"PROP    ","SECT",6X,"FROM,",A2,9X,"TO,",A2,4X,"CROSS SECT",2X,"    E,",A3,A1,A2,A2,A1))",
             headerItems);
  else if (!threeD)
    io.write(kEcho,
             R"((/,7X,"PROP    ","SECT",6X,"FROM,",A2,9X,"TO,",A2,4X,"CROSS SECT",2X,"    E,",A3,A1,A2,A2,A1,4X,"SET_NLEI"))",
             headerItems);
  else
    io.write(kEcho,
             R"((/,7X,"PROP    ","SECT",6X,"FROM,",A2,9X,"TO,",A2,4X,"CROSS SECT",2X,"    E,",A3,A1,A2,A2,A1,4X,"SET NLEIy",4X,"SET NLEIz"))",
             headerItems);
  for (int p = 1; p <= NPROPIN; ++p) {
    // Stops at the last real section, so the extra entry that echoProperties stores behind it is
    // not printed.
    for (int s = 1; s <= R.PRNSEC(p); ++s) {
      PRTBLANK(io, kEcho, 5);
      PRTINT(io, kEcho, 5, p);
      PRTINT(io, kEcho, 8, s);
      PRTBLANK(io, kEcho, 1);
      PRTREAL(io, kEcho, 14, 5, UNLEN(job, T.SXTOP(p, s)));
      PRTREAL(io, kEcho, 15, 5, UNLEN(job, T.SXBOT(p, s)));
      PRTINT(io, kEcho, 8, T.SXSNO(p, s));
      PRTBLANK(io, kEcho, 6);
      PRTREAL(io, kEcho, 15, 5, T.SEMOD(p, s));
      // Follows the choice of heading: no set number without user curves, one in two dimensions,
      // and two in three dimensions.
      if (momentCurvature) {
        PRTINT(io, kEcho, 12, T.SMPHIY(p, s));
        if (threeD) PRTINT(io, kEcho, 12, T.SMPHIZ(p, s));
      }
      PRTEOL(io, kEcho);
    }
  }

  printCrossSections(job);
  printCrossSectionProperties(job);
}

// The cross-section values of section s of property p, top and bottom,
// with the default moments of inertia and the bending stiffnesses.
bool fillSection(model::Job& job, std::int32_t& status, int p, int s) {
  // Needs SXSNO and SEMOD of this section already stored, and SXSNO already passed by
  // crossSectionOk. Each bottom value comes from the column 18 after its top value, for example
  // area from 10 and 28.
  auto& T = job.SECTAB;
  const auto& F = job.fdn;
  const int x = T.SXSNO(p, s);
  T.SDTOP(p, s) = F.XSPROP(x, 1);
  T.SDBOT(p, s) = F.XSPROP(x, 19);
  T.SATOP(p, s) = F.XSPROP(x, 10);
  T.SABOT(p, s) = F.XSPROP(x, 28);
  // The diameters must be stored before this line because the default is computed from them. Both
  // axes fall back on the same circle, so a section with neither inertia given bends equally about
  // either.
  T.SIZTOP(p, s) = inertiaOrDefault(F.XSPROP(x, 11), T.SDTOP(p, s));
  T.SIZBOT(p, s) = inertiaOrDefault(F.XSPROP(x, 29), T.SDBOT(p, s));
  T.SIYTOP(p, s) = inertiaOrDefault(F.XSPROP(x, 12), T.SDTOP(p, s));
  T.SIYBOT(p, s) = inertiaOrDefault(F.XSPROP(x, 30), T.SDBOT(p, s));
  T.SGJTOP(p, s) = F.XSPROP(x, 14);
  T.SGJBOT(p, s) = F.XSPROP(x, 32);
  T.SMNTOP(p, s) = F.XSPROP(x, 15);
  T.SMNBOT(p, s) = F.XSPROP(x, 33);
  T.SVNTOP(p, s) = F.XSPROP(x, 16);
  T.SVNBOT(p, s) = F.XSPROP(x, 34);
  // Formed from the inertias after their defaults. With E = 29000000, no inertia given and a
  // diameter of 10, this is 29000000 * 491, about 1.42E10.
  T.SEIZTOP(p, s) = T.SEMOD(p, s) * T.SIZTOP(p, s);
  T.SEIZBOT(p, s) = T.SEMOD(p, s) * T.SIZBOT(p, s);
  T.SEIYTOP(p, s) = T.SEMOD(p, s) * T.SIYTOP(p, s);
  T.SEIYBOT(p, s) = T.SEMOD(p, s) * T.SIYBOT(p, s);

  // A two-dimensional analysis bends the piles about one axis only; its
  // echo calls that moment of inertia I.
  const bool threeD = job.opt.KANALYS == 3;
  const std::string_view z = threeD ? "Iz" : "I";
  if (!stiffnessOk(job, status, p, s, T.SEIZTOP(p, s), T.SIZTOP(p, s), z, "TOP")) return false;
  if (!stiffnessOk(job, status, p, s, T.SEIZBOT(p, s), T.SIZBOT(p, s), z, "BOTTOM")) return false;
  // The Iy stiffnesses are stored in a two-dimensional analysis too, but a zero there is not an
  // error.
  if (threeD) {
    if (!stiffnessOk(job, status, p, s, T.SEIYTOP(p, s), T.SIYTOP(p, s), "Iy", "TOP")) return false;
    if (!stiffnessOk(job, status, p, s, T.SEIYBOT(p, s), T.SIYBOT(p, s), "Iy", "BOTTOM")) return false;
  }
  return true;
}

}  // namespace

// Works in passes over all properties: copy and check the counts, copy and check the sections,
// print TABLE E, then derive the section values. An error in the first two passes returns before
// the table is printed; a zero stiffness is found after it, so the echo already shows the data
// concerned.
void echoProperties(model::Job& job, std::int32_t& status) {
  auto& R = job.props;
  auto& T = job.SECTAB;
  const auto& F = job.fdn;

  for (int p = 1; p <= F.NPROPIN; ++p) {
    R.PRNSEC(p) = F.PROPIN(p, 2);
    R.PRINC(p) = F.PROPIN(p, 3);
    R.PRLEN(p) = F.PROPLIN(p);
    R.PRTYPE(p) = F.PROPIN(p, 4);
    // Must pass before the section loop: with a count of 0 the closing entry below would land in
    // slot 1, with no section before it.
    if (!propertyOk(job, status, p)) return;
  }

  for (int p = 1; p <= F.NPROPIN; ++p) {
    for (int s = 1; s <= R.PRNSEC(p); ++s) {
      T.SXTOP(p, s) = F.SECFRIN(p, s);
      T.SXBOT(p, s) = F.SECTOIN(p, s);
      T.SEMOD(p, s) = F.SECEIN(p, s);
      T.SXSNO(p, s) = F.SECXSIN(p, s);
      T.SMPHIY(p, s) = F.SECMYIN(p, s);
      T.SMPHIZ(p, s) = F.SECMZIN(p, s);
      if (!crossSectionOk(job, status, p, s)) return;
    }
    // Gives the slot after the last section a FROM depth beyond the tip: a pile of length 100 with
    // 4 sections gets about 120 in slot 5. The table therefore needs room for one entry more than
    // the largest section count.
    T.SXTOP(p, R.PRNSEC(p) + 1) = kSentinelFactor * R.PRLEN(p);
  }

  printTableE(job);

  // Stops at the first section that fails, leaving the later ones without their derived values.
  for (int p = 1; p <= F.NPROPIN; ++p)
    for (int s = 1; s <= R.PRNSEC(p); ++s)
      if (!fillSection(job, status, p, s)) return;
}

}  // namespace quorl::echo
