/*
 * Keeps a workspace and a pile share for each thread of a loop, attached to the pile store, and
 * finds the name of a workspace table from its address for fault messages. The store gets its
 * Workspaces on the first call of workspaces, and ensureThreads then adds to it. Both change
 * shared containers without a lock, so they have to run on the calling thread before the team
 * starts, as forEachPile does.
 */
#include "pile/pile_work.hpp"

#include <cstddef>
#include <memory>
#include <stdexcept>

#include "model/table_names.hpp"

namespace quorl::pile {

// The tables of the parts of a workspace, by their names in the part (see
// model/table_names.hpp).  A table added to a workspace belongs here too;
// one left out is reported without its name.
static void each(const LateralWork& o, model::TableFinder& v) {
  v.table("y", o.y);
  v.table("yold", o.yold);
  v.table("EI", o.EI);
  v.table("Es", o.Es);
  v.table("Q", o.Q);
  v.table("w", o.w);
  v.table("A", o.A);
  v.table("B", o.B);
  v.table("C", o.C);
  v.table("rowB", o.rowB);
  v.table("rowD", o.rowD);
  v.table("rowC0", o.rowC0);
  v.table("M", o.M);
  v.table("S", o.S);
  v.table("V", o.V);
  v.table("P", o.P);
  v.table("stress", o.stress);
  v.table("DCM", o.DCM);
  v.table("DCV", o.DCV);
  v.table("um", o.um);
  v.table("nf", o.nf);
  v.table("Xg", o.Xg);
  v.table("Yg", o.Yg);
  v.table("m", o.m);
  v.table("wd", o.wd);
  v.table("record", o.record);
}

static void each(const LateralRecord3D& o, model::TableFinder& v) {
  v.table("deflection", o.deflection);
  v.table("moment", o.moment);
  v.table("soil", o.soil);
  v.table("shear", o.shear);
  v.table("X", o.X);
  v.table("Y", o.Y);
  v.table("Z", o.Z);
  v.table("global", o.global);
}

static void each(const LateralSections& o, model::TableFinder& v) {
  v.table("depths", o.depths);
  v.table("D", o.D);
  v.table("width", o.width);
  v.table("Iz", o.Iz);
  v.table("Iy", o.Iy);
  v.table("area", o.area);
  v.table("Mn", o.Mn);
  v.table("Vn", o.Vn);
  v.table("EIz", o.EIz);
  v.table("EIy", o.EIy);
  v.table("Es", o.Es);
}

static void each(const LoadTransferWork& o, model::TableFinder& v) {
  v.within("tz", o.tz);
  v.within("stiffness", o.stiffness);
  v.within("qw", o.qw);
}

// Members that hold tables of their own go through within, which leads to the lists above; plain
// tables are compared directly.
static void each(const PileWork& o, model::TableFinder& v) {
  v.table("Y", o.Y);
  v.table("SMOVA", o.SMOVA);
  v.table("SMOVB", o.SMOVB);
  v.table("ES", o.ES);
  v.table("PMOVE", o.PMOVE);
  v.table("PSOIL", o.PSOIL);
  v.within("axial", o.axial);
  v.within("lateral", o.lateral);
  v.within("lateralZ", o.lateralZ);
  v.within("record3D", o.record3D);
  v.within("sections", o.sections);
  v.table("AXMOV", o.AXMOV);
  v.table("AXFRC", o.AXFRC);
}

// Thread 0 has its workspace from the start, so work(0) is valid before any loop has run.
Workspaces::Workspaces() { ensureThreads(1); }

// An index with no workspace yet throws std::out_of_range; a negative one becomes a huge unsigned
// value in the cast and is refused as well.
PileWork& Workspaces::work(int thread) { return works_.at(static_cast<std::size_t>(thread)); }

const PileWork& Workspaces::work(int thread) const { return works_.at(static_cast<std::size_t>(thread)); }

// Only grows: with 2 threads present, n = 4 appends two and n = 1 changes nothing. Workspaces and
// shares are added in pairs, so that one thread index serves both.
void Workspaces::ensureThreads(int n) {
  while (threads() < n) {
    works_.emplace_back();
    shares_.emplace_back();
  }
}

// Searches thread by thread and stops at the first match; an address in none of the workspaces
// gives an empty string.
std::string Workspaces::tableName(const void* table) const {
  for (int t = 0; t < threads(); ++t) {
    model::TableFinder ws(table);
    ws.part(work(t));
    if (!ws.found().empty()) return "PileWork(thread " + std::to_string(t) + ")." + ws.found();
  }
  return {};
}

Workspaces& workspaces(model::PileStore& store) {
  if (store.workspaces() == nullptr) store.holdWorkspaces(std::make_unique<Workspaces>());
  // The pile layer is the only one that hands the store its workspaces.
  auto* works = dynamic_cast<Workspaces*>(store.workspaces());
  // The cast gives null for an object of another type, which must be caught before the dereference
  // below.
  if (works == nullptr) throw std::logic_error("the pile store holds thread workspaces of another kind");
  return *works;
}

// Makes the Workspaces object if needed but adds no threads to it: for a thread above 0,
// ensureThreads has to come first.
PileWork& work(model::PileStore& store, int thread) { return workspaces(store).work(thread); }

void ensureThreads(model::PileStore& store, int n) { workspaces(store).ensureThreads(n); }

}  // namespace quorl::pile
