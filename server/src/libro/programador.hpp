#pragma once
// The timer inside the service that closes collection periods at their closing hour, even
// when nobody records anything at that moment. Every ledger call also catches up first, so
// the timer only makes the close visible on time.
namespace nube {
class Servicio;
}

namespace libro {

void iniciarCierres(nube::Servicio& servicio);
void detenerCierres(nube::Servicio& servicio);

}  // namespace libro
