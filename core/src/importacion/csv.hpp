#pragma once
// Client lists saved as CSV by spreadsheet programs: UTF-8 or Windows-1252, comma,
// semicolon or tab, fields in double quotation marks.
#include <cstdint>
#include <string>
#include <vector>

namespace nucleo {

// The bytes as text: UTF-8 when they are valid UTF-8, else Windows-1252; no leading BOM.
std::string textoDeCsv(const std::vector<std::uint8_t>& bytes);
// The delimiter the first line uses most: ",", ";" or tab (ties keep "," over ";" over tab).
char delimitadorCsv(const std::string& texto);
// The rows of a CSV file, each a list of cell texts; every line break ends a row, so blank
// lines keep their place.
std::vector<std::vector<std::string>> leerCsv(std::vector<std::uint8_t> bytes);

}  // namespace nucleo
