// TABLE F: the soil layers with the estimated values of the parameters left
// zero, after the working layer tables and the soil profile are built.
//
// Each layer shows its parameters at its top and its bottom, one row per
// parameter that its soil type uses.  Where the analysis estimates a
// parameter left zero (the strain at 50 % stress, the p-y subgrade modulus,
// the ultimate unit side friction and tip resistance), the row shows the
// estimate marked with a letter, and a block of notes after the last layer
// explains the letters used.  The estimates are shown only: the profile
// keeps the input values.
//
// Values are printed in the report's units: lengths in feet (or metres),
// unit weights per cubic foot and stresses per square foot; the rock
// strengths and moduli and the subgrade moduli stay in the input units.
#include <array>
#include <string>
#include <string_view>

#include "echo/echo.hpp"
#include "echo/soil_profile.hpp"
#include "model/unit_table.hpp"
#include "pile/fqmaxest.hpp"
#include "platform/edit_format.hpp"
#include "report/print.hpp"
#include "report/units.hpp"
#include "soil/defaults.hpp"

namespace quorl::echo {
namespace {

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTREAL;
using report::UNLEN;
using report::UNPERFT2;
using report::UNPERFT3;

namespace st = model::soiltype;

constexpr int kEcho = unit::ECHOFILE;

// The letters of the estimate marks, in the order of the notes.
enum Note : int { kStrain, kStatic, kCyclic, kSideDriven, kSideDrilled, kTipDriven, kTipDrilled, kNoteCount };

constexpr std::array<std::string_view, kNoteCount> kMark{" (E)", " (K)", " (C)", " (P)", " (S)", " (R)", " (T)"};

constexpr std::array<platform::Layout, kNoteCount> kNoteLayout{
    R"((5X,"           (E) STRAIN AT 50% STRESS"))",
    R"((5X,"           (K) P-Y SUBGRADE MODULUS for Static Loading"))",
    R"((5X,"           (C) P-Y SUBGRADE MODULUS for Cyclic Loading"))",
    R"((5X,"           (P) ULTIMATE UNIT SIDE FRICTION for ","Driven Piles"))",
    R"((5X,"           (S) ULTIMATE UNIT SIDE FRICTION for ","Drilled Shafts"))",
    R"((5X,"           (R) ULTIMATE UNIT TIP RESISTANCE for ","Driven Piles"))",
    R"((5X,"           (T) ULTIMATE UNIT TIP RESISTANCE for ","Drilled Shafts"))",
};

// The unit fields of the rows, 12 columns each.
struct UnitFields {
  std::string length;   //        (FT)
  std::string perFt3;   // (LBS/FT**3)
  std::string perFt2;   // (LBS/FT**2)
  std::string perIn2;   // (LBS/IN**2)
  std::string perIn3;   // (LBS/IN**3)
  std::string degrees;  //   (DEGREES)
  std::string none;     // blanks
  std::string percent;  //         (%)
};

UnitFields unitFields(const model::UnitLabels& L) {
  using platform::editA;
  const auto per = [&](const std::string& len, std::string_view power) {
    return "(" + editA(L.UFORCE3, 3) + editA(L.USLASH, 1) + editA(len, 2) + editA(L.UPOW, 2) + std::string(power) +
           ") ";
  };
  return {std::string(7, ' ') + "(" + editA(L.UOLEN2, 2) + ") ",
          per(L.UOLEN2, "3"),
          per(L.UOLEN2, "2"),
          per(L.ULEN2, "2"),
          per(L.ULEN2, "3"),
          "  (DEGREES) ",
          std::string(12, ' '),
          "        (%) "};
}

bool cohesive(std::int32_t t) {
  return t == st::SOFT_CLAY || t == st::STIFF_CLAY_FREE_WATER || t == st::STIFF_CLAY_NO_FREE_WATER || t == st::SILT ||
         t == st::STIFF_CLAY_INITIAL_K || t == st::SOFT_CLAY_USER_J;
}
bool rockStrength(std::int32_t t) { return t == st::VUGGY_LIMESTONE || t == st::WEAK_ROCK; }
bool frictional(std::int32_t t) { return t == st::SAND || t == st::SILT || t == st::SAND_API; }
bool subgrade(std::int32_t t) {
  return t == st::STIFF_CLAY_FREE_WATER || t == st::SAND || t == st::SILT || t == st::SAND_API ||
         t == st::STIFF_CLAY_INITIAL_K;
}
// The soil types whose cyclic subgrade modulus differs from the static one.
bool cyclicSubgrade(std::int32_t t) {
  return t == st::STIFF_CLAY_FREE_WATER || t == st::SILT || t == st::STIFF_CLAY_INITIAL_K;
}

// The estimates of one end of a layer, with the input value they stand in
// for where the flag is 0.
struct Estimate {
  std::int32_t flag = 0;
  double driven = 0.0;
  double drilled = 0.0;
  double input = 0.0;
};

// The echo of one TABLE F: the units, the kinds of pile in the group and
// the note switches, kept across the layers.
class SoilTable {
 public:
  explicit SoilTable(model::Job& job) : job_(job), io_(job.io), S_(job.soil), units_(unitFields(job.lbl)) {
    const auto& P = job.piles;
    for (int p = 1; p <= P.NPILES; ++p) {
      const std::int32_t kind = job.props.PRTYPE(P.PPROP(p));
      driven_ = driven_ || kind == 1;
      drilled_ = drilled_ || kind == 2;
      generated_ = generated_ || P.KAXCURV(p) == 0;
    }
  }

  void write(std::int32_t& status) {
    io_.write(kEcho, R"((///,5X,"* TABLE F *   SOIL DATA"))");
    if (S_.NLAYWK == 0) {
      io_.write(kEcho, R"((/,5X,"  NO SOIL LAYERS DEFINED"))");
      return;
    }
    io_.write(kEcho, R"((//,5X,"SOILS INFORMATION"))");
    io_.write(kEcho, R"((/,8X," GROUND SURFACE          =",\))");
    PRTREAL(io_, kEcho, 13, 5, UNLEN(job_, S_.ZLTOP(1)));
    io_.write(kEcho, "(1X,A3)", {std::string_view(job_.lbl.UOLEN3)});
    io_.write(kEcho,
              S_.NLAYWK < 10 ? platform::Layout(R"((/,9X,I1," LAYER(S) OF SOIL"))")
                             : platform::Layout(R"((/,9X,I2," LAYER(S) OF SOIL"))"),
              {S_.NLAYWK});

    for (int l = 1; l <= S_.NLAYWK; ++l) {
      layer(l, status);
      if (status != 0) return;
    }

    bool any = false;
    for (bool n : notes_) any = any || n;
    if (!any) return;
    io_.write(
        kEcho,
        R"((/,5X,"  Notes :  Program estimated values for listed parameters",/,5X,"           if zero input values were entered:"))");
    for (int n = 0; n < kNoteCount; ++n)
      if (notes_[static_cast<std::size_t>(n)]) io_.write(kEcho, kNoteLayout[static_cast<std::size_t>(n)]);
  }

 private:
  model::Job& job_;
  platform::FileUnits& io_;
  const model::SoilTables& S_;
  const UnitFields units_;
  bool driven_ = false;     // some pile of the group is a driven pile
  bool drilled_ = false;    // some pile is a drilled shaft
  bool generated_ = false;  // some pile's load-settlement curve is generated
  std::array<bool, kNoteCount> notes_{};

  std::string_view mark(Note n) {
    notes_[static_cast<std::size_t>(n)] = true;
    return kMark[static_cast<std::size_t>(n)];
  }

  // Whether a pile tip lies in layer l, its top and bottom included.
  bool holdsTip(int l) const {
    const auto& P = job_.piles;
    for (int p = 1; p <= P.NPILES; ++p) {
      const double tip = P.XPILE(p) + job_.props.PRLEN(P.PPROP(p));
      if (S_.ZLTOP(l) <= tip && tip <= S_.ZLBOT(l)) return true;
    }
    return false;
  }

  // The label and unit columns of a row; the line stays open.
  void label(std::string_view text, const std::string& unitField) {
    std::string padded = " " + std::string(text);
    padded.resize(31, ' ');
    io_.write(kEcho, R"((8X,A31,A12,\))", {std::string_view(padded), std::string_view(unitField)});
  }

  void markField(std::string_view m) { io_.write(kEcho, R"((A4,\))", {m}); }

  // The two values of a row, each with its mark (empty for none), and the
  // end of the line.
  void values(double top, std::string_view topMark, double bottom, std::string_view bottomMark) {
    PRTREAL(io_, kEcho, 14, 5, top);
    if (topMark.empty())
      PRTBLANK(io_, kEcho, 4);
    else
      markField(topMark);
    PRTREAL(io_, kEcho, 14, 5, bottom);
    if (!bottomMark.empty()) markField(bottomMark);
    PRTEOL(io_, kEcho);
  }

  void row(std::string_view text, const std::string& unitField, double top, double bottom) {
    label(text, unitField);
    values(top, {}, bottom, {});
  }

  void layer(int l, std::int32_t& status) {
    const std::int32_t type = S_.LAYTYPE(l);
    const int top = 2 * l - 1;
    const int bot = 2 * l;
    const std::int32_t iunits = job_.opt.IUNITS;
    const bool tipHere = holdsTip(l);
    const bool stressTransfer = S_.SLSTR(top) > 0.0 || S_.SLSTR(bot) > 0.0;

    io_.write(kEcho, R"((/,9X,"LAYER",I3))", {l});
    sentence(type, stressTransfer);
    io_.write(kEcho, R"((9X,30X,15X," TOP OF LAYER    BOTTOM OF LAYER "))");

    row("X COORDINATE", units_.length, UNLEN(job_, S_.ZLTOP(l)), UNLEN(job_, S_.ZLBOT(l)));
    row("EFFECTIVE UNIT WEIGHT", units_.perFt3, UNPERFT3(job_, S_.SLGAM(top)), UNPERFT3(job_, S_.SLGAM(bot)));
    if (cohesive(type))
      row("UNDRAINED COHESION, C", units_.perFt2, UNPERFT2(job_, S_.SLSTR(top)), UNPERFT2(job_, S_.SLSTR(bot)));
    if (rockStrength(type)) row("UNIAXIAL COMPRESSIVE STRENGTH", units_.perIn2, S_.SLSTR(top), S_.SLSTR(bot));
    if (frictional(type)) {
      const double PI = job_.con.PI;
      row("FRICTION ANGLE", units_.degrees, (S_.SLPHI(top) * 180.0) / PI, (S_.SLPHI(bot) * 180.0) / PI);
    }
    if (subgrade(type)) subgradeRows(type, top, bot, iunits);
    if (cohesive(type)) strainRow(type, top, bot, iunits);
    if (type == st::WEAK_ROCK) {
      row("YOUNG MODULUS,ER", units_.perIn2, S_.SLER(top), S_.SLER(bot));
      row("KRM", units_.none, S_.SLE50(top), S_.SLE50(bot));
      row("RQD", units_.percent, S_.SLJ(top), S_.SLJ(bot));
    }
    if (type == st::ELASTIC_SUBGRADE) {
      if (stressTransfer)
        row("MAXIMUM STRESS TRANSFER", units_.perFt2, UNPERFT2(job_, S_.SLSTR(top)), UNPERFT2(job_, S_.SLSTR(bot)));
      row("ELASTIC SUBGRADE MODULUS", units_.perIn3, S_.SLK(top), S_.SLK(bot));
    }
    if (type == st::SOFT_CLAY_USER_J) row("J FACTOR", units_.percent, S_.SLJ(top), S_.SLJ(bot));

    // What the curve generator will assume where the input gives no side
    // friction or tip resistance, for the piles whose curve it generates.
    Estimate sideTop{0, 0.0, 0.0, S_.SLFMAX(top)}, sideBot{0, 0.0, 0.0, S_.SLFMAX(bot)};
    Estimate tipTop{0, 0.0, 0.0, S_.SLQMAX(top)}, tipBot{0, 0.0, 0.0, S_.SLQMAX(bot)};
    if (generated_) {
      model::Diagnostics d(job_.io);
      pile::FQMAXEST(job_, type, S_.ZLTOP(l), sideTop.flag, sideTop.driven, sideTop.drilled, tipTop.flag, tipTop.driven,
                     tipTop.drilled, d);
      if (!d.failed())
        pile::FQMAXEST(job_, type, S_.ZLBOT(l), sideBot.flag, sideBot.driven, sideBot.drilled, tipBot.flag,
                       tipBot.driven, tipBot.drilled, d);
      if (d.failed()) {
        if (status == 0) status = d.status();
        return;
      }
    }
    estimatedRow("ULTIMATE UNIT SIDE FRICTION", sideTop, sideBot, kSideDriven, kSideDrilled);
    if (!tipHere) {
      tipTop.flag = 0;
      tipBot.flag = 0;
    }
    estimatedRow("ULTIMATE UNIT TIP RESISTANCE", tipTop, tipBot, kTipDriven, kTipDrilled);
  }

  void sentence(std::int32_t type, bool stressTransfer) {
    platform::Layout layout;
    switch (type) {
      case st::SOFT_CLAY:
        layout = R"((9X,"THE SOIL IS A SOFT CLAY"))";
        break;
      case st::STIFF_CLAY_FREE_WATER:
        layout = R"((9X,"THE SOIL IS A STIFF CLAY WITH FREE WATER"))";
        break;
      case st::STIFF_CLAY_NO_FREE_WATER:
        layout = R"((9X,"THE SOIL IS A STIFF CLAY WITHOUT FREE WATER"))";
        break;
      case st::SAND:
        layout = R"((9X,"THE SOIL IS A SAND"))";
        break;
      case st::USER_PY:
        layout = R"((9X,"THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER"))";
        break;
      case st::VUGGY_LIMESTONE:
        layout = R"((9X,"THE LAYER IS A VUGGY LIMESTONE"))";
        break;
      case st::SILT:
        layout = R"((9X,"THE SOIL IS A SILT"))";
        break;
      case st::SAND_API:
        layout = R"((9X,"THE SOIL IS A SAND USING API CRITERIA"))";
        break;
      case st::WEAK_ROCK:
        layout = R"((9X,"THE LAYER IS A WEAK ROCK"))";
        break;
      case st::STIFF_CLAY_INITIAL_K:
        layout = R"((9X,"THE SOIL IS A STIFF CLAY WITHOUT FREE WATER,"," USING INITIAL K VALUE"))";
        break;
      case st::LIQUEFIED_SAND:
        layout = R"((9X,"THE SOIL IS A LIQUEFIED SAND"))";
        break;
      case st::ELASTIC_SUBGRADE:
        layout = stressTransfer
                     ? platform::Layout(R"((9X,"THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS"," TRANSFER"))")
                     : platform::Layout(R"((9X,"THE SOIL IS AN ELASTIC SUBGRADE"))");
        break;
      case st::SOFT_CLAY_USER_J:
        layout = R"((9X,"THE SOIL IS A SOFT CLAY WITH USER DEFINED J"))";
        break;
      default:
        return;  // a code without a soil model has no sentence
    }
    io_.write(kEcho, layout);
  }

  // The static modulus of both ends, marked where a default stands for a
  // zero input; for the clays and the silt the cyclic defaults follow on a
  // record of their own, from column 1.
  void subgradeRows(std::int32_t type, int top, int bot, std::int32_t iunits) {
    double staticTop = 0.0, cyclicTop = 0.0, staticBot = 0.0, cyclicBot = 0.0;
    std::int32_t flagTop = 0, flagBot = 0;
    soil::KDEFAULT(S_.SLSTR(top), S_.SLPHI(top), S_.SLGAM(top), S_.SLK(top), staticTop, cyclicTop, iunits, type,
                   flagTop);
    soil::KDEFAULT(S_.SLSTR(bot), S_.SLPHI(bot), S_.SLGAM(bot), S_.SLK(bot), staticBot, cyclicBot, iunits, type,
                   flagBot);
    label("P-Y SUBGRADE MODULUS", units_.perIn3);
    const std::string_view markTop = flagTop == 1 ? mark(kStatic) : std::string_view();
    const std::string_view markBot = flagBot == 1 ? mark(kStatic) : std::string_view();
    values(staticTop, markTop, staticBot, markBot);
    if (!cyclicSubgrade(type) || (flagTop != 1 && flagBot != 1)) return;
    if (flagTop == 1) {
      PRTREAL(io_, kEcho, 14, 5, cyclicTop);
      markField(mark(kCyclic));
    } else {
      PRTBLANK(io_, kEcho, 18);
    }
    if (flagBot == 1) {
      PRTREAL(io_, kEcho, 14, 5, cyclicBot);
      markField(mark(kCyclic));
    }
    PRTEOL(io_, kEcho);
  }

  void strainRow(std::int32_t type, int top, int bot, std::int32_t iunits) {
    double e50Top = 0.0, e50Bot = 0.0;
    std::int32_t flagTop = 0, flagBot = 0;
    soil::EPS50DEF(S_.SLSTR(top), S_.SLE50(top), e50Top, iunits, type, flagTop);
    soil::EPS50DEF(S_.SLSTR(bot), S_.SLE50(bot), e50Bot, iunits, type, flagBot);
    label("STRAIN AT 50% STRESS", units_.none);
    const std::string_view markTop = flagTop == 1 ? mark(kStrain) : std::string_view();
    const std::string_view markBot = flagBot == 1 ? mark(kStrain) : std::string_view();
    values(e50Top, markTop, e50Bot, markBot);
  }

  // A side-friction or tip-resistance row.  A flagged end shows the
  // estimate for the driven piles of the group, or for its drilled shafts
  // when it has no driven pile; a group with both kinds shows the
  // drilled-shaft estimates on a second record under the values.
  void estimatedRow(std::string_view text, const Estimate& top, const Estimate& bot, Note drivenNote,
                    Note drilledNote) {
    label(text, units_.perFt2);
    if (top.flag != 1 && bot.flag != 1) {
      values(UNPERFT2(job_, top.input), {}, UNPERFT2(job_, bot.input), {});
      return;
    }
    const auto first = [&](const Estimate& e, std::string_view& m) {
      if (e.flag != 1) return e.input;
      m = mark(driven_ ? drivenNote : drilledNote);
      return driven_ ? e.driven : e.drilled;
    };
    std::string_view markTop, markBot;
    const double valueTop = first(top, markTop);
    const double valueBot = first(bot, markBot);
    values(UNPERFT2(job_, valueTop), markTop, UNPERFT2(job_, valueBot), markBot);
    if (!(driven_ && drilled_)) return;
    PRTBLANK(io_, kEcho, 51);
    if (top.flag == 1) {
      PRTREAL(io_, kEcho, 14, 5, UNPERFT2(job_, top.drilled));
      markField(mark(drilledNote));
    } else {
      PRTBLANK(io_, kEcho, 18);
    }
    if (bot.flag == 1) {
      PRTREAL(io_, kEcho, 14, 5, UNPERFT2(job_, bot.drilled));
      markField(mark(drilledNote));
    }
    PRTEOL(io_, kEcho);
  }
};

}  // namespace

void echoSoilData(model::Job& job, std::int32_t& status) {
  buildSoilProfile(job, status);
  if (status != 0) return;
  SoilTable(job).write(status);
}

}  // namespace quorl::echo
