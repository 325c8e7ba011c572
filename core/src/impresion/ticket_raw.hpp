#pragma once
// The raw job a receipt printer receives for a text ticket: ESC/POS framing around the
// text in code page 850. No character table is selected; the printer must be set to 850.
#include <cstdint>
#include <string>
#include <vector>

namespace nucleo {

// CR LF and lone CR become LF, trailing LFs go, and every LF becomes CR LF.
std::string normalizarTextoDeTicket(std::string texto);
// One byte per character: ASCII as is, Latin-1 letters by code page 850, dashes as "-",
// the ellipsis as ".", anything else as "?".
std::vector<std::uint8_t> textoEnCp850(std::string texto);
// ESC @, ESC a 0, the normalised text in code page 850, six CR LF and GS V 0.
std::vector<std::uint8_t> trabajoDeTicketRaw(std::string texto);

}  // namespace nucleo
