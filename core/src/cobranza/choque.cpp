/*
 * Explains why a queued capture was refused and builds the entry that replaces it.
 * capturaModificada copies the old entry, applies the new choice, then refreshes what was seen of
 * the client from the refusal's own data. The input entry is left untouched.
 */
#include "cobranza/choque.hpp"

#include "comun/texto.hpp"

#include <cmath>
#include <cstdlib>

namespace nucleo {

std::string explicacionChoque(std::string motivo, std::optional<std::string> mensaje) {
  if (motivo == "ya_hay") return "Mientras no tenías internet ya se registró algo para este cliente en ese día de cobro.";
  if (motivo == "cambio") return "El cliente cambió en la nube desde que capturaste (otro cobro, un ajuste, liquidación o buró).";
  const std::string m = mensaje ? recortar(*mensaje) : "";
  return "La nube no aceptó tu captura: " + (m.empty() ? std::string("motivo desconocido") : m) + ".";
}

std::optional<std::string> montoModificadoValido(std::string texto) {
  const std::string t = recortar(texto);
  bool digitos = !t.empty();
  for (char c : t) digitos = digitos && c >= '0' && c <= '9';
  // The length limit counts leading zeros too. The digit test comes first, so strtod meets no
  // sign, point or exponent.
  if (!digitos || t.size() > 13 || std::strtod(t.c_str(), nullptr) <= 0)
    return "Escribe un importe válido en pesos enteros.";
  return std::nullopt;
}

CapturaPendiente capturaModificada(const CapturaPendiente& entrada, std::string nuevoId, std::string estado, double monto) {
  CapturaPendiente r = entrada;
  r.id = std::move(nuevoId);
  r.estado = estado;
  // Only a payment carries money: with another state the monto passed in is ignored and the
  // payment method is dropped.
  r.monto = estado == TIPO_PAGO ? monto : 0;
  if (estado != TIPO_PAGO) r.formaPago = std::nullopt;
  r.choque = std::nullopt;
  // Points into entrada, because r.choque has just been cleared.
  const Json* cliente = nullptr;
  if (entrada.choque && entrada.choque->is_object() && entrada.choque->contains("cliente") &&
      (*entrada.choque)["cliente"].is_object())
    cliente = &(*entrada.choque)["cliente"];
  if (cliente) {
    // A missing or null field leaves the value copied from the entry as it was. The balance may
    // arrive as a number or as text.
    const Json& saldo = (*cliente).value("saldo", Json());
    if (saldo.is_number()) r.saldoVisto = saldo.get<double>();
    else if (saldo.is_string() && !saldo.get<std::string>().empty()) r.saldoVisto = std::strtod(saldo.get<std::string>().c_str(), nullptr);
    const Json& e = (*cliente).value("estado", Json());
    if (e.is_string() && !e.get<std::string>().empty()) r.estadoVisto = e.get<std::string>();
    const Json& proxima = (*cliente).value("proxima_fecha", Json());
    // Only a miss moves to the client's next date; a payment keeps the date of the original entry.
    if (estado == TIPO_FALTA && proxima.is_string() && !proxima.get<std::string>().empty()) r.fecha = proxima.get<std::string>();
  }
  return r;
}

std::string motivoCorreccionCaptura(std::string usuario, std::string hora) {
  return "Captura sin conexión de " + usuario + " (" + hora + ")";
}

}  // namespace nucleo
