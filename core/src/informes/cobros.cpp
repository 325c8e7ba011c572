/*
 * Decides which payment records count, for what, and how much money was expected and received.
 * Small predicates classify a record, and the calendar keeps one record per date from those that
 * pass. The expected amount of one due client is worked out on its own and then added up over a
 * collection date. Period totals take already grouped entries and spread them by day and by form.
 * All functions are pure and work in integer cents.
 */
#include "informes/cobros.hpp"

#include "credito/cobros.hpp"

#include <algorithm>
#include <map>

namespace nucleo {

bool esCobroDeCalendario(const RegistroCobro& r) {
  // A delivery payment that does not cover the first collection fills no date.
  return !r.anulado && !r.era_buro && !(r.abono_inicial && !r.cubre_primer_cobro);
}

bool esDineroRecibido(const RegistroCobro& r) { return !r.anulado && esPago(r.estado) && r.monto > 0; }

bool esAbonoDeCuota(const RegistroCobro& r) { return esDineroRecibido(r) && !r.abono_inicial; }

// An empty reception date counts as absent. Ten characters keep the date part of a timestamp.
std::string diaRecibido(const RegistroCobro& r) {
  const std::string& d = r.fecha_recepcion && !r.fecha_recepcion->empty() ? *r.fecha_recepcion : r.fecha;
  return d.substr(0, 10);
}

std::vector<RegistroCobro> calendarioDelCliente(const std::vector<RegistroCobro>& registros) {
  // The pointers refer into `registros` and are copied out before returning. The map's key order
  // gives oldest first for year-month-day dates.
  std::map<std::string, const RegistroCobro*> porFecha;
  for (const auto& r : registros) {
    if (!esCobroDeCalendario(r)) continue;
    auto& actual = porFecha[r.fecha];
    if (!actual || r.id > actual->id) actual = &r;
  }
  std::vector<RegistroCobro> salida;
  salida.reserve(porFecha.size());
  for (const auto& [fecha, r] : porFecha) salida.push_back(*r);
  return salida;
}

long long medianaDeAbonos(const std::vector<long long>& abonos) {
  std::vector<long long> v(abonos.begin(), abonos.begin() + static_cast<long>(std::min<std::size_t>(5, abonos.size())));
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  if (n % 2) return v[n / 2];
  const long long suma = v[n / 2 - 1] + v[n / 2];
  // 100 and 101 add up to 201, which gives 100 + 1 = 101.
  return suma / 2 + (suma % 2);  // halves up (amounts are positive)
}

Esperado esperadoDe(const Debido& d, long long sugerido) {
  // A record without a minimum counts as 0 and leads to an estimate; the client's current minimum
  // is not used in its place.
  const long long minimo = d.registro ? d.registro->minimo.value_or(0) : d.minimo;
  // What the client owed at the date: before the record's charges plus its interest.
  const long long deuda = d.registro ? d.registro->saldo_antes + d.registro->interes : d.saldo;
  Esperado e;
  if (minimo > 0) {
    e.monto = minimo;
  } else {
    e.estimado = true;
    e.monto = d.abonos.empty() ? sugerido : medianaDeAbonos(d.abonos);
  }
  // A minimum of 50000 against a debt of 30000 expects 30000; a negative debt expects 0.
  e.monto = std::max(0LL, std::min(e.monto, deuda));
  return e;
}

// Each client lands in exactly one of paid, missed or pending, so the three add up to `clientes`.
// Pending clients still add to the expected total.
CuentaDeCobro cuentaDeCobro(const std::vector<Debido>& debidos, long long sugerido) {
  CuentaDeCobro c;
  for (const auto& d : debidos) {
    ++c.clientes;
    const auto e = esperadoDe(d, sugerido);
    c.esperado += e.monto;
    if (e.estimado) ++c.estimados;
    if (!d.registro) {
      ++c.pendientes;
      continue;
    }
    c.mora += d.registro->mora;
    if (esPago(d.registro->estado)) {
      ++c.pagaron;
      if (d.registro->bajo_minimo) ++c.bajo_minimo;
    } else {
      ++c.faltas;
    }
  }
  return c;
}

EntradasDelPeriodo entradasDelPeriodo(const std::string& desde, const std::string& hasta,
                                      const std::vector<EntradaDelDia>& entradas) {
  EntradasDelPeriodo p;
  std::map<std::string, long long> porDia;
  std::map<std::string, PorForma> formas;
  for (const auto& e : entradas) {
    const std::string dia = e.dia.substr(0, 10);
    // Plain text comparison orders the days correctly only while the limits are also written
    // year-month-day.
    if (dia < desde || dia > hasta) continue;
    p.total += e.monto;
    p.pagos += e.pagos;
    porDia[dia] += e.monto;
    const std::string forma = e.forma && !e.forma->empty() ? *e.forma : "Efectivo";
    auto& f = formas[forma];
    f.forma = forma;
    f.monto += e.monto;
    f.pagos += e.pagos;
  }
  for (std::string d = desde; d <= hasta; d = sumarDias(d, 1)) {
    // A day without entries gets 0 here, so it still appears in the list.
    p.dias.push_back({d, porDia[d]});
    if (p.dias.size() > 62) break;  // a period is a week; never loop on a bad range
  }
  for (auto& [nombre, f] : formas) p.por_forma.push_back(f);
  // Forms with equal amounts keep the map's alphabetical order.
  std::stable_sort(p.por_forma.begin(), p.por_forma.end(),
                   [](const PorForma& a, const PorForma& b) { return a.monto > b.monto; });
  return p;
}

}  // namespace nucleo
