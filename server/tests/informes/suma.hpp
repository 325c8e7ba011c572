/*
 * Loads one business's payments, clients and suggested payment into memory, then derives report
 * figures by scanning them. Libro::leer fills the data, and the const queries afterwards run no
 * SQL. Records pass through one of two filters, money received or calendar entry, and the weekly,
 * late and change figures build on the per-date or per-client maps made from the second. Dates are
 * compared as text, which follows calendar order as long as they are written year-month-day at
 * fixed width.
 */
#pragma once
// The reports' figures summed again straight from every stored row of a business, with
// plain loops and no shared code: what the dashboard, the weekly report and the late list
// answer must match these to the cent.
#include "datos/base.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace prueba::suma {

struct Registro {
  long long id = 0, cliente = 0, monto = 0, interes = 0, mora = 0, saldoAntes = 0;
  std::optional<long long> minimo;
  std::string fecha, recibido, estado, capturadoPor;
  bool abonoInicial = false, cubre = false, eraBuro = false, anulado = false, bajoMinimo = false;
  bool esPago() const { return estado.size() >= 3 && (estado.rfind("Pag", 0) == 0 || estado.rfind("pag", 0) == 0); }
  bool esFalta() const { return estado.rfind("Falt", 0) == 0 || estado.rfind("falt", 0) == 0; }
  // A payment of zero is not money received, yet esPago still holds for it, so it counts among
  // those who paid in semana.
  bool dineroRecibido() const { return !anulado && esPago() && monto > 0; }
  // An initial payment enters the calendar only when it also covers the first collection.
  // Otherwise it would stand as that date's record although nothing was collected for the period.
  bool deCalendario() const { return !anulado && !eraBuro && !(abonoInicial && !cubre); }
};

struct Cliente {
  long long id = 0, saldo = 0, minimo = 0;
  std::string estado, proxima, pausaDesde, pausaHasta, nombre;
};

struct Libro {
  std::vector<Registro> registros;
  std::map<long long, Cliente> clientes;
  long long sugerido = 0;

  static Libro leer(nube::datos::Conexion& db, const std::string& empresa) {
    Libro l;
    for (const auto& f : db.consultar("SELECT * FROM pagos WHERE empresa_id = ?", {empresa})) {
      Registro r;
      r.id = f.entero("id");
      r.cliente = f.entero("cliente_id");
      r.monto = f.entero("monto_abonado");
      r.interes = f.entero("interes_cargado");
      r.mora = f.entero("mora_cargada");
      r.saldoAntes = f.entero("saldo_antes");
      // Null stays apart from a stored zero here; the readers below fold both to 0 through
      // value_or.
      if (!f.nulo("pago_minimo_aplicado")) r.minimo = f.entero("pago_minimo_aplicado");
      r.fecha = f.texto("fecha");
      // Without a reception date the collection date stands in. The cut to ten characters drops a
      // time of day, so "2024-03-05T18:20" compares equal to "2024-03-05" at the end of a range.
      r.recibido = f.texto("fecha_recepcion").empty() ? r.fecha : f.texto("fecha_recepcion").substr(0, 10);
      r.estado = f.texto("estado");
      r.capturadoPor = f.texto("capturado_por");
      r.abonoInicial = f.entero("abono_inicial") != 0;
      r.cubre = f.entero("cubre_primer_cobro") != 0;
      r.eraBuro = f.entero("era_buro") != 0;
      r.anulado = !f.nulo("anulado_en");
      r.bajoMinimo = f.entero("bajo_minimo") != 0;
      l.registros.push_back(r);
    }
    for (const auto& f : db.consultar("SELECT * FROM clientes WHERE empresa_id = ?", {empresa})) {
      Cliente c;
      c.id = f.entero("id");
      c.saldo = f.entero("saldo_actual");
      c.minimo = f.entero("pago_minimo");
      c.estado = f.texto("estado_credito");
      c.proxima = f.texto("proxima_fecha");
      c.pausaDesde = f.texto("cobros_pausados_desde");
      c.pausaHasta = f.texto("cobros_pausados_hasta");
      c.nombre = f.texto("nombre");
      l.clientes[c.id] = c;
    }
    l.sugerido = db.valor("SELECT pago_sugerido FROM empresas WHERE id = ?", {empresa}).get<long long>();
    return l;
  }

  // Both ends are inclusive. Initial payments and eraBuro rows count here although deCalendario
  // leaves them out.
  long long recibido(const std::string& desde, const std::string& hasta) const {
    long long s = 0;
    for (const auto& r : registros)
      if (r.dineroRecibido() && r.recibido >= desde && r.recibido <= hasta) s += r.monto;
    return s;
  }
  // Each client's record at the date: the latest by id.
  std::map<long long, Registro> en(const std::string& fecha) const {
    std::map<long long, Registro> m;
    // The count test comes before m[...], so the lookup never inserts an empty record. The higher
    // id wins whatever order the rows were read in.
    for (const auto& r : registros)
      if (r.deCalendario() && r.fecha == fecha && (!m.count(r.cliente) || m[r.cliente].id < r.id)) m[r.cliente] = r;
    return m;
  }
  std::vector<long long> pendientes(const std::string& fecha) const {
    auto con = en(fecha);
    std::vector<long long> v;
    for (const auto& [id, c] : clientes) {
      // An empty pausaHasta means no pause, even with a start date; an empty pausaDesde means it
      // has already begun. Both end dates belong to the pause.
      const bool pausado = !c.pausaHasta.empty() && c.pausaHasta >= fecha && (c.pausaDesde.empty() || c.pausaDesde <= fecha);
      if (c.estado == "Activo" && c.saldo > 0 && c.proxima == fecha && !pausado && !con.count(id)) v.push_back(id);
    }
    return v;
  }
  // Median of the client's last five payments before the date, newest first with the id breaking
  // ties, or the business's suggested payment when there are none. An even count averages the
  // middle two, rounding half up: 100, 200, 301, 400 gives (501 + 1) / 2 = 251.
  long long estimacion(long long cliente, const std::string& fecha) const {
    std::vector<const Registro*> v;
    for (const auto& r : registros)
      if (r.cliente == cliente && r.dineroRecibido() && !r.abonoInicial && !r.eraBuro && r.fecha < fecha) v.push_back(&r);
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->fecha != b->fecha ? a->fecha > b->fecha : a->id > b->id; });
    if (v.empty()) return sugerido;
    std::vector<long long> m;
    for (std::size_t i = 0; i < v.size() && i < 5; ++i) m.push_back(v[i]->monto);
    std::sort(m.begin(), m.end());
    if (m.size() % 2) return m[m.size() / 2];
    long long s = m[m.size() / 2 - 1] + m[m.size() / 2];
    return (s + 1) / 2;
  }
  struct Semana {
    long long esperado = 0, mora = 0;
    int clientes = 0, pagaron = 0, faltas = 0, pendientes = 0, bajoMinimo = 0, estimados = 0;
  };
  // Clients with a record come from en; with actual set, those still due are added. pendientes
  // skips whoever has a calendar record at the date, so no client counts twice.
  Semana semana(const std::string& fecha, bool actual) const {
    Semana s;
    for (const auto& [id, r] : en(fecha)) {
      ++s.clientes;
      long long e = r.minimo.value_or(0);
      if (e <= 0) {
        e = estimacion(id, fecha);
        ++s.estimados;
      }
      // Nobody is expected to pay more than they owed: a minimum of 500 against a prior balance of
      // 300 plus 20 interest adds 320. A negative debt adds 0.
      s.esperado += std::max(0LL, std::min(e, r.saldoAntes + r.interes));
      s.mora += r.mora;
      if (r.esPago()) {
        ++s.pagaron;
        if (r.bajoMinimo) ++s.bajoMinimo;
      } else {
        ++s.faltas;
      }
    }
    if (actual)
      for (long long id : pendientes(fecha)) {
        const auto& c = clientes.at(id);
        ++s.clientes;
        ++s.pendientes;
        long long e = c.minimo;
        if (e <= 0) {
          e = estimacion(id, fecha);
          ++s.estimados;
        }
        s.esperado += std::max(0LL, std::min(e, c.saldo));
      }
    return s;
  }
  // The dates of a client's calendar with their record, oldest first.
  std::map<std::string, Registro> calendario(long long cliente) const {
    std::map<std::string, Registro> m;
    for (const auto& r : registros)
      if (r.cliente == cliente && r.deCalendario() && (!m.count(r.fecha) || m[r.fecha].id < r.id)) m[r.fecha] = r;
    return m;
  }
  struct Atrasado {
    int semanas = 0;
    long long atraso = 0;
  };
  std::map<long long, Atrasado> atrasados() const {
    std::map<long long, Atrasado> m;
    for (const auto& [id, c] : clientes) {
      if (c.estado != "Activo" || c.saldo <= 0) continue;
      auto cal = calendario(id);
      Atrasado a;
      // Walks back from the newest date and stops at the first record that is not a miss: miss,
      // paid, miss, miss gives 2.
      for (auto it = cal.rbegin(); it != cal.rend() && it->second.esFalta(); ++it) {
        ++a.semanas;
        a.atraso += it->second.minimo.value_or(0);
      }
      // Two missed minimums of 300 on a balance of 500 give 500, not 600.
      a.atraso = std::min(a.atraso, c.saldo);
      if (a.semanas > 0) m[id] = a;
    }
    return m;
  }
  std::pair<int, int> cambios(const std::string& fecha) const {
    int cayeron = 0, alCorriente = 0;
    for (const auto& [id, c] : clientes) {
      auto cal = calendario(id);
      auto it = cal.find(fecha);
      if (it == cal.end()) continue;
      // std::prev on the first entry would step outside the map, so a first record has no
      // predecessor. A miss there still counts as a fall, while a payment there does not count as
      // catching up.
      const Registro* antes = it == cal.begin() ? nullptr : &std::prev(it)->second;
      if (it->second.esFalta() && (!antes || !antes->esFalta())) ++cayeron;
      if (it->second.esPago() && antes && antes->esFalta()) ++alCorriente;
    }
    return {cayeron, alCorriente};
  }
};

}  // namespace prueba::suma
