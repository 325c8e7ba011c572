#pragma once
// The records of one client's account as the ledger keeps them: the client's ledger fields
// and, beside each replayed event (recalculo.hpp), the facts stored around it. Every field
// maps to one column declared in filas.cpp.
#include "libro/recalculo.hpp"

#include <optional>
#include <string>

namespace libro {

struct FichaCliente {
  long long id = 0;
  std::string nombre;
  std::optional<std::string> telefono;
  std::string estado = nucleo::ESTADO_ACTIVO;
  Centavos saldo = 0;
  std::optional<std::string> proximaFecha;
  std::string frecuencia = "Semanal";
  std::optional<std::string> inicioCredito;
  Centavos pagoMinimo = 0;
  std::string interesTipo = "Sin interes";
  Centavos interesValor = 0;
  std::string interesFrecuencia = "Mensual";
  std::string moraTipo = "Sin mora";
  Centavos moraValor = 0;
  Centavos montoBuro = 0;
  std::optional<std::string> fechaBuro;
  std::optional<std::string> fechaLiquidado;
  std::optional<std::string> pausaDesde;
  std::optional<std::string> pausaHasta;
  std::optional<std::string> motivoPausa;
  int vecesBuro = 0;
  std::optional<std::string> ancla;
  long long revision = 0;
};

// The facts of a record besides what the replay computes.
struct DatosRegistro {
  std::optional<std::string> fechaRecepcion;
  std::optional<std::string> capturadoPor;
  std::optional<std::string> capturadoEn;
  std::optional<std::string> registradoEn;
  std::optional<std::string> corregidoEn;
  std::optional<std::string> corregidoPor;
  std::optional<std::string> motivoCorreccion;
  std::optional<std::string> anuladoEn;
  std::optional<std::string> anuladoPor;
  std::optional<std::string> motivoAnulacion;
  std::optional<std::string> formaPago;
  std::optional<Centavos> pagoMinimoAplicado;
  std::string origen = "cobranza";
  bool bajoMinimo = false;
  std::optional<long long> corteId;
};

struct DatosCredito {
  Centavos capital = 0;
  std::optional<long long> plazo;
  std::optional<std::string> notas;
  std::optional<std::string> entrega;
  std::string origen = "alta";
  std::string creadoEn;
  std::optional<std::string> creadoPor;
  std::optional<std::string> motivoCancelacion;
  std::optional<std::string> canceladaPor;
  std::optional<std::string> canceladaEn;
};

struct DatosMovimiento {
  std::string tipo;
  std::string naturaleza;
  bool afectaCaja = false;
  std::optional<std::string> motivo;
  std::optional<std::string> capturadoPor;
  std::optional<long long> disposicion;
  std::optional<std::string> creadoEn;
};

}  // namespace libro
