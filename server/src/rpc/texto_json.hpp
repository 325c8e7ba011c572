#pragma once
// JSON text written straight from a statement's cells, the same text the service's JSON
// answers give for the same rows (a row as an object of its columns, dumped compactly): keys
// sorted by their bytes (the order nlohmann's objects keep), the last of repeated names,
// integers as integers, reals as nlohmann writes them, texts escaped as nlohmann escapes them
// (UTF-8 kept; invalid bytes become U+FFFD), NULL as null. A procedure whose answer is rows
// writes it this way (rpc/registro.hpp, cuerpoEnTexto) instead of building values first.
#include "datos/base.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace nube {

// Appends the cell as a JSON value (texts through the core's JSON string writer).
void escribirCeldaJson(std::string& salida, const datos::Celda& c);

// One statement's rows as JSON objects; the key order is worked out on the first row.
class EscritorDeFilas {
 public:
  void escribir(std::string& salida, const std::vector<std::string>& columnas, const std::vector<datos::Celda>& celdas);

 private:
  bool listo_ = false;
  std::vector<std::size_t> orden_;   // the column written at each place
  std::vector<std::string> claves_;  // `"name":` of each place, escaped once
};

}  // namespace nube
