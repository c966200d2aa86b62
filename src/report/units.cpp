/*
 * Prepares the texts and scaled numbers that the reports print in the chosen units. UNITLABEL
 * stores short label texts in job.lbl, and COLLABELS joins some of them into the column headers in
 * job.hdr, so the labels must be filled before the headers are built. The scaling functions look
 * at job.opt.IUNITS and not at the labels, so that code and the mode given to UNITLABEL have to
 * name the same system. LDTYPNAME stands apart and uses no job data.
 */
#include "report/units.hpp"

#include <array>
#include <string_view>

namespace quorl::report {
namespace {

// Cuts s to n characters or pads it on the right, so a header keeps its width whatever the label:
// "  LBS-IN" gains two blanks.
std::string cell(std::string_view s, std::size_t n = 10) {
  std::string t(s.substr(0, n));
  t.resize(n, ' ');
  return t;
}

}  // namespace

// The mode is not the units code: 2 gives English labels here, while IUNITS 2 means SI in the
// scaling functions below. Each label set in the three branches has the same width in all of them
// (ULEN2 two characters, UFORCE4 four), which the table titles and COLLABELS count on.
void UNITLABEL(model::Job& job, std::int32_t mode) {
  auto& L = job.lbl;
  L.USLASH = "/";
  L.UDASH = "-";
  L.UPOW = "**";
  L.UEXP2 = "2";
  L.UEXP3 = "3  ";
  L.UEXP4 = "4";
  L.URAD = "RAD";
  L.UDEG = "DEG";
  L.UCARET = "^";
  L.MARKBLANK = " ";
  L.MARKSTAR = "*";
  if (mode >= 1) {
    L.ULEN3 = " IN";
    L.UFORCE4 = " LBS";
    L.ULEN2 = "IN";
    L.UFORCE3 = "LBS";
    L.USTRESS = " PSI ";
    L.UOLEN3 = " FT";
    L.UODEF3 = " IN";
    L.UOLEN2 = "FT";
    L.UODEF2 = "IN";
  } else if (mode < 0) {
    L.ULEN3 = "  M";
    L.UFORCE4 = "  KN";
    L.ULEN2 = " M";
    L.UFORCE3 = " KN";
    L.USTRESS = " KPA ";
    L.UOLEN3 = "  M";
    L.UODEF3 = " MM";
    L.UOLEN2 = " M";
    L.UODEF2 = "MM";
  } else {
    // Generic units: force F and length L.
    L.ULEN3 = "  L";
    L.UFORCE4 = "   F";
    L.ULEN2 = " L";
    L.UFORCE3 = "  F";
    L.USTRESS = "F/L^2";
    L.UOLEN3 = "  L";
    L.UODEF3 = "  L";
    L.UOLEN2 = "  ";
    L.UODEF2 = "  ";
  }
}

void COLLABELS(model::Job& job, std::int32_t KANALYS) {
  const auto& L = job.lbl;
  auto& H = job.hdr;
  // Blanked first because the two-dimensional set fills only 13 columns; texts of an earlier
  // three-dimensional call would otherwise stay in the rest.
  for (int c = 1; c <= 25; ++c)
    for (int r = 1; r <= 3; ++r) H.COLHDR(c, r) = cell("");

  H.HDRDEP(1) = "     x    ";
  H.HDRDEP(2) = cell("");
  H.HDRDEP(3) = cell("    " + L.UOLEN2);
  H.HDRDEP(4) = "**********";
  H.HDRPILE(1) = " PILE ";
  H.HDRPILE(2) = cell("", 6);
  H.HDRPILE(3) = cell(" x(" + L.ULEN2 + ")", 6);
  H.HDRPILE(4) = "******";

  const std::string length = cell("    " + L.ULEN2);
  const std::string moment = cell("  " + L.UFORCE3 + L.UDASH + L.ULEN2);
  const std::string force = cell("    " + L.UFORCE3);
  const std::string perLength = cell("  " + L.UFORCE3 + L.USLASH + L.ULEN2);
  // With English labels this is " LBS-IN**2", exactly ten characters; with a longer label, cell
  // would cut into the exponent.
  const std::string rigidity = cell(" " + L.UFORCE3 + L.UDASH + L.ULEN2 + L.UPOW + L.UEXP2);
  const std::string stress = cell(" " + L.UFORCE3 + L.USLASH + L.ULEN2 + L.UPOW + L.UEXP2);
  const std::string blank = cell("");

  struct Col {
    int c;
    std::string_view r1, r2;
    // Points at one of the unit strings above, which live until the function returns. A row
    // missing from a set below would be zero-filled, and its null r3 dereferenced.
    const std::string* r3;
  };
  if (KANALYS == 3) {
    const std::array<Col, 25> set{{
        {1, "  DISPL.  ", "   x-DIR  ", &length},   {2, "  DISPL.  ", "   y-DIR  ", &length},
        {3, "  DISPL.  ", "   z-DIR  ", &length},   {4, "  DISPL.  ", "  y-z-DIR ", &length},
        {5, "  DISPL.  ", "   X-DIR  ", &length},   {6, "  DISPL.  ", "   Y-DIR  ", &length},
        {7, "  DISPL.  ", "   Z-DIR  ", &length},   {8, "  DISPL.  ", "  Y-Z-DIR ", &length},
        {9, "  MOMENT  ", "   z-DIR  ", &moment},   {10, "  MOMENT  ", "   y-DIR  ", &moment},
        {11, "  MOMENT  ", "  y-z-DIR ", &moment},  {12, "   SHEAR  ", "   y-DIR  ", &force},
        {13, "   SHEAR  ", "   z-DIR  ", &force},   {14, "   SHEAR  ", "  y-z-DIR ", &force},
        {15, "SOIL REACT", "   y-DIR  ", &perLength}, {16, "SOIL REACT", "   z-DIR  ", &perLength},
        {17, "SOIL REACT", "  y-z-DIR ", &perLength}, {18, " AXIAL F. ", "   x-DIR  ", &force},
        {19, "   TOTAL  ", "  STRESS  ", &stress},  {20, "FLEX. RIG.", "   z-DIR  ", &rigidity},
        {21, "FLEX. RIG.", "   y-DIR  ", &rigidity}, {22, "DIST. LOAD", "   y-DIR  ", &perLength},
        {23, "DIST. LOAD", "   z-DIR  ", &perLength}, {24, " DEM./CAP.", "  MOMENT  ", &blank},
        {25, " DEM./CAP.", "   SHEAR  ", &blank},
    }};
    for (const auto& c : set) {
      H.COLHDR(c.c, 1) = std::string(c.r1);
      H.COLHDR(c.c, 2) = std::string(c.r2);
      H.COLHDR(c.c, 3) = *c.r3;
    }
  } else {
    // A quantity keeps its three-dimensional column number: shear is 12 in both sets, while 13 and
    // 14 stay blank here.
    const std::array<Col, 13> set{{
        {1, "  DISPL.  ", "   x-DIR  ", &length},
        {2, "  DISPL.  ", "   y-DIR  ", &length},
        {5, "  DISPL.  ", "   X-DIR  ", &length},
        {6, "  DISPL.  ", "   Y-DIR  ", &length},
        {9, "  BENDING ", "  MOMENT  ", &moment},
        {12, "   SHEAR  ", "   FORCE  ", &force},
        {15, "   SOIL   ", " REACTION ", &perLength},
        {18, "   AXIAL  ", "   FORCE  ", &force},
        {19, "   TOTAL  ", "  STRESS  ", &stress},
        {20, " FLEXURAL ", " RIGIDITY ", &rigidity},
        {22, "DISTRIBUT.", "   LOAD   ", &perLength},
        {24, " DEM./CAP.", "  MOMENT  ", &blank},
        {25, " DEM./CAP.", "   SHEAR  ", &blank},
    }};
    for (const auto& c : set) {
      H.COLHDR(c.c, 1) = std::string(c.r1);
      H.COLHDR(c.c, 2) = std::string(c.r2);
      H.COLHDR(c.c, 3) = *c.r3;
    }
  }
}

double UNLEN(const model::Job& job, double x) { return job.opt.IUNITS == 2 ? x : x / 12.0; }
// A value per square inch grows by 144 when expressed per square foot, so this multiplies where
// UNLEN divides.
double UNPERFT2(const model::Job& job, double x) { return job.opt.IUNITS == 2 ? x : (x * 12.0) * 12.0; }
double UNPERFT3(const model::Job& job, double x) {
  return job.opt.IUNITS == 2 ? x : ((x * 12.0) * 12.0) * 12.0;
}
// Unlike the functions above, this one and the next two change only SI values: 0.025 m becomes 25
// mm, and inches pass through.
double UNMM(const model::Job& job, double x) { return job.opt.IUNITS == 2 ? x * 1000.0 : x; }
double UNMM2(const model::Job& job, double x) { return job.opt.IUNITS == 2 ? (x * 1000.0) * 1000.0 : x; }
double UNMM4(const model::Job& job, double x) {
  return job.opt.IUNITS == 2 ? (((x * 1000.0) * 1000.0) * 1000.0) * 1000.0 : x;
}

// Codes count from 0, so 2 gives "Seismic, EQ" and 21 blanks; negative codes and those from 12 up
// give "Special, Sp".
std::string LDTYPNAME(std::int32_t code) {
  static constexpr std::array<std::string_view, 12> kNames{
      "Dead, DL",   "Live, LL", "Seismic, EQ", "Impact, IM",    "Wind, WN", "Water, WT",
      "Ice, IC",    "Soils, Hsl", "Roof Live, Lr", "Rain, Rn", "Snow, Sn", "Temperature, Tm"};
  std::string_view n = (code >= 0 && code < 12) ? kNames[static_cast<std::size_t>(code)] : "Special, Sp";
  return cell(n, 32);
}

}  // namespace quorl::report
