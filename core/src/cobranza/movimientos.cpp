#include "cobranza/movimientos.hpp"

#include "credito/cobros.hpp"
#include "credito/condiciones.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace nucleo {

namespace {
struct Fecha {
  const RegistroPago* pago = nullptr;
  std::vector<const RegistroPago*> entregas;
  bool pendiente = false;
};
}  // namespace

std::vector<CeldaMovimiento> ultimosMovimientos(const ClienteResumen& cliente, const std::vector<RegistroPago>& pagos,
                                                std::string hoy, std::optional<int> diaCobro,
                                                std::optional<Periodo> periodo) {
  hoy = hoy.substr(0, 10);
  const std::optional<std::string> inicio =
      cliente.fechaInicioCredito && !cliente.fechaInicioCredito->empty()
          ? std::optional<std::string>(cliente.fechaInicioCredito->substr(0, 10))
          : std::nullopt;

  // Delivery payments that are extra money belong to the collection date of the period
  // in which they were received.
  std::map<std::string, Fecha> fechas;
  std::set<std::string> fechasDeEntrega;
  for (const auto& p : pagos) {
    if (estaAnulado(p) || cuentaComoCobro(p)) continue;
    std::string f = fechaDeCobroAtribuida(p, diaCobro, periodo).substr(0, 10);
    fechas[f].entregas.push_back(&p);
    fechasDeEntrega.insert(f);
  }

  for (const auto& p : pagos) {
    if (estaAnulado(p) || !cuentaComoCobro(p)) continue;
    std::string f = p.fecha.substr(0, 10);
    if (inicio && f < *inicio && !fechasDeEntrega.contains(f)) continue;
    auto& celda = fechas[f];
    if (!celda.pago || p.id > celda.pago->id) celda.pago = &p;
  }

  // Scheduled collections before today with no record, stepped by the client's frequency.
  if (inicio && cliente.estadoCredito != ESTADO_LIQUIDADO) {
    const long paso = diasDelPeriodo(cliente.frecuenciaPago);
    const long fin = numeroDeDia(hoy);
    for (long d = numeroDeDia(siguienteDiaDeCobro(*inicio, diaCobro.value_or(DIA_COBRO_POR_OMISION))); d < fin;
         d += paso) {
      std::string f = fechaDeNumero(d);
      auto it = fechas.find(f);
      if (it != fechas.end() && it->second.pago) continue;
      fechas[f].pendiente = true;
    }
  }

  // Dates are unique keys, so date order alone sorts the cells; keep the last six.
  std::vector<CeldaMovimiento> celdas;
  auto desde = fechas.size() > CELDAS_DE_MOVIMIENTOS ? std::next(fechas.begin(), fechas.size() - CELDAS_DE_MOVIMIENTOS)
                                                     : fechas.begin();
  for (auto it = desde; it != fechas.end(); ++it) {
    const auto& [f, x] = *it;
    CeldaMovimiento c;
    c.fecha = f;
    std::vector<RegistroPago> sumados;
    if (x.pago) {
      c.pago = *x.pago;
      sumados.push_back(*x.pago);
    }
    for (const auto* e : x.entregas) sumados.push_back(*e);
    c.abonosEntrega = static_cast<int>(x.entregas.size());
    c.montoTotal = sumaPagada(sumados);
    c.cuotaPendiente = x.pendiente;
    celdas.push_back(std::move(c));
  }
  return celdas;
}

}  // namespace nucleo
