#pragma once
// The business settings the ledger works with, and its calendar: today, the collection
// period of a date, its collection date and the instant at which it closes.
#include "calendario/fechas.hpp"
#include "datos/base.hpp"
#include "libro/recalculo.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace libro {

struct Negocio {
  std::string id;
  std::string zona = "America/Mexico_City";
  int diaCobro = nucleo::DIA_COBRO_POR_OMISION;
  nucleo::Periodo periodo;
  std::string cierreHora = "21:00";
  std::optional<std::string> cierreHoraAnterior;
  std::vector<std::string> formasPago{"Efectivo"};
  Centavos pagoSugerido = 25000;
  std::string moneda = "MXN";

  std::string inicioDe(const std::string& fecha) const { return nucleo::inicioDelPeriodo(fecha, periodo); }
  std::string cobroDe(const std::string& fecha) const { return nucleo::cobroDelPeriodo(fecha, diaCobro, periodo); }
  // Last day of the period that holds the date.
  std::string finDe(const std::string& fecha) const;
  // Closing instant (Unix seconds) of the period whose last day is `ultimoDia`.
  std::int64_t cierreDe(const std::string& ultimoDia) const;
  std::string hoy(std::int64_t unix) const;
  bool tieneForma(const std::string& forma) const;
  std::string formaPorOmision() const;
};

Negocio cargarNegocio(nube::datos::Conexion& db, const std::string& empresa);

// Minutes of an "HH:MM" text; 21:00 when unreadable.
int minutosDeHora(const std::string& hora);

}  // namespace libro
