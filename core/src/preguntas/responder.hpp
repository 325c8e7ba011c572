#pragma once
// The whole path of a question about the selected client: normalise it, refuse orders and
// other clients, send renewal questions to the renewal review, find its date range, then
// the topic answers and the remaining intents.
#include "lenguaje/respuesta.hpp"

#include <string>

namespace nucleo {

RespuestaCliente responderPregunta(std::string pregunta, const DatosAnalisis& datos);

}  // namespace nucleo
