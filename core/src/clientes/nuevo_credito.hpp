#pragma once
// The new credit in two steps (conditions, then the delivery payment) and the refinancing.
#include "clientes/formularios.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// Step one: the credit form's refusals, then the bureau-debt choice when the client is in the
// bureau with a balance ("sumar", "condonar" or empty).
Lectura leerPasoUnoCredito(const FormularioCredito& credito, const ClienteResumen& cliente, std::string deudaBuro);
bool tieneDeudaDeBuro(const ClienteResumen& cliente);

struct PasoDosCredito {
  double total = 0;
  std::string descripcion;
  std::optional<std::string> cobro;  // the collection date the payment may cover
  bool tickHabilitado = false;
  std::string lineaTick;
  double saldoNuevo = 0;  // the new credit's balance after the typed payment
};
NUCLEO_REGISTRO(PasoDosCredito, total, descripcion, cobro, tickHabilitado, lineaTick, saldoNuevo)
// `credito` is the record step one kept (p_credito).
PasoDosCredito pasoDosCredito(const Json& credito, const ClienteResumen& cliente, std::optional<int> diaCobro, std::string hoy,
                              std::string abono);
// "no", "si" or empty: the refusal before saving, if any.
std::optional<std::string> comprobarAbonoDeEntrega(std::string eleccion, bool puedeCobrar, std::string abono, double total);
std::string avisoNuevoCredito(const Json& resultado);

struct LineaVista {
  std::string titulo;
  std::string valor;
};
NUCLEO_REGISTRO(LineaVista, titulo, valor)

struct VistaRefinanciar {
  std::vector<LineaVista> lineas;
  std::string placeholderPlazo;
};
NUCLEO_REGISTRO(VistaRefinanciar, lineas, placeholderPlazo)
VistaRefinanciar vistaRefinanciar(double saldo, std::string pagoMinimo, std::string interesTipo, std::string interesValor,
                                  std::string interesFrecuencia);
Lectura leerRefinanciar(std::string pagoMinimo, std::string plazo, std::string interesTipo, std::string interesValor,
                        std::string interesFrecuencia);

}  // namespace nucleo
