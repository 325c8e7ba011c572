#pragma once
// The whole-business export of the service turned into workbook sheets, its file name and
// the line the export screen shows once it is saved.
#include "comun/json.hpp"
#include "libros/xlsx.hpp"

#include <string>
#include <vector>

namespace nucleo {

// One sheet per exported sheet, named by its title; a money cell that is neither null nor
// empty becomes a number; otherwise null is empty text, a number stays, a yes/no value is
// "Sí"/"No" and anything else is its text.
std::vector<HojaXlsx> hojasDeExportacion(Json exportacion);
// "respaldo_" + business code (as it is) + "_" + today + ".xlsx".
std::string nombreDeExportacion(Json exportacion);
// "Descargado <file>: Clientes (3) · Créditos (4)."
std::string avisoDeExportacion(Json exportacion, std::string nombre);

}  // namespace nucleo
