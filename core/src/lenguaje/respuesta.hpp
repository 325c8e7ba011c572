#pragma once
// The answer to a question about a client and the pieces every answer is built from.
#include "analisis/evaluacion.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct RespuestaCliente {
  std::string titulo;
  std::string texto;  // paragraphs separated by blank lines, lines by line breaks
  std::vector<PagoAnalisis> fuentes;
  bool reporte = false;
  std::optional<RangoConsulta> rangoReporte;
};
NUCLEO_REGISTRO(RespuestaCliente, titulo, texto, fuentes, reporte, rangoReporte)

struct RangoPregunta {
  std::optional<RangoConsulta> rango;
  std::string nota;
  bool explicito = false;
  std::optional<std::string> error;
};
NUCLEO_REGISTRO(RangoPregunta, rango, nota, explicito, error)

// Valid instalment payments and misses of a range, one per collection date (the highest id),
// by date.
std::vector<PagoAnalisis> marcasDelRango(const DatosAnalisis& datos, const RangoConsulta& rango);
std::string calificacionMarcas(const std::vector<PagoAnalisis>& marcas);
std::string lineaRegistro(const PagoAnalisis& registro);

// Backing records joined without repeating an id, in the order first seen.
void agregarFuentes(std::vector<PagoAnalisis>& destino, const std::vector<PagoAnalisis>& nuevas);
// Trailing misses of a list of marks.
int faltasAlFinal(const std::vector<PagoAnalisis>& marcas);
std::string unirLineas(const std::vector<std::string>& lineas, const char* separador);

}  // namespace nucleo
