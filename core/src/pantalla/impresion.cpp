/*
 * Builds printable HTML by joining strings: a table, a list body that puts headings above that
 * table, and a full document around a body. Titles and cell texts are escaped at the point where
 * they are inserted. The body given to documentoImprimible goes in as it is, so it must already be
 * HTML.
 */
#include "pantalla/impresion.hpp"

#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nucleo {

namespace {
// A cell's text the way the interface writes a value: numbers as JavaScript prints
// them, nothing for a missing value.
std::string textoDeCelda(const Json& v) {
  if (v.is_null()) return "";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Whole values skip dump, which would write 5.0 instead of 5. Below 1e15 a double holds each
    // integer exactly, and the digits fit the buffer.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.0f", d);
      return buf;
    }
  }
  // Integers, booleans and fractions end here, and so do nested arrays or objects, which appear as
  // JSON text.
  return v.dump();
}

// The selectors dinero, notas and subtitulo must match the class names written below. The
// color-adjust rules ask the browser to print the header shading, and break-inside keeps a row
// from being split across pages.
constexpr const char* ESTILO =
    "body{font-family:'Segoe UI',Arial,sans-serif;font-size:9pt;color:#111;margin:0;"
    "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "h1{font-size:15pt;margin:0 0 2px}"
    "h2{font-size:11pt;margin:14px 0 4px}"
    ".subtitulo{color:#555;margin:0 0 8px}"
    "table{width:100%;border-collapse:collapse}"
    "th,td{border:1px solid #bbb;padding:3px 6px;text-align:left;vertical-align:top}"
    "th{background:#eee}"
    "td.dinero,th.dinero{text-align:right;white-space:nowrap}"
    ".notas{width:90px}"
    "tr{break-inside:avoid;page-break-inside:avoid}"
    ".cifras{display:flex;flex-wrap:wrap;gap:8px}"
    ".cifra{border:1px solid #bbb;border-radius:4px;padding:4px 10px;min-width:110px}"
    ".cifra b{display:block;font-size:13pt}";
}  // namespace

// Reads the original text once, so the ampersand of an inserted entity is not escaped again: "a<b
// & c" gives "a&lt;b &amp; c". Single quotes stay as they are, so an attribute holding the result
// needs double quotes.
std::string escaparHtml(std::string texto) {
  std::string s;
  s.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default: s += c;
    }
  }
  return s;
}

std::string tablaImprimible(std::optional<std::vector<std::string>> encabezados, const Json& filas,
                            std::optional<std::vector<int>> columnasDinero, std::optional<std::string> encabezadoExtra) {
  const auto dinero = columnasDinero.value_or(std::vector<int>{});
  // Headings and cells share this test on the zero-based position, so a money column is aligned
  // the same way in both.
  const auto esDinero = [&](std::size_t i) {
    return std::find(dinero.begin(), dinero.end(), static_cast<int>(i)) != dinero.end();
  };
  const auto titulos = encabezados.value_or(std::vector<std::string>{});
  std::string h = "<table><thead><tr>";
  for (std::size_t i = 0; i < titulos.size(); ++i)
    h += std::string(esDinero(i) ? "<th class=\"dinero\">" : "<th>") + escaparHtml(titulos[i]) + "</th>";
  if (encabezadoExtra) h += "<th class=\"notas\">" + escaparHtml(*encabezadoExtra) + "</th>";
  h += "</tr></thead><tbody>";
  // Anything but an array gives a table with no rows.
  for (const auto& fila : filas.is_array() ? filas : Json::array()) {
    h += "<tr>";
    // A row that is not an array becomes a row with one cell.
    const Json celdas = fila.is_array() ? fila : Json::array({fila});
    for (std::size_t i = 0; i < celdas.size(); ++i) {
      const Json& v = celdas[i];
      // Only numbers get currency format; a text such as "N/A" in a money column keeps its wording
      // but is still right-aligned.
      if (esDinero(i))
        h += "<td class=\"dinero\">" + escaparHtml(v.is_number() ? formatoMoneda(v) : textoDeCelda(v)) + "</td>";
      else
        h += "<td>" + escaparHtml(textoDeCelda(v)) + "</td>";
    }
    // The blank cell follows the row's last cell, so it falls under its heading only when the row
    // has as many cells as there are titles.
    if (encabezadoExtra) h += "<td class=\"notas\"></td>";
    h += "</tr>";
  }
  return h + "</tbody></table>";
}

std::string documentoImprimible(std::string titulo, std::string cuerpo, bool horizontal) {
  return std::string("<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\"><title>") +
         escaparHtml(titulo) + "</title><style>@page{size:letter" + (horizontal ? " landscape" : "") +
         ";margin:10mm}" + ESTILO + "</style></head><body>" + cuerpo + "</body></html>";
}

std::string cuerpoDeLista(std::string titulo, std::string subtitulo, std::optional<std::vector<std::string>> encabezados,
                          const Json& filas, std::optional<std::vector<int>> columnasDinero,
                          std::optional<std::string> encabezadoExtra) {
  std::string h = "<h1>" + escaparHtml(titulo) + "</h1>";
  // An empty subtitle leaves out the whole paragraph, and with it the paragraph's margin.
  if (!subtitulo.empty()) h += "<p class=\"subtitulo\">" + escaparHtml(subtitulo) + "</p>";
  return h + tablaImprimible(std::move(encabezados), filas, std::move(columnasDinero), std::move(encabezadoExtra));
}

}  // namespace nucleo
