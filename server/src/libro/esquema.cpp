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

}  // namespace
}  // namespace libro
