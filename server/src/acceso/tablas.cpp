// The foundation's tables readable through /rest/v1: a member's own memberships with their
// businesses, and the activity log for administrators. Owner and demo marks stay hidden.
#include "tablas/esquema.hpp"

namespace nube {
namespace {

using T = TipoColumna;

// Visibility hangs on user_id, not on the business, so a user with memberships in two businesses
// can read both rows. The relation leads from empresa_id to a single business, which is why it
// does not set aMuchos.
const RegistroDeTabla miembros{{
    .nombre = "miembros",
    .columnas = {{"id", T::entero}, {"empresa_id", T::uuid}, {"user_id", T::uuid}, {"usuario", T::texto},
                 {"nombre_completo", T::texto}, {"rol", T::texto}, {"estado", T::texto}, {"permisos", T::json},
                 {"ultimo_acceso", T::instante}, {"creado_en", T::instante}, {"actualizado_en", T::instante}},
    .relaciones = {{.tabla = "empresas", .columnas = {{"empresa_id", "id"}}}},
    .visibles = visiblesDelUsuario("user_id"),
}};

// A business row is identified by its own id, so that column is what the visibility rule receives.
// The relation is the reverse of the one in miembros: one business has several memberships, hence
// aMuchos.
const RegistroDeTabla empresas{{
    .nombre = "empresas",
    .columnas = {{"id", T::uuid}, {"codigo", T::texto}, {"nombre", T::texto}, {"negocio_nombre", T::texto},
                 {"negocio_telefono", T::texto}, {"negocio_direccion", T::texto}, {"negocio_eslogan", T::texto},
                 {"negocio_logo_url", T::texto}, {"dia_cobro", T::entero}, {"periodo_inicio", T::entero},
                 {"periodo_inicio_anterior", T::entero}, {"periodo_cambio_desde", T::fecha}, {"cierre_hora", T::texto},
                 {"cierre_hora_anterior", T::texto}, {"formas_pago", T::json}, {"pago_sugerido", T::dinero},
                 {"codigo_pais", T::texto}, {"zona_horaria", T::texto}, {"moneda", T::texto},
                 {"credito_pequeno_hasta", T::dinero}, {"tipos_gasto", T::json}, {"estado", T::texto},
                 {"creado_en", T::instante}, {"actualizado_en", T::instante}},
    .relaciones = {{.tabla = "miembros", .columnas = {{"id", "empresa_id"}}, .aMuchos = true}},
    .visibles = visiblesPorEmpresa("id"),
}};

// No relation is declared, so cliente_id arrives as a bare number here; the bitacora procedure
// joins clientes itself to add the name. The three data columns are declared as json because they
// hold structured values, not plain text.
const RegistroDeTabla auditoria{{
    .nombre = "auditoria",
    .columnas = {{"id", T::entero}, {"empresa_id", T::uuid}, {"entidad", T::texto}, {"entidad_id", T::libre},
                 {"accion", T::texto}, {"cliente_id", T::entero}, {"usuario", T::texto}, {"user_id", T::uuid},
                 {"equipo", T::texto}, {"datos_antes", T::json}, {"datos_despues", T::json}, {"detalle", T::json},
                 {"creado_en", T::instante}},
    .visibles = visiblesParaAdministradores("empresa_id"),
}};

}  // namespace
}  // namespace nube
