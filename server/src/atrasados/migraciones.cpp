// The follow-up notes of late clients, and the indexes the late list and the reports read
// through: a client's records from the newest back, by the day the money came in.
#include "datos/migraciones.hpp"

namespace {

const nube::datos::RegistroDeMigracion m220{220, "gestiones", R"sql(
CREATE TABLE gestiones (
  empresa_id TEXT NOT NULL,
  id INTEGER NOT NULL,
  cliente_id INTEGER NOT NULL,
  cobro TEXT,
  tipo TEXT NOT NULL CHECK (tipo IN ('Visita', 'Llamada', 'WhatsApp', 'Nota')),
  nota TEXT,
  compromiso TEXT,
  usuario TEXT NOT NULL,
  fecha TEXT NOT NULL,
  creado_en TEXT NOT NULL,
  PRIMARY KEY (empresa_id, id)
);
CREATE INDEX gestiones_por_cliente ON gestiones (empresa_id, cliente_id, id);
CREATE INDEX gestiones_por_fecha ON gestiones (empresa_id, fecha, cliente_id);
)sql"};

const nube::datos::RegistroDeMigracion m221{221, "pagos por cliente y dia recibido", R"sql(
CREATE INDEX pagos_recibidos_por_cliente ON pagos (empresa_id, cliente_id, COALESCE(NULLIF(fecha_recepcion, ''), fecha));
)sql"};

}  // namespace
