// The ledger's tables as the interface reads them at /rest/v1/<tabla>, scoped to the
// caller's businesses. Money (and percent values) are stored in hundredths and answered in
// units; the columns only the service uses (ledger order, effects) are not exposed. The
// columns of the ledger's own tables come from their declarations in filas.cpp.
#include "libro/filas.hpp"
#include "tablas/esquema.hpp"

namespace libro {
namespace {

using nube::TipoColumna;
using T = TipoColumna;

const nube::RegistroDeTabla clientes{{
    .nombre = "clientes",
    .columnas = tablaClientes().expuestas(),
    .relaciones = {{.tabla = "clasificaciones", .columnas = {{"empresa_id", "empresa_id"}, {"clasificacion_id", "id"}}},
                   {.tabla = "disposiciones", .columnas = {{"empresa_id", "empresa_id"}, {"id", "cliente_id"}}, .aMuchos = true},
                   {.tabla = "pagos", .columnas = {{"empresa_id", "empresa_id"}, {"id", "cliente_id"}}, .aMuchos = true}},
    .visibles = nube::visiblesPorEmpresa(),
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
}};

const nube::RegistroDeTabla pagos{{
    .nombre = "pagos",
    .columnas = tablaPagos().expuestas(),
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}},
                   {.tabla = "asignaciones_abono", .columnas = {{"empresa_id", "empresa_id"}, {"id", "pago_id"}},
                    .aMuchos = true}},
    .visibles = nube::visiblesPorEmpresa(),
}};

const nube::RegistroDeTabla asignaciones{{
    .nombre = "asignaciones_abono",
    .columnas = columnasAsignaciones(),
    .relaciones = {{.tabla = "pagos", .columnas = {{"empresa_id", "empresa_id"}, {"pago_id", "id"}}},
                   {.tabla = "disposiciones", .columnas = {{"empresa_id", "empresa_id"}, {"disposicion_id", "id"}}}},
    .visibles = nube::visiblesPorEmpresa(),
}};

const nube::RegistroDeTabla movimientos{{
    .nombre = "movimientos_cuenta",
    .columnas = tablaMovimientos().expuestas(),
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}}},
    .visibles = nube::visiblesPorEmpresa(),
}};

}  // namespace
}  // namespace libro
