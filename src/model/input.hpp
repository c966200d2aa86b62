// The input tables: what the input data file holds, as read, unconverted.
// The echo derives the working data from them.
#pragma once

#include <cstdint>
#include <string>

#include "model/table.hpp"

namespace quorl::model {

// Capacities of the input tables.
namespace cap {
inline constexpr int NLCASE = 100;
inline constexpr int NCONC = 100;   // concentrated loads of a load case
inline constexpr int NDIST = 100;   // distributed-load rows of a load case
inline constexpr int NINC = 25;     // values of LCINC
inline constexpr int NLCOMB = 100;
inline constexpr int NMEMB = 100;   // member cases of a combination
inline constexpr int NDLSET = 2000;
inline constexpr int NDLPT = 101;
inline constexpr int NPILES = 2000;
inline constexpr int NPROP = 50;
inline constexpr int NSEC = 20;     // sections of a pile property
inline constexpr int NXSEC = 100;
inline constexpr int NLAYER = 20;
inline constexpr int NLAYROW = 2;   // parameter records of a layer
inline constexpr int NLAYVAL = 10;  // values of a parameter record
inline constexpr int NPYPRT = 50;
inline constexpr int NPPY = 25;
inline constexpr int NPYSET = 50;
inline constexpr int NPYCRV = 20;
inline constexpr int NPYPT = 49;
inline constexpr int NLSCRV = 50;
inline constexpr int NLSPT = 50;
inline constexpr int NMPSET = 50;
inline constexpr int NMPCRV = 20;
inline constexpr int NMPPT = 149;
inline constexpr int NRFSET = 100;
inline constexpr int NRFPT = 50;
inline constexpr int NSMOV = 20;
inline constexpr int NGRLIST = 25;
}  // namespace cap

struct Title {
  std::string TITLE0;  // the word that precedes the title line, set by the echo
  std::string TITLE;   // 80 characters, heads the reports
  std::string TITLE2;  // 80 characters, kept
};

// The cap section.
struct CapInput {
  double CAPLEN = 0;  // extent along Y
  double CAPWID = 0;  // extent along Z, as read
  double CAPDIAG = 0; // plan diagonal, the width of a three-dimensional analysis
  double CAPTHK = 0;  // extent along X
  std::int32_t ICAPSPR = 0;  // 1 equivalent lateral spring, 0 equivalent lateral load
  std::int32_t ICAPMOD = 0;  // soil model of the cap
  std::int32_t NCAPINC = 0;  // segments of the cap thickness
  Table<double, 3> CAPFHD;   // K50, F ULT, Y MAX
  Table<double, 2> FCOFF;    // flexible cap: mesh offsets
  Table<std::int32_t, 2> FCNEL;  // flexible cap: elements along the length and the width
  Table<double, 2> FCMAT;    // flexible cap: Young's modulus and Poisson's ratio
};

struct LoadInput {
  std::int32_t NLCASE = 0;
  Table2<std::int32_t, cap::NLCASE, 50> LCINT;
  Table2<double, cap::NLCASE, 7> LCREAL;
  Table<std::string, cap::NLCASE> LCNAME;
  Table<std::int32_t, cap::NLCASE> LCSPEC;
  Table3<double, cap::NLCASE, cap::NCONC, 9> LCCONC;
  Table3<std::int32_t, cap::NLCASE, cap::NDIST, 7> LCDIST;
  Table3<double, cap::NLCASE, cap::NDIST, 2> LCDFAC;
  Table2<double, cap::NLCASE, cap::NINC> LCINC;
  Table2<std::int32_t, cap::NLCASE, 6> LCSDOF;
  Table2<double, cap::NLCASE, 12> LCSVAL;
  Table2<double, cap::NLCASE, 3> LCSLOC;
  Table2<std::int32_t, 2, 3> ENVOPT;
  Table2<std::int32_t, 25, 2> ENVCOL;
  Table<std::int32_t, 2> ENVX;

  std::int32_t NLCOMB = 0;
  Table2<std::int32_t, cap::NLCOMB, 40 + cap::NMEMB> CMINT;
  Table2<double, cap::NLCOMB, 8 + cap::NMEMB> CMREAL;
  Table<std::string, cap::NLCOMB> CMNAME;

  std::int32_t NDLSET = 0;
  Table<std::int32_t, cap::NDLSET> NDLPT;
  Table2<double, cap::NDLSET, cap::NDLPT> DLDEP;
  Table2<double, cap::NDLSET, cap::NDLPT> DLVAL;
};

struct FoundationInput {
  std::int32_t NGRP2D = 0;
  Table2<std::int32_t, cap::NPILES + 1, 6> GRP2DI;
  Table2<double, cap::NPILES + 1, 5> GRP2DA;
  Table2<double, cap::NPILES + 1, 4> GRP2DB;
  std::int32_t NGRP3D = 0;
  Table2<std::int32_t, cap::NPILES + 1, 8> GRP3DI;
  Table2<double, cap::NPILES + 1, 7> GRP3DA;
  Table2<double, cap::NPILES + 1, 6> GRP3DB;

  std::int32_t NPROPIN = 0;
  Table2<std::int32_t, cap::NPROP, 4> PROPIN;
  Table<double, cap::NPROP> PROPLIN;
  Table2<double, cap::NPROP, cap::NSEC> SECFRIN;
  Table2<double, cap::NPROP, cap::NSEC> SECTOIN;
  Table2<std::int32_t, cap::NPROP, cap::NSEC> SECXSIN;
  Table2<double, cap::NPROP, cap::NSEC> SECEIN;
  Table2<std::int32_t, cap::NPROP, cap::NSEC> SECMYIN;
  Table2<std::int32_t, cap::NPROP, cap::NSEC> SECMZIN;

  std::int32_t NXSEC = 0;
  Table<std::int32_t, cap::NXSEC> XSID;
  Table<std::int32_t, cap::NXSEC> XSTYPE;
  Table<std::string, cap::NXSEC> XSNAME;
  Table<std::int32_t, cap::NXSEC> XSTAPER;
  Table2<double, cap::NXSEC, 36> XSPROP;

  std::int32_t NLAYIN = 0;
  Table<std::int32_t, cap::NLAYER> LAYIDIN;
  Table<std::int32_t, cap::NLAYER> LAYTYPIN;
  Table<std::int32_t, cap::NLAYER> LAYNROW;
  Table<std::int32_t, cap::NLAYER> LAYNVAL;
  Table2<double, cap::NLAYER, 22, 0> LAYVAL;
};

struct OptionalInput {
  // p-y print requests
  std::int32_t NPYPRT = 0;
  Table<std::int32_t, cap::NPYPRT> PPGRP;
  Table<double, cap::NPYPRT> PPDEP;
  Table<std::int32_t, cap::NPYPRT> PPNY;
  Table2<double, cap::NPYPRT, cap::NPPY> PPY;

  // TABLE G, user p-y curves
  std::int32_t NPYSIN = 0;
  Table<std::int32_t, cap::NPYSET> PYSIDIN;
  Table2<std::int32_t, cap::NPYSET, cap::NPYCRV + 1, 0> PYCNIN;
  Table3<double, cap::NPYSET, cap::NPYCRV, cap::NPYPT + 1, 0> PYCPIN;
  Table3<double, cap::NPYSET, cap::NPYCRV, cap::NPYPT + 1, 0> PYCYIN;

  // TABLE H, axial load-displacement curves
  std::int32_t NLSIN = 0;
  Table<std::int32_t, cap::NLSCRV> LSIDIN;
  Table<std::int32_t, cap::NLSCRV> LSNPIN;
  Table2<double, cap::NLSCRV, cap::NLSPT> LSQIN;
  Table2<double, cap::NLSCRV, cap::NLSPT> LSDIN;

  // TABLE I, torque-rotation curves
  std::int32_t NTRIN = 0;
  Table<std::int32_t, cap::NLSCRV> TRIDIN;
  Table<std::int32_t, cap::NLSCRV> TRNPIN;
  Table2<double, cap::NLSCRV, cap::NLSPT> TRTIN;
  Table2<double, cap::NLSCRV, cap::NLSPT> TRRIN;

  // TABLE J, moment-curvature sets
  std::int32_t NMPIN = 0;
  Table<std::int32_t, cap::NMPSET> MPIDIN;
  Table2<std::int32_t, cap::NMPSET, cap::NMPCRV + 1, 0> MPNCIN;
  Table3<double, cap::NMPSET, cap::NMPCRV, cap::NMPPT + 1, 0> MPMIN;
  Table3<double, cap::NMPSET, cap::NMPCRV, cap::NMPPT + 1, 0> MPCIN;

  // TABLE J1, reduction factors along depth
  std::int32_t NRFSET = 0;
  Table<std::int32_t, cap::NRFSET> RFSID;
  Table<std::int32_t, cap::NRFSET> RFNPT;
  Table2<double, cap::NRFSET, cap::NRFPT> RFDEP;
  Table2<double, cap::NRFSET, cap::NRFPT> RFPF;
  Table2<double, cap::NRFSET, cap::NRFPT> RFYF;

  // TABLE J2, soil movement
  std::int32_t NSMOV = 0;
  Table<double, cap::NSMOV> SMDEP;
  Table<double, cap::NSMOV> SMOVY;
  Table<double, cap::NSMOV> SMOVZ;

  // graphics options
  std::int32_t NGRSTA = 0;
  std::int32_t IGRYLST = 0;
  std::int32_t IGRZLST = 0;
  std::int32_t NGRY = 0;
  Table<double, cap::NGRLIST> GRYVAL;
  std::int32_t NGRZ = 0;
  Table<double, cap::NGRLIST> GRZVAL;
};

// Constants stored before the input is read.
struct Constants {
  double PI = 0;
  double TOL5 = 0;
  double TOL6 = 0;
  double TOL14 = 0;
};

}  // namespace quorl::model
