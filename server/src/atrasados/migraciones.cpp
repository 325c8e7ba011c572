// The follow-up notes of late clients, and what lets the late list and the reports read
// a large ledger quickly: covering indexes over the calendar records (by date and by
// client), the money received summed per day, form and member (kept by triggers on every
// write of `pagos`, so no procedure has to remember it).
#include "datos/migraciones.hpp"

namespace {

// Folios are numbered within each business, so a follow-up is identified by both columns of the
// key. The index by client ends in `id` so that the latest follow-up of a client is found by
// stepping back from the end, as `leerSeguimiento` does; the one by date serves the question of
// who was attended today. The table has no foreign key, so it does not itself check that the
// client exists. A new kind of follow-up needs this CHECK changed, and the queries that list the
// kinds looked at too.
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

// The first script is for SQLite, the second for PostgreSQL; both must keep the same rules.
// Existing payments are summed before the triggers exist, so none counts twice. An update takes
// the old values out and puts the new ones in: changing 50000 to 30000 subtracts 50000 and one
// payment, then adds 30000 and one. Voiding meets only the old condition, so it just subtracts.
// For marks, if the highest is 7, the next write gives its date 8; a record that changes date
// marks the earlier one, which covers the later weeks too.
const nube::datos::RegistroDeMigracion m221{221, "lecturas de informes", R"sql(
CREATE INDEX pagos_calendario_por_fecha ON pagos (empresa_id, fecha, cliente_id, id, estado, monto_abonado,
  interes_cargado, mora_cargada, saldo_antes, pago_minimo_aplicado, bajo_minimo, abono_inicial, cubre_primer_cobro,
  anulado_en, era_buro) WHERE anulado_en IS NULL AND era_buro = 0;
CREATE INDEX pagos_calendario_por_cliente ON pagos (empresa_id, cliente_id, fecha, id, estado, monto_abonado,
  interes_cargado, mora_cargada, saldo_antes, pago_minimo_aplicado, bajo_minimo, abono_inicial, cubre_primer_cobro,
  anulado_en, era_buro) WHERE anulado_en IS NULL AND era_buro = 0;
CREATE INDEX pagos_recibidos_por_cliente ON pagos (empresa_id, cliente_id, COALESCE(NULLIF(fecha_recepcion, ''), fecha),
  id, monto_abonado) WHERE anulado_en IS NULL AND monto_abonado > 0 AND estado LIKE 'pag%';

CREATE TABLE dinero_recibido (
  empresa_id TEXT NOT NULL,
  dia TEXT NOT NULL,
  forma TEXT NOT NULL,
  usuario TEXT NOT NULL,
  monto INTEGER NOT NULL DEFAULT 0,
  pagos INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (empresa_id, dia, forma, usuario)
);
INSERT INTO dinero_recibido (empresa_id, dia, forma, usuario, monto, pagos)
  SELECT empresa_id, substr(COALESCE(NULLIF(fecha_recepcion, ''), fecha), 1, 10), COALESCE(forma_pago, ''),
         COALESCE(capturado_por, ''), SUM(monto_abonado), COUNT(*)
  FROM pagos WHERE anulado_en IS NULL AND monto_abonado > 0 AND estado LIKE 'pag%' GROUP BY 1, 2, 3, 4;

CREATE TRIGGER dinero_recibido_alta AFTER INSERT ON pagos
WHEN NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.estado LIKE 'pag%'
BEGIN
  INSERT INTO dinero_recibido (empresa_id, dia, forma, usuario, monto, pagos)
  VALUES (NEW.empresa_id, substr(COALESCE(NULLIF(NEW.fecha_recepcion, ''), NEW.fecha), 1, 10),
          COALESCE(NEW.forma_pago, ''), COALESCE(NEW.capturado_por, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, dia, forma, usuario) DO UPDATE SET monto = monto + excluded.monto, pagos = pagos + 1;
END;
CREATE TRIGGER dinero_recibido_baja AFTER DELETE ON pagos
WHEN OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.estado LIKE 'pag%'
BEGIN
  UPDATE dinero_recibido SET monto = monto - OLD.monto_abonado, pagos = pagos - 1
  WHERE empresa_id = OLD.empresa_id AND dia = substr(COALESCE(NULLIF(OLD.fecha_recepcion, ''), OLD.fecha), 1, 10)
    AND forma = COALESCE(OLD.forma_pago, '') AND usuario = COALESCE(OLD.capturado_por, '');
END;
CREATE TRIGGER dinero_recibido_cambio_antes AFTER UPDATE ON pagos
WHEN OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.estado LIKE 'pag%'
BEGIN
  UPDATE dinero_recibido SET monto = monto - OLD.monto_abonado, pagos = pagos - 1
  WHERE empresa_id = OLD.empresa_id AND dia = substr(COALESCE(NULLIF(OLD.fecha_recepcion, ''), OLD.fecha), 1, 10)
    AND forma = COALESCE(OLD.forma_pago, '') AND usuario = COALESCE(OLD.capturado_por, '');
END;
CREATE TRIGGER dinero_recibido_cambio_despues AFTER UPDATE ON pagos
WHEN NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.estado LIKE 'pag%'
BEGIN
  INSERT INTO dinero_recibido (empresa_id, dia, forma, usuario, monto, pagos)
  VALUES (NEW.empresa_id, substr(COALESCE(NULLIF(NEW.fecha_recepcion, ''), NEW.fecha), 1, 10),
          COALESCE(NEW.forma_pago, ''), COALESCE(NEW.capturado_por, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, dia, forma, usuario) DO UPDATE SET monto = monto + excluded.monto, pagos = pagos + 1;
END;

-- A mark per record date, raised past every other mark of the business at each write of a
-- record of that date: the figures of a closed week stay valid while no mark on or before
-- its date moved.
CREATE TABLE informes_marcas (
  empresa_id TEXT NOT NULL,
  fecha TEXT NOT NULL,
  marca INTEGER NOT NULL,
  PRIMARY KEY (empresa_id, fecha)
);
CREATE TRIGGER informes_marcas_alta AFTER INSERT ON pagos BEGIN
  INSERT INTO informes_marcas (empresa_id, fecha, marca) VALUES (NEW.empresa_id, NEW.fecha,
    (SELECT COALESCE(MAX(marca), 0) + 1 FROM informes_marcas WHERE empresa_id = NEW.empresa_id))
  ON CONFLICT (empresa_id, fecha) DO UPDATE SET marca = excluded.marca;
END;
CREATE TRIGGER informes_marcas_baja AFTER DELETE ON pagos BEGIN
  INSERT INTO informes_marcas (empresa_id, fecha, marca) VALUES (OLD.empresa_id, OLD.fecha,
    (SELECT COALESCE(MAX(marca), 0) + 1 FROM informes_marcas WHERE empresa_id = OLD.empresa_id))
  ON CONFLICT (empresa_id, fecha) DO UPDATE SET marca = excluded.marca;
END;
CREATE TRIGGER informes_marcas_cambio AFTER UPDATE ON pagos BEGIN
  INSERT INTO informes_marcas (empresa_id, fecha, marca) VALUES (OLD.empresa_id, MIN(OLD.fecha, NEW.fecha),
    (SELECT COALESCE(MAX(marca), 0) + 1 FROM informes_marcas WHERE empresa_id = OLD.empresa_id))
  ON CONFLICT (empresa_id, fecha) DO UPDATE SET marca = excluded.marca;
END;
)sql",
                                            R"sql(
CREATE INDEX pagos_calendario_por_fecha ON pagos (empresa_id, fecha, cliente_id, id, estado, monto_abonado,
  interes_cargado, mora_cargada, saldo_antes, pago_minimo_aplicado, bajo_minimo, abono_inicial, cubre_primer_cobro,
  anulado_en, era_buro) WHERE anulado_en IS NULL AND era_buro = 0;
CREATE INDEX pagos_calendario_por_cliente ON pagos (empresa_id, cliente_id, fecha, id, estado, monto_abonado,
  interes_cargado, mora_cargada, saldo_antes, pago_minimo_aplicado, bajo_minimo, abono_inicial, cubre_primer_cobro,
  anulado_en, era_buro) WHERE anulado_en IS NULL AND era_buro = 0;
CREATE INDEX pagos_recibidos_por_cliente ON pagos (empresa_id, cliente_id, COALESCE(NULLIF(fecha_recepcion, ''), fecha),
  id, monto_abonado) WHERE anulado_en IS NULL AND monto_abonado > 0 AND estado ILIKE 'pag%';

CREATE TABLE dinero_recibido (
  empresa_id TEXT NOT NULL,
  dia TEXT NOT NULL,
  forma TEXT NOT NULL,
  usuario TEXT NOT NULL,
  monto INTEGER NOT NULL DEFAULT 0,
  pagos INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (empresa_id, dia, forma, usuario)
);
INSERT INTO dinero_recibido (empresa_id, dia, forma, usuario, monto, pagos)
  SELECT empresa_id, substr(COALESCE(NULLIF(fecha_recepcion, ''), fecha), 1, 10), COALESCE(forma_pago, ''),
         COALESCE(capturado_por, ''), SUM(monto_abonado), COUNT(*)
  FROM pagos WHERE anulado_en IS NULL AND monto_abonado > 0 AND estado ILIKE 'pag%' GROUP BY 1, 2, 3, 4;

CREATE FUNCTION dinero_recibido_suma() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO dinero_recibido (empresa_id, dia, forma, usuario, monto, pagos)
  VALUES (NEW.empresa_id, substr(COALESCE(NULLIF(NEW.fecha_recepcion, ''), NEW.fecha), 1, 10),
          COALESCE(NEW.forma_pago, ''), COALESCE(NEW.capturado_por, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, dia, forma, usuario) DO UPDATE
    SET monto = dinero_recibido.monto + excluded.monto, pagos = dinero_recibido.pagos + 1;
  RETURN NULL;
END $$;
CREATE FUNCTION dinero_recibido_resta() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE dinero_recibido SET monto = monto - OLD.monto_abonado, pagos = pagos - 1
  WHERE empresa_id = OLD.empresa_id AND dia = substr(COALESCE(NULLIF(OLD.fecha_recepcion, ''), OLD.fecha), 1, 10)
    AND forma = COALESCE(OLD.forma_pago, '') AND usuario = COALESCE(OLD.capturado_por, '');
  RETURN NULL;
END $$;

CREATE TRIGGER dinero_recibido_alta AFTER INSERT ON pagos FOR EACH ROW
WHEN (NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.estado ILIKE 'pag%')
EXECUTE FUNCTION dinero_recibido_suma();
CREATE TRIGGER dinero_recibido_baja AFTER DELETE ON pagos FOR EACH ROW
WHEN (OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.estado ILIKE 'pag%')
EXECUTE FUNCTION dinero_recibido_resta();
CREATE TRIGGER dinero_recibido_cambio_antes AFTER UPDATE ON pagos FOR EACH ROW
WHEN (OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.estado ILIKE 'pag%')
EXECUTE FUNCTION dinero_recibido_resta();
CREATE TRIGGER dinero_recibido_cambio_despues AFTER UPDATE ON pagos FOR EACH ROW
WHEN (NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.estado ILIKE 'pag%')
EXECUTE FUNCTION dinero_recibido_suma();

-- A mark per record date, raised past every other mark of the business at each write of a
-- record of that date: the figures of a closed week stay valid while no mark on or before
-- its date moved.
CREATE TABLE informes_marcas (
  empresa_id TEXT NOT NULL,
  fecha TEXT NOT NULL,
  marca INTEGER NOT NULL,
  PRIMARY KEY (empresa_id, fecha)
);
CREATE FUNCTION informes_marcas_mover() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  empresa TEXT;
  dia TEXT;
BEGIN
  IF TG_OP = 'INSERT' THEN
    empresa := NEW.empresa_id; dia := NEW.fecha;
  ELSIF TG_OP = 'DELETE' THEN
    empresa := OLD.empresa_id; dia := OLD.fecha;
  ELSE
    empresa := OLD.empresa_id; dia := LEAST(OLD.fecha, NEW.fecha);
  END IF;
  INSERT INTO informes_marcas (empresa_id, fecha, marca) VALUES (empresa, dia,
    (SELECT COALESCE(MAX(m.marca), 0) + 1 FROM informes_marcas m WHERE m.empresa_id = empresa))
  ON CONFLICT (empresa_id, fecha) DO UPDATE SET marca = excluded.marca;
  RETURN NULL;
END $$;
CREATE TRIGGER informes_marcas_alta AFTER INSERT ON pagos FOR EACH ROW EXECUTE FUNCTION informes_marcas_mover();
CREATE TRIGGER informes_marcas_baja AFTER DELETE ON pagos FOR EACH ROW EXECUTE FUNCTION informes_marcas_mover();
CREATE TRIGGER informes_marcas_cambio AFTER UPDATE ON pagos FOR EACH ROW EXECUTE FUNCTION informes_marcas_mover();
)sql"};


// A cash cut stamps its records (corte_id) and nothing the reports count: the update triggers
// fire only when a column they read changes (every column but corte_id), so closing a shift of 2,000 payments does not
// rewrite the day totals and marks 2,000 times.
const nube::datos::RegistroDeMigracion m222{222, "informes: disparadores solo por lo que cuentan", R"sql(
DROP TRIGGER dinero_recibido_cambio_antes;
DROP TRIGGER dinero_recibido_cambio_despues;
DROP TRIGGER informes_marcas_cambio;
CREATE TRIGGER dinero_recibido_cambio_antes AFTER UPDATE OF fecha, fecha_recepcion, estado, monto_abonado, anulado_en, forma_pago, capturado_por, empresa_id ON pagos
WHEN OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.estado LIKE 'pag%'
BEGIN
  UPDATE dinero_recibido SET monto = monto - OLD.monto_abonado, pagos = pagos - 1
  WHERE empresa_id = OLD.empresa_id AND dia = substr(COALESCE(NULLIF(OLD.fecha_recepcion, ''), OLD.fecha), 1, 10)
    AND forma = COALESCE(OLD.forma_pago, '') AND usuario = COALESCE(OLD.capturado_por, '');
END;
CREATE TRIGGER dinero_recibido_cambio_despues AFTER UPDATE OF fecha, fecha_recepcion, estado, monto_abonado, anulado_en, forma_pago, capturado_por, empresa_id ON pagos
WHEN NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.estado LIKE 'pag%'
BEGIN
  INSERT INTO dinero_recibido (empresa_id, dia, forma, usuario, monto, pagos)
  VALUES (NEW.empresa_id, substr(COALESCE(NULLIF(NEW.fecha_recepcion, ''), NEW.fecha), 1, 10),
          COALESCE(NEW.forma_pago, ''), COALESCE(NEW.capturado_por, ''), NEW.monto_abonado, 1)
  ON CONFLICT (empresa_id, dia, forma, usuario) DO UPDATE SET monto = monto + excluded.monto, pagos = pagos + 1;
END;
CREATE TRIGGER informes_marcas_cambio AFTER UPDATE OF empresa_id, id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, interes_cargado, mora_cargada,
    bajo_minimo, abono_inicial, cubre_primer_cobro, abono_disposicion_id, legado, era_buro, capturado_por, capturado_en,
    corregido_en, corregido_por, motivo_correccion, anulado_en, anulado_por, motivo_anulacion, forma_pago,
    pago_minimo_aplicado, origen, cargos, saldo_antes, saldo_despues, registrado_en, fecha_orden, secuencia ON pagos BEGIN
  INSERT INTO informes_marcas (empresa_id, fecha, marca) VALUES (OLD.empresa_id, MIN(OLD.fecha, NEW.fecha),
    (SELECT COALESCE(MAX(marca), 0) + 1 FROM informes_marcas WHERE empresa_id = OLD.empresa_id))
  ON CONFLICT (empresa_id, fecha) DO UPDATE SET marca = excluded.marca;
END;
)sql",
                                            R"sql(
DROP TRIGGER dinero_recibido_cambio_antes ON pagos;
DROP TRIGGER dinero_recibido_cambio_despues ON pagos;
DROP TRIGGER informes_marcas_cambio ON pagos;
CREATE TRIGGER dinero_recibido_cambio_antes AFTER UPDATE OF fecha, fecha_recepcion, estado, monto_abonado, anulado_en, forma_pago, capturado_por, empresa_id ON pagos
FOR EACH ROW WHEN (OLD.anulado_en IS NULL AND OLD.monto_abonado > 0 AND OLD.estado ILIKE 'pag%')
EXECUTE FUNCTION dinero_recibido_resta();
CREATE TRIGGER dinero_recibido_cambio_despues AFTER UPDATE OF fecha, fecha_recepcion, estado, monto_abonado, anulado_en, forma_pago, capturado_por, empresa_id ON pagos
FOR EACH ROW WHEN (NEW.anulado_en IS NULL AND NEW.monto_abonado > 0 AND NEW.estado ILIKE 'pag%')
EXECUTE FUNCTION dinero_recibido_suma();
CREATE TRIGGER informes_marcas_cambio AFTER UPDATE OF empresa_id, id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, interes_cargado, mora_cargada,
    bajo_minimo, abono_inicial, cubre_primer_cobro, abono_disposicion_id, legado, era_buro, capturado_por, capturado_en,
    corregido_en, corregido_por, motivo_correccion, anulado_en, anulado_por, motivo_anulacion, forma_pago,
    pago_minimo_aplicado, origen, cargos, saldo_antes, saldo_despues, registrado_en, fecha_orden, secuencia ON pagos
FOR EACH ROW EXECUTE FUNCTION informes_marcas_mover();
)sql"};

// On a server engine writers of different accounts of one business run side by side: two
// of them could take the same next mark from their own snapshots, and a week's figures
// cached between their commits would then look current. One writer at a time per business
// raises the marks (the lock lasts until its commit). SQLite writes one at a time already.
const nube::datos::RegistroDeMigracion m223{223, "informes: marcas de un negocio una escritura a la vez", R"sql(
SELECT 1;
)sql",
                                            R"sql(
CREATE OR REPLACE FUNCTION informes_marcas_mover() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  empresa TEXT;
  dia TEXT;
BEGIN
  IF TG_OP = 'INSERT' THEN
    empresa := NEW.empresa_id; dia := NEW.fecha;
  ELSIF TG_OP = 'DELETE' THEN
    empresa := OLD.empresa_id; dia := OLD.fecha;
  ELSE
    empresa := OLD.empresa_id; dia := LEAST(OLD.fecha, NEW.fecha);
  END IF;
  PERFORM pg_advisory_xact_lock(hashtextextended('informes_marcas:' || empresa, 0));
  INSERT INTO informes_marcas (empresa_id, fecha, marca) VALUES (empresa, dia,
    (SELECT COALESCE(MAX(m.marca), 0) + 1 FROM informes_marcas m WHERE m.empresa_id = empresa))
  ON CONFLICT (empresa_id, fecha) DO UPDATE SET marca = excluded.marca;
  RETURN NULL;
END $$;
)sql"};

}  // namespace
