#pragma once
// The queue's banner between the header and the screen, and the notice after a replay.
#include "comun/json.hpp"

#include <string>

namespace nucleo {

struct EstadoAvisoCola {
  bool visible = false;
  bool enLinea = true;
  std::string texto;
  std::string cuenta;  // " 3 por subir." after the text, in bold; empty with nothing queued
  std::string boton;   // "Subir ahora", "Revisar" or empty (no button)
};
NUCLEO_REGISTRO(EstadoAvisoCola, visible, enLinea, texto, cuenta, boton)

// The four states: hidden online with nothing queued; online with entries (a button:
// "Revisar" when one is set aside, else "Subir ahora"); offline without and with entries.
EstadoAvisoCola avisoCola(bool enLinea, int porSubir, bool conChoque);

struct AvisoDeSubida {
  std::string tipo;  // "exito", "info" or empty (no notice)
  std::string texto;
};
NUCLEO_REGISTRO(AvisoDeSubida, tipo, texto)

// What a finished replay tells: how many went up; for a manual one that took nothing and
// met no conflict, that the service is still out of reach.
AvisoDeSubida avisoDeSubida(int subidas, bool manual, bool choque);

}  // namespace nucleo
