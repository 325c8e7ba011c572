#pragma once
// The operations on a client's credit: which cards the "Acciones" tab offers, each dialog's
// texts, the readers of its fields (refusals in order) and the notice after it succeeds.
#include "clientes/formularios.hpp"
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct TarjetaOperacion {
  std::string clave;  // nuevo-credito, ajuste, condiciones, refinanciar, pausa, liquidar, descuento, buro, eliminar
  std::string titulo;
  std::string descripcion;
  std::string boton;
  bool peligro = false;
};
NUCLEO_REGISTRO(TarjetaOperacion, clave, titulo, descripcion, boton, peligro)

// The cards for a client's state and balance that the member may use.
std::vector<TarjetaOperacion> tarjetasDeOperacion(std::string estado, double saldo, bool administrador,
                                                  const std::vector<std::string>& permisos);

// The dialog of one operation: title, description and button.
struct TextosDialogo {
  std::string titulo;
  std::string descripcion;
  std::string boton;
  bool peligro = false;
};
NUCLEO_REGISTRO(TextosDialogo, titulo, descripcion, boton, peligro)
TextosDialogo textosDeOperacion(std::string clave, std::string nombre, std::string estado, double saldo);

// The notice after success, from the procedure's answer (for the pause, from what was sent).
std::string avisoDeOperacion(std::string clave, std::string nombre, const Json& resultado);

// Readers: the refusal, or the procedure's own parameters (p_…).
Lectura leerAjuste(std::string direccion, std::string importe, std::string motivo);
std::string lineaAjuste(double saldo, std::string direccion, std::string importe);
Lectura leerCondiciones(std::string frecuencia, std::string pagoMinimo, std::string plazo);
Lectura leerPausa(std::string hasta, std::string motivo, std::string hoy);
Lectura leerDescuento(double saldo, std::string pago, std::string motivo);
std::optional<std::string> lineaDescuento(double saldo, std::string pago);

}  // namespace nucleo
