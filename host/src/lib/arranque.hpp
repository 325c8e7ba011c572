#pragma once
// Start-up of the desktop program, and the command-line entry that runs one command.
#include "plataforma/ventana.hpp"
#include "puente/guion_puente.hpp"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace tandara {

struct OpcionesDeArranque {
  std::function<void(Ventana&)> alCargar;  // for tools that drive the page (tests, support)
  // A cloud service elsewhere instead of the embedded one (tools that stop and start it).
  std::optional<DatosDeLaNube> nube;
};

// Builds the context, starts the embedded service when built in, and runs the window until
// it closes. Returns the process exit code; a failure to build the window is fatal (1).
int ejecutarPrograma(const OpcionesDeArranque& opciones = {});

// tandara --comando NOMBRE 'JSON': prints the JSON result (0) or the message on error (1).
int ejecutarComandoSuelto(const std::string& comando, const std::string& argumentosJson, std::ostream& salida,
                          std::ostream& errores);

}  // namespace tandara
