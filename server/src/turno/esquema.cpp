// The cash cuts and what finds a member's open shift and a period's money fast. A cut
// holds its rows through pagos.corte_id and caja_movimientos.corte_id; the triggers mark
// a cut as changed afterwards when one of its records changes amount, state, payment form
// or voiding, or one of its cash rows is voided, whichever procedure does it.
#include "datos/migraciones.hpp"

namespace turno {
namespace {

const nube::datos::RegistroDeMigracion m200{200, "turno: cortes de caja", R"sql(
CREATE TABLE cortes_turno (
  empresa_id TEXT NOT NULL,
  id INTEGER NOT NULL,
  usuario TEXT NOT NULL,
  user_id TEXT,
  fecha TEXT NOT NULL,
  desde TEXT,
  hora_cierre TEXT NOT NULL,
  cobrado_total INTEGER NOT NULL DEFAULT 0,
  clientes_cobrados INTEGER NOT NULL DEFAULT 0,
  clientes_falta INTEGER NOT NULL DEFAULT 0,
  por_forma TEXT NOT NULL DEFAULT '[]',
  diferencia_total INTEGER NOT NULL DEFAULT 0,
  razon TEXT,
  cambios_posteriores INTEGER NOT NULL DEFAULT 0,
  detalle TEXT NOT NULL DEFAULT '[]',
  PRIMARY KEY (empresa_id, id)
);
CREATE INDEX cortes_por_fecha ON cortes_turno (empresa_id, fecha, hora_cierre);
CREATE INDEX cortes_por_usuario ON cortes_turno (empresa_id, usuario, hora_cierre);

CREATE INDEX pagos_turno_abierto ON pagos (empresa_id, capturado_por) WHERE corte_id IS NULL;
CREATE INDEX caja_turno_abierto ON caja_movimientos (empresa_id, usuario) WHERE corte_id IS NULL;

CREATE TRIGGER pagos_cambian_su_corte
AFTER UPDATE OF monto_abonado, estado, forma_pago, anulado_en ON pagos
WHEN OLD.corte_id IS NOT NULL
  AND (OLD.monto_abonado IS NOT NEW.monto_abonado OR OLD.estado IS NOT NEW.estado
       OR OLD.forma_pago IS NOT NEW.forma_pago OR OLD.anulado_en IS NOT NEW.anulado_en)
BEGIN
  UPDATE cortes_turno SET cambios_posteriores = 1 WHERE empresa_id = OLD.empresa_id AND id = OLD.corte_id;
END;

CREATE TRIGGER caja_anulada_en_su_corte
AFTER UPDATE OF anulado ON caja_movimientos
WHEN OLD.corte_id IS NOT NULL AND OLD.anulado = 0 AND NEW.anulado <> 0
BEGIN
  UPDATE cortes_turno SET cambios_posteriores = 1 WHERE empresa_id = OLD.empresa_id AND id = OLD.corte_id;
END;
)sql"};

// The finance summary reads a range of days: collections by reception date (the index
// holds every column the sums need), cash rows by instant and credits by date.
const nube::datos::RegistroDeMigracion m201{201, "caja: índices de finanzas", R"sql(
CREATE INDEX pagos_finanzas ON pagos (empresa_id, fecha_recepcion, anulado_en, estado, forma_pago, monto_abonado);
CREATE INDEX caja_por_fecha ON caja_movimientos (empresa_id, fecha);
CREATE INDEX disposiciones_por_fecha ON disposiciones (empresa_id, fecha);
CREATE INDEX disposiciones_por_cancelacion ON disposiciones (empresa_id, cancelada_en) WHERE cancelada_en IS NOT NULL;
CREATE INDEX clientes_por_estado ON clientes (empresa_id, estado_credito);
)sql"};

}  // namespace
}  // namespace turno
