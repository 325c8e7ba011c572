// The link opener: hands web, mail and telephone addresses to the system, nothing else.
#include "comandos/argumentos.hpp"
#include "comandos/comandos.hpp"
#include "errores.hpp"

#include <cctype>

namespace tandara {

bool direccionPermitida(std::string_view direccion) {
  auto dos = direccion.find(':');
  if (dos == std::string_view::npos || dos == 0) return false;
  std::string esquema;
  for (unsigned char c : direccion.substr(0, dos)) {
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    esquema.push_back(static_cast<char>(std::tolower(c)));
  }
  return esquema == "http" || esquema == "https" || esquema == "mailto" || esquema == "tel";
}

nucleo::Json abrirEnlace(Plataforma& plataforma, const nucleo::Json& args) {
  // "with" (a program of the page's choosing) is ignored: the system's handler opens it.
  const std::string url = Argumentos(COMANDO_ABRIDOR, args).texto("url");
  if (!direccionPermitida(url)) throw ErrorDeComando("No se permite abrir la dirección «" + url + "».");
  try {
    plataforma.abrirDireccion(url);
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se pudo abrir la dirección: ") + e.what());
  }
  return nullptr;
}

}  // namespace tandara
