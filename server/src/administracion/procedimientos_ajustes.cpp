// administracion_ajustes and administracion_guardar: the settings of the "Negocio" and
// "Cobranza" tabs, read and saved by the administrator.
#include "administracion/ajustes_negocio.hpp"
#include "comun/tiempo.hpp"
#include "libro/cierre.hpp"
#include "rpc/registro.hpp"

namespace nube::administracion {
namespace {

// Works out today in the business's own time zone from the instant of the call, not from a fresh
// clock reading. A stored zone that is not a string, such as null, falls back to
// "America/Mexico_City".
std::string hoyDe(Llamada& ll) {
  const auto zona = ll.db.valor("SELECT zona_horaria FROM empresas WHERE id = ?", {ll.empresa()});
  return hoyEnZona(zona.is_string() ? zona.get<std::string>() : "America/Mexico_City", leerInstante(ll.instante));
}

const RegistroDeProcedimiento administracionAjustes{{
    .nombre = "administracion_ajustes",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = Requisito::administrador(),
    .cuerpo = [](Llamada& ll) -> Json { return leerAjustes(ll.db, ll.empresa(), hoyDe(ll)); },
}};

const RegistroDeProcedimiento administracionGuardar{{
    .nombre = "administracion_guardar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_ajustes", TipoParametro::objeto}},
    .requisito = Requisito::administrador(),
    .escribe = true,
    .cuerpo =
        [](Llamada& ll) -> Json {
          // Taken before anything is saved, so aplicarAjustes gets today under the old zone even
          // when this same save changes the zone.
          const std::string hoy = hoyDe(ll);
          // Periods already due close under the rule they had, before the week changes.
          const Json& pedidos = ll.p("p_ajustes");
          // The presence of one of these four keys is enough to run the close, even if its value
          // equals the stored one. Saving other settings skips it.
          if (pedidos.contains("dia_cobro") || pedidos.contains("periodo_inicio") || pedidos.contains("cierre_hora") ||
              pedidos.contains("zona_horaria"))
            libro::cerrarPeriodosVencidos(ll.db, libro::cargarNegocio(ll.db, ll.empresa()), segundosUnix(leerInstante(ll.instante)));
          // An empty r.despues skips the audit entry, but the current settings are still read
          // again and returned.
          auto r = aplicarAjustes(ll.db, ll.empresa(), ll.p("p_ajustes"), hoy, ll.instante);
          if (!r.despues.empty()) {
            Json despues = r.despues;
            if (r.reacomodados > 0) despues["clientes_reacomodados"] = r.reacomodados;
            ll.auditar({.entidad = "empresa", .entidadId = ll.empresa(), .accion = "ajustes", .antes = r.antes,
                        .despues = despues,
                        .detalle = r.cambioDesde ? Json{{"cambio_desde", *r.cambioDesde}} : Json()});
          }
          // A new zone changes what today is.
          Json ajustes = leerAjustes(ll.db, ll.empresa(), hoyDe(ll));
          // The count is returned even when it is 0, while the audit entry carries it just when it
          // is above 0.
          ajustes["clientes_reacomodados"] = r.reacomodados;
          return ajustes;
        },
}};

}  // namespace
}  // namespace nube::administracion
