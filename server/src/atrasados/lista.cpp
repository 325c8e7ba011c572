/*
 * Finds the clients of a business that owe money, works out how far behind each one is and shapes
 * them for the late lists. Control runs from `leerCartera`, which loads the clients and their late
 * run, to `leerSeguimiento`, which fetches last payments and follow-ups for chosen folios;
 * `clienteAtrasado` then joins both into one record and `atrasadoEnLista` turns it into JSON.
 * `cambiosEn` stands apart and counts who fell behind or caught up at one collection date. Amounts
 * stay in integer cents until `clienteAtrasado` converts them. No state is kept between calls:
 * everything travels in the arguments and results.
 */
#include "atrasados/lista.hpp"

#include "dinero/moneda.hpp"
#include "libro/dinero.hpp"
#include "datos/dialecto.hpp"

#include <algorithm>

namespace atrasados {

using informes::Consulta;
using nube::datos::Fila;

namespace {
// A record that fills a calendar date (void rows and bureau payments are read out already).
const char* const DE_CALENDARIO = "NOT (p.abono_inicial = 1 AND p.cubre_primer_cobro = 0)";
}  // namespace

// Both ends of the pause are included: a pause from the 4th to the 10th covers the 10th but not
// the 11th. Dates are compared as text, which is only right while they all share the
// year-month-day form.
bool ClienteActivo::pausadoEn(const std::string& fecha) const {
  // Without an end date there is no pause, even if a start date is stored.
  if (!pausaHasta || pausaHasta->empty() || *pausaHasta < fecha) return false;
  // A missing start leaves the pause open backwards, so each date up to the end counts as paused.
  return !pausaDesde || pausaDesde->empty() || *pausaDesde <= fecha;
}

// Returns null for a client that is not active or owes nothing, since those were never loaded. The
// pointer refers to an element of `activos`, so it stops being valid if that vector grows, is
// reordered or goes away with its `Cartera`.
const ClienteActivo* Cartera::buscar(long long id) const {
  auto it = indice.find(id);
  return it == indice.end() ? nullptr : &activos[it->second];
}

// Works in three steps: the clients, the tail of records of all of them in one query, and then the
// run of each. Both queries repeat the same condition (active, balance above zero); if one
// changes, the other must change too, or clients would be left without their records.
Cartera leerCartera(const Consulta& q) {
  Cartera k;
  // The name order ignores case and the folio settles equal names. The lists can rely on it
  // because `activos` is filled in the order of the rows.
  for (const auto& f : q.leer(
           "SELECT id, nombre, telefono, direccion, frecuencia_pago, saldo_actual, pago_minimo, proxima_fecha, "
           "cobros_pausados_desde, cobros_pausados_hasta FROM clientes WHERE empresa_id = ? AND estado_credito = "
           "'Activo' AND saldo_actual > 0 ORDER BY lower(nombre), id",
           {q.empresa()})) {
    ClienteActivo c;
    c.id = f.entero("id");
    c.nombre = f.texto("nombre");
    c.telefono = f.textoOpcional("telefono");
    c.direccion = f.textoOpcional("direccion");
    c.frecuencia = f.texto("frecuencia_pago");
    c.saldo = f.entero("saldo_actual");
    c.minimo = f.entero("pago_minimo");
    c.proxima = f.textoOpcional("proxima_fecha");
    c.pausaDesde = f.textoOpcional("cobros_pausados_desde");
    c.pausaHasta = f.textoOpcional("cobros_pausados_hasta");
    // The position is taken before the client is added, so it is the size the vector has now: the
    // first client gets 0. Sorting or erasing in `activos` later would leave this index pointing
    // at the wrong clients.
    k.indice[c.id] = k.activos.size();
    k.activos.push_back(std::move(c));
  }
  q.vigilar("clientes activos");
  // Each client's records from the date of its last payment on: enough to count the run.
  std::map<long long, std::vector<nucleo::RegistroCobro>> cola;
  // The date each client's tail starts at. It is empty for a client that has never paid, and as
  // any date sorts after an empty text, the query then brings its whole history.
  std::map<long long, std::string> desde;
  // The first part finds, per client, the date of its latest paid calendar record, leaving out
  // void and bureau ones; the second brings the records from that date on, that date included.
  // With a payment on the 8th and misses on the 15th and 22nd, three records come back instead of
  // years of them. Clients with no records give no row at all.
  for (const auto& f : q.leer(
           std::string("WITH ultimo AS MATERIALIZED (SELECT c.id AS cliente_id, COALESCE((SELECT p.fecha FROM pagos p "
                       "WHERE p.empresa_id = c.empresa_id AND p.cliente_id = c.id AND p.anulado_en IS NULL AND "
                       "p.era_buro = 0 AND p.estado ") + std::string(nube::datos::dialecto::comoSinMayusculas(q.db.motor())) + " 'pag%' AND " +
               DE_CALENDARIO +
               " ORDER BY p.fecha DESC LIMIT 1), '') AS desde FROM clientes c WHERE c.empresa_id = ? AND "
               "c.estado_credito = 'Activo' AND c.saldo_actual > 0) SELECT " +
               informes::COLUMNAS_CALENDARIO +
               ", u.desde FROM ultimo u JOIN pagos p " + nube::datos::dialecto::indice(q.db.motor(), "pagos_calendario_por_cliente") +
               " ON p.empresa_id = ? AND p.cliente_id = u.cliente_id AND p.fecha "
               ">= u.desde WHERE p.anulado_en IS NULL AND p.era_buro = 0",
           {q.empresa(), q.empresa()})) {
    auto r = informes::registroDeCalendario(f);
    // Column 12 is `u.desde`, selected right after the list in `COLUMNAS_CALENDARIO`. This holds
    // only while that list has exactly 12 columns (0 to 11): adding one there means moving this
    // number.
    desde[r.cliente_id] = f[12].get<std::string>();
    cola[r.cliente_id].push_back(std::move(r));
  }
  q.vigilar("cola de registros");
  for (auto& c : k.activos) {
    // A client with no rows gets an empty list here, created by the lookup, so its run is worked
    // out from no records.
    auto& registros = cola[c.id];
    c.corrida = nucleo::corridaDeAtraso(registros, c.saldo);
    // A later miss on the same date as the last payment hides it: read the whole history.
    if (!c.corrida.acotada && !desde[c.id].empty()) {
      // Only reached when the tail did not settle the run and began at a real payment. With an
      // empty start date the first read already held everything, and reading again would give the
      // same result. This is one more query per such client, so the condition above is what keeps
      // a large portfolio quick.
      std::vector<nucleo::RegistroCobro> todos;
      for (const auto& f : q.leer(std::string("SELECT ") + informes::COLUMNAS_REGISTRO +
                                              " FROM pagos p WHERE p.empresa_id = ? AND p.cliente_id = ? AND "
                                              "p.anulado_en IS NULL AND p.era_buro = 0",
                                          {q.empresa(), c.id}))
        todos.push_back(informes::registroDe(f));
      // Replaces the run taken from the tail; the two are not combined.
      c.corrida = nucleo::corridaDeAtraso(todos, c.saldo);
    }
  }
  return k;
}

// The last payment and the latest follow-up are read for the given folios only, but `atendidos`
// covers the whole business for today. A client with no data is simply absent from the maps, and
// callers must look it up with that in mind. An empty list returns before any query, so
// `atendidos` is empty then too.
Seguimiento leerSeguimiento(const Consulta& q, const std::vector<long long>& clientes) {
  Seguimiento s;
  if (clientes.empty()) return s;
  // The folios are sent as one JSON text, such as [3,7], and the engine unfolds it into rows. The
  // statement takes the same number of parameters for two clients or for thousands.
  const Json ids = clientes;
  // A subquery in the select list can return one column only, so date and amount are glued
  // together with a bar and taken apart below. The reception date counts before the record's own,
  // both for the value and for choosing the latest, and the higher folio wins a tie.
  for (const auto& f : q.leer(
           "SELECT c.value, (SELECT COALESCE(NULLIF(p.fecha_recepcion, ''), p.fecha) || '|' || p.monto_abonado FROM "
           "pagos p WHERE p.empresa_id = ? AND p.cliente_id = c.value AND p.anulado_en IS NULL AND p.monto_abonado > 0 "
           "AND p.estado " + std::string(nube::datos::dialecto::comoSinMayusculas(q.db.motor())) +
               " 'pag%' ORDER BY COALESCE(NULLIF(p.fecha_recepcion, ''), p.fecha) DESC, p.id DESC LIMIT "
               "1) FROM " + nube::datos::dialecto::lista(q.db.motor(), nube::datos::dialecto::Elementos::enteros) + " c",
           {q.empresa(), ids.dump()})) {
    // A client that has never paid gives null; it is skipped so that it has no entry, rather than
    // an empty date with an amount of 0.
    if (!f[1].is_string()) continue;
    const std::string v = f[1].get<std::string>();
    const auto barra = v.find('|');
    // Keeps at most 10 characters of the date. For a plain date the bar is at position 10 and the
    // whole date stays; for a timestamp it is further on and the time is cut off. What follows the
    // bar is the amount, so "|15000" gives 15000 cents.
    s.ultimoPago[f[0].get<long long>()] = {v.substr(0, std::min<std::size_t>(barra, 10)),
                                           std::stoll(v.substr(barra + 1))};
  }
  // The latest follow-up is the one with the highest folio, not the latest date. The list of
  // folios is the first parameter here, because it comes before the business in the statement, the
  // reverse of the query above.
  for (const auto& f : q.leer(
           "SELECT g.cliente_id, g.tipo, g.fecha, g.usuario, g.nota, g.compromiso FROM " +
               nube::datos::dialecto::lista(q.db.motor(), nube::datos::dialecto::Elementos::enteros) + " c JOIN gestiones g "
           "ON g.empresa_id = ? AND g.id = (SELECT h.id FROM gestiones h WHERE h.empresa_id = ? AND h.cliente_id = "
           "c.value ORDER BY h.id DESC LIMIT 1)",
           {ids.dump(), q.empresa(), q.empresa()}))
    s.gestion[f.entero("cliente_id")] = nucleo::GestionCobro{f.texto("tipo"), f.textoOpcional("fecha"), f.textoOpcional("usuario"),
                                                             f.textoOpcional("nota"), f.textoOpcional("compromiso")};
  // A note alone does not count as attending the client. The three kinds are the ones in
  // `TIPOS_QUE_ATIENDEN`, written out again in the SQL, so both must change together.
  for (const auto& f : q.leer("SELECT DISTINCT cliente_id FROM gestiones WHERE empresa_id = ? AND fecha = ? AND "
                                      "tipo IN ('Visita', 'Llamada', 'WhatsApp')",
                                      {q.empresa(), q.hoy}))
    s.atendidos.insert(f.entero("cliente_id"));
  return s;
}

// Needs a client whose run `leerCartera` has already filled in. Weeks and amount behind come from
// that run, and 15000 cents become 150 here. Last payment and follow-up are left at their defaults
// when the client has none, and the collection date and its record are left for the caller to
// fill.
nucleo::Atrasado clienteAtrasado(const ClienteActivo& c, const Seguimiento& s) {
  nucleo::Atrasado a;
  a.id = c.id;
  a.nombre = c.nombre;
  a.telefono = c.telefono;
  a.direccion = c.direccion;
  a.semanas = c.corrida.semanas;
  a.frecuencia = c.frecuencia;
  a.atraso = nucleo::deCentavos(c.corrida.atraso);
  a.saldo = nucleo::deCentavos(c.saldo);
  if (auto pago = s.ultimoPago.find(c.id); pago != s.ultimoPago.end()) {
    a.ultimo_pago = pago->second.first;
    a.ultimo_pago_monto = nucleo::deCentavos(pago->second.second);
  }
  if (auto gestion = s.gestion.find(c.id); gestion != s.gestion.end()) a.gestion = gestion->second;
  a.atendido_hoy = s.atendidos.count(c.id) > 0;
  return a;
}

Json atrasadoEnLista(const nucleo::Atrasado& a, bool conCobro) {
  // The fields are erased from this JSON copy, so the record itself keeps them. Erasing a key that
  // is not there does nothing.
  Json j = a;
  j.erase("monto");
  j.erase("esPonderacion");
  if (!conCobro) {
    j.erase("fecha_cobro");
    j.erase("estado_cobro");
  }
  return j;
}

// First groups the day's calendar records by client, then adds to each the record of its previous
// collection date, and lets `cambioEn` compare them. Each client is judged once, so it adds at
// most 1 to one of the two counts, however many records it has that day.
Cambios cambiosEn(const Consulta& q, const std::string& cobro) {
  std::map<long long, std::vector<nucleo::RegistroCobro>> porCliente;
  for (const auto& f : q.leer(std::string("SELECT ") + informes::COLUMNAS_ESTADO +
                                  " FROM pagos p " + nube::datos::dialecto::indice(q.db.motor(), "pagos_calendario_por_fecha") +
                                  " WHERE p.empresa_id = ? AND p.fecha "
                                  "= ? AND p.anulado_en IS NULL AND p.era_buro = 0",
                              {q.empresa(), cobro})) {
    // The query does not leave out delivery payments, so they are dropped here. A client with only
    // such a payment that day gets no entry and is not counted.
    auto r = informes::registroDeEstado(f);
    if (nucleo::esCobroDeCalendario(r)) porCliente[r.cliente_id].push_back(std::move(r));
  }
  // The record of each such client's previous collection date.
  for (const auto& f : q.leer(
           std::string("SELECT ") + informes::COLUMNAS_ESTADO +
               " FROM pagos p WHERE p.empresa_id = ? AND p.id IN (SELECT (SELECT p.id FROM pagos p WHERE p.empresa_id "
               "= a.empresa_id AND p.cliente_id = a.cliente_id AND p.fecha < ? AND p.anulado_en IS NULL AND p.era_buro "
               "= 0 AND " +
               DE_CALENDARIO +
               " ORDER BY p.fecha DESC, p.id DESC LIMIT 1) FROM (SELECT DISTINCT empresa_id, cliente_id FROM pagos "
               "WHERE empresa_id = ? AND fecha = ? AND anulado_en IS NULL AND era_buro = 0) a)",
           {q.empresa(), cobro, q.empresa(), cobro})) {
    // The previous record is the latest calendar one strictly before the date, the higher folio
    // winning a tie. The query also returns it for clients dropped above, so the lookup uses
    // `find`: indexing the map would add them with an old record only.
    auto r = informes::registroDeEstado(f);
    auto it = porCliente.find(r.cliente_id);
    if (it != porCliente.end()) it->second.push_back(std::move(r));
  }
  Cambios c;
  for (const auto& [cliente, registros] : porCliente) {
    // A client with no earlier record arrives here with that day's records alone. Outcomes other
    // than the two counted are ignored.
    switch (nucleo::cambioEn(registros, cobro)) {
      case nucleo::CambioDeAtraso::cayo: ++c.cayeron; break;
      case nucleo::CambioDeAtraso::alCorriente: ++c.alCorriente; break;
      default: break;
    }
  }
  return c;
}

}  // namespace atrasados
