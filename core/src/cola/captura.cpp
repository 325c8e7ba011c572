/*
 * Converts a queued capture into its upload record, names the queue's storage key, and sorts
 * failed calls and service answers into lost connection, conflict or neither.
 */
#include "cola/captura.hpp"

#include "comun/texto.hpp"

#include <array>
#include <string_view>

namespace nucleo {

OperacionCaptura operacionDeCaptura(const CapturaPendiente& c) {
  OperacionCaptura o;
  o.tipo = c.tipo;
  o.cliente_id = c.clienteId;
  o.estado = c.estado;
  o.monto = c.monto;
  o.forma_pago = c.formaPago;
  o.confirmar_menor = c.confirmarMenor;
  o.capturado_en = c.capturadoEn;
  o.fecha = c.fecha;
  o.saldo_visto = c.saldoVisto;
  o.estado_visto = c.estadoVisto;
  return o;
}

std::string claveDeCola(std::string empresa, std::string usuario) { return "tandara.cola.v1." + empresa + "." + usuario; }

bool esFallaDeConexion(std::string mensaje, std::optional<bool> enLinea, std::optional<int> estadoHttp) {
  // Only a definite "offline" settles it; online or unknown goes on to the HTTP status and then
  // the message.
  if (enLinea && !*enLinea) return true;
  if (estadoHttp && (*estadoHttp == 502 || *estadoHttp == 503 || *estadoHttp == 504)) return true;
  static constexpr std::array<std::string_view, 5> SENALES = {"fetch", "network", "conexión", "load failed", "timeout"};
  // The signals are written in lower case, so the message is lowered before searching.
  const std::string m = minusculas(mensaje);
  for (auto s : SENALES)
    if (m.find(s) != std::string::npos) return true;
  return false;
}

Json choqueDeResultado(const Json& resultado) {
  // The object test must come first, since nlohmann's value() throws on anything that is not an
  // object.
  if (!resultado.is_object() || resultado.value("estado", Json()) != "choque") return nullptr;
  Json choque = resultado;
  choque.erase("estado");
  return choque;
}

}  // namespace nucleo
