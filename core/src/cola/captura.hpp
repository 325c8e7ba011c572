#pragma once
// The entries of the offline capture queue: what the member captured, the record the
// service's cola_aplicar receives for it, the queue's storage key and how a failed call is
// told apart from a lost connection.
#include "cobranza/registros.hpp"
#include "comun/json.hpp"

#include <optional>
#include <string>

namespace nucleo {

// The upload record (`p_op`) of cola_aplicar and cola_descartar.
struct OperacionCaptura {
  std::string tipo;
  long long cliente_id = 0;
  std::string estado;
  double monto = 0;
  std::optional<std::string> forma_pago;
  bool confirmar_menor = false;
  std::string capturado_en;
  std::string fecha;
  double saldo_visto = 0;
  std::string estado_visto;
};
NUCLEO_REGISTRO(OperacionCaptura, tipo, cliente_id, estado, monto, forma_pago, confirmar_menor, capturado_en, fecha,
                saldo_visto, estado_visto)

OperacionCaptura operacionDeCaptura(const CapturaPendiente& captura);

// "tandara.cola.v1.<empresa>.<usuario>": one queue per business and member on this device.
std::string claveDeCola(std::string empresa, std::string usuario);

// A failure that means the connection was lost: the device says it is offline, the message
// holds (any letter case) "fetch", "network", "conexión", "Load failed" or "timeout", or the
// HTTP answer says the service could not be reached right now (502, 503, 504): a busy or
// restarting service must leave a capture waiting, never set it aside as refused.
bool esFallaDeConexion(std::string mensaje, std::optional<bool> enLinea, std::optional<int> estadoHttp);

// Why the service did not take an entry, from cola_aplicar's answer: the answer without its
// `estado` when that is "choque", else null (the entry was applied).
Json choqueDeResultado(const Json& resultado);

}  // namespace nucleo
