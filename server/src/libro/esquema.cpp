// The ledger's tables: clients, credits, payment and miss records with their spread over
// credits, account movements, cash rows of the operations, period closes and discarded
// offline captures. Money columns hold integer cents; percent values hundredths.
#include "datos/migraciones.hpp"

namespace libro {
namespace {

const nube::datos::RegistroDeMigracion m100{100, "libro: clientes, créditos, pagos y movimientos",
#include "libro/esquema.sql.inc"
};

const nube::datos::RegistroDeMigracion m101{101, "libro: numeración por empresa", R"sql(
CREATE TABLE IF NOT EXISTS secuencias (
  empresa_id TEXT NOT NULL,
  tabla TEXT NOT NULL,
  siguiente INTEGER NOT NULL,
  PRIMARY KEY (empresa_id, tabla)
);
)sql"};

// The place of a client's records in the ledger: a collection finds the last stored event
// and the latest record per credit without reading the client's whole history.
const nube::datos::RegistroDeMigracion m102{102, "libro: registros por lugar en el libro", R"sql(
CREATE INDEX IF NOT EXISTS pagos_por_cliente_y_lugar ON pagos (empresa_id, cliente_id, fecha_orden, secuencia);
)sql"};

}  // namespace
}  // namespace libro
