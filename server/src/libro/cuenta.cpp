/*
 * Loads client accounts, answers questions about their collection dates, replays them and writes
 * back what changed. A load fills vectors of ledger entries with parallel vectors of descriptive
 * data. Callers change those entries and mark new or touched ids, asentar turns them into
 * balances, state and next date, and guardarCuenta writes according to the marks and then clears
 * them. A recent load keeps only part of the records and sets a base, so the replay starts from
 * stored balances. The replay has to come before the save, or the rows would carry the earlier
 * balances.
 */
#include "libro/cuenta.hpp"

#include "datos/dialecto.hpp"

#include "comun/error.hpp"
#include "datos/candados.hpp"
#include "libro/filas.hpp"

#include "calendario/fechas.hpp"
#include "credito/condiciones.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace libro {

using nube::datos::Conexion;
using nube::datos::Fila;

namespace {

// The index found in a ledger vector is also valid in its parallel data vector; -1 means the id is
// not loaded, which after a recent load can also happen for a stored record.
template <class V>
long long posicion(const V& v, long long id) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].id == id) return static_cast<long long>(i);
  return -1;
}

}  // namespace

// The pointer is into the vector and does not survive adding a record.
RegistroLibro* Cuenta::registro(long long id) {
  for (auto& r : registros)
    if (r.id == id) return &r;
  return nullptr;
}

DatosRegistro* Cuenta::datosDe(long long id) {
  auto i = posicion(registros, id);
  return i < 0 ? nullptr : &datos[i];
}

DatosCredito* Cuenta::datosDeCredito(long long id) {
  auto i = posicion(creditos, id);
  return i < 0 ? nullptr : &datosCreditos[i];
}

const DatosMovimiento* Cuenta::datosDeMovimiento(long long id) const {
  auto i = posicion(movimientos, id);
  return i < 0 ? nullptr : &datosMovimientos[i];
}

// The spread that would bring the active credits to zero: a balance of 5000 gives -5000. Credits
// already at zero or in another state get no entry.
Reparto Cuenta::todoACero() const {
  Reparto r;
  for (const auto& cr : creditos)
    if (cr.saldo > 0 && cr.estado == nucleo::CREDITO_ACTIVA) r.push_back({cr.id, -cr.saldo});
  return r;
}

CreditoLibro* Cuenta::credito(long long id) {
  for (auto& c : creditos)
    if (c.id == id) return &c;
  return nullptr;
}

// Without a configured period, only identical dates match.
bool Cuenta::mismoPeriodo(const std::string& a, const std::string& b) const {
  if (a == b) return true;
  return periodo && nucleo::inicioDelPeriodo(a, periodo) == nucleo::inicioDelPeriodo(b, periodo);
}

// The exact date is tried first. Otherwise any occupied date in the same period fills this one, so
// a payment dated Tuesday can cover a collection due on Friday.
bool Cuenta::ocupada(const std::string& fecha, const std::set<std::string>& ocupadas) const {
  if (ocupadas.count(fecha)) return true;
  if (!periodo) return false;
  // A period spans at most seven days from its start.
  const std::string inicio = nucleo::inicioDelPeriodo(fecha, periodo);
  // The end is exclusive and only bounds the walk over the sorted set. The start of each date is
  // still compared, because a period can be shorter than seven days.
  const std::string fin = nucleo::sumarDias(inicio, 7);
  for (auto it = ocupadas.lower_bound(inicio); it != ocupadas.end() && *it < fin; ++it)
    if (nucleo::inicioDelPeriodo(*it, periodo) == inicio) return true;
  return false;
}

// When several records fill the same period, the one with the highest id wins. Annulled records,
// those made in the bureau state and those from before the current cycle do not fill a date.
const RegistroLibro* Cuenta::registroEn(const std::string& fecha) const {
  const RegistroLibro* mejor = nullptr;
  for (const auto& r : registros)
    if (!r.anulado && r.cuentaComoCobro() && !r.eraBuro && r.secuencia > inicioCiclo && mismoPeriodo(r.fecha, fecha) &&
        (!mejor || r.id > mejor->id))
      mejor = &r;
  return mejor;
}

// Order is by date and then by sequence, strictly: on the same date, sequence 7 comes before a
// structural movement with sequence 9, but not before one with sequence 7.
bool Cuenta::antesDeEstructural(const std::string& fechaOrden, long long secuencia) const {
  for (const auto& m : movimientos)
    if (m.estructural && std::tie(fechaOrden, secuencia) < std::tie(m.fecha, m.secuencia)) return true;
  return false;
}

// Uses the same conditions as registroEn; if they diverged, a date could count as filled with no
// record found for it, or the reverse.
std::set<std::string> Cuenta::fechasOcupadas() const {
  std::set<std::string> s;
  for (const auto& r : registros)
    if (!r.anulado && r.cuentaComoCobro() && !r.eraBuro && r.secuencia > inicioCiclo) s.insert(r.fecha);
  return s;
}

namespace {

// Gives nothing when the business has no row, and the account then compares collection dates
// exactly. An empty change date is treated as absent.
std::optional<nucleo::Periodo> periodoDe(Conexion& db, const std::string& empresa) {
  auto e = db.una("SELECT periodo_inicio, periodo_inicio_anterior, periodo_cambio_desde FROM empresas WHERE id = ?", {empresa});
  if (!e) return std::nullopt;
  nucleo::Periodo p;
  p.inicio = static_cast<int>(e->entero("periodo_inicio"));
  if (!e->nulo("periodo_inicio_anterior")) p.anterior = static_cast<int>(e->entero("periodo_inicio_anterior"));
  if (auto d = e->textoOpcional("periodo_cambio_desde"); d && !d->empty()) p.cambioDesde = d;
  return p;
}

Cuenta cuentaDeFila(const Fila& f, const std::string& empresa, const std::optional<nucleo::Periodo>& periodo) {
  Cuenta c;
  c.empresa = empresa;
  if (periodo) c.periodo = periodo;
  c.cliente = tablaClientes().leer(f).ficha;
  return c;
}

// The client row, or nothing.
std::optional<Cuenta> cuentaDe(Conexion& db, const std::string& empresa, long long id) {
  // A writer holds the account until it commits; a reader (a plan) does not wait.
  if (db.enEscritura()) db.bloquear(nube::datos::candadoDeCuenta(empresa, id));
  // Read after the lock, so a writer that had to wait does not work from a row fetched before the
  // wait.
  auto f = db.una("SELECT * FROM clientes WHERE empresa_id = ? AND id = ?", {empresa, id});
  if (!f) return std::nullopt;
  return cuentaDeFila(*f, empresa, periodoDe(db, empresa));
}

void ponerCredito(Cuenta& c, const Fila& d) {
  FilaCredito fc = tablaCreditos().leer(d);
  // Snapshot of the stored balance and state, which guardarCuenta compares to find credits changed
  // by the replay. It must be taken before the credit is moved out on the next line.
  c.creditosGuardados[fc.credito.id] = {fc.credito.saldo, fc.credito.estado};
  c.creditos.push_back(std::move(fc.credito));
  c.datosCreditos.push_back(std::move(fc.datos));
}

void ponerMovimiento(Cuenta& c, const Fila& m) {
  FilaMovimiento fm = tablaMovimientos().leer(m);
  // The cycle starts at the latest initial credit. Records with a lower sequence belong to earlier
  // cycles and no longer occupy dates.
  if (fm.datos.tipo == "Crédito inicial") c.inicioCiclo = std::max(c.inicioCiclo, fm.movimiento.secuencia);
  c.movimientos.push_back(std::move(fm.movimiento));
  c.datosMovimientos.push_back(std::move(fm.datos));
}

void cargarCreditosYMovimientos(Conexion& db, Cuenta& c) {
  for (const auto& d : db.consultar("SELECT * FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY id",
                                    {c.empresa, c.cliente.id}))
    ponerCredito(c, d);
  for (const auto& m : db.consultar("SELECT * FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ? ORDER BY id",
                                    {c.empresa, c.cliente.id}))
    ponerMovimiento(c, m);
}

// Records of the business with each one's spread over credits; `donde` continues the WHERE.
std::string sqlDeRegistros(nube::datos::Motor m, const std::string& donde, const std::string& orden) {
  // Each record brings its spread as one array of credit and amount pairs, which saves a query per
  // record. The first parameter is the business, and the values for `donde` follow it.
  return "SELECT p.*, (SELECT " + nube::datos::dialecto::arregloAgregado(m, nube::datos::dialecto::arreglo(m, "a.disposicion_id, a.monto")) +
         " FROM (SELECT disposicion_id, "
         "monto FROM asignaciones_abono WHERE empresa_id = p.empresa_id AND pago_id = p.id ORDER BY disposicion_id) a) "
         "AS reparto FROM pagos p WHERE p.empresa_id = ?" + donde + " ORDER BY " + orden;
}

RegistroLibro& ponerRegistro(Cuenta& c, const Fila& f) {
  FilaPago fp = tablaPagos().leer(f);
  // Each pair is the credit id followed by its amount, in the order the subquery builds them.
  for (const auto& x : f.json("reparto")) fp.registro.asignaciones.push_back({x[0].get<long long>(), x[1].get<long long>()});
  c.registros.push_back(std::move(fp.registro));
  c.datos.push_back(std::move(fp.datos));
  return c.registros.back();
}

// The client's records that `donde` selects (with its parameters after the business and the
// client), each with its spread over credits, in id order.
template <class F>
void cargarRegistros(Conexion& db, Cuenta& c, const std::string& donde, nube::datos::Parametros extra, F&& alLeer) {
  nube::datos::Parametros p{c.empresa, c.cliente.id};
  p.insert(p.end(), extra.begin(), extra.end());
  for (const auto& f : db.consultar(sqlDeRegistros(db.motor(), " AND p.cliente_id = ?" + donde, "p.id"), p))
    alLeer(ponerRegistro(c, f));
}

}  // namespace

// The whole history, with no base: the replay that follows starts from the first event.
std::optional<Cuenta> cargarCuenta(Conexion& db, const std::string& empresa, long long id) {
  auto c = cuentaDe(db, empresa, id);
  if (!c) return std::nullopt;
  cargarCreditosYMovimientos(db, *c);
  cargarRegistros(db, *c, "", {}, [](const RegistroLibro&) {});
  return c;
}

std::vector<Cuenta> cargarCuentas(Conexion& db, const std::string& empresa) {
  std::vector<Cuenta> cuentas;
  // Positions, not pointers: the vector grows while the clients are read and would leave pointers
  // dangling.
  std::unordered_map<long long, std::size_t> lugar;
  const auto periodo = periodoDe(db, empresa);
  for (const auto& f : db.consultar("SELECT * FROM clientes WHERE empresa_id = ? ORDER BY id", {empresa})) {
    cuentas.push_back(cuentaDeFila(f, empresa, periodo));
    const long long id = cuentas.back().cliente.id;
    if (db.enEscritura()) db.bloquear(nube::datos::candadoDeCuenta(empresa, id));
    lugar[id] = cuentas.size() - 1;
  }
  // Rows of each table by client, in id order within it: each account gets what its own
  // queries would give.
  auto de = [&](const Fila& f, const char* columna) -> Cuenta* {
    // A row whose client was not among those read is skipped.
    auto it = lugar.find(f.entero(columna));
    return it == lugar.end() ? nullptr : &cuentas[it->second];
  };
  for (const auto& d : db.consultar("SELECT * FROM disposiciones WHERE empresa_id = ? ORDER BY cliente_id, id", {empresa}))
    if (Cuenta* c = de(d, "cliente_id")) ponerCredito(*c, d);
  for (const auto& m : db.consultar("SELECT * FROM movimientos_cuenta WHERE empresa_id = ? ORDER BY cliente_id, id", {empresa}))
    if (Cuenta* c = de(m, "cliente_id")) ponerMovimiento(*c, m);
  for (const auto& f : db.consultar(sqlDeRegistros(db.motor(), "", "p.cliente_id, p.id"), {empresa}))
    if (Cuenta* c = de(f, "cliente_id")) ponerRegistro(*c, f);
  return cuentas;
}

// Loads the latest records plus those from v.desdeFecha on, with a base that stands for the stored
// state. It falls back to the full history when that history is short or when the new entry would
// land before something already stored.
std::optional<Cuenta> cargarCuentaReciente(Conexion& db, const std::string& empresa, long long id,
                                           const Ventana& v) {
  auto c = cuentaDe(db, empresa, id);
  if (!c) return std::nullopt;
  // Asks for four times the records wanted, since not all of them may count. With recientes 10 and
  // historiaCorta 30 the first window is 40 records; with 2 and 30 it is 30.
  long long recientes = std::max(v.recientes * 4, std::max(v.historiaCorta, 1));
  auto umbral = [&] {
    // The offset makes this the id of the oldest record in the window. A client with fewer records
    // than that gets 0, meaning the whole history.
    auto u = db.valor("SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ? ORDER BY id DESC LIMIT 1 OFFSET ?",
                      {empresa, id, recientes - 1});
    return u.is_number() ? u.get<long long>() : 0;
  };
  long long desdeId = umbral();
  cargarCreditosYMovimientos(db, *c);
  if (desdeId == 0) {
    cargarRegistros(db, *c, "", {}, [](const RegistroLibro&) {});
    return c;
  }
  // The base is placed at the last event of the account, whether credit, movement or payment, by
  // order date and then sequence.
  BaseReproduccion base;
  auto despues = [&](const std::string& fechaOrden, long long secuencia) {
    if (std::tie(fechaOrden, secuencia) > std::tie(base.fechaOrden, base.secuencia))
      base.fechaOrden = fechaOrden, base.secuencia = secuencia;
  };
  for (const auto& cr : c->creditos) despues(cr.fechaOrden, cr.secuencia);
  for (const auto& m : c->movimientos) despues(m.fecha, m.secuencia);
  // Asked of the table by ledger order, because the payment with the highest id need not be the
  // last one in the ledger.
  if (auto u = db.una("SELECT fecha_orden, secuencia FROM pagos WHERE empresa_id = ? AND cliente_id = ? "
                      "ORDER BY fecha_orden DESC, secuencia DESC LIMIT 1",
                      {empresa, id}))
    despues(u->texto("fecha_orden"), u->entero("secuencia"));
  // The stored balances already include events after v.lugar, so they cannot be the start for an
  // entry placed there. With lugar 2024-03-10, a payment ordered on 2024-03-12 forces the full
  // load. An equal date passes, since a new entry takes a later sequence.
  if (base.fechaOrden > v.lugar) {
    c->creditos.clear(), c->datosCreditos.clear(), c->movimientos.clear(), c->datosMovimientos.clear();
    c->creditosGuardados.clear();
    // ponerMovimiento only raises this value and the loaders only append, so everything is emptied
    // before reading again.
    c->inicioCiclo = 0;
    cargarCreditosYMovimientos(db, *c);
    cargarRegistros(db, *c, "", {}, [](const RegistroLibro&) {});
    return c;
  }

  // The stored state after the last event: each credit's balance, and the last collection
  // that charged its interest (the credit's date, then every counting record of a client
  // outside the bureau after the credit, and every restart of interest after it).
  for (const auto& cr : c->creditos) {
    base.saldo[cr.id] = cr.saldo;
    // The credit's own date is the floor, used when no later collection or restart moves the
    // pointer.
    std::string puntero = cr.fecha;
    // Read down the client's collection dates from the latest: the first that counts ends it.
    auto ultimo = db.valor(
        "SELECT fecha FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND anulado_en IS NULL AND era_buro = 0 "
        "AND NOT (abono_inicial <> 0 AND cubre_primer_cobro = 0) AND (" +
            nube::datos::dialecto::sinIndice(db.motor(), "fecha_orden") + " > ? OR (" +
            nube::datos::dialecto::sinIndice(db.motor(), "fecha_orden") + " = ? AND secuencia > ?)) "
            "ORDER BY fecha DESC LIMIT 1",
        {empresa, id, cr.fechaOrden, cr.fechaOrden, cr.secuencia});
    // An earlier collection date never pulls the pointer back, even if the payment was entered
    // after the credit. ISO dates compare correctly as text.
    if (ultimo.is_string()) puntero = std::max(puntero, ultimo.get<std::string>());
    for (const auto& m : c->movimientos)
      if (m.reiniciaIntereses && std::tie(m.fecha, m.secuencia) > std::tie(cr.fechaOrden, cr.secuencia))
        puntero = std::max(puntero, m.fecha);
    base.puntero[cr.id] = puntero;
  }
  // From here on the account is marked as partial, and asentar hands the base to the replay.
  c->base = std::move(base);
  c->completa = false;

  // The records asked for: by collection date, and the latest by id; each half on its own index.
  for (;;) {
    // Each pass reloads the wider window from scratch; without this the records of the previous
    // pass would appear twice.
    c->registros.clear();
    c->datos.clear();
    int encontrados = 0;
    cargarRegistros(db, *c,
                    " AND p.id IN (SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha >= ? UNION "
                    "SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND id >= ?)",
                    {empresa, id, v.desdeFecha, empresa, id, desdeId}, [&](const RegistroLibro& r) {
                      // Records that came in only by collection date can be older than desdeId
                      // with gaps between them, so they do not count towards the latest ones
                      // wanted.
                      if (r.id >= desdeId && v.cuenta && v.cuenta(r)) ++encontrados;
                    });
    // Stops with enough matches, or once the window already covers the whole history.
    if (encontrados >= v.recientes || desdeId == 0) break;
    // umbral reads this variable by reference, so the next threshold uses the larger window: 40,
    // then 160, then 640.
    recientes *= 4;
    desdeId = umbral();
  }
  return c;
}

bool enPausa(const FichaCliente& c, const std::string& fecha) {
  // Both ends are included, and a pause without a start date covers everything up to its end.
  return c.pausaHasta && fecha <= *c.pausaHasta && (!c.pausaDesde || fecha >= *c.pausaDesde);
}

// Walks the client's schedule from its anchor to the first date of the current period or later
// that is neither filled nor paused. Clients who are not active or owe nothing have no next date.
std::optional<std::string> proximaFecha(const Cuenta& c, const Negocio& n, const std::string& hoy) {
  const auto& k = c.cliente;
  if (k.estado != nucleo::ESTADO_ACTIVO || k.saldo <= 0) return std::nullopt;
  std::string ancla = k.ancla ? *k.ancla
                              : nucleo::siguienteDiaDeCobro(k.inicioCredito.value_or(hoy), n.diaCobro);
  const int largo = nucleo::diasDelPeriodo(k.frecuencia);
  const std::string desde = n.inicioDe(hoy);
  std::string d = ancla;
  if (d < desde) {
    int dias = nucleo::diasEntre(d, desde);
    // Rounds up to whole intervals so the schedule keeps its rhythm. From 2024-01-01 to 2024-01-17
    // there are 16 days; with a length of 7, (16 + 6) / 7 = 3 intervals, giving 2024-01-22.
    d = nucleo::sumarDias(d, ((dias + largo - 1) / largo) * largo);
  }
  const auto ocupadas = c.fechasOcupadas();
  // The limit ends the search when no free date turns up, for example under a pause set very far
  // ahead.
  for (int i = 0; i < 5000; ++i, d = nucleo::sumarDias(d, largo))
    if (!c.ocupada(d, ocupadas) && !enPausa(k, d)) return d;
  return std::nullopt;
}

// Replays the ledger and brings the client's balance, state and next date in line with the result.
// Nothing is written to the database, and an invalid replay is reported in the returned value, not
// thrown.
Asiento asentar(Cuenta& c, const Negocio& n, const std::string& hoy) {
  Asiento a;
  a.estadoAntes = c.cliente.estado;
  a.saldoAntes = c.cliente.saldo;
  a.recalculo = recalcular(c.creditos, c.registros, c.movimientos, c.base ? &*c.base : nullptr);
  // This list holds only the latest replay's changes, while the sets below accumulate over several
  // replays until the save.
  c.recalculados = a.recalculo.registrosCambiados;
  c.registrosRecalculados.insert(a.recalculo.registrosCambiados.begin(), a.recalculo.registrosCambiados.end());
  c.movimientosRecalculados.insert(a.recalculo.movimientosCambiados.begin(), a.recalculo.movimientosCambiados.end());
  auto& k = c.cliente;
  k.saldo = a.recalculo.saldo;
  // Only active and bureau clients become settled at zero. A settled client who owes again returns
  // to active, even if the bureau was the state before settling.
  if ((k.estado == nucleo::ESTADO_ACTIVO || k.estado == nucleo::ESTADO_BURO) && k.saldo == 0) {
    k.estado = nucleo::ESTADO_LIQUIDADO;
    k.fechaLiquidado = a.recalculo.fechaSaldoCero.value_or(hoy);
  } else if (k.estado == nucleo::ESTADO_LIQUIDADO && k.saldo > 0) {
    k.estado = nucleo::ESTADO_ACTIVO;
    k.fechaLiquidado.reset();
  }
  // Depends on the balance and state just set, so it has to come last.
  k.proximaFecha = proximaFecha(c, n, hoy);
  return a;
}

// When it throws, the account in memory already holds the rejected replay and should not be saved.
Asiento asentarValido(Cuenta& c, const Negocio& n, const std::string& hoy) {
  Asiento a = asentar(c, n, hoy);
  if (!a.recalculo.valido) throw nube::Rechazo(a.recalculo.error);
  return a;
}

// The row stores the next number to hand out. The first call inserts 2 and returns 1; the second
// raises it to 3 and returns 2. Each business and table counts separately.
long long siguienteId(Conexion& db, const std::string& empresa, const std::string& tabla) {
  return db
      .valorAutonomo("INSERT INTO secuencias (empresa_id, tabla, siguiente) VALUES (?, ?, 2) "
                     "ON CONFLICT (empresa_id, tabla) DO UPDATE SET siguiente = secuencias.siguiente + 1 RETURNING siguiente - 1",
             {empresa, tabla})
      .get<long long>();
}

long long siguienteSecuencia(Conexion& db, const std::string& empresa) { return siguienteId(db, empresa, "libro"); }

// Inserts new entries, updates touched ones in full and rewrites only the replayed part of those
// the replay changed. Entries with no mark or change are left alone.
void guardarCuenta(Conexion& db, Cuenta& c) {
  const auto& e = c.empresa;
  const long long cliente = c.cliente.id;
  for (size_t i = 0; i < c.creditos.size(); ++i) {
    const FilaCredito fila{e, cliente, c.creditos[i], c.datosCreditos[i]};
    const long long id = c.creditos[i].id;
    if (c.creditosNuevos.count(id)) {
      tablaCreditos().insertar(db, fila);
      continue;
    }
    auto guardado = c.creditosGuardados.find(id);
    // A credit without a snapshot counts as changed, so it is written.
    const bool recalculado = guardado == c.creditosGuardados.end() ||
                             guardado->second != std::pair(c.creditos[i].saldo, c.creditos[i].estado);
    if (c.creditosTocados.count(id)) tablaCreditos().actualizar(db, fila, Escritura::siempre, e, id);
    else if (recalculado) tablaCreditos().actualizar(db, fila, Escritura::reproducida, e, id);
  }
  for (size_t i = 0; i < c.movimientos.size(); ++i) {
    const FilaMovimiento fila{e, cliente, c.movimientos[i], c.datosMovimientos[i]};
    const long long id = c.movimientos[i].id;
    if (c.movimientosNuevos.count(id)) tablaMovimientos().insertar(db, fila);
    else if (c.movimientosRecalculados.count(id)) tablaMovimientos().actualizar(db, fila, Escritura::reproducida, e, id);
  }
  auto escribirAsignaciones = [&](const RegistroLibro& r, bool nuevo) {
    // The spread is replaced whole, since a replay can move a payment to other credits. An
    // annulled record ends up with no rows.
    if (!nuevo) db.ejecutar("DELETE FROM asignaciones_abono WHERE empresa_id = ? AND pago_id = ?", {e, r.id});
    if (r.anulado) return;
    for (const auto& [disp, monto] : r.asignaciones)
      db.ejecutar("INSERT INTO asignaciones_abono (empresa_id, pago_id, disposicion_id, monto) VALUES (?, ?, ?, ?)",
                  {e, r.id, disp, monto});
  };
  for (size_t i = 0; i < c.registros.size(); ++i) {
    const RegistroLibro& r = c.registros[i];
    const FilaPago fila{e, cliente, r, c.datos[i]};
    if (c.registrosNuevos.count(r.id)) {
      tablaPagos().insertar(db, fila);
      escribirAsignaciones(r, true);
    } else if (c.registrosTocados.count(r.id) || c.registrosRecalculados.count(r.id)) {
      // A record both touched and recalculated needs the full write; the replay-only one would
      // lose the edit.
      tablaPagos().actualizar(db, fila, c.registrosTocados.count(r.id) ? Escritura::siempre : Escritura::reproducida, e,
                              r.id);
      escribirAsignaciones(r, false);
    }
  }
  // Rises on every save, even when only the client row is written.
  c.cliente.revision += 1;
  tablaClientes().actualizar(db, FilaCliente{e, c.cliente}, Escritura::siempre, e, cliente);
  // Written once: a second save of the same account only writes what changed after it.
  c.creditosNuevos.clear();
  c.movimientosNuevos.clear();
  c.registrosNuevos.clear();
  c.creditosTocados.clear();
  c.registrosTocados.clear();
  c.registrosRecalculados.clear();
  c.movimientosRecalculados.clear();
  // The new snapshot matches the rows just written, so a second save does not see the same
  // balances as changes.
  for (const auto& cr : c.creditos) c.creditosGuardados[cr.id] = {cr.saldo, cr.estado};
}

}  // namespace libro
