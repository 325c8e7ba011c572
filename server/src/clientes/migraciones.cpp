// The client file's figures count every record of a client: an index that holds the columns
// they read lets the engine walk a client's history in order without visiting the rows. Void
// records count in no figure, so they are left out of it.
#include "datos/migraciones.hpp"

namespace {

const nube::datos::RegistroDeMigracion m241{241, "expediente: cifras de toda la historia", R"sql(
CREATE INDEX pagos_cifras_por_cliente ON pagos (empresa_id, cliente_id, fecha, id, estado, monto_abonado, abono_inicial,
  cubre_primer_cobro, fecha_recepcion, abono_disposicion_id) WHERE anulado_en IS NULL;
)sql"};

}  // namespace
