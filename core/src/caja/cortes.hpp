#pragma once
// The list of saved cuts (reports, tab "cortes"): the range of a day or a month, the
// header's count and total, each form's box and the footer of a cut; and the finance
// screen's line of cuts.
#include "caja/caja.hpp"
#include "tickets/corte.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// `dia`: the day alone; `mes`: the first to the last day of the month of `fecha`
// ("YYYY-MM" or any date in it).
RangoDeFechas rangoDeCortes(const std::string& modo, const std::string& fecha);

// A row of cortes_turno as the list reads it, as the interface holds a cut: hora_cierre is
// `cierre`, clientes_falta `faltas`, detalle `movimientos`; absent lists are empty.
CorteDeCaja corteDeFila(const Json& fila);

// "3 corte(s)" and "Total $4,500.00".
struct TotalesDeCortes {
  int n = 0;
  double total = 0;
  std::string cuenta;
  std::string textoTotal;
};
NUCLEO_REGISTRO(TotalesDeCortes, n, total, cuenta, textoTotal)
TotalesDeCortes totalesDeCortes(const std::vector<CorteDeCaja>& cortes);

// One form's box of a cut: "Efectivo", "Reg. $1,000.00 · Cont. $950.00" (Conf. for the
// other forms) and at the right "Cuadró" or the difference.
struct CajaDeForma {
  std::string forma;
  std::string detalle;
  std::string resultado;
  bool cuadro = true;
};
NUCLEO_REGISTRO(CajaDeForma, forma, detalle, resultado, cuadro)
std::vector<CajaDeForma> cajasDelCorte(const CorteDeCaja& corte);
// "5 cobrado(s) · 1 falta(s) · Razón: faltó cambio".
std::string pieDelCorte(const CorteDeCaja& corte);

// The finance screen's cuts of a period.
struct CortesDelPeriodo {
  int n = 0;
  int con_diferencia = 0;
  double faltantes = 0;  // negative
  double sobrantes = 0;
};
NUCLEO_REGISTRO(CortesDelPeriodo, n, con_diferencia, faltantes, sobrantes)
// The text of a failed cash call: its own sentence for an empty message or one naming
// fetch, JWT, permission denied or network (any case); else the service's sentence.
std::string traducirErrorCaja(const std::string& mensaje, const std::string& mensajeOperacion);

// Adds one cut's per-form differences into the period's figures.
void sumarCorte(CortesDelPeriodo& total, const std::vector<FormaDelCorte>& porForma);

}  // namespace nucleo
