/*
 * Turns the exported JSON into spreadsheet sheets, a file name and a download notice. The sheets
 * and the notice both reach the data through hojas, so an export without a valid list gives no
 * sheets instead of failing. Cell types are decided per column, from the money indexes each sheet
 * carries.
 */
#include "respaldo/exportacion.hpp"

#include <algorithm>

namespace nucleo {

namespace {

// Strings are taken as they are because dump would wrap them in quotes; null becomes empty text.
std::string textoDe(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

// In a money column, text is converted so that the cell holds a number; null and empty text stay
// blank instead of going through the conversion.
Json celda(const Json& v, bool dinero) {
  if (dinero && !v.is_null() && !(v.is_string() && v.get<std::string>().empty()))
    return v.is_number() ? v : Json(numeroDe(v));
  if (v.is_null()) return "";
  if (v.is_number()) return v;
  if (v.is_boolean()) return v.get<bool>() ? "Sí" : "No";
  return textoDe(v);
}

// Returns a reference, into the argument or to the static empty array, so the argument must
// outlive its use.
const Json& hojas(const Json& x) {
  static const Json vacio = Json::array();
  return x.is_object() && x.contains("hojas") && x["hojas"].is_array() ? x["hojas"] : vacio;
}

}  // namespace

std::vector<HojaXlsx> hojasDeExportacion(Json exportacion) {
  std::vector<HojaXlsx> salida;
  for (const auto& h : hojas(exportacion)) {
    HojaXlsx hoja;
    hoja.nombre = textoDe(h.value("titulo", Json("")));
    for (const auto& e : h.value("encabezados", Json::array())) hoja.encabezados.push_back(textoDe(e));
    // Zero-based column indexes, read before the rows because celda depends on them: [2] makes the
    // third cell of each row money.
    for (const auto& d : h.value("dinero", Json::array()))
      if (d.is_number_integer()) hoja.dinero.push_back(d.get<int>());
    for (const auto& f : h.value("filas", Json::array())) {
      std::vector<Json> fila;
      // A row that is not an array is kept as an empty row, so later rows do not move up.
      if (f.is_array())
        for (std::size_t i = 0; i < f.size(); ++i) {
          const bool dinero = std::find(hoja.dinero.begin(), hoja.dinero.end(), static_cast<int>(i)) != hoja.dinero.end();
          fila.push_back(celda(f[i], dinero));
        }
      hoja.filas.push_back(std::move(fila));
    }
    salida.push_back(std::move(hoja));
  }
  return salida;
}

std::string nombreDeExportacion(Json exportacion) {
  const Json e = exportacion.is_object() ? exportacion.value("empresa", Json::object()) : Json::object();
  return "respaldo_" + textoDe(e.value("codigo", Json(""))) + "_" + textoDe(e.value("hoy", Json(""))) + ".xlsx";
}

std::string avisoDeExportacion(Json exportacion, std::string nombre) {
  std::string partes;
  for (const auto& h : hojas(exportacion)) {
    const auto n = h.contains("filas") && h["filas"].is_array() ? h["filas"].size() : 0;
    // An empty partes marks the first sheet, which takes no separator: "Clientes (12) · Pagos
    // (0)". Missing rows count as 0.
    partes += (partes.empty() ? "" : " · ") + textoDe(h.value("titulo", Json(""))) + " (" + std::to_string(n) + ")";
  }
  return "Descargado " + nombre + ": " + partes + ".";
}

}  // namespace nucleo
