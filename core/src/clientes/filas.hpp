#pragma once
// The client list read from its rows in one pass (one crossing for thousands of rows).
#include "credito/registros.hpp"

#include <vector>

namespace nucleo {

std::vector<ClienteResumen> clientesDeFilas(const Json& filas);

}  // namespace nucleo
