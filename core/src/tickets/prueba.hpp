#pragma once
// The test ticket of the printer settings, and those settings as this computer keeps them.
#include "comun/json.hpp"

#include <string>

namespace nucleo {

struct ConfiguracionTicket {
  std::string ancho = "58";
  std::string impresora;
  double letra = 10;
};
NUCLEO_REGISTRO(ConfiguracionTicket, ancho, impresora, letra)

std::string ticketPrueba(const ConfiguracionTicket& configuracion);

}  // namespace nucleo
