#pragma once
// The account of one client as the ledger works with it: the client row's ledger fields,
// its credits, records and movements, loaded in one read, changed in memory, replayed by
// the rules and written back. Plans and simulations run the same steps and never write.
#include "datos/base.hpp"
#include "libro/negocio.hpp"
#include "libro/recalculo.hpp"
#include "libro/registros.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace libro {

using Json = nlohmann::json;

struct Cuenta {
  std::string empresa;
  FichaCliente cliente;
  std::vector<CreditoLibro> creditos;
  std::vector<DatosCredito> datosCreditos;  // parallel to creditos
  std::vector<RegistroLibro> registros;
  std::vector<DatosRegistro> datos;         // parallel to registros
  std::vector<MovimientoLibro> movimientos;
  std::vector<DatosMovimiento> datosMovimientos;  // parallel to movimientos
  long long inicioCiclo = 0;  // ledger place of the current cycle's start
  // A recent account (cargarCuentaReciente) holds only the records it was asked for and
  // replays from the stored state; a complete one holds and replays the whole history.
  bool completa = true;
  std::optional<BaseReproduccion> base;

  // What guardarCuenta writes: rows created in memory, rows an operation changed, rows the
  // replays of this call recomputed.
  std::set<long long> creditosNuevos, registrosNuevos, movimientosNuevos;
  std::set<long long> creditosTocados, registrosTocados;
  std::set<long long> registrosRecalculados, movimientosRecalculados;
  std::map<long long, std::pair<Centavos, std::string>> creditosGuardados;  // balance and state as loaded
  std::vector<long long> recalculados;  // existing records the last replay changed

  RegistroLibro* registro(long long id);
  DatosRegistro* datosDe(long long id);
  CreditoLibro* credito(long long id);
  DatosCredito* datosDeCredito(long long id);
  const DatosMovimiento* datosDeMovimiento(long long id) const;
  // Marks an existing record or credit as changed by the operation (all its columns are written).
  void tocarRegistro(long long id) { registrosTocados.insert(id); }
  void tocarCredito(long long id) { creditosTocados.insert(id); }
  // The non-void counting record at a collection date, the latest by id.
  const RegistroLibro* registroEn(const std::string& fecha) const;
  // Whether a record sits before the client's last structural event (its balance was taken).
  bool antesDeEstructural(const std::string& fechaOrden, long long secuencia) const;
  // Collection dates filled in the current cycle.
  std::set<std::string> fechasOcupadas() const;
  // Movements that bring every active credit to zero (what a structural event settles).
  Reparto todoACero() const;
  // The business's period rule: a record fills the collection of its period even when it
  // sits on another weekday (the collection day changed after it was recorded).
  std::optional<nucleo::Periodo> periodo;
  // Whether a scheduled date's period already holds a counting record of the cycle.
  bool ocupada(const std::string& fecha, const std::set<std::string>& ocupadas) const;
  bool mismoPeriodo(const std::string& a, const std::string& b) const;
};

std::optional<Cuenta> cargarCuenta(nube::datos::Conexion& db, const std::string& empresa, long long cliente);
// Every account of the business in client id order, each as cargarCuenta gives it, read with
// one query per table (a restore replays them all).
std::vector<Cuenta> cargarCuentas(nube::datos::Conexion& db, const std::string& empresa);

// What a change placed at the end of the ledger needs of an account: its credits and
// movements, the records of collection dates from `desdeFecha` on (which dates are filled),
// and the latest records by id until `recientes` of them satisfy `cuenta` (a suggestion
// from recent instalments). New events go after everything stored, so the replay starts
// from the stored balances and skips the history; its cost does not grow with it. When some
// stored event lies after `lugar` (the business date of the new events) the complete
// account is loaded instead.
struct Ventana {
  std::string lugar;
  std::string desdeFecha;
  int recientes = 0;
  std::function<bool(const RegistroLibro&)> cuenta;
  // A history shorter than this is loaded whole: it costs less than its window.
  int historiaCorta = 20;
};
std::optional<Cuenta> cargarCuentaReciente(nube::datos::Conexion& db, const std::string& empresa, long long cliente,
                                           const Ventana& ventana);

struct Asiento {
  ResultadoRecalculo recalculo;
  std::string estadoAntes;
  Centavos saldoAntes = 0;
};

// Replays the account and settles the client's balance, state and next collection date.
Asiento asentar(Cuenta& c, const Negocio& n, const std::string& hoy);
// The same, refusing (with the replay's sentence) a change that leaves a later record
// above its debt.
Asiento asentarValido(Cuenta& c, const Negocio& n, const std::string& hoy);
// The first open scheduled date on or after the start of today's period.
std::optional<std::string> proximaFecha(const Cuenta& c, const Negocio& n, const std::string& hoy);
bool enPausa(const FichaCliente& c, const std::string& fecha);

// Writes every new and changed row; bumps the account revision.
void guardarCuenta(nube::datos::Conexion& db, Cuenta& c);

// Next identifier of a table of the business, and the next place in the ledger order.
long long siguienteId(nube::datos::Conexion& db, const std::string& empresa, const std::string& tabla);
long long siguienteSecuencia(nube::datos::Conexion& db, const std::string& empresa);

Json cargosJson(const std::vector<CargoCredito>& cargos);

}  // namespace libro
