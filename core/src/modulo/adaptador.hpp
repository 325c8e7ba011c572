#pragma once
// Turns a C++ rule into a callable over a JSON array of arguments, so every rule
// is exported with one line. A missing argument arrives as null.
#include "comun/escritura.hpp"
#include "comun/json.hpp"
#include "comun/lectura.hpp"

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace nucleo {

template <typename T> std::remove_cvref_t<T> argumentoDe(const Json& args, std::size_t i) {
  using Limpio = std::remove_cvref_t<T>;
  static const Json nulo;
  const Json& j = (args.is_array() && i < args.size()) ? args[i] : nulo;
  Limpio v{};
  leerValor(j, v);
  return v;
}

template <typename F> struct Firma;
template <typename R, typename... A> struct Firma<R (*)(A...)> {
  using Resultado = R;
  using Argumentos = std::tuple<A...>;
};

template <auto F> Json adaptar(const Json& args) {
  using S = Firma<decltype(F)>;
  return [&]<std::size_t... I>(std::index_sequence<I...>) -> Json {
    if constexpr (std::is_void_v<typename S::Resultado>) {
      F(argumentoDe<std::tuple_element_t<I, typename S::Argumentos>>(args, I)...);
      return nullptr;
    } else {
      return Json(F(argumentoDe<std::tuple_element_t<I, typename S::Argumentos>>(args, I)...));
    }
  }(std::make_index_sequence<std::tuple_size_v<typename S::Argumentos>>{});
}

// The same call over JSON text: the argument array is read in one pass straight into the
// argument values (comun/lectura.hpp, the same lenient rules), and the answer is written
// straight from the result (comun/escritura.hpp, the same text as to_json and dump).
template <auto F> std::string adaptarTexto(std::string_view texto) {
  using S = Firma<decltype(F)>;
  using Argumentos = typename S::Argumentos;
  constexpr std::size_t n = std::tuple_size_v<Argumentos>;
  return [&]<std::size_t... I>(std::index_sequence<I...>) -> std::string {
    std::tuple<std::remove_cvref_t<std::tuple_element_t<I, Argumentos>>...> args{};
    LectorJson l(texto);
    if (l.clase() == LectorJson::Clase::arreglo) {
      l.abrirArreglo();
      bool primero = true;
      std::size_t i = 0;
      while (l.siguienteElemento(primero)) {
        if (i >= n) {
          l.saltar();  // arguments beyond the function's are ignored
        } else {
          ((i == I ? leerDeTexto(l, std::get<I>(args)) : void()), ...);
        }
        ++i;
      }
    } else {
      l.saltar();  // not an array: every argument is missing
    }
    l.terminar();
    if constexpr (std::is_void_v<typename S::Resultado>) {
      F(std::move(std::get<I>(args))...);
      return "null";
    } else {
      std::string salida;
      escribirTexto(salida, F(std::move(std::get<I>(args))...));
      return salida;
    }
  }(std::make_index_sequence<n>{});
}

}  // namespace nucleo
