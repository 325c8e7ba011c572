#pragma once
// The ledger of one client replayed in ledger order. Every balance the service stores
// (each credit's pending amount, the client's balance, the charges and allocations of
// every record) follows from the events: credits created, payment and miss records, and
// account movements. Events after the client's last structural event (cycle start,
// refinancing, cancellation, bureau, explicit settlement) are recomputed by the rules;
// events up to it keep what they stored, because that operation already took the
// balance as it stood. All money is integer cents; percent values are hundredths.
#include "credito/registros.hpp"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace libro {

using Centavos = long long;
using Reparto = std::vector<std::pair<long long, Centavos>>;  // (disposicion_id, cents)

struct CreditoLibro {
  long long id = 0;
  std::string fecha;       // date the credit was given (interest periods count from it)
  std::string fechaOrden;  // business date of its creation (its place in the ledger)
  long long secuencia = 0;
  Centavos montoTotal = 0;
  std::string interesTipo = "Sin interes";
  Centavos interesValor = 0;
  std::string interesFrecuencia = "Mensual";
  std::string moraTipo = "Sin mora";
  Centavos moraValor = 0;
  std::string estado = nucleo::CREDITO_ACTIVA;  // Activa, Liquidada, Refinanciada, Cancelada
  Centavos saldo = 0;             // result
};

struct CargoCredito {
  long long disposicion = 0;
  Centavos interes = 0;
  Centavos mora = 0;
};

struct RegistroLibro {
  long long id = 0;
  std::string fecha;       // collection date it belongs to
  std::string fechaOrden;  // reception date (or fecha): its place in the ledger
  long long secuencia = 0;
  std::string estado;  // Pago, Falta, Pago Liquidacion, Pagó
  Centavos monto = 0;
  bool abonoInicial = false;
  bool cubrePrimerCobro = false;
  std::optional<long long> abonoDisposicion;
  bool eraBuro = false;
  bool legado = false;
  bool anulado = false;
  // Stored, and recomputed when the record is replayed.
  std::vector<CargoCredito> cargos;
  Reparto asignaciones;
  Centavos saldoAntes = 0;
  Centavos saldoDespues = 0;

  Centavos interes() const;
  Centavos mora() const;
  bool cuentaComoCobro() const { return !(abonoInicial && !cubrePrimerCobro); }
};

struct MovimientoLibro {
  long long id = 0;
  std::string fecha;
  long long secuencia = 0;
  bool estructural = false;
  bool reparteAbono = false;        // a downward adjustment: its amount is spread oldest first
  bool reiniciaIntereses = false;   // reactivation: interest of older credits resumes from here
  Centavos monto = 0;
  Reparto efectos;                  // signed balance changes on existing credits
};

struct ResultadoRecalculo {
  bool valido = true;
  std::string error;                       // Spanish sentence when not valid
  std::vector<long long> registrosCambiados;
  std::vector<long long> movimientosCambiados;
  int recalculados = 0;                    // collection records replayed after the last structural event
  Centavos saldo = 0;
  std::optional<std::string> fechaSaldoCero;  // reception date of the record that brought the balance to 0
};

// Where a partial replay starts: every event up to (fechaOrden, secuencia) is already
// applied, leaving each credit's balance and the last collection date that charged its
// interest. The events up to it are skipped, however many the account holds in memory.
struct BaseReproduccion {
  std::string fechaOrden;
  long long secuencia = 0;
  std::map<long long, Centavos> saldo;
  std::map<long long, std::string> puntero;
};

// Replays the ledger, updating records and movements after the last structural event
// and every credit's balance and state. Void records take no part. With a base, only the
// events after it are replayed, from the state it gives.
ResultadoRecalculo recalcular(std::vector<CreditoLibro>& creditos, std::vector<RegistroLibro>& registros,
                              std::vector<MovimientoLibro>& movimientos, const BaseReproduccion* base = nullptr);

// Charges of one collection record on one credit, by the credit's terms.
Centavos interesPeriodico(const CreditoLibro& credito, Centavos saldo, const std::string& desde,
                          const std::string& hasta);
Centavos moraDeFalta(const CreditoLibro& credito, Centavos saldo);

}  // namespace libro
