// The follow-up notes as a table read (the backup copies them; the screens read them
// through the late list).
#include "tablas/esquema.hpp"

namespace atrasados {
namespace {

using T = nube::TipoColumna;

const nube::RegistroDeTabla gestiones{{
    .nombre = "gestiones",
    .columnas = {{"id", T::entero}, {"empresa_id", T::uuid}, {"cliente_id", T::entero}, {"cobro", T::fecha},
                 {"tipo", T::texto}, {"nota", T::texto}, {"compromiso", T::fecha}, {"usuario", T::texto},
                 {"fecha", T::fecha}, {"creado_en", T::instante}},
    .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}}},
    .visibles = nube::visiblesPorEmpresa(),
}};

}  // namespace
}  // namespace atrasados
