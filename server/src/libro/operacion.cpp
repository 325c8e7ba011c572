/*
 * Carries an account change from the call's instant to its audit row. An Operacion fixes the
 * business, the date and the caller once, and the operarCuenta overloads and simularCuenta then
 * share aplicarCambio, so a preview and a saved change run the same steps. Movements stay in the
 * Cuenta until guardarCuenta writes them, while cash-box rows are inserted at once. Refusals are
 * thrown as nube::Rechazo.
 */
#include "libro/operacion.hpp"

#include "comun/tiempo.hpp"
#include "libro/cierre.hpp"
#include "dinero/moneda.hpp"

namespace libro {

// The order matters: hoy needs the business loaded first, and cobro needs hoy. Both dates come
// from the call's instant, not from a clock, so one call keeps one date to its end.
Operacion::Operacion(nube::Llamada& l, bool escribe) : ll(l) {
  negocio = cargarNegocio(ll.db, ll.empresa());
  unix = nube::segundosUnix(nube::leerInstante(ll.instante));
  hoy = negocio.hoy(unix);
  cobro = negocio.cobroDe(hoy);
  usuario = ll.membresia ? ll.membresia->usuario : std::string();
  // Periods whose closing hour passed are closed first, in order, so a service that was
  // off still marks the misses before anything else is recorded.
  if (escribe) cerrarPeriodosVencidos(ll.db, negocio, unix);
}

bool Operacion::puede(const std::string& clave) const { return ll.membresia && ll.membresia->tienePermiso(clave); }

Cuenta Operacion::cuenta(long long cliente) const {
  auto c = cargarCuenta(db(), empresa(), cliente);
  if (!c) rechazar("El cliente ya no existe.");
  return std::move(*c);
}

void Operacion::auditarCliente(const std::string& accion, long long cliente, Json antes, Json despues,
                               Json detalle) const {
  nube::EntradaDeAuditoria e;
  e.entidad = "cliente";
  e.entidadId = cliente;
  e.accion = accion;
  e.clienteId = cliente;
  e.antes = std::move(antes);
  e.despues = std::move(despues);
  e.detalle = std::move(detalle);
  ll.auditar(e);
}

namespace {

// The engine's one sequence; returns what `asentado` answered and the audit's `antes`.
Asentado aplicarCambio(nube::datos::Conexion* db, const Negocio& n, const std::string& hoy, Cuenta& c,
                       const CambioDeCuenta& cambio, Json& antes) {
  // Taken before cambiar runs, so the audit shows the state and balance as they were; cambiar may
  // then add fields to it.
  antes = antesDe(c);
  if (cambio.cambiar) cambio.cambiar(c, antes);
  if (cambio.exigirValida) asentarValido(c, n, hoy);
  else asentar(c, n, hoy);
  if (cambio.revisar) cambio.revisar(c);
  // A null connection is the simulation: it stops after the same checks, so neither guardarCuenta
  // nor asentado runs.
  if (!db) return {};
  guardarCuenta(*db, c);
  return cambio.asentado ? cambio.asentado(c) : Asentado{};
}

}  // namespace

Json operarCuenta(const Operacion& op, long long cliente, const CambioDeCuenta& cambio) {
  Cuenta c = op.cuenta(cliente);
  return operarCuenta(op, c, cambio);
}

Json operarCuenta(const Operacion& op, Cuenta& c, const CambioDeCuenta& cambio) {
  Json antes;
  Asentado a = aplicarCambio(&op.db(), op.negocio, op.hoy, c, cambio, antes);
  if (!cambio.accion.empty())
    op.auditarCliente(cambio.accion, c.cliente.id, antes, std::move(a.despues), std::move(a.detalle));
  return a.respuesta;
}

Json operarCuenta(nube::datos::Conexion& db, const Negocio& n, const std::string& hoy, Cuenta& c,
                  const CambioDeCuenta& cambio) {
  Json antes;
  return aplicarCambio(&db, n, hoy, c, cambio, antes).respuesta;
}

// The account comes by value, so the caller's copy keeps its state.
Cuenta simularCuenta(const Operacion& op, Cuenta c, const CambioDeCuenta& cambio) {
  Json antes;
  aplicarCambio(nullptr, op.negocio, op.hoy, c, cambio, antes);
  return c;
}

Json antesDe(const Cuenta& c) {
  return Json{{"estado_credito", c.cliente.estado}, {"saldo_actual", nucleo::deCentavos(c.cliente.saldo)}};
}

void rechazar(const std::string& mensaje) { throw nube::Rechazo(mensaje); }

MovimientoLibro& agregarMovimiento(Cuenta& c, const Operacion& op, const std::string& tipo,
                                   const std::string& naturaleza, Centavos monto, const std::optional<std::string>& motivo,
                                   bool afectaCaja, bool estructural, std::optional<long long> disposicion) {
  MovimientoLibro m;
  m.id = op.nuevoId("movimientos_cuenta");
  m.fecha = op.hoy;
  m.secuencia = op.nuevaSecuencia();
  m.estructural = estructural;
  m.monto = monto;
  DatosMovimiento d;
  d.tipo = tipo;
  d.naturaleza = naturaleza;
  d.afectaCaja = afectaCaja;
  d.motivo = motivo;
  d.capturadoPor = op.usuario;
  d.creadoEn = op.ll.instante;
  d.disposicion = disposicion;
  // Each movement adds one entry to both lists, so its details stay at the same position as the
  // movement.
  c.movimientos.push_back(m);
  c.datosMovimientos.push_back(d);
  c.movimientosNuevos.insert(m.id);
  // An initial credit opens a new cycle at its own sequence.
  if (tipo == "Crédito inicial") c.inicioCiclo = m.secuencia;
  // Callers use this reference to set fields such as efectos or fecha, and do so before appending
  // another movement.
  return c.movimientos.back();
}

void agregarCaja(const Operacion& op, const std::string& tipo, const std::string& naturaleza, const std::string& forma,
                 Centavos monto, std::optional<long long> cliente, std::optional<std::string> motivo,
                 std::optional<long long> disposicion) {
  // An absent client, motive or credit is stored as null. The call's instant fills both fecha and
  // creado_en.
  op.db().ejecutar(
      "INSERT INTO caja_movimientos (empresa_id, id, fecha, tipo, cliente_id, motivo, forma, naturaleza, monto, "
      "usuario, disposicion_id, creado_en) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
      {op.empresa(), op.nuevoId("caja_movimientos"), op.ll.instante, tipo, cliente ? Json(*cliente) : Json(),
       motivo ? Json(*motivo) : Json(), forma, naturaleza, monto, op.usuario, disposicion ? Json(*disposicion) : Json(),
       op.ll.instante});
}

}  // namespace libro
