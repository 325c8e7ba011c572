// A pause of collections from today until a date: no misses in the window, the interest
// keeps running.
#include "clientes/formulario.hpp"
#include "libro/dinero.hpp"

namespace clientes {
namespace {

using namespace libro;
using nube::TipoParametro;

// Writes the window on the client and leaves an informative movement, after which the answer is
// built from the settled account.
const nube::RegistroDeProcedimiento rPausar{{
    .nombre = "clientes_pausar_cobros",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_hasta", TipoParametro::fecha},
                   {"p_motivo", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("cobros_pausar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      const std::string hasta = ll.texto("p_hasta");
      const std::string motivo = recortado(ll, "p_motivo");
      return operarCuenta(op, ll.entero("p_cliente"), {
          .accion = "pausar_cobros",
          .cambiar = [&](Cuenta& c, Json& antes) {
            if (c.cliente.estado != nucleo::ESTADO_ACTIVO) rechazar("Solo se pausan los cobros de un cliente activo.");
            // Dates are compared as text. Today is accepted, which gives a pause of a single day.
            if (hasta < op.hoy) rechazar("La fecha de la pausa debe ser hoy o después.");
            if (motivo.empty()) rechazar("El motivo es obligatorio.");
            // The earlier end date has to be saved before the lines below overwrite it; it is null
            // if the client had no pause. A new pause replaces the former window instead of adding
            // to it.
            antes["cobros_pausados_hasta"] = fechaONulo(c.cliente.pausaHasta);
            c.cliente.pausaDesde = op.hoy;
            c.cliente.pausaHasta = hasta;
            c.cliente.motivoPausa = motivo;
            // The amount is 0 because a pause moves no money; the entry exists to show the end
            // date and the reason in the client's history.
            agregarMovimiento(c, op, "Pausa de cobros", "informativo", 0, "Hasta " + hasta + " · " + motivo, false, false);
          },
          .asentado = [&](Cuenta& c) -> Asentado {
            // The next collection date is read from the account at this point, not in cambiar, so
            // that it reflects the pause just written.
            return {.despues = Json{{"cobros_pausados_hasta", hasta},
                                    {"motivo", motivo},
                                    {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}}};
          },
      });
    },
}};

}  // namespace
}  // namespace clientes
