#pragma once
// Topic answers: a question may touch several topics (rating, bureau, late amount, misses,
// payments, ...); each topic it matches adds one section to a combined answer.
#include "lenguaje/respuesta.hpp"

#include <optional>
#include <string>

namespace nucleo {

struct Consulta;

std::optional<RespuestaCliente> respuestaPorTemas(std::string pregunta, const DatosAnalisis& datos,
                                                  RangoConsulta rango, bool explicito);
// The same over a question already prepared (its evaluation is reused by the other intents).
std::optional<RespuestaCliente> respuestaPorTemasDe(const Consulta& consulta);

}  // namespace nucleo
