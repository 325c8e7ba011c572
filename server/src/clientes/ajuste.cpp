// A balance adjustment: upward as a credit without interest, downward as a movement that
// spreads the amount oldest credit first, never below zero; no cash-box row.
#include "calendario/fechas.hpp"
#include "clientes/formulario.hpp"
#include "credito/condiciones.hpp"
#include "credito/registros.hpp"
#include "libro/dinero.hpp"

namespace clientes {
namespace {

using namespace libro;
using nube::TipoParametro;

// The sign of p_importe picks the direction. operarCuenta receives two callbacks: cambiar checks
// and alters the account, asentado describes the result for the answer and the record. Both
// capture importe and ll by reference, so they are valid only while this body is running.
const nube::RegistroDeProcedimiento rAjuste{{
    .nombre = "clientes_ajustar_saldo",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_importe", TipoParametro::numero},
                   {"p_motivo", TipoParametro::texto, false},
                   {"p_categoria", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("saldo_ajustar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      const Centavos importe = centavosDe(ll.p("p_importe"));
      return operarCuenta(op, ll.entero("p_cliente"), {
          .accion = "ajuste_saldo",
          .cambiar = [&](Cuenta& c, Json&) {
            if (importe == 0) rechazar("Escribe un importe mayor a 0.");
            const std::string motivo = recortado(ll, "p_motivo");
            if (motivo.empty()) rechazar("El motivo es obligatorio.");
            std::string categoria = ll.texto("p_categoria");
            // The same default is applied again in asentado; change both together.
            if (categoria.empty()) categoria = "Corrección";
            if (categoria != "Interés" && categoria != "Mora" && categoria != "Bonificación" && categoria != "Corrección" &&
                categoria != "Otro")
              rechazar("Categoría de ajuste no válida.");
            const std::string detalle = categoria + ": " + motivo;
            if (importe > 0) {
              // A raise becomes a credit with no form of delivery, as nothing is handed to the
              // client, plus a "cargo" movement for the same amount.
              CreditoNuevo k;
              k.fecha = op.hoy;
              k.frecuencia = c.cliente.frecuencia;
              k.capital = importe;
              k.entrega.reset();
              agregarCredito(c, op, k, std::string(nucleo::NOTA_AJUSTE_DE_SALDO), "ajuste");
              agregarMovimiento(c, op, "Ajuste de saldo", "cargo", importe, detalle, false, false);
              // A settled client who owes again becomes active, with the anchor moved to the next
              // collection day counted from today. Clients in other states keep their state and
              // anchor.
              if (c.cliente.estado == nucleo::ESTADO_LIQUIDADO) {
                c.cliente.estado = nucleo::ESTADO_ACTIVO;
                c.cliente.ancla = nucleo::siguienteDiaDeCobro(op.hoy, op.negocio.diaCobro);
              }
            } else {
              // Caps the reduction at the balance: with 30000 cents owed, an importe of -50000
              // applies 30000. A balance of zero leaves nothing to apply and is refused.
              const Centavos aplicado = std::min(-importe, c.cliente.saldo);
              if (aplicado <= 0) rechazar("El cliente no tiene saldo que disminuir.");
              auto& m = agregarMovimiento(c, op, "Ajuste de saldo", "abono", aplicado, detalle, false, false);
              // Set through the reference to the movement just added; on a copy the flag would be
              // lost and the amount would not be marked for spreading.
              m.reparteAbono = true;
            }
          },
          .asentado = [&](Cuenta& c) -> Asentado {
            // Built again because the text in cambiar is local to that callback. The two must stay
            // alike for the record to carry the same reason as the movement.
            const std::string detalle =
                (ll.texto("p_categoria").empty() ? std::string("Corrección") : ll.texto("p_categoria")) + ": " +
                recortado(ll, "p_motivo");
            return {.respuesta = Json{{"saldo_actual", dinero(c.cliente.saldo)}},
                    .despues = Json{{"saldo_actual", dinero(c.cliente.saldo)},
                                    {"estado_credito", c.cliente.estado},
                                    {"monto", dinero(importe)},
                                    {"motivo", detalle}}};
          },
      });
    },
}};

}  // namespace
}  // namespace clientes
