#pragma once
// Records of the daily collection: the plan of a payment or miss, a capture waiting in the
// device's queue, and one cell of the recent-movements grid.
#include "comun/json.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>

namespace nucleo {

inline constexpr const char* REVISION_SIN_CONEXION = "sin-conexion";
inline constexpr double PAGO_SUGERIDO_POR_OMISION = 250;

// As the cloud service's preparation returns it (snake_case), or as built offline.
struct PlanCobro {
  long long cliente_id = 0;
  Json version;
  std::string estado_credito;
  Json revision;  // opaque; sent back unchanged
  std::string estado;
  std::string fecha;
  std::string fecha_recepcion;
  std::string fecha_cargos;
  std::optional<std::string> proxima_fecha;
  double saldo_anterior = 0;
  double interes = 0;
  double mora = 0;
  double total = 0;
  double pago_minimo = 0;
  double sugerido = 0;
};
NUCLEO_REGISTRO(PlanCobro, cliente_id, version, estado_credito, revision, estado, fecha, fecha_recepcion, fecha_cargos,
                proxima_fecha, saldo_anterior, interes, mora, total, pago_minimo, sugerido)

// One entry of the offline queue; `choque` stays as the service described it.
struct CapturaPendiente {
  std::string id;
  std::string tipo = "cobro";
  long long clienteId = 0;
  std::string clienteNombre;
  std::string estado;
  double monto = 0;
  std::optional<std::string> formaPago;
  bool confirmarMenor = false;
  std::string capturadoEn;
  std::string fecha;
  double saldoVisto = 0;
  std::string estadoVisto;
  std::string usuario;
  std::optional<Json> choque;
};
NUCLEO_REGISTRO(CapturaPendiente, id, tipo, clienteId, clienteNombre, estado, monto, formaPago, confirmarMenor,
                capturadoEn, fecha, saldoVisto, estadoVisto, usuario, choque)

// One collection date of the recent-movements grid.
struct CeldaMovimiento {
  std::string fecha;
  std::optional<RegistroPago> pago;
  double montoTotal = 0;
  int abonosEntrega = 0;
  bool cuotaPendiente = false;
};
NUCLEO_REGISTRO(CeldaMovimiento, fecha, pago, montoTotal, abonosEntrega, cuotaPendiente)

}  // namespace nucleo
