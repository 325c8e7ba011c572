#pragma once
// Whether a payment or a miss can be registered now, and whether a typed amount is valid.
#include "calendario/fechas.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>

namespace nucleo {

// A refusal: a code for the program to decide on, and the sentence the member reads.
struct Razon {
  std::string codigo;
  std::string mensaje;
};
namespace razon {
inline constexpr const char* SIN_SALDO = "sin_saldo";
inline constexpr const char* BURO_SIN_FALTAS = "buro_sin_faltas";
inline constexpr const char* PAUSADO = "pausado";
inline constexpr const char* ANTES_DE_FECHA = "antes_de_fecha";
inline constexpr const char* IMPORTE_INVALIDO = "importe_invalido";
inline constexpr const char* NO_POSITIVO = "no_positivo";
inline constexpr const char* SUPERA_DEUDA = "supera_deuda";
inline constexpr const char* CON_CENTAVOS = "con_centavos";
}  // namespace razon
inline constexpr const char* MENSAJE_IMPORTE_INVALIDO = "Escribe un importe válido en pesos enteros.";

// Why `tipo` (`Pago` or `Falta`) cannot be registered today; none when it can.
std::optional<Razon> razonNoDisponible(const ClienteResumen& cliente, std::string hoy, std::string tipo,
                                       std::optional<int> diaCobro, std::optional<Periodo> periodo);
// The first problem of an amount in whole cents against the debt with charges in cents.
std::optional<Razon> razonMontoCobro(long long centavos, long long deuda);

// The sentence of razonNoDisponible.
std::optional<std::string> motivoNoDisponible(const ClienteResumen& cliente, std::string hoy, std::string tipo,
                                              std::optional<int> diaCobro, std::optional<Periodo> periodo);
// The first problem of a typed amount against the debt with charges; none when valid (the
// sentence of razonMontoCobro once the text is read).
std::optional<std::string> montoCobroValido(std::string texto, double total);
// A payment above zero but below the agreed minimum (and not settling the debt) must be
// accepted explicitly before it is sent.
bool requiereConfirmarMenor(double monto, double pagoMinimo, double total);

}  // namespace nucleo
