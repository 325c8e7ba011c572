// Money received on an earlier collection date that nobody captured: recorded at its real
// date of receipt, the charges of the later records recomputed.
#include "calendario/fechas.hpp"
#include "cobranza/cobro.hpp"
#include "libro/dinero.hpp"

#include <tuple>

namespace cobranza {
namespace {

using namespace libro;

using nube::TipoParametro;

// Carries one checked late payment between the two procedures below. Both fill it through
// planAtrasado, so the figures shown on preparing and the ones enforced on saving come from the
// same calculation. Amounts are in cents, and cuenta stays as it was loaded because the replay
// works on a copy.
struct PlanAtrasado {
  Cuenta cuenta;
  Centavos monto = 0;
  Centavos interes = 0;
  Centavos deuda = 0;
  bool bajoMinimo = false;
  int posteriores = 0;
  std::string revision;
};

// Checks the request first and replays the ledger last. The refusals must leave the function: the
// code after them dereferences leido and takes the dates as valid.
PlanAtrasado planAtrasado(const Operacion& op, const nube::Llamada& ll) {
  Cuenta c = op.cuenta();
  const auto& k = c.cliente;
  if (k.estado == nucleo::ESTADO_LIQUIDADO) rechazar("El crédito está liquidado; no hay cobros pendientes que capturar.");
  if (k.estado == nucleo::ESTADO_BURO) rechazar("Un cliente en buró registra sus abonos desde Cobranza.");
  const Json& monto = ll.p("p_monto");
  const auto leido = centavosDeCobro(monto);
  if (!leido || *leido <= 0) rechazar("Escribe un monto mayor que cero.");
  const std::string fecha = ll.texto("p_fecha");
  const std::string recepcion = ll.texto("p_recepcion");
  // Without a credit start, today stands in for it. The receipt check further down then has an
  // empty range, from today up to but not including today, so such a client is refused.
  const std::string primerCobro = nucleo::siguienteDiaDeCobro(k.inicioCredito.value_or(op.hoy), op.negocio.diaCobro);
  // The date has to be its own collection day, not merely a day inside a period, and the current
  // collection (op.cobro) is excluded because the ordinary procedure records that one.
  if (op.negocio.cobroDe(fecha) != fecha || fecha < primerCobro || fecha >= op.cobro)
    rechazar("Esa fecha no es un cobro anterior de este cliente.");
  if (c.registroEn(fecha)) rechazar("Ese día de cobro ya tiene un registro; corrígelo desde su historial.");
  if (recepcion < k.inicioCredito.value_or(op.hoy) || recepcion >= op.hoy)
    rechazar("La fecha en que recibiste el dinero debe estar entre el inicio del crédito y ayer.");
  // Records are ordered by receipt day and then by sequence, so this huge sequence puts the
  // payment last among those received on the same day.
  const long long lugar = 1LL << 60;
  if (c.antesDeEstructural(recepcion, lugar))
    rechazar("Ese cobro es anterior a un refinanciamiento, cancelación, buró o liquidación; regístralo con un ajuste de saldo.");
  PlanAtrasado p{c};
  p.monto = *leido;
  // Replayed with the payment in its place, first without its amount for the debt on that date.
  Cuenta prueba = c;
  RegistroLibro r;
  r.id = 1;
  // One above the highest id: ids 4 and 9 give 10, and an empty ledger keeps 1.
  for (const auto& x : c.registros) r.id = std::max(r.id, x.id + 1);
  r.fecha = fecha;
  r.fechaOrden = recepcion;
  r.secuencia = lugar;
  r.estado = nucleo::TIPO_PAGO;
  prueba.registros.push_back(r);
  // registros and datos are parallel by index, so each record pushed needs its entry here too.
  prueba.datos.push_back({});
  asentar(prueba, op.negocio, op.hoy);
  // Taken after the push and the replay, since growing the vector could leave an earlier reference
  // dangling. It counts on the new record still being the last one.
  const RegistroLibro& simulado = prueba.registros.back();
  p.interes = simulado.interes();
  // A balance of 100000 cents before the payment with 5000 of interest gives 105000: paying
  // exactly that is accepted, 105001 is refused.
  p.deuda = simulado.saldoAntes + p.interes;
  if (p.monto > p.deuda)
    rechazar("El abono no puede superar la deuda que tenía en esa fecha (" + textoDinero(p.deuda, op.negocio.moneda) + ").");
  // Counts the live collections placed after this payment. Received on the 10th, with others
  // ordered on the 8th, 10th, 12th and 15th, it gives 2, because the one of the 10th has a lower
  // sequence.
  for (const auto& x : c.registros)
    if (!x.anulado && x.cuentaComoCobro() && std::tie(x.fechaOrden, x.secuencia) > std::tie(recepcion, lugar)) ++p.posteriores;
  p.bajoMinimo = requiereConfirmar(p.monto, k.pagoMinimo, p.deuda);
  // Holds the request as well as the client's revision, so saving with another date, receipt day
  // or amount than the one prepared fails just like a changed account.
  p.revision = "a|" + std::to_string(k.revision) + "|" + fecha + "|" + recepcion + "|" + std::to_string(p.monto);
  return p;
}

const nube::RegistroDeProcedimiento rPreparar{{
    .nombre = "cobranza_atrasada_preparar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_fecha", TipoParametro::fecha},
                   {"p_recepcion", TipoParametro::fecha},
                   {"p_monto", TipoParametro::json}},
    .requisito = nube::Requisito::permiso("cobranza_registrar"),
    // Runs the period close first (a write), so a plan prepared just after the closing hour
    // already counts the automatic misses and is not refused as stale when saved.
    .escribe = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      PlanAtrasado p = planAtrasado(op, ll);
      // The balance after the capture, with every later record recomputed.
      const Cuenta c = simularCuenta(op, p.cuenta, {.cambiar = [&](Cuenta& cuenta, Json&) {
        // Must get the same place in the ledger as the trial record in planAtrasado; otherwise the
        // balance shown would not match the debt the payment was checked against. The difference
        // is that this one carries the amount.
        RegistroLibro r;
        r.id = 1;
        for (const auto& x : cuenta.registros) r.id = std::max(r.id, x.id + 1);
        r.fecha = ll.texto("p_fecha");
        r.fechaOrden = ll.texto("p_recepcion");
        r.secuencia = 1LL << 60;
        r.estado = nucleo::TIPO_PAGO;
        r.monto = p.monto;
        cuenta.registros.push_back(r);
        cuenta.datos.push_back({});
      }});
      return Json{{"revision", p.revision},
                  {"bajo_minimo_nuevo", p.bajoMinimo},
                  {"deuda_en_fecha", dinero(p.deuda)},
                  {"interes_nuevo", dinero(p.interes)},
                  {"saldo_nuevo", dinero(c.cliente.saldo)},
                  {"posteriores_recalculados", p.posteriores}};
    },
}};

const nube::RegistroDeProcedimiento rRegistrar{{
    .nombre = "cobranza_atrasada_registrar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_fecha", TipoParametro::fecha},
                   {"p_recepcion", TipoParametro::fecha},
                   {"p_monto", TipoParametro::json},
                   {"p_confirmar_menor", TipoParametro::booleano, false},
                   {"p_forma_pago", TipoParametro::texto, false},
                   {"p_revision", TipoParametro::texto}},
    .requisito = nube::Requisito::permiso("cobranza_registrar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      // Worked out again from the current account. Of the preparation's answer, just the revision
      // comes back, to be compared.
      PlanAtrasado p = planAtrasado(op, ll);
      if (ll.texto("p_revision") != p.revision) rechazar("El saldo del cliente cambió; revisa de nuevo el pago anterior.");
      // Anything but a JSON true counts as not confirmed.
      if (p.bajoMinimo && ll.p("p_confirmar_menor") != true)
        rechazar("El abono es menor al pago mínimo (" + textoDinero(p.cuenta.cliente.pagoMinimo, op.negocio.moneda) +
                 "). Marca la confirmación para registrarlo.");
      auto forma = ll.textoOpcional("p_forma_pago");
      if (!forma || forma->empty()) rechazar("Elige la forma de pago.");
      if (!op.negocio.tieneForma(*forma)) rechazar("Esa forma de pago no está en los ajustes del negocio.");
      Captura k;
      k.estado = nucleo::TIPO_PAGO;
      k.fecha = ll.texto("p_fecha");
      k.recepcion = ll.texto("p_recepcion");
      k.monto = p.monto;
      k.forma = forma;
      k.bajoMinimo = p.bajoMinimo;
      // The moment of capture is now, while recepcion keeps the earlier day on which the money
      // arrived.
      k.capturadoEn = ll.instante;
      k.origen = "atrasada";
      Cuenta& c = p.cuenta;
      // Must be read before registrarCaptura, which updates c in place; the balances in the audit
      // entry and in the answer are the ones after it.
      const Json antes = antesDe(c);
      const long long id = registrarCaptura(op, c, k);
      nube::EntradaDeAuditoria e{"pago", id, "crear", c.cliente.id, antes,
                                 Json{{"estado", nucleo::TIPO_PAGO}, {"fecha", k.fecha}, {"monto_abonado", dinero(k.monto)},
                                      {"forma_pago", *forma}, {"saldo_actual", dinero(c.cliente.saldo)}},
                                 Json{{"fecha_recepcion", k.recepcion}, {"posteriores_recalculados", p.posteriores}}};
      ll.auditar(e);
      return Json{{"saldo_actual", dinero(c.cliente.saldo)}, {"pago_id", id}};
    },
}};

}  // namespace
}  // namespace cobranza
