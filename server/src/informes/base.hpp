#pragma once
// What the report procedures share: the business and its calendar, who is asking, the
// time budget of one computation, and the reads of the ledger's rows that the core's
// report rules count (records at a collection date, the clients due at it, the money
// received in a range). The dashboard, the weekly report and the late list read through
// here, so the three count "due" and "expected" the same way.
#include "datos/base.hpp"
#include "informes/cobros.hpp"
#include "libro/negocio.hpp"
#include "rpc/registro.hpp"

#include <chrono>
#include <functional>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace informes {

// One collection period: its first and last day and its collection date.
struct Periodo {
  std::string desde, hasta, cobro;
};

struct Consulta {
  nube::datos::Conexion& db;
  libro::Negocio negocio;
  std::int64_t unix = 0;   // the call's instant
  std::string hoy;         // business date
  Periodo actual;          // the period holding today
  bool completa = false;   // the member sees the business's totals
  bool admin = false;
  std::string usuario;
  std::string instante;  // the call's instant as text
  std::chrono::steady_clock::time_point inicio;
  std::int64_t limiteMs = 0;

  explicit Consulta(nube::Llamada& ll);
  Consulta(nube::datos::Conexion& db, const std::string& empresa, std::int64_t unix);
  const std::string& empresa() const { return negocio.id; }
  Periodo periodoDe(const std::string& fecha) const;
  Periodo anterior(const Periodo& p) const { return periodoDe(nucleo::sumarDias(p.desde, -1)); }
  // The last day of the last closed period (none before the ledger's first activity).
  std::optional<std::string> cerradoHasta() const;
  // Stops a computation that went past its budget (time, or rows read) with the code the
  // interface knows. `etapa` names the step in the timing trace (TANDARA_INFORMES_TIEMPOS=1).
  void vigilar(const char* etapa = "") const;
  // A read that counts its rows against the budget.
  nube::datos::Filas leer(std::string_view sql, const nube::datos::Parametros& p = {}) const;
  std::int64_t limiteFilas = 0;
  mutable std::int64_t filasLeidas = 0;
};

// Columns of `pagos` (alias p) that registroDe reads.
extern const char* const COLUMNAS_REGISTRO;
nucleo::RegistroCobro registroDe(const nube::datos::Fila& f);
// The fewer columns a calendar record needs, all held by the covering index
// pagos_calendario_por_fecha (void rows and bureau payments are never in it).
extern const char* const COLUMNAS_CALENDARIO;
nucleo::RegistroCobro registroDeCalendario(const nube::datos::Fila& f);
// Only what says whether a date was paid or missed (the late counts need no money).
extern const char* const COLUMNAS_ESTADO;
nucleo::RegistroCobro registroDeEstado(const nube::datos::Fila& f);

// Calendar records at a collection date, by client (bureau payments and void rows left out).
std::map<long long, std::vector<nucleo::RegistroCobro>> registrosEn(const Consulta& q, const std::string& cobro);

// The clients due at a collection date: those with a record at it and, when `conPendientes`
// (the current period), the active clients scheduled for it with no record yet. Clients
// whose expected amount needs their past instalments get them read.
std::vector<nucleo::Debido> debidosEn(const Consulta& q, const std::string& cobro, bool conPendientes);

// Money received between two dates (inclusive), per day and form; `usuario` keeps one
// member's captures only.
std::vector<nucleo::EntradaDelDia> entradasEntre(const Consulta& q, const std::string& desde, const std::string& hasta,
                                           const std::optional<std::string>& usuario = std::nullopt);

// Figures of closed weeks, kept in the process while no record dated on or before their
// collection date changed (informes_marcas). `calcular` runs on a miss.
class Marcas {
 public:
  explicit Marcas(const Consulta& q);
  // Nothing for a week not closed yet, or when a record on or before its date changed.
  std::optional<nlohmann::json> buscar(const std::string& clave, const std::string& cobro) const;
  void guardar(const std::string& clave, const std::string& cobro, const nlohmann::json& valor) const;

 private:
  std::optional<std::string> llave(const std::string& clave, const std::string& cobro, long long& marca) const;
  const Consulta& q_;
  std::optional<std::string> cerrado_;
  std::vector<std::pair<std::string, long long>> hasta_;  // date, highest mark on or before it
};

// All the money ever received (the portfolio's "recuperado" before refunds).
long long recibidoDesdeSiempre(const Consulta& q);

// One period's collection, as the dashboard and the weekly report both state it.
struct CobroDelPeriodo {
  Periodo periodo;
  bool actual = false;  // holds today: its pending clients count as due
  std::vector<nucleo::Debido> debidos;
  nucleo::CuentaDeCobro cuenta;
  nucleo::EntradasDelPeriodo entradas;
};
CobroDelPeriodo cobroDelPeriodo(const Consulta& q, const Periodo& p);

// The member's open shift for the dashboard's card, as the cash area counts it: the money
// collected, the records and cash rows not in a cut yet, and since when.
nlohmann::json turnoDelMiembro(const Consulta& q);
// The saved cash cuts dated in a period.
nlohmann::json cortesEntre(const Consulta& q, const std::string& desde, const std::string& hasta);

}  // namespace informes
