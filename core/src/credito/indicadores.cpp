/*
 * Adds up a client's credits, payments and movements into the account figures, with one pass over
 * each list. Sums are kept in whole cents, and a ratio with a zero divisor gives 0. Payments must
 * arrive with montoCancelado already derived, as registroPagoDeFila does.
 */
#include "credito/indicadores.hpp"

#include "credito/cobros.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>

namespace nucleo {

bool esCreditoContado(const Disposicion& d) {
  if (d.estado == CREDITO_CANCELADA) return false;
  return !d.notas || (*d.notas != NOTA_REFINANCIAMIENTO && *d.notas != NOTA_AJUSTE_DE_SALDO);
}

IndicadoresCliente indicadoresDelCliente(const Cliente& cliente, const std::vector<Disposicion>& disposiciones,
                                         const std::vector<RegistroPago>& registros,
                                         const std::vector<MovimientoCuenta>& movimientos) {
  IndicadoresCliente x;
  long long capital = 0;
  for (const auto& d : disposiciones) {
    // If every credit is skipped here the capital is 0; the client's initial amount is used only
    // when the list itself is empty.
    if (!esCreditoContado(d)) continue;
    ++x.creditos;
    capital += aCentavos(d.capital);
  }
  // Without any credit row the client's initial amount stands for the capital given.
  x.capitalEntregado = disposiciones.empty() ? redondear(cliente.montoInicial) : deCentavos(capital);

  long long recibido = 0;
  for (const auto& r : registros) {
    if (estaAnulado(r)) continue;
    if (esFalta(r.estado)) ++x.faltas;
    if (!esPago(r.estado)) continue;
    // Money applied to cancelled credits is taken off per record: 500 with 200 cancelled adds 300.
    recibido += std::max(0LL, aCentavos(r.montoAbonado - r.montoCancelado));
    // Initial payments count as money received but not as a kept collection, so they leave
    // cumplimiento alone.
    if (!r.abonoInicial) ++x.pagosCumplidos;
  }
  x.dineroRecibido = deCentavos(recibido);
  const int contados = x.pagosCumplidos + x.faltas;
  x.cumplimiento = contados == 0 ? 0 : x.pagosCumplidos * 100.0 / contados;
  x.porcentajeRecuperado = x.capitalEntregado == 0 ? 0 : x.dineroRecibido / x.capitalEntregado * 100;
  x.saldoPendiente = cliente.saldoActual;
  // A client now in Buro counts at least once, even if the stored count is 0.
  x.vecesBuro = std::max(cliente.vecesBuro, cliente.estadoCredito == ESTADO_BURO ? 1 : 0);

  long long ajustes = 0;
  for (const auto& m : movimientos)
    if (m.naturaleza == "abono" && !m.afectaCaja && m.monto > 0 && m.tipo != TIPO_CANCELACION_DE_CREDITO)
      ajustes += aCentavos(m.monto);
  x.ajustesYDescuentos = deCentavos(ajustes);
  return x;
}

}  // namespace nucleo
