#pragma once
// The grid of the latest collection dates of a client: what was recorded on each date,
// the delivery payments attributed to it, and the collections that are still missing.
#include "calendario/fechas.hpp"
#include "cobranza/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

inline constexpr std::size_t CELDAS_DE_MOVIMIENTOS = 6;

std::vector<CeldaMovimiento> ultimosMovimientos(const ClienteResumen& cliente, const std::vector<RegistroPago>& pagos,
                                                std::string hoy, std::optional<int> diaCobro,
                                                std::optional<Periodo> periodo);

}  // namespace nucleo
