#pragma once
// The spreadsheet export of the analysis: four sheets with the fields the workbook writer
// takes (nombre, encabezados, filas, dinero = indexes of the money columns) and the file name.
#include "analisis/evaluacion.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct HojaDelAnalisis {
  std::string nombre;
  std::vector<std::string> encabezados;
  Json filas = Json::array();  // rows of texts and numbers
  std::vector<int> dinero;
};
NUCLEO_REGISTRO(HojaDelAnalisis, nombre, encabezados, filas, dinero)

struct LibroDelAnalisis {
  std::string archivo;
  std::vector<HojaDelAnalisis> hojas;
};
NUCLEO_REGISTRO(LibroDelAnalisis, archivo, hojas)

LibroDelAnalisis libroDelAnalisis(const DatosAnalisis& datos, std::optional<RangoConsulta> rango);

}  // namespace nucleo
