#pragma once
// Reads JSON text straight into the system's values in one pass, with exactly the rules of
// the tree readers in comun/json.hpp: `leerDeTexto` is `leerValor` (lenient: missing or null
// keeps the default, numeric texts are numbers) and `leerEstricto` is nlohmann's own
// conversion, which the tree readers use for the elements of lists and maps. Records are
// filled through the field walk that NUCLEO_REGISTRO declares.
#include "comun/json.hpp"
#include "comun/lector_json.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nucleo {

// The number a text stands for under the lenient reading (shared with numeroDe).
double numeroDeTexto(const std::string& t);

// The next value as a tree, the same tree Json::parse builds (numbers as integer, unsigned or
// double; a repeated key keeps its last value), in the same single pass.
Json arbolDeTexto(LectorJson& l);

namespace lectura {

template <typename T> struct EsLista : std::false_type {};
template <typename T, typename A> struct EsLista<std::vector<T, A>> : std::true_type {};
template <typename T> struct EsMapa : std::false_type {};
template <typename T, typename C, typename A> struct EsMapa<std::map<std::string, T, C, A>> : std::true_type {};
template <typename T>
concept EsRegistro = requires(T& v) {
  nombreDeRegistro(static_cast<const T*>(nullptr));
  visitarCampos(v, [](const char*, auto&) {});
};

// The same text nlohmann gives for a type mismatch.
[[noreturn]] void errorDeTipo(const char* esperado, LectorJson::Clase hallado);

}  // namespace lectura

template <typename T> void leerDeTexto(LectorJson& l, T& destino);
template <typename T> void leerEstricto(LectorJson& l, T& destino);

namespace lectura {

// One field of a record: where it is and how to read it; a table per record type, by name.
struct CampoDeLectura {
  std::string_view nombre;
  std::ptrdiff_t desplazamiento;
  void (*leer)(LectorJson&, void*);
  void (*reiniciar)(void*);  // optional fields: missing or null is no value
};

template <typename C> void leerCampoEn(LectorJson& l, void* campo) {
  C& destino = *static_cast<C*>(campo);
  if (l.clase() == LectorJson::Clase::nulo) {
    l.nulo();
    if constexpr (detalle::EsOpcional<C>::value) destino.reset();
    return;
  }
  leerDeTexto(l, destino);
}

template <typename C> void reiniciarCampo(void* campo) { static_cast<C*>(campo)->reset(); }

template <typename T> const std::vector<CampoDeLectura>& camposDeLectura() {
  static const std::vector<CampoDeLectura> tabla = [] {
    std::vector<CampoDeLectura> t;
    T muestra{};
    const char* base = reinterpret_cast<const char*>(&muestra);
    visitarCampos(muestra, [&](const char* nombre, auto& campo) {
      using C = std::remove_cvref_t<decltype(campo)>;
      void (*reiniciar)(void*) = nullptr;
      if constexpr (detalle::EsOpcional<C>::value) reiniciar = &reiniciarCampo<C>;
      t.push_back({nombre, reinterpret_cast<const char*>(&campo) - base, &leerCampoEn<C>, reiniciar});
    });
    std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.nombre < b.nombre; });
    return t;
  }();
  return tabla;
}

// After which field each field came last time, per record type: callers send a record's
// keys in the same order every time (the records of a list, above all), so the next key is
// nearly always the predicted one and the name search is skipped. The prediction only saves
// time; a wrong one falls back to the search.
template <typename T> std::vector<std::size_t>& prediccionDeCampos() {
  thread_local std::vector<std::size_t> siguiente = [] {
    const auto& campos = camposDeLectura<T>();
    std::vector<std::size_t> s(campos.size() + 1);  // the last slot: before the first key
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = i == campos.size() ? 0 : i + 1;
    return s;
  }();
  return siguiente;
}

// A record from an object (from_json through leerCampo): optional fields left out are no
// value; fields not in the record are skipped.
template <typename T> void leerRegistro(LectorJson& l, T& v) {
  const auto& campos = camposDeLectura<T>();
  auto& prediccion = prediccionDeCampos<T>();
  char* base = reinterpret_cast<char*>(&v);
  for (const auto& c : campos)
    if (c.reiniciar) c.reiniciar(base + c.desplazamiento);
  l.abrirObjeto();
  bool primero = true;
  std::string_view clave;
  std::size_t anterior = campos.size();
  while (l.siguienteClave(primero, clave)) {
    std::size_t i = prediccion[anterior];
    if (i >= campos.size() || campos[i].nombre != clave) {
      auto it = std::lower_bound(campos.begin(), campos.end(), clave,
                                 [](const CampoDeLectura& a, std::string_view k) { return a.nombre < k; });
      if (it == campos.end() || it->nombre != clave) {
        l.saltar();
        continue;
      }
      i = static_cast<std::size_t>(it - campos.begin());
      prediccion[anterior] = i;
    }
    anterior = i;
    campos[i].leer(l, base + campos[i].desplazamiento);
  }
}

// The lenient number: numbers, true/false as 1/0, numeric texts; anything else 0.
inline double numeroLenient(LectorJson& l) {
  switch (l.clase()) {
    case LectorJson::Clase::numero: return l.numero().comoDouble();
    case LectorJson::Clase::booleano: return l.booleano() ? 1 : 0;
    case LectorJson::Clase::texto: return numeroDeTexto(l.texto());
    default: l.saltar(); return 0;
  }
}

}  // namespace lectura

template <typename T> void leerDeTexto(LectorJson& l, T& destino) {
  using K = LectorJson::Clase;
  if constexpr (detalle::EsOpcional<T>::value) {
    if (l.clase() == K::nulo) {
      l.nulo();
      destino.reset();
    } else {
      typename T::value_type v{};
      leerDeTexto(l, v);
      destino = std::move(v);
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    const K k = l.clase();
    if (k == K::booleano) destino = l.booleano();
    else if (k == K::numero) destino = l.numero().comoDouble() != 0;
    else l.saltar();
  } else if constexpr (std::is_integral_v<T>) {
    destino = static_cast<T>(std::llround(lectura::numeroLenient(l)));
  } else if constexpr (std::is_floating_point_v<T>) {
    destino = static_cast<T>(lectura::numeroLenient(l));
  } else if constexpr (std::is_same_v<T, std::string>) {
    const K k = l.clase();
    if (k == K::texto) l.textoEn(destino);
    else if (k == K::nulo) l.nulo(), destino.clear();
    else destino = arbolDeTexto(l).dump();
  } else if constexpr (std::is_same_v<T, Json>) {
    destino = arbolDeTexto(l);
  } else {
    if (l.clase() == K::nulo) {
      l.nulo();  // a missing list or record keeps its default
      return;
    }
    leerEstricto(l, destino);
  }
}

template <typename T> void leerEstricto(LectorJson& l, T& destino) {
  using K = LectorJson::Clase;
  if constexpr (detalle::EsOpcional<T>::value) {
    leerDeTexto(l, destino);
  } else if constexpr (lectura::EsRegistro<T>) {
    destino = T{};
    if (l.clase() == K::objeto) lectura::leerRegistro(l, destino);
    else l.saltar();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (const K k = l.clase(); k != K::booleano) lectura::errorDeTipo("boolean", k);
    destino = l.booleano();
  } else if constexpr (std::is_arithmetic_v<T>) {
    // nlohmann takes true/false for a number except for its own three number types.
    constexpr bool propio = std::is_same_v<T, Json::number_integer_t> || std::is_same_v<T, Json::number_unsigned_t> ||
                            std::is_same_v<T, Json::number_float_t>;
    const K k = l.clase();
    if (k == K::booleano && !propio) {
      destino = static_cast<T>(l.booleano());
      return;
    }
    if (k != K::numero) lectura::errorDeTipo("number", k);
    destino = l.numero().como<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (const K k = l.clase(); k != K::texto) lectura::errorDeTipo("string", k);
    l.textoEn(destino);
  } else if constexpr (std::is_same_v<T, Json>) {
    destino = arbolDeTexto(l);
  } else if constexpr (lectura::EsLista<T>::value) {
    if (const K k = l.clase(); k != K::arreglo) lectura::errorDeTipo("array", k);
    T r;
    l.abrirArreglo();
    bool primero = true;
    while (l.siguienteElemento(primero)) {
      using E = typename T::value_type;
      if constexpr (std::is_same_v<E, bool>) {
        bool b = false;
        leerEstricto(l, b);
        r.push_back(b);
      } else if constexpr (lectura::EsRegistro<E>) {
        E& e = r.emplace_back();  // already a fresh record
        if (l.clase() == K::objeto) lectura::leerRegistro(l, e);
        else l.saltar();
      } else {
        leerEstricto(l, r.emplace_back());
      }
    }
    destino = std::move(r);
  } else if constexpr (lectura::EsMapa<T>::value) {
    if (const K k = l.clase(); k != K::objeto) lectura::errorDeTipo("object", k);
    T r;
    l.abrirObjeto();
    bool primero = true;
    std::string_view clave;
    while (l.siguienteClave(primero, clave)) {
      std::string k(clave);
      typename T::mapped_type v{};
      leerEstricto(l, v);
      r[std::move(k)] = std::move(v);
    }
    destino = std::move(r);
  } else {
    // Any other type goes through the tree, so it reads exactly as before.
    destino = arbolDeTexto(l).template get<T>();
  }
}

}  // namespace nucleo
