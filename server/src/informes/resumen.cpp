// The home dashboard: one collection period of the business (its collection, today's
// income, the portfolio, twelve weeks, six months and who needs attention). Members
// without the full view get their own day and shift only.
#include "atrasados/lista.hpp"
#include "informes/base.hpp"
#include "libro/dinero.hpp"

#include <algorithm>

namespace informes {
namespace {

using Json = nlohmann::json;
using libro::dinero;
using nube::TipoParametro;

// Keeps the order the core returned and turns each amount into its output form through `dinero`.
// No entries give an empty array, not null.
Json porFormaJson(const std::vector<nucleo::PorForma>& v) {
  Json a = Json::array();
  for (const auto& f : v) a.push_back(Json{{"forma", f.forma}, {"monto", dinero(f.monto)}, {"pagos", f.pagos}});
  return a;
}

// "YYYY-MM" of the months ending with the month of `fecha`, oldest first.
std::vector<std::string> mesesHasta(const std::string& fecha, int n) {
  // The year and month are cut out by position, so `fecha` must start with "YYYY-MM".
  int anio = std::stoi(fecha.substr(0, 4)), mes = std::stoi(fecha.substr(5, 2));
  std::vector<std::string> v(n);
  // Filled from the back, which leaves the oldest month first. Stepping below January wraps to
  // December of the year before: "2024-02-10" with n = 6 gives "2023-09" up to "2024-02".
  for (int i = n - 1; i >= 0; --i) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d-%02d", anio, mes);
    v[i] = b;
    if (--mes == 0) {
      mes = 12;
      --anio;
    }
  }
  return v;
}

Json cartera(const Consulta& q) {
  // An aggregate without GROUP BY gives one row even when no client matches, and COALESCE turns
  // its null sum into 0. That is why `act` and `buro` are read without a check.
  auto act = q.db.una("SELECT COALESCE(SUM(saldo_actual), 0) AS s, COUNT(*) AS n FROM clientes WHERE empresa_id = ? AND "
                      "estado_credito = 'Activo' AND saldo_actual > 0",
                      {q.empresa()});
  // Unlike the active count, this one has no balance condition, so a bureau client with a zero
  // balance still adds to `buro`.
  auto buro = q.db.una("SELECT COALESCE(SUM(saldo_actual), 0) AS s, COUNT(*) AS n FROM clientes WHERE empresa_id = ? "
                       "AND estado_credito = 'Buro'",
                       {q.empresa()});
  const long long recibido = recibidoDesdeSiempre(q);
  // Money applied to credits later cancelled went back to the client.
  const long long devuelto =
      q.db.valor("SELECT COALESCE(SUM(a.monto), 0) FROM asignaciones_abono a JOIN disposiciones d ON d.empresa_id = "
                 "a.empresa_id AND d.id = a.disposicion_id JOIN pagos p ON p.empresa_id = a.empresa_id AND p.id = "
                 "a.pago_id WHERE a.empresa_id = ? AND d.estado = 'Cancelada' AND p.anulado_en IS NULL",
                 {q.empresa()})
          .get<long long>();
  // Two sums that must not overlap: the capital of credits not cancelled, without refinancings and
  // adjustments, plus `monto_inicial` of clients with no credit row at all. A client with one
  // credit of 5000 and the same `monto_inicial` counts 5000 once, through the first sum.
  const long long prestado =
      q.db.valor("SELECT COALESCE(SUM(capital), 0) FROM disposiciones WHERE empresa_id = ? AND estado <> 'Cancelada' "
                 "AND origen NOT IN ('refinanciamiento', 'ajuste')",
                 {q.empresa()})
          .get<long long>() +
      q.db.valor("SELECT COALESCE(SUM(monto_inicial), 0) FROM clientes c WHERE empresa_id = ? AND NOT EXISTS (SELECT "
                 "1 FROM disposiciones d WHERE d.empresa_id = c.empresa_id AND d.cliente_id = c.id)",
                 {q.empresa()})
          .get<long long>();
  return Json{{"saldo_activos", dinero(act->entero("s"))}, {"activos", act->entero("n")},
              {"saldo_buro", dinero(buro->entero("s"))},   {"buro", buro->entero("n")},
              {"recuperado", dinero(recibido - devuelto)}, {"prestado", dinero(prestado)}};
}

Json riesgo(const Consulta& q) {
  const auto k = atrasados::leerCartera(q);
  // These point into `k.activos`, so `k` must stay alive and unchanged until the rows are built.
  std::vector<const atrasados::ClienteActivo*> late;
  for (const auto& c : k.activos)
    if (c.corrida.semanas >= 1) late.push_back(&c);
  // Largest balance first; clients with equal balances keep the order the portfolio was read in.
  // The cut at 200 comes after the sort, so it drops the smallest balances.
  std::stable_sort(late.begin(), late.end(), [](auto* a, auto* b) { return a->saldo > b->saldo; });
  Json v = Json::array();
  for (std::size_t i = 0; i < late.size() && i < 200; ++i)
    v.push_back(Json{{"id", late[i]->id}, {"nombre", late[i]->nombre}, {"saldo", dinero(late[i]->saldo)},
                     {"telefono", late[i]->telefono}});
  return v;
}

Json mayores(const Consulta& q) {
  // Active and bureau clients compete for the same ten places. The id settles equal balances, so
  // the tenth place does not change between calls.
  Json v = Json::array();
  for (const auto& f : q.leer("SELECT id, nombre, saldo_actual, estado_credito FROM clientes WHERE empresa_id = "
                                      "? AND estado_credito IN ('Activo', 'Buro') AND saldo_actual > 0 ORDER BY "
                                      "saldo_actual DESC, id LIMIT 10",
                                      {q.empresa()}))
    v.push_back(Json{{"id", f.entero("id")}, {"nombre", f["nombre"]}, {"saldo", dinero(f.entero("saldo_actual"))},
                     {"estado", f["estado_credito"]}});
  return v;
}

Json pausas(const Consulta& q, const Periodo& p) {
  // Lists pauses whose last day falls inside the period, both ends included. A pause running
  // beyond `p.hasta` is left out, and a null date fails both comparisons.
  Json v = Json::array();
  for (const auto& f : q.leer("SELECT id, nombre, cobros_pausados_hasta FROM clientes WHERE empresa_id = ? AND "
                                      "estado_credito = 'Activo' AND cobros_pausados_hasta >= ? AND "
                                      "cobros_pausados_hasta <= ? ORDER BY cobros_pausados_hasta, nombre",
                                      {q.empresa(), p.desde, p.hasta}))
    v.push_back(Json{{"id", f.entero("id")}, {"nombre", f["nombre"]}, {"hasta", f["cobros_pausados_hasta"]}});
  return v;
}

const nube::RegistroDeProcedimiento rResumen{{
    .nombre = "dashboard_resumen",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_fecha", TipoParametro::fecha, false}},
    .requisito = nube::Requisito::miembro(),
    .escribe = false,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Consulta q(ll);
      // The given date may be any day; the period holding it is the one shown.
      const Periodo p = ll.tiene("p_fecha") ? q.periodoDe(ll.texto("p_fecha")) : q.actual;
      // Twelve periods ending with this one, and the money of six months, from one read.
      std::vector<Periodo> doce{p};
      while (doce.size() < 12) doce.insert(doce.begin(), q.anterior(doce.front()));
      const auto meses = mesesHasta(p.hasta, 6);
      // Dates are ISO text, so the smaller string is the earlier day. For a period ending
      // 2024-06-15 the six months start on 2024-01-01, well before the twelve weeks do, and that
      // day wins.
      const std::string desde = std::min(doce.front().desde, meses.front() + "-01");
      // The first of a month plus 31 days falls in the next month whatever the month's length;
      // going back one day from that month's first gives the last day. For "2023-02": 2023-03-04,
      // then 2023-03-01, then 2023-02-28.
      const std::string finDeMes = nucleo::sumarDias(mesesHasta(nucleo::sumarDias(meses.back() + "-01", 31), 1)[0] + "-01", -1);
      const auto entradas = entradasEntre(q, desde, std::max(p.hasta, finDeMes));
      q.vigilar("entradas");

      Json semanas = Json::array();
      CobroDelPeriodo este;
      // Built once for the twelve periods. It keeps a reference to `q`, which therefore has to
      // outlive it.
      const Marcas marcas(q);
      for (const auto& s : doce) {
        // The chosen period is computed on every call, because `este` needs its full account and
        // its days, while a saved week holds just the four fields of a chart row.
        if (s.desde != p.desde)
          if (auto guardada = marcas.buscar("semana", s.cobro)) {
            semanas.push_back(*guardada);
            continue;
          }
        CobroDelPeriodo c;
        c.periodo = s;
        c.actual = s.desde <= q.hoy && q.hoy <= s.hasta;
        // Clients without a record yet are added only for the period holding today; other periods
        // count the clients with a record at the date.
        c.debidos = debidosEn(q, s.cobro, c.actual);
        c.cuenta = nucleo::cuentaDeCobro(c.debidos, q.negocio.pagoSugerido);
        // Each period takes its share of the one read made above, so no further query for payments
        // is needed here.
        c.entradas = nucleo::entradasDelPeriodo(s.desde, s.hasta, entradas);
        semanas.push_back(Json{{"fecha", s.cobro},
                               {"cobrado", dinero(c.entradas.total)},
                               {"esperado", dinero(c.cuenta.esperado)},
                               {"estimados", c.cuenta.estimados}});
        // Saved under the same key and collection date that `buscar` asks for; both must change
        // together, along with the shape of the row.
        marcas.guardar("semana", s.cobro, semanas.back());
        // The move empties `c`, so it comes after the chart row is built. `p` is the last of the
        // twelve and never skipped, so `este` is filled when the loop ends.
        if (s.desde == p.desde) este = std::move(c);
        q.vigilar("semana");
      }
      Json mesesJson = Json::array();
      for (const auto& m : meses) {
        long long cobrado = 0;
        // The first seven characters of the day are its "YYYY-MM", compared with the month's text.
        for (const auto& e : entradas)
          if (e.dia.compare(0, 7, m) == 0) cobrado += e.monto;
        // Uses the same exclusions as the credit sum in `cartera`, placed in a month by the
        // credit's own date.
        const long long prestado =
            q.db.valor("SELECT COALESCE(SUM(capital), 0) FROM disposiciones WHERE empresa_id = ? AND estado <> "
                       "'Cancelada' AND origen NOT IN ('refinanciamiento', 'ajuste') AND substr(fecha, 1, 7) = ?",
                       {q.empresa(), m})
                .get<long long>();
        mesesJson.push_back(Json{{"mes", m}, {"cobrado", dinero(cobrado)}, {"prestado", dinero(prestado)}});
      }
      // Today needs its own read: the chosen period may be long past, and without the full view
      // the entries are narrowed to the member's captures, which the shared read does not do.
      const auto deHoy = nucleo::entradasDelPeriodo(
          q.hoy, q.hoy, entradasEntre(q, q.hoy, q.hoy, q.completa ? std::nullopt : std::optional(q.usuario)));
      Json dias = Json::array();
      for (const auto& d : este.entradas.dias) dias.push_back(Json{{"fecha", d.fecha}, {"cobrado", dinero(d.cobrado)}});
      const auto& c = este.cuenta;
      // The three lists start as empty arrays so the reply has them whoever asks.
      Json r{{"hoy_fecha", q.hoy},
             {"semana", {{"desde", p.desde},
                         {"hasta", p.hasta},
                         {"fecha_cobro", p.cobro},
                         {"es_actual", este.actual},
                         {"esperado", dinero(c.esperado)},
                         {"cobrado", dinero(este.entradas.total)},
                         {"clientes", c.clientes},
                         {"pagaron", c.pagaron},
                         {"faltas", c.faltas},
                         {"pendientes", c.pendientes}}},
             {"vista_completa", q.completa},
             {"hoy", {{"total", dinero(deHoy.total)}, {"por_forma", porFormaJson(deHoy.por_forma)}}},
             {"dias", std::move(dias)},
             {"turno", turnoDelMiembro(q)},
             {"riesgo", Json::array()},
             {"mayores", Json::array()},
             {"pausas", Json::array()},
             {"semanas", std::move(semanas)},
             {"meses", std::move(mesesJson)}};
      q.vigilar("meses y hoy");
      // Without the full view these reads are not run: the lists stay empty and `cartera` is
      // absent from the reply.
      if (q.completa) {
        r["cartera"] = cartera(q);
        q.vigilar("cartera");
        r["riesgo"] = riesgo(q);
        r["mayores"] = mayores(q);
        r["pausas"] = pausas(q, p);
      }
      q.vigilar("resumen completo");
      return r;
    },
}};

}  // namespace
}  // namespace informes
