#pragma once
// The shift close as the cashier sees it: what is expected per payment form, the counted
// amounts typed on the screen, the checks before saving, the texts of each form's card and
// the cut built from the service's answer.
#include "comun/json.hpp"
#include "tickets/corte.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// One payment-form row of the shift summary (registrado = cobrado + entradas − salidas).
struct FormaDelTurno {
  std::string forma;
  double registrado = 0;
  int movimientos = 0;
  std::optional<double> cobrado;
  std::optional<double> entradas;
  std::optional<double> salidas;
};
NUCLEO_REGISTRO(FormaDelTurno, forma, registrado, movimientos, cobrado, entradas, salidas)

// The refusal of a cut before anything is sent, or none. `textos` maps a form's name to the
// text typed for it (absent or empty: nothing typed). Every form with something expected
// needs a value ("Escribe cuánto hay de Efectivo y Transferencia."); no value may be negative
// unless the form's expected amount is itself negative (the net of a shift that paid out more).
std::optional<std::string> comprobarCorte(const std::vector<FormaDelTurno>& porForma, const Json& textos);

// The counted amounts sent with the cut: one member per form of the summary, the value
// read from its text, 0 when nothing (or nothing readable) was typed.
Json contadoDelCorte(const std::vector<FormaDelTurno>& porForma, const Json& textos);

// "Cuadra", "Sobran $20.00" or "Faltan $50.00" for the typed text against the expected
// amount; none when the text gives no value. Amounts in the current currency.
std::optional<std::string> textoDiferencia(const std::string& texto, double registrado);

// Whether the reason field shows: some form's typed value differs from what is expected.
bool hayDiferencia(const std::vector<FormaDelTurno>& porForma, const Json& textos);

// "Cobrado $900.00 + entradas $100.00 − salidas $50.00 = debe haber $950.00" when the
// form had cash-box money in or out; none otherwise.
std::optional<std::string> lineaDebeHaber(const FormaDelTurno& fila);

// The label of a form's amount field.
std::string etiquetaContado(const std::string& forma);

// The card's heading at the right: "3 movimiento(s) · esperado $1,250.00".
std::string resumenDeForma(const FormaDelTurno& fila);

// A cash-box row of the shift as its card lists it: "Gasto · Gasolina · Entrega a Ana" and
// the signed amount ("−$50.00" for money out, "+$100.00" for money in).
struct MovimientoDeCajaDelTurno {
  long long id = 0;
  std::string forma;
  std::string tipo;
  std::optional<std::string> categoria;
  std::optional<std::string> cliente;
  std::optional<std::string> motivo;
  std::string naturaleza;
  double monto = 0;
};
NUCLEO_REGISTRO(MovimientoDeCajaDelTurno, id, forma, tipo, categoria, cliente, motivo, naturaleza, monto)

struct LineaDeCaja {
  std::string texto;
  std::string monto;
};
NUCLEO_REGISTRO(LineaDeCaja, texto, monto)
LineaDeCaja lineaDeCajaDelTurno(const MovimientoDeCajaDelTurno& m);

// Names of the shift's misses ("Faltas: Ana, Luis"): records whose state begins with "falt".
std::optional<std::string> lineaDeFaltas(const std::vector<MovimientoDelCorte>& movimientos);

// The shift summary's fields the saved cut takes.
struct ResumenDelTurno {
  std::optional<std::string> desde;
  double cobrado_total = 0;
  int clientes_cobrados = 0;
  int faltas = 0;
  std::vector<FormaDelTurno> por_forma;
  std::vector<MovimientoDelCorte> movimientos;
};
NUCLEO_REGISTRO(ResumenDelTurno, desde, cobrado_total, clientes_cobrados, faltas, por_forma, movimientos)

// The answer of turno_cerrar.
struct CorteCerrado {
  long long corte_id = 0;
  double cobrado_total = 0;
  std::vector<FormaDelCorte> por_forma;
  double diferencia_total = 0;
};
NUCLEO_REGISTRO(CorteCerrado, corte_id, cobrado_total, por_forma, diferencia_total)

// The cut the saved-cut dialog shows and prints: the answer's figures, the summary's counts
// and records, the member, the moment (`cierre`) and the trimmed reason (none when empty).
CorteDeCaja corteGuardado(const CorteCerrado& respuesta, const ResumenDelTurno& resumen, const std::string& usuario,
                          const std::string& cierre, const std::string& razon);

}  // namespace nucleo
