#pragma once
// The cash box: the hand-recorded movements (Gasto, Retiro, Fondo) with their checks and
// nature, which rows can be voided, the business's expense types, the finance screen's
// period ranges and the grouping of the period's money into concept lines.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

inline constexpr int LARGO_TIPO_GASTO = 40;

// The three types a member records by hand, in the order the dialog offers them.
std::vector<std::string> tiposDeMovimientoCaja();
// The help text under the type buttons; "" for another type.
std::string ayudaDeMovimientoCaja(const std::string& tipo);
// `salida` for Gasto and Retiro, `entrada` for Fondo; none for a type not recorded by hand.
std::optional<std::string> naturalezaDeMovimientoCaja(const std::string& tipo);
// The refusal of a movement before it is sent, or none, checked in this order: an amount
// missing or ≤ 0, a Gasto without an expense type, a Retiro or Fondo without a reason.
std::optional<std::string> comprobarMovimientoCaja(const std::string& tipo, std::optional<double> monto,
                                                   const std::optional<std::string>& categoria,
                                                   const std::optional<std::string>& motivo);
// Only hand-recorded rows (Gasto, Retiro, Fondo) not yet voided can be voided; the rows
// other operations write (Préstamo, devoluciones) cannot be voided from the cash box.
bool esAnulableEnCaja(const std::string& tipo, bool anulado);

// The expense types after adding a name (trimmed; an empty name changes nothing), or the
// refusal: "Ese tipo ya está." for a name already there regardless of letter case, and
// "Cada tipo de gasto lleva de 1 a 40 letras." for a longer one.
struct TiposDeGasto {
  std::vector<std::string> tipos;
  std::optional<std::string> error;
};
NUCLEO_REGISTRO(TiposDeGasto, tipos, error)
TiposDeGasto agregarTipoGasto(const std::vector<std::string>& tipos, const std::string& nombre);
// A whole list as the service stores it: each name trimmed, none empty or over 40
// characters, no two equal regardless of case.
TiposDeGasto normalizarTiposGasto(const std::vector<std::string>& tipos);

// A range of calendar dates, both ends included.
struct RangoDeFechas {
  std::string desde;
  std::string hasta;
};
NUCLEO_REGISTRO(RangoDeFechas, desde, hasta)

// The finance screen's periods: `dia` today; `semana` the last seven days (the default);
// `mes` the current month up to today; `otro` the typed dates as they are (the first of
// the month and today when absent).
RangoDeFechas rangoDeCaja(const std::string& eleccion, const std::string& hoy, const std::optional<std::string>& desde,
                          const std::optional<std::string>& hasta);

// What the finance summary lists, as the service sends it.
struct CobroPorForma {
  std::string forma;
  double monto = 0;
};
NUCLEO_REGISTRO(CobroPorForma, forma, monto)
struct EntradaDeCaja {
  std::string tipo;
  std::optional<std::string> categoria;
  std::string forma;
  std::string naturaleza;
  double monto = 0;
};
NUCLEO_REGISTRO(EntradaDeCaja, tipo, categoria, forma, naturaleza, monto)

struct LineaDeConcepto {
  std::string concepto;
  double monto = 0;
};
NUCLEO_REGISTRO(LineaDeConcepto, concepto, monto)
struct ConceptosDeCaja {
  std::vector<LineaDeConcepto> entradas;
  std::vector<LineaDeConcepto> salidas;
};
NUCLEO_REGISTRO(ConceptosDeCaja, entradas, salidas)

// The concept of a cash-box entry: "Gasto · <type>" for an expense with a type, else the
// type with " (mercancía)" when its form is Mercancía, else the type.
std::string conceptoDeCaja(const EntradaDeCaja& e);
// "Entradas": one "Cobros · <form>" line per collection form, then the grouped entries of
// nature entrada; "Salidas": the grouped entries of nature salida. Equal concepts add up;
// the groups go largest first (ties keep their first appearance).
ConceptosDeCaja conceptosDeCaja(const std::vector<CobroPorForma>& cobros, const std::vector<EntradaDeCaja>& caja);

// A movement as the table lists it: "Gasto · Gasolina · Ana López" and the signed amount.
struct FilaDeCaja {
  long long id = 0;
  std::string fecha;
  std::string tipo;
  std::optional<std::string> categoria;
  std::optional<std::string> cliente;
  std::optional<std::string> motivo;
  std::string forma;
  std::string naturaleza;
  double monto = 0;
  std::string usuario;
  bool anulado = false;
  std::optional<std::string> motivo_anulacion;
};
NUCLEO_REGISTRO(FilaDeCaja, id, fecha, tipo, categoria, cliente, motivo, forma, naturaleza, monto, usuario, anulado,
                motivo_anulacion)
struct VistaDeFilaDeCaja {
  std::string movimiento;
  std::string monto;
  std::optional<std::string> anulado;  // "Anulado" or "Anulado: <reason>"
  bool anulable = false;
};
NUCLEO_REGISTRO(VistaDeFilaDeCaja, movimiento, monto, anulado, anulable)
VistaDeFilaDeCaja vistaDeFilaDeCaja(const FilaDeCaja& f);

}  // namespace nucleo
