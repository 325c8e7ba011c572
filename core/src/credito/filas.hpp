#pragma once
// From the rows of the cloud tables (snake_case columns) to the interface's records.
#include "credito/registros.hpp"

#include <vector>

namespace nucleo {

// The same object with every snake_case key written in camelCase (one level deep).
Json clavesEnCamello(const Json& fila);

ClienteResumen clienteResumenDeFila(const Json& fila);
Cliente clienteDeFila(const Json& fila);
Disposicion disposicionDeFila(const Json& fila);
// Derives `anulado`, `creditoCancelado` and `montoCancelado` against the client's credits.
RegistroPago registroPagoDeFila(const Json& fila, const std::vector<Disposicion>& disposiciones);
MovimientoCuenta movimientoDeFila(const Json& fila);
// A client file from its four reads, each list in the order the file shows it.
Expediente expedienteDeFilas(const Json& cliente, const Json& disposiciones, const Json& pagos,
                             const Json& movimientos);

}  // namespace nucleo
