/*
 * Matches clients by name or folio, either one at a time or against a list kept under a name.
 * fijarListaDeBusqueda stores normalised names in a static map, and buscarEnLista scans them. Both
 * search paths end in coincide, so they follow the same rule. The map has no locking, and a name
 * that was never stored finds nothing.
 */
#include "clientes/busqueda.hpp"

#include "cobranza/lista.hpp"

#include <map>

namespace nucleo {

namespace {

struct Entrada {
  long long id = 0;
  std::string nombre;  // normalised
  std::string estado;
};

std::map<std::string, std::vector<Entrada>>& listas() {
  static std::map<std::string, std::vector<Entrada>> l;
  return l;
}

// The folio a normalised text asks for, or -1.
long long folioPedido(const std::string& n) {
  std::string f = n;
  if (f.rfind("#", 0) == 0) f = f.substr(1);
  else if (f.rfind("folio", 0) == 0) f = f.substr(5);
  std::string digitos;
  for (char c : f) {
    if (c == ' ' || c == '\t') continue;
    if (c < '0' || c > '9') return -1;
    digitos += c;
  }
  // The limit of 15 digits keeps std::stoll within range; longer numbers are searched only as
  // names.
  if (digitos.empty() || digitos.size() > 15) return -1;
  return std::stoll(digitos);
}

bool coincide(long long id, const std::string& nombreNormalizado, const std::string& n, long long folio) {
  if (n.empty()) return true;
  // The sign test keeps the "no folio" answer of -1 from matching an id.
  if (folio >= 0 && folio == id) return true;
  return nombreNormalizado.find(n) != std::string::npos;
}

}  // namespace

bool buscarCliente(const ClienteResumen& cliente, std::string texto) {
  const std::string n = normalizarBusqueda(std::move(texto));
  return coincide(cliente.id, normalizarBusqueda(cliente.nombre), n, folioPedido(n));
}

int fijarListaDeBusqueda(std::string nombre, const std::vector<ClienteResumen>& clientes) {
  std::vector<Entrada> v;
  v.reserve(clientes.size());
  for (const auto& c : clientes) v.push_back({c.id, normalizarBusqueda(c.nombre), c.estadoCredito});
  // Storing under the same name replaces the list, so positions from earlier searches no longer
  // apply.
  listas()[nombre] = std::move(v);
  return static_cast<int>(clientes.size());
}

std::vector<int> buscarEnLista(std::string nombre, std::string texto, std::string estado) {
  std::vector<int> r;
  auto it = listas().find(nombre);
  if (it == listas().end()) return r;
  const std::string n = normalizarBusqueda(std::move(texto));
  const long long folio = folioPedido(n);
  const auto& v = it->second;
  for (std::size_t i = 0; i < v.size(); ++i)
    if ((estado.empty() || v[i].estado == estado) && coincide(v[i].id, v[i].nombre, n, folio)) r.push_back(static_cast<int>(i));
  return r;
}

}  // namespace nucleo
