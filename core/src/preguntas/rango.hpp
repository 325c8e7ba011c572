#pragma once
// The date range a question names: explicit dates, days and months written in Spanish,
// and named periods ("este mes", "la semana pasada", "últimos 3 meses", ...).
#include "lenguaje/respuesta.hpp"

#include <optional>
#include <string>

namespace nucleo {

// Without a default range, the whole history.
RangoPregunta rangoDePregunta(std::string pregunta, const DatosAnalisis& datos,
                              std::optional<RangoConsulta> porOmision);

}  // namespace nucleo
