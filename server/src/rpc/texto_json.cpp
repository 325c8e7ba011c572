/*
 * Appends database cells to a caller's string as JSON. EscritorDeFilas settles the column order
 * and the escaped keys on its first row and reuses them for every later one, so one writer must
 * not be shared between statements with different columns.
 */
#include "rpc/texto_json.hpp"

#include "comun/escritura.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <numeric>

namespace nube {

void escribirCeldaJson(std::string& salida, const datos::Celda& c) {
  switch (c.clase) {
    case datos::Celda::Clase::nulo: salida += "null"; return;
    case datos::Celda::Clase::entero: {
      // A signed 64-bit integer takes at most 20 characters, so the buffer cannot run out.
      char b[24];
      auto r = std::to_chars(b, b + sizeof b, c.entero);
      salida.append(b, r.ptr);
      return;
    }
    case datos::Celda::Clase::real: salida += nlohmann::json(c.real).dump(); return;
    case datos::Celda::Clase::texto: nucleo::escritura::texto(salida, c.texto); return;
  }
}

void EscritorDeFilas::escribir(std::string& salida, const std::vector<std::string>& columnas,
                               const std::vector<datos::Celda>& celdas) {
  if (!listo_) {
    // An object keeps one value per name, the last one given, in the order of its names.
    std::vector<std::size_t> todas(columnas.size());
    std::iota(todas.begin(), todas.end(), 0);
    std::stable_sort(todas.begin(), todas.end(), [&](std::size_t a, std::size_t b) { return columnas[a] < columnas[b]; });
    for (std::size_t k = 0; k < todas.size(); ++k) {
      // The stable sort keeps equal names in statement order, so skipping all but the last of a
      // run keeps the last one given: columns b, a, b leave orden_ as 1, 2.
      if (k + 1 < todas.size() && columnas[todas[k + 1]] == columnas[todas[k]]) continue;
      orden_.push_back(todas[k]);
      std::string clave;
      nucleo::escritura::texto(clave, columnas[todas[k]]);
      claves_.push_back(std::move(clave) + ':');
    }
    listo_ = true;
  }
  salida += '{';
  for (std::size_t k = 0; k < orden_.size(); ++k) {
    if (k) salida += ',';
    salida += claves_[k];
    // Cells are indexed unchecked: each row needs one per column.
    escribirCeldaJson(salida, celdas[orden_[k]]);
  }
  salida += '}';
}

}  // namespace nube
