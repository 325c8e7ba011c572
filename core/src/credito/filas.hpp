#pragma once
// From the rows of the cloud tables (snake_case columns) to the interface's records.
#include "comun/fila.hpp"
#include "credito/registros.hpp"

#include <vector>

namespace nucleo {

// The same object with every snake_case key written in camelCase (one level deep).
Json clavesEnCamello(const Json& fila);

// What a payment row adds to its record: the credit an initial payment went to and how a
// payment was shared among credits (columns disposicion_id, monto).
struct AsignacionDeAbono {
  std::optional<long long> disposicionId;
  double monto = 0;
};
NUCLEO_REGISTRO(AsignacionDeAbono, disposicionId, monto)

struct PagoConAsignaciones : RegistroPago {
  std::optional<long long> abonoDisposicionId;
  Filas<FilaDe<AsignacionDeAbono>> asignacionesAbono;
};
NUCLEO_REGISTRO(PagoConAsignaciones, id, fecha, fechaRecepcion, abonoInicial, cubrePrimerCobro, estado, montoAbonado,
                capturadoPor, legado, eraBuro, capturadoEn, interesCargado, moraCargada, bajoMinimo, corregidoEn,
                corregidoPor, motivoCorreccion, anuladoEn, anuladoPor, motivoAnulacion, abonoDisposicionId,
                asignacionesAbono)

// Each row is read in one pass straight into its record (FilaDe: the columns are the
// record's fields in snake_case); a list that is not a list is no rows.
ClienteResumen clienteResumenDeFila(const FilaDe<ClienteResumen>& fila);
Cliente clienteDeFila(const FilaDe<Cliente>& fila);
Disposicion disposicionDeFila(const FilaDe<Disposicion>& fila);
// Derives `anulado`, `creditoCancelado` and `montoCancelado` against the client's credits.
RegistroPago registroPagoDeFila(const FilaDe<PagoConAsignaciones>& fila, const std::vector<Disposicion>& disposiciones);
MovimientoCuenta movimientoDeFila(const FilaDe<MovimientoCuenta>& fila);
// A client file from its four reads, each list in the order the file shows it.
Expediente expedienteDeFilas(const FilaDe<Cliente>& cliente, const Filas<FilaDe<Disposicion>>& disposiciones,
                             const Filas<FilaDe<PagoConAsignaciones>>& pagos,
                             const Filas<FilaDe<MovimientoCuenta>>& movimientos);

}  // namespace nucleo
