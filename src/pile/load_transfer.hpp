// The load-transfer model of a pile's shaft and tip, shared by the
// generated load-settlement curve (LSCURVE), the generated torque-rotation
// curve (TRCURVE), the axial force distribution along a pile (AXTZGEN,
// AXQWGEN, AXFDIST) and the soil echo's estimates (FQMAXEST):
//   - the depth frame: the depth below the pile's ground line of a
//     coordinate X, X - XHEAD - PGROUND, as the p-y curves measure it;
//   - the side-friction estimates of a soil without an input value: the
//     adhesion factor of clays (at most 1), the depth factor beta of drilled
//     shafts in sand, the reduced friction angle of driven piles in sand;
//   - the station rules: the depths of the t-z curves along the shaft, their
//     side friction and friction angle, and their shape;
//   - the tip rules: the tip's soil, its capacity and its q-w curve;
//   - the march from the tip to the head: segment by segment, the side
//     transfer of the segment's mid-depth added to the force and the
//     elastic shortening to the movement, each segment iterated until its
//     mid movement settles.
// Every constant is a single-precision value used in double precision.
// Fixed lists of movements are inches, converted to metres in SI (IUNITS 2)
// and used unchanged in the generic system; the station offsets and the
// settling tolerance of a segment are in the job's length unit.
//
// The lookups and the march read the job only and write the caller's
// tables: the generators call them on the calling thread, the distribution
// from the parallel loops over piles.  Nothing is allocated.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/job.hpp"
#include "model/load_transfer.hpp"

namespace quorl::pile {

// ---- Units and frames -------------------------------------------------------

// A length of the inch lists in the job's length unit: inches in English
// and generic units, metres in SI.
double inchesInJobUnits(const model::Job& job, float inches);

// The depth below pile p's ground line of the coordinate X.
double depthBelowGround(const model::Job& job, int p, double X);

// A depth below 1e-10 is taken as 1.0 for the side-friction estimates.
double nearGroundDepth(double z);

// ---- Side friction and tip resistance of a soil -----------------------------

// The adhesion factor of a clay of cohesion c at the depth z below the
// ground with the mean unit weight gamma: from psi = c / (z gamma),
// 0.5 psi**-0.25 above 1 and 0.5 / sqrt(psi) up to 1, at most 1; a factor
// below 0.5 becomes 1 for a cohesion under 3.47 lb/in2 (English) or 24 kPa
// (SI).  A soil without unit weight has psi unbounded (factor 0) when it
// has a cohesion, and 0 without one.
double adhesionFactor(double c, double z, double gamma, std::int32_t IUNITS);

// Estimated ultimate unit side friction of a driven pile and of a drilled
// shaft in soil of the type at the depth z (already past nearGroundDepth)
// with the mean unit weight gamma, friction angle phi (radians) and
// strength c; `input` is the profile's value, kept by the soils whose
// friction only the input gives (5, 12).  The depth factor beta of a
// drilled shaft in sand reads the depth `zb` in feet (each generator names
// the depth it measures it from).  `rule` is false for a soil type without
// a rule.
struct SideEstimates {
  bool rule = false;
  double driven = 0.0;
  double drilled = 0.0;
};
SideEstimates sideFrictionEstimates(std::int32_t type, double input, double gamma, double phi, double c, double z,
                                    double zb, std::int32_t IUNITS);

// Bearing factor Nq of a sand by its friction angle in degrees: 8 up to
// 20, linear through 12, 20, 40 and 50 at 25, 30, 35 and 40, 50 above.
double bearingFactor(double phiDegrees);

// Ultimate unit tip resistance of a drilled shaft in sand of friction angle
// phi (radians): 0.1 below 30 degrees (0.5236 rad); 222.2 lb/in2 or
// 1530 kPa up to 0.628 rad, 555.56 lb/in2 or 3830 kPa from there; in the
// generic system from 0.5236 rad the driven pile's resistance `driven`.
double drilledSandTipStress(double phi, double driven, std::int32_t IUNITS);

// ---- Stations ---------------------------------------------------------------

enum class Transfer {
  Axial,    // stations at the origin, the top of the soil and three per layer, offset 0.1 below the layer top
  Torsion,  // three stations per layer, the first at the layer top
};

// The t-z curves of pile p of its property: station depths (coordinates X,
// in order), soil types, side friction (the input, or its estimate for the
// pile type), friction angles in degrees and the 10-point shapes.  The
// axial stations are X = 0 and ZLTOP(1) with the first layer's type and no
// friction (1e-6), then per layer the top + 0.1, the middle between that
// and the bottom, and the bottom - 1.0 (offsets in the job's length unit);
// the torsional ones per layer the top, the middle and the bottom - 1.0,
// the first without friction.  A soil lookup beyond the profile
// stores its code in d and ends the routine (false).
bool stationCurves(const model::Job& job, int p, Transfer kind, model::TzStations& s, model::Diagnostics& d);

// The station depths made depths below the head of pile p.
void stationsBelowHead(const model::Job& job, int p, model::TzStations& s);

// Where the unit transfer at a depth x below the head reads the stations,
// which depends on x alone: no curve (above the first station, or without
// stations), the curve of one station, its movements z1 and unit transfers
// t1 (at a station, or the last station's below the last), or the curves of
// the stations above (z1, t1) and below (z2, t2), interpolated over the
// depth `a` of x below the station above in the span `b` between the two.
// The curves are rows of kTzPoints of the stations' tables, read where they
// stand.
struct TransferAt {
  const double* z1 = nullptr;
  const double* t1 = nullptr;
  const double* z2 = nullptr;
  const double* t2 = nullptr;
  double a = 0.0, b = 0.0;
};
TransferAt transferAt(const model::TzStations& s, double x);

// The unit load transfer for the movement z at the depth whose curves are
// `at`: 0 without a curve, the one curve's value at z, or the values of the
// two interpolated in depth.  On a curve: linear between its points, the
// last point's value beyond it.
double unitTransfer(const TransferAt& at, double z);

// ---- Stiffness along the pile -----------------------------------------------

// E*A (axial) or the torsional rigidity (torsion) of property prop at the
// ends of its sections.
void axialStiffness(const model::Job& job, int prop, model::StiffnessList& k);
void torsionalStiffness(const model::Job& job, int prop, model::StiffnessList& k);

// The stiffness at depth x below the head: linear between the two ends
// that bracket it (a section end of zero length gives its value), the
// last end's value below the last section.
double stiffnessAt(const model::StiffnessList& k, double x);

// ---- Tip --------------------------------------------------------------------

// The tip of a pile: its coordinate and depth below the ground line, its
// soil type, the strain at 50 % stress (with its default) and strength
// there, the friction angle (radians), the tip area and the tip capacity.
struct TipState {
  double Xt = 0.0, zt = 0.0;
  std::int32_t type = 0;
  double E50 = 0.0, c = 0.0, phi = 0.0;
  double Atip = 0.0, Qtip = 0.0;
  // The diameter over which the q-w curve of a driven pile's tip in clay
  // or rock spreads: the top diameter of the last section.
  double Dtip = 0.0;
};

// The tip of pile p: the area of the last section's bottom in compression
// and 1e-4 in uplift.  A tip beyond the deepest layer's bottom by at most
// the rounding of its coordinate is taken at that bottom.  A soil lookup
// beyond the profile stores its code in d and ends the routine (false).
// A soil type other than 0 is the tip's soil instead of the type of the
// layer that holds the tip.
bool tipRules(const model::Job& job, int p, bool compression, TipState& tip, model::Diagnostics& d,
              std::int32_t soilType = 0);

// The data a driven pile's tip in clay or rock must have for its q-w curve:
// a strain at 50 % stress above 1e-14, a capacity of magnitude 1e-14 or
// more, and a positive diameter Dtip, over which the curve spreads.  Other tips need none of them.
enum class TipCheck { Ok, NoE50, NoCapacity, NoTipDiameter };
TipCheck clayTipCheck(const model::Job& job, int prop, const TipState& tip);

// The tip of a torque-rotation curve, whose capacity serves its checks
// alone: the tip of `tip` (tipRules) with the capacity 9 c Atip of a clay
// (types 1, 2, 3, 10, 13), otherwise zt Atip Nq gamma with Nq =
// tan^2(pi/4 + phi/2) exp(pi tan phi); a tip in rock (6, 9) takes its input
// tip resistance times Atip instead, or 9 c Atip without one.  A soil lookup
// beyond the profile stores its code in d and ends the routine (false).
bool torsionTipCapacity(const model::Job& job, TipState& tip, model::Diagnostics& d);

// The checks of a driven pile's torque-rotation curve whose tip lies in
// clay, rock or soil of user p-y curves (types 1, 2, 3, 5, 6, 10, 13): a
// strain at 50 % stress of magnitude 1e-14 or more and a capacity of
// magnitude 1e-14 or more.  Other tips need neither.
TipCheck torsionTipCheck(const model::Job& job, int prop, const TipState& tip);

// The lines of the end-of-run report for a tip without its diameter
// (NoTipDiameter), in the table of the curve named.
std::vector<std::string> tipDiameterFault(const model::Job& job, int prop, std::string_view table);

// The q-w curve of the tip, by the tip's soil and the pile type; the
// exponent of a driven pile's sand curve by the friction angle (degrees)
// of the deepest station.
void qwCurve(const model::Job& job, int prop, const TipState& tip, double phiDegDeepest, model::QwCurve& qw);

// The q-w curve of the tip of a generated load-settlement curve (and of the
// axial force distribution, which follows it), after the clay tip check: a
// tip without E50 or without capacity writes its warning on the results
// file and the run log and stores its status, a tip without its diameter
// stores the data error.  False when the curve cannot be formed.
bool axialTipCurve(const model::Job& job, int prop, const TipState& tip, double phiDegDeepest, model::QwCurve& qw,
                   model::Diagnostics& d);

// The tip force at the tip movement w >= 0: linear on the curve, its last
// segment extended beyond it.
double tipForce(const model::QwCurve& qw, double w);

// ---- March ------------------------------------------------------------------

// One march over the N segments of a pile of length L: the side transfer
// of a segment is the unit transfer at its mid-depth for the movement
// `scale` times the mid movement, times `area`; its shortening the force
// over the stiffness.  A segment settles when its mid movement changes by
// at most 1e-4 (in the job's length unit, or radians); after 100 passes its
// last values stand.
struct SegmentFrame;
struct MarchSpec {
  const model::TzStations* tz = nullptr;
  const model::StiffnessList* stiffness = nullptr;
  double L = 0.0;
  int N = 0;
  double area = 0.0;   // pi D h, or pi D r h for torques
  double scale = 1.0;  // 1, or the radius r for rotations
  // The frames of the segments 1..N (segmentFrames), when the caller has
  // formed them for its marches; without them every segment of every
  // march forms its own.
  const SegmentFrame* frames = nullptr;
};

inline constexpr int kSegmentPasses = 100;

// What a segment of a march reads that depends on the segment alone, the
// same in every pass and every march of the same tables: the stiffness K
// at its mid-depth below the head and the stations of the unit transfer
// there.
struct SegmentFrame {
  double K = 0.0;
  TransferAt at;
};
SegmentFrame segmentFrame(const MarchSpec& m, int s);

// The frames of the m.N segments of the march m, segment s in frames[s - 1]
// (at least m.N of them); the marches of m that name them read them instead
// of forming them again.
void segmentFrames(const MarchSpec& m, SegmentFrame* frames);

// The frames of m's segments formed in `frames` and named in m, for the
// several marches of the same tables, when the N of them fit; else m is
// left to form them in every march.
void frameSegments(MarchSpec& m, std::span<SegmentFrame> frames);

struct Segment {
  double Qt = 0.0, zt = 0.0;
  bool settled = true;
  bool stiff = true;  // the stiffness at the mid-depth is positive
};

// Segment s (1 at the tip) from its bottom force Qb and movement zb.
Segment marchSegment(const MarchSpec& m, int s, double Qb, double zb);

// The marches that run together (marchTogether): at most this many.
inline constexpr int kMarchesTogether = 3;

// Segment s of n marches at once (n from 1 to kMarchesTogether), from the
// bottom forces Qb[k] and movements zb[k] of march k into g[k]: each the
// same, bit for bit, as marchSegment(m, s, Qb[k], zb[k]).  The passes of
// the marches interleave, which lets the processor overlap their chains of
// divisions.
void marchSegments(const MarchSpec& m, int s, int n, const double* Qb, const double* zb, Segment* g);

struct MarchEnd {
  double Q = 0.0, z = 0.0;  // at the head
  bool settled = true;      // every segment settled
  bool stiff = true;        // no segment without stiffness (the march stops there)
};

// The marches from the tip movements w[k] and tip forces Q[k], k = 0 ..
// n - 1 (n at most kMarchesTogether), segment by segment together, into
// end[k]: each the same, bit for bit, as march(m, w[k], Q[k], ...) alone.
// row(k, s, xb, Q, z) is called for march k as row(s, xb, Q, z) is below.
template <class Row>
void marchTogether(const MarchSpec& m, int n, const double* w, const double* Q, MarchEnd* end, Row&& row) {
  const double h = m.L / m.N;
  double Qb[kMarchesTogether], zb[kMarchesTogether];
  for (int k = 0; k < n; ++k) {
    end[k] = MarchEnd{};
    Qb[k] = Q[k];
    zb[k] = w[k];
  }
  for (int s = 1; s <= m.N; ++s) {
    Segment g[kMarchesTogether];
    marchSegments(m, s, n, Qb, zb, g);
    // The stiffness is the segment's: all the marches stop at once.
    if (!g[0].stiff) {
      for (int k = 0; k < n; ++k) end[k] = {0.0, 0.0, end[k].settled, false};
      return;
    }
    const double xb = m.L - (s - 1) * h;
    for (int k = 0; k < n; ++k) {
      if (!g[k].settled) end[k].settled = false;
      row(k, s, xb, Qb[k], zb[k]);
      if (s == m.N) row(k, s + 1, xb - h, g[k].Qt, g[k].zt);
      Qb[k] = g[k].Qt;
      zb[k] = g[k].zt;
    }
  }
  for (int k = 0; k < n; ++k) {
    end[k].Q = Qb[k];
    end[k].z = zb[k];
  }
}

// The march from the tip movement w and tip force Q.  row(s, xb, Q, z) is
// called for the bottom of every segment s = 1..N (xb its depth below the
// head) and for the head as s = N + 1.
template <class Row>
MarchEnd march(const MarchSpec& m, double w, double Q, Row&& row) {
  MarchEnd end;
  marchTogether(m, 1, &w, &Q, &end, [&](int, int s, double xb, double Qs, double z) { row(s, xb, Qs, z); });
  return end;
}

}  // namespace quorl::pile
