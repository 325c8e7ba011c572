#pragma once
// Recording a collection: the plan (charges, debt, suggested amount, revision) and the
// registration that checks the plan is still current. The offline queue records through
// the same steps.
#include "cobranza/disponibilidad.hpp"
#include "cobranza/registros.hpp"
#include "dinero/moneda.hpp"
#include "libro/captura.hpp"
#include "libro/operacion.hpp"

#include <optional>
#include <string>

namespace cobranza {

using libro::Centavos;
using libro::Cuenta;
using libro::Json;
using libro::Negocio;
using libro::Operacion;

using nucleo::PlanCobro;

// Refuses with the availability texts when the type cannot be recorded today.
void comprobarDisponible(const Operacion& op, const Cuenta& c, const std::string& estado);
// The plan of a record of `estado` at `fecha`, received on `recepcion`: the core's record,
// as the collection dialog reads it (amounts in currency units, worked out in cents).
PlanCobro planDeCobro(const Operacion& op, const Cuenta& c, const std::string& estado, const std::string& fecha,
                      const std::string& recepcion);
PlanCobro planDelDia(const Operacion& op, const Cuenta& c, const std::string& estado);
// The plan's debt with charges, in cents.
inline Centavos totalDe(const PlanCobro& p) { return nucleo::aCentavos(p.total); }

// A payment below the minimum (and not settling the debt) needs the member's confirmation:
// the core's rule on cents.
bool requiereConfirmar(Centavos monto, Centavos minimo, Centavos deuda);
// How many recent instalments the suggestion looks at, and which records are instalments.
inline constexpr int CUOTAS_DEL_SUGERIDO = 5;
bool esCuota(const libro::RegistroLibro& r);
// The account a collection of today works with: the recent records and the stored balances
// (libro::cargarCuentaReciente); refuses a client that does not exist.
Cuenta cuentaDeCobro(const Operacion& op, long long cliente);
// The suggested amount: the minimum, else the median of recent instalments, else the
// business's suggestion, bounded by the debt.
Centavos sugeridoDe(const Cuenta& c, const Negocio& n, Centavos total);
// Amount validation of the collection dialog: the wire amount read once into `centavos`,
// then the core's rule on cents.
std::optional<std::string> validarMonto(const Json& monto, Centavos total, Centavos& centavos);

}  // namespace cobranza
