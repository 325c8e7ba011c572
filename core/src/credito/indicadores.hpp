#pragma once
// The account figures of a client file.
#include "credito/registros.hpp"

#include <vector>

namespace nucleo {

inline constexpr const char* TIPO_CANCELACION_DE_CREDITO = "Cancelación de crédito";

struct IndicadoresCliente {
  double capitalEntregado = 0;
  int creditos = 0;
  double dineroRecibido = 0;
  double porcentajeRecuperado = 0;
  double saldoPendiente = 0;
  double cumplimiento = 0;
  int pagosCumplidos = 0;
  int faltas = 0;
  int vecesBuro = 0;
  double ajustesYDescuentos = 0;
};
NUCLEO_REGISTRO(IndicadoresCliente, capitalEntregado, creditos, dineroRecibido, porcentajeRecuperado, saldoPendiente,
                cumplimiento, pagosCumplidos, faltas, vecesBuro, ajustesYDescuentos)

// Credits that count as money given: not cancelled, not created by a refinancing or an adjustment.
bool esCreditoContado(const Disposicion& d);

IndicadoresCliente indicadoresDelCliente(const Cliente& cliente, const std::vector<Disposicion>& disposiciones,
                                         const std::vector<RegistroPago>& registros,
                                         const std::vector<MovimientoCuenta>& movimientos);

}  // namespace nucleo
