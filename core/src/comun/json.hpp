#pragma once
// Conversion between the system's record types and JSON values. The same values
// travel to JavaScript (wasm module) and over HTTP (cloud service), so records are
// described once with NUCLEO_REGISTRO and every reader is lenient the same way:
// a missing or null field keeps its default, numeric texts are read as numbers.
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace nucleo {

using Json = nlohmann::json;

namespace detalle {
template <typename T> struct EsOpcional : std::false_type {};
template <typename T> struct EsOpcional<std::optional<T>> : std::true_type {};
}  // namespace detalle

// The rows of a table as the service sends them, read leniently as a whole: anything but a
// list is no rows, and an element that is not an object is a row with every default.
template <typename T> struct Filas {
  std::vector<T> filas;
};

namespace detalle {
template <typename T> struct EsFilas : std::false_type {};
template <typename T> struct EsFilas<Filas<T>> : std::true_type {};
}  // namespace detalle

// A number from a JSON value that may be a number, a numeric text or absent (0).
double numeroDe(const Json& j);

// Reads one field; absent or null leaves the default in place.
template <typename T> void leerValor(const Json& j, T& destino);

template <typename T> void leerCampo(const Json& objeto, const char* nombre, T& destino) {
  if (!objeto.is_object()) return;
  auto it = objeto.find(nombre);
  if (it == objeto.end() || it->is_null()) {
    if constexpr (detalle::EsOpcional<T>::value) destino.reset();
    return;
  }
  leerValor(*it, destino);
}

template <typename T> void leerValor(const Json& j, T& destino) {
  if constexpr (detalle::EsOpcional<T>::value) {
    if (j.is_null()) {
      destino.reset();
    } else {
      typename T::value_type v{};
      leerValor(j, v);
      destino = std::move(v);
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    destino = j.is_boolean() ? j.get<bool>() : (j.is_number() ? j.get<double>() != 0 : destino);
  } else if constexpr (std::is_integral_v<T>) {
    destino = static_cast<T>(std::llround(numeroDe(j)));
  } else if constexpr (std::is_floating_point_v<T>) {
    destino = static_cast<T>(numeroDe(j));
  } else if constexpr (std::is_same_v<T, std::string>) {
    destino = j.is_string() ? j.get<std::string>() : (j.is_null() ? std::string() : j.dump());
  } else if constexpr (std::is_same_v<T, Json>) {
    destino = j;
  } else if (!j.is_null()) {  // a missing list or record keeps its default (empty)
    destino = j.get<T>();
  }
}

template <typename T> void to_json(Json& j, const Filas<T>& v) { j = v.filas; }

template <typename T> void from_json(const Json& j, Filas<T>& v) {
  v.filas.clear();
  if (!j.is_array()) return;
  v.filas.reserve(j.size());
  for (const auto& e : j) v.filas.push_back(e.get<T>());
}

}  // namespace nucleo

// std::optional as JSON null / value.
namespace nlohmann {
template <typename T> struct adl_serializer<std::optional<T>> {
  static void to_json(json& j, const std::optional<T>& v) {
    if (v) j = *v; else j = nullptr;
  }
  static void from_json(const json& j, std::optional<T>& v) { nucleo::leerValor(j, v); }
};
}  // namespace nlohmann

#define NUCLEO_ESCRIBIR_CAMPO(campo) j[#campo] = v.campo;
#define NUCLEO_LEER_CAMPO(campo) ::nucleo::leerCampo(j, #campo, v.campo);

#define NUCLEO_VISITAR_CAMPO(campo) visita(#campo, v.campo);

// Declares to_json/from_json for a record with the given fields (field names are the
// system's names, so the JSON keys match what the interface and the service use), and
// the record's own description (its name and a walk over its fields), from which the
// module's TypeScript declarations are generated.
#define NUCLEO_REGISTRO(Tipo, ...)                                                  \
  inline void to_json(::nucleo::Json& j, const Tipo& v) {                          \
    j = ::nucleo::Json::object();                                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NUCLEO_ESCRIBIR_CAMPO, __VA_ARGS__))   \
  }                                                                                 \
  inline void from_json(const ::nucleo::Json& j, Tipo& v) {                        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NUCLEO_LEER_CAMPO, __VA_ARGS__))       \
  }                                                                                 \
  [[maybe_unused]] inline constexpr const char* nombreDeRegistro(const Tipo*) { return #Tipo; } \
  template <typename Visita> void visitarCampos(Tipo& v, Visita&& visita) {         \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NUCLEO_VISITAR_CAMPO, __VA_ARGS__))    \
  }                                                                                 \
  template <typename Visita> void visitarCampos(const Tipo& v, Visita&& visita) {   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NUCLEO_VISITAR_CAMPO, __VA_ARGS__))    \
  }
