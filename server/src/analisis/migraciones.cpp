// The joint payment history reads every record of a range for thousands of clients: an index
// that holds every column it needs lets the engine read the range without visiting the rows,
// and the few delivery payments apart from the instalments are found without reading the rest.
#include "datos/migraciones.hpp"

namespace {

const nube::datos::RegistroDeMigracion m240{240, "historial: registros del rango por fecha", R"sql(
CREATE INDEX pagos_historial_por_fecha ON pagos (empresa_id, fecha, cliente_id, id, estado, monto_abonado,
  bajo_minimo, legado, abono_inicial, cubre_primer_cobro, fecha_recepcion, capturado_por, corregido_en, anulado_en)
  WHERE anulado_en IS NULL;
CREATE INDEX pagos_entregas_por_fecha ON pagos (empresa_id, fecha) WHERE anulado_en IS NULL AND abono_inicial = 1
  AND cubre_primer_cobro = 0;
)sql"};

}  // namespace
