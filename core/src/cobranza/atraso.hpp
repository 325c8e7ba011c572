#pragma once
// Late clients as the late-collection list returns them (snake_case), and the amount that
// stands for a client's arrears when none was recorded.
#include "comun/json.hpp"

#include <optional>
#include <string>

namespace nucleo {

struct ClienteAtrasado {
  long long id = 0;
  std::string nombre;
  std::optional<std::string> telefono;
  std::optional<std::string> direccion;
  int semanas = 0;
  std::string frecuencia;
  double atraso = 0;
  double saldo = 0;
  std::optional<std::string> ultimo_pago;
  double ultimo_pago_monto = 0;
  std::optional<std::string> fecha_cobro;
  std::optional<std::string> estado_cobro;
  // The amount the caller already worked out (arrears or estimate), when it passes one.
  std::optional<double> monto;
  std::optional<bool> esPonderacion;
};
NUCLEO_REGISTRO(ClienteAtrasado, id, nombre, telefono, direccion, semanas, frecuencia, atraso, saldo, ultimo_pago,
                ultimo_pago_monto, fecha_cobro, estado_cobro, monto, esPonderacion)

struct MontoAtraso {
  double monto = 0;
  bool esPonderacion = false;  // an estimate, shown as "Ponderación"
};
NUCLEO_REGISTRO(MontoAtraso, monto, esPonderacion)

// The recorded arrears when there are any; otherwise an estimate from the last payment
// times the weeks late, or from the balance over twelve weeks, never above the balance.
MontoAtraso montoAtraso(const ClienteAtrasado& cliente);

}  // namespace nucleo
