#pragma once
// Business settings: the time-zone choices, the wording of a period, the checks of the
// settings form (the interface shows them, the service repeats them with the same texts),
// the difference between a loaded record and an edited one, the current period and the
// rules of a change of collection day or of period start.
#include "calendario/fechas.hpp"
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct OpcionZona {
  std::string valor;
  std::string etiqueta;
};
NUCLEO_REGISTRO(OpcionZona, valor, etiqueta)

// The 23 zones offered, in their order.
std::vector<OpcionZona> zonasHorarias();
// The choices for a business: its own zone first, labelled with its name, when it is not listed.
std::vector<OpcionZona> opcionesZona(std::optional<std::string> actual);

// "viernes a jueves; cierra el jueves a las 21:00".
std::string textoPeriodo(int inicio, std::string hora);

// Checks of the settings form, each the first failure's sentence or none.
std::optional<std::string> validarPagoSugerido(std::optional<double> monto);
std::optional<std::string> validarFormasPago(std::vector<std::string> formas);
std::optional<std::string> validarCierreHora(std::string hora);
std::optional<std::string> validarCodigoPais(std::string codigo);
// Every check of a set of changes (p_ajustes), in a fixed order of keys. The zone's existence
// and the logo's path need the service's data and are checked there.
std::optional<std::string> validarAjustes(Json cambios);

// The fields of `nuevos` whose JSON differs from the loaded record's (numbers by value).
Json cambiosDeAjustes(Json cargado, Json nuevos);

struct PeriodoActual {
  std::string desde;
  std::string hasta;
  std::string cobro;
};
NUCLEO_REGISTRO(PeriodoActual, desde, hasta, cobro)

// The period that holds `hoy`, its last day and its collection date.
PeriodoActual periodoActual(std::string hoy, int diaCobro, std::optional<Periodo> regla);

// A collection date moved to a new collection weekday within its own period.
std::string moverAlDiaDeCobro(std::string fecha, int nuevoDia, std::optional<Periodo> regla);

// The full rule stored with the business: period start and closing hour, with the values in
// force before a scheduled change.
struct ReglaDeSemana {
  int inicio = 4;
  std::optional<int> anterior;
  std::optional<std::string> cambioDesde;
  std::string cierreHora = "21:00";
  std::optional<std::string> cierreHoraAnterior;
};
NUCLEO_REGISTRO(ReglaDeSemana, inicio, anterior, cambioDesde, cierreHora, cierreHoraAnterior)

// A change of period start and/or closing hour applies from the end of the current period.
// A change still pending is replaced, or cancelled when it comes back to today's values.
ReglaDeSemana programarCambioDeSemana(ReglaDeSemana actual, int inicio, std::string hora, std::string hoy);

struct CambioPendiente {
  std::string desde;
  int periodo_inicio_hoy = 4;
  std::string cierre_hora_hoy;
};
NUCLEO_REGISTRO(CambioPendiente, desde, periodo_inicio_hoy, cierre_hora_hoy)

// The scheduled change as the settings record shows it, or none when nothing is pending.
std::optional<CambioPendiente> cambioPendiente(ReglaDeSemana regla, std::string hoy);

}  // namespace nucleo
