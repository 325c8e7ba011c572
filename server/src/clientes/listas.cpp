// The clients in the bureau and those who settled, with what the bureau clients paid since
// and how punctual each client was over its whole history and over its last credit.
#include "credito/cobros.hpp"
#include "libro/dinero.hpp"
#include "libro/filas.hpp"
#include "libro/operacion.hpp"

#include <map>

namespace clientes {
namespace {

using namespace libro;

using nube::TipoParametro;

// Tally of collections: total counts those considered and buenos the ones among them whose state
// is a payment, so buenos never exceeds total.
struct Cumplimiento {
  long long total = 0;
  long long buenos = 0;
};

// The calendar helper decides which records count as collections, so the total need not match the
// number of records passed in. A client without records gets 0 of 0, and whoever turns this into a
// percentage must handle that zero.
Cumplimiento cumplimientoDe(const std::vector<nucleo::RegistroPago>& registros) {
  Cumplimiento c;
  for (const auto& r : nucleo::cobrosDelCalendario(registros)) {
    ++c.total;
    if (nucleo::esPago(r.estado)) ++c.buenos;
  }
  return c;
}

// Works in three passes: load the clients in either state, go once through the payments of them
// all while grouping the records and adding up the bureau sums, then build one row per client in
// id order.
const nube::RegistroDeProcedimiento rListas{{
    .nombre = "clientes_listas_especiales",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = nube::Requisito::miembro(),
    .escribe = false,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const std::string empresa = ll.empresa();
      std::map<long long, std::vector<nucleo::RegistroPago>> registros;
      std::map<long long, std::pair<Centavos, Centavos>> buro;  // paid, charged since the bureau
      auto clientes = ll.db.consultar(
          "SELECT id, nombre, telefono, estado_credito, saldo_actual, fecha_buro, fecha_liquidado, fecha_inicio_credito "
          "FROM clientes WHERE empresa_id = ? AND estado_credito IN (?, ?) ORDER BY id",
          {empresa, nucleo::ESTADO_BURO, nucleo::ESTADO_LIQUIDADO});
      // Keeps each bureau date at hand while the payments go by. A client without one stays empty,
      // and its bureau sums stay at zero.
      std::map<long long, std::optional<std::string>> fechaBuro;
      for (const auto& c : clientes) fechaBuro[c.entero("id")] = c.textoOpcional("fecha_buro");
      // A single query brings the payments of every listed client, filtered by the same two states
      // as the query above, and the order by id keeps each client's records in the order they were
      // entered.
      for (const auto& p : ll.db.consultar(
               "SELECT p.* FROM pagos p JOIN clientes c ON c.empresa_id = p.empresa_id AND c.id = p.cliente_id "
               "WHERE p.empresa_id = ? AND c.estado_credito IN (?, ?) ORDER BY p.id",
               {empresa, nucleo::ESTADO_BURO, nucleo::ESTADO_LIQUIDADO})) {
        const FilaPago f = tablaPagos().leer(p);
        const RegistroLibro& l = f.registro;
        nucleo::RegistroPago r;
        r.id = l.id;
        r.fecha = l.fecha;
        r.fechaRecepcion = f.datos.fechaRecepcion;
        r.estado = l.estado;
        r.montoAbonado = nucleo::deCentavos(l.monto);
        r.abonoInicial = l.abonoInicial;
        r.cubrePrimerCobro = l.cubrePrimerCobro;
        r.eraBuro = l.eraBuro;
        r.anulado = l.anulado;
        const long long cliente = f.cliente;
        registros[cliente].push_back(r);
        const auto& desde = fechaBuro[cliente];
        const std::string recibido = r.fechaRecepcion.value_or(r.fecha);
        // The date alone isn't enough: the record must also be a payment, not voided and marked as
        // made while in the bureau. The starting day itself counts.
        if (!r.anulado && r.eraBuro && nucleo::esPago(r.estado) && desde && recibido >= *desde) {
          buro[cliente].first += l.monto;
          buro[cliente].second += p.entero("interes_cargado") + p.entero("mora_cargada");  // as stored, older rows too
        }
      }
      Json filas = Json::array();
      for (const auto& c : clientes) {
        const long long id = c.entero("id");
        // Indexing creates an empty entry for a client with no payments, so it still gets a row
        // with zero counts; the bureau sums below rely on the same behaviour.
        const auto& todos = registros[id];
        // The records of the last credit are those dated on or after its start. Without a start
        // date the whole history is taken, and both tallies come out equal.
        std::vector<nucleo::RegistroPago> ultimo;
        const auto inicio = c.textoOpcional("fecha_inicio_credito");
        for (const auto& r : todos)
          if (!inicio || r.fecha >= *inicio) ultimo.push_back(r);
        const auto historial = cumplimientoDe(todos);
        const auto reciente = cumplimientoDe(ultimo);
        filas.push_back(Json{{"cliente_id", id},
                             {"nombre", c.texto("nombre")},
                             {"telefono", c["telefono"]},
                             {"estado_credito", c.texto("estado_credito")},
                             {"saldo_actual", dinero(c.entero("saldo_actual"))},
                             {"fecha_buro", c["fecha_buro"]},
                             {"fecha_liquidado", c["fecha_liquidado"]},
                             {"abonado_buro", dinero(buro[id].first)},
                             {"interes_buro", dinero(buro[id].second)},
                             {"total_historial", historial.total},
                             {"buenos_historial", historial.buenos},
                             {"total_ultimo", reciente.total},
                             {"buenos_ultimo", reciente.buenos}});
      }
      return filas;
    },
}};

}  // namespace
}  // namespace clientes
