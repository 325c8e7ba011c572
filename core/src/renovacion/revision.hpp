#pragma once
// The answer to a renewal question: the risk signals in the marks, the proposal as it was
// understood, a simulation of its instalment and what the records cannot show. It never
// approves or rejects a credit.
#include "lenguaje/respuesta.hpp"

#include <optional>
#include <string>

namespace nucleo {

RespuestaCliente revisionRenovacion(std::string pregunta, const DatosAnalisis& datos,
                                    std::optional<RangoConsulta> rango);

}  // namespace nucleo
