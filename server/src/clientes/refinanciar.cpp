// Refinancing: the credits with a balance end as Refinanciada and one new credit carries
// the balance with the chosen interest, on the same collection calendar.
#include "clientes/formulario.hpp"
#include "credito/condiciones.hpp"
#include "credito/registros.hpp"
#include "libro/dinero.hpp"

#include <cmath>

namespace clientes {
namespace {

using namespace libro;
using nube::TipoParametro;

// Checks the terms, closes the credits that make up the balance, records the added interest as a
// charge and opens the replacement credit. The new credit and its total are declared outside the
// two steps because cambiar fills them in and asentado reports them afterwards.
const nube::RegistroDeProcedimiento rRefinanciar{{
    .nombre = "clientes_refinanciar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_pago_minimo", TipoParametro::numero, false},
                   {"p_plazo", TipoParametro::numero, false},
                   {"p_interes_tipo", TipoParametro::texto, false},
                   {"p_interes_valor", TipoParametro::numero, false},
                   {"p_interes_frecuencia", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("refinanciar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      CreditoNuevo k;
      Centavos total = 0;
      return operarCuenta(op, ll.entero("p_cliente"), {
          .accion = "refinanciar",
          .cambiar = [&](Cuenta& c, Json&) {
            if (c.cliente.estado != nucleo::ESTADO_ACTIVO || c.cliente.saldo <= 0)
              rechazar("Solo se refinancia un cliente activo con saldo.");
            // A minimum payment that wasn't sent counts as 0, which is a valid value; the interest
            // below is read in the same way.
            const double minimo = ll.tiene("p_pago_minimo") ? nucleo::numeroDe(ll.p("p_pago_minimo")) : 0;
            if (!std::isfinite(minimo) || minimo < 0) rechazar("Pago mínimo inválido.");
            std::optional<long long> plazo;
            if (ll.tiene("p_plazo")) {
              double p = nucleo::numeroDe(ll.p("p_plazo"));
              if (!std::isfinite(p) || p < 0 || p != std::floor(p)) rechazar("El plazo debe ser un número entero.");
              // A term of 0 is treated as no term: plazo stays unset instead of holding 0.
              if (p > 0) plazo = static_cast<long long>(p);
            }
            const double valor = ll.tiene("p_interes_valor") ? nucleo::numeroDe(ll.p("p_interes_valor")) : 0;
            if (!std::isfinite(valor) || valor < 0) rechazar("El interés no puede ser negativo.");
            std::string tipo = ll.texto("p_interes_tipo");
            // An interest of zero turns any type into "Sin interes", and this happens before the
            // type is checked, so an unknown type with a value of 0 is accepted as a credit
            // without interest.
            if (tipo.empty() || valor == 0) tipo = "Sin interes";
            if (tipo != "Sin interes" && tipo != "Monto fijo" && tipo != "Porcentaje unico" && tipo != "Porcentaje periodico")
              rechazar("Elige un tipo de interés válido.");
            std::string frecuencia = ll.texto("p_interes_frecuencia");
            if (frecuencia != "Semanal" && frecuencia != "Quincenal" && frecuencia != "Mensual") frecuencia = "Mensual";
            // Read once, before the credits are cleared, because it serves as the capital of the
            // new credit and as the base for the interest charge.
            const Centavos saldo = c.cliente.saldo;
            k.fecha = op.hoy;
            // The payment frequency, like the late-fee terms below, is carried over from the
            // client and can't be chosen in this request.
            k.frecuencia = c.cliente.frecuencia;
            k.capital = saldo;
            k.pagoMinimo = nucleo::aCentavos(minimo);
            k.interesTipo = tipo;
            k.interesValor = tipo == "Sin interes" ? 0 : nucleo::aCentavos(valor);
            k.interesFrecuencia = frecuencia;
            k.moraTipo = c.cliente.moraTipo;
            k.moraValor = c.cliente.moraValor;
            k.plazo = plazo;
            // Left empty because no money or goods are handed over: the capital is debt the client
            // already had.
            k.entrega.reset();
            // The total includes the interest, and the movement below charges just the difference.
            // If a balance of 100000 cents becomes a total of 120000, the charge is 20000; without
            // interest it would be 0 when both are equal.
            total = totalDe(saldo, k.interesTipo, k.interesValor);
            // Must be taken before the new credit is added, so that it covers the old credits and
            // not the one that replaces them.
            Reparto efectos = c.todoACero();
            // Each key of the effects is used as a credit id and its result is dereferenced
            // unchecked, so the effects must name credits of this same account.
            for (const auto& [id, _] : efectos) c.credito(id)->estado = nucleo::CREDITO_REFINANCIADA;
            auto& m = agregarMovimiento(c, op, "Refinanciamiento", "cargo", total - saldo,
                                        std::string("Consolidacion de deuda"), false, true);
            // The movement carries the effects that clear the old credits, which ties their
            // closing to this entry. The balance they held returns as the capital of the credit
            // added next.
            m.efectos = efectos;
            agregarCredito(c, op, k, std::string(nucleo::NOTA_REFINANCIAMIENTO), "refinanciamiento");
            tomarCondiciones(c, k);
          },
          .asentado = [&](Cuenta& c) -> Asentado {
            return {.respuesta = Json{{"saldo_actual", dinero(c.cliente.saldo)},
                                      {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}},
                    .despues = Json{{"saldo_actual", dinero(c.cliente.saldo)},
                                    {"total", dinero(total)},
                                    {"pago_minimo", dinero(k.pagoMinimo)},
                                    {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}}};
          },
      });
    },
}};

}  // namespace
}  // namespace clientes
