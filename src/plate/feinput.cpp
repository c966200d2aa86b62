/*
 * Reads the plate deck from text, echoes it to the listing and returns either a filled deck or a
 * refusal with its error counts. DeckReader::run takes the title and control records, has CHECK1
 * test the counts, makes the arrays, reads the blocks in fixed order and ends with CHECK2. The
 * read methods share one line source, one listing output and one error tally, so each block starts
 * where the one before stopped. A value out of range is counted and reading goes on, but a record
 * that cannot be read ends it.
 */
#include "plate/feinput.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "model/input.hpp"
#include "model/status_codes.hpp"
#include "plate/felocpt.hpp"
#include "plate/plate_context.hpp"
#include "platform/free_format.hpp"

namespace quorl::plate {

namespace {

using platform::FmtItem;
using platform::FreeTarget;
using platform::freeRef;
using platform::Layout;
using platform::ReadResult;

constexpr int LISTING = plateunit::LISTING;
constexpr std::size_t kTitleWidth = 72;  // 12A6
constexpr std::size_t kCardWidth = 80;   // the lines of the post-disaster listing

constexpr Layout kTitle = "(12A6)";
// The thirteen integer fields are filled by position, so their order must match the list that
// echoControl passes.
constexpr Layout kControl1 =
    R"((/,/," NPOIN =",I4,4X," NELEM =",I4,4X," NVFIX =",I4,4X," NCASE =",I4,4X," NTYPE =",I4,4X," NNODE =",I4,4X,)"
    R"(" NDOFN =",I4,/,/," NMATS =",I4,4X," NPROP =",I4,4X," NGAUS =",I4,4X," NDIME =",I4,4X," NSTRE =",I4,4X,)"
    R"(" NEVAB =",I4))";
constexpr Layout kControl2 =
    R"((/," NNLOD =",I4,4X," NNSTI =",I4,4X," NDLOD =",I4,4X," NDSTI =",I4,4X," NCLOD =",I4,4X," NCSTI =",I4,)"
    R"(" NCTSTI =",I4))";
constexpr Layout kControl3 =
    R"((/,"    DT =",F10.4,4X,"  TINI =",F10.4,4X," TEND  =",F10.4,4X," DTMIN =",F10.4,4X," MAXITER =",I5))";

constexpr Layout kElementHeading = R"((/,/," ELEMENT",3X,"PROPERTY",6X,"NODE NUMBERS"))";
// A nine-node element takes 11 of the 12 fields (label, material, nodes), so its row stays on one
// line.
constexpr Layout kElementRow = "(12I8)";
constexpr Layout kNodeTitle = R"((/,/,"   NODAL POINT COORDINATES"))";
constexpr Layout kNodeHeading = R"(("     NODE",10X,"X",12X,"Y"))";
constexpr Layout kNodeRow = "(1X,I8,2F13.4)";
constexpr Layout kRestraintTitle = R"((/,/," RESTRAINED NODES"))";
constexpr Layout kRestraintHeading = R"(("    NODF",1X," CODF ",6X,"FIXED VALUES"))";
// The six codes have one column each, so a code of two digits cannot be shown.
constexpr Layout kRestraintRow = "(1X,I7,2X,6I1,6E13.5)";
constexpr Layout kMaterialTitle = R"((/,/,"  MATERIAL PROPERTIES"))";
constexpr Layout kMaterialHeading = R"(("  NUMBER",7X,"YOUNG MODULUS POISSON RATIO","   THICKNESS   "))";
constexpr Layout kMaterialRow = "(1X,I5,7X,3E14.6)";

constexpr Layout kNodalLoadTitle = R"((/,/," NODAL LOADS"))";
constexpr Layout kNodalSpringTitle = R"((/,/," NODAL STIFFNESSES"))";
constexpr Layout kNodeValuesHeading = R"(("    NODE,",6X,"     VALUES"))";
constexpr Layout kDistLoadTitle = R"((/,/," DISTRIBUTED LOADS"))";
constexpr Layout kDistSpringTitle = R"((/,/," DISTRIBUTED STIFFNESSES"))";
constexpr Layout kElementValuesHeading = R"(("  ELEMENT",6X,"     VALUES"))";
constexpr Layout kValuesRow = "(1X,I7,2X,6E13.5)";
constexpr Layout kConcLoadTitle = R"((/,/," CONCENTRATED LOADS"))";
constexpr Layout kConcSpringTitle = R"((/,/," CONCENTRATED STIFFNESSES"))";
constexpr Layout kPointValuesHeading = R"(("     X        Y ",6X,"     VALUES"))";
constexpr Layout kPointValuesRow = "(1X,2F10.4,2X,6E13.5)";
constexpr Layout kEdgeLoadTitle = R"((/,/," EDGE LOADS"))";
constexpr Layout kEdgeSpringTitle = R"((/,/," EDGE STIFFNESS"))";
constexpr Layout kEdgeHeading = R"(("   ELEM    SIDE    DOF  ",6X,"     VALUES"))";
constexpr Layout kEdgeRow = "(3I8,2X,3E13.5)";
constexpr Layout kPileTitle = R"((/,/," CONCENTRATED TOTAL STIFFNESSES"))";
constexpr Layout kPileHeading = R"(("       X          Y "))";
constexpr Layout kPileRow = "(1X,2F10.4)";

constexpr Layout kPostDisaster = R"((/,/," NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS",/))";
constexpr Layout kCard = "(5X,A80)";

// The lines of the deck text, numbered from 1; a CR before a line end is
// not part of the line.
class TextLines final : public platform::LineSource {
 public:
  // Keeps a view and not a copy: the deck text must outlive the reader.
  explicit TextLines(std::string_view text) : text_(text) {}

  // Returns false at the end of the text. A blank line in the middle still counts as a line, but a
  // final line end opens no further one: "a", CR, LF, "b" gives "a", then "b", then false.
  bool nextLine(std::string& line) override {
    if (pos_ >= text_.size()) return false;
    const std::size_t nl = text_.find('\n', pos_);
    const std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
    std::size_t len = end - pos_;
    // The length test keeps an empty line from looking at the character before its own start,
    // which belongs to the line above or lies before the text.
    if (len > 0 && text_[end - 1] == '\r') --len;
    line.assign(text_.substr(pos_, len));
    pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
    ++line_;
    return true;
  }
  // It is 0 until a line has been read, and stays at the last line once the text has run out.
  long lineNumber() const override { return line_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  long line_ = 0;
};

// What the first number of a record of a load or spring block names.
enum class Names { Node, Element };

// Serves one deck: src_ moves only forward and err_ gathers counts over the whole reading, so run
// is called once for each reader.
class DeckReader {
 public:
  DeckReader(platform::FileUnits& io, std::string_view text, std::int32_t npiles)
      : out_{io}, src_(text), npiles_(npiles) {}

  DeckRead run();

 private:
  // One free-format record; a deck that ends or a value that cannot be
  // read counts its error and ends the reading.
  bool read(std::span<const FreeTarget> targets, std::span<long> lines);
  // The deck line of a record's value, or the line last read for a value
  // that the record left unset.
  long lineOf(long itemLine) const { return itemLine > 0 ? itemLine : src_.lineNumber(); }

  // The bool methods from here to readEdges return false just when a record could not be read.
  // Numbers out of range go to err_ and leave the result true, so that one run can report many of
  // them.
  bool readHead(DeckRead& r, PlateControl& c);
  void echoControl(const PlateControl& c);
  bool readElements(PlateDeck& d);
  bool readNodes(PlateDeck& d);
  bool readRestraints(PlateDeck& d);
  bool readMaterials(PlateDeck& d);
  bool readValues(PlateDeck& d, std::int32_t count, const Layout& title, const Layout& heading, Names names,
                  Array1<std::int32_t>& ref, Array2<double>& values);
  bool readPoints(PlateDeck& d, std::int32_t count, const Layout& title, const Layout& heading, const Layout& row,
                  Array2<double>& xy, Array1<std::int32_t>& element, Array2<double>* values);
  bool readEdges(PlateDeck& d, std::int32_t count, const Layout& title, Array2<std::int32_t>& ref,
                 Array2<double>& values);

  // Values that the listing and the step data could not show.
  void labelOk(int error, std::int32_t label, long line) {
    if (label < kMinLabel || label > kMaxLabel) err_.count(error, lineOf(line), label);
  }
  void coordinateOk(double v, long line) {
    // Written as a negated "<=" so that a value that is not a number is counted too; a plain ">"
    // would let it pass.
    if (!(std::fabs(v) <= kMaxCoordinate)) err_.count(deckerr::COORDINATE, lineOf(line), v);
  }

  // Diagnosis already written: the post-disaster listing and the status.
  void refuse(DeckRead& r);
  void refuseAfterReadFault(DeckRead& r) {
    // The diagnosis goes out before refuse, which lists the remaining cards below it and copies
    // the counts to the result.
    diagnoseDeck(out_, err_);
    refuse(r);
  }

  DeckOutput out_;
  TextLines src_;
  std::int32_t npiles_;
  DeckErrors err_;
  // The work tables of the point location (shape functions and element
  // coordinates; no element records), made when the first block of points
  // is read.
  std::unique_ptr<PlateContext> ctx_;
};

// The lines span must have room for one entry per target, since only its start is passed on. After
// a false return the position in the deck is no longer the start of a known record, so callers
// stop.
bool DeckReader::read(std::span<const FreeTarget> targets, std::span<long> lines) {
  const ReadResult res = platform::readFree(src_, targets, lines.data());
  if (res.ok()) return true;
  err_.count(res.code == ReadResult::End ? deckerr::DECK_ENDS : deckerr::BAD_VALUE,
             res.line > 0 ? res.line : src_.lineNumber());
  return false;
}

// Lists the cards from the first line not yet taken from src_, so the records read before are not
// repeated. It empties src_, and nothing can be read from the deck afterwards.
void DeckReader::refuse(DeckRead& r) {
  out_.write(LISTING, kPostDisaster);
  std::string line;
  while (src_.nextLine(line)) {
    // Pads a short line with blanks and cuts a long one, so the card has exactly 80 characters.
    line.resize(kCardWidth, ' ');
    out_.write(LISTING, kCard, {std::string_view(line)});
  }
  r.status = status::PLATE_DECK_ERROR;
  // Drops the half-filled deck so that the caller cannot use it. This also ends the life of the
  // PlateDeck that run refers to, which is why run returns right after refuse.
  r.deck.reset();
  r.errors = err_;
  // Taken last, so that a failed write of the card listing counts as well.
  r.listingWritten = out_.ok;
}

bool DeckReader::readHead(DeckRead& r, PlateControl& c) {
  std::string line;
  if (!src_.nextLine(line)) {
    err_.count(deckerr::DECK_ENDS, 0);
    return false;
  }
  r.title = line.substr(0, std::min(line.size(), kTitleWidth));
  std::string card = r.title;
  // The result keeps the title at its own length, while the echo needs the full 72 characters:
  // taking the piece at column 66 of a shorter text would throw.
  card.resize(kTitleWidth, ' ');
  const std::string_view t(card);
  out_.write(LISTING, kTitle,
             {t.substr(0, 6), t.substr(6, 6), t.substr(12, 6), t.substr(18, 6), t.substr(24, 6), t.substr(30, 6),
              t.substr(36, 6), t.substr(42, 6), t.substr(48, 6), t.substr(54, 6), t.substr(60, 6), t.substr(66, 6)});

  // This is the order of the sixteen numbers in the control record. It differs from the order of
  // the echo, where NVFIX comes third and not sixth.
  std::int32_t* counts[16] = {&c.NPOIN, &c.NELEM, &c.NMATS, &c.NNODE, &c.NGAUS, &c.NVFIX, &c.NNLOD,  &c.NNSTI,
                              &c.NDLOD, &c.NDSTI, &c.NCLOD, &c.NCSTI, &c.NELOD, &c.NESTI, &c.NCTSTI, &c.KPILRES};
  std::array<FreeTarget, 16> control{};
  for (std::size_t i = 0; i < control.size(); ++i) control[i] = freeRef(*counts[i]);
  std::array<long, 16> lines{};
  if (!read(control, lines)) return false;

  // Holds a mix of real and integer targets: MAXITER is the one integer among the six.
  const std::array<FreeTarget, 6> stepping = {freeRef(c.DT),    freeRef(c.TINI),    freeRef(c.TEND),
                                              freeRef(c.DTMIN), freeRef(c.MAXITER), freeRef(c.TOL)};
  // Reuses the first six entries of lines, as the line numbers of the counts are not needed again.
  return read(stepping, std::span<long>(lines.data(), stepping.size()));
}

// Runs before CHECK1, so the listing shows the counts as read even when the deck is then refused.
void DeckReader::echoControl(const PlateControl& c) {
  // NEVAB = NDOFN * NNODE of any NNODE read (the field shows asterisks
  // beyond four digits).
  const std::int64_t nevab = static_cast<std::int64_t>(PlateControl::NDOFN) * c.NNODE;
  // NNODE is still untested here: 400000000 nodes would give 2400000000, more than 32 bits can
  // hold, so the product is formed in 64 bits and then clamped.
  const auto NEVAB = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      nevab, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  out_.write(LISTING, kControl1,
             {c.NPOIN, c.NELEM, c.NVFIX, kNCASE, kNTYPE, c.NNODE, PlateControl::NDOFN, c.NMATS, PlateControl::NPROP,
              c.NGAUS, PlateControl::NDIME, PlateControl::NSTRE, NEVAB});
  out_.write(LISTING, kControl2, {c.NNLOD, c.NNSTI, c.NDLOD, c.NDSTI, c.NCLOD, c.NCSTI, c.NCTSTI});
  out_.write(LISTING, kControl3, {c.DT, c.TINI, c.TEND, c.DTMIN, c.MAXITER});
}

// Takes exactly NELEM records, in any order of element number. If a number comes twice, the later
// record replaces the earlier one.
bool DeckReader::readElements(PlateDeck& d) {
  const PlateControl& c = d.c;
  out_.write(LISTING, kElementHeading);
  // With 8 nodes this is 11 values. It must not exceed the fixed arrays of 3 + kMaxNodes, so NNODE
  // has to pass CHECK1 before this method runs.
  const auto n = static_cast<std::size_t>(3 + c.NNODE);
  for (int i = 1; i <= c.NELEM; ++i) {
    // Element number, label, material, the element's nodes.
    std::array<std::int32_t, 3 + kMaxNodes> v{};
    std::array<FreeTarget, 3 + kMaxNodes> t{};
    for (std::size_t k = 0; k < n; ++k) t[k] = freeRef(v[k]);
    std::array<long, 3 + kMaxNodes> lines{};
    if (!read(std::span<const FreeTarget>(t.data(), n), std::span<long>(lines.data(), n))) return false;

    std::array<FmtItem, 2 + kMaxNodes> row{};
    // Starts at 1 to leave the element number out of the echo: the row begins with the label.
    for (std::size_t k = 1; k < n; ++k) row[k - 1] = v[k];
    out_.write(LISTING, kElementRow, std::span<const FmtItem>(row.data(), n - 1));

    labelOk(deckerr::ELEMENT_LABEL, v[1], lines[1]);
    const std::int32_t e = v[0];
    // The number is used as an index below, so a bad one must skip the storing. The record still
    // uses up one of the NELEM turns.
    if (e < 1 || e > c.NELEM) {
      err_.count(deckerr::ELEMENT_NUMBER, lineOf(lines[0]));
      continue;
    }
    d.ELELAB(e) = v[1];
    d.ELMAT(e) = v[2];
    // Places 0 to 2 hold number, label and material, so node k stands at k + 2. Material and node
    // numbers are stored here without a range test.
    for (int k = 1; k <= c.NNODE; ++k) d.ELNODE(k, e) = v[static_cast<std::size_t>(k + 2)];
  }
  return true;
}

// The block has no count: the record of node NPOIN closes it and must come last. With NPOIN 4 and
// records 2, 1, 4, node 3 keeps label 0 and coordinates 0, and the next record read is a
// restraint.
bool DeckReader::readNodes(PlateDeck& d) {
  const PlateControl& c = d.c;
  d.NODXY.fill(0.0);
  d.NODLAB.fill(0);  // the label of a node without a record
  out_.write(LISTING, kNodeTitle);
  out_.write(LISTING, kNodeHeading);
  // Records in any order, up to the one of the last node.
  while (true) {
    std::int32_t n = 0, label = 0;
    double x = 0.0, y = 0.0;
    const std::array<FreeTarget, 4> t = {freeRef(n), freeRef(label), freeRef(x), freeRef(y)};
    std::array<long, 4> lines{};
    if (!read(t, lines)) return false;
    labelOk(deckerr::NODE_LABEL, label, lines[1]);
    coordinateOk(x, lines[2]);
    coordinateOk(y, lines[3]);
    // A bad node number does not end the block; the search for node NPOIN goes on with the next
    // record.
    if (n < 1 || n > c.NPOIN) {
      err_.count(deckerr::NODE_NUMBER, lineOf(lines[0]));
      continue;
    }
    d.NODLAB(n) = label;
    d.NODXY(1, n) = x;
    d.NODXY(2, n) = y;
    if (n == c.NPOIN) break;
  }
  // The echo waits until the block is complete, so it runs by node number whatever the order of
  // the records.
  for (int n = 1; n <= c.NPOIN; ++n) out_.write(LISTING, kNodeRow, {d.NODLAB(n), d.NODXY(1, n), d.NODXY(2, n)});
  return true;
}

// Needs the node labels for its echo, so it must come after readNodes.
bool DeckReader::readRestraints(PlateDeck& d) {
  const PlateControl& c = d.c;
  out_.write(LISTING, kRestraintTitle);
  out_.write(LISTING, kRestraintHeading);
  for (int i = 1; i <= c.NVFIX; ++i) {
    std::int32_t node = 0;
    std::array<std::int32_t, 6> code{};
    std::array<double, 6> value{};
    std::array<FreeTarget, 13> t{};
    // The thirteen places are the node at 0, the codes at 1 to 6 and the values at 7 to 12, so the
    // line of code k is lines[k].
    t[0] = freeRef(node);
    for (std::size_t k = 0; k < 6; ++k) {
      t[1 + k] = freeRef(code[k]);
      t[7 + k] = freeRef(value[k]);
    }
    std::array<long, 13> lines{};
    if (!read(t, lines)) return false;
    d.NODF(i) = node;
    for (int k = 1; k <= 6; ++k) {
      const std::int32_t rc = code[static_cast<std::size_t>(k - 1)];
      // A bad code is counted and still stored; the index i comes from the loop, so the store
      // stays within the table.
      if (rc < 0 || rc > kMaxRestraintCode)
        err_.count(deckerr::RESTRAINT_CODE, lineOf(lines[static_cast<std::size_t>(k)]), rc);
      d.CODF(k, i) = rc;
      d.FIXVAL(k, i) = value[static_cast<std::size_t>(k - 1)];
    }
    // A node outside the mesh has no label: its number stands in the echo
    // (CHECK2 reports the record).
    const std::int32_t label = node >= 1 && node <= c.NPOIN ? d.NODLAB(node) : node;
    out_.write(LISTING, kRestraintRow,
               {label, code[0], code[1], code[2], code[3], code[4], code[5], value[0], value[1], value[2], value[3],
                value[4], value[5]});
  }
  return true;
}

bool DeckReader::readMaterials(PlateDeck& d) {
  const PlateControl& c = d.c;
  out_.write(LISTING, kMaterialTitle);
  out_.write(LISTING, kMaterialHeading);
  for (int i = 1; i <= c.NMATS; ++i) {
    std::int32_t m = 0;
    double E = 0.0, nu = 0.0, t = 0.0;
    const std::array<FreeTarget, 4> targets = {freeRef(m), freeRef(E), freeRef(nu), freeRef(t)};
    std::array<long, 4> lines{};
    if (!read(targets, lines)) return false;
    // Echoed before the number is tested, so that a record with a bad number can be seen on the
    // listing.
    out_.write(LISTING, kMaterialRow, {m, E, nu, t});
    // The number is a column index of MATPRP, so a record outside 1 to NMATS is counted and not
    // stored.
    if (m < 1 || m > c.NMATS) {
      err_.count(deckerr::MATERIAL_NUMBER, lineOf(lines[0]));
      continue;
    }
    d.MATPRP(1, m) = E;
    d.MATPRP(2, m) = nu;
    d.MATPRP(3, m) = t;
  }
  return true;
}

// Serves the nodal and distributed blocks, both loads and springs: one reference and six values
// per record. The reference is stored as read, even when it names nothing in the mesh.
bool DeckReader::readValues(PlateDeck& d, std::int32_t count, const Layout& title, const Layout& heading,
                            Names names, Array1<std::int32_t>& ref, Array2<double>& values) {
  // A block without records writes no title either, unlike the element, node, restraint and
  // material blocks.
  if (count <= 0) return true;
  const PlateControl& c = d.c;
  out_.write(LISTING, title);
  out_.write(LISTING, heading);
  for (int i = 1; i <= count; ++i) {
    std::int32_t r = 0;
    std::array<double, 6> v{};
    std::array<FreeTarget, 7> t{};
    t[0] = freeRef(r);
    for (std::size_t k = 0; k < 6; ++k) t[1 + k] = freeRef(v[k]);
    std::array<long, 7> lines{};
    if (!read(t, lines)) return false;
    ref(i) = r;
    for (int k = 1; k <= 6; ++k) values(k, i) = v[static_cast<std::size_t>(k - 1)];
    // The echo shows the label of the node or element named; a number
    // outside the mesh stands as read.
    std::int32_t label = r;
    if (names == Names::Node) {
      if (r >= 1 && r <= c.NPOIN) label = d.NODLAB(r);
      else err_.count(deckerr::RECORD_NODE, lineOf(lines[0]));
    } else {
      if (r >= 1 && r <= c.NELEM) label = d.ELELAB(r);
      else err_.count(deckerr::RECORD_ELEMENT, lineOf(lines[0]));
    }
    out_.write(LISTING, kValuesRow, {label, v[0], v[1], v[2], v[3], v[4], v[5]});
  }
  return true;
}

// Reads and echoes the records first, then locates the points in one call. It needs the element
// nodes and node coordinates, so readElements and readNodes must have run. A null values table
// means pile points.
bool DeckReader::readPoints(PlateDeck& d, std::int32_t count, const Layout& title, const Layout& heading,
                            const Layout& row, Array2<double>& xy, Array1<std::int32_t>& element,
                            Array2<double>* values) {
  if (count <= 0) return true;
  out_.write(LISTING, title);
  out_.write(LISTING, heading);
  // Points are located only after the last record is read, when the line number of the source has
  // moved on; the line of each record is kept for the errors below.
  std::vector<long> recordLine(static_cast<std::size_t>(count));
  const std::size_t n = values != nullptr ? 8 : 2;  // a pile point is read for x and y only
  for (int i = 1; i <= count; ++i) {
    std::array<double, 8> v{};
    std::array<FreeTarget, 8> t{};
    for (std::size_t k = 0; k < n; ++k) t[k] = freeRef(v[k]);
    std::array<long, 8> lines{};
    if (!read(std::span<const FreeTarget>(t.data(), n), std::span<long>(lines.data(), n))) return false;
    recordLine[static_cast<std::size_t>(i - 1)] = lineOf(lines[0]);
    coordinateOk(v[0], lines[0]);
    coordinateOk(v[1], lines[1]);
    // Holds the coordinates as read until the location below; FEDLOAD later passes the same table
    // of a concentrated load to SHAPE2D as natural coordinates.
    xy(1, i) = v[0];
    xy(2, i) = v[1];
    if (values != nullptr)
      for (int k = 1; k <= 6; ++k) (*values)(k, i) = v[static_cast<std::size_t>(k + 1)];
    std::array<FmtItem, 8> items{};
    for (std::size_t k = 0; k < n; ++k) items[k] = v[k];
    out_.write(LISTING, row, std::span<const FmtItem>(items.data(), n));
  }

  // The points in the mesh: their element and natural coordinates.  A
  // point in no element would carry its load, spring or pile nowhere.
  if (!ctx_) {
    // Works on a copy, so that setting NELEM to 0 leaves the deck's own control data unchanged.
    PlateControl pointControl = d.c;
    pointControl.NELEM = 0;  // no element records are needed to locate points
    ctx_ = std::make_unique<PlateContext>(pointControl);
    // The context was made without element records, but the search must run over the real number
    // of elements, so the count is put back. The same context then serves the later blocks of
    // points.
    ctx_->NELEM = d.c.NELEM;
  }
  // A result above 0 says that points were left out, and element 0 tells which. The error depends
  // on the block: one for loads and springs, another for piles.
  if (FELOCPT(*ctx_, count, xy, element, d.ELNODE, d.NODXY) > 0)
    for (int i = 1; i <= count; ++i)
      if (element(i) == 0)
        err_.count(values != nullptr ? deckerr::LOAD_OUTSIDE : deckerr::POINT_OUTSIDE,
                   recordLine[static_cast<std::size_t>(i - 1)]);
  return true;
}

// The values go in the order first corner, second corner, middle, the same order in which FEDLOAD
// takes qA, qB and qM.
bool DeckReader::readEdges(PlateDeck& d, std::int32_t count, const Layout& title, Array2<std::int32_t>& ref,
                           Array2<double>& values) {
  if (count <= 0) return true;
  const PlateControl& c = d.c;
  out_.write(LISTING, title);
  out_.write(LISTING, kEdgeHeading);
  for (int i = 1; i <= count; ++i) {
    // Element, side, degree of freedom; the values at the side's first and
    // second corner and at its middle.
    std::array<std::int32_t, 3> r{};
    std::array<double, 3> v{};
    const std::array<FreeTarget, 6> t = {freeRef(r[0]), freeRef(r[1]), freeRef(r[2]),
                                         freeRef(v[0]), freeRef(v[1]), freeRef(v[2])};
    std::array<long, 6> lines{};
    if (!read(t, lines)) return false;
    for (int k = 1; k <= 3; ++k) {
      ref(k, i) = r[static_cast<std::size_t>(k - 1)];
      values(k, i) = v[static_cast<std::size_t>(k - 1)];
    }
    // The three numbers are tested one by one, so a single record can count three errors, each
    // with the line of its own value.
    if (r[0] < 1 || r[0] > c.NELEM) err_.count(deckerr::RECORD_ELEMENT, lineOf(lines[0]));
    if (r[1] < 1 || r[1] > 4) err_.count(deckerr::EDGE_SIDE, lineOf(lines[1]));
    if (r[2] < 1 || r[2] > PlateControl::NDOFN) err_.count(deckerr::EDGE_COMPONENT, lineOf(lines[2]));
    out_.write(LISTING, kEdgeRow, {r[0], r[1], r[2], v[0], v[1], v[2]});
  }
  return true;
}

DeckRead DeckReader::run() {
  DeckRead r;
  PlateControl c;
  if (!readHead(r, c)) {
    refuseAfterReadFault(r);
    return r;
  }
  echoControl(c);
  // A true result refuses the deck before any array is made, so bad counts never set an array
  // size.
  if (CHECK1(out_, c, npiles_, err_)) {
    refuse(r);
    return r;
  }

  // The counts are now within bounds: the arrays are made for them.
  PlateDeck& d = r.deck.emplace(c);
  // The order of the calls is the order of the blocks in the deck. The chain stops at the first
  // method that returns false, so no later block is read from a wrong position.
  if (!readElements(d) || !readNodes(d) || !readRestraints(d) || !readMaterials(d) ||
      !readValues(d, c.NNLOD, kNodalLoadTitle, kNodeValuesHeading, Names::Node, d.NLODN, d.NLODV) ||
      !readValues(d, c.NNSTI, kNodalSpringTitle, kNodeValuesHeading, Names::Node, d.NSTIN, d.NSTIV) ||
      !readValues(d, c.NDLOD, kDistLoadTitle, kElementValuesHeading, Names::Element, d.DLODE, d.DLODV) ||
      !readValues(d, c.NDSTI, kDistSpringTitle, kElementValuesHeading, Names::Element, d.DSTIE, d.DSTIV) ||
      !readPoints(d, c.NCLOD, kConcLoadTitle, kPointValuesHeading, kPointValuesRow, d.CLODXY, d.CLODE, &d.CLODV) ||
      !readPoints(d, c.NCSTI, kConcSpringTitle, kPointValuesHeading, kPointValuesRow, d.CSTIXY, d.CSTIE,
                  &d.CSTIV) ||
      !readEdges(d, c.NELOD, kEdgeLoadTitle, d.ELODI, d.ELODV) ||
      !readEdges(d, c.NESTI, kEdgeSpringTitle, d.ESTII, d.ESTIV) ||
      !readPoints(d, c.NCTSTI, kPileTitle, kPileHeading, kPileRow, d.PILXY, d.PILEL, nullptr)) {
    refuseAfterReadFault(r);
    return r;
  }

  // Runs once the whole deck is in, because it checks records against each other's tables and
  // finds the front width.
  const FrontLimit front = CHECK2(out_, d, err_);
  r.frontwidth = front.width;
  r.maxfront = front.MAXFRONT;
  // Here the errors counted along the way take effect: a true result refuses a deck that was read
  // to its end.
  if (diagnoseDeck(out_, err_)) {
    refuse(r);
    return r;
  }
  r.errors = err_;
  r.listingWritten = out_.ok;
  return r;
}

}  // namespace

DeckRead readPlateDeck(platform::FileUnits& io, std::string_view text, std::int32_t npiles) {
  DeckReader reader(io, text, npiles);
  return reader.run();
}

// Without a pile count from the caller, the model's own limit for piles is handed to CHECK1.
DeckRead readPlateDeck(platform::FileUnits& io, std::string_view text) {
  return readPlateDeck(io, text, model::cap::NPILES);
}

}  // namespace quorl::plate
