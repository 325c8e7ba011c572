#pragma once
// One exchange of the questions tab: the follow-up merge with the remembered renewal
// question, the answer, and which renewal question is remembered next.
#include "preguntas/respuesta.hpp"

#include <optional>
#include <string>

namespace nucleo {

struct IntercambioPregunta {
  std::string pregunta;  // as typed, trimmed
  RespuestaCliente respuesta;
  std::optional<std::string> recordada;  // the renewal question to merge the next follow-up with
};
NUCLEO_REGISTRO(IntercambioPregunta, pregunta, respuesta, recordada)

// Nothing for an empty question.
std::optional<IntercambioPregunta> intercambioDePregunta(std::string pregunta, const DatosAnalisis& datos,
                                                         std::optional<std::string> recordada);

}  // namespace nucleo
