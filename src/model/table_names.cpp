/*
 * Turns the address kept by a table index fault into a readable table name for the fault's
 * message. faultText pulls the address out of the exception and passes it to tableName, which
 * offers the parts of the job to a TableFinder. The finder calls a part's walker only when the
 * address lies inside that part, and the walker then hands over its tables until one holds the
 * address. The job's own parts are searched first, then the rows of the piles and last the
 * threads' workspaces. An empty name means no match, and the message falls back to what().
 */
#include "model/table_names.hpp"

namespace quorl::model {

// The tables of each part of the job, by their names in the part, and the
// parts that hold tables of their own.  A table added to a part belongs
// here too; one left out is reported without its name.  (The walkers are
// found by the namespace of their part: they stay out of an unnamed
// namespace.)
template <class V>
void each(const LoopState& o, V& v) {
  // The string is printed as written and nothing ties it to the member beside it: a misspelt one
  // still compiles and puts a wrong name in the message.
  v.table("FACPT", o.FACPT);
}

// The walkers take their part by reference because the search compares addresses: a copy of the
// part would lie elsewhere in memory and never match. A table whose elements are kept in pages of
// their own is still found here, since the fault carries the address of the table object, not of
// its elements.
template <class V>
void each(const CurveTables& o, V& v) {
  v.table("PYCN", o.PYCN);
  v.table("PYCY", o.PYCY);
  v.table("PYCP", o.PYCP);
  v.table("NAXPT", o.NAXPT);
  v.table("AXDISP", o.AXDISP);
  v.table("AXLOAD", o.AXLOAD);
  v.table("NTQPT", o.NTQPT);
  v.table("TQROT", o.TQROT);
  v.table("TQTOR", o.TQTOR);
  v.table("MPNC", o.MPNC);
  v.table("MPAXL", o.MPAXL);
  v.table("MPNP", o.MPNP);
  v.table("MPMOM", o.MPMOM);
  v.table("MPCUR", o.MPCUR);
  v.table("KAXGEN", o.KAXGEN);
  v.table("NAXPTG", o.NAXPTG);
  v.table("AXDISPG", o.AXDISPG);
  v.table("AXLOADG", o.AXLOADG);
  v.table("AXTOPDG", o.AXTOPDG);
  v.table("AXTIPDG", o.AXTIPDG);
  v.table("KTQGEN", o.KTQGEN);
  v.table("NTQPTG", o.NTQPTG);
  v.table("TQROTG", o.TQROTG);
  v.table("TQTORG", o.TQTORG);
}

template <class V>
void each(const CapInput& o, V& v) {
  v.table("CAPFHD", o.CAPFHD);
  v.table("FCOFF", o.FCOFF);
  v.table("FCNEL", o.FCNEL);
  v.table("FCMAT", o.FCMAT);
}

template <class V>
void each(const LoadInput& o, V& v) {
  v.table("LCINT", o.LCINT);
  v.table("LCREAL", o.LCREAL);
  v.table("LCNAME", o.LCNAME);
  v.table("LCSPEC", o.LCSPEC);
  v.table("LCCONC", o.LCCONC);
  v.table("LCDIST", o.LCDIST);
  v.table("LCDFAC", o.LCDFAC);
  v.table("LCINC", o.LCINC);
  v.table("LCSDOF", o.LCSDOF);
  v.table("LCSVAL", o.LCSVAL);
  v.table("LCSLOC", o.LCSLOC);
  v.table("ENVOPT", o.ENVOPT);
  v.table("ENVCOL", o.ENVCOL);
  v.table("ENVX", o.ENVX);
  v.table("CMINT", o.CMINT);
  v.table("CMREAL", o.CMREAL);
  v.table("CMNAME", o.CMNAME);
  v.table("NDLPT", o.NDLPT);
  v.table("DLDEP", o.DLDEP);
  v.table("DLVAL", o.DLVAL);
}

// The order of the lines does not change the result, because the members of a part do not overlap
// and at most one of them holds the address.
template <class V>
void each(const FoundationInput& o, V& v) {
  v.table("GRP2DI", o.GRP2DI);
  v.table("GRP2DA", o.GRP2DA);
  v.table("GRP2DB", o.GRP2DB);
  v.table("GRP3DI", o.GRP3DI);
  v.table("GRP3DA", o.GRP3DA);
  v.table("GRP3DB", o.GRP3DB);
  v.table("PROPIN", o.PROPIN);
  v.table("PROPLIN", o.PROPLIN);
  v.table("SECFRIN", o.SECFRIN);
  v.table("SECTOIN", o.SECTOIN);
  v.table("SECXSIN", o.SECXSIN);
  v.table("SECEIN", o.SECEIN);
  v.table("SECMYIN", o.SECMYIN);
  v.table("SECMZIN", o.SECMZIN);
  v.table("XSID", o.XSID);
  v.table("XSTYPE", o.XSTYPE);
  v.table("XSNAME", o.XSNAME);
  v.table("XSTAPER", o.XSTAPER);
  v.table("XSPROP", o.XSPROP);
  v.table("LAYIDIN", o.LAYIDIN);
  v.table("LAYTYPIN", o.LAYTYPIN);
  v.table("LAYNROW", o.LAYNROW);
  v.table("LAYNVAL", o.LAYNVAL);
  v.table("LAYVAL", o.LAYVAL);
}

template <class V>
void each(const OptionalInput& o, V& v) {
  v.table("PPGRP", o.PPGRP);
  v.table("PPDEP", o.PPDEP);
  v.table("PPNY", o.PPNY);
  v.table("PPY", o.PPY);
  v.table("PYSIDIN", o.PYSIDIN);
  v.table("PYCNIN", o.PYCNIN);
  v.table("PYCPIN", o.PYCPIN);
  v.table("PYCYIN", o.PYCYIN);
  v.table("LSIDIN", o.LSIDIN);
  v.table("LSNPIN", o.LSNPIN);
  v.table("LSQIN", o.LSQIN);
  v.table("LSDIN", o.LSDIN);
  v.table("TRIDIN", o.TRIDIN);
  v.table("TRNPIN", o.TRNPIN);
  v.table("TRTIN", o.TRTIN);
  v.table("TRRIN", o.TRRIN);
  v.table("MPIDIN", o.MPIDIN);
  v.table("MPNCIN", o.MPNCIN);
  v.table("MPMIN", o.MPMIN);
  v.table("MPCIN", o.MPCIN);
  v.table("RFSID", o.RFSID);
  v.table("RFNPT", o.RFNPT);
  v.table("RFDEP", o.RFDEP);
  v.table("RFPF", o.RFPF);
  v.table("RFYF", o.RFYF);
  v.table("SMDEP", o.SMDEP);
  v.table("SMOVY", o.SMOVY);
  v.table("SMOVZ", o.SMOVZ);
  v.table("GRYVAL", o.GRYVAL);
  v.table("GRZVAL", o.GRZVAL);
}

template <class V>
void each(const RunNames& o, V& v) {
  v.table("record", o.record);
}

template <class V>
void each(const ColumnHeaders& o, V& v) {
  v.table("COLHDR", o.COLHDR);
  v.table("HDRDEP", o.HDRDEP);
  v.table("HDRPILE", o.HDRPILE);
}

// This walker and the next two are plain functions on TableFinder, declared in the header, so that
// other sources can call them without seeing their bodies.
void each(const TzStations& o, TableFinder& v) {
  v.table("X", o.X);
  v.table("type", o.type);
  v.table("fmax", o.fmax);
  v.table("phiDeg", o.phiDeg);
  v.table("z", o.z);
  v.table("t", o.t);
}

// Names as general as depth and value become clear through the prefix that within puts before
// them, as in "stiffness.depth".
void each(const StiffnessList& o, TableFinder& v) {
  v.table("depth", o.depth);
  v.table("value", o.value);
}

void each(const QwCurve& o, TableFinder& v) {
  v.table("w", o.w);
  v.table("Q", o.Q);
}

// Adds a level to the name: for an address in table Q of the second curve, within sets the prefix
// "qw[1]." and the QwCurve walker completes it to "qw[1].Q".
template <class V>
void each(const AxialTables& o, V& v) {
  v.within("tz", o.tz);
  v.within("stiffness", o.stiffness);
  v.within("qw[0]", o.qw[0]);
  v.within("qw[1]", o.qw[1]);
}

template <class V>
void each(const NodeTables& o, V& v) {
  v.table("HINC", o.HINC);
}

// A part with a single table needs a walker too, since TableFinder::part calls each for the type
// it is given and does not compile without a match.
template <class V>
void each(const Options& o, V& v) {
  v.table("GRPDIR", o.GRPDIR);
}

// Sees one pile's row and does not know its number; tableName puts that in front.
template <class V>
void each(const PileState& o, V& v) {
  v.table("NODEDEP", o.NODEDEP);
  v.table("NDLAYF", o.NDLAYF);
  v.table("NDLAYL", o.NDLAYL);
  v.table("LAYEQD", o.LAYEQD);
  v.table("LAYPUSUM", o.LAYPUSUM);
  v.table("CAPPDAT", o.CAPPDAT);
  v.table("SMTDEP", o.SMTDEP);
  v.table("SMTY", o.SMTY);
  v.table("SMTZ", o.SMTZ);
}

template <class V>
void each(const PileArrays& o, V& v) {
  v.table("CAPREF", o.CAPREF);
  v.table("PNPILE", o.PNPILE);
  v.table("XPILE", o.XPILE);
  v.table("YPILE", o.YPILE);
  v.table("ZPILE", o.ZPILE);
  v.table("PALPHA", o.PALPHA);
  v.table("PBETA", o.PBETA);
  v.table("PGAMMA", o.PGAMMA);
  v.table("PGROUND", o.PGROUND);
  v.table("PSPRY", o.PSPRY);
  v.table("PSPRZ", o.PSPRZ);
  v.table("PSPACE", o.PSPACE);
  v.table("PFAXL", o.PFAXL);
  v.table("PPROP", o.PPROP);
  v.table("PPYCRV", o.PPYCRV);
  v.table("PRFSET", o.PRFSET);
  v.table("KAXCURV", o.KAXCURV);
  v.table("KTQCURV", o.KTQCURV);
  v.table("PCONY", o.PCONY);
  v.table("PCONZ", o.PCONZ);
  v.table("XHEAD", o.XHEAD);
  v.table("YHEAD", o.YHEAD);
  v.table("PANGLE", o.PANGLE);
  v.table("PFAC", o.PFAC);
  v.table("YFAC", o.YFAC);
  v.table("PFACY", o.PFACY);
  v.table("YFACY", o.YFACY);
  v.table("PFACZ", o.PFACZ);
  v.table("YFACZ", o.YFACZ);
  v.table("PDLNPT", o.PDLNPT);
  v.table("PDLDEP", o.PDLDEP);
  v.table("PDLVALY", o.PDLVALY);
  v.table("PDLVALZ", o.PDLVALZ);
  v.table("PDLHEAD", o.PDLHEAD);
}

// These names also occur in PileArrays. Only the prefix given by tableName tells them apart:
// "PFAC" is the table of the piles, "GroupState.factors.PFAC" the one here.
template <class V>
void each(const GroupFactors& o, V& v) {
  v.table("PFAC", o.PFAC);
  v.table("YFAC", o.YFAC);
  v.table("PFACY", o.PFACY);
  v.table("YFACY", o.YFACY);
  v.table("PFACZ", o.PFACZ);
  v.table("YFACZ", o.YFACZ);
}

template <class V>
void each(const PileResults& o, V& v) {
  v.table("NODRES", o.NODRES);
  v.table("NODMIN", o.NODMIN);
  v.table("NODMAX", o.NODMAX);
  v.table("PILRES", o.PILRES);
  v.table("PILMIN", o.PILMIN);
  v.table("PILMAX", o.PILMAX);
  v.table("EQNDEP", o.EQNDEP);
  v.table("EQNKY", o.EQNKY);
  v.table("EQNKZ", o.EQNKZ);
}

template <class V>
void each(const PropertyTables& o, V& v) {
  v.table("PRLEN", o.PRLEN);
  v.table("PRINC", o.PRINC);
  v.table("PRNSEC", o.PRNSEC);
  v.table("PRTYPE", o.PRTYPE);
}

template <class V>
void each(const SectionTable& o, V& v) {
  v.table("SXTOP", o.SXTOP);
  v.table("SXBOT", o.SXBOT);
  v.table("SEMOD", o.SEMOD);
  v.table("SXSNO", o.SXSNO);
  v.table("SMPHIY", o.SMPHIY);
  v.table("SMPHIZ", o.SMPHIZ);
  v.table("SDTOP", o.SDTOP);
  v.table("SDBOT", o.SDBOT);
  v.table("SATOP", o.SATOP);
  v.table("SABOT", o.SABOT);
  v.table("SIZTOP", o.SIZTOP);
  v.table("SIZBOT", o.SIZBOT);
  v.table("SIYTOP", o.SIYTOP);
  v.table("SIYBOT", o.SIYBOT);
  v.table("SGJTOP", o.SGJTOP);
  v.table("SGJBOT", o.SGJBOT);
  v.table("SMNTOP", o.SMNTOP);
  v.table("SMNBOT", o.SMNBOT);
  v.table("SVNTOP", o.SVNTOP);
  v.table("SVNBOT", o.SVNBOT);
  v.table("SEIZTOP", o.SEIZTOP);
  v.table("SEIZBOT", o.SEIZBOT);
  v.table("SEIYTOP", o.SEIYTOP);
  v.table("SEIYBOT", o.SEIYBOT);
}

template <class V>
void each(const SoilTables& o, V& v) {
  v.table("LAYTYPE", o.LAYTYPE);
  v.table("ZLTOP", o.ZLTOP);
  v.table("ZLBOT", o.ZLBOT);
  v.table("NSLPT", o.NSLPT);
  v.table("SLDEP", o.SLDEP);
  v.table("SLDEP2", o.SLDEP2);
  v.table("SLGAM", o.SLGAM);
  v.table("SLSTR", o.SLSTR);
  v.table("SLPHI", o.SLPHI);
  v.table("SLK", o.SLK);
  v.table("SLER", o.SLER);
  v.table("SLE50", o.SLE50);
  v.table("SLJ", o.SLJ);
  v.table("SLFMAX", o.SLFMAX);
  v.table("SLQMAX", o.SLQMAX);
}

template <class V>
void each(const SpringTables& o, V& v) {
  v.table("SPFAX", o.SPFAX);
  v.table("SPKAX", o.SPKAX);
  v.table("SPKTOR", o.SPKTOR);
  v.table("SPNODE", o.SPNODE);
}

std::string tableName(const Job& job, const void* table) {
  // A fault thrown without a table, as by the one-index throwTableIndex, carries a null address.
  if (table == nullptr) return {};
  // One finder serves all the job-level parts: once it has a name, the remaining calls return
  // without searching, so the first match stands.
  TableFinder f(table);
  f.part(job.names);
  f.part(job.opt);
  f.part(job.capin);
  f.part(job.loads);
  f.part(job.fdn);
  f.part(job.optin);
  f.part(job.piles);
  f.part(job.props);
  f.part(job.SECTAB);
  f.part(job.curves);
  f.part(job.soil);
  f.part(job.nodes);
  f.part(job.loop);
  f.part(job.hdr);
  f.part(job.springs);
  // These two are handed over directly, without a walker for the results as a whole; the results
  // of single piles are searched further down.
  f.table("CAPMIN", job.results.CAPMIN);
  f.table("CAPMAX", job.results.CAPMAX);
  // The multipliers of the three-dimensional solver.
  f.within("GroupState.factors", job.grp.factors);
  if (!f.found().empty()) return f.found();
  // The rows of a pile and the workspaces of the threads live apart from
  // the job; the workspaces, which the pile layer makes, name their own
  // tables.
  for (int p = 1; p <= kPileSlots; ++p) {
    // A new finder for each pile keeps the match tied to p, which the name needs.
    TableFinder row(table);
    row.part(job.work.pile(p));
    // The tables of the pile's axial record, in memory of their own.
    for (const AxialTables& t : job.work.pile(p).axialRecord.tables) row.within("axialRecord", t);
    // An address in the axial record of pile 3 gives, for example,
    // "PileState(3).axialRecord.tz.X". The tables of the record share one prefix, so the name does
    // not tell which of its elements was meant.
    if (!row.found().empty()) return "PileState(" + std::to_string(p) + ")." + row.found();
  }
  // The bound is the number of piles the results report, not kPileSlots as for the rows above.
  for (int p = 1; p <= job.results.piles(); ++p) {
    TableFinder row(table);
    row.part(job.results.pile(p));
    if (!row.found().empty()) return "PileResults(" + std::to_string(p) + ")." + row.found();
  }
  // The pointer may be null, and then there are no workspaces to ask. Otherwise their answer is
  // returned as it stands.
  if (const ThreadWorkspaces* works = job.work.workspaces()) return works->tableName(table);
  return {};
}

std::string faultText(const Job& job, const std::exception& e) {
  // The pointer form of dynamic_cast gives null for any other exception instead of throwing, so
  // those go straight to what().
  if (const auto* t = dynamic_cast<const TableIndexError*>(&e)) {
    const std::string name = tableName(job, t->table());
    // named puts the name where what() has the word "table": "table(3, 142): index 142 outside
    // 1..141" becomes "PileState(3).NODEDEP(3, 142): index 142 outside 1..141". With an empty name
    // the text would start at the bracket, so what() is used instead.
    if (!name.empty()) return t->named(name);
  }
  return e.what();
}

}  // namespace quorl::model
