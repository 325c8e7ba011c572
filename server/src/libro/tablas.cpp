// The ledger's tables as the interface reads them at /rest/v1/<tabla>, scoped to the
// caller's businesses. Money (and percent values) are stored in hundredths and answered in
// units; the columns only the service uses (ledger order, effects) are not exposed.
#include "tablas/esquema.hpp"

namespace libro {
namespace {

using nube::TipoColumna;
using T = TipoColumna;

const nube::RegistroDeTabla clientes{{
    .nombre = "clientes",
    .columnas = {{"id", T::entero}, {"empresa_id", T::uuid}, {"version", T::entero}, {"nombre", T::texto},
                 {"telefono", T::texto}, {"direccion", T::texto}, {"notas", T::texto}, {"referencia_nombre", T::texto},
                 {"referencia_telefono", T::texto}, {"referencia_nota", T::texto}, {"tiene_aval", T::booleano},
                 {"aval_nombre", T::texto}, {"aval_telefono", T::texto}, {"aval_direccion", T::texto},
                 {"ine_frente", T::texto}, {"ine_reverso", T::texto}, {"aval_ine_frente", T::texto},
                 {"aval_ine_reverso", T::texto}, {"clasificacion_id", T::entero}, {"estado_credito", T::texto},
                 {"saldo_actual", T::dinero}, {"proxima_fecha", T::fecha}, {"frecuencia_pago", T::texto},
                 {"fecha_inicio_credito", T::fecha}, {"capital_inicial", T::dinero}, {"monto_inicial", T::dinero},
                 {"pago_minimo", T::dinero}, {"interes_tipo", T::texto}, {"interes_valor", T::dinero},
                 {"interes_frecuencia", T::texto}, {"mora_tipo", T::texto}, {"mora_valor", T::dinero},
                 {"monto_buro", T::dinero}, {"fecha_buro", T::fecha}, {"fecha_liquidado", T::fecha},
                 {"cobros_pausados_hasta", T::fecha}, {"motivo_pausa", T::texto}, {"veces_buro", T::entero},
                 {"origen", T::texto}, {"creado_en", T::instante}, {"actualizado_en", T::instante}},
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
    .columnas = {{"id", T::entero}, {"empresa_id", T::uuid}, {"cliente_id", T::entero}, {"fecha", T::fecha},
                 {"capital", T::dinero}, {"monto_total", T::dinero}, {"saldo_pendiente", T::dinero},
                 {"plazo_objetivo_periodos", T::entero}, {"interes_tipo", T::texto}, {"interes_valor", T::dinero},
                 {"interes_frecuencia", T::texto}, {"mora_tipo", T::texto}, {"mora_valor", T::dinero},
                 {"estado", T::texto}, {"notas", T::texto}, {"motivo_cancelacion", T::texto},
                 {"cancelada_por", T::texto}, {"cancelada_en", T::instante}, {"entrega", T::texto},
                 {"creado_en", T::instante}},
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}},
                   {.tabla = "asignaciones_abono", .columnas = {{"empresa_id", "empresa_id"}, {"id", "disposicion_id"}},
                    .aMuchos = true}},
    .visibles = nube::visiblesPorEmpresa(),
}};

const nube::RegistroDeTabla pagos{{
    .nombre = "pagos",
    .columnas = {{"id", T::entero}, {"empresa_id", T::uuid}, {"cliente_id", T::entero}, {"fecha", T::fecha},
                 {"fecha_recepcion", T::fecha}, {"estado", T::texto}, {"monto_abonado", T::dinero},
                 {"interes_cargado", T::dinero}, {"mora_cargada", T::dinero}, {"bajo_minimo", T::booleano},
                 {"abono_inicial", T::booleano}, {"cubre_primer_cobro", T::booleano},
                 {"abono_disposicion_id", T::entero}, {"legado", T::booleano}, {"era_buro", T::booleano},
                 {"capturado_por", T::texto}, {"capturado_en", T::instante}, {"corregido_en", T::instante},
                 {"corregido_por", T::texto}, {"motivo_correccion", T::texto}, {"anulado_en", T::instante},
                 {"anulado_por", T::texto}, {"motivo_anulacion", T::texto}, {"forma_pago", T::texto},
                 {"pago_minimo_aplicado", T::dinero}, {"origen", T::texto}, {"corte_id", T::entero},
                 {"registrado_en", T::instante}},
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}},
                   {.tabla = "asignaciones_abono", .columnas = {{"empresa_id", "empresa_id"}, {"id", "pago_id"}},
                    .aMuchos = true}},
    .visibles = nube::visiblesPorEmpresa(),
}};

const nube::RegistroDeTabla asignaciones{{
    .nombre = "asignaciones_abono",
    .columnas = {{"empresa_id", T::uuid}, {"pago_id", T::entero}, {"disposicion_id", T::entero}, {"monto", T::dinero}},
    .relaciones = {{.tabla = "pagos", .columnas = {{"empresa_id", "empresa_id"}, {"pago_id", "id"}}},
                   {.tabla = "disposiciones", .columnas = {{"empresa_id", "empresa_id"}, {"disposicion_id", "id"}}}},
    .visibles = nube::visiblesPorEmpresa(),
}};

const nube::RegistroDeTabla movimientos{{
    .nombre = "movimientos_cuenta",
    .columnas = {{"id", T::entero}, {"empresa_id", T::uuid}, {"cliente_id", T::entero}, {"fecha", T::fecha},
                 {"tipo", T::texto}, {"monto", T::dinero}, {"naturaleza", T::texto}, {"afecta_caja", T::booleano},
                 {"motivo", T::texto}, {"capturado_por", T::texto}, {"disposicion_id", T::entero},
                 {"creado_en", T::instante}},
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}}},
    .visibles = nube::visiblesPorEmpresa(),
}};

}  // namespace
}  // namespace libro
