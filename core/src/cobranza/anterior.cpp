/*
 * Checks the date and the amount of a payment received earlier and words its failures. The
 * accepted dates come from one range that ends the day before hoy, and the date check rebuilds
 * that range itself, so no earlier call is needed. Each check returns the sentence to show, or
 * nullopt when the value passes.
 */
#include "cobranza/anterior.hpp"

#include "calendario/fechas.hpp"
#include "cobranza/panel.hpp"
#include "comun/texto.hpp"

#include <cstdlib>

namespace nucleo {

RangoRecepcionAnterior rangoRecepcionAnterior(std::optional<std::string> fechaInicioCredito, std::string hoy) {
  RangoRecepcionAnterior r;
  if (fechaInicioCredito && !fechaInicioCredito->empty()) r.desde = fechaInicioCredito->substr(0, 10);
  r.hasta = sumarDias(hoy.substr(0, 10), -1);
  return r;
}

std::optional<std::string> recepcionAnteriorInvalida(std::string fecha, std::optional<std::string> fechaInicioCredito,
                                                     std::string hoy) {
  const auto r = rangoRecepcionAnterior(fechaInicioCredito, hoy);
  fecha = recortar(fecha);
  if (fecha.size() < 10) return "Elige la fecha en que recibiste el dinero.";
  fecha = fecha.substr(0, 10);
  // Text comparison gives calendar order only for year-first, zero-padded dates. Both ends of the
  // range are accepted.
  if (r.desde && fecha < *r.desde) return "La fecha no puede ser anterior al inicio del crédito (" + *r.desde + ").";
  if (fecha > r.hasta) return "La fecha debe ser de ayer o antes.";
  return std::nullopt;
}

std::optional<std::string> montoPagoAnteriorValido(std::string texto) {
  const std::string t = recortar(texto);
  std::size_t i = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  bool escrito = i > 0;
  if (escrito && i < t.size()) {
    const std::size_t decimales = t.size() - i - 1;
    // In "12.5" i is 2 and decimales is 1, which passes; "12." gives 0 and "12.345" gives 3, so
    // both are refused.
    escrito = t[i] == '.' && decimales >= 1 && decimales <= 2;
    for (std::size_t k = i + 1; escrito && k < t.size(); ++k) escrito = t[k] >= '0' && t[k] <= '9';
  }
  if (!escrito || std::strtod(t.c_str(), nullptr) <= 0) return "Escribe un monto mayor que cero.";
  return std::nullopt;
}

std::string mensajeErrorPagoAnterior(std::string codigo, std::string mensaje, bool preparando) {
  // Tested before delegating, because mensajeErrorCobro answers this code with a sentence about
  // collection as a whole.
  if (codigo == "PGRST202" && preparando) return "La captura de pagos anteriores está pendiente de habilitar en el servidor.";
  if (recortar(mensaje).empty() && codigo.empty()) return "No se pudo registrar el pago anterior.";
  return mensajeErrorCobro(codigo, mensaje);
}

}  // namespace nucleo
