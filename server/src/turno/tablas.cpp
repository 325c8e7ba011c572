// The saved cuts as the reports read them at /rest/v1/cortes_turno, scoped to the caller's
// businesses.
#include "tablas/esquema.hpp"

namespace turno {
namespace {

using T = nube::TipoColumna;

const nube::RegistroDeTabla cortes{{
    .nombre = "cortes_turno",
    .columnas = {{"id", T::entero},          {"empresa_id", T::uuid},
                 {"usuario", T::texto},      {"fecha", T::fecha},
                 {"desde", T::instante},     {"hora_cierre", T::instante},
                 {"cobrado_total", T::dinero}, {"clientes_cobrados", T::entero},
                 {"clientes_falta", T::entero}, {"por_forma", T::json},
                 {"diferencia_total", T::dinero}, {"razon", T::texto},
                 {"cambios_posteriores", T::booleano}, {"detalle", T::json}},
    .visibles = nube::visiblesPorEmpresa(),
}};

}  // namespace
}  // namespace turno
