#pragma once
// When the credit ends: a simulation with a payment the member names, a projection at the
// observed pace, or the target date of the registered term.
#include "preguntas/consulta.hpp"

namespace nucleo {

Seccion plazoYFechas(const Consulta& c);

}  // namespace nucleo
