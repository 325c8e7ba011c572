#include "modulo/registro.hpp"

#include "modulo/adaptador.hpp"
#include "todas_las_cabeceras.hpp"

#include <stdexcept>

namespace nucleo {

const std::map<std::string, Regla, std::less<>>& reglas() {
#define REGLA(nombre, ...) {#nombre, &adaptar<&nucleo::nombre>},
#define CONSTANTE(nombre)
  static const std::map<std::string, Regla, std::less<>> tabla{
#include "todas_las_reglas.inc"
  };
#undef REGLA
#undef CONSTANTE
  return tabla;
}

const std::map<std::string, Json, std::less<>>& constantes() {
#define REGLA(nombre, ...)
#define CONSTANTE(nombre) {#nombre, Json(nucleo::nombre())},
  static const std::map<std::string, Json, std::less<>> tabla{
#include "todas_las_reglas.inc"
  };
#undef REGLA
#undef CONSTANTE
  return tabla;
}

Json llamarRegla(std::string_view nombre, const Json& args) {
  auto it = reglas().find(nombre);
  if (it == reglas().end()) throw std::invalid_argument("Regla desconocida: " + std::string(nombre));
  return it->second(args);
}

}  // namespace nucleo
