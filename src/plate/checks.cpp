#include "plate/checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "plate/frontal.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate {

namespace {

// The diagnoses: " *** DIAGNOSIS BY CHECK1, ERROR", I3 and so on
// (report/report_texts.hpp).
constexpr platform::Layout kCheck1 = "(/,/,A,A,A,I3)";
constexpr platform::Layout kCheck2 = "(/,/,A,A,A,I3,6X,A,I5)";
constexpr platform::Layout kReader = "(/,/,A,A,A,I3,6X,A,I5,6X,A,I6)";
constexpr platform::Layout kNeverAppears = R"((/," CHECK WHY NODE",I4," NEVER APPEARS"))";
constexpr platform::Layout kFrontWidth = R"((/,/," MAXIMUM FRONTWIDTH ENCOUNTERED =",I5))";

// What a diagnosis of a bound says after its number: the value, the bound.
constexpr platform::Layout kSteps =
    R"(("     (TEND - TINI) / MIN(DT, DTMIN) =",1P,E12.5," LOAD STEPS, AT MOST",I6))";
constexpr platform::Layout kIterations = R"(("     MAXITER =",I12,", THE ITERATION LIMIT LIES FROM 0 TO",I6))";
constexpr platform::Layout kLevel =
    R"(("     STEPPING VALUE",1P,E13.5," OUTSIDE -9999.9999 TO 9999.9999, THE F10.4 FIELDS OF THE LISTING"))";
constexpr platform::Layout kNodeLabel =
    R"(("     FIRST NODE LABEL",I12," OUTSIDE",I6," TO",I6,", THE I5 FIELDS OF THE STEP DATA"))";
constexpr platform::Layout kElementLabel =
    R"(("     FIRST ELEMENT LABEL",I12," OUTSIDE",I6," TO",I6,", THE I5 FIELDS OF THE STRESS LISTING"))";
constexpr platform::Layout kCoordinate =
    R"(("     FIRST COORDINATE",1P,E13.5," OUTSIDE -9999.9999 TO 9999.9999, THE F10.4 FIELDS OF THE LISTING"))";
constexpr platform::Layout kRestraintCode =
    R"(("     FIRST RESTRAINT CODE",I12," OUTSIDE 0 TO",I2,", THE I1 FIELDS OF THE ECHO"))";

// |x| + |y| above it puts a node that no element holds away from the origin.
constexpr double kOriginTolerance = static_cast<double>(1.0e-30f);

bool nodeInMesh(const PlateControl& c, std::int32_t n) { return n >= 1 && n <= c.NPOIN; }

bool readerError(int n) {
  return (n >= deckerr::DECK_ENDS && n <= deckerr::POINT_OUTSIDE) ||
         (n >= deckerr::NODE_LABEL && n <= deckerr::RESTRAINT_CODE) || n == deckerr::LOAD_OUTSIDE;
}

// The integer a label or code error counted (it was read as one).
std::int32_t intValue(double v) { return static_cast<std::int32_t>(v); }

// The record after the diagnosis of error n that names its value and
// bound, for the errors of a bound.
void explain(DeckOutput& out, int unit, int n, double value) {
  switch (n) {
    case deckerr::TOO_MANY_STEPS: out.write(unit, kSteps, {value, kMaxPlateSteps}); break;
    case deckerr::ITERATION_LIMIT: out.write(unit, kIterations, {intValue(value), kMaxPlateIterations}); break;
    case deckerr::LEVEL_FIELD: out.write(unit, kLevel, {value}); break;
    case deckerr::NODE_LABEL: out.write(unit, kNodeLabel, {intValue(value), kMinLabel, kMaxLabel}); break;
    case deckerr::ELEMENT_LABEL: out.write(unit, kElementLabel, {intValue(value), kMinLabel, kMaxLabel}); break;
    case deckerr::COORDINATE: out.write(unit, kCoordinate, {value}); break;
    case deckerr::RESTRAINT_CODE: out.write(unit, kRestraintCode, {intValue(value), kMaxRestraintCode}); break;
    default: break;
  }
}

// The first of the stepping values beyond what the F10.4 fields show, if
// any.
bool levelBeyondField(const PlateControl& c, double& value) {
  for (const double v : {c.DT, c.TINI, c.TEND, c.DTMIN})
    if (!(std::fabs(v) <= kMaxPlateLevel)) {
      value = v;
      return true;
    }
  return false;
}

}  // namespace

bool DeckErrors::any() const {
  for (int n = 1; n <= deckerr::COUNT; ++n)
    if (ERRCNT(n) != 0) return true;
  return false;
}

bool CHECK1(DeckOutput& out, const PlateControl& c, std::int32_t npiles, DeckErrors& err) {
  err.ERRCNT.fill(0);
  err.firstLine.fill(0);
  err.firstValue.fill(0.0);
  // NPOIN > NELEM * NNODE in 64 bits: the product of two counts of any size.
  const std::int64_t slots = static_cast<std::int64_t>(c.NELEM) * c.NNODE;
  const bool nnodeKnown = c.NNODE == 4 || c.NNODE == 8 || c.NNODE == 9;
  const std::int32_t counts[] = {c.NPOIN, c.NELEM, c.NMATS, c.NNODE, c.NGAUS, c.NVFIX, c.NNLOD, c.NNSTI,
                                 c.NDLOD, c.NDSTI, c.NCLOD, c.NCSTI, c.NELOD, c.NESTI, c.NCTSTI};
  // Counts whose negative values no other test catches.
  const std::int32_t blocks[] = {c.NELEM, c.NNLOD, c.NNSTI, c.NDLOD, c.NDSTI,
                                 c.NCLOD, c.NCSTI, c.NELOD, c.NESTI, c.NCTSTI};
  bool negative = false, tooLarge = false;
  for (const std::int32_t v : blocks) negative = negative || v < 0;
  for (const std::int32_t v : counts) tooLarge = tooLarge || v > kMaxDeckCount;
  // The steps a run can take, when it takes one (TINI + DT <= TEND): the
  // increment is DT until an attempt fails and never below DTMIN after
  // that.
  double level = 0.0;
  const bool levelField = levelBeyondField(c, level);
  const bool stepping = !levelField && c.DT > 0.0 && c.DTMIN > 0.0 && c.TINI + c.DT <= c.TEND;
  const double steps = stepping ? (c.TEND - c.TINI) / std::min(c.DT, c.DTMIN) : 0.0;

  bool failed[deckerr::COUNT + 1] = {
      false,
      c.NPOIN < 1,
      c.NPOIN > slots,
      c.NVFIX < 0 || c.NVFIX > c.NPOIN,
      kNCASE < 1,
      kNTYPE < 0 || kNTYPE > 2,
      !nnodeKnown,  // the element library has 4-, 8- and 9-node elements only
      PlateControl::NDOFN < 2 || PlateControl::NDOFN > 6,
      c.NMATS < 1 || c.NMATS > c.NELEM,
      PlateControl::NPROP < 3 || PlateControl::NPROP > 5,
      c.NGAUS < 1 || c.NGAUS > 3,
      PlateControl::NDIME < 1 || PlateControl::NDIME > 3,
      PlateControl::NSTRE < 2 || PlateControl::NSTRE > 8,
      false, false, false, false, false, false, false, false, false, false, false, false,  // 13-24
      !(c.DT > 0.0),
      !(c.DTMIN > 0.0),
      negative,
      tooLarge,
      c.KPILRES > 0 && c.NCTSTI > npiles,
  };
  failed[deckerr::TOO_MANY_STEPS] = stepping && steps > kMaxPlateSteps;
  failed[deckerr::ITERATION_LIMIT] = c.MAXITER < 0 || c.MAXITER > kMaxPlateIterations;
  failed[deckerr::LEVEL_FIELD] = levelField;
  double values[deckerr::COUNT + 1] = {};
  values[deckerr::TOO_MANY_STEPS] = steps;
  values[deckerr::ITERATION_LIMIT] = c.MAXITER;
  values[deckerr::LEVEL_FIELD] = level;

  bool any = false;
  for (int n = 1; n <= deckerr::COUNT; ++n) {
    if (!failed[n]) continue;
    err.ERRCNT(n) = 1;
    err.firstValue(n) = values[n];
    any = true;
  }
  for (std::int32_t n = 1; n <= deckerr::COUNT; ++n) {
    if (err.ERRCNT(n) == 0) continue;
    if (out.io.isOpen(plateunit::LOG)) {
      out.write(plateunit::LOG, kCheck1, {texts::kDiagnosis, texts::kCheck1, texts::kErrorNumber, n});
      explain(out, plateunit::LOG, n, err.firstValue(n));
    }
    out.write(plateunit::LISTING, kCheck1, {texts::kDiagnosis, texts::kCheck1, texts::kErrorNumber, n});
    explain(out, plateunit::LISTING, n, err.firstValue(n));
  }
  return any;
}

FrontLimit CHECK2(DeckOutput& out, const PlateDeck& deck, DeckErrors& err) {
  const PlateControl& c = deck.c;

  // Nodes at one position: every pair counts.  Sorted by position, equal
  // positions stand side by side, and a run of k of them holds k (k - 1) / 2
  // pairs: the count of comparing every pair, without the square of the
  // node count (a deck of some thousand nodes took seconds).  A coordinate
  // that is not a number equals none, as in a comparison.
  {
    std::vector<std::int32_t> order;
    order.reserve(static_cast<std::size_t>(std::max(c.NPOIN, 0)));
    for (std::int32_t i = 1; i <= c.NPOIN; ++i)
      if (!std::isnan(deck.NODXY(1, i)) && !std::isnan(deck.NODXY(2, i))) order.push_back(i);
    const auto before = [&deck](std::int32_t a, std::int32_t b) {
      const double xa = deck.NODXY(1, a), xb = deck.NODXY(1, b);
      return xa < xb || (xa == xb && deck.NODXY(2, a) < deck.NODXY(2, b));
    };
    std::sort(order.begin(), order.end(), before);
    for (std::size_t first = 0; first < order.size();) {
      std::size_t last = first + 1;
      while (last < order.size() && !before(order[first], order[last])) ++last;
      const auto k = static_cast<std::int64_t>(last - first);
      err.ERRCNT(13) += static_cast<std::int32_t>(k * (k - 1) / 2);
      first = last;
    }
  }

  for (int e = 1; e <= c.NELEM; ++e) {
    const std::int32_t m = deck.ELMAT(e);
    if (m < 1 || m > c.NMATS) ++err.ERRCNT(14);
  }

  // Element entries: 0, outside the mesh, repeated within the element; and
  // the elements that hold each node.
  Array1<std::int32_t> inElement(c.NPOIN);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k) {
      const std::int32_t n = deck.ELNODE(k, e);
      if (n == 0) ++err.ERRCNT(15);
      if (n < 0 || n > c.NPOIN) ++err.ERRCNT(16);
      if (!nodeInMesh(c, n)) continue;
      inElement(n) = 1;
      for (int l = 1; l < k; ++l)
        if (deck.ELNODE(l, e) == n) {
          ++err.ERRCNT(17);
          break;
        }
    }

  for (std::int32_t n = 1; n <= c.NPOIN; ++n) {
    if (inElement(n) != 0) continue;
    out.write(plateunit::LISTING, kNeverAppears, {n});
    ++err.ERRCNT(18);
    if (std::fabs(deck.NODXY(1, n)) + std::fabs(deck.NODXY(2, n)) > kOriginTolerance) ++err.ERRCNT(19);
    for (int i = 1; i <= c.NVFIX; ++i)
      if (deck.NODF(i) == n) ++err.ERRCNT(20);
  }

  const std::int32_t width = frontWidth(deck);
  out.write(plateunit::LISTING, kFrontWidth, {width});
  if (width > kMaxFrontWidth) ++err.ERRCNT(deckerr::FRONT_TOO_WIDE);

  for (int i = 1; i <= c.NVFIX; ++i) {
    const std::int32_t n = deck.NODF(i);
    if (!nodeInMesh(c, n)) ++err.ERRCNT(22);
    bool restrained = false;
    for (int d = 1; d <= 6; ++d) restrained = restrained || deck.CODF(d, i) > 0;
    if (!restrained) ++err.ERRCNT(23);
    for (int j = 1; j < i; ++j)
      if (deck.NODF(j) == n) ++err.ERRCNT(24);
  }

  // Materials: an element of a material without a positive modulus and
  // thickness, or with a Poisson's ratio at or beyond -1 or 1, has no
  // usable stiffness (a zero or negative G, or 1 - nu^2 = 0).
  for (int m = 1; m <= c.NMATS; ++m) {
    const double E = deck.MATPRP(1, m), nu = deck.MATPRP(2, m), t = deck.MATPRP(3, m);
    if (!(E > 0.0)) ++err.ERRCNT(deckerr::MODULUS);
    if (!(nu > -1.0 && nu < 1.0)) ++err.ERRCNT(deckerr::POISSON);
    if (!(t > 0.0)) ++err.ERRCNT(deckerr::THICKNESS);
  }

  return {width, MAXFRONT(width)};
}

bool diagnoseDeck(DeckOutput& out, const DeckErrors& err) {
  bool any = false;
  for (std::int32_t n = 13; n <= deckerr::COUNT; ++n) {
    const std::int32_t count = err.ERRCNT(n);
    if (count == 0) continue;
    any = true;
    if (readerError(n)) {
      const long line = err.firstLine(n);
      out.write(plateunit::LISTING, kReader,
                {texts::kDiagnosis, texts::kReader, texts::kErrorNumber, n, texts::kAssociated, count,
                 texts::kFirstAtLine, static_cast<std::int32_t>(line)});
      explain(out, plateunit::LISTING, n, err.firstValue(n));
    } else {
      out.write(plateunit::LISTING, kCheck2,
                {texts::kDiagnosis, texts::kCheck2, texts::kErrorNumber, n, texts::kAssociated, count});
    }
  }
  return any;
}

}  // namespace quorl::plate
