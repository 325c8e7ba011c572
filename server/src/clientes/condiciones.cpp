// The terms of an active client: payment frequency (re-anchored on its next date), minimum
// payment and the target term of its active credits.
#include "clientes/formulario.hpp"
#include "comun/texto.hpp"
#include "credito/condiciones.hpp"
#include "credito/registros.hpp"
#include "libro/dinero.hpp"

#include <cmath>

namespace clientes {
namespace {

using namespace libro;
using nube::TipoParametro;

// Validates the three terms, keeps the old ones for the audit and then writes the new ones:
// frequency and minimum payment on the client, the term on each credit still running. The next
// date is read back from the account once the change is done.
const nube::RegistroDeProcedimiento rCondiciones{{
    .nombre = "clientes_cambiar_condiciones",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_frecuencia", TipoParametro::texto},
                   {"p_pago_minimo", TipoParametro::numero, false},
                   {"p_plazo", TipoParametro::numero, false}},
    .requisito = nube::Requisito::permiso("condiciones_cambiar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      const std::string frecuencia = ll.texto("p_frecuencia");
      // An absent minimum becomes 0, which is accepted as no minimum; an absent term also becomes
      // 0, but the check below refuses it.
      const double minimo = ll.tiene("p_pago_minimo") ? nucleo::numeroDe(ll.p("p_pago_minimo")) : 0;
      const double plazo = ll.tiene("p_plazo") ? nucleo::numeroDe(ll.p("p_plazo")) : 0;
      return operarCuenta(op, ll.entero("p_cliente"), {
          .accion = "cambiar_condiciones",
          .cambiar = [&](Cuenta& c, Json& antes) {
            if (c.cliente.estado != nucleo::ESTADO_ACTIVO) rechazar("Solo se cambian las condiciones de un cliente activo.");
            if (frecuencia != "Semanal" && frecuencia != "Quincenal" && frecuencia != "Mensual")
              rechazar("Elige la frecuencia de pago.");
            if (!std::isfinite(minimo) || minimo < 0) rechazar("Pago mínimo inválido.");
            // Fractions such as 2.5 are refused, so the later conversion to an integer loses
            // nothing.
            if (!std::isfinite(plazo) || plazo < 1 || plazo != std::floor(plazo))
              rechazar("El plazo debe ser de al menos 1 periodo.");
            // Saved before the lines below overwrite them.
            antes["frecuencia_pago"] = c.cliente.frecuencia;
            antes["pago_minimo"] = dinero(c.cliente.pagoMinimo);
            // Must run before the frequency is replaced, since it compares with the old one. The
            // pending date becomes the new anchor: a weekly client due on the 14th who changes to
            // monthly counts from that 14th. With no next date the anchor stays as it was.
            if (frecuencia != c.cliente.frecuencia && c.cliente.proximaFecha) c.cliente.ancla = c.cliente.proximaFecha;
            c.cliente.frecuencia = frecuencia;
            c.cliente.pagoMinimo = nucleo::aCentavos(minimo);
            // The target term of the credits still running (balance adjustments have none).
            for (size_t i = 0; i < c.creditos.size(); ++i) {
              const auto& cr = c.creditos[i];
              auto& d = c.datosCreditos[i];
              // Settled and cancelled credits keep the term they had.
              if (cr.estado == nucleo::CREDITO_ACTIVA && cr.saldo > 0 && d.notas.value_or("") != nucleo::NOTA_AJUSTE_DE_SALDO) {
                d.plazo = static_cast<long long>(plazo);
                c.tocarCredito(cr.id);
              }
            }
          },
          .asentado = [&](Cuenta& c) -> Asentado {
            return {.despues = Json{{"frecuencia_pago", frecuencia},
                                    {"pago_minimo", dinero(c.cliente.pagoMinimo)},
                                    {"plazo", static_cast<long long>(plazo)},
                                    {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}}};
          },
      });
    },
}};

}  // namespace
}  // namespace clientes
