#pragma once
// This computer's ticket settings as they are kept in local storage, the font size typed in
// the settings dialog, and the small monospaced page the system print window shows.
#include "tickets/prueba.hpp"

#include <optional>
#include <string>

namespace nucleo {

// The stored text (absent: an empty object) with each field repaired on its own: `ancho` is
// "80" only for the text "80", `letra` a number from 7 to 16 (else 10), `impresora` a text
// (else ""). Text that does not parse, or is not an object, gives the defaults.
ConfiguracionTicket leerConfiguracionTicket(std::optional<std::string> guardado);

// The dialog's font size field: a number clamped to 7…16; empty or not a number gives 10.
double letraTecleada(std::string texto);

// The page printed through the system window: the escaped title, the three style rules (the
// page as wide as the paper and as long as the ticket) and the escaped ticket in one <pre>.
std::string paginaDeTicket(std::string texto, const ConfiguracionTicket& configuracion, std::string titulo);

}  // namespace nucleo
