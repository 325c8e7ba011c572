// Indexes of the activity log for its screen: newest first, by user and by client.
#include "datos/migraciones.hpp"

namespace {
const nube::datos::RegistroDeMigracion m210{210, "bitácora por fecha, usuario y cliente", R"sql(
CREATE INDEX auditoria_por_fecha ON auditoria (empresa_id, creado_en DESC, id DESC);
CREATE INDEX auditoria_por_usuario ON auditoria (empresa_id, usuario, creado_en DESC, id DESC);
CREATE INDEX auditoria_por_cliente ON auditoria (empresa_id, cliente_id, creado_en DESC, id DESC);
)sql"};
}  // namespace
