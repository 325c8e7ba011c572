/*
 * Rebuilds a client's balances by sorting credits, records and movements into one event list and
 * walking it once. Two maps carry the state from event to event: what each credit owes, and the
 * date up to which its interest has been charged. Events up to the last structural one apply their
 * stored amounts; later ones are worked out again and written back when they differ. A later
 * amount larger than the debt marks the result invalid, but the replay still runs to the end, so
 * the vectors are changed even then.
 */
#include "libro/recalculo.hpp"

#include "calendario/fechas.hpp"
#include "credito/cobros.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <map>
#include <tuple>

namespace libro {

namespace {

Centavos cargo(Centavos base, const std::string& tipo, Centavos valor) {
  return nucleo::aCentavos(nucleo::importeDeCargo(nucleo::deCentavos(base), tipo, nucleo::deCentavos(valor)));
}

struct Evento {
  std::string fechaOrden;
  long long secuencia;
  int tipo;  // 0 credit, 1 record, 2 movement
  size_t indice;
};

bool mismosCargos(const std::vector<CargoCredito>& a, const std::vector<CargoCredito>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].disposicion != b[i].disposicion || a[i].interes != b[i].interes || a[i].mora != b[i].mora) return false;
  return true;
}

}  // namespace

Centavos RegistroLibro::interes() const {
  Centavos s = 0;
  for (const auto& c : cargos) s += c.interes;
  return s;
}

Centavos RegistroLibro::mora() const {
  Centavos s = 0;
  for (const auto& c : cargos) s += c.mora;
  return s;
}

Centavos interesPeriodico(const CreditoLibro& credito, Centavos saldo, const std::string& desde,
                          const std::string& hasta) {
  if (credito.interesTipo != nucleo::INTERES_PORCENTAJE_PERIODICO || saldo <= 0 || hasta <= desde) return 0;
  const int largo = nucleo::diasDelPeriodo(credito.interesFrecuencia);
  // Interest periods end on fecha + k·largo (k ≥ 1); count those in (desde, hasta].
  auto fines = [&](const std::string& d) {
    int dias = nucleo::diasEntre(credito.fecha, d);
    return dias <= 0 ? 0 : dias / largo;
  };
  // With largo 30, desde 25 days after the credit and hasta 65 days after, 65/30 - 25/30 = 2 - 0
  // gives two periods. Both are charged on the same saldo, without compounding.
  int periodos = fines(hasta) - fines(desde);
  if (periodos <= 0) return 0;
  return periodos * cargo(saldo, credito.interesTipo, credito.interesValor);
}

Centavos moraDeFalta(const CreditoLibro& credito, Centavos saldo) {
  if (saldo <= 0) return 0;
  if (credito.moraTipo == "Monto fijo") return credito.moraValor;
  if (credito.moraTipo == nucleo::MORA_PORCENTAJE) return cargo(saldo, credito.moraTipo, credito.moraValor);
  return 0;
}

ResultadoRecalculo recalcular(std::vector<CreditoLibro>& creditos, std::vector<RegistroLibro>& registros,
                              std::vector<MovimientoLibro>& movimientos, const BaseReproduccion* base) {
  ResultadoRecalculo r;
  std::vector<Evento> eventos;
  for (size_t i = 0; i < creditos.size(); ++i) eventos.push_back({creditos[i].fechaOrden, creditos[i].secuencia, 0, i});
  for (size_t i = 0; i < registros.size(); ++i)
    if (!registros[i].anulado) eventos.push_back({registros[i].fechaOrden, registros[i].secuencia, 1, i});
  for (size_t i = 0; i < movimientos.size(); ++i) eventos.push_back({movimientos[i].fecha, movimientos[i].secuencia, 2, i});
  // Dates are compared as text, then secuencia decides within a day. The sort isn't stable, so
  // events equal in both have no fixed order.
  std::sort(eventos.begin(), eventos.end(), [](const Evento& a, const Evento& b) {
    return std::tie(a.fechaOrden, a.secuencia) < std::tie(b.fechaOrden, b.secuencia);
  });
  // Staying at -1 when there is no structural event makes every position recalculable.
  long ultimoEstructural = -1;
  for (size_t k = 0; k < eventos.size(); ++k)
    if (eventos[k].tipo == 2 && movimientos[eventos[k].indice].estructural) ultimoEstructural = static_cast<long>(k);

  std::map<long long, size_t> porId;
  std::vector<long long> existentes;  // credits in ledger order
  std::map<long long, Centavos> saldo;
  std::map<long long, std::string> puntero;  // last collection date that charged interest
  auto total = [&]() {
    Centavos s = 0;
    for (auto id : existentes) s += saldo[id];
    return s;
  };
  // Tests the estado passed in, which the walk never changes, so a cancelled or refinanced credit
  // gets no new charge or share at any point of the replay.
  auto terminal = [&](long long id) {
    const auto& e = creditos[porId[id]].estado;
    return e == nucleo::CREDITO_CANCELADA || e == nucleo::CREDITO_REFINANCIADA;
  };
  for (size_t i = 0; i < creditos.size(); ++i) porId[creditos[i].id] = i;
  // The credits by age: their date, then their id.
  auto viejoPrimero = [&](std::vector<long long> orden) {
    std::stable_sort(orden.begin(), orden.end(), [&](long long a, long long b) {
      return std::tie(creditos[porId[a]].fecha, a) < std::tie(creditos[porId[b]].fecha, b);
    });
    return orden;
  };
  // Spreads an amount over what each credit of `orden` owes now, in that order; `resto`
  // keeps what is left once every credit is covered.
  auto repartir = [&](const std::vector<long long>& orden, Centavos& resto) {
    Reparto partes;
    for (auto id : orden) {
      if (resto <= 0) break;
      if (terminal(id) || saldo[id] <= 0) continue;
      // With 500 to spread over balances of 300 and 400, the parts are 300 and 200 and resto ends
      // at 0. The balances themselves stay as they are; the callers apply the parts.
      Centavos parte = std::min(resto, saldo[id]);
      partes.push_back({id, parte});
      resto -= parte;
    }
    return partes;
  };

  for (size_t k = 0; k < eventos.size(); ++k) {
    const Evento& ev = eventos[k];
    const bool recalculable = static_cast<long>(k) > ultimoEstructural;
    // Credits inside the base still pass through their branch below, because they must enter
    // existentes and take the base's balance; records and movements inside it are skipped.
    const bool aplicado = base && std::tie(ev.fechaOrden, ev.secuencia) <= std::tie(base->fechaOrden, base->secuencia);
    if (ev.tipo == 0) {
      auto& c = creditos[ev.indice];
      existentes.push_back(c.id);
      saldo[c.id] = c.montoTotal;
      puntero[c.id] = c.fecha;
      if (aplicado) {
        if (auto s = base->saldo.find(c.id); s != base->saldo.end()) saldo[c.id] = s->second;
        if (auto p = base->puntero.find(c.id); p != base->puntero.end()) puntero[c.id] = p->second;
      }
      continue;
    }
    if (aplicado) continue;
    if (ev.tipo == 2) {
      auto& m = movimientos[ev.indice];
      if (m.reparteAbono && recalculable) {
        // The same total, spread again oldest first over what is owed now.
        Centavos resto = m.monto;
        Reparto nuevo = repartir(viejoPrimero(existentes), resto);
        for (auto& [_, parte] : nuevo) parte = -parte;
        if (resto > 0 && r.valido) {
          r.valido = false;
          r.error = "El cambio deja un ajuste de saldo posterior del " + nucleo::fechaCorta(m.fecha) +
                    " por encima del saldo; corrige primero ese registro.";
        }
        if (nuevo != m.efectos) {
          m.efectos = nuevo;
          r.movimientosCambiados.push_back(m.id);
        }
      }
      // The count test keeps saldo[id] from creating an entry for a credit that hasn't appeared
      // yet, and the floor stops a balance from going negative.
      for (const auto& [id, monto] : m.efectos)
        if (saldo.count(id)) saldo[id] = std::max<Centavos>(0, saldo[id] + monto);
      // Taking the maximum keeps the date from moving back, which would charge the same periods
      // twice.
      if (m.reiniciaIntereses)
        for (auto id : existentes) puntero[id] = std::max(puntero[id], m.fecha);
      continue;
    }
    auto& p = registros[ev.indice];
    const bool cobro = p.cuentaComoCobro();
    if (!recalculable) {
      for (const auto& c : p.cargos)
        if (saldo.count(c.disposicion)) saldo[c.disposicion] += c.interes + c.mora;
      for (const auto& [id, monto] : p.asignaciones)
        if (saldo.count(id)) saldo[id] = std::max<Centavos>(0, saldo[id] - monto);
      if (cobro && !p.eraBuro)
        for (auto id : existentes) puntero[id] = std::max(puntero[id], p.fecha);
      continue;
    }
    if (cobro) ++r.recalculados;
    // Taken before the charges, so saldoAntes excludes what this record adds.
    const Centavos antes = total();
    std::vector<CargoCredito> cargos;
    const bool cobraInteres = cobro && !p.eraBuro && !p.legado && !p.abonoInicial && p.estado != nucleo::PAGO_LIQUIDACION;
    const bool falta = nucleo::esFalta(p.estado);
    // Both charges use the balance before this record. If 1000 is owed and interest is 100, a
    // percentage mora is worked on 1000, not 1100, since saldo changes only after this loop.
    for (auto id : existentes) {
      if (terminal(id)) continue;
      const auto& c = creditos[porId[id]];
      CargoCredito cc{id, 0, 0};
      if (cobraInteres) cc.interes = interesPeriodico(c, saldo[id], puntero[id], p.fecha);
      if (falta && !p.eraBuro && !p.legado) cc.mora = moraDeFalta(c, saldo[id]);
      if (cc.interes || cc.mora) cargos.push_back(cc);
    }
    for (const auto& cc : cargos) saldo[cc.disposicion] += cc.interes + cc.mora;
    // Must follow the interest loop: advancing first would leave no days to charge. It also
    // advances for settlements, which charge no interest, so that stretch isn't charged later.
    if (cobro && !p.eraBuro)
      for (auto id : existentes) puntero[id] = std::max(puntero[id], p.fecha);

    // A legacy record (brought from the previous version) keeps its amount but pays no credit.
    Centavos resto = nucleo::esPago(p.estado) && !p.legado ? p.monto : 0;
    // A delivery payment goes to its own credit only.
    const bool propio = p.abonoInicial && p.abonoDisposicion && saldo.count(*p.abonoDisposicion);
    // If the named credit hasn't appeared in the replay yet, propio is false and the payment goes
    // oldest first. When it is true, whatever exceeds that one credit counts as excess even if
    // others still owe.
    Reparto asignaciones = repartir(propio ? std::vector<long long>{*p.abonoDisposicion} : viejoPrimero(existentes), resto);
    for (const auto& [id, parte] : asignaciones) saldo[id] -= parte;
    // Sorted by credit id so the comparison below doesn't depend on the order of payment.
    std::sort(asignaciones.begin(), asignaciones.end());
    if (resto > 0 && r.valido) {
      r.valido = false;
      r.error = "El cambio deja el pago posterior del " + nucleo::fechaCorta(p.fecha) + " (Registro #" +
                std::to_string(p.id) + ") por encima de la deuda; corrige primero ese pago.";
    }
    const Centavos despues = total();
    // A later record that reaches zero replaces the date, and a balance that rises again doesn't
    // clear it. Drops to zero caused by a movement aren't noted here.
    if (antes > 0 && despues == 0) r.fechaSaldoCero = p.fechaOrden;
    // The two balances are part of the test, so a change early in the ledger marks later records
    // even when their own charges and allocations stay the same.
    if (!mismosCargos(cargos, p.cargos) || asignaciones != p.asignaciones || antes != p.saldoAntes ||
        despues != p.saldoDespues) {
      p.cargos = std::move(cargos);
      p.asignaciones = std::move(asignaciones);
      p.saldoAntes = antes;
      p.saldoDespues = despues;
      r.registrosCambiados.push_back(p.id);
    }
  }
  for (auto& c : creditos) {
    c.saldo = saldo.count(c.id) ? saldo[c.id] : 0;
    if (c.estado == nucleo::CREDITO_CANCELADA || c.estado == nucleo::CREDITO_REFINANCIADA) {
      c.saldo = 0;
      continue;
    }
    // Derived afresh on each run, so a settled credit that owes again returns to active.
    c.estado = c.saldo > 0 ? nucleo::CREDITO_ACTIVA : nucleo::CREDITO_LIQUIDADA;
  }
  r.saldo = 0;
  for (const auto& c : creditos) r.saldo += c.saldo;
  return r;
}

}  // namespace libro
