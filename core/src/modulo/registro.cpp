/*
 * Builds three tables from one macro list, redefining REGLA and CONSTANTE before each include to
 * pick the rows wanted. Each table is a local static, filled on first use and shared afterwards.
 * Rules are called by name either over Json, through the map, or over text, through a sorted
 * vector.
 */
#include "modulo/registro.hpp"

#include "modulo/adaptador.hpp"
#include "todas_las_cabeceras.hpp"

#include <algorithm>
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
// Runs each constant's function once, while the table is filled; later calls read the stored Json.
#define CONSTANTE(nombre) {#nombre, Json(nucleo::nombre())},
  static const std::map<std::string, Json, std::less<>> tabla{
#include "todas_las_reglas.inc"
  };
#undef REGLA
#undef CONSTANTE
  return tabla;
}

const std::vector<ReglaDeTexto>& reglasDeTexto() {
#define REGLA(nombre, ...) {#nombre, &adaptarTexto<&nucleo::nombre>},
#define CONSTANTE(nombre)
  static const std::vector<ReglaDeTexto> lista = [] {
    std::vector<ReglaDeTexto> l{
#include "todas_las_reglas.inc"
    };
    // The binary search in llamarReglaTexto needs this order, which also fixes each rule's
    // position in the list.
    std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.nombre < b.nombre; });
    return l;
  }();
#undef REGLA
#undef CONSTANTE
  return lista;
}

std::string llamarReglaTexto(std::string_view nombre, std::string_view argumentos) {
  const auto& lista = reglasDeTexto();
  auto it = std::lower_bound(lista.begin(), lista.end(), nombre,
                             [](const ReglaDeTexto& r, std::string_view n) { return r.nombre < n; });
  // lower_bound stops at the first name not less than the one sought, which may be another rule or
  // the end.
  if (it == lista.end() || it->nombre != nombre)
    throw std::invalid_argument("Regla desconocida: " + std::string(nombre));
  return it->llamar(argumentos);
}

Json llamarRegla(std::string_view nombre, const Json& args) {
  auto it = reglas().find(nombre);
  if (it == reglas().end()) throw std::invalid_argument("Regla desconocida: " + std::string(nombre));
  return it->second(args);
}

}  // namespace nucleo
