#pragma once
// The client list of the collection screen: Spanish name order, the search and which
// client stays selected.
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// Trimmed, lower case, without diacritics ("  JOSÉ Ñúñez " → "jose nunez").
std::string normalizarBusqueda(std::string texto);
// Negative, zero or positive as a Spanish collation that ignores case and accents orders
// the two names (ñ is its own letter after n).
int compararNombres(std::string a, std::string b);
// By name in that order; equal names keep their order.
std::vector<ClienteResumen> ordenarClientesPorNombre(std::vector<ClienteResumen> clientes);
// Every client for an empty search; otherwise those whose folio is the search, or whose
// normalised name contains it.
std::vector<ClienteResumen> filtrarClientesCobranza(const std::vector<ClienteResumen>& clientes, std::string busqueda);
// The test of that search for one client, over texts already normalised with
// normalizarBusqueda (a non-empty search), so a list kept loaded normalises its names once.
bool coincideConBusqueda(long long id, const std::string& nombreNormalizado, const std::string& busquedaNormalizada);
// The client of the route, else the remembered one, when it is in the filtered list; else
// the first filtered client; none for an empty list.
std::optional<long long> clienteElegido(const std::vector<ClienteResumen>& filtrados, std::optional<long long> idRuta,
                                        std::optional<long long> idRecordado);
// The filtered client `paso` rows away from the selected one, clamped at both ends.
std::optional<long long> clienteVecino(const std::vector<ClienteResumen>& filtrados, std::optional<long long> idActual,
                                       int paso);

}  // namespace nucleo
