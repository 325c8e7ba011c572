// equipo_info: the machine's identifier and name.
#include "comandos/argumentos.hpp"
#include "comandos/comandos.hpp"
#include "comun/texto.hpp"
#include "errores.hpp"

namespace tandara {

nucleo::Json equipoInfo(Plataforma& plataforma, const nucleo::Json& args) {
  // A temporary built just for the check in its constructor: no argument is read, yet a value that
  // is not a record is still refused.
  Argumentos(/*comando=*/"equipo_info", args);
  std::string id;
  try {
    id = nucleo::recortar(plataforma.idDeMaquina());
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se pudo leer el identificador del equipo: ") + e.what());
  }
  // idDeMaquina returns an empty string when it finds no identifier, so that case ends here too.
  if (id.size() < 8) throw ErrorDeComando("No se encontró el identificador del equipo.");
  return {{"id", id}, {"nombre", plataforma.nombreDelEquipo()}};
}

}  // namespace tandara
