// The ledger's tables as the interface reads them at /rest/v1/<tabla>, scoped to the
// caller's businesses. Money (and percent values) are stored in hundredths and answered in
// units; the columns only the service uses (ledger order, effects) are not exposed. The
// columns of the ledger's own tables come from their declarations in filas.cpp.
#include "comun/tiempo.hpp"
#include "libro/cierre.hpp"
#include "libro/filas.hpp"
#include "rpc/registro.hpp"
#include "tablas/esquema.hpp"

namespace libro {
namespace {

using nube::TipoColumna;
using T = TipoColumna;

// A read of the ledger sees every period whose closing hour has passed already closed, even
// when the service was off at that hour and its timer has not run yet.
void alDia(nube::datos::Conexion& db, const nube::Contexto& ctx) {
  const auto unix = nube::segundosUnix();
  for (const auto& empresa : ctx.empresasActivas()) cerrarAntesDeLeer(db, empresa, unix);
}

const nube::RegistroDeTabla clientes{{
    .nombre = "clientes",
    .columnas = tablaClientes().expuestas(),
    .relaciones = {{.tabla = "clasificaciones", .columnas = {{"empresa_id", "empresa_id"}, {"clasificacion_id", "id"}}},
                   {.tabla = "disposiciones", .columnas = {{"empresa_id", "empresa_id"}, {"id", "cliente_id"}}, .aMuchos = true},
                   {.tabla = "pagos", .columnas = {{"empresa_id", "empresa_id"}, {"id", "cliente_id"}}, .aMuchos = true}},
    .visibles = nube::visiblesPorEmpresa(),
    .antesDeLeer = alDia,
}};

const nube::RegistroDeTabla clasificaciones{{
    .nombre = "clasificaciones",
    .columnas = {{"id", T::entero}, {"empresa_id", T::uuid}, {"nombre", T::texto}},
    .visibles = nube::visiblesPorEmpresa(),
}};

const nube::RegistroDeTabla disposiciones{{
    .nombre = "disposiciones",
    .columnas = tablaCreditos().expuestas(),
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}},
                   {.tabla = "asignaciones_abono", .columnas = {{"empresa_id", "empresa_id"}, {"id", "disposicion_id"}},
                    .aMuchos = true}},
    .visibles = nube::visiblesPorEmpresa(),
    .antesDeLeer = alDia,
}};

const nube::RegistroDeTabla pagos{{
    .nombre = "pagos",
    .columnas = tablaPagos().expuestas(),
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}},
                   {.tabla = "asignaciones_abono", .columnas = {{"empresa_id", "empresa_id"}, {"id", "pago_id"}},
                    .aMuchos = true}},
    .visibles = nube::visiblesPorEmpresa(),
    .antesDeLeer = alDia,
}};

const nube::RegistroDeTabla asignaciones{{
    .nombre = "asignaciones_abono",
    .columnas = columnasAsignaciones(),
    .relaciones = {{.tabla = "pagos", .columnas = {{"empresa_id", "empresa_id"}, {"pago_id", "id"}}},
                   {.tabla = "disposiciones", .columnas = {{"empresa_id", "empresa_id"}, {"disposicion_id", "id"}}}},
    .visibles = nube::visiblesPorEmpresa(),
    .antesDeLeer = alDia,
}};

const nube::RegistroDeTabla movimientos{{
    .nombre = "movimientos_cuenta",
    .columnas = tablaMovimientos().expuestas(),
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}}},
    .visibles = nube::visiblesPorEmpresa(),
    .antesDeLeer = alDia,
}};

// The same before the read-only procedures of a business (reports, lists, plans' simulations).
const nube::RegistroAntesDeLeer procedimientos{[](nube::datos::Conexion& db, const std::string& empresa, const std::string& instante) {
  cerrarAntesDeLeer(db, empresa, nube::segundosUnix(nube::leerInstante(instante)));
}};

}  // namespace
}  // namespace libro
