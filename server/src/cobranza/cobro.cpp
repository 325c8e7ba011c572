/*
 * Works out what a client owes at a collection and then records the payment or miss. Preparing and
 * registering follow one path: load the account, refuse what is not available, choose the date and
 * replay a copy of the ledger with a trial record at its end. Preparing returns that plan;
 * registering builds it afresh, compares revisions and only then checks the amount, because the
 * limit is the debt the plan found. Amounts are cents throughout the ledger and currency units in
 * the plan, so they are converted at that border.
 */
#include "cobranza/cobro.hpp"

#include "cobranza/disponibilidad.hpp"
#include "comun/tiempo.hpp"
#include "credito/cobros.hpp"
#include "libro/dinero.hpp"
#include "rpc/idempotencia.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cobranza {

using namespace libro;

namespace {

// The long long literal is required: shifting a 32-bit int by 60 places is undefined.
constexpr long long FIN_DEL_LIBRO = 1LL << 60;  // a place after every stored event

// Puts the ledger's client into the shape the availability rule reads, with the balance turned
// from cents into currency units. A field the rule starts to need has to be copied here, or it
// will see the default value.
nucleo::ClienteResumen resumenDe(const FichaCliente& k) {
  nucleo::ClienteResumen r;
  r.id = k.id;
  r.nombre = k.nombre;
  r.estadoCredito = k.estado;
  r.saldoActual = nucleo::deCentavos(k.saldo);
  r.proximaFecha = k.proximaFecha;
  r.frecuenciaPago = k.frecuencia;
  r.fechaInicioCredito = k.inicioCredito;
  r.cobrosPausadosHasta = k.pausaHasta;
  return r;
}

// Builds the trial record without adding it to the account. Its id is one above the highest, so 1
// for an empty ledger, and no amount is set: the replay then shows the charges and the debt before
// any payment.
RegistroLibro registroSimulado(const Cuenta& c, const std::string& estado, const std::string& fecha,
                               const std::string& recepcion) {
  RegistroLibro r;
  r.id = 0;
  for (const auto& x : c.registros) r.id = std::max(r.id, x.id);
  r.id += 1;
  r.fecha = fecha;
  r.fechaOrden = recepcion;
  r.secuencia = FIN_DEL_LIBRO;
  r.estado = estado;
  r.eraBuro = c.cliente.estado == nucleo::ESTADO_BURO;
  return r;
}

}  // namespace

// The core's rule takes currency units, hence the three conversions.
bool requiereConfirmar(Centavos monto, Centavos minimo, Centavos deuda) {
  return nucleo::requiereConfirmarMenor(nucleo::deCentavos(monto), nucleo::deCentavos(minimo), nucleo::deCentavos(deuda));
}

void comprobarDisponible(const Operacion& op, const Cuenta& c, const std::string& estado) {
  const auto& n = op.negocio;
  auto motivo = nucleo::razonNoDisponible(resumenDe(c.cliente), op.hoy, estado, n.diaCobro, n.periodo);
  // A collection already recorded is said before "not yet due", so that the screen can
  // offer to correct that record.
  const bool soloFecha = motivo && motivo->codigo == nucleo::razon::ANTES_DE_FECHA;
  // Clients in buró skip this check, so an existing record at the date does not stop another
  // payment from them. For the others, a reason different from "not yet due" goes first and is
  // reported below.
  if ((!motivo || soloFecha) && c.cliente.estado != nucleo::ESTADO_BURO) {
    const bool yaHay = c.registroEn(op.cobro) != nullptr;
    // A payment is stopped by a record at the current collection even if that date is still ahead.
    // A miss is stopped only once the date has arrived; before that, the core's reason alone
    // decides.
    if (yaHay && (estado == nucleo::TIPO_PAGO || op.cobro <= op.hoy))
      rechazar("Cobro ya registrado para el cobro del " + nucleo::fechaCorta(op.cobro) +
               ". Si hay un error, corrígelo desde su historial.");
  }
  if (motivo) rechazar(motivo->mensaje);
}

// Used both to load the account and to take the median. The two must agree, or cuentaDeCobro could
// bring fewer instalments than sugeridoDe looks for.
bool esCuota(const libro::RegistroLibro& r) {
  return !r.anulado && nucleo::esPago(r.estado) && !r.abonoInicial && r.monto > 0 && r.estado != nucleo::PAGO_LIQUIDACION;
}

Cuenta cuentaDeCobro(const Operacion& op, long long cliente) {
  auto c = libro::cargarCuentaReciente(op.db(), op.empresa(), cliente,
                                       {.lugar = op.hoy,
                                        .desdeFecha = op.negocio.inicioDe(op.hoy),
                                        .recientes = CUOTAS_DEL_SUGERIDO,
                                        .cuenta = esCuota});
  if (!c) rechazar("El cliente ya no existe.");
  // c is an optional, so returning *c without the move would copy the account with its records.
  return std::move(*c);
}

Centavos sugeridoDe(const Cuenta& c, const Negocio& n, Centavos total) {
  Centavos base = 0;
  if (c.cliente.pagoMinimo > 0) {
    // Rounds to whole currency units, halves upwards: 12350 cents become 12400 and 12349 become
    // 12300.
    base = ((c.cliente.pagoMinimo + 50) / 100) * 100;
  } else {
    std::vector<Centavos> recientes;
    // Walks back from the end of the ledger, so the latest instalments are taken, and stops at
    // five. With fewer, the median uses what there is.
    for (auto it = c.registros.rbegin(); it != c.registros.rend() && recientes.size() < CUOTAS_DEL_SUGERIDO; ++it)
      if (esCuota(*it)) recientes.push_back(it->monto);
    if (!recientes.empty()) {
      std::sort(recientes.begin(), recientes.end());
      size_t m = recientes.size();
      // With an even number the two middle values are averaged: 10000 and 15050 give 12525, which
      // the next line rounds to 12500.
      Centavos mediana = m % 2 ? recientes[m / 2] : (recientes[m / 2 - 1] + recientes[m / 2]) / 2;
      base = ((mediana + 50) / 100) * 100;
    } else {
      base = n.pagoSugerido;
    }
  }
  // Under one currency unit the exact remainder is suggested, since the rounding down below would
  // turn it into zero. A negative total gives zero.
  if (total < 100) return std::max<Centavos>(total, 0);
  // At least one unit, at most the whole units of the debt: a base of 50000 against a total of
  // 45075 suggests 45000.
  return std::min(std::max<Centavos>(base, 100), (total / 100) * 100);
}

// The account passed in is not touched. The charges and the next date are read from the replayed
// copy c; the status, the minimum and the suggestion come from the original.
PlanCobro planDeCobro(const Operacion& op, const Cuenta& cuenta, const std::string& estado, const std::string& fecha,
                      const std::string& recepcion) {
  Cuenta c = cuenta;
  c.registros.push_back(registroSimulado(c, estado, fecha, recepcion));
  c.datos.push_back({});
  asentar(c, op.negocio, op.hoy);
  const RegistroLibro& r = c.registros.back();
  // A previous balance of 100000 cents, 5000 of interest and 2000 of mora make 107000, shown as
  // 1070.00.
  const Centavos total = r.saldoAntes + r.interes() + r.mora();
  PlanCobro p;
  p.cliente_id = cuenta.cliente.id;
  p.estado_credito = cuenta.cliente.estado;
  // Changes with the client's revision, the type or the collection date, so a plan prepared for
  // one collection does not match once planDelDia moves to the next.
  p.revision = "c|" + std::to_string(cuenta.cliente.revision) + "|" + estado + "|" + fecha + "|" + fecha;
  p.estado = estado;
  p.fecha = fecha;
  p.fecha_recepcion = recepcion;
  p.fecha_cargos = fecha;
  // Left empty unless the replayed account is active.
  p.proxima_fecha = c.cliente.estado == nucleo::ESTADO_ACTIVO ? c.cliente.proximaFecha : std::nullopt;
  p.saldo_anterior = nucleo::deCentavos(r.saldoAntes);
  p.interes = nucleo::deCentavos(r.interes());
  p.mora = nucleo::deCentavos(r.mora());
  p.total = nucleo::deCentavos(total);
  p.pago_minimo = nucleo::deCentavos(cuenta.cliente.pagoMinimo);
  p.sugerido = nucleo::deCentavos(sugeridoDe(cuenta, op.negocio, total));
  return p;
}

PlanCobro planDelDia(const Operacion& op, const Cuenta& c, const std::string& estado) {
  // Payments, and anything from a client in buró, go to the current collection. A miss goes to the
  // client's own next date, or to today if there is none.
  std::string fecha = estado == nucleo::TIPO_PAGO || c.cliente.estado == nucleo::ESTADO_BURO ? op.cobro : c.cliente.proximaFecha.value_or(op.hoy);
  return planDeCobro(op, c, estado, fecha, op.hoy);
}

// Returns the text of the refusal, or nothing if the amount is valid. centavos is left alone when
// the amount cannot be read, but is already written when the rule refuses it, so look at the
// result before using it.
std::optional<std::string> validarMonto(const Json& monto, Centavos total, Centavos& centavos) {
  auto c = centavosDeCobro(monto);
  if (!c) return nucleo::MENSAJE_IMPORTE_INVALIDO;
  centavos = *c;
  auto r = nucleo::razonMontoCobro(*c, total);
  return r ? std::optional(r->mensaje) : std::nullopt;
}

namespace {

const nube::RegistroDeProcedimiento preparar{{
    .nombre = "cobranza_preparar",
    .parametros = {{"p_empresa", nube::TipoParametro::uuid},
                   {"p_cliente", nube::TipoParametro::entero},
                   {"p_estado", nube::TipoParametro::texto}},
    .requisito = nube::Requisito::permiso("cobranza_registrar"),
    // Runs the period close first (a write), so a plan prepared just after the closing hour
    // already counts the automatic misses and is not refused as stale when saved.
    .escribe = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      const std::string estado = ll.texto("p_estado");
      // Checked before anything else because the steps that follow treat whatever is not a payment
      // as a miss.
      if (estado != nucleo::TIPO_PAGO && estado != nucleo::TIPO_FALTA) rechazar("Elige si es pago o falta.");
      Cuenta c = cuentaDeCobro(op, ll.entero("p_cliente"));
      comprobarDisponible(op, c, estado);
      return Json(planDelDia(op, c, estado));
    },
}};

// The account is loaded and the plan rebuilt within this call; the device's copy counts only
// through its revision.
Json registrar(nube::Llamada& ll) {
  Operacion op(ll);
  const std::string estado = ll.texto("p_estado");
  if (estado != nucleo::TIPO_PAGO && estado != nucleo::TIPO_FALTA) rechazar("Elige si es pago o falta.");
  Cuenta c = cuentaDeCobro(op, ll.entero("p_cliente"));
  comprobarDisponible(op, c, estado);
  auto plan = planDelDia(op, c, estado);
  if (Json(ll.texto("p_revision")) != plan.revision)
    rechazar("El cliente cambió desde que se preparó el cobro (otro registro, un ajuste o el cierre del periodo). "
             "Pulsa «Actualizar resumen» y vuelve a confirmar.");
  Captura k;
  k.estado = estado;
  k.fecha = plan.fecha;
  k.recepcion = op.hoy;
  k.capturadoEn = ll.instante;
  k.origen = "cobranza";
  // A miss ignores amount, confirmation and payment form, even if they were sent.
  if (estado == nucleo::TIPO_PAGO) {
    // Has to run first: it fills k.monto, which the minimum check reads.
    if (auto m = validarMonto(ll.p("p_monto"), totalDe(plan), k.monto)) rechazar(*m);
    k.bajoMinimo = requiereConfirmar(k.monto, c.cliente.pagoMinimo, totalDe(plan));
    if (k.bajoMinimo && ll.p("p_confirmar_menor") != true)
      rechazar("El abono es menor al pago mínimo (" + textoDinero(c.cliente.pagoMinimo, op.negocio.moneda) +
               "). Marca la confirmación para registrarlo.");
    auto forma = ll.textoOpcional("p_forma_pago");
    if (!forma || forma->empty()) rechazar("Elige la forma de pago.");
    if (!op.negocio.tieneForma(*forma)) rechazar("Esa forma de pago no está en los ajustes del negocio.");
    k.forma = forma;
  }
  // This and eraBuro must be taken before registrarCaptura, which changes c in place; afterwards
  // the earlier status is gone.
  const Json antes = antesDe(c);
  const bool eraBuro = c.cliente.estado == nucleo::ESTADO_BURO;
  long long id = registrarCaptura(op, c, k);
  // Looked up after the capture, when the record exists and its interest and mora have been worked
  // out.
  const RegistroLibro* r = c.registro(id);
  const bool liquidado = c.cliente.estado == nucleo::ESTADO_LIQUIDADO;
  Json despues{{"estado", estado},
               {"fecha", k.fecha},
               {"monto_abonado", dinero(k.monto)},
               {"interes", dinero(r->interes())},
               {"mora", dinero(r->mora())},
               {"saldo_actual", dinero(c.cliente.saldo)},
               {"estado_credito", c.cliente.estado},
               {"proxima_fecha", c.cliente.proximaFecha ? Json(*c.cliente.proximaFecha) : Json()}};
  if (k.forma) despues["forma_pago"] = *k.forma;
  // A payment that settles a client who was in buró is audited under its own action name.
  op.auditarCliente(eraBuro && liquidado ? "liquidar_buro_abono" : "cobranza_registrar", c.cliente.id, antes, despues);
  Json resultado{{"saldo_actual", dinero(c.cliente.saldo)},
                 {"liquidado", liquidado},
                 {"pago_id", id},
                 {"fecha", k.fecha},
                 {"proxima_fecha", c.cliente.proximaFecha ? Json(*c.cliente.proximaFecha) : Json()},
                 {"estado_credito", c.cliente.estado}};
  return resultado;
}

const nube::RegistroDeProcedimiento registrarCobro{{
    .nombre = "cobranza_registrar",
    .parametros = {{"p_solicitud", nube::TipoParametro::uuid},
                   {"p_empresa", nube::TipoParametro::uuid},
                   {"p_cliente", nube::TipoParametro::entero},
                   {"p_estado", nube::TipoParametro::texto},
                   {"p_revision", nube::TipoParametro::texto},
                   {"p_monto", nube::TipoParametro::json, false},
                   {"p_confirmar_menor", nube::TipoParametro::booleano, false},
                   {"p_forma_pago", nube::TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("cobranza_registrar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = registrar,
    // An attempt whose answer was lost and that the device then queued is applied once.
    .familia = "cobro",
    .repetir = [](const nube::RespuestaPrevia& previa) {
      // The earlier answer may come from cola_aplicar, which shares the family. Its two extra
      // fields are removed so that a repeat looks like this procedure's own answer.
      Json r = previa.resultado;
      r.erase("estado");
      r.erase("ya_aplicado");
      return r;
    },
}};

}  // namespace
}  // namespace cobranza
