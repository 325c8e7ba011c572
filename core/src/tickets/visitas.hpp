#pragma once
// The collector's visit list of late clients.
#include "cobranza/atraso.hpp"
#include "comun/json.hpp"

#include <string>
#include <vector>

namespace nucleo {

// Clients in the order given; a client without a pending collection date takes the amount
// and estimate flag of its row (`monto`, `esPonderacion`), worked out with montoAtraso
// when the row has none. Amounts in the current currency.
std::string ticketListaVisitas(const std::vector<Atrasado>& clientes, std::string negocio, std::string fecha,
                               std::string etiqueta, const Json& papel);

}  // namespace nucleo
