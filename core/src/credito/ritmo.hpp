#pragma once
// Recovery pace of active credits: what should have come back by today against what did.
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

inline constexpr const char* RITMO_SIN_PLAZO = "Sin plazo";
inline constexpr const char* RITMO_EN_TIEMPO = "En tiempo";
inline constexpr const char* RITMO_ATENCION = "Atencion";
inline constexpr const char* RITMO_ATRASADO = "Atrasado";

struct RitmoRecuperacion {
  std::string estado = RITMO_SIN_PLAZO;
  double esperado = 0;
  double recuperado = 0;
  double diferencia = 0;
  std::optional<std::string> fechaObjetivo;
  std::optional<std::string> fechaProyectada;
};
NUCLEO_REGISTRO(RitmoRecuperacion, estado, esperado, recuperado, diferencia, fechaObjetivo, fechaProyectada)

// Atrasado 3, Atencion 2, En tiempo 1, Sin plazo 0.
int rangoDeRitmo(const std::string& estado);

RitmoRecuperacion ritmoDeRecuperacion(std::string fechaCredito, double total, double pendiente, double plazo,
                                      std::string frecuencia, std::optional<int> diaCobro, std::string hoy);
// The worst pace among the client's `Activa` credits (the oldest on ties); none without any.
std::optional<RitmoRecuperacion> ritmoDelCliente(const Cliente& cliente, const std::vector<Disposicion>& disposiciones,
                                                 std::optional<int> diaCobro, std::string hoy);

}  // namespace nucleo
