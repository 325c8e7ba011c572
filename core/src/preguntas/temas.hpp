#pragma once
// Topic answers: a question may touch several topics (rating, bureau, late amount, misses,
// payments, ...); each topic it matches adds one section to a combined answer.
#include "preguntas/respuesta.hpp"

#include <optional>
#include <string>

namespace nucleo {

std::optional<RespuestaCliente> respuestaPorTemas(std::string pregunta, const DatosAnalisis& datos,
                                                  RangoConsulta rango, bool explicito);

}  // namespace nucleo
