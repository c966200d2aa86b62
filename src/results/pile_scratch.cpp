/*
 * Formats the head values and the extremes of one pile as fixed-column scratch records. The
 * summary reads them back by column position, so a change of width here needs the same change in
 * its read formats. For each pile writeTopRecords must come before writeExtremeRecords.
 */
#include "results/pile_scratch.hpp"

#include "model/unit_table.hpp"

namespace quorl::results {

void writeTopRecords(platform::FileUnits& io, int p, const PileTop& t) {
  constexpr int u = unit::PILESCR;
  if (t.ndof == 3) {
    io.write(u, "(5X,I6,6X,6(E11.4,2X))", {p, t.Ug(1), t.Ug(2), t.Ug(3)});
    // Values fill the fields from the left and the unused ones are dropped, so with three forces
    // the stress lands in the fourth field, where the summary looks for it.
    io.write(u, "(5X,I6,6X,3(E11.4,2X),3(E11.4,2X),E11.4)", {p, t.Fg(1), t.Fg(2), t.Fg(3), t.stress});
    io.write(u, "(5X,I6,6X,6(E11.4,2X))", {p, t.Ul(1), t.Ul(2), t.Ul(3)});
    io.write(u, "(5X,I6,6X,3(E11.4,2X),3(E11.4,2X),E11.4)", {p, t.Fl(1), t.Fl(2), t.Fl(3), t.stress});
    return;
  }
  io.write(u, "(5X,I6,6X,1P,6(G12.5,2X))", {p, t.Ug(1), t.Ug(2), t.Ug(3), t.Ug(4), t.Ug(5), t.Ug(6)});
  io.write(u, "(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)",
           {p, t.Fg(1), t.Fg(2), t.Fg(3), t.Fg(4), t.Fg(5), t.Fg(6), t.stress});
  io.write(u, "(5X,I6,6X,1P,6(G12.5,2X))", {p, t.Ul(1), t.Ul(2), t.Ul(3), t.Ul(4), t.Ul(5), t.Ul(6)});
  io.write(u, "(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)",
           {p, t.Fl(1), t.Fl(2), t.Fl(3), t.Fl(4), t.Fl(5), t.Fl(6), t.stress});
}

namespace {

void writeValues(platform::FileUnits& io, int p, const Table<double, model::kNodeCols>& v) {
  std::array<platform::FmtItem, model::kNodeCols + 1> items;
  items[0] = std::int32_t{p};
  for (int j = 1; j <= model::kNodeCols; ++j) items[static_cast<std::size_t>(j)] = v(j);
  io.write(unit::PILESCR, "(1X,I8,2X,25(2X,E12.5))", items);
}

void writeDepths(platform::FileUnits& io, std::string_view label, const Table<double, model::kNodeCols>& x) {
  std::array<platform::FmtItem, model::kNodeCols + 1> items;
  items[0] = label;
  for (int j = 1; j <= model::kNodeCols; ++j) items[static_cast<std::size_t>(j)] = x(j);
  // The quoted text and the two-character label make five characters, read back as one A5 field.
  io.write(unit::PILESCR, R"~((1X,4X,"x(",A2,")",1X,25(3X,F11.4)))~", items);
}

}  // namespace

void writeExtremeRecords(platform::FileUnits& io, int p, const NodeExtremes& e, std::string_view label) {
  writeValues(io, p, e.low);
  writeDepths(io, label, e.lowAt);
  writeValues(io, p, e.high);
  writeDepths(io, label, e.highAt);
}


}  // namespace quorl::results
