// Cancelling one credit (a returned product, a credit given by mistake): its balance leaves
// the account; what the client had paid may be refunded and what the client gives back
// enters the cash box.
#include "clientes/formulario.hpp"
#include "libro/dinero.hpp"

#include <cmath>

namespace clientes {
namespace {

using namespace libro;
using nube::TipoParametro;

// Works out what was paid to the credit, checks what the client gives back, then cancels the
// credit and removes its balance with a movement of the same amount. The refund and the returned
// value are separate cash entries, each optional. All the checks come before the first change to
// the account.
const nube::RegistroDeProcedimiento rCancelar{{
    .nombre = "clientes_cancelar_credito",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_disposicion", TipoParametro::entero},
                   {"p_motivo", TipoParametro::texto, false},
                   {"p_devolver_pagado", TipoParametro::booleano, false},
                   {"p_devolucion_forma", TipoParametro::texto, false},
                   {"p_regresa", TipoParametro::json, false}},
    .requisito = nube::Requisito::permiso("credito_cancelar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      const long long id = ll.entero("p_disposicion");
      const std::string motivo = recortado(ll, "p_motivo");
      // Filled by cambiar and read by asentado, so they must outlive both steps.
      Centavos pendiente = 0, pagado = 0;
      bool devolver = false;
      return operarCuenta(op, ll.entero("p_cliente"), {
          .accion = "cancelar_credito",
          .cambiar = [&](Cuenta& c, Json&) {
            // The parameter is declared optional, but a blank reason is refused here with a
            // message the user can act on.
            if (motivo.empty()) rechazar("Escribe el motivo (por ejemplo: \"Devolvió el producto\").");
            if (c.cliente.estado != nucleo::ESTADO_ACTIVO) rechazar("Solo se cancelan créditos de un cliente activo.");
            CreditoLibro* cr = c.credito(id);
            if (!cr) {
              // The account holds just this client's credits, so a second look by business tells
              // another client's credit from one that no longer exists.
              if (ll.db.valor("SELECT COUNT(*) FROM disposiciones WHERE empresa_id = ? AND id = ?", {op.empresa(), id})
                      .get<long long>() > 0)
                rechazar("Ese crédito es de otro cliente.");
              rechazar("Ese crédito ya no existe.");
            }
            if (cr->estado != nucleo::CREDITO_ACTIVA) rechazar("Ese crédito ya no está activo.");
            DatosCredito& datos = *c.datosDeCredito(id);
            const Centavos capital = datos.capital;
            // Adds up the shares that went to this credit, leaving out void records. If a payment
            // of 500 was split 300 to this credit and 200 to another, it contributes 300.
            for (const auto& r : c.registros)
              if (!r.anulado)
                for (const auto& [disp, monto] : r.asignaciones)
                  if (disp == id) pagado += monto;
            const Json& regresa = ll.p("p_regresa");
            std::optional<std::pair<std::string, Centavos>> devuelto;
            if (!regresa.is_null()) {
              const std::string forma = regresa.is_object() ? regresa.value("forma", "") : "";
              // A missing amount becomes 0 and is then refused by the check below, as is a
              // negative or non-finite one.
              const double v = regresa.is_object() && regresa.contains("monto") ? nucleo::numeroDe(regresa["monto"]) : 0;
              if ((forma != "Efectivo" && forma != "Transferencia" && forma != "Mercancía") || !std::isfinite(v) || v <= 0)
                rechazar("Escribe cuánto regresó el cliente, o elige \"Nada\".");
              // Compared in cents, the unit of the capital. The limit is what was lent, without
              // interest.
              if (nucleo::aCentavos(v) > capital)
                rechazar("Lo que regresó no puede superar el capital del crédito (" +
                         textoDinero(capital, op.negocio.moneda) + ").");
              devuelto = std::pair{forma, nucleo::aCentavos(v)};
            }
            // Asking for a refund has no effect when nothing was paid, so no cash entry of zero is
            // created.
            devolver = ll.p("p_devolver_pagado") == true && pagado > 0;
            std::string formaDevolucion = ll.texto("p_devolucion_forma");
            // A missing or unknown form of refund is taken as cash.
            if (devolver && formaDevolucion != "Efectivo" && formaDevolucion != "Transferencia") formaDevolucion = "Efectivo";
            // Taken before the cancelling movement is added, because that movement removes exactly
            // this balance.
            pendiente = cr->saldo;
            cr->estado = nucleo::CREDITO_CANCELADA;
            datos.motivoCancelacion = motivo;
            datos.canceladaPor = op.usuario;
            datos.canceladaEn = ll.instante;
            c.tocarCredito(id);
            auto& m = agregarMovimiento(c, op, "Cancelación de crédito", "abono", pendiente, motivo, false, true, id);
            // The whole effect goes to this credit: with 700 pending it is -700 here, and the
            // client's other credits keep their balances.
            m.efectos = {{id, -pendiente}};
            if (devolver) {
              // The money leaves the cash box, and an informative movement shows it in the
              // client's account without altering the debt.
              agregarCaja(op, "Devolución de pagos", "salida", formaDevolucion, pagado, c.cliente.id, motivo, id);
              agregarMovimiento(c, op, "Devolución al cliente", "informativo", pagado, motivo, true, false, id);
            }
            // What the client hands back enters the cash box in the form given, goods included. It
            // adds no movement to the account, so it does not lower the balance any further.
            if (devuelto)
              agregarCaja(op, "Devolución del cliente", "entrada", devuelto->first, devuelto->second, c.cliente.id, motivo, id);
          },
          .asentado = [&](Cuenta& c) -> Asentado {
            // The client may still owe on other credits, so this looks at the balance of the whole
            // account.
            return {.respuesta = Json{{"sin_deuda", c.cliente.saldo == 0}, {"saldo_actual", dinero(c.cliente.saldo)}},
                    .despues = Json{{"saldo_actual", dinero(c.cliente.saldo)},
                                    {"estado_credito", c.cliente.estado},
                                    {"monto", dinero(pendiente)},
                                    {"motivo", motivo}},
                    .detalle = Json{{"disposicion_id", id}, {"devuelto", devolver ? dinero(pagado) : Json(0)}}};
          },
      });
    },
}};

}  // namespace
}  // namespace clientes
