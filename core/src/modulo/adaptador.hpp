#pragma once
// Turns a C++ rule into a callable over a JSON array of arguments, so every rule
// is exported with one line. A missing argument arrives as null.
#include "comun/json.hpp"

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

}  // namespace nucleo
