/*
 * Writes to the graphics file, station by station down a pile, the curve of the soil spring acting
 * there: force against axial movement, or torque against rotation. The pile is cut into NGRSTA
 * equal segments, and each gives half its side friction to the station above it and half to the
 * one below. run() carries the lower half over to the next station, and halfSegment also leaves
 * the soil type and friction angle that tipRows needs at the last one. The first error is kept in
 * the block's diagnostics and ends the soil lookups, while the remaining stations are still
 * written, without curves.
 */
#include "pile/spring_records.hpp"

#include <memory>

#include "model/single.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/load_transfer.hpp"
#include "pile/tz_shapes.hpp"
#include "report/graphics.hpp"
#include "soil/lookups.hpp"
#include "soil/spring_curve.hpp"

namespace quorl::pile {
namespace {

using model::sp;
using soil::SpringCurve;

constexpr double kPi = sp(3.14159265f);      // 3.1415927410125732, the perimeter's pi
constexpr double kPiDegrees = sp(3.1416f);   // of the friction angle in degrees
constexpr double kInSoil = sp(1e-6f);
// A side friction below this counts as not given and is estimated from the soil's strength.
constexpr double kMissing = sp(1e-10f);
constexpr std::int32_t kDriven = 1;
constexpr int kPoints = model::kTzPoints;
// The first point is shared by both directions of movement: 10 points make 19 rows.
constexpr int kRows = 2 * kPoints - 1;

// The values themselves go into the block's first record, so renumbering them changes the file.
enum class Kind { Axial = 2, Torsion = 3 };

class SpringBlock {
 public:
  SpringBlock(model::Job& job, int p, Kind kind) : job_(job), p_(p), kind_(kind), diag_(job.io) { diag_.pile = p; }

  void run() {
    const auto& P = job_.piles;
    const int prop = P.PPROP(p_);
    const int nseg = job_.optin.NGRSTA;
    // Tested before the division by nseg and before any record is written.
    if (nseg < 1) {
      diag_.fail(status::DATA_ERROR,
                 {"    GRAPHICS OPTIONS: THE NUMBER OF PLOT SEGMENTS NGRSTA MUST BE AT LEAST 1"});
      return;
    }
    const double h = job_.props.PRLEN(prop) / nseg;
    report::GraphicsRecords G(job_.io, unit::GRAFFILE, job_.opt.IGRAFBIN != 0);
    // Announces nseg + 1 stations, so the loop below must write every one of them, with or without
    // a curve.
    G.three(p_, nseg + 1, static_cast<std::int32_t>(kind_));

    SpringCurve above;  // the half of the segment above the station
    bool aboveSoil = false;
    for (int i = 1; i <= nseg + 1; ++i) {
      const double X = P.XPILE(p_) + (i - 1) * h;
      G.station(i, X);
      // The middle of the segment below the station, where its soil and diameter are sampled.
      const double xm = X + h / 2.0;
      SpringCurve station;
      bool has = false;
      if (i <= nseg) {
        SpringCurve below;
        // The order of the tests matters: no lookup runs after a failure or for a segment whose
        // middle lies above the ground.
        const bool belowSoil = !diag_.failed() && depthBelowGround(job_, p_, xm) >= kInSoil &&
                               halfSegment(xm, h, below);
        if (belowSoil) {
          station = aboveSoil ? soil::stationSum(above, below) : below;
          has = true;
        }
        // The segment below this station is the one above the next. aboveSoil guards the copy,
        // since a refused curve may be only partly filled.
        above = below;
        aboveSoil = belowSoil;
      } else if (aboveSoil && !diag_.failed()) {
        // The last station has no segment below it. In torsion the side friction stands alone;
        // axially the tip must yield its curve too, or the station has none.
        station = above;
        has = kind_ == Kind::Torsion || tipRows(station);
      }
      if (has && !soil::finiteCurve(station)) has = false;
      write(G, has, station);
    }
    if (!G.ok()) diag_.fail(status::FILE_NOT_OPENED, {"    GRAPHICS FILE: CANNOT BE WRITTEN"});
  }

  const model::Diagnostics& diagnostics() const { return diag_; }

 private:
  // The curve of the half segment whose middle is X; false when a soil
  // lookup failed or the section has no diameter there.
  bool halfSegment(double X, double h, SpringCurve& c) {
    const model::Job& job = job_;
    const auto& S = job.soil;
    const int prop = job.piles.PPROP(p_);
    const std::int32_t units = job.opt.IUNITS;
    const std::int32_t pileType = job.props.PRTYPE(prop);

    std::int32_t type = S.LAYTYPE(1);
    // The first layer whose bottom lies deeper than X holds the point. With bottoms at 10 and 25,
    // X = 10 already belongs to the second layer.
    for (int l = 1; l <= S.NLAYWK; ++l)
      if (S.ZLBOT(l) > X) {
        type = S.LAYTYPE(l);
        break;
      }
    const double D = soil::SECDIAM(job, p_, prop, X);
    const double z = depthBelowGround(job, p_, X);
    double fmax = soil::SOILFMAX(job, X, diag_);
    if (diag_.failed()) return false;
    if (fmax < kMissing) {
      const double gamma = soil::AVGGAMMA(job, X, diag_);
      if (diag_.failed()) return false;
      const double phi = soil::SOILPHI(job, X, diag_);
      if (diag_.failed()) return false;
      const double c0 = soil::SOILSTR(job, X, diag_);
      if (diag_.failed()) return false;
      const double zs = nearGroundDepth(z);
      const SideEstimates e = sideFrictionEstimates(type, fmax, gamma, phi, c0, zs, zs, units);
      // When no estimating rule applies, the small value that was looked up stays.
      if (e.rule) fmax = pileType == kDriven ? e.driven : e.drilled;
    }
    const double phiDeg = soil::SOILBPHI(job, X, diag_) * 180.0 / kPiDegrees;
    if (diag_.failed()) return false;

    // The table is used with a single station, overwritten for each segment. The shape takes the
    // diameter at the top of the pile's first section, while the perimeter below uses D at this
    // depth.
    auto& s = tz_;
    s.count = 1;
    s.X(1) = X;
    s.type(1) = type;
    s.fmax(1) = fmax;
    s.phiDeg(1) = phiDeg;
    tzShape(s, 1, pileType, job.SECTAB.SDTOP(prop, 1), units);
    // Kept for tipRows, which runs right after the last segment and so finds that segment's soil
    // here.
    lastType_ = type;
    lastPhiDeg_ = phiDeg;
    // A section without a diameter has neither perimeter nor radius.
    if (!(D > 0.0)) return false;

    c.n = kPoints;
    const double r = D / 2.0;
    for (int k = 1; k <= kPoints; ++k) {
      // Unit friction times half the segment's surface. With D = 0.5, h = 2 and friction 10 this
      // is 15.7; in torsion r = 0.25 turns it into a torque of 3.93, and a movement of 0.01 into a
      // rotation of 0.04.
      const double side = s.t(1, k) * kPi * D * h / 2.0;
      c.x(k) = kind_ == Kind::Axial ? s.z(1, k) : s.z(1, k) / r;
      c.f(k) = kind_ == Kind::Axial ? side : side * r;
    }
    // Movements that do not increase (a shape normalised by a top
    // diameter of 0) make no curve.
    for (int k = 2; k <= kPoints; ++k)
      if (!(c.x(k) > c.x(k - 1))) return false;
    return true;
  }

  // The tip station's curve: the side friction of the last half segment,
  // with the tip's q-w curve added to its compression points; false when
  // the tip's curve cannot be formed.
  bool tipRows(SpringCurve& c) {
    const model::Job& job = job_;
    const int prop = job.piles.PPROP(p_);
    TipState tip;
    if (!tipRules(job, p_, true, tip, diag_, lastType_)) return false;
    tip.Dtip = job.SECTAB.SDBOT(prop, job.props.PRNSEC(prop));
    if (clayTipCheck(job, prop, tip) == TipCheck::NoTipDiameter) {
      diag_.fail(status::DATA_ERROR,
                 {"    SECTION " + std::to_string(job.props.PRNSEC(prop)) + " OF PILE PROPERTY " +
                      std::to_string(prop) + " HAS NO DIAMETER AT ITS BOTTOM",
                  "    GRAPHICS FILE: THE Q-W CURVE OF THE TIP OF PILE " + std::to_string(p_) +
                      " IN CLAY OR ROCK SPREADS OVER THE BOTTOM DIAMETER OF ITS LAST SECTION, WHICH MUST BE "
                      "GREATER THAN 0"});
      return false;
    }
    model::QwCurve qw;
    if (!axialTipCurve(job, prop, tip, lastPhiDeg_, qw, diag_)) return false;
    // The sum goes into a copy because the uplift rows still need the side friction alone. The tip
    // is evaluated at the curve's own movements, so the forces add point by point: side 15 and tip
    // 40 give 55 in compression and -15 in uplift.
    tipForces_ = c;
    for (int k = 1; k <= kPoints; ++k) tipForces_.f(k) = c.f(k) + tipForce(qw, c.x(k));
    tip_ = true;
    return true;
  }

  void write(report::GraphicsRecords& G, bool has, const SpringCurve& c) {
    if (!has) {
      G.two(0, 0);
      return;
    }
    G.two(1, kRows);
    // Mirrors the curve so that movements increase through the rows: row 1 is point 10 negated,
    // row 9 point 2 negated, and row 10 starts the positive side at point 1. The offsets 11 and 9
    // hold only for kPoints = 10.
    for (int n = 1; n <= kPoints - 1; ++n) G.row(n, -c.x(11 - n), -c.f(11 - n));
    // The compression side of the tip carries the end bearing too.
    const SpringCurve& up = tip_ ? tipForces_ : c;
    for (int n = kPoints; n <= kRows; ++n) G.row(n, up.x(n - 9), up.f(n - 9));
    // The tip's forces serve one station only.
    tip_ = false;
  }

  model::Job& job_;
  int p_;
  Kind kind_;
  model::Diagnostics diag_;
  model::TzStations tz_;
  std::int32_t lastType_ = 0;
  double lastPhiDeg_ = 0.0;
  SpringCurve tipForces_;
  bool tip_ = false;
};

std::int32_t block(model::Job& job, int p, Kind kind) {
  // The block and its tables live on the heap and end with this call, so the status is taken out
  // before returning.
  auto b = std::make_unique<SpringBlock>(job, p, kind);
  b->run();
  return b->diagnostics().statusInto(job.faultDetail);
}

}  // namespace

std::int32_t AXRESP(model::Job& job, int p) { return block(job, p, Kind::Axial); }
std::int32_t TORRESP(model::Job& job, int p) { return block(job, p, Kind::Torsion); }

}  // namespace quorl::pile
