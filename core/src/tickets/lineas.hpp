#pragma once
// Fixed-width ticket lines. Lengths are UTF-16 code units, as the interface measures them,
// so an accented letter takes one column; lines are never padded on the right.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// "80" gives 48 columns; any other paper (text) gives 32.
int anchoTicket(const Json& papel);
// The first `columnas` UTF-16 units of a text (never half of a surrogate pair).
std::string cortarTexto(const std::string& texto, int columnas);
// Left and right texts on one line; the left one is cut so that the right one fits.
std::string lineaPar(std::string izquierda, std::string derecha, int columnas);
std::string lineaCentrada(std::string texto, int columnas);
// Words packed greedily; a word longer than the width stands alone, uncut.
std::vector<std::string> partirEnLineas(std::string texto, int columnas);
// "d/m/aaaa HH:MM" in the computer's local time; "—" when there is no (readable) moment.
std::string fechaHoraTicket(std::optional<std::string> momento);
std::string separadorTicket(int columnas);
// Lines joined by line feeds, none after the last one.
std::string unirLineas(const std::vector<std::string>& lineas);

}  // namespace nucleo
