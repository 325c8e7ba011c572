#pragma once
// The intents a question is matched against after the topics, first match wins.
#include "preguntas/consulta.hpp"

#include <vector>

namespace nucleo {

const std::vector<Intencion>& intenciones();

}  // namespace nucleo
