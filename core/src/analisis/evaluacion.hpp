#pragma once
// The evaluation of a client's history over a range: counts and sums, the statistics of
// the payment marks, what prevents comparing against the agreed instalments, the plan of
// the current credit checked collection date by collection date, and the texts that
// explain it without claiming more than the records show.
#include "analisis/datos.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct HistorialMarcas {
  std::optional<std::string> desde;
  std::optional<std::string> hasta;
  int registros = 0;
  double porcentajePagos = 0;
  int rachaFaltas = 0;
  std::optional<double> mediana;
  std::string evolucion;
};
NUCLEO_REGISTRO(HistorialMarcas, desde, hasta, registros, porcentajePagos, rachaFaltas, mediana, evolucion)

struct PeriodoPlan {
  std::string fecha;
  std::string cierre;
  bool abierto = false;
  double esperado = 0;
  double recibido = 0;
  double diferencia = 0;
  double pagoRegistrado = 0;
  bool faltaRegistrada = false;
};
NUCLEO_REGISTRO(PeriodoPlan, fecha, cierre, abierto, esperado, recibido, diferencia, pagoRegistrado, faltaRegistrada)

struct Recuperacion {
  std::string fecha;
  double diferenciaAnterior = 0;
};
NUCLEO_REGISTRO(Recuperacion, fecha, diferenciaAnterior)

struct EvaluacionCliente {
  RangoConsulta rango;
  std::vector<PagoAnalisis> pagos;
  std::vector<PagoAnalisis> faltas;
  std::vector<PagoAnalisis> anulados;
  double recibido = 0;
  double intereses = 0;
  double mora = 0;
  int sinMonto = 0;
  int sinRecepcion = 0;
  HistorialMarcas historial;
  std::vector<std::string> limitaciones;
  std::vector<PeriodoPlan> periodos;
  int periodosConDeficit = 0;
  double maximoDeficit = 0;
  std::vector<Recuperacion> recuperaciones;
  std::string perfil;
  std::string explicacion;
  std::vector<std::string> observaciones;
};
NUCLEO_REGISTRO(EvaluacionCliente, rango, pagos, faltas, anulados, recibido, intereses, mora, sinMonto, sinRecepcion,
                historial, limitaciones, periodos, periodosConDeficit, maximoDeficit, recuperaciones, perfil,
                explicacion, observaciones)

RangoConsulta historiaCompleta(const DatosAnalisis& datos);
EvaluacionCliente evaluarCliente(const DatosAnalisis& datos, std::optional<RangoConsulta> rango);

// Instalment payments and misses of a list, in the order the statistics use (receipt date,
// else collection date, then id).
std::vector<PagoAnalisis> marcasDelHistorial(const std::vector<PagoAnalisis>& pagos,
                                             const std::vector<PagoAnalisis>& faltas);

}  // namespace nucleo
