/*
 * Reads from the database what the reports are built on and keeps a request within its limits of
 * time and rows. A Consulta fixes the business, the day and the current period once; reads made
 * through leer add to its row count, and vigilar stops the request when a limit is passed. Payment
 * rows become RegistroCobro values, which debidosEn joins with the clients still pending, and
 * cobroDelPeriodo puts that list beside the money received. Marcas keeps results of closed weeks
 * in a map shared by the whole process, guarded by a mutex and checked against change marks read
 * at its construction.
 */
#include "informes/base.hpp"

#include <algorithm>

#include "comun/error.hpp"
#include "comun/tiempo.hpp"
#include "datos/dialecto.hpp"
#include "dinero/moneda.hpp"
#include "libro/cierre.hpp"
#include "turno/turno.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace informes {

using nube::datos::Fila;

namespace {
// A condition to be placed inside a larger query, which must name the pagos table p. It asks for a
// payment that is not voided, with a positive amount and a state beginning with "pag" in either
// case; the operator for that depends on the database engine. It has no parameters, so it does not
// shift those of the query around it.
std::string dineroRecibido(nube::datos::Motor m) {
  return "p.anulado_en IS NULL AND p.monto_abonado > 0 AND p.estado " + std::string(nube::datos::dialecto::comoSinMayusculas(m)) +
         " 'pag%'";
}
}

// The order matters: hoy needs negocio, and actual needs both. The clock for the time limit starts
// on the last line, so loading the business is not counted against it.
Consulta::Consulta(nube::datos::Conexion& d, const std::string& empresa, std::int64_t u) : db(d), unix(u) {
  negocio = libro::cargarNegocio(db, empresa);
  hoy = negocio.hoy(unix);
  actual = periodoDe(hoy);
  instante = nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(unix)));
  inicio = std::chrono::steady_clock::now();
}

Consulta::Consulta(nube::Llamada& ll)
    : Consulta(ll.db, ll.empresa(), nube::segundosUnix(nube::leerInstante(ll.instante))) {
  // Puts back the call's own text of the instant, replacing the one the other constructor rebuilt
  // from whole seconds.
  instante = ll.instante;
  // Without a membership, admin and usuario keep their initial values, and completa follows admin.
  if (ll.membresia) {
    admin = ll.membresia->esAdministrador();
    usuario = ll.membresia->usuario;
  }
  // The business's totals are for administrators: the permission list has no key for them.
  completa = admin;
  limiteMs = ll.ajustes.limite_informes_ms;
  limiteFilas = ll.ajustes.limite_informes_filas;
}

// Start, end and collection day of the period that contains the date, in that order.
Periodo Consulta::periodoDe(const std::string& fecha) const {
  return {negocio.inicioDe(fecha), negocio.finDe(fecha), negocio.cobroDe(fecha)};
}

std::optional<std::string> Consulta::cerradoHasta() const { return libro::cerradoHasta(db, empresa()); }

// A check between steps: it cannot interrupt a query that is running, so a long report has to call
// it after each stage. A limit of 0 means no limit, and reaching a limit exactly is still allowed.
// The error carries the code and text PostgreSQL uses for a statement timeout.
void Consulta::vigilar(const char* etapa) const {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
  // Static, so the environment is read once per process and a later change to the variable has no
  // effect.
  static const bool traza = std::getenv("TANDARA_INFORMES_TIEMPOS") != nullptr;
  if (traza) std::fprintf(stderr, "[informes] %-24s %8.1f ms %9lld filas\n", etapa, ms, static_cast<long long>(filasLeidas));
  if ((limiteMs > 0 && ms > static_cast<double>(limiteMs)) || (limiteFilas > 0 && filasLeidas > limiteFilas))
    throw nube::ErrorServicio(500, "57014", "canceling statement due to statement timeout");
}

// The count runs over the whole request and not per query: with a limit of 1000, two reads of 600
// rows fail on the second. The rows are already in memory when they are counted. Queries sent
// straight to db are not counted.
nube::datos::Filas Consulta::leer(std::string_view sql, const nube::datos::Parametros& p) const {
  auto filas = db.consultar(sql, p);
  filasLeidas += static_cast<std::int64_t>(filas.size());
  if (limiteFilas > 0 && filasLeidas > limiteFilas) vigilar("lectura");
  return filas;
}

// The order of these columns is a contract with registroDe, which reads them by position.
// Inserting one in the middle means renumbering every index after it.
const char* const COLUMNAS_REGISTRO =
    "p.id, p.cliente_id, p.fecha, p.fecha_recepcion, p.estado, p.monto_abonado, p.interes_cargado, p.mora_cargada, "
    "p.saldo_antes, p.pago_minimo_aplicado, p.bajo_minimo, p.abono_inicial, p.cubre_primer_cobro, p.era_buro, "
    "p.anulado_en, p.forma_pago, p.capturado_por, p.capturado_en";

// Positions 3, 9 and 15 to 17 may be null and are then left unset; the other values read with get
// must be present, because it throws on null. Position 14 is the date of voiding, and only its
// presence matters.
nucleo::RegistroCobro registroDe(const Fila& f) {
  nucleo::RegistroCobro r;
  r.id = f[0].get<long long>();
  r.cliente_id = f[1].get<long long>();
  r.fecha = f[2].get<std::string>();
  if (f[3].is_string()) r.fecha_recepcion = f[3].get<std::string>();
  r.estado = f[4].get<std::string>();
  r.monto = f[5].get<long long>();
  r.interes = f[6].get<long long>();
  r.mora = f[7].get<long long>();
  r.saldo_antes = f[8].get<long long>();
  if (f[9].is_number()) r.minimo = f[9].get<long long>();
  r.bajo_minimo = f[10].get<long long>() != 0;
  r.abono_inicial = f[11].get<long long>() != 0;
  r.cubre_primer_cobro = f[12].get<long long>() != 0;
  r.era_buro = f[13].get<long long>() != 0;
  r.anulado = !f[14].is_null();
  if (f[15].is_string()) r.forma = f[15].get<std::string>();
  if (f[16].is_string()) r.capturado_por = f[16].get<std::string>();
  if (f[17].is_string()) r.capturado_en = f[17].get<std::string>();
  return r;
}

// A shorter list for the calendar, read by position in registroDeCalendario. It carries neither
// era_buro nor anulado_en, so a query that uses it has to filter on those itself, as registrosEn
// does.
const char* const COLUMNAS_CALENDARIO =
    "p.id, p.cliente_id, p.fecha, p.estado, p.monto_abonado, p.interes_cargado, p.mora_cargada, p.saldo_antes, "
    "p.pago_minimo_aplicado, p.bajo_minimo, p.abono_inicial, p.cubre_primer_cobro";

// The indexes differ from those of registroDe after position 2: the state is 3 here and 4 there.
// The fields not read keep their initial values, which must not be taken as data.
nucleo::RegistroCobro registroDeCalendario(const Fila& f) {
  nucleo::RegistroCobro r;
  r.id = f[0].get<long long>();
  r.cliente_id = f[1].get<long long>();
  r.fecha = f[2].get<std::string>();
  r.estado = f[3].get<std::string>();
  r.monto = f[4].get<long long>();
  r.interes = f[5].get<long long>();
  r.mora = f[6].get<long long>();
  r.saldo_antes = f[7].get<long long>();
  if (f[8].is_number()) r.minimo = f[8].get<long long>();
  r.bajo_minimo = f[9].get<long long>() != 0;
  r.abono_inicial = f[10].get<long long>() != 0;
  r.cubre_primer_cobro = f[11].get<long long>() != 0;
  return r;
}

// The shortest list, for callers that need the state of a record and not its money.
const char* const COLUMNAS_ESTADO = "p.id, p.cliente_id, p.fecha, p.estado, p.abono_inicial, p.cubre_primer_cobro";

// Amounts, balance and minimum stay at their initial values, so these records are not fit for
// sums.
nucleo::RegistroCobro registroDeEstado(const Fila& f) {
  nucleo::RegistroCobro r;
  r.id = f[0].get<long long>();
  r.cliente_id = f[1].get<long long>();
  r.fecha = f[2].get<std::string>();
  r.estado = f[3].get<std::string>();
  r.abono_inicial = f[4].get<long long>() != 0;
  r.cubre_primer_cobro = f[5].get<long long>() != 0;
  return r;
}

// The query narrows by date, voiding and era_buro, and esCobroDeCalendario has the final word on
// each row. A client whose rows are all turned down gets no entry, so debidosEn may still list it
// as pending.
std::map<long long, std::vector<nucleo::RegistroCobro>> registrosEn(const Consulta& q, const std::string& cobro) {
  std::map<long long, std::vector<nucleo::RegistroCobro>> porCliente;
  for (const auto& f : q.leer(std::string("SELECT ") + COLUMNAS_CALENDARIO +
                                          " FROM pagos p " + nube::datos::dialecto::indice(q.db.motor(), "pagos_calendario_por_fecha") +
                                          " WHERE p.empresa_id = ? "
                                          "AND p.fecha = ? AND p.anulado_en IS NULL AND p.era_buro = 0",
                                      {q.empresa(), cobro})) {
    auto r = registroDeCalendario(f);
    if (nucleo::esCobroDeCalendario(r)) porCliente[r.cliente_id].push_back(std::move(r));
  }
  return porCliente;
}

namespace {
// The given clients' last five positive instalments before a date, newest first.
std::map<long long, std::vector<long long>> abonosAntesDe(const Consulta& q, const std::vector<long long>& clientes,
                                                          const std::string& fecha) {
  std::map<long long, std::vector<long long>> m;
  // With no clients there is nothing to look up and the query is saved.
  if (clientes.empty()) return m;
  // One query serves all the clients: their ids travel as a single JSON list and the inner select
  // runs for each. The parameters follow the order of the question marks in the text, so the list
  // goes last although it drives the query.
  for (const auto& f : q.leer(
           "SELECT c.value, (SELECT " + nube::datos::dialecto::arregloAgregado(q.db.motor(), "x.monto_abonado") +
               " FROM (SELECT p.monto_abonado FROM pagos p " +
               nube::datos::dialecto::indice(q.db.motor(), "pagos_calendario_por_cliente") +
               " WHERE p.empresa_id = ? AND p.cliente_id = c.value AND p.fecha < ? "
               "AND p.era_buro = 0 AND " +
               dineroRecibido(q.db.motor()) +
               " AND p.abono_inicial = 0 ORDER BY p.fecha DESC, p.id DESC LIMIT 5) x) FROM " +
               nube::datos::dialecto::lista(q.db.motor(), nube::datos::dialecto::Elementos::enteros) + " c",
           {q.empresa(), fecha, nlohmann::json(clientes).dump()})) {
    // The entry is created even when the client has no earlier payments; the aggregate is then
    // null and the vector stays empty.
    auto& v = m[f[0].get<long long>()];
    if (f[1].is_string())
      for (const auto& x : nlohmann::json::parse(f[1].get<std::string>())) v.push_back(x.get<long long>());
  }
  return m;
}

// Both ends are included: a pause from the 10th to the 20th covers both days. Without an end date
// there is no pause, while a missing start means it has already begun. The dates are compared as
// text, which works for year-month-day.
bool pausadoEn(const Fila& c, const std::string& fecha) {
  auto hasta = c.textoOpcional("cobros_pausados_hasta");
  if (!hasta || hasta->empty() || *hasta < fecha) return false;
  auto desde = c.textoOpcional("cobros_pausados_desde");
  return !desde || desde->empty() || *desde <= fecha;
}
}  // namespace

// Two sources make the list: clients with a record on the collection date and, if conPendientes,
// active ones whose next date is that day and who have none. Each debt with no usable minimum then
// gets the client's previous payments.
std::vector<nucleo::Debido> debidosEn(const Consulta& q, const std::string& cobro, bool conPendientes) {
  std::vector<nucleo::Debido> debidos;
  for (auto& [cliente, registros] : registrosEn(q, cobro)) {
    nucleo::Debido d;
    d.cliente_id = cliente;
    // If a client has several records for the date, the one with the highest id stands for the
    // debt.
    for (auto& r : registros)
      if (!d.registro || r.id > d.registro->id) d.registro = r;
    debidos.push_back(std::move(d));
  }
  if (conPendientes) {
    std::set<long long> conRegistro;
    for (const auto& d : debidos) conRegistro.insert(d.cliente_id);
    for (const auto& c : q.leer(
             "SELECT id, pago_minimo, saldo_actual, cobros_pausados_desde, cobros_pausados_hasta FROM clientes WHERE "
             "empresa_id = ? AND estado_credito = 'Activo' AND saldo_actual > 0 AND proxima_fecha = ?",
             {q.empresa(), cobro})) {
      const long long id = c.entero("id");
      // A client with a record is already in the list, and adding it again would count it twice. A
      // pause covering the date takes a pending client out.
      if (conRegistro.count(id) || pausadoEn(c, cobro)) continue;
      nucleo::Debido d;
      d.cliente_id = id;
      d.minimo = c.entero("pago_minimo");
      d.saldo = c.entero("saldo_actual");
      debidos.push_back(std::move(d));
    }
  }
  // The minimum comes from the record when there is one and from the client otherwise. A record
  // without a minimum counts as 0 and so asks for the history.
  std::vector<long long> sinMinimo;
  for (const auto& d : debidos)
    if ((d.registro ? d.registro->minimo.value_or(0) : d.minimo) <= 0) sinMinimo.push_back(d.cliente_id);
  // The history stops strictly before the collection date, so what was paid on it is not among its
  // own earlier payments.
  auto abonos = abonosAntesDe(q, sinMinimo, cobro);
  for (auto& d : debidos)
    if (auto it = abonos.find(d.cliente_id); it != abonos.end()) d.abonos = std::move(it->second);
  return debidos;
}

// Both dates are included. Without usuario the sums cover all members; with it, only that one.
std::vector<nucleo::EntradaDelDia> entradasEntre(const Consulta& q, const std::string& desde, const std::string& hasta,
                                           const std::optional<std::string>& usuario) {
  // dinero_recibido holds the money received per day, form and member, kept by triggers on pagos.
  std::string sql = "SELECT dia, forma, SUM(monto), SUM(pagos) FROM dinero_recibido WHERE empresa_id = ? AND dia >= ? "
                    "AND dia <= ?";
  nube::datos::Parametros ps{q.empresa(), desde, hasta};
  // The extra condition must be added before GROUP BY, and its parameter last, to match the
  // position of its question mark.
  if (usuario) {
    sql += " AND usuario = ?";
    ps.push_back(*usuario);
  }
  // Drops a day and form whose count of payments has come down to 0.
  sql += " GROUP BY dia, forma HAVING SUM(pagos) > 0";
  std::vector<nucleo::EntradaDelDia> v;
  for (const auto& f : q.leer(sql, ps)) {
    nucleo::EntradaDelDia e;
    e.dia = f[0].get<std::string>();
    // A blank form in the table leaves e.forma unset and is not passed on as empty text.
    if (!f[1].get<std::string>().empty()) e.forma = f[1].get<std::string>();
    e.monto = f[2].get<long long>();
    e.pagos = f[3].get<long long>();
    v.push_back(std::move(e));
  }
  return v;
}

namespace {
// A result together with the mark that was in force when it was worked out; buscar compares the
// two marks before using it.
struct Guardada {
  long long marca = 0;
  nlohmann::json valor;
};
// Requests share the map below, so each access to it takes this lock.
std::mutex candadoMarcas;
std::map<std::string, Guardada> guardadas;
}  // namespace

// Each pair holds a date and the highest mark seen up to it, not the mark of that date alone:
// marks 3, 7, 5 are kept as 3, 7, 7. A change on an earlier date thus also shows in the later
// ones.
Marcas::Marcas(const Consulta& q) : q_(q), cerrado_(q.cerradoHasta()) {
  long long maximo = 0;
  for (const auto& f : q.leer("SELECT fecha, marca FROM informes_marcas WHERE empresa_id = ? ORDER BY fecha",
                              {q.empresa()})) {
    maximo = std::max<long long>(maximo, f[1].get<long long>());
    hasta_.emplace_back(f[0].get<std::string>(), maximo);
  }
}

std::optional<std::string> Marcas::llave(const std::string& clave, const std::string& cobro, long long& marca) const {
  // Only weeks already closed are kept: the current one changes with every record.
  if (!cerrado_ || q_.negocio.finDe(cobro) > *cerrado_) return std::nullopt;
  // Finds the first date after the collection, so the pair before it is the last one on or before
  // that day. With dates on the 1st, 8th and 15th, a collection on the 8th takes the mark of the
  // 8th; one earlier than them all takes 0.
  auto it = std::upper_bound(hasta_.begin(), hasta_.end(), cobro,
                             [](const std::string& f, const auto& par) { return f < par.first; });
  marca = it == hasta_.begin() ? 0 : std::prev(it)->second;
  // The suggested payment is part of the key because a change in it leaves no mark. The mark is
  // not part of it, so a newer result replaces the old one and does not pile up beside it.
  return q_.empresa() + "|" + clave + "|" + cobro + "|" + std::to_string(q_.negocio.pagoSugerido);
}

std::optional<nlohmann::json> Marcas::buscar(const std::string& clave, const std::string& cobro) const {
  long long marca = 0;
  auto k = llave(clave, cobro, marca);
  if (!k) return std::nullopt;
  std::lock_guard l(candadoMarcas);
  auto g = guardadas.find(*k);
  // A different mark means that something up to that date has changed since the result was kept,
  // so it is treated as absent and the caller works it out again.
  if (g == guardadas.end() || g->second.marca != marca) return std::nullopt;
  return g->second.valor;
}

void Marcas::guardar(const std::string& clave, const std::string& cobro, const nlohmann::json& valor) const {
  long long marca = 0;
  auto k = llave(clave, cobro, marca);
  if (!k) return;
  std::lock_guard l(candadoMarcas);
  // Crude but bounded: above 50000 results the whole map is emptied, for all businesses, and fills
  // again with use.
  if (guardadas.size() > 50000) guardadas.clear();
  guardadas[*k] = {marca, valor};
}

// Goes straight to db, outside the row count. COALESCE gives 0 for a business that has received
// nothing, where SUM alone would be null.
long long recibidoDesdeSiempre(const Consulta& q) {
  return q.db.valor("SELECT COALESCE(SUM(monto), 0) FROM dinero_recibido WHERE empresa_id = ?", {q.empresa()})
      .get<long long>();
}

// Pending clients are added only when today falls within the period, both ends included, because
// the next date and balance in clientes describe the present and not a past week. That is why
// actual is set before debidosEn is called. The debts go by collection date, while the entries go
// by the day the money came in.
CobroDelPeriodo cobroDelPeriodo(const Consulta& q, const Periodo& p) {
  CobroDelPeriodo c;
  c.periodo = p;
  c.actual = p.desde <= q.hoy && q.hoy <= p.hasta;
  c.debidos = debidosEn(q, p.cobro, c.actual);
  c.cuenta = nucleo::cuentaDeCobro(c.debidos, q.negocio.pagoSugerido);
  c.entradas = nucleo::entradasDelPeriodo(p.desde, p.hasta, entradasEntre(q, p.desde, p.hasta));
  return c;
}

// Covers the member in q.usuario up to q.instante. The number of movements adds payments and cash
// rows, and desde is null when the shift has no start.
nlohmann::json turnoDelMiembro(const Consulta& q) {
  const auto t = turno::cargarTurno(q.db, q.negocio, q.usuario, q.instante);
  return nlohmann::json{{"cobrado", nucleo::deCentavos(t.cobrado)},
                        {"movimientos", t.pagos.size() + t.filasCaja.size()},
                        {"desde", t.desde ? nlohmann::json(*t.desde) : nlohmann::json()}};
}

// Both dates are included, and the id settles the order of shifts closed on the same date. Amounts
// are stored in centavos and converted on the way out.
nlohmann::json cortesEntre(const Consulta& q, const std::string& desde, const std::string& hasta) {
  nlohmann::json cortes = nlohmann::json::array();
  for (const auto& f : q.leer("SELECT usuario, fecha, cobrado_total, diferencia_total FROM cortes_turno WHERE "
                                      "empresa_id = ? AND fecha >= ? AND fecha <= ? ORDER BY fecha, id",
                                      {q.empresa(), desde, hasta}))
    cortes.push_back(nlohmann::json{{"usuario", f["usuario"]},
                                    {"fecha", f["fecha"]},
                                    {"cobrado", nucleo::deCentavos(f.entero("cobrado_total"))},
                                    {"diferencia", nucleo::deCentavos(f.entero("diferencia_total"))}});
  return cortes;
}

}  // namespace informes
