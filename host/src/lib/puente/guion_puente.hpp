#pragma once
// The script that defines window.tandaraPuente in the page.
#include "comun/json.hpp"

#include <optional>
#include <string>

namespace tandara {

struct DatosDeLaNube {
  std::string url;
  std::string clave;
};

// The bridge sends byte lists as {"__bytes_base64__": "..."}; this turns each such top-level
// argument back into JSON binary, which the commands read as bytes. Anything else is left alone.
void desempacarBytes(nucleo::Json& argumentos);

// puente.js as built into the program, with __CONFIGURACION__ still in it.
std::string plantillaDelPuente();
// The script with the platform name, the version and the embedded service filled in.
std::string guionDelPuente(const std::string& plataforma, const std::optional<DatosDeLaNube>& nube);

}  // namespace tandara
