#include "clientes/filas.hpp"

#include "credito/filas.hpp"

namespace nucleo {

std::vector<ClienteResumen> clientesDeFilas(const Json& filas) {
  std::vector<ClienteResumen> r;
  if (!filas.is_array()) return r;
  r.reserve(filas.size());
  for (const auto& f : filas) r.push_back(clienteResumenDeFila(f));
  return r;
}

}  // namespace nucleo
