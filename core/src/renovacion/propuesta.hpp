#pragma once
// Renewal questions: recognising them, reading the proposal written in them (capital, total,
// number of instalments, frequency) and merging a short follow-up with the last one asked.
#include "comun/json.hpp"

#include <optional>
#include <string>

namespace nucleo {

struct PropuestaRenovacion {
  std::optional<double> capital;
  std::optional<double> total;
  std::optional<int> cuotas;
  std::optional<std::string> frecuencia;  // "semanal", "quincenal" or "cada 28 días"
  std::optional<int> dias;                // 7, 14 or 28
  std::optional<std::string> error;
};
NUCLEO_REGISTRO(PropuestaRenovacion, capital, total, cuotas, frecuencia, dias, error)

struct SeguimientoCombinado {
  std::string pregunta;  // the question to answer
  bool combinada = false;
};
NUCLEO_REGISTRO(SeguimientoCombinado, pregunta, combinada)

bool esPreguntaDeRenovacion(std::string pregunta);
PropuestaRenovacion interpretarPropuesta(std::string pregunta);
SeguimientoCombinado combinarSeguimiento(std::string pregunta, std::optional<std::string> recordada);

// An amount as written in a question: digits with thousands commas and cents, or a number
// word, optionally followed by "mil".
extern const char* const PATRON_IMPORTE;
double valorDeImporte(const std::string& escrito);

}  // namespace nucleo
