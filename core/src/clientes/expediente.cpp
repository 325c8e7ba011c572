/*
 * Turns the stored records of one client into the texts and lists its file shows. Dates that may
 * carry a time are cut to their first ten characters before they are compared, and blank optional
 * texts leave their field unset or fall back to a default. Each public function works from its
 * arguments alone; figurasDelExpediente gathers the ratings, the indicators and the result of
 * abonosDeEntrega.
 */
#include "clientes/expediente.hpp"

#include "comun/texto.hpp"
#include "credito/vocabulario.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace nucleo {

namespace {

std::string numeroCorto(double v) {
  std::ostringstream s;
  s << std::round(v * 100) / 100;
  return s.str();
}

// Only "Monto fijo" is written as money; any other type becomes a percentage, so callers leave out
// the types without a value.
std::string corchete(const std::string& tipo, double valor) {
  return " (" + (tipo == "Monto fijo" ? formatoMoneda(valor) : numeroCorto(valor) + "%") + ")";
}

}  // namespace

std::vector<AbonoDeEntrega> abonosDeEntrega(const std::vector<RegistroPago>& pagos, std::string hoy,
                                            std::optional<Periodo> regla) {
  std::vector<AbonoDeEntrega> r;
  // Two dates share a period when inicioDelPeriodo gives both the same start, so the start for
  // `hoy` is worked out once and compared with each payment's.
  const std::string periodo = inicioDelPeriodo(hoy, regla);
  for (const auto& p : pagos) {
    if (!p.abonoInicial || estaAnulado(p)) continue;
    const std::string recibido = p.fechaRecepcion && !p.fechaRecepcion->empty() ? p.fechaRecepcion->substr(0, 10) : p.fecha;
    if (inicioDelPeriodo(recibido, regla) != periodo) continue;
    // A cancelled credit is tested first, so its note wins even when the payment was marked as
    // covering the first collection.
    std::string nota = p.creditoCancelado ? "Crédito cancelado · no suma a la recuperación de préstamos."
                       : p.cubrePrimerCobro
                           ? "Cubre el primer cobro del " + fechaCorta(p.fecha) + "."
                           : "Incluido en el total de esta semana. No cubre automáticamente el próximo cobro.";
    r.push_back({p.id, p.montoAbonado, recibido, std::move(nota)});
  }
  return r;
}

FigurasExpediente figurasDelExpediente(const Expediente& e, std::string hoy, std::string hoyNegocio,
                                       std::optional<Periodo> regla) {
  FigurasExpediente f;
  f.calificaciones = calificacionesDelCliente(e.cliente, e.pagos, std::move(hoy));
  f.indicadores = indicadoresDelCliente(e.cliente, e.disposiciones, e.pagos, e.movimientos);
  f.abonos = abonosDeEntrega(e.pagos, std::move(hoyNegocio), std::move(regla));
  return f;
}

AvisosExpediente avisosDelExpediente(const Cliente& c, std::string hoy) {
  AvisosExpediente a;
  // ISO dates sort as text, so a pause that ends today still shows. The reason is read only in
  // this branch and never appears without its date.
  if (c.cobrosPausadosHasta && !c.cobrosPausadosHasta->empty() && c.cobrosPausadosHasta->substr(0, 10) >= hoy.substr(0, 10)) {
    a.pausadoHasta = c.cobrosPausadosHasta->substr(0, 10);
    if (c.motivoPausa && !recortar(*c.motivoPausa).empty()) a.motivoPausa = recortar(*c.motivoPausa);
  }
  if (c.estadoCredito == ESTADO_BURO)
    a.buro = "En buró desde " + fechaCorta(c.fechaBuro) + " con una deuda de " + formatoMoneda(c.montoBuro) + ".";
  if (c.estadoCredito == ESTADO_LIQUIDADO) a.liquidado = "Liquidado el " + fechaCorta(c.fechaLiquidado) + ".";
  return a;
}

CondicionesCredito condicionesDeCredito(const Disposicion& d) {
  CondicionesCredito c;
  c.titulo = d.notas && !recortar(*d.notas).empty() ? recortar(*d.notas) : "Crédito";
  c.interes = "Interés: " + etiquetaDe(tiposInteres(), d.interesTipo) +
              (d.interesTipo == "Sin interes" || d.interesTipo.empty() ? "" : corchete(d.interesTipo, d.interesValor));
  c.mora = "Mora: " + d.moraTipo + (d.moraTipo == "Sin mora" || d.moraTipo.empty() ? "" : corchete(d.moraTipo, d.moraValor));
  if (d.plazoObjetivoPeriodos && *d.plazoObjetivoPeriodos > 0) c.plazo = "Plazo " + std::to_string(*d.plazoObjetivoPeriodos) + " periodos";
  c.cancelada = d.estado == CREDITO_CANCELADA;
  if (c.cancelada && d.motivoCancelacion && !recortar(*d.motivoCancelacion).empty())
    c.motivoCancelacion = "Cancelado" + (d.canceladaPor && !d.canceladaPor->empty() ? " por " + *d.canceladaPor : std::string()) + ": " +
                          recortar(*d.motivoCancelacion);
  return c;
}

std::optional<int> avanceDelRitmo(double esperado, double recuperado) {
  // Written as a negation so that NaN is refused along with zero and negatives. Then 150 of 200
  // gives 75, and 300 of 200 gives 150, cut to 100.
  if (!(esperado > 0)) return std::nullopt;
  return std::clamp(static_cast<int>(std::lround(recuperado / esperado * 100)), 0, 100);
}

std::optional<std::string> motivoDeMovimiento(std::optional<std::string> motivo) {
  if (!motivo) return std::nullopt;
  const std::string t = recortar(*motivo);
  if (t.empty()) return std::nullopt;
  const std::string m = minusculas(t);
  // Stock reasons must match the whole trimmed, lower-case text, so a longer reason that contains
  // one is kept.
  for (const char* comun : {"alta del cliente", "nuevo credito", "nuevo crédito", "consolidacion de deuda"})
    if (m == comun) return std::nullopt;
  return *motivo;
}

}  // namespace nucleo
