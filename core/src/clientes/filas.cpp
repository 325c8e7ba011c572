#include "clientes/filas.hpp"

namespace nucleo {

// The rows are read straight into their records as the call's text is read (FilaDe), so
// thousands of rows cost one pass, with no tree and no renamed copy.
std::vector<ClienteResumen> clientesDeFilas(const Filas<FilaDe<ClienteResumen>>& filas) {
  std::vector<ClienteResumen> r;
  r.reserve(filas.filas.size());
  for (const auto& f : filas.filas) r.push_back(f.registro);
  return r;
}

}  // namespace nucleo
