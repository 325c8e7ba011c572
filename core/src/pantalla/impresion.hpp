#pragma once
// The printable documents that reports send to the system's print dialog: the page
// with its report style, and the escaped table.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// `&`, `<`, `>` and `"` as character references, so a text prints literally.
std::string escaparHtml(std::string texto);

// Class names the report style knows, for the bodies the screens build:
// "subtitulo" (under the heading), "dinero" (money cell), "notas" (notes column),
// "cifras" holding "cifra" boxes whose value is a <b>.
std::string tablaImprimible(std::optional<std::vector<std::string>> encabezados, const Json& filas,
                            std::optional<std::vector<int>> columnasDinero, std::optional<std::string> encabezadoExtra);

// A complete page: UTF-8, escaped title, letter paper (landscape when asked) with 10 mm
// margins and the report style around `cuerpo` (markup, already escaped).
std::string documentoImprimible(std::string titulo, std::string cuerpo, bool horizontal);

// The body of a printable list: the title as heading 1, the subtitle and the table.
std::string cuerpoDeLista(std::string titulo, std::string subtitulo, std::optional<std::vector<std::string>> encabezados,
                          const Json& filas, std::optional<std::vector<int>> columnasDinero,
                          std::optional<std::string> encabezadoExtra);

}  // namespace nucleo
