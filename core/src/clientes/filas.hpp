#pragma once
// The client list read from its rows in one pass (one crossing for thousands of rows).
#include "comun/fila.hpp"
#include "credito/registros.hpp"

#include <vector>

namespace nucleo {

std::vector<ClienteResumen> clientesDeFilas(const Filas<FilaDe<ClienteResumen>>& filas);

}  // namespace nucleo
