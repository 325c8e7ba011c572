#pragma once
// The text parts of a spreadsheet workbook (Office Open XML, transitional): a fixed style
// sheet and one worksheet per sheet of data with inline strings and numbers. The interface
// packs the parts into the stored ZIP container; nothing here deals with bytes.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// One sheet of data. A cell is a number or a text; a row may be shorter than the headers.
struct HojaXlsx {
  std::string nombre;
  std::vector<std::string> encabezados;
  std::vector<std::vector<Json>> filas;
  std::vector<int> dinero;  // zero-based positions of the money columns
  std::optional<std::string> titulo;
};
NUCLEO_REGISTRO(HojaXlsx, nombre, encabezados, filas, dinero, titulo)

// A worksheet built by its caller: a valid sheet name and the complete worksheet part.
struct HojaPreparada {
  std::string nombre;
  std::string xml;
};
NUCLEO_REGISTRO(HojaPreparada, nombre, xml)

// One part of the package: its path inside the container and its text.
struct ParteXlsx {
  std::string ruta;
  std::string contenido;
};
NUCLEO_REGISTRO(ParteXlsx, ruta, contenido)

std::string escaparXml(std::string texto);
// 1 → A, 26 → Z, 27 → AA.
std::string letraColumna(int columna);
// An inline-string cell, or for an empty text a cell that keeps only its style.
std::string celdaTexto(std::string referencia, int estilo, std::string texto);
// A number cell in shortest decimal form; a number that is not finite keeps only the style.
std::string celdaNumero(std::string referencia, int estilo, double numero);
// A valid sheet name (at most 31 characters, none of : \ / ? * [ ]) not among `usados`
// (lower-cased names already in the workbook); the caller adds the lower-cased answer.
std::string nombreHojaUnico(std::optional<std::string> nombre, std::vector<std::string> usados);
// The worksheet of a sheet of data: column widths, optional title row, headers, rows.
std::string hojaTabla(HojaXlsx hoja);
// The style part every workbook carries.
std::string estilosXlsx();
// Every part of a workbook of prebuilt worksheets, in package order.
std::vector<ParteXlsx> partesXlsx(std::vector<HojaPreparada> hojas);
// Every part of a workbook of sheets of data (names made valid and unique, sheets built).
std::vector<ParteXlsx> partesLibroXlsx(std::vector<HojaXlsx> hojas);

}  // namespace nucleo
