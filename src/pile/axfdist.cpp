// The axial force distribution along a pile.
#include "pile/axfdist.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "pile/load_transfer.hpp"
#include "model/single.hpp"

namespace quorl::pile {
namespace {

using model::sp;

constexpr double kPi = sp(3.1416f);
constexpr double kZeroDisplacement = model::kSingleTol14;
constexpr double kTolerance = sp(1e-4f);
constexpr double kLooseTolerance = 10.0 * sp(1e-4f);
constexpr double kStep = sp(1e-6f);  // of the tip movement, for the Newton slope
constexpr int kLooseAfter = 10;      // cycles after which the loose tolerance holds
constexpr int kCycles = 25;          // cycles after the first

// A point of the search: head movement T and tip movement P.
struct Point {
  double T = 0.0, P = 0.0;
};

// The three marches of a search cycle, together: for the tip movements of
// magnitude a - d, a + d (the Newton slope) and a, signed by `sign`; the
// node vectors are written by the last.  The signed head movements.
struct Marched {
  double head = 0.0;
  bool settled = true;
  bool stiff = true;
};

struct Cycle {
  Marched lower, upper, at;
};

Cycle marchCycle(const MarchSpec& m, const model::QwCurve& qw, double a, double d, double sign,
                 model::NodeVec& movement, model::NodeVec& force) {
  const int N = m.N;
  const double w[3] = {a - d, a + d, a};
  const double Q[3] = {tipForce(qw, w[0]), tipForce(qw, w[1]), tipForce(qw, w[2])};
  MarchEnd end[3];
  marchTogether(m, 3, w, Q, end, [&](int k, int s, double, double Qs, double z) {
    if (k != 2) return;
    movement(N + 5 - s) = sign * z;
    force(N + 5 - s) = sign * Qs;
  });
  const auto signed_ = [&](const MarchEnd& e) { return Marched{sign * e.z, e.settled, e.stiff}; };
  return {signed_(end[0]), signed_(end[1]), signed_(end[2])};
}

// ---- The pile's record of its tables ---------------------------------------
//
// The stations with their t-z curves (as depths below the head), the
// stiffness at the section ends and the tip's q-w curve of each sign are
// recorded in the pile's row at the first evaluation of an analysis that
// builds them (the fill) and marched on by the later evaluations while the
// key is the same: the job, the pile row and property, the units, the
// number of layers, the head and the ground line, the analysis (case,
// combination, point, sub-step, per-DOF run) and the revision of the input
// tables.  The q-w curve of a sign is recorded at the first evaluation of
// that sign.  A fill that fails the pile or writes a warning records
// nothing of what it built, a pile without room or whose warnings go to
// the files at once keeps no record, and a pile with a record builds
// nothing while it serves: what it would build again alike it reads from
// the record.

int signOf(double x) { return x >= 0.0 ? 0 : 1; }

model::AxialRecordKey recordKey(const model::Job& job, int p) { return model::recordKeyOf(job, p, job.piles.PPROP(p)); }

// Whether the evaluation may record its tables in the pile's row.
bool records(const model::PileState& state) { return state.axialRecord.room() && state.diag.buffered(); }

// Whether the record holds the stations and the stiffness of the evaluation.
bool stationsRecorded(const model::Job& job, int p, const model::PileState& state) {
  const model::AxialRecord& R = state.axialRecord;
  return records(state) && R.stations && R.key == recordKey(job, p);
}

}  // namespace

bool distributionAsked(const model::Job& job) {
  const auto& L = job.loads;
  bool distributes = false;
  for (int i = 1; i <= std::min(L.NLCASE, model::cap::NLCASE); ++i) distributes = distributes || L.LCINT(i, 21) == 1;
  for (int m = 1; m <= std::min(L.NLCOMB, model::cap::NLCOMB); ++m) distributes = distributes || L.CMINT(m, 12) == 1;
  return distributes;
}

bool keepsAxialRecord(const model::Job& job, int p, bool distributes) {
  return distributes && p >= 1 && p <= std::min(job.piles.NPILES, model::kPileSlots - 1) && job.piles.KAXCURV(p) < 0;
}

void reserveAxialRecords(model::Job& job) {
  const bool distributes = distributionAsked(job);
  const int piles = std::clamp(job.piles.NPILES, 0, model::kPileSlots - 1);
  std::size_t bytes = 0;
  for (int p = 1; p <= piles; ++p)
    if (keepsAxialRecord(job, p, distributes)) bytes += model::AxialRecord::kRoomBytes;
  job.work.records().reserve(bytes);
  for (int p = 1; p <= piles; ++p)
    if (keepsAxialRecord(job, p, distributes)) job.work.pile(p).axialRecord.reserve(job.work.records());
}

void AXTZGEN(const model::Job& job, int p, model::PileState& state, pile::PileWork& work) {
  if (state.diag.failed()) return;
  model::AxialRecord& R = state.axialRecord;
  if (records(state)) {
    const model::AxialRecordKey key = recordKey(job, p);
    if (R.stations && R.key == key) return;
    // A fill: the tables recorded for another key are forgotten.
    R.key = key;
    R.bytesAtFill = state.diag.recordBytes();
  }
  R.stations = R.tip[0] = R.tip[1] = false;
  stationCurves(job, p, Transfer::Axial, work.axial.tz, state.diag);
}

void AXQWGEN(const model::Job& job, int p, double x, model::PileState& state, pile::PileWork& work) {
  model::Diagnostics& d = state.diag;
  if (d.failed()) return;
  pile::LoadTransferWork& w = work.axial;
  const int prop = job.piles.PPROP(p);
  model::AxialRecord& R = state.axialRecord;
  const int sign = signOf(x);
  TipState tip;
  if (stationsRecorded(job, p, state)) {
    // The stations and the stiffness are recorded: the tip's curve of this
    // sign is recorded too, or is made from the recorded stations.
    if (R.tip[sign]) return;
    model::AxialTables& T = R.tables.front();
    const std::size_t bytes = d.recordBytes();
    if (!tipRules(job, p, x >= 0.0, tip, d)) return;
    if (!axialTipCurve(job, prop, tip, T.tz.phiDeg(T.tz.count), w.qw, d)) return;
    if (d.recordBytes() != bytes) return;
    T.qw[sign] = w.qw;
    R.tip[sign] = true;
    return;
  }
  axialStiffness(job, prop, w.stiffness);
  stationsBelowHead(job, p, w.tz);
  if (!tipRules(job, p, x >= 0.0, tip, d)) return;
  if (!axialTipCurve(job, prop, tip, w.tz.phiDeg(w.tz.count), w.qw, d)) return;
  // The fill went through without a warning: the tables are recorded.
  if (!records(state) || !(R.key == recordKey(job, p)) || d.recordBytes() != R.bytesAtFill) return;
  model::AxialTables& T = R.tables.front();
  T.tz = w.tz;
  T.stiffness = w.stiffness;
  T.qw[sign] = w.qw;
  R.stations = true;
  R.tip[sign] = true;
}

void AXFDIST(const model::Job& job, int p, double x, model::PileState& state, pile::PileWork& work,
             model::NodeVec& movement, model::NodeVec& force) {
  const int prop = job.piles.PPROP(p);
  const int N = job.props.PRINC(prop);
  const double L = job.props.PRLEN(prop);
  const double h = L / N;
  const double D = job.SECTAB.SDTOP(prop, 1);
  // The tables of the pile's record, when it holds them, else those the
  // generators built in the thread's workspace.
  const pile::LoadTransferWork& w = work.axial;
  const bool recorded = stationsRecorded(job, p, state);
  const model::AxialRecord& R = state.axialRecord;
  const model::TzStations& tz = recorded ? R.tables.front().tz : w.tz;
  const model::StiffnessList& stiffness = recorded ? R.tables.front().stiffness : w.stiffness;
  const model::QwCurve& qw = recorded && R.tip[signOf(x)] ? R.tables.front().qw[signOf(x)] : w.qw;
  MarchSpec m{&tz, &stiffness, L, N, kPi * D * h, 1.0};
  // Every march of the search reads the same frames of its segments.
  frameSegments(m, work.axial.frames);

  // Start from the load-transfer relation of the property's curve.
  const auto& C = job.curves;
  const int n = C.NAXTDG;
  const auto T = [&](int i) { return C.AXTOPDG(prop, i); };
  const auto P = [&](int i) { return C.AXTIPDG(prop, i); };
  bool outOfRange = false;
  double c = 0.0;
  Point low, up;
  if (n < 2) {
    outOfRange = true;
  } else if (x < T(1)) {
    c = P(1);
    outOfRange = true;
  } else if (x > T(n)) {
    c = P(n);
    outOfRange = true;
  } else {
    int i = 2;
    while (i < n && !(T(i) > x)) ++i;
    low = {T(i - 1), P(i - 1)};
    up = {T(i), P(i)};
    const double span = up.T - low.T;
    c = span != 0.0 ? low.P + (up.P - low.P) * (x - low.T) / span : up.P;
  }

  bool converged = true;
  bool settled = true;
  for (int k = 0;; ++k) {
    const double a = std::abs(c);
    const double d = a < kStep ? a / 2.0 : kStep;
    const double sign = c > 0.0 ? 1.0 : -1.0;
    const Cycle cycle = marchCycle(m, qw, a, d, sign, movement, force);
    const Marched &m1 = cycle.lower, &m2 = cycle.upper, &m3 = cycle.at;
    if (!m3.stiff) {
      // No stiffness somewhere along the pile: no distribution to give.
      for (int slot = 4; slot <= N + 4; ++slot) movement(slot) = force(slot) = 0.0;
      converged = false;
      break;
    }
    settled = m3.settled;
    if (outOfRange) break;
    const double H1 = m1.head, H2 = m2.head, H3 = m3.head;
    const double e = x - H3;
    if (std::abs(x) < kZeroDisplacement) {
      if (std::abs(e) <= kTolerance) break;
    } else if (std::abs(e / x) <= kTolerance || (k > kLooseAfter && std::abs(e / x) <= kLooseTolerance)) {
      break;
    }
    if (k + 1 > kCycles) {
      converged = false;
      break;
    }

    if (H3 > x)
      up = {H3, c};
    else
      low = {H3, c};
    const double span = up.T - low.T;
    double next = span != 0.0 ? low.P + (x - low.T) * (up.P - low.P) / span : 0.5 * (low.P + up.P);
    if (H1 != H2) {
      const double g = 2.0 * d / (H2 - H1);
      const double newton = x >= 0.0 ? a + g * e : -a - g * e;
      if (low.P <= newton && newton <= up.P) next = newton;
    }
    c = next;
  }
  if (!converged || !settled) state.diag.axialNotConverged = true;
}

}  // namespace quorl::pile
