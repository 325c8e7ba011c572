#pragma once
// Writes the system's values as JSON text straight from the records, byte for byte the text
// that to_json followed by nlohmann's dump gives (keys in name order, numbers and escapes as
// nlohmann writes them), without building the tree first. Records are walked through the
// field list of NUCLEO_REGISTRO.
#include "comun/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nucleo {

template <typename T> void escribirTexto(std::string& out, const T& v);

namespace escritura {

template <typename T> struct EsLista : std::false_type {};
template <typename T, typename A> struct EsLista<std::vector<T, A>> : std::true_type {};
template <typename A> struct EsLista<std::vector<bool, A>> : std::false_type {};  // through the tree
template <typename T> struct EsMapa : std::false_type {};
template <typename T, typename C, typename A> struct EsMapa<std::map<std::string, T, C, A>> : std::true_type {};
template <typename T>
concept EsRegistro = requires(T& v) {
  nombreDeRegistro(static_cast<const T*>(nullptr));
  visitarCampos(v, [](const char*, auto&) {});
};

// A quoted, escaped text; a text that is not valid UTF-8 goes through nlohmann, which
// replaces the bad bytes.
void texto(std::string& out, std::string_view s);
// A double as nlohmann writes it (shortest round trip; not finite is null).
void real(std::string& out, double x);

struct CampoDeEscritura {
  std::string clave;  // "\"nombre\":"
  std::ptrdiff_t desplazamiento;
  void (*escribir)(std::string&, const void*);
};

template <typename C> void escribirCampoEn(std::string& out, const void* campo) {
  escribirTexto(out, *static_cast<const C*>(campo));
}

template <typename T> const std::vector<CampoDeEscritura>& camposDeEscritura() {
  static const std::vector<CampoDeEscritura> tabla = [] {
    std::vector<std::pair<std::string, CampoDeEscritura>> t;
    T muestra{};
    const char* base = reinterpret_cast<const char*>(&muestra);
    visitarCampos(muestra, [&](const char* nombre, auto& campo) {
      using C = std::remove_cvref_t<decltype(campo)>;
      t.push_back({nombre, {"\"" + std::string(nombre) + "\":", reinterpret_cast<const char*>(&campo) - base,
                            &escribirCampoEn<C>}});
    });
    // to_json fills a std::map: keys sorted, a repeated field written once (the last one)
    std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CampoDeEscritura> r;
    for (std::size_t i = 0; i < t.size(); ++i)
      if (i + 1 == t.size() || t[i + 1].first != t[i].first) r.push_back(t[i].second);
    return r;
  }();
  return tabla;
}

}  // namespace escritura

template <typename T> void escribirTexto(std::string& out, const T& v) {
  if constexpr (detalle::EsOpcional<T>::value) {
    if (v) escribirTexto(out, *v);
    else out += "null";
  } else if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    char b[24];
    auto r = std::to_chars(b, b + sizeof b, v);
    out.append(b, r.ptr);
  } else if constexpr (std::is_floating_point_v<T>) {
    escritura::real(out, static_cast<double>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    escritura::texto(out, v);
  } else if constexpr (std::is_same_v<T, Json>) {
    out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
  } else if constexpr (escritura::EsLista<T>::value) {
    out += '[';
    bool primero = true;
    for (const auto& e : v) {
      if (!primero) out += ',';
      primero = false;
      escribirTexto(out, e);
    }
    out += ']';
  } else if constexpr (escritura::EsMapa<T>::value) {
    out += '{';
    bool primero = true;
    for (const auto& [k, e] : v) {
      if (!primero) out += ',';
      primero = false;
      escritura::texto(out, k);
      out += ':';
      escribirTexto(out, e);
    }
    out += '}';
  } else if constexpr (escritura::EsRegistro<T>) {
    const char* base = reinterpret_cast<const char*>(&v);
    out += '{';
    bool primero = true;
    for (const auto& c : escritura::camposDeEscritura<T>()) {
      if (!primero) out += ',';
      primero = false;
      out += c.clave;
      c.escribir(out, base + c.desplazamiento);
    }
    out += '}';
  } else {
    // Any other type through its own to_json, so it reads exactly as before.
    out += Json(v).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace nucleo
