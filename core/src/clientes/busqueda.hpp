#pragma once
// Finding a client in the client list by name or folio.
#include "credito/registros.hpp"

#include <string>
#include <vector>

namespace nucleo {

// The text is trimmed, lower-cased and stripped of diacritics; empty matches every client.
// Digits (after a leading "#" or "folio", spaces removed) equal to the id match that client;
// otherwise, and as well, a name that contains the whole text matches.
bool buscarCliente(const ClienteResumen& cliente, std::string texto);

// A client list kept inside the module under a name, so that each keystroke sends only its
// text: the list is read once, its names normalised once. Answers how many it holds.
int fijarListaDeBusqueda(std::string nombre, const std::vector<ClienteResumen>& clientes);
// The positions, in the kept list's order, of the clients that match the text and whose
// credit state is `estado` (every state when empty).
std::vector<int> buscarEnLista(std::string nombre, std::string texto, std::string estado);

}  // namespace nucleo
