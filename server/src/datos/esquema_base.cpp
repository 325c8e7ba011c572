// The foundation's schema: accounts and sessions (never exposed through /rest/v1),
// businesses, members, invitations, devices, the activity log, stored answers of
// idempotent procedures, stored objects and sent mail. Money is integer cents; time
// stamps are ISO texts in UTC; JSON columns hold JSON text.
#include "datos/migraciones.hpp"

#include <string>

namespace {

using nube::datos::RegistroDeMigracion;

const char* const kCuentas = R"sql(
CREATE TABLE cuentas (
  id TEXT PRIMARY KEY,
  correo TEXT NOT NULL UNIQUE,
  tipo TEXT NOT NULL CHECK (tipo IN ('correo', 'codigo')),
  clave_hash TEXT,
  correo_confirmado_en TEXT,
  nombre TEXT,
  ultimo_ingreso_en TEXT,
  creado_en TEXT NOT NULL,
  actualizado_en TEXT NOT NULL
);
CREATE TABLE sesiones (
  id TEXT PRIMARY KEY,
  cuenta_id TEXT NOT NULL REFERENCES cuentas(id),
  metodo TEXT NOT NULL CHECK (metodo IN ('password', 'otp', 'recovery')),
  creado_en TEXT NOT NULL,
  renovado_en TEXT NOT NULL,
  ip TEXT,
  agente TEXT,
  terminado_en TEXT
);
CREATE INDEX sesiones_por_cuenta ON sesiones (cuenta_id);
CREATE TABLE tokens_renovacion (
  id INTEGER PRIMARY KEY,
  sesion_id TEXT NOT NULL REFERENCES sesiones(id),
  token_hash TEXT NOT NULL UNIQUE,
  padre_id INTEGER REFERENCES tokens_renovacion(id),
  usado_en TEXT,
  creado_en TEXT NOT NULL
);
CREATE INDEX tokens_por_sesion ON tokens_renovacion (sesion_id);
CREATE TABLE codigos_un_uso (
  id INTEGER PRIMARY KEY,
  cuenta_id TEXT NOT NULL REFERENCES cuentas(id),
  tipo TEXT NOT NULL CHECK (tipo IN ('correo', 'recuperacion')),
  token_hash TEXT NOT NULL,
  intentos INTEGER NOT NULL DEFAULT 0,
  creado_en TEXT NOT NULL,
  vence_en TEXT NOT NULL,
  usado_en TEXT
);
CREATE INDEX codigos_por_cuenta ON codigos_un_uso (cuenta_id, tipo);
CREATE INDEX codigos_por_hash ON codigos_un_uso (token_hash);
)sql";

// On PostgreSQL the first migration also brings what datos/dialecto.hpp writes: the numbers
// of a JSON array bound as one parameter, as rows.
const RegistroDeMigracion m001{1, "cuentas y sesiones", kCuentas, std::string(kCuentas) + R"sql(
CREATE FUNCTION enteros_de(lista json) RETURNS TABLE (value BIGINT) LANGUAGE sql IMMUTABLE AS
  $$ SELECT CAST(e AS BIGINT) FROM json_array_elements_text(lista) AS e $$;
)sql"};

const RegistroDeMigracion m002{2, "empresas y miembros", R"sql(
CREATE TABLE empresas (
  id TEXT PRIMARY KEY,
  codigo TEXT NOT NULL UNIQUE,
  nombre TEXT NOT NULL,
  negocio_nombre TEXT,
  negocio_telefono TEXT,
  negocio_direccion TEXT,
  negocio_eslogan TEXT,
  negocio_logo_url TEXT,
  dia_cobro INTEGER NOT NULL DEFAULT 6 CHECK (dia_cobro BETWEEN 0 AND 6),
  periodo_inicio INTEGER NOT NULL DEFAULT 4 CHECK (periodo_inicio BETWEEN 0 AND 6),
  periodo_inicio_anterior INTEGER,
  periodo_cambio_desde TEXT,
  cierre_hora TEXT NOT NULL DEFAULT '21:00',
  cierre_hora_anterior TEXT,
  formas_pago TEXT NOT NULL DEFAULT '["Efectivo"]',
  pago_sugerido INTEGER NOT NULL DEFAULT 25000,
  codigo_pais TEXT NOT NULL DEFAULT '52',
  zona_horaria TEXT NOT NULL,
  moneda TEXT NOT NULL DEFAULT 'MXN',
  credito_pequeno_hasta INTEGER,
  tipos_gasto TEXT NOT NULL DEFAULT '[]',
  estado TEXT NOT NULL DEFAULT 'activa' CHECK (estado IN ('activa', 'suspendida')),
  es_demo INTEGER NOT NULL DEFAULT 0,
  dueno_cuenta_id TEXT REFERENCES cuentas(id),
  creado_en TEXT NOT NULL,
  actualizado_en TEXT NOT NULL
);
CREATE TABLE empresa_periodos (
  empresa_id TEXT NOT NULL REFERENCES empresas(id),
  desde TEXT NOT NULL,
  periodo_inicio INTEGER NOT NULL,
  cierre_hora TEXT NOT NULL,
  PRIMARY KEY (empresa_id, desde)
);
CREATE TABLE miembros (
  id INTEGER PRIMARY KEY,
  empresa_id TEXT NOT NULL REFERENCES empresas(id),
  user_id TEXT NOT NULL REFERENCES cuentas(id),
  usuario TEXT NOT NULL,
  nombre_completo TEXT,
  rol TEXT NOT NULL CHECK (rol IN ('administrador', 'cajero')),
  estado TEXT NOT NULL DEFAULT 'activo' CHECK (estado IN ('activo', 'inactivo')),
  permisos TEXT,
  ultimo_acceso TEXT,
  creado_por TEXT,
  creado_en TEXT NOT NULL,
  actualizado_en TEXT NOT NULL,
  UNIQUE (empresa_id, user_id)
);
CREATE UNIQUE INDEX miembros_usuario_unico ON miembros (empresa_id, lower(usuario));
CREATE INDEX miembros_por_usuario ON miembros (user_id);
CREATE TABLE invitaciones (
  id INTEGER PRIMARY KEY,
  empresa_id TEXT NOT NULL REFERENCES empresas(id),
  codigo TEXT NOT NULL,
  rol TEXT NOT NULL CHECK (rol IN ('administrador', 'cajero')),
  creado_por TEXT,
  creado_en TEXT NOT NULL,
  vence_en TEXT NOT NULL,
  usado_en TEXT,
  usado_por TEXT,
  revocado_en TEXT,
  revocado_por TEXT
);
CREATE INDEX invitaciones_por_codigo ON invitaciones (codigo);
CREATE INDEX invitaciones_por_empresa ON invitaciones (empresa_id);
CREATE TABLE equipos_miembro (
  empresa_id TEXT NOT NULL REFERENCES empresas(id),
  user_id TEXT NOT NULL REFERENCES cuentas(id),
  equipo_id TEXT NOT NULL,
  plataforma TEXT,
  nombre TEXT,
  version TEXT,
  build INTEGER,
  reportada_en TEXT,
  visto_en TEXT NOT NULL,
  PRIMARY KEY (empresa_id, user_id, equipo_id)
);
)sql"};

const char* const kBitacora = R"sql(
CREATE TABLE auditoria (
  id INTEGER PRIMARY KEY,
  empresa_id TEXT NOT NULL REFERENCES empresas(id),
  entidad TEXT NOT NULL,
  entidad_id,
  accion TEXT NOT NULL,
  cliente_id INTEGER,
  usuario TEXT,
  user_id TEXT,
  equipo TEXT,
  datos_antes TEXT,
  datos_despues TEXT,
  detalle TEXT,
  creado_en TEXT NOT NULL
);
CREATE INDEX auditoria_por_empresa ON auditoria (empresa_id, id);
CREATE TABLE solicitudes (
  empresa_id TEXT NOT NULL,
  id TEXT NOT NULL,
  procedimiento TEXT NOT NULL,
  user_id TEXT,
  huella TEXT NOT NULL,
  resultado TEXT NOT NULL,
  creado_en TEXT NOT NULL,
  PRIMARY KEY (empresa_id, id)
);
)sql";

// The entity id holds a number or a text: SQLite keeps either in an untyped column,
// PostgreSQL keeps it as text (the table layer gives a number back as a number).
std::string bitacoraPostgres() {
  std::string t = kBitacora;
  const std::string libre = "  entidad_id,\n";
  t.replace(t.find(libre), libre.size(), "  entidad_id TEXT,\n");
  return t;
}

const RegistroDeMigracion m003{3, "bitácora y solicitudes", kBitacora, bitacoraPostgres()};

const RegistroDeMigracion m004{4, "objetos y correos", R"sql(
CREATE TABLE objetos (
  id TEXT PRIMARY KEY,
  bucket TEXT NOT NULL,
  ruta TEXT NOT NULL,
  tipo TEXT NOT NULL,
  bytes INTEGER NOT NULL,
  sha256 TEXT NOT NULL,
  cache_control TEXT,
  dueno TEXT,
  creado_en TEXT NOT NULL,
  actualizado_en TEXT NOT NULL,
  UNIQUE (bucket, ruta)
);
CREATE TABLE correos_enviados (
  id INTEGER PRIMARY KEY,
  para TEXT NOT NULL,
  tipo TEXT NOT NULL,
  enviado_en TEXT NOT NULL,
  resultado TEXT NOT NULL
);
)sql"};

}  // namespace
