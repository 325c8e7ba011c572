#pragma once
// The registry of exported rules: name → callable over a JSON array of arguments,
// and name → value for the constant tables. Every area lists its own in reglas.inc
// with REGLA(nombre) or CONSTANTE(nombre); the wasm module and the shared case
// tables both go through this registry.
#include "comun/json.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nucleo {

using Regla = Json (*)(const Json& args);

const std::map<std::string, Regla, std::less<>>& reglas();
const std::map<std::string, Json, std::less<>>& constantes();

// Calls a rule by name; unknown names throw std::invalid_argument.
Json llamarRegla(std::string_view nombre, const Json& args);

// The same rules over JSON text (an array of arguments in, the answer out), by name order;
// the wasm module calls them by their position in this list.
struct ReglaDeTexto {
  std::string_view nombre;
  std::string (*llamar)(std::string_view argumentos);
};
const std::vector<ReglaDeTexto>& reglasDeTexto();
std::string llamarReglaTexto(std::string_view nombre, std::string_view argumentos);

}  // namespace nucleo
