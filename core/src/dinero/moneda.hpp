#pragma once
// Currencies, the current currency, display and reading of amounts, rounding to cents.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct Moneda {
  std::string codigo;
  std::string simbolo;
  std::string nombre;
  std::string bandera;
  bool espacio = false;
};
NUCLEO_REGISTRO(Moneda, codigo, simbolo, nombre, bandera, espacio)

std::vector<Moneda> monedas();
Moneda buscarMoneda(std::optional<std::string> codigo);

// The current currency is state of the module (one per thread natively).
void fijarMoneda(std::optional<std::string> codigo);
Moneda monedaActual();

// Display text of an amount (number, numeric text or missing) in the current currency.
std::string formatoMoneda(const Json& monto);
std::string formatoMonedaEn(double monto, const Moneda& moneda);

std::optional<double> leerImporte(std::string texto);
double redondear(double monto);
// Counted minus registered money of a cash cut; none when nothing was counted.
std::optional<double> diferenciaContada(std::optional<double> contado, double registrado);

// Amounts as integer cents, the way the cloud service stores them.
long long aCentavos(double monto);
double deCentavos(long long centavos);

}  // namespace nucleo
