// Sending an active client with a balance to the bureau: its balance becomes its bureau debt.
#include "clientes/formulario.hpp"
#include "libro/dinero.hpp"

namespace clientes {
namespace {

using namespace libro;
using nube::TipoParametro;

// Checks that the client is active and owes money, copies the balance as bureau debt and changes
// the status, all within operarCuenta. The balance itself is left standing, as a later
// reactivation may add it or forgive it.
const nube::RegistroDeProcedimiento rBuro{{
    .nombre = "clientes_mandar_a_buro",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_cliente", TipoParametro::entero}},
    .requisito = nube::Requisito::permiso("buro_mandar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      // Lives outside both steps because cambiar fills it and asentado reports it.
      Centavos deuda = 0;
      return operarCuenta(op, ll.entero("p_cliente"), {
          .accion = "mandar_buro",
          .cambiar = [&](Cuenta& c, Json&) {
            if (c.cliente.estado != nucleo::ESTADO_ACTIVO) rechazar("Solo se manda a buró un cliente activo.");
            // A balance in the client's favour is refused as well as a zero one.
            if (c.cliente.saldo <= 0) rechazar("El cliente no tiene saldo; no hay deuda que mandar a buró.");
            deuda = c.cliente.saldo;
            // The movement is informative: it leaves a trace of the amount sent without charging
            // or paying anything.
            agregarMovimiento(c, op, "Envío a buró", "informativo", deuda, std::nullopt, false, true);
            c.cliente.estado = nucleo::ESTADO_BURO;
            c.cliente.montoBuro = deuda;
            c.cliente.fechaBuro = op.hoy;
            c.cliente.vecesBuro += 1;
          },
          .asentado = [&](Cuenta&) -> Asentado {
            return {.respuesta = Json{{"monto_buro", dinero(deuda)}},
                    .despues = Json{{"estado_credito", nucleo::ESTADO_BURO}, {"saldo_actual", dinero(deuda)}, {"monto", dinero(deuda)}}};
          },
      });
    },
}};

}  // namespace
}  // namespace clientes
