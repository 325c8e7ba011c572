// Settling a client: a settlement payment for the whole balance, or for what the client pays
// with the rest forgiven as a discount.
#include "clientes/formulario.hpp"
#include "libro/captura.hpp"
#include "libro/dinero.hpp"

#include <cmath>

namespace clientes {
namespace {

using namespace libro;
using nube::TipoParametro;

// The settlement payment, dated in the current collection, through the common capture path.
// It is replayed at once, while it is still the last event: the structural movement that
// follows keeps its allocation as it stands.
void agregarPagoLiquidacion(Cuenta& c, const Operacion& op, Centavos monto) {
  Captura k;
  k.estado = nucleo::PAGO_LIQUIDACION;
  k.fecha = op.cobro;
  k.recepcion = op.hoy;
  k.monto = monto;
  k.forma = op.negocio.formaPorOmision();
  k.capturadoEn = op.ll.instante;
  k.origen = "liquidacion";
  agregarCaptura(c, op, k);
  asentarValido(c, op.negocio, op.hoy);
}

// The work is split in two steps that share monto by reference: cambiar fixes the amount and
// alters the account, then asentado reports it. A client with no balance is marked as settled
// without any payment or movement.
const nube::RegistroDeProcedimiento rLiquidar{{
    .nombre = "clientes_liquidar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_cliente", TipoParametro::entero}},
    .requisito = nube::Requisito::permiso("liquidar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Centavos monto = 0;
      return operarCuenta(op, ll.entero("p_cliente"), {
          .accion = "liquidar",
          .cambiar = [&](Cuenta& c, Json&) {
            // Refused up front so that a client already settled doesn't get a second settlement
            // date.
            if (c.cliente.estado == nucleo::ESTADO_LIQUIDADO) rechazar("El crédito ya está liquidado.");
            // Copied before the payment is captured, because the capture replays the account and
            // may change the balance, while the movement and the answer both need the amount that
            // was settled.
            monto = c.cliente.saldo;
            if (monto > 0) {
              agregarPagoLiquidacion(c, op, monto);
              agregarMovimiento(c, op, "Liquidación", "abono", monto, std::nullopt, true, true);
            }
            c.cliente.estado = nucleo::ESTADO_LIQUIDADO;
            c.cliente.fechaLiquidado = op.hoy;
          },
          .asentado = [&](Cuenta&) -> Asentado {
            return {.respuesta = Json{{"monto", dinero(monto)}},
                    .despues = Json{{"estado_credito", nucleo::ESTADO_LIQUIDADO}, {"saldo_actual", 0}, {"monto", dinero(monto)}}};
          },
      });
    },
}};

// Splits the balance into what is paid now and what is forgiven, with either part allowed to be
// zero. The payment is captured and replayed first, then the discount movement clears what it
// left. The amounts and the reason live outside the two steps because cambiar fills them in and
// asentado reports them.
const nube::RegistroDeProcedimiento rLiquidarDescuento{{
    .nombre = "clientes_liquidar_con_descuento",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_pago", TipoParametro::numero},
                   {"p_motivo", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("liquidar_descuento"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Centavos pago = 0, descuento = 0;
      std::optional<std::string> motivo;
      return operarCuenta(op, ll.entero("p_cliente"), {
          .accion = "liquidar_descuento",
          .cambiar = [&](Cuenta& c, Json&) {
            if (c.cliente.estado == nucleo::ESTADO_LIQUIDADO) rechazar("El crédito ya está liquidado.");
            const Centavos saldo = c.cliente.saldo;
            const double v = nucleo::numeroDe(ll.p("p_pago"));
            pago = nucleo::aCentavos(v);
            // Both ends of the range are valid: on a balance of 100000 cents, a payment of 0
            // forgives everything, 80000 leaves a discount of 20000, and 100000 leaves none. An
            // account without a balance is refused here, so at least one of the two branches below
            // runs.
            if (saldo <= 0 || !std::isfinite(v) || pago < 0 || pago > saldo)
              rechazar("El pago debe estar entre $0 y " + textoDinero(saldo, op.negocio.moneda) + ".");
            descuento = saldo - pago;
            if (auto m = recortado(ll, "p_motivo"); !m.empty()) motivo = m;
            if (pago > 0) {
              agregarPagoLiquidacion(c, op, pago);
              // The last flag goes to the closing movement alone: to this one when nothing is
              // forgiven, otherwise to the discount that follows.
              agregarMovimiento(c, op, "Liquidación", "abono", pago, std::nullopt, true, descuento == 0);
            }
            if (descuento > 0) {
              auto& m = agregarMovimiento(c, op, "Descuento por liquidación", "abono", descuento, motivo, false, true);
              m.efectos = c.todoACero();
            }
            // Settled today whatever the replay finds: the discount took the rest.
            c.cliente.estado = nucleo::ESTADO_LIQUIDADO;
            c.cliente.fechaLiquidado = op.hoy;
          },
          .asentado = [&](Cuenta&) -> Asentado {
            // The caller gets just the discount, while the record of the operation keeps the
            // payment under monto, the discount under total and a null motivo when no reason was
            // written.
            return {.respuesta = Json{{"descuento", dinero(descuento)}},
                    .despues = Json{{"estado_credito", nucleo::ESTADO_LIQUIDADO},
                                    {"saldo_actual", 0},
                                    {"monto", dinero(pago)},
                                    {"total", dinero(descuento)},
                                    {"motivo", motivo ? Json(*motivo) : Json()}}};
          },
      });
    },
}};

}  // namespace
}  // namespace clientes
