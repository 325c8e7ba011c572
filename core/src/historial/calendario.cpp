/*
 * Builds calendars of collection dates from a client's plan, payment records and pauses. In
 * calendarioDe the scheduled dates and the dates attributed to records are merged, celdaDe decides
 * the state of each, and the cells are then counted and grouped by month. calendarioCliente and
 * calendarioConjunto feed it one client or several; vistaConjunta builds full cells just for the
 * clients of one page and marks bare dates for the rest. Dates are zero-padded YYYY-MM-DD text, so
 * comparing strings compares days.
 */
#include "historial/calendario.hpp"

#include "clientes/busqueda.hpp"
#include "cobranza/lista.hpp"
#include "credito/cobros.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace nucleo {
namespace {

const char* const DIAS_CORTOS[] = {"Lu", "Ma", "Mi", "Ju", "Vi", "Sa", "Do"};
const char* const MESES[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO",
                             "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
// Bounds the walk along a plan; with 7-day steps it covers about eleven and a half years from the
// start of the credit.
constexpr int MAXIMO_DE_PASOS = 600;

bool esBisiesto(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }
// The month counts from 1; 0 or 13 would read outside the table.
int diasDelMes(int a, int m) {
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && esBisiesto(a) ? 29 : dias[m - 1];
}
// The zero padding is what keeps text order equal to date order.
std::string fechaDe(int a, int m, int d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", a, m, d);
  return b;
}
bool dentro(const std::string& f, const std::vector<PeriodoPausa>& pausas) {
  // Both ends of a pause belong to it.
  return std::any_of(pausas.begin(), pausas.end(), [&](const PeriodoPausa& p) { return p.desde <= f && f <= p.hasta; });
}

}  // namespace

std::string sumarMeses(std::string fecha, int meses) {
  // Fields are read at fixed positions, so anything after the tenth character is ignored; a field
  // that does not begin with a number makes stoi throw.
  const int a = std::stoi(fecha.substr(0, 4)), m = std::stoi(fecha.substr(5, 2)), d = std::stoi(fecha.substr(8, 2));
  // Months are counted as one running number so that years carry by themselves: 2026-03-31 minus 1
  // is 24313, which is year 2026, month 2, and the day drops to 28.
  int total = a * 12 + (m - 1) + meses;
  const int na = total / 12, nm = total % 12 + 1;
  return fechaDe(na, nm, std::min(d, diasDelMes(na, nm)));
}

RangoHistorial rangoDeMeses(std::string hoy, int diaCobro, int meses) {
  // Steps back 0 to 6 days; adding 7 keeps the remainder from going negative. With today a Monday
  // (0) and collection on Saturday (5), (0 - 5 + 7) % 7 goes back 2 days.
  const std::string fin = sumarDias(hoy, -((diaSemana(hoy) - diaCobro + 7) % 7));
  return {sumarMeses(fin, -meses), fin};
}

std::vector<ClienteResumen> filtrarClientesHistorial(const std::vector<ClienteResumen>& clientes, std::string busqueda,
                                                     std::string estado, std::optional<long long> clasificacionId) {
  std::vector<ClienteResumen> fuera;
  for (const auto& c : clientes) {
    if (!estado.empty() && estado != "Todos" && c.estadoCredito != estado) continue;
    if (clasificacionId && c.clasificacionId != clasificacionId) continue;
    if (!buscarCliente(c, busqueda)) continue;
    fuera.push_back(c);
  }
  // Stable, so clients whose names compare equal keep the order they came in.
  std::stable_sort(fuera.begin(), fuera.end(),
                   [](const ClienteResumen& a, const ClienteResumen& b) { return compararNombres(a.nombre, b.nombre) < 0; });
  return fuera;
}

std::vector<std::string> fechasProgramadas(const ClienteResumen& cliente, int diaCobro, std::string desde,
                                           std::string hasta) {
  std::vector<std::string> fechas;
  // Without a start date the next collection date anchors the plan; with neither, or with an empty
  // text, there is no plan.
  const auto inicio = cliente.fechaInicioCredito ? cliente.fechaInicioCredito : cliente.proximaFecha;
  if (!inicio || inicio->empty() || desde > hasta) return fechas;
  const int paso = diasDelPeriodo(cliente.frecuenciaPago.empty() ? "Semanal" : cliente.frecuenciaPago);
  // Steps run from the start of the credit and not from `desde`, so a plan of two-week steps falls
  // on the same days whatever range is asked for. Steps before `desde` also use up the limit.
  // vistaConjunta repeats this walk in day numbers, and the two must change together.
  std::string f = siguienteDiaDeCobro(*inicio, diaCobro);
  for (int i = 0; i < MAXIMO_DE_PASOS && f <= hasta; ++i, f = sumarDias(f, paso))
    if (f >= desde) fechas.push_back(f);
  return fechas;
}

std::vector<PeriodoPausa> periodosDePausa(const ClienteResumen& cliente, const std::vector<MovimientoCuenta>& movimientos,
                                          std::string hoy) {
  // The end of a past pause is known only from the reason text, which must begin like "Hasta
  // 2026-03-15"; movements with another wording are skipped. Being static, the expression is
  // compiled once.
  static const std::regex hasta(R"(^Hasta\s+(\d{4}-\d{2}-\d{2}))");
  std::vector<PeriodoPausa> pausas;
  for (const auto& m : movimientos) {
    if (m.tipo != "Pausa de cobros" || !m.motivo) continue;
    std::smatch x;
    if (!std::regex_search(*m.motivo, x, hasta)) continue;
    // The pause starts on the day of the movement; one that would end before it starts is dropped.
    PeriodoPausa p{m.fecha.substr(0, 10), x[1]};
    if (p.hasta >= p.desde) pausas.push_back(p);
  }
  if (cliente.cobrosPausadosHasta && !cliente.cobrosPausadosHasta->empty()) {
    const std::string& h = *cliente.cobrosPausadosHasta;
    // The client record holds only the end of the pause, so it is taken to start today. If it has
    // already ended, it shrinks to its last day instead of becoming a reversed range. Overlap with
    // a pause from the movements does no harm, since dentro asks whether any of them matches.
    pausas.push_back({hoy > h ? h : hoy, h});
  }
  return pausas;
}

namespace {

// The client's records grouped by attributed collection date, kept within the range.
std::map<std::string, std::vector<const PagoHistorial*>> gruposDelRango(const std::vector<const PagoHistorial*>& pagos,
                                                                       int diaCobro, const std::optional<Periodo>& periodo,
                                                                       const std::string& desde, const std::string& hasta) {
  // The groups point into the caller's records, which must outlive them.
  std::map<std::string, std::vector<const PagoHistorial*>> grupos;
  for (auto* p : pagos) {
    // The range is tested on the attributed date, not on the date of the record, so a record dated
    // outside the range can still belong to it, and the reverse.
    std::string f = fechaDeCobroAtribuida(*p, diaCobro, periodo);
    if (f < desde || f > hasta) continue;
    grupos[std::move(f)].push_back(p);
  }
  return grupos;
}

// The cell of a date from its records (newest id first), or of a date without any.
CeldaHistorial celdaDe(const std::string& f, std::vector<const PagoHistorial*>* grupo, bool pausada, bool programada) {
  CeldaHistorial c;
  c.fecha = f;
  c.diaMes = std::stoi(f.substr(8, 2));
  c.diaSemanaCorto = DIAS_CORTOS[diaSemana(f)];
  if (!grupo) {
    c.estado = pausada ? "PAUSA" : "SIN_REGISTRO";
    return c;
  }
  // Sorts the caller's group in place, so that the first match in the loop below is the latest
  // record.
  std::sort(grupo->begin(), grupo->end(), [](auto* a, auto* b) { return a->id > b->id; });
  // `rep` is the record whose author, reception date and id the cell shows: the latest payment
  // that counts as a collection.
  const PagoHistorial* rep = nullptr;
  const PagoHistorial* primeroQueCuenta = nullptr;
  bool falta = false;
  long long centavos = 0;
  for (auto* r : *grupo) {
    // Money is added before the cuentaComoCobro test, so a payment that does not count as a
    // collection still shows in the amount. Whole cents keep the sum free of floating-point drift.
    if (!estaAnulado(*r) && esPago(r->estado)) centavos += aCentavos(r->montoAbonado);
    if (!cuentaComoCobro(*r)) continue;
    if (!primeroQueCuenta) primeroQueCuenta = r;
    if (!rep && esPago(r->estado)) rep = r;
    if (esFalta(r->estado)) falta = true;
  }
  const bool pagado = rep != nullptr;
  // Without a payment the latest counting record stands in, or else the latest of all; a group is
  // created by adding a record, so front() exists.
  if (!rep) rep = primeroQueCuenta ? primeroQueCuenta : grupo->front();
  // The order is the rule: a payment outranks a miss on the same date, and records that count
  // outrank a pause. When none counts, a paused date is PAUSA, a date off the plan is ABONO, and a
  // planned one stays SIN_REGISTRO.
  c.estado = pagado ? "PAGO" : falta ? "FALTA" : primeroQueCuenta ? "SIN_REGISTRO" : pausada ? "PAUSA" : !programada ? "ABONO" : "SIN_REGISTRO";
  c.monto = deCentavos(centavos);
  // Comparing with zero is exact here because the amount comes from whole cents.
  c.legadoSinMonto = pagado && c.monto == 0 &&
                     std::any_of(grupo->begin(), grupo->end(), [](auto* r) { return r->legado || r->estado == "Pagó"; });
  // These marks look at the whole group, including records that do not count as a collection.
  for (auto* r : *grupo) {
    if (esAbonoDeEntregaAparte(*r)) ++c.abonosEntrega;
    if (r->bajoMinimo) c.bajoMinimo = true;
    if (r->corregidoEn) c.corregido = true;
  }
  c.capturadoPor = rep->capturadoPor;
  c.fechaRecepcion = rep->fechaRecepcion;
  c.pagoId = rep->id;
  return c;
}

CalendarioHistorial calendarioDe(const ClienteResumen& cliente, const std::vector<const PagoHistorial*>& pagos,
                                 int diaCobro, const std::optional<Periodo>& periodo, const std::string& desde,
                                 const std::string& hasta, const std::vector<MovimientoCuenta>& movimientos,
                                 const std::string& hoy) {
  CalendarioHistorial cal;
  const auto programadas = fechasProgramadas(cliente, diaCobro, desde, hasta);
  const std::set<std::string> enPlan(programadas.begin(), programadas.end());
  const auto pausas = periodosDePausa(cliente, movimientos, hoy);
  auto grupos = gruposDelRango(pagos, diaCobro, periodo, desde, hasta);
  // Dates with records join the planned ones, so a payment off the plan gets its own cell.
  std::set<std::string> fechas(programadas.begin(), programadas.end());
  for (const auto& [f, g] : grupos) fechas.insert(f);

  for (const auto& f : fechas) {
    auto it = grupos.find(f);
    CeldaHistorial c = celdaDe(f, it == grupos.end() ? nullptr : &it->second, dentro(f, pausas), enPlan.count(f) > 0);
    // ABONO cells enter none of the counters.
    if (c.estado == "PAGO") ++cal.pagos;
    else if (c.estado == "FALTA") ++cal.faltas;
    else if (c.estado == "PAUSA") ++cal.pausas;
    else if (c.estado == "SIN_REGISTRO") ++cal.sinRegistro;
    // The set is walked in ascending order, so each entry belongs at the end and the hint spares a
    // search.
    cal.porFecha.emplace_hint(cal.porFecha.end(), f, std::move(c));
  }
  // The share of paid dates among those paid or missed: 7 paid and 2 missed give 77.78. Pauses and
  // dates without a record do not lower it, and with neither payments nor misses it is 0.
  cal.cumplimiento = cal.pagos + cal.faltas > 0 ? redondear(cal.pagos * 100.0 / (cal.pagos + cal.faltas)) : 0;
  // Walking backwards puts the newest month first. Dates of one month are adjacent, so comparing
  // with the last month added is enough.
  for (auto it = cal.porFecha.rbegin(); it != cal.porFecha.rend(); ++it) {
    const std::string clave = it->first.substr(0, 7);
    if (cal.meses.empty() || cal.meses.back().clave != clave) {
      MesHistorial m;
      m.clave = clave;
      m.anio = std::stoi(clave.substr(0, 4));
      m.mes = std::stoi(clave.substr(5, 2));
      m.titulo = std::string(MESES[m.mes - 1]) + " " + clave.substr(0, 4);
      cal.meses.push_back(m);
    }
    cal.meses.back().celdas.push_back(it->second);
  }
  // The backward walk left each month's cells newest first; this restores date order.
  for (auto& m : cal.meses) std::reverse(m.celdas.begin(), m.celdas.end());
  return cal;
}

// Each client's records, found once for all the clients instead of once per client.
std::unordered_map<long long, std::vector<const PagoHistorial*>> porCliente(const std::vector<PagoHistorial>& pagos) {
  // Holds pointers into `pagos`, so the result must not outlive that vector or see it grow.
  std::unordered_map<long long, std::vector<const PagoHistorial*>> grupos;
  for (const auto& p : pagos) grupos[p.clienteId].push_back(&p);
  return grupos;
}

// A named empty list lets both branches of the lookups below be the same kind of object, so they
// yield a reference; a temporary in its place would force a copy of the records.
const std::vector<const PagoHistorial*> NINGUNO;

}  // namespace

CalendarioHistorial calendarioCliente(const ClienteResumen& cliente, const std::vector<PagoHistorial>& pagos,
                                      int diaCobro, std::optional<Periodo> periodo, std::string desde, std::string hasta,
                                      std::optional<std::vector<MovimientoCuenta>> movimientos, std::string hoy) {
  std::vector<const PagoHistorial*> propios;
  for (const auto& p : pagos)
    if (p.clienteId == cliente.id) propios.push_back(&p);
  return calendarioDe(cliente, propios, diaCobro, periodo, desde, hasta,
                      movimientos.value_or(std::vector<MovimientoCuenta>{}), hoy);
}

CalendarioConjunto calendarioConjunto(const std::vector<ClienteResumen>& clientes, const std::vector<PagoHistorial>& pagos,
                                      int diaCobro, std::optional<Periodo> periodo, std::string desde, std::string hasta,
                                      std::string hoy) {
  CalendarioConjunto cc;
  const auto grupos = porCliente(pagos);
  std::set<std::string> fechas;
  for (const auto& c : clientes) {
    auto it = grupos.find(c.id);
    // No movements are passed, so past pauses do not show here, just the one in the client record.
    auto cal = calendarioDe(c, it == grupos.end() ? NINGUNO : it->second, diaCobro, periodo, desde, hasta, {}, hoy);
    for (const auto& [f, celda] : cal.porFecha) fechas.insert(f);
    // The keys are text and sort as text: "10" comes before "9".
    cc.porCliente[std::to_string(c.id)] = std::move(cal);
  }
  cc.fechas.assign(fechas.begin(), fechas.end());
  return cc;
}

VistaConjunta vistaConjunta(const std::vector<ClienteResumen>& clientes, const std::vector<PagoHistorial>& pagos,
                            int diaCobro, std::optional<Periodo> periodo, std::string desde, std::string hasta,
                            std::string hoy, const std::vector<long long>& pagina) {
  VistaConjunta v;
  // The flags below are sized from the length of the range, which a reversed range would make
  // negative.
  if (desde > hasta) return v;
  const auto grupos = porCliente(pagos);
  const std::unordered_set<long long> enPagina(pagina.begin(), pagina.end());
  // The union of dates as one flag per day of the range: thousands of clients share them.
  const long primero = numeroDeDia(desde), ultimo = numeroDeDia(hasta);
  // Both ends count: 2026-03-01 to 2026-03-31 takes 31 flags.
  std::vector<char> hay(static_cast<std::size_t>(ultimo - primero + 1), 0);
  const auto marcar = [&](const std::string& f) {
    // The range test keeps the index inside the flags.
    if (f >= desde && f <= hasta) hay[static_cast<std::size_t>(numeroDeDia(f) - primero)] = 1;
  };
  for (const auto& c : clientes) {
    auto it = grupos.find(c.id);
    const auto& propios = it == grupos.end() ? NINGUNO : it->second;
    if (!enPagina.count(c.id)) {
      // Off the page only the dates count: those of the plan (as fechasProgramadas steps, in
      // day numbers) and those of the records.
      const auto inicio = c.fechaInicioCredito ? c.fechaInicioCredito : c.proximaFecha;
      if (inicio && !inicio->empty()) {
        const long paso = diasDelPeriodo(c.frecuenciaPago.empty() ? "Semanal" : c.frecuenciaPago);
        long d = numeroDeDia(siguienteDiaDeCobro(*inicio, diaCobro));
        for (int i = 0; i < MAXIMO_DE_PASOS && d <= ultimo; ++i, d += paso)
          if (d >= primero) hay[static_cast<std::size_t>(d - primero)] = 1;
      }
      // Attributed dates are marked just as gruposDelRango would keep them, so the columns do not
      // depend on which page is shown.
      for (auto* p : propios) marcar(fechaDeCobroAtribuida(*p, diaCobro, periodo));
      continue;
    }
    const auto cal = calendarioDe(c, propios, diaCobro, periodo, desde, hasta, {}, hoy);
    FilaConjunta fila;
    fila.clienteId = c.id;
    for (const auto& [f, celda] : cal.porFecha) {
      marcar(f);
      fila.celdas.push_back({f, celda.estado, textoCeldaHistorial(celda, true), ayudaCeldaHistorial(celda),
                             celda.bajoMinimo, celda.pagoId});
    }
    v.filas.push_back(std::move(fila));
  }
  // Flags are in day order, so the dates come out sorted and without duplicates.
  for (std::size_t i = 0; i < hay.size(); ++i)
    if (hay[i]) v.fechas.push_back(fechaDeNumero(primero + static_cast<long>(i)));
  return v;
}

std::string montoRedondoHistorial(double monto) {
  // Halves go away from zero: 1250.5 gives "$1,251". The sign is taken after rounding, so -0.4
  // shows "$0" and not "-$0".
  long long n = std::llround(monto);
  const bool negativo = n < 0;
  std::string d = std::to_string(negativo ? -n : n), out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return (negativo ? "-$" : "$") + out;
}

std::string textoCeldaHistorial(const CeldaHistorial& c, bool conjunto) {
  std::string t;
  // Money received at a delivery shows its amount first and then the state of the date, since
  // either alone would hide the other; a paid date needs no suffix.
  if (c.abonosEntrega > 0) {
    t = montoRedondoHistorial(c.monto);
    if (c.estado == "FALTA") t += " · Falta";
    else if (c.estado == "ABONO") t += " · Entrega";
    else if (c.estado == "PAUSA") t += " · Pausa";
    else if (c.estado == "SIN_REGISTRO") t += " · Cuota pendiente";
  } else if (c.estado == "PAGO") {
    t = c.legadoSinMonto ? "Pagó" : montoRedondoHistorial(c.monto);
  } else if (c.estado == "FALTA") {
    t = "Falta";
  } else if (c.estado == "PAUSA" || c.estado == "ABONO") {
    t = "Pausa";
  } else {
    t = conjunto ? "Sin registro" : "—";
  }
  // Only the joint table uses the asterisk; the tooltip asks for the plain text and spells the
  // mark out.
  if (conjunto && c.bajoMinimo) t += " *";
  return t;
}

std::string ayudaCeldaHistorial(const CeldaHistorial& c) {
  std::vector<std::string> partes{c.fecha, textoCeldaHistorial(c, false)};
  // The reception date is told only when it differs from the collection date.
  if (c.fechaRecepcion && *c.fechaRecepcion != c.fecha) partes.push_back("Recibido " + *c.fechaRecepcion);
  if (c.capturadoPor && !c.capturadoPor->empty()) partes.push_back("por " + *c.capturadoPor);
  if (c.abonosEntrega > 0) partes.push_back("Incluye abono al entregar · Ver desglose");
  if (c.bajoMinimo) partes.push_back("Bajo el mínimo");
  if (c.corregido) partes.push_back("Corregido");
  std::string t;
  for (std::size_t i = 0; i < partes.size(); ++i) t += (i ? " · " : "") + partes[i];
  return t;
}

}  // namespace nucleo
