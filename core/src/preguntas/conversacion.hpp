#pragma once
// One exchange of the questions tab: the follow-up merge with the remembered renewal
// question, the answer, and which renewal question is remembered next.
#include "lenguaje/respuesta.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct IntercambioPregunta {
  std::string pregunta;  // as typed, trimmed
  RespuestaCliente respuesta;
  std::optional<std::string> recordada;  // the renewal question to merge the next follow-up with
};
NUCLEO_REGISTRO(IntercambioPregunta, pregunta, respuesta, recordada)

// The topic buttons shown before the first question: a label and the question it sends.
struct TemaSugerido {
  std::string etiqueta;
  std::string pregunta;
};
NUCLEO_REGISTRO(TemaSugerido, etiqueta, pregunta)
std::vector<TemaSugerido> temasSugeridos();

// Nothing for an empty question, nor while the report range (when given) is not valid.
std::optional<IntercambioPregunta> intercambioDePregunta(std::string pregunta, const DatosAnalisis& datos,
                                                         std::optional<std::string> recordada,
                                                         std::optional<RangoConsulta> rangoDelReporte);

}  // namespace nucleo
