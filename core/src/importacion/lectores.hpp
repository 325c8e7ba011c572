#pragma once
// Readers of the values typed in an import file. Each answers the cleaned text, the empty
// text for an empty value, or nothing when the value is not of its kind.
#include <optional>
#include <string>

namespace nucleo {

// "$1,500.00" → "1500", "1.5" → "1.5"; "1,50" and "-3" are not numbers.
std::optional<std::string> leerNumeroImportado(std::string texto);
// "Semanal", "Quincenal" or "Mensual".
std::optional<std::string> leerFrecuencia(std::string texto);
// "Monto fijo" or "Porcentaje"; "no" and "sin mora" are no charge (empty).
std::optional<std::string> leerTipoMora(std::string texto);
// YYYY-MM-DD from year-month-day, day/month/year (2- or 4-digit year) or a spreadsheet serial.
std::optional<std::string> leerFechaImportada(std::string texto);

}  // namespace nucleo
