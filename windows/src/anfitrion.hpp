#pragma once
// The host commands for the browser page, on the embedded service's own loopback port:
// POST /anfitrion/invocar answers only the page this program opened. Every request must name
// this PC's loopback address and port in Host (a foreign name resolving to 127.0.0.1 is
// refused: DNS rebinding); a command call must come from exactly this origin and carry the
// secret drawn at this start, which the program hands to the page in the address it opens.
// No answer here carries CORS for another origin.
#include "comandos/comandos.hpp"

#include <mutex>
#include <string>

namespace nube {
class Servicio;
}

namespace tandara::windows {

struct Anfitrion {
  int puerto = 0;
  std::string llave;  // the per-start secret
  Plataforma* plataforma = nullptr;
  std::mutex uno;  // commands run one at a time
};

inline constexpr const char* CABECERA_LLAVE = "x-tandara-llave";
inline constexpr const char* RUTA_PUENTE = "/anfitrion/puente.js";
inline constexpr const char* RUTA_INVOCAR = "/anfitrion/invocar";

// A fresh secret: 32 random bytes as hexadecimal.
std::string llaveNueva();

// Installs the guard and the routes; call before servirInterfaz. The service must already be
// bound to anfitrion.puerto.
void instalarAnfitrion(nube::Servicio& servicio, Anfitrion& anfitrion);

// The address the program opens in the browser (it carries the secret).
std::string direccionDeEntrada(const Anfitrion& anfitrion);

}  // namespace tandara::windows
