// The cash cuts and what finds a member's open shift and a period's money fast. A cut
// holds its rows through pagos.corte_id and caja_movimientos.corte_id; the triggers mark
// a cut as changed afterwards when one of its records changes amount, state, payment form
// or voiding, or one of its cash rows is voided, whichever procedure does it.
#include "datos/migraciones.hpp"

#include <string>

namespace turno {
namespace {

// Common SQL that opens migration 200 for both engines, so it has to stay valid in each; the
// triggers, whose syntax differs, are appended below. Cut ids are unique only within a business,
// hence the two-part key. The INTEGER totals hold cents, while por_forma and detalle hold JSON
// text whose amounts have passed through deCentavos. The two partial indexes cover just the rows
// with corte_id NULL, the condition cargarTurno repeats in its queries: a row leaves the index
// when a cut stamps it, so closed shifts do not make it grow. A query without that condition
// cannot use them.
const char* const kCortes = R"sql(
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

)sql";

// Two texts follow the name, SQLite's and then PostgreSQL's, and a change to one trigger must be
// made in both. IS NOT and IS DISTINCT FROM compare nulls as values: voiding takes anulado_en from
// NULL to an instant, and with <> that test would be NULL and the cut would stay unmarked.
// Correcting a payment in cut 7 from 20000 to 15000 sets the flag on cut 7; writing 20000 again
// does not. corte_id is absent from the column lists, so the stamping done by turno_cerrar does
// not fire them. The plpgsql function returns NULL because an AFTER row trigger's result is
// ignored.
const nube::datos::RegistroDeMigracion m200{200, "turno: cortes de caja", std::string(kCortes) + R"sql(CREATE TRIGGER pagos_cambian_su_corte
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
)sql",
                                            std::string(kCortes) + R"sql(
CREATE FUNCTION marcar_corte_cambiado() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE cortes_turno SET cambios_posteriores = 1 WHERE empresa_id = OLD.empresa_id AND id = OLD.corte_id;
  RETURN NULL;
END $$;

CREATE TRIGGER pagos_cambian_su_corte
AFTER UPDATE OF monto_abonado, estado, forma_pago, anulado_en ON pagos FOR EACH ROW
WHEN (OLD.corte_id IS NOT NULL
  AND (OLD.monto_abonado IS DISTINCT FROM NEW.monto_abonado OR OLD.estado IS DISTINCT FROM NEW.estado
       OR OLD.forma_pago IS DISTINCT FROM NEW.forma_pago OR OLD.anulado_en IS DISTINCT FROM NEW.anulado_en))
EXECUTE FUNCTION marcar_corte_cambiado();

CREATE TRIGGER caja_anulada_en_su_corte
AFTER UPDATE OF anulado ON caja_movimientos FOR EACH ROW
WHEN (OLD.corte_id IS NOT NULL AND OLD.anulado = 0 AND NEW.anulado <> 0)
EXECUTE FUNCTION marcar_corte_cambiado();
)sql"};

// The finance summary reads a range of days. Collections are kept summed per reception
// day, state and payment form by triggers on every write of a record, so a year of a large
// business is a few hundred rows instead of every payment; cash rows are read by instant
// and credits by date. Which states are payments is the core's rule, applied when read.
const char* const kCobrosPorDia = R"sql(
CREATE TABLE cobros_por_dia (
  empresa_id TEXT NOT NULL,
  fecha TEXT NOT NULL,
  estado TEXT NOT NULL,
  forma TEXT NOT NULL,          -- '' for a record without a payment form
  monto INTEGER NOT NULL DEFAULT 0,
  registros INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (empresa_id, fecha, estado, forma)
) WITHOUT ROWID;

INSERT INTO cobros_por_dia (empresa_id, fecha, estado, forma, monto, registros)
SELECT empresa_id, fecha_recepcion, estado, COALESCE(forma_pago, ''), SUM(monto_abonado), COUNT(*) FROM pagos
WHERE anulado_en IS NULL AND monto_abonado > 0 AND fecha_recepcion IS NOT NULL
GROUP BY empresa_id, fecha_recepcion, estado, COALESCE(forma_pago, '');

)sql";
// Last part of both texts of migration 201, written once because a plain CREATE INDEX reads the
// same in the two engines. Each index starts with empresa_id, so it helps a query that fixes the
// business and then narrows by date or state. The index on cancelada_en leaves out rows with no
// cancellation and so stays small; a query can use it when its own condition rules out nulls, as a
// date range on cancelada_en does.
const char* const kIndicesDeFinanzas = R"sql(CREATE INDEX caja_por_fecha ON caja_movimientos (empresa_id, fecha);
CREATE INDEX disposiciones_por_fecha ON disposiciones (empresa_id, fecha);
CREATE INDEX disposiciones_por_cancelacion ON disposiciones (empresa_id, cancelada_en) WHERE cancelada_en IS NOT NULL;
CREATE INDEX clientes_por_estado ON clientes (empresa_id, estado_credito);
)sql";

// Order matters: the table is created and filled from the existing payments before its triggers
// exist, so nothing is counted twice. An update takes the old row out and puts the new one in:
// 20000 corrected to 15000 on the same key gives -20000 and +15000, with registros unchanged, and
// a change of form moves the money between two rows. Voiding runs just the first half, since
// NEW.anulado_en is set. The same three conditions guard the fill and every trigger; changing them
// in one place would make the sums drift. An emptied key stays as a row of zeros.
const nube::datos::RegistroDeMigracion m201{201, "caja: cobros por día e índices de finanzas",
                                            std::string(kCobrosPorDia) + R"sql(CREATE TRIGGER cobros_por_dia_alta AFTER INSERT ON pagos
WHEN NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.fecha_recepcion IS NOT NULL
BEGIN
  INSERT INTO cobros_por_dia (empresa_id, fecha, estado, forma, monto, registros)
  VALUES (NEW.empresa_id, NEW.fecha_recepcion, NEW.estado, COALESCE(NEW.forma_pago, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, fecha, estado, forma) DO UPDATE SET monto = monto + excluded.monto, registros = registros + 1;
END;

CREATE TRIGGER cobros_por_dia_quita AFTER UPDATE OF monto_abonado, estado, forma_pago, anulado_en, fecha_recepcion ON pagos
WHEN OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.fecha_recepcion IS NOT NULL
BEGIN
  UPDATE cobros_por_dia SET monto = monto - OLD.monto_abonado, registros = registros - 1
  WHERE empresa_id = OLD.empresa_id AND fecha = OLD.fecha_recepcion AND estado = OLD.estado
    AND forma = COALESCE(OLD.forma_pago, '');
END;

CREATE TRIGGER cobros_por_dia_pone AFTER UPDATE OF monto_abonado, estado, forma_pago, anulado_en, fecha_recepcion ON pagos
WHEN NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.fecha_recepcion IS NOT NULL
BEGIN
  INSERT INTO cobros_por_dia (empresa_id, fecha, estado, forma, monto, registros)
  VALUES (NEW.empresa_id, NEW.fecha_recepcion, NEW.estado, COALESCE(NEW.forma_pago, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, fecha, estado, forma) DO UPDATE SET monto = monto + excluded.monto, registros = registros + 1;
END;

CREATE TRIGGER cobros_por_dia_baja AFTER DELETE ON pagos
WHEN OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.fecha_recepcion IS NOT NULL
BEGIN
  UPDATE cobros_por_dia SET monto = monto - OLD.monto_abonado, registros = registros - 1
  WHERE empresa_id = OLD.empresa_id AND fecha = OLD.fecha_recepcion AND estado = OLD.estado
    AND forma = COALESCE(OLD.forma_pago, '');
END;

)sql" + kIndicesDeFinanzas,
                                            std::string(kCobrosPorDia) + R"sql(
CREATE FUNCTION cobros_por_dia_suma() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO cobros_por_dia (empresa_id, fecha, estado, forma, monto, registros)
  VALUES (NEW.empresa_id, NEW.fecha_recepcion, NEW.estado, COALESCE(NEW.forma_pago, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, fecha, estado, forma) DO UPDATE
    SET monto = cobros_por_dia.monto + excluded.monto, registros = cobros_por_dia.registros + 1;
  RETURN NULL;
END $$;
CREATE FUNCTION cobros_por_dia_resta() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE cobros_por_dia SET monto = monto - OLD.monto_abonado, registros = registros - 1
  WHERE empresa_id = OLD.empresa_id AND fecha = OLD.fecha_recepcion AND estado = OLD.estado
    AND forma = COALESCE(OLD.forma_pago, '');
  RETURN NULL;
END $$;

CREATE TRIGGER cobros_por_dia_alta AFTER INSERT ON pagos FOR EACH ROW
WHEN (NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.fecha_recepcion IS NOT NULL)
EXECUTE FUNCTION cobros_por_dia_suma();
-- PostgreSQL runs same-event triggers in name order: the old row leaves before the new one comes.
CREATE TRIGGER cobros_por_dia_cambio_1_quita AFTER UPDATE OF monto_abonado, estado, forma_pago, anulado_en, fecha_recepcion
ON pagos FOR EACH ROW
WHEN (OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.fecha_recepcion IS NOT NULL)
EXECUTE FUNCTION cobros_por_dia_resta();
CREATE TRIGGER cobros_por_dia_cambio_2_pone AFTER UPDATE OF monto_abonado, estado, forma_pago, anulado_en, fecha_recepcion
ON pagos FOR EACH ROW
WHEN (NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.fecha_recepcion IS NOT NULL)
EXECUTE FUNCTION cobros_por_dia_suma();
CREATE TRIGGER cobros_por_dia_baja AFTER DELETE ON pagos FOR EACH ROW
WHEN (OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.fecha_recepcion IS NOT NULL)
EXECUTE FUNCTION cobros_por_dia_resta();
)sql" + kIndicesDeFinanzas};

}  // namespace
}  // namespace turno
