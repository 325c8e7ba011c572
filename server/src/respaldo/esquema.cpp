// A restore writes tens of thousands of records at once. The three insert triggers of `pagos`
// that keep the money received per day, the reports' date marks and the collections per day
// cost two thirds of each record's write; while a business is being restored they stand
// aside for that business's rows, and the restore rebuilds the three tables once from the
// records it wrote (respaldo/derivadas.cpp), to the same rows the triggers would have left.
//
// The business being restored is named inside the restore's own transaction, so no other
// writer ever sees it and a restore that stops halfway leaves nothing behind: in SQLite a
// row of `restauraciones_en_curso`, in PostgreSQL the transaction-local setting
// `tandara.restaurando` (a trigger condition there cannot read a table).
#include "datos/migraciones.hpp"

namespace respaldo {
namespace {

const nube::datos::RegistroDeMigracion m250{250, "respaldo: disparadores de alta de pagos al restaurar", R"sql(
CREATE TABLE restauraciones_en_curso (
  empresa_id TEXT NOT NULL PRIMARY KEY
);

DROP TRIGGER dinero_recibido_alta;
CREATE TRIGGER dinero_recibido_alta AFTER INSERT ON pagos
WHEN NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.estado LIKE 'pag%'
  AND NOT EXISTS (SELECT 1 FROM restauraciones_en_curso r WHERE r.empresa_id = NEW.empresa_id)
BEGIN
  INSERT INTO dinero_recibido (empresa_id, dia, forma, usuario, monto, pagos)
  VALUES (NEW.empresa_id, substr(COALESCE(NULLIF(NEW.fecha_recepcion, ''), NEW.fecha), 1, 10),
          COALESCE(NEW.forma_pago, ''), COALESCE(NEW.capturado_por, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, dia, forma, usuario) DO UPDATE SET monto = monto + excluded.monto, pagos = pagos + 1;
END;

DROP TRIGGER informes_marcas_alta;
CREATE TRIGGER informes_marcas_alta AFTER INSERT ON pagos
WHEN NOT EXISTS (SELECT 1 FROM restauraciones_en_curso r WHERE r.empresa_id = NEW.empresa_id)
BEGIN
  INSERT INTO informes_marcas (empresa_id, fecha, marca) VALUES (NEW.empresa_id, NEW.fecha,
    (SELECT COALESCE(MAX(marca), 0) + 1 FROM informes_marcas WHERE empresa_id = NEW.empresa_id))
  ON CONFLICT (empresa_id, fecha) DO UPDATE SET marca = excluded.marca;
END;

DROP TRIGGER cobros_por_dia_alta;
CREATE TRIGGER cobros_por_dia_alta AFTER INSERT ON pagos
WHEN NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.fecha_recepcion IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM restauraciones_en_curso r WHERE r.empresa_id = NEW.empresa_id)
BEGIN
  INSERT INTO cobros_por_dia (empresa_id, fecha, estado, forma, monto, registros)
  VALUES (NEW.empresa_id, NEW.fecha_recepcion, NEW.estado, COALESCE(NEW.forma_pago, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, fecha, estado, forma) DO UPDATE SET monto = monto + excluded.monto, registros = registros + 1;
END;
)sql",
                                            R"sql(
DROP TRIGGER dinero_recibido_alta ON pagos;
CREATE TRIGGER dinero_recibido_alta AFTER INSERT ON pagos FOR EACH ROW
WHEN (NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.estado ILIKE 'pag%'
      AND current_setting('tandara.restaurando', true) IS DISTINCT FROM NEW.empresa_id)
EXECUTE FUNCTION dinero_recibido_suma();

DROP TRIGGER informes_marcas_alta ON pagos;
CREATE TRIGGER informes_marcas_alta AFTER INSERT ON pagos FOR EACH ROW
WHEN (current_setting('tandara.restaurando', true) IS DISTINCT FROM NEW.empresa_id)
EXECUTE FUNCTION informes_marcas_mover();

DROP TRIGGER cobros_por_dia_alta ON pagos;
CREATE TRIGGER cobros_por_dia_alta AFTER INSERT ON pagos FOR EACH ROW
WHEN (NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.fecha_recepcion IS NOT NULL
      AND current_setting('tandara.restaurando', true) IS DISTINCT FROM NEW.empresa_id)
EXECUTE FUNCTION cobros_por_dia_suma();
)sql"};

}  // namespace
}  // namespace respaldo
