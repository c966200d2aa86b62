/*
 * Gives each block of a plate deck its storage by sizing the arrays once from the control counts,
 * with components first and records second.
 */
#include "plate/deck.hpp"

namespace quorl::plate {

// The counts must be settled before construction, since no array is resized here. With NNODE = 8
// and NELEM = 100, ELNODE gets 8 rows and 100 columns.
PlateDeck::PlateDeck(const PlateControl& control)
    : c(control),
      ELNODE(control.NNODE, control.NELEM),
      ELELAB(control.NELEM),
      ELMAT(control.NELEM),
      NODXY(2, control.NPOIN),
      NODLAB(control.NPOIN),
      NODF(control.NVFIX),
      CODF(6, control.NVFIX),
      FIXVAL(6, control.NVFIX),
      MATPRP(3, control.NMATS),
      NLODN(control.NNLOD),
      NLODV(6, control.NNLOD),
      NSTIN(control.NNSTI),
      NSTIV(6, control.NNSTI),
      DLODE(control.NDLOD),
      DLODV(6, control.NDLOD),
      DSTIE(control.NDSTI),
      DSTIV(6, control.NDSTI),
      CLODXY(2, control.NCLOD),
      CLODE(control.NCLOD),
      CLODV(6, control.NCLOD),
      CSTIXY(2, control.NCSTI),
      CSTIE(control.NCSTI),
      CSTIV(6, control.NCSTI),
      ELODI(3, control.NELOD),
      ELODV(3, control.NELOD),
      ESTII(3, control.NESTI),
      ESTIV(3, control.NESTI),
      PILXY(2, control.NCTSTI),
      PILEL(control.NCTSTI) {}

}  // namespace quorl::plate
