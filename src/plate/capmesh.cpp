/*
 * Turns the job's cap, loads and pile heads into a plate model and writes it as two decks. CAPMESH
 * drives the work: capMesh builds nodes, elements and loads once, and numericDeck and keywordDeck
 * print that same CapMesh, so both decks describe one model. Pile points are not held in the mesh;
 * pilePoint draws them from the job for each deck. The place of the torsion ring comes from
 * ringRadius, which uses ringFit to keep it on the plate.
 */
#include "plate/capmesh.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include "model/status_codes.hpp"
#include "plate/festiff.hpp"
#include "platform/edit_format.hpp"
#include "platform/free_format.hpp"

namespace quorl::plate {

namespace {

using platform::FmtItem;

// Single precision, as the generated decks have always tested them.
constexpr double kRingFloor = static_cast<double>(1.0e-10f);
constexpr double kCosineFloor = static_cast<double>(1.0e-10f);
constexpr double kHalfRoot2 = 0.7071067811865476;

constexpr const char* kTitle = "TEST OF QUORL5_FC";

void record(std::string& out, const platform::Layout& layout, std::initializer_list<FmtItem> items) {
  platform::appendRecords(out, layout, std::span<const FmtItem>(items.begin(), items.size()));
}

void freeRecord(std::string& out, std::initializer_list<FmtItem> items) {
  platform::appendFreeRecord(out, std::span<const FmtItem>(items.begin(), items.size()));
}

// A record of a point: its two plate coordinates exactly, then the values
// in the fixed fields of the layout.
void pointRecord(std::string& out, double x, double y, const platform::Layout& layout,
                 std::initializer_list<FmtItem> items) {
  const FmtItem at[] = {x, y};
  out += platform::freeRecord(at);
  record(out, layout, items);
}

// The nine values of a pile point: head X, Y, Z, the direction cosines of
// its axis and the three head flags (0 pinned, 1 otherwise).
struct PilePoint {
  double X, Y, Z, d1, d2, d3, flag;
};

// The cosines go out as magnitudes. The floor clears rounding residue: an angle of pi / 2 has a
// computed cosine near 6E-17, which becomes 0.
PilePoint pilePoint(const model::Job& job, int k) {
  const auto& P = job.piles;
  auto floor = [](double v) { return v < kCosineFloor ? 0.0 : v; };
  PilePoint q;
  q.X = P.XPILE(k);
  q.Y = P.YPILE(k);
  q.Z = P.ZPILE(k);
  q.d1 = floor(std::fabs(std::cos(P.PALPHA(k))));
  q.d2 = floor(std::fabs(std::cos(P.PBETA(k)) * std::cos(P.PGAMMA(k))));
  q.d3 = floor(std::fabs(std::cos(P.PBETA(k)) * std::sin(P.PGAMMA(k))));
  q.flag = P.PCONY(k) == 1 ? 0.0 : 1.0;
  return q;
}

CapLoad pointLoad(double Y, double Z, double FY, double FZ) {
  CapLoad l;
  l.Y = Y;
  l.Z = Z;
  l.P.fill(0.0);
  l.P(2) = FY;
  l.P(3) = FZ;
  return l;
}

}  // namespace

// The four terms are the distances to the two c1 edges, then to the two c2 edges. CAPLEN 10,
// CAPWID 6 and offsets 0 and 1 give 5, 5, 2 and 4, so 2.
double ringFit(const model::CapInput& c) {
  return std::min({0.5 * c.CAPLEN + c.FCOFF(1), 0.5 * c.CAPLEN - c.FCOFF(1), 0.5 * c.CAPWID - c.FCOFF(2),
                   0.5 * c.CAPWID + c.FCOFF(2)});
}

// With a fit of 2, a least dimension of 3 is drawn in to 2, while one of 1.5 stays.
double ringRadius(const model::CapInput& c) {
  const double R = std::min({c.CAPLEN, c.CAPWID, c.CAPTHK});
  const double fit = ringFit(c);
  return fit > 0.0 && R > fit ? fit : R;
}

// Both counts of FCNEL have to be at least 1, because the spacings divide by them.
CapMesh capMesh(const model::Job& job, const Vec6& loads) {
  const auto& c = job.capin;
  CapMesh m;
  m.nx = c.FCNEL(1);
  m.ny = c.FCNEL(2);
  const int nx = m.nx, ny = m.ny;
  m.NELEM = nx * ny;
  // Full rows plus middle rows: nx = 2, ny = 1 gives 5 x 2 + 3 x 1 = 13 nodes.
  m.NPOIN = (2 * nx + 1) * (ny + 1) + (nx + 1) * ny;
  // Half an element each way, as the mid-side nodes lie between the corners.
  const double hx = 0.5 * c.CAPLEN / nx, hy = 0.5 * c.CAPWID / ny;
  const double c1first = c.FCOFF(1) - 0.5 * c.CAPLEN;
  const double c2first = 0.5 * c.CAPWID - c.FCOFF(2);
  m.c1.reserve(static_cast<std::size_t>(m.NPOIN));
  m.c2.reserve(static_cast<std::size_t>(m.NPOIN));
  for (int j = 1; j <= ny + 1; ++j) {
    const double c2 = c2first - 2.0 * (j - 1) * hy;
    for (int k = 0; k <= 2 * nx; ++k) {
      m.c1.push_back(c1first + k * hx);
      m.c2.push_back(c2);
    }
    // The last full row is the plate's edge and has no middle row below it.
    if (j > ny) continue;
    for (int k = 0; k <= nx; ++k) {
      m.c1.push_back(c1first + 2.0 * k * hx);
      m.c2.push_back(c2 - hy);
    }
  }
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      // The stride 3 nx + 2 is one full row and one middle row, so these formulas hold only for
      // the order in which the loops above push the nodes. For nx = 2, ny = 1 the first element
      // has a = 1, mid = 6, b = 9 and the nodes 1, 3, 11, 9, 2, 7, 10, 6.
      const int a = 1 + (j - 1) * (3 * nx + 2), mid = a + 2 * nx + 1, b = a + 3 * nx + 2, p = 2 * (i - 1);
      m.elements.push_back({a + p, a + p + 2, b + p + 2, b + p, a + p + 1, mid + i, b + p + 1, mid + i - 1});
    }

  // The centre load carries everything but the moment about the vertical.
  CapLoad centre;
  centre.P = loads;
  // The ring below brings this moment back. When it is within the floor no ring is added and the
  // moment is dropped.
  centre.P(4) = 0.0;
  m.loads.push_back(centre);
  const double P4 = loads(4);
  if (std::fabs(P4) > kRingFloor) {
    const double R = ringRadius(c);
    // Eight loads of moment R F each about X.
    const double F = P4 / (8.0 * R);
    const double R45 = kHalfRoot2 * R, F45 = kHalfRoot2 * F;
    m.loads.push_back(pointLoad(R, 0.0, 0.0, F));
    m.loads.push_back(pointLoad(0.0, R, -F, 0.0));
    m.loads.push_back(pointLoad(-R, 0.0, 0.0, -F));
    m.loads.push_back(pointLoad(0.0, -R, F, 0.0));
    // On the diagonals both components turn the same way: Y FZ - Z FY = 2 R45 F45 = R F, as at the
    // points on the axes. Opposite points carry opposite forces, so the net force is zero.
    m.loads.push_back(pointLoad(R45, R45, -F45, F45));
    m.loads.push_back(pointLoad(-R45, R45, -F45, -F45));
    m.loads.push_back(pointLoad(-R45, -R45, F45, -F45));
    m.loads.push_back(pointLoad(R45, -R45, F45, F45));
  }
  return m;
}

std::string numericDeck(const model::Job& job, const CapMesh& m) {
  const auto& ctl = job.ctl;
  const std::int32_t NPILES = job.piles.NPILES;
  // 1 for the centre load alone, 9 with the ring.
  const std::int32_t NCLOD = static_cast<std::int32_t>(m.loads.size());
  std::string out;
  freeRecord(out, {kTitle});
  record(out, "(20I8)", {m.NPOIN, m.NELEM, 1, 8, 2, 0, 0, 0, 0, 0, NCLOD, 0, 0, 0, NPILES, 1});
  record(out, "(4F10.4,I10,E13.5)", {ctl.FACINC, 0.0, 1.0, ctl.FACMIN, ctl.MAXITCAP, ctl.TOLCAP});
  for (std::int32_t e = 1; e <= m.NELEM; ++e) {
    const auto& n = m.elements[static_cast<std::size_t>(e - 1)];
    record(out, "(20I8)", {e, e, 1, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
  }
  for (std::int32_t n = 1; n <= m.NPOIN; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    // The node number fills two I8 fields by hand, because the coordinates behind it are free-form
    // and share no fixed layout with it.
    platform::appendI(out, n, 8);
    platform::appendI(out, n, 8);
    freeRecord(out, {m.c2[i], m.c1[i]});
  }
  record(out, "(I8,3E13.5)", {1, job.capin.FCMAT(1), job.capin.FCMAT(2), job.capin.CAPTHK});
  // T is a flat array stored by columns: row i, column j is entry 6 (j - 1) + i, so row 2, column
  // 3 is entry 14. Each f is the product T P.
  const pile::Mat6 T = TPLT();
  for (const CapLoad& l : m.loads) {
    Vec6 f;
    f.fill(0.0);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) f(i) += T(6 * (j - 1) + i) * l.P(j);
    // Z comes before Y to match the node records, which give c2 before c1; a point in the other
    // order would land elsewhere on the plate.
    pointRecord(out, l.Z, l.Y, "(6E13.5)", {f(1), f(2), f(3), f(4), f(5), f(6)});
  }
  for (int k = 1; k <= NPILES; ++k) {
    const PilePoint q = pilePoint(job, k);
    // Only the position is exchanged; the head's X and the cosines d1 to d3 keep their global
    // order.
    pointRecord(out, q.Z, q.Y, "(7E13.5)", {q.X, q.d1, q.d2, q.d3, q.flag, q.flag, q.flag});
  }
  return out;
}

// Loads are printed in global components, without the TPLT product of numericDeck, and node
// coordinates are rounded to four decimals.
std::string keywordDeck(const model::Job& job, const CapMesh& m) {
  const auto& ctl = job.ctl;
  const auto& c = job.capin;
  std::string out;
  for (const char* t : {"QUORL5_FC", "TITLE", kTitle}) freeRecord(out, {t});
  freeRecord(out, {"ELEMENT_DATA"});
  freeRecord(out, {"QUAD8  REDUCED_INTEGRATION"});
  for (std::int32_t e = 1; e <= m.NELEM; ++e) {
    const auto& n = m.elements[static_cast<std::size_t>(e - 1)];
    record(out, R"(("*",20I8))", {e, 1, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
  }
  freeRecord(out, {"END_ELEMENT_DATA"});
  freeRecord(out, {"NODE_DATA"});
  for (std::int32_t n = 1; n <= m.NPOIN; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    record(out, R"(("*",I8,3F12.4))", {n, 0.0, m.c1[i], m.c2[i]});
  }
  freeRecord(out, {"END_NODE_DATA"});
  freeRecord(out, {"MATERIAL_DATA"});
  record(out, R"(("*","    ALL",3E13.5))", {c.FCMAT(1), c.FCMAT(2), c.CAPTHK});
  freeRecord(out, {"END_MATERIAL_DATA"});
  freeRecord(out, {"CONCENTRATED_LOAD_DATA"});
  for (const CapLoad& l : m.loads)
    record(out, R"(("*",10E13.5))", {l.X, l.Y, l.Z, l.P(1), l.P(2), l.P(3), l.P(4), l.P(5), l.P(6)});
  freeRecord(out, {"END_CONCENTRATED_LOAD_DATA"});
  freeRecord(out, {"TOTAL_CONCENTRATED_STIFFNESS_DATA"});
  for (int k = 1; k <= job.piles.NPILES; ++k) {
    const PilePoint q = pilePoint(job, k);
    record(out, R"(("*",10E13.5))", {q.X, q.Y, q.Z, q.d1, q.d2, q.d3, q.flag, q.flag, q.flag});
  }
  freeRecord(out, {"END_TOTAL_CONCENTRATED_STIFFNESS_DATA"});
  freeRecord(out, {"TIME_STEPPING_DATA"});
  // The same values and layout as the stepping record of numericDeck; a change to one belongs in
  // both.
  record(out, "(4F10.4,I10,E13.5)", {ctl.FACINC, 0.0, 1.0, ctl.FACMIN, ctl.MAXITCAP, ctl.TOLCAP});
  freeRecord(out, {"END_TIME_STEPPING_DATA"});
  freeRecord(out, {"END_DATA"});
  return out;
}

namespace {

bool writeDeck(platform::FileUnits& io, const std::string& path, const std::string& text) {
  io.close(plateunit::DECK);
  // Truncating before the write keeps the tail of a longer deck from an earlier run out of the new
  // one. The chain stops at the first step that fails.
  bool ok = io.open(plateunit::DECK, path) && io.truncate(plateunit::DECK) && io.writeRaw(plateunit::DECK, text);
  // close stands first in the expression so that it runs even after a failure, and a failed close
  // counts as a failed write.
  ok = io.close(plateunit::DECK) && ok;
  return ok;
}

}  // namespace

// deckText is filled before either file is written, so it holds the deck even when FILE_NOT_OPENED
// is returned. If the numeric deck fails, the keyword deck is not attempted.
std::int32_t CAPMESH(model::Job& job, const Vec6& loads, const PlateFiles& files, std::string& deckText) {
  const CapMesh mesh = capMesh(job, loads);
  deckText = numericDeck(job, mesh);
  if (!writeDeck(job.io, files.deck, deckText)) return status::FILE_NOT_OPENED;
  if (!writeDeck(job.io, files.keywords, keywordDeck(job, mesh))) return status::FILE_NOT_OPENED;
  return 0;
}

}  // namespace quorl::plate
