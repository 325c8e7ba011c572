#pragma once
// A late client as the late-collection list returns it (snake_case; also the pending clients
// of the weekly management and the rows of the visit list), and the amount that stands for a
// client's arrears when none was recorded.
#include "comun/json.hpp"

#include <optional>
#include <string>

namespace nucleo {

struct GestionCobro {
  std::string tipo;  // Visita, Llamada, WhatsApp, Nota
  std::optional<std::string> fecha;
  std::optional<std::string> usuario;
  std::optional<std::string> nota;
  std::optional<std::string> compromiso;
};
NUCLEO_REGISTRO(GestionCobro, tipo, fecha, usuario, nota, compromiso)

struct Atrasado {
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
  std::optional<GestionCobro> gestion;
  std::optional<bool> atendido_hoy;
  std::optional<std::string> fecha_cobro;
  std::optional<std::string> estado_cobro;
  // The amount the caller already worked out (arrears or estimate), when it passes one.
  std::optional<double> monto;
  std::optional<bool> esPonderacion;
};
NUCLEO_REGISTRO(Atrasado, id, nombre, telefono, direccion, semanas, frecuencia, atraso, saldo, ultimo_pago,
                ultimo_pago_monto, gestion, atendido_hoy, fecha_cobro, estado_cobro, monto, esPonderacion)

struct MontoAtraso {
  double monto = 0;
  bool esPonderacion = false;  // an estimate, shown as "Ponderación"
};
NUCLEO_REGISTRO(MontoAtraso, monto, esPonderacion)

// The recorded arrears when there are any; otherwise an estimate from the last payment
// times the weeks late, or from the balance over twelve weeks, never above the balance.
MontoAtraso montoAtraso(const Atrasado& cliente);

}  // namespace nucleo
