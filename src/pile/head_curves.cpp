// Generated pile-head curves: the load-settlement and the torque-rotation
// curve of a pile property, one branch per call.
#include "pile/head_curves.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/load_transfer.hpp"
#include "pile/pile_work.hpp"
#include "model/single.hpp"

namespace quorl::pile {
namespace {

using model::sp;

// Also the length of BranchPoints and of kTipMovements, so the three have to change together; the
// AXTOPDG and AXTIPDG indices in loadSettlement are derived from it too.
constexpr int kPoints = 9;
constexpr int kResults = unit::RESFILE;
constexpr int kRunLog = unit::RUNFILE;
constexpr int kCurves = unit::AXCURVES;
constexpr int kTables = unit::LSTABLE;

constexpr double kPi = sp(3.1416f);
constexpr double kNoRigidity = sp(1e-6f);
constexpr double kFullTipMovement = sp(0.05f);  // of D: the last tip movement of an axial branch

// Assumed tip movements in inches; the ninth is 2 in, or 5 % of a larger
// diameter for the axial curve.
constexpr std::array<float, kPoints> kTipMovements{1e-4f, 0.001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.5f, 1.0f, 2.0f};

// ---- Records ----------------------------------------------------------------

constexpr platform::Layout kTzTitle = R"f((/,/,5X,"T-Z CURVES, PILE PROPERTY:",I3,/))f";
constexpr platform::Layout kTzHeading =
    R"f((10X,"CURVE",3X,"N. POINTS",5X,"DEPTH",11X,"T Value",9X,"Z Value"))f";
constexpr platform::Layout kTzUnits = R"f((32X,"(",A3,")",11X,"(",A5,")",10X,"(",A3,")"))f";
constexpr platform::Layout kTqTitle = R"f((/,/,5X,"T-q CURVES, PILE PROPERTY:",I3,/))f";
constexpr platform::Layout kTqHeading =
    R"f((10X,"CURVE",3X,"N. POINTS",5X,"DEPTH",11X,"T Value",9X,"q Value"))f";
constexpr platform::Layout kTqUnits = R"f((32X,"(",A3,")",10X,"(",A3,"/",A3,")",9X,"(","RAD",")"))f";
constexpr platform::Layout kStation = "(8X,I5,I11,E16.4)";
// The 40 blanks are the width of a station row (8 + 5 + 11 + 16), so the points stand in the
// columns to the right of the station's depth.
constexpr platform::Layout kStationPoint = "(40X,E17.4,E16.4)";

constexpr platform::Layout kQwTitle = R"f((/,5X,"Q-W CURVE, PILE PROPERTY:",I3,/))f";
constexpr platform::Layout kQwHeading = R"f((9X,"Q Value",12X,"W Value"))f";
constexpr platform::Layout kQwUnits = R"f((10X,"(",A3,")",14X,"(",A3,")"))f";
constexpr platform::Layout kQwPoint = "(E18.4,E19.4)";

constexpr platform::Layout kAxialHeadTitle =
    R"f((/,/,/,8X,"TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT",5X,"TIP  LOAD"))f";
constexpr platform::Layout kAxialHeadUnits = "(11X,A3,13X,A3,14X,A3,12X,A3)";
constexpr platform::Layout kAxialHeadRow = "(5X,4E15.7)";
constexpr platform::Layout kTorsionHeadTitle =
    R"f((/,/,/,8X,"TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT",5X,"TIP  MOM."))f";
constexpr platform::Layout kTorsionHeadUnits = R"f((9X,A3,"-",A3,11X,"RAD",14X,"RAD",9X,A3,"-",A3))f";
constexpr platform::Layout kTorsionHeadRow = "(E17.4,3E16.4)";

constexpr platform::Layout kTableTitle = R"f((/,5X,"T-Z CURVES, PILE PROPERTY:",I5,/))f";
constexpr platform::Layout kTableHeading = R"f((/,5X,"  N  ","  DEPTH ",5X,"AXIAL LOAD",11X,"MOVEMENT"))f";
constexpr platform::Layout kTableUnits = "(13X,A3,12X,A3,16X,A3)";
constexpr platform::Layout kTableRow = "(3X,I5,F10.3,2X,E15.7,5X,E15.7)";

constexpr platform::Layout kNoE50Tr =
    R"f((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"))f";
constexpr platform::Layout kNoCohesionTr =
    R"f((/,29X,"**** WARNING ****",/,5X,"THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"))f";
constexpr platform::Layout kZeroRigidity = R"f((/,/,"       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO",/,/))f";
// Takes four items in this order: the curve's short name, the property, the branch's name and the
// number of passes.
constexpr platform::Layout kUnsettled =
    R"f((/,29X,"**** WARNING ****",/,5X,A," CURVE OF PILE PROPERTY",I3,", ",A," BRANCH:",/,5X,"A SEGMENT DID NOT SETTLE IN",I4," PASSES, ITS LAST VALUES ARE USED"))f";

// The view borrows the characters of s, so s must outlive the write that takes it; the labels of
// job.lbl do.
std::string_view sv(const std::string& s) { return s; }

// A value of a branch as listed: negated for the uplift (negative) branch,
// a zero without its sign.
double listed(double sign, double v) {
  // With sign -1 a v of 0.0 becomes -0.0, which compares equal to 0.0 and is therefore replaced by
  // the plain zero.
  const double x = sign * v;
  return x == 0.0 ? 0.0 : x;
}

// A warning on the results file and then the run log.
void warn(model::Diagnostics& d, const platform::Layout& layout, std::initializer_list<platform::FmtItem> items = {}) {
  d.write(kResults, layout, items);
  d.write(kRunLog, layout, items);
}

// The t-z (t-q) listing: per station its number, points and depth, then
// its points, each value times `tScale` and the movement over `zScale`.
void listStations(model::Job& job, const model::TzStations& s, double tScale, double zScale) {
  auto& io = job.io;
  for (int i = 1; i <= s.count; ++i) {
    io.write(kCurves, kStation, {i, model::kTzPoints, s.X(i)});
    for (int m = 1; m <= model::kTzPoints; ++m)
      io.write(kCurves, kStationPoint, {s.t(i, m) * tScale, s.z(i, m) / zScale});
  }
}

// One branch of the load-settlement curve, its faults in d.
void loadSettlement(model::Job& job, int prop, int mode, int pile, model::Diagnostics& d, int& count,
                    BranchPoints& loads, BranchPoints& movements) {
  auto& io = job.io;
  const auto& L = job.lbl;
  const bool uplift = mode == 1;
  const double sign = uplift ? -1.0 : 1.0;

  // The parameter pile does not hide the namespace here, since a name before :: is looked up among
  // namespaces and types, not variables.
  pile::LoadTransferWork w;
  if (!stationCurves(job, pile, Transfer::Axial, w.tz, d)) return;
  // stationCurves is not told which branch it serves, so listing under uplift alone prints the
  // curves once for a property that gets both branches.
  if (uplift) {
    io.write(kCurves, kTzTitle, {prop});
    io.write(kCurves, kTzHeading);
    io.write(kCurves, kTzUnits, {sv(L.ULEN3), sv(L.USTRESS), sv(L.ULEN3)});
    listStations(job, w.tz, 1.0, 1.0);
  }
  // Kept after the listing, which shows the stations as stationCurves left them; the tip curve and
  // the marches below take them as this call leaves them.
  stationsBelowHead(job, pile, w.tz);

  TipState tip;
  if (!tipRules(job, pile, !uplift, tip, d)) return;
  if (!axialTipCurve(job, prop, tip, w.tz.phiDeg(w.tz.count), w.qw, d)) return;

  const double Lp = job.props.PRLEN(prop);
  const int N = job.props.PRINC(prop);
  const double h = Lp / N;
  const double D = job.SECTAB.SDTOP(prop, 1);
  // The property header is written by the uplift branch alone, so uplift has to be called before
  // compression if the header is to precede the tables of both.
  if (uplift) {
    io.write(kTables, kTableTitle, {prop});
    io.writeFree(kTables, {9, 1, 9, N, h});
  } else {
    io.write(kCurves, kQwTitle, {prop});
    io.write(kCurves, kQwHeading);
    io.write(kCurves, kQwUnits, {sv(L.UFORCE3), sv(L.ULEN3)});
    for (int k = 1; k <= model::kQwPoints; ++k) io.write(kCurves, kQwPoint, {w.qw.Q(k), w.qw.w(k)});
  }

  axialStiffness(job, prop, w.stiffness);
  // kPi * D * h is the shaft surface of one segment, with the diameter at the pile's top used over
  // the whole length: D = 12 and h = 6 give about 226.2. The spec keeps the addresses of w.tz and
  // w.stiffness, so w must outlive the marches.
  MarchSpec m{&w.tz, &w.stiffness, Lp, N, kPi * D * h, 1.0};
  frameSegments(m, w.frames);
  BranchPoints wt, TL;
  bool settled = true;
  for (int k = 1; k <= kPoints; ++k) {
    wt(k) = inchesInJobUnits(job, kTipMovements[static_cast<std::size_t>(k - 1)]);
    // For example, a 36 in diameter gives 1.8 in, so the point stays at 2 in, while 48 in gives
    // 2.4 in. The maximum also keeps the ninth movement above the eighth, 1 in.
    if (k == kPoints) wt(k) = std::max(kFullTipMovement * D, wt(k));
    TL(k) = tipForce(w.qw, wt(k));
    io.write(kTables, kTableHeading);
    io.write(kTables, kTableUnits, {sv(L.ULEN3), sv(L.UFORCE3), sv(L.ULEN3)});
    // The march starts at the tip with this movement and force and hands each row to the callback.
    // Loads and movements stay positive throughout; the sign of the uplift branch is put on only
    // when a row is listed.
    const MarchEnd end = march(m, wt(k), TL(k), [&](int s, double xb, double Q, double z) {
      io.write(kTables, kTableRow, {s, xb, listed(sign, Q), listed(sign, z)});
    });
    // Once false it stays false, so a branch gives at most one warning however many of its marches
    // did not settle.
    settled = settled && end.settled;
    // A pile without axial stiffness somewhere carries no load.
    loads(k) = end.stiff ? end.Q : 0.0;
    // Without stiffness the head is given the tip's own movement, so the point still has a defined
    // place on the curve, at zero load.
    movements(k) = end.stiff ? end.z : wt(k);
  }

  io.write(kCurves, kAxialHeadTitle);
  io.write(kCurves, kAxialHeadUnits, {sv(L.UFORCE3), sv(L.ULEN3), sv(L.ULEN3), sv(L.UFORCE3)});
  for (int k = 1; k <= kPoints; ++k)
    io.write(kCurves, kAxialHeadRow,
             {listed(sign, loads(k)), listed(sign, movements(k)), listed(sign, wt(k)), listed(sign, TL(k))});

  auto& C = job.curves;
  const int middle = kPoints + 1;
  for (int k = 1; k <= kPoints; ++k) {
    // The middle is point 10, which neither branch writes. Uplift puts k = 1 at point 9 and k = 9
    // at point 1, compression puts them at 11 and 19, so with the signs applied the tip movements
    // rise from point 1 to point 19.
    const int point = uplift ? middle - k : middle + k;
    C.AXTOPDG(prop, point) = sign * movements(k);
    C.AXTIPDG(prop, point) = sign * wt(k);
  }
  if (!settled)
    warn(d, kUnsettled, {"LS", prop, uplift ? "UPLIFT" : "COMPRESSION", kSegmentPasses});
  // Set last, so a return on a fault above leaves the caller's count as it was.
  count = kPoints;
}

// One branch of the torque-rotation curve, its faults in d.
void torqueRotation(model::Job& job, int prop, int mode, int pile, model::Diagnostics& d, int& count,
                    BranchPoints& torques, BranchPoints& rotations) {
  auto& io = job.io;
  const auto& L = job.lbl;
  const auto& T = job.SECTAB;
  const bool negative = mode == 1;
  const double sign = negative ? -1.0 : 1.0;
  const double D = T.SDTOP(prop, 1);
  const double r = 0.5 * D;

  pile::LoadTransferWork w;
  if (!stationCurves(job, pile, Transfer::Torsion, w.tz, d)) return;
  if (negative) {
    io.write(kCurves, kTqTitle, {prop});
    io.write(kCurves, kTqHeading);
    io.write(kCurves, kTqUnits, {sv(L.ULEN3), sv(L.UFORCE3), sv(L.ULEN3)});
    // A twist is the surface movement over the radius, and the stress times the radius is the
    // torque per unit of shaft surface. With r = 6, a stress of 2 is listed as 12 and a movement
    // of 0.05 as 0.00833 rad.
    listStations(job, w.tz, r, r);
  }
  stationsBelowHead(job, pile, w.tz);

  // A section without torsional rigidity passes no torque down the pile.
  bool rigid = true;
  for (int k = 1; k <= job.props.PRNSEC(prop); ++k) {
    // Every section is checked, so each one without rigidity gives its own warning. The test asks
    // for enough rigidity, so a value that is not a number is reported as well.
    if (T.SGJTOP(prop, k) > kNoRigidity) continue;
    warn(d, kZeroRigidity);
    // The branch goes on: the tip checks below can still end it with a status, and otherwise its
    // head table is listed with zero torques.
    rigid = false;
  }

  // The tip carries no torque: its capacity serves the checks alone.
  TipState tip;
  if (!tipRules(job, pile, !negative, tip, d)) return;
  if (!torsionTipCapacity(job, tip, d)) return;
  switch (torsionTipCheck(job, prop, tip)) {
    case TipCheck::NoE50:
      warn(d, kNoE50Tr);
      d.fail(status::TORQUE_CURVE_NO_E50);
      return;
    case TipCheck::NoCapacity:
      warn(d, kNoCohesionTr);
      d.fail(status::TORQUE_CURVE_NO_COHESION);
      return;
    // A tip without a diameter is no fault here, because the marches start from a tip torque of 0
    // anyway.
    case TipCheck::NoTipDiameter:
    case TipCheck::Ok:
      break;
  }

  const double Lp = job.props.PRLEN(prop);
  const int N = job.props.PRINC(prop);
  const double h = Lp / N;
  torsionalStiffness(job, prop, w.stiffness);
  // The shaft surface of a segment times its lever arm r, so a unit friction gives a torque: D =
  // 12, r = 6 and h = 6 make about 1357.2.
  MarchSpec m{&w.tz, &w.stiffness, Lp, N, kPi * D * r * h, r};
  frameSegments(m, w.frames);
  BranchPoints theta;
  bool settled = true;
  for (int k = 1; k <= kPoints; ++k) {
    // The movement at the shaft's surface turned into radians: 0.05 in at a radius of 6 in is
    // 0.00833. Unlike the axial curve, the ninth point does not grow with the diameter.
    theta(k) = inchesInJobUnits(job, kTipMovements[static_cast<std::size_t>(k - 1)]) / r;
    // The values of a pile that carries no torque are stored first, so a point skipped below
    // already holds them.
    torques(k) = 0.0;
    rotations(k) = theta(k);
    if (!rigid) continue;
    const MarchEnd end = march(m, theta(k), 0.0, [](int, double, double, double) {});
    // Clearing rigid here also skips the marches of the remaining points.
    if (!end.stiff) {
      rigid = false;
      continue;
    }
    settled = settled && end.settled;
    torques(k) = end.Q;
    rotations(k) = end.z;
  }
  // A march can fail after earlier points were stored with real torques. Resetting all nine keeps
  // the branch from mixing marched points with zero ones.
  if (!rigid)
    for (int k = 1; k <= kPoints; ++k) {
      torques(k) = 0.0;
      rotations(k) = theta(k);
    }

  io.write(kCurves, kTorsionHeadTitle);
  io.write(kCurves, kTorsionHeadUnits, {sv(L.UFORCE3), sv(L.ULEN3), sv(L.ULEN3), sv(L.UFORCE3)});
  for (int k = 1; k <= kPoints; ++k)
    io.write(kCurves, kTorsionHeadRow, {listed(sign, torques(k)), listed(sign, rotations(k)), listed(sign, theta(k)), 0.0});
  // When rigid is false the marched values were discarded, so a warning that the last values are
  // used would not be true.
  if (rigid && !settled) warn(d, kUnsettled, {"TR", prop, negative ? "NEGATIVE" : "POSITIVE", kSegmentPasses});
  count = kPoints;
}

// One branch of a head curve (loadSettlement, torqueRotation) with
// diagnostics of its own, written to the job's files at once: its run
// status, with the reason of a fault found there, and its placing pile, in
// the fault detail.
using Branch = void (*)(model::Job&, int, int, int, model::Diagnostics&, int&, BranchPoints&, BranchPoints&);
std::int32_t branchStatus(Branch branch, model::Job& job, int prop, int mode, int pile, int& count,
                          BranchPoints& heads, BranchPoints& movements) {
  // Fresh diagnostics for each call keep a fault of one branch from stopping the next. The pile is
  // set before the branch runs, so a fault is reported with the pile that placed the property.
  model::Diagnostics d(job.io);
  d.pile = pile;
  branch(job, prop, mode, pile, d, count, heads, movements);
  return d.statusInto(job.faultDetail);
}

}  // namespace

std::int32_t LSCURVE(model::Job& job, int prop, int mode, int pile, int& count, BranchPoints& loads,
                     BranchPoints& movements) {
  return branchStatus(loadSettlement, job, prop, mode, pile, count, loads, movements);
}

std::int32_t TRCURVE(model::Job& job, int prop, int mode, int pile, int& count, BranchPoints& torques,
                     BranchPoints& rotations) {
  return branchStatus(torqueRotation, job, prop, mode, pile, count, torques, rotations);
}

}  // namespace quorl::pile
