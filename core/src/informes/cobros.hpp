#pragma once
// What the reports count, in one place: which records stand for a collection date, which
// clients were due, how much each was expected to pay (and whether that was estimated),
// and the money received per day and payment form. The dashboard, the weekly report and
// the late list all take their figures from here, so they cannot disagree. Money is in
// integer cents, as the service stores it.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// One payment or miss record as the reports read it.
struct RegistroCobro {
  long long id = 0;
  long long cliente_id = 0;
  std::string fecha;
  std::optional<std::string> fecha_recepcion;
  std::string estado;
  long long monto = 0;    // monto_abonado
  long long interes = 0;  // interes_cargado
  long long mora = 0;     // mora_cargada
  long long saldo_antes = 0;
  std::optional<long long> minimo;  // pago_minimo_aplicado
  bool bajo_minimo = false;
  bool abono_inicial = false;
  bool cubre_primer_cobro = false;
  bool era_buro = false;
  bool anulado = false;
  std::optional<std::string> forma;
  std::optional<std::string> capturado_por;
  std::optional<std::string> capturado_en;
};
NUCLEO_REGISTRO(RegistroCobro, id, cliente_id, fecha, fecha_recepcion, estado, monto, interes, mora, saldo_antes,
                minimo, bajo_minimo, abono_inicial, cubre_primer_cobro, era_buro, anulado, forma, capturado_por,
                capturado_en)

// A record that fills a date of the client's calendar: not void, counting as a collection
// and not a bureau payment (those may come any day and are not due).
bool esCobroDeCalendario(const RegistroCobro& r);
// Money actually received: a non-void payment with an amount.
bool esDineroRecibido(const RegistroCobro& r);
// An instalment: money received that is not a delivery payment.
bool esAbonoDeCuota(const RegistroCobro& r);
// The day the money came in: the reception date, else the record's date.
std::string diaRecibido(const RegistroCobro& r);
// The record that stands for each date of a client's calendar (the latest by id), oldest
// date first. `registros` may hold one client only, in any order.
std::vector<RegistroCobro> calendarioDelCliente(const std::vector<RegistroCobro>& registros);

// A client due at a collection date: with its record at that date, or pending (no record
// yet, current period only) with its current minimum and balance.
struct Debido {
  long long cliente_id = 0;
  std::optional<RegistroCobro> registro;
  long long minimo = 0;  // current minimum, for a pending client
  long long saldo = 0;   // current balance, for a pending client
  // Its positive instalment payments before the date, newest first (at most 5 are read).
  std::vector<long long> abonos;
};
NUCLEO_REGISTRO(Debido, cliente_id, registro, minimo, saldo, abonos)

struct Esperado {
  long long monto = 0;
  bool estimado = false;
};
NUCLEO_REGISTRO(Esperado, monto, estimado)

// The minimum in force (the record's, or the current one while pending) when above 0;
// otherwise the median of the last five instalments, or else the business's suggested
// payment, both estimates; never above what the client owed at that date.
Esperado esperadoDe(const Debido& d, long long sugerido);
// Median of up to the first five amounts, to the cent (halves up); 0 for none.
long long medianaDeAbonos(const std::vector<long long>& abonos);

// The due clients of one collection date, counted.
struct CuentaDeCobro {
  long long esperado = 0;
  long long mora = 0;  // late fees charged by the date's records
  int clientes = 0;
  int pagaron = 0;
  int faltas = 0;
  int pendientes = 0;
  int bajo_minimo = 0;
  int estimados = 0;
};
NUCLEO_REGISTRO(CuentaDeCobro, esperado, mora, clientes, pagaron, faltas, pendientes, bajo_minimo, estimados)

CuentaDeCobro cuentaDeCobro(const std::vector<Debido>& debidos, long long sugerido);

// Money received, already summed per day and form (what a grouped read gives).
struct EntradaDelDia {
  std::string dia;
  std::optional<std::string> forma;
  long long monto = 0;
  long long pagos = 0;
};
NUCLEO_REGISTRO(EntradaDelDia, dia, forma, monto, pagos)

struct PorForma {
  std::string forma;
  long long monto = 0;
  long long pagos = 0;
};
NUCLEO_REGISTRO(PorForma, forma, monto, pagos)

struct DiaCobrado {
  std::string fecha;
  long long cobrado = 0;
};
NUCLEO_REGISTRO(DiaCobrado, fecha, cobrado)

struct EntradasDelPeriodo {
  long long total = 0;
  long long pagos = 0;
  std::vector<DiaCobrado> dias;     // every day from desde to hasta
  std::vector<PorForma> por_forma;  // by amount, largest first
};
NUCLEO_REGISTRO(EntradasDelPeriodo, total, pagos, dias, por_forma)

// Entries outside [desde, hasta] are left out; a payment without a form counts as
// "Efectivo", the form a record had before forms existed.
EntradasDelPeriodo entradasDelPeriodo(const std::string& desde, const std::string& hasta,
                                      const std::vector<EntradaDelDia>& entradas);

}  // namespace nucleo
