// The weekly collection report: one period's figures and one row per record of its
// collection date (and per delivery payment received in it), with the pending clients
// while the week is still open.
#include "atrasados/lista.hpp"
#include "informes/base.hpp"
#include "datos/dialecto.hpp"
#include "credito/cobros.hpp"
#include "libro/dinero.hpp"

#include <algorithm>

namespace informes {
namespace {

using Json = nlohmann::json;
using libro::dinero;
using nube::TipoParametro;

// Builds the report in steps: the period's account, one row per due client, the delivery payments
// added after them, then one read of names and minimums for all the rows. The totals come from the
// account and the received entries, not from adding up the rows.
const nube::RegistroDeProcedimiento rSemana{{
    .nombre = "informes_semana",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_fecha", TipoParametro::fecha, false}},
    .requisito = nube::Requisito::miembro(),
    .escribe = false,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Consulta q(ll);
      const Periodo p = ll.tiene("p_fecha") ? q.periodoDe(ll.texto("p_fecha")) : q.actual;
      const auto cerrado = q.cerradoHasta();
      // The period is open until the last closed day reaches its final day. No closed period at
      // all also counts as open.
      const bool abierta = !cerrado || *cerrado < p.hasta;
      const auto c = cobroDelPeriodo(q, p);
      q.vigilar("cobro del periodo");
      const auto cambios = atrasados::cambiosEn(q, p.cobro);

      // The rows: the date's records, the pending clients and the delivery payments apart.
      struct Fila {
        long long cliente = 0;
        std::string estado;
        // Empty only for a pending client; the output below uses this to tell a pending row from
        // one with a record.
        std::optional<nucleo::RegistroCobro> registro;
        long long minimo = 0;
      };
      // The date's records with who took them, how and when (the calendar read has fewer columns).
      std::map<long long, nucleo::RegistroCobro> completos;
      // Leaves out void and bureau rows, as the calendar read does, so the ids in both reads can
      // be matched.
      for (const auto& x : q.leer(std::string("SELECT ") + COLUMNAS_REGISTRO +
                                      " FROM pagos p WHERE p.empresa_id = ? AND p.fecha = ? AND p.anulado_en IS NULL AND "
                                      "p.era_buro = 0",
                                  {q.empresa(), p.cobro})) {
        auto r = registroDe(x);
        // `std::move` is only a cast here: the key `r.id` is read before the assignment takes the
        // contents of `r`.
        completos[r.id] = std::move(r);
      }
      std::vector<Fila> filas;
      for (const auto& d : c.debidos) {
        Fila f;
        f.cliente = d.cliente_id;
        if (d.registro) {
          f.estado = nucleo::esPago(d.registro->estado) ? "Pago" : "Falta";
          auto completo = completos.find(d.registro->id);
          // The full record replaces the calendar one when its id was found; otherwise the row
          // falls back to the fewer columns already at hand.
          f.registro = completo != completos.end() ? completo->second : *d.registro;
          f.minimo = d.registro->minimo.value_or(0);
        } else {
          f.estado = "Pendiente";
          // With no record to hold a minimum, the one worked out for the due client is used.
          f.minimo = d.minimo;
        }
        filas.push_back(std::move(f));
      }
      // The upper bound is the day after, and excluded, because a reception value may carry a
      // time. "2024-06-15T18:00" sorts after "2024-06-15" but before "2024-06-16", so it still
      // belongs to a period ending on the 15th.
      const std::string despues = nucleo::sumarDias(p.hasta, 1);
      // Delivery payments that cover the first collection are left out. The rest are placed by
      // reception date, or by `fecha` when the reception is null or empty.
      for (const auto& x : q.leer(
               std::string("SELECT ") + COLUMNAS_REGISTRO +
                   " FROM pagos p WHERE p.empresa_id = ? AND p.anulado_en IS NULL AND p.abono_inicial = 1 AND "
                   "p.cubre_primer_cobro = 0 AND p.monto_abonado > 0 AND ((p.fecha_recepcion >= ? AND p.fecha_recepcion "
                   "< ?) OR ((p.fecha_recepcion IS NULL OR p.fecha_recepcion = '') AND p.fecha >= ? AND p.fecha < ?))",
               {q.empresa(), p.desde, despues, p.desde, despues})) {
        Fila f;
        f.registro = registroDe(x);
        if (!nucleo::esDineroRecibido(*f.registro)) continue;
        f.cliente = f.registro->cliente_id;
        f.estado = "Abono inicial";
        f.minimo = f.registro->minimo.value_or(0);
        // A client already listed for the collection date gets a second row here; the two are not
        // merged.
        filas.push_back(std::move(f));
      }
      std::vector<long long> ids;
      for (const auto& f : filas) ids.push_back(f.cliente);
      std::map<long long, std::pair<std::string, Json>> clientes;
      std::map<long long, long long> minimosActuales;
      // The ids travel as one JSON array in a single parameter, so the query text does not grow
      // with the rows. Repeated ids do no harm inside IN.
      for (const auto& x : q.leer("SELECT c.id, c.nombre, c.telefono, c.pago_minimo FROM clientes c WHERE "
                                           "c.empresa_id = ? AND c.id IN (SELECT value FROM " +
                                               nube::datos::dialecto::lista(q.db.motor(), nube::datos::dialecto::Elementos::enteros) + ")",
                                           {q.empresa(), Json(ids).dump()})) {
        clientes[x.entero("id")] = {x.texto("nombre"), x["telefono"]};
        minimosActuales[x.entero("id")] = x.entero("pago_minimo");
      }
      // Sorted by name, then by id so that namesakes do not mix. Being stable, it keeps a client's
      // collection row ahead of its delivery payment, which was added later.
      std::stable_sort(filas.begin(), filas.end(), [&](const Fila& a, const Fila& b) {
        // `operator[]` adds an empty name for a client the read did not return. Insertions in a
        // `std::map` leave references valid, so `na` survives the lookup of `nb`.
        const auto& na = clientes[a.cliente].first;
        const auto& nb = clientes[b.cliente].first;
        return na != nb ? na < nb : a.cliente < b.cliente;
      });
      Json filasJson = Json::array();
      for (const auto& f : filas) {
        const auto& r = f.registro;
        // A record's own minimum wins; a record without one shows the client's present minimum,
        // and a pending row shows the due amount. With a recorded 300 and a present 450, the row
        // says 300.
        const long long minimo = r && r->minimo ? *r->minimo : (r ? minimosActuales[f.cliente] : f.minimo);
        Json recibido;
        // Shows the reception date, or the capture instant when that is missing or empty. It stays
        // null for a pending client.
        if (r) recibido = r->fecha_recepcion && !r->fecha_recepcion->empty() ? Json(*r->fecha_recepcion) : Json(r->capturado_en);
        // The below-minimum mark is passed on only for "Pago" rows, so a missed date or a delivery
        // payment never shows it.
        filasJson.push_back(Json{{"cliente_id", f.cliente},
                                 {"nombre", clientes[f.cliente].first},
                                 {"telefono", clientes[f.cliente].second},
                                 {"estado", f.estado},
                                 {"bajo_minimo", r ? r->bajo_minimo && f.estado == "Pago" : false},
                                 {"monto", dinero(r ? r->monto : 0)},
                                 {"minimo", dinero(minimo)},
                                 {"mora", dinero(r ? r->mora : 0)},
                                 {"forma", r ? Json(r->forma) : Json()},
                                 {"cobro_por", r ? Json(r->capturado_por) : Json()},
                                 {"recibido", recibido}});
      }
      const auto& k = c.cuenta;
      Json porForma = Json::array();
      for (const auto& f : c.entradas.por_forma)
        porForma.push_back(Json{{"forma", f.forma}, {"pagos", f.pagos}, {"monto", dinero(f.monto)}});
      Json r{{"fecha", p.cobro},
             {"desde", p.desde},
             {"hasta", p.hasta},
             {"abierta", abierta},
             {"hoy", q.hoy},
             {"cobrado", dinero(c.entradas.total)},
             {"esperado", dinero(k.esperado)},
             {"mora", dinero(k.mora)},
             {"pagaron", k.pagaron},
             {"faltas", k.faltas},
             {"bajo_minimo", k.bajo_minimo},
             {"pendientes", k.pendientes},
             {"cayeron", cambios.cayeron},
             {"al_corriente", cambios.alCorriente},
             {"por_forma", std::move(porForma)},
             {"cortes", cortesEntre(q, p.desde, p.hasta)},
             {"vista_completa", q.completa},
             {"es_admin", q.admin},
             {"filas", std::move(filasJson)}};
      q.vigilar("semana completa");
      return r;
    },
}};

}  // namespace
}  // namespace informes
