/*
 * Compares what a credit has brought back with what its term expects by today, and grades the gap.
 * ritmoDelCliente runs this for each active credit and keeps the worst grade. Collections due are
 * counted from the first collection date, while elapsed periods and the target date run from the
 * credit's own date.
 */
#include "credito/ritmo.hpp"

#include "calendario/fechas.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>

namespace nucleo {

int rangoDeRitmo(const std::string& estado) {
  if (estado == RITMO_ATRASADO) return 3;
  if (estado == RITMO_ATENCION) return 2;
  if (estado == RITMO_EN_TIEMPO) return 1;
  return 0;
}

RitmoRecuperacion ritmoDeRecuperacion(std::string fechaCredito, double total, double pendiente, double plazo,
                                      std::string frecuencia, std::optional<int> diaCobro, std::string hoy) {
  RitmoRecuperacion r;
  if (!(total > 0) || !(plazo > 0)) return r;
  pendiente = std::max(0.0, pendiente);
  const int largo = diasDelPeriodo(frecuencia);
  const std::string primerCobro = siguienteDiaDeCobro(fechaCredito, diaCobro.value_or(DIA_COBRO_POR_OMISION));

  // On the first collection date nothing is due yet; one day later, one collection.
  const int desdePrimerCobro = diasEntre(primerCobro, hoy);
  // With weekly periods, 15 days after the first collection date gives 1 + floor(15 / 7) = 3 due.
  const double vencidos = desdePrimerCobro <= 0 ? 0 : 1 + std::floor(static_cast<double>(desdePrimerCobro) / largo);
  const double transcurridos = std::max(0.0, static_cast<double>(diasEntre(fechaCredito, hoy)) / largo);

  const double recuperado = std::max(0.0, total - pendiente);
  // A total of 1000 over 10 periods with 3 due expects 300; 240 recovered is 0.8 of that, so
  // Atencion. The cap stops the expectation from growing after the term ends.
  const double esperado = std::min(total, total * vencidos / plazo);
  const double proporcion = esperado <= 0 ? 1 : recuperado / esperado;

  // Past its term, a credit owing more than a cent is late even with 95 percent recovered.
  if ((transcurridos > plazo && pendiente > 0.01) || proporcion < 0.75) r.estado = RITMO_ATRASADO;
  else if (proporcion < 0.9) r.estado = RITMO_ATENCION;
  else r.estado = RITMO_EN_TIEMPO;

  const double porPeriodo = transcurridos > 0 ? recuperado / transcurridos : 0;
  r.esperado = redondear(esperado);
  r.recuperado = redondear(recuperado);
  r.diferencia = redondear(recuperado - esperado);
  r.fechaObjetivo = sumarDias(fechaCredito, static_cast<int>(std::lround(plazo * largo)));
  // At 80 per period, 760 pending needs 9.5 periods, rounded up to 10, or 70 days when weekly.
  if (porPeriodo > 0 && pendiente > 0) {
    // A pace so slow that the date would fall past the calendar's last year has no date.
    const double dias = std::ceil(pendiente / porPeriodo) * largo;
    // Compared as doubles before the cast, so a huge count never reaches the int conversion.
    if (numeroDeDia(hoy) + dias <= numeroDeDia("9999-12-31"))
      r.fechaProyectada = sumarDias(hoy, static_cast<int>(dias));
  }
  return r;
}

std::optional<RitmoRecuperacion> ritmoDelCliente(const Cliente& cliente, const std::vector<Disposicion>& disposiciones,
                                                 std::optional<int> diaCobro, std::string hoy) {
  std::optional<RitmoRecuperacion> peor;
  for (const auto& d : disposiciones) {
    if (d.estado != CREDITO_ACTIVA) continue;
    const double total = d.montoTotal != 0 ? d.montoTotal : d.capital;
    // A stored term of 0 counts as none. If no term can be suggested either, the credit is graded
    // Sin plazo.
    const double plazo = d.plazoObjetivoPeriodos && *d.plazoObjetivoPeriodos != 0
                             ? *d.plazoObjetivoPeriodos
                             : plazoSugerido(total, cliente.pagoMinimo);
    auto ritmo = ritmoDeRecuperacion(d.fecha, total, d.saldoPendiente, plazo, cliente.frecuenciaPago, diaCobro, hoy);
    // The strict comparison keeps the earlier credit on a tie.
    if (!peor || rangoDeRitmo(ritmo.estado) > rangoDeRitmo(peor->estado)) peor = std::move(ritmo);
  }
  return peor;
}

}  // namespace nucleo
