/*
 * Keeps client lists in one static map under growing numbers, so a list is loaded first and later
 * calls refer to it by number. Each filter call replaces the subset stored with the list, and the
 * chosen and neighbour lookups read that subset, so their answers depend on the last search.
 */
#include "modulo/listas_cargadas.hpp"

#include "cobranza/lista.hpp"

#include <map>
#include <stdexcept>
#include <utility>

namespace nucleo {

namespace {

struct ListaCargada {
  std::vector<ClienteResumen> clientes;
  std::vector<std::string> nombres;  // normalizarBusqueda of each name
  std::vector<ClienteResumen> filtrados;
};

std::map<long long, ListaCargada>& listas() {
  static std::map<long long, ListaCargada> l;
  return l;
}

long long ultimaLista = 0;

// Throws for a number never given or already freed. The reference stays valid while other lists
// are loaded, until this one is erased.
ListaCargada& lista(long long numero) {
  auto it = listas().find(numero);
  if (it == listas().end()) throw std::invalid_argument("Lista no cargada: " + std::to_string(numero));
  return it->second;
}

}  // namespace

long long cargarListaClientes(std::vector<ClienteResumen> clientes) {
  ListaCargada l;
  l.nombres.reserve(clientes.size());
  // Index i must mean the same client in nombres and clientes; both this loop and the copy below
  // need the list before it is moved.
  for (const auto& c : clientes) l.nombres.push_back(normalizarBusqueda(c.nombre));
  l.filtrados = clientes;
  l.clientes = std::move(clientes);
  listas()[++ultimaLista] = std::move(l);
  return ultimaLista;
}

std::vector<long long> filtrarListaCargada(long long numero, std::string busqueda) {
  ListaCargada& l = lista(numero);
  const std::string b = normalizarBusqueda(std::move(busqueda));
  std::vector<long long> posiciones;
  l.filtrados.clear();
  for (std::size_t i = 0; i < l.clientes.size(); ++i) {
    if (b.empty() || coincideConBusqueda(l.clientes[i].id, l.nombres[i], b)) {
      posiciones.push_back(static_cast<long long>(i));
      l.filtrados.push_back(l.clientes[i]);
    }
  }
  return posiciones;
}

std::optional<long long> clienteElegidoEnListaCargada(long long numero, std::optional<long long> idRuta,
                                                      std::optional<long long> idRecordado) {
  return clienteElegido(lista(numero).filtrados, idRuta, idRecordado);
}

std::optional<long long> clienteVecinoEnListaCargada(long long numero, std::optional<long long> idActual, int paso) {
  return clienteVecino(lista(numero).filtrados, idActual, paso);
}

// Freeing an unknown number does nothing, and numbers are not reused because the counter only
// grows.
void soltarListaCargada(long long numero) { listas().erase(numero); }

}  // namespace nucleo
