#pragma once
// The account of one client as the ledger works with it: the client row's ledger fields,
// its credits, records and movements, loaded in one read, changed in memory, replayed by
// the rules and written back. Plans and simulations run the same steps and never write.
#include "datos/base.hpp"
#include "libro/negocio.hpp"
#include "libro/recalculo.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace libro {

using Json = nlohmann::json;

struct FichaCliente {
  long long id = 0;
  std::string nombre;
  std::optional<std::string> telefono;
  std::string estado = "Activo";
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

// Extra facts of a record that the rules read besides the replay.
struct DatosRegistro {
  std::optional<std::string> fechaRecepcion;
  std::optional<std::string> capturadoPor;
  std::optional<std::string> capturadoEn;
  std::optional<std::string> registradoEn;
  std::optional<std::string> corregidoPor;
  std::optional<std::string> motivoCorreccion;
  std::optional<std::string> formaPago;
  std::optional<Centavos> pagoMinimoAplicado;
  std::string origen;
  bool bajoMinimo = false;
};

struct Cuenta {
  std::string empresa;
  FichaCliente cliente;
  std::vector<CreditoLibro> creditos;
  std::vector<std::string> notasCredito;   // parallel to creditos
  std::vector<RegistroLibro> registros;
  std::vector<DatosRegistro> datos;        // parallel to registros
  std::vector<MovimientoLibro> movimientos;
  std::vector<std::string> tiposMovimiento;  // parallel to movimientos

  // Rows created in memory, written by guardarCuenta: columns beyond the replayed ones.
  std::vector<std::pair<long long, Json>> creditosNuevos;
  std::vector<std::pair<long long, Json>> registrosNuevos;
  std::vector<std::pair<long long, Json>> movimientosNuevos;
  std::map<long long, Json> registrosCambios;  // further columns of existing records (corrections, voids)
  long long inicioCiclo = 0;  // ledger place of the current cycle's start
  Json clienteCambios = Json::object();  // further client columns to write
  std::vector<long long> recalculados;    // existing records the last replay changed

  RegistroLibro* registro(long long id);
  DatosRegistro* datosDe(long long id);
  CreditoLibro* credito(long long id);
  // The non-void counting record at a collection date, the latest by id.
  const RegistroLibro* registroEn(const std::string& fecha) const;
  // Whether a record sits before the client's last structural event (its balance was taken).
  bool antesDeEstructural(const std::string& fechaOrden, long long secuencia) const;
  // Collection dates filled in the current cycle.
  std::set<std::string> fechasOcupadas() const;
  // The business's period rule: a record fills the collection of its period even when it
  // sits on another weekday (the collection day changed after it was recorded).
  std::optional<nucleo::Periodo> periodo;
  // Whether a scheduled date's period already holds a counting record of the cycle.
  bool ocupada(const std::string& fecha, const std::set<std::string>& ocupadas) const;
  bool mismoPeriodo(const std::string& a, const std::string& b) const;
};

std::optional<Cuenta> cargarCuenta(nube::datos::Conexion& db, const std::string& empresa, long long cliente);

struct Asiento {
  ResultadoRecalculo recalculo;
  std::string estadoAntes;
  Centavos saldoAntes = 0;
};

// Replays the account and settles the client's balance, state and next collection date.
Asiento asentar(Cuenta& c, const Negocio& n, const std::string& hoy);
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
