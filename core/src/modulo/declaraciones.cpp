/*
 * Writes the TypeScript declarations by including the same registry list twice under different
 * macro definitions, once for a table of functions and once for a table of constants. Each row
 * points to a template instance that knows the C++ type, so the text follows the compiled
 * signatures. All rows write into one shared TiposTs, which gathers the record interfaces they
 * reach, so the members have to be built before the interfaces are printed.
 */
#include "modulo/declaraciones.hpp"

#include "modulo/adaptador.hpp"
#include "modulo/tipos_ts.hpp"
#include "todas_las_cabeceras.hpp"

#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace nucleo {

namespace {

struct ReglaDescrita {
  const char* nombre;
  const char* argumentos;  // "fecha, dias" as written on the REGLA line, or ""
  // The row is passed back in because the template instance knows the function's type but not its
  // exported name or argument names.
  std::string (*firma)(TiposTs&, const ReglaDescrita&);
};

struct ConstanteDescrita {
  const char* nombre;
  std::string (*tipo)(TiposTs&);
};

// Drops spaces and splits at commas: "fecha, dias" gives {"fecha", "dias"}, and "" gives an empty
// list.
std::vector<std::string> nombresDe(std::string_view lista) {
  std::vector<std::string> nombres;
  std::string actual;
  for (char c : lista) {
    if (c == ',') {
      nombres.push_back(actual);
      actual.clear();
    } else if (c != ' ') {
      actual += c;
    }
  }
  if (!actual.empty()) nombres.push_back(actual);
  return nombres;
}

// "name(a: T, b?: U | null): R". Trailing std::optional arguments may be left out, as the
// reader takes a missing argument for null.
template <auto F> std::string firma(TiposTs& tipos, const ReglaDescrita& regla) {
  using S = Firma<decltype(F)>;
  using Argumentos = typename S::Argumentos;
  constexpr std::size_t n = std::tuple_size_v<Argumentos>;
  std::vector<std::string> nombres = nombresDe(regla.argumentos);
  // Names pair with types by position, so the counts must match. An empty list is accepted for any
  // function, and its arguments are then written arg0, arg1 and so on.
  if (!nombres.empty() && nombres.size() != n)
    throw std::logic_error(std::string("REGLA(") + regla.nombre + ", ...) nombra " +
                           std::to_string(nombres.size()) + " argumentos y la función recibe " +
                           std::to_string(n));
  std::vector<std::string> tiposArg;
  std::vector<bool> opcional;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (tiposArg.push_back(tipoEntradaTs<std::tuple_element_t<I, Argumentos>>(tipos)), ...);
    (opcional.push_back(detalle::EsOpcional<std::remove_cvref_t<std::tuple_element_t<I, Argumentos>>>::value),
     ...);
  }(std::make_index_sequence<n>{});
  // Walks back from the end over optional arguments only. Flags no, yes, no, yes give 3, so just
  // the last is written with "?:"; TypeScript does not allow a required parameter after an omitted
  // one.
  std::size_t primeraOmitible = n;
  while (primeraOmitible > 0 && opcional[primeraOmitible - 1]) --primeraOmitible;
  std::string s = std::string(regla.nombre) + "(";
  for (std::size_t i = 0; i < n; ++i) {
    if (i) s += ", ";
    s += nombres.empty() ? "arg" + std::to_string(i) : nombres[i];
    s += (i >= primeraOmitible ? "?: " : ": ") + tiposArg[i];
  }
  s += "): ";
  if constexpr (std::is_void_v<typename S::Resultado>) s += "void";
  else s += tipoTs<typename S::Resultado>(tipos);
  return s;
}

// decltype(F()) takes only the type of the table; the function is not run here.
template <auto F> std::string tipoDeConstante(TiposTs& tipos) {
  return tipoTs<decltype(F())>(tipos);
}

}  // namespace

std::string declaracionesTs() {
// The names after the first become one string, commas included, or "" when there are none.
// CONSTANTE expands to nothing, so constants leave no row in this table.
#define REGLA(nombre, ...) ReglaDescrita{#nombre, "" #__VA_ARGS__, &firma<&nucleo::nombre>},
#define CONSTANTE(nombre)
  const std::vector<ReglaDescrita> reglas{
#include "todas_las_reglas.inc"
  };
#undef REGLA
#undef CONSTANTE
#define REGLA(nombre, ...)
#define CONSTANTE(nombre) ConstanteDescrita{#nombre, &tipoDeConstante<&nucleo::nombre>},
  const std::vector<ConstanteDescrita> constantes{
#include "todas_las_reglas.inc"
  };
#undef REGLA
#undef CONSTANTE

  TiposTs tipos;
  std::string miembros;
  for (const auto& r : reglas) miembros += "  " + r.firma(tipos, r) + ";\n";
  for (const auto& c : constantes) miembros += "  readonly " + std::string(c.nombre) + ": " + c.tipo(tipos) + ";\n";

  // The fixed text below declares these three names itself. The check comes after both loops, when
  // interfaces holds every record reached.
  for (const char* propio : {"Nucleo", "EntradaDe", "CampoDeEntrada"})
    if (tipos.interfaces.count(propio))
      throw std::logic_error(std::string("Un registro exportado se llama ") + propio +
                             ", un nombre que las declaraciones ya usan");

  std::ostringstream out;
  out << "// Generado al compilar el módulo de reglas desde su registro (core/src/*/reglas.inc y\n"
         "// NUCLEO_REGISTRO): no editar a mano.\n\n";
  out << "// A record as an argument: the readers take any field left out or null (it keeps its\n"
         "// default), also inside lists and nested records.\n"
         "export type EntradaDe<T> = { [K in keyof T]?: CampoDeEntrada<T[K]> | null };\n"
         "type CampoDeEntrada<V> = V extends (infer E)[] ? CampoDeEntrada<E>[] : V extends object ? EntradaDe<V> : V;\n\n";
  for (const auto& [nombre, cuerpo] : tipos.interfaces)
    out << "export interface " << nombre << " {\n" << cuerpo << "}\n\n";
  out << "export interface Nucleo {\n" << miembros << "}\n\n"
      << "declare const crearNucleo: () => Promise<Nucleo>;\n"
      << "export default crearNucleo;\n";
  return out.str();
}

}  // namespace nucleo
