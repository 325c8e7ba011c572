/*
 * Turns one grid cell into the mark, tone, amount and texts to show, and finds the payment that a
 * cell without a collection record can open. The cell's own record decides first; delivery
 * payments matter to the mark only when there is no record.
 */
#include "cobranza/vista_celda.hpp"

#include "credito/cobros.hpp"
#include "dinero/moneda.hpp"

namespace nucleo {

VistaCelda vistaDeCelda(const CeldaMovimiento& celda) {
  VistaCelda v;
  const bool conRegistro = celda.pago.has_value();
  const bool pagado = conRegistro && esPago(celda.pago->estado);
  const bool conEntregas = celda.abonosEntrega > 0;

  // Order matters: a miss stays "F" even with deliveries on that date, and a pending instalment
  // keeps "+" despite them.
  if (pagado) v.marca = "✓", v.tono = "pago";
  else if (conRegistro) v.marca = "F", v.tono = "falta";
  else if (conEntregas && !celda.cuotaPendiente) v.marca = "A", v.tono = "entrega";
  else v.marca = "+", v.tono = "vacia";

  // A miss with deliveries shows their amount here, so the detail below has to carry the word
  // "Falta".
  if (conEntregas || pagado) v.importe = formatoMonedaEn(celda.montoTotal, monedaActual());
  else v.importe = conRegistro ? "Falta" : "Sin registro";

  if (conEntregas) {
    std::string d = "Incluye entrega";
    if (conRegistro && !pagado) d += " · Falta";
    else if (!conRegistro) d += celda.cuotaPendiente ? " · Cuota pendiente" : " · Sin cuota programada";
    v.detalle = d;
  }

  v.etiqueta = "Cobro del " + celda.fecha + ": " + (conRegistro ? celda.pago->estado : "sin registro");
  v.ayuda = conRegistro ? "Cobro " + celda.fecha + " · Capturado por " + celda.pago->capturadoPor.value_or("")
                        : "Cobro " + celda.fecha + " sin registro · Toca para registrar el pago";
  return v;
}

std::optional<long long> abonoDeCelda(const std::vector<RegistroPago>& pagos, std::string fecha, std::optional<int> diaCobro,
                                      std::optional<Periodo> periodo) {
  for (const auto& p : pagos) {
    if (estaAnulado(p) || cuentaComoCobro(p)) continue;
    // An absent or empty reception date falls back to the record's own date.
    const std::string& recibido = p.fechaRecepcion && !p.fechaRecepcion->empty() ? *p.fechaRecepcion : p.fecha;
    // Validity is tested first, so a record with an unreadable date is skipped before its
    // collection date is worked out.
    if (esFechaValida(recibido) && fechaDeCobroAtribuida(p, diaCobro, periodo) == fecha) return p.id;
  }
  return std::nullopt;
}

}  // namespace nucleo
