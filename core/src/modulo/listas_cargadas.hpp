#pragma once
// Client lists kept inside the rules module between calls, so that the collection search,
// which runs on every keystroke, does not carry the whole list across the boundary each
// time: the list is loaded once (its names normalised once), and each keystroke sends only
// the search text and gets back positions. The answers are those of filtrarClientesCobranza,
// clienteElegido and clienteVecino, which these call.
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// Keeps the list and gives back its number (1, 2, …) for the calls below.
long long cargarListaClientes(std::vector<ClienteResumen> clientes);
// Positions in the loaded list of the clients filtrarClientesCobranza keeps for that search,
// in order; they become the list's current filter (all of it right after loading).
std::vector<long long> filtrarListaCargada(long long lista, std::string busqueda);
// clienteElegido and clienteVecino over the list's current filter.
std::optional<long long> clienteElegidoEnListaCargada(long long lista, std::optional<long long> idRuta,
                                                      std::optional<long long> idRecordado);
std::optional<long long> clienteVecinoEnListaCargada(long long lista, std::optional<long long> idActual, int paso);
// Frees a loaded list; its number is not valid afterwards.
void soltarListaCargada(long long lista);

}  // namespace nucleo
