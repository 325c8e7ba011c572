#pragma once
// A row of a service table read straight into one of the system's records: the record's
// fields under their column names (saldoActual is the column saldo_actual), with the same
// lenient reading as any record, in one pass from text and from a tree alike.
#include "comun/json.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace nucleo {

template <typename T> struct FilaDe {
  T registro;
};

namespace detalle {
// estadoCredito → estado_credito.
inline std::string columnaDeCampo(const char* campo) {
  std::string r;
  for (const char* c = campo; *c; ++c) {
    if (*c >= 'A' && *c <= 'Z') {
      r += '_';
      r += static_cast<char>(*c + 32);
    } else {
      r += *c;
    }
  }
  return r;
}

template <typename T> const std::vector<std::string>& columnasDe() {
  static const std::vector<std::string> columnas = [] {
    std::vector<std::string> r;
    T muestra{};
    visitarCampos(muestra, [&](const char* campo, auto&) { r.push_back(columnaDeCampo(campo)); });
    return r;
  }();
  return columnas;
}
}  // namespace detalle

template <typename T> const char* nombreDeRegistro(const FilaDe<T>*) {
  static const std::string nombre = std::string("Fila") + nombreDeRegistro(static_cast<const T*>(nullptr));
  return nombre.c_str();
}

template <typename T, typename Visita> void visitarCampos(FilaDe<T>& v, Visita&& visita) {
  const auto& columnas = detalle::columnasDe<T>();
  std::size_t i = 0;
  visitarCampos(v.registro, [&](const char*, auto& campo) { visita(columnas[i++].c_str(), campo); });
}

template <typename T, typename Visita> void visitarCampos(const FilaDe<T>& v, Visita&& visita) {
  const auto& columnas = detalle::columnasDe<T>();
  std::size_t i = 0;
  visitarCampos(v.registro, [&](const char*, const auto& campo) { visita(columnas[i++].c_str(), campo); });
}

template <typename T> void from_json(const Json& j, FilaDe<T>& v) {
  visitarCampos(v, [&](const char* columna, auto& campo) { leerCampo(j, columna, campo); });
}

template <typename T> void to_json(Json& j, const FilaDe<T>& v) {
  j = Json::object();
  visitarCampos(v, [&](const char* columna, const auto& campo) { j[columna] = campo; });
}

}  // namespace nucleo
