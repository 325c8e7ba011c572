#include "tickets/prueba.hpp"

#include "comun/texto.hpp"
#include "tickets/lineas.hpp"

namespace nucleo {

std::string ticketPrueba(const ConfiguracionTicket& configuracion) {
  const std::string papel = configuracion.ancho == "80" ? "80" : "58";
  const int w = anchoTicket(papel);
  std::string regla;
  for (int i = 0; i < 5; ++i) regla += "1234567890";
  // A printer name of only blanks prints through the system window, not raw.
  const bool conImpresora = !recortar(configuracion.impresora).empty();
  return unirLineas({
      "TICKET DE PRUEBA",
      separadorTicket(w),
      "Ancho " + papel + " mm (" + std::to_string(w) + " columnas)",
      conImpresora ? "Motor: RAW ESC/POS" : "Motor: Sistema / PDF",
      cortarTexto(regla, w),
      "",
  });
}

}  // namespace nucleo
