#pragma once
// Cancelling one credit with its refund: what was already paid on it, the dialog's texts and
// default returned amount, the reading of its choices and the wording of its outcome.
#include "clientes/errores.hpp"
#include "clientes/formularios.hpp"
#include "clientes/listas.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// The sum of the credit's allocations whose payment is among the non-void ones.
double pagadoDelCredito(const Json& asignaciones, const std::vector<long long>& pagosVigentes);

struct VistaCancelacion {
  std::string encabezado;  // name · note del date · capital
  std::vector<Tramo> texto;
  std::string pregunta;  // about the paid amount; empty when nothing was paid
  std::string montoPorOmision;
  std::string etiquetaMonto;
  std::string lineaRegresa;
};
NUCLEO_REGISTRO(VistaCancelacion, encabezado, texto, pregunta, montoPorOmision, etiquetaMonto, lineaRegresa)
// `regresa`: Efectivo, Transferencia, Mercancía or Nada.
VistaCancelacion vistaCancelacion(std::string nombre, const Disposicion& credito, double pagado, bool devolver, std::string regresa);

Lectura leerCancelacion(std::string motivo, std::string regresa, std::string monto, bool devolver, std::string formaDevolucion,
                        double pagado);
std::string errorDeCancelacion(const ErrorDeLlamada& error);
std::string avisoDeCancelacion(const Json& resultado);

}  // namespace nucleo
