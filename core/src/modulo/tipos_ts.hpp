#pragma once
// The TypeScript type of a C++ value as it crosses the module boundary as JSON. Records
// described with NUCLEO_REGISTRO become named interfaces, collected once each.
#include "comun/json.hpp"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace nucleo {

class TiposTs {
 public:
  // Interface name → its body, sorted by name so the output is stable.
  std::map<std::string, std::string> interfaces;
  // Interface name → the C++ type it was written from (two records may not share a name).
  std::map<std::string, const void*> origen;
};

namespace detalle {
template <typename T> inline const char identidadDeTipo = 0;
}  // namespace detalle

namespace detalle {
template <typename T> struct EsLista : std::false_type {};
template <typename T, typename A> struct EsLista<std::vector<T, A>> : std::true_type {};
template <typename T> struct EsMapaDeTexto : std::false_type {};
template <typename T, typename C, typename A>
struct EsMapaDeTexto<std::map<std::string, T, C, A>> : std::true_type {};
template <typename T>
concept EsRegistro = requires(T& v) {
  nombreDeRegistro(static_cast<const T*>(nullptr));
  visitarCampos(v, [](const char*, auto&) {});
};
// An element type inside T[] needs parentheses when it is a union.
inline std::string agrupado(const std::string& t) {
  return t.find(' ') == std::string::npos ? t : "(" + t + ")";
}
}  // namespace detalle

template <typename T> std::string tipoTs(TiposTs& tipos) {
  using L = std::remove_cvref_t<T>;
  if constexpr (detalle::EsOpcional<L>::value) {
    const std::string dentro = tipoTs<typename L::value_type>(tipos);
    return dentro == "unknown" ? dentro : dentro + " | null";
  } else if constexpr (std::is_same_v<L, bool>) {
    return "boolean";
  } else if constexpr (std::is_arithmetic_v<L>) {
    return "number";
  } else if constexpr (std::is_same_v<L, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<L, Json>) {
    return "unknown";
  } else if constexpr (detalle::EsLista<L>::value) {
    return detalle::agrupado(tipoTs<typename L::value_type>(tipos)) + "[]";
  } else if constexpr (detalle::EsMapaDeTexto<L>::value) {
    return "Record<string, " + tipoTs<typename L::mapped_type>(tipos) + ">";
  } else if constexpr (detalle::EsRegistro<L>) {
    const std::string nombre = nombreDeRegistro(static_cast<const L*>(nullptr));
    if (auto it = tipos.origen.find(nombre); it != tipos.origen.end()) {
      if (it->second != &detalle::identidadDeTipo<L>)
        throw std::logic_error("Dos registros exportados se llaman " + nombre + ": cada uno necesita un nombre propio");
      return nombre;
    }
    tipos.origen[nombre] = &detalle::identidadDeTipo<L>;
    tipos.interfaces[nombre];  // reserved first, so a record that contains itself ends
    L muestra{};
    std::string cuerpo;
    visitarCampos(muestra, [&](const char* campo, auto& valor) {
      cuerpo += "  " + std::string(campo) + ": " + tipoTs<decltype(valor)>(tipos) + ";\n";
    });
    tipos.interfaces[nombre] = cuerpo;
    return nombre;
  } else {
    static_assert(sizeof(L) == 0, "Tipo sin equivalente en TypeScript: descríbalo con NUCLEO_REGISTRO");
  }
}

// The type of an argument: the same, except that a record is `EntradaDe<Registro>`, since the
// readers take a record with any field left out or null (it keeps its default).
template <typename T> std::string tipoEntradaTs(TiposTs& tipos) {
  using L = std::remove_cvref_t<T>;
  if constexpr (detalle::EsOpcional<L>::value) {
    const std::string dentro = tipoEntradaTs<typename L::value_type>(tipos);
    return dentro == "unknown" ? dentro : dentro + " | null";
  } else if constexpr (detalle::EsLista<L>::value) {
    return detalle::agrupado(tipoEntradaTs<typename L::value_type>(tipos)) + "[]";
  } else if constexpr (detalle::EsMapaDeTexto<L>::value) {
    return "Record<string, " + tipoEntradaTs<typename L::mapped_type>(tipos) + ">";
  } else if constexpr (detalle::EsRegistro<L>) {
    return "EntradaDe<" + tipoTs<L>(tipos) + ">";
  } else {
    return tipoTs<L>(tipos);
  }
}

}  // namespace nucleo
