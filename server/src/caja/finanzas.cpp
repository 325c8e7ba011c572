// The finance summary of a range of the business's days: what entered and left the box,
// the cash result, the merchandise lent, the portfolio and the cuts with differences.
// Collections count by reception date; cash rows by the business date of their instant;
// rows in merchandise are listed but never counted as money.
#include "caja/cortes.hpp"
#include "caja/dias.hpp"
#include "credito/cobros.hpp"
#include "dinero/moneda.hpp"
#include "rpc/registro.hpp"

#include <map>

namespace caja {
namespace {

using nube::TipoParametro;
using Json = nlohmann::json;
using Centavos = long long;

// Amounts are added up as whole cents and converted only when the answer is built, so sums gather
// no rounding error.
Json dinero(Centavos c) { return nucleo::deCentavos(c); }

const nube::RegistroDeProcedimiento rFinanzas{{
    .nombre = "finanzas_resumen",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_desde", TipoParametro::fecha}, {"p_hasta", TipoParametro::fecha}},
    .requisito = nube::Requisito::miembro(),
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const auto n = libro::cargarNegocio(ll.db, ll.empresa());
      const std::string desde = ll.texto("p_desde"), hasta = ll.texto("p_hasta");
      // Two kinds of range are used below. Columns holding business dates compare with desde and
      // hasta, both included; columns holding instants use this half-open span. For a single day,
      // 5 March to 5 March, it runs from local midnight of the 5th up to, but not including, that
      // of the 6th.
      const auto rango = intervaloDeDias(n, desde, hasta);
      const std::string MERCANCIA = "Mercancía";

      Centavos cobrado = 0, cobradoEfectivo = 0;
      std::vector<std::pair<std::string, Centavos>> cobros;
      // Rows arrive grouped by state and form, so one form can come several times. Efectivo 500,
      // Transferencia 300 and Efectivo 100 become Efectivo 600 and Transferencia 300, in order of
      // first appearance.
      auto sumarCobro = [&](const std::string& forma, Centavos c) {
        for (auto& [f, m] : cobros)
          if (f == forma) return void(m += c);
        cobros.emplace_back(forma, c);
      };
      for (const auto& p : ll.db.consultar(
               "SELECT estado, forma, SUM(monto) AS monto FROM cobros_por_dia WHERE empresa_id = ? AND fecha >= ? AND "
               "fecha <= ? GROUP BY estado, forma HAVING SUM(monto) <> 0 ORDER BY SUM(monto) DESC",
               {n.id, desde, hasta})) {
        if (!nucleo::esPago(p.texto("estado"))) continue;
        std::string forma = p.texto("forma");
        // An empty form takes the business's default before the cash test and the merging, so it
        // counts as that form in both.
        if (forma.empty()) forma = n.formaPorOmision();
        const Centavos m = p.entero("monto");
        cobrado += m;
        if (forma == "Efectivo") cobradoEfectivo += m;
        sumarCobro(forma, m);
      }

      Centavos entradasCaja = 0, salidasCaja = 0, netoEfectivoCaja = 0;
      Json caja = Json::array();
      for (const auto& m : ll.db.consultar(
               "SELECT tipo, categoria, forma, naturaleza, SUM(monto) AS monto FROM caja_movimientos WHERE "
               "empresa_id = ? AND fecha >= ? AND fecha < ? AND anulado = 0 GROUP BY tipo, categoria, forma, "
               "naturaleza ORDER BY SUM(monto) DESC",
               {n.id, rango.desde, rango.hasta})) {
        // The default is filled in after SQL has grouped, so rows without a form and rows with the
        // default form stay separate entries in the list.
        const std::string forma = m.textoOpcional("forma").value_or(n.formaPorOmision());
        const std::string naturaleza = m.texto("naturaleza");
        const Centavos monto = m.entero("monto");
        caja.push_back(Json{{"tipo", m.texto("tipo")},
                            {"categoria", m.nulo("categoria") ? Json() : Json(m.texto("categoria"))},
                            {"forma", forma},
                            {"naturaleza", naturaleza},
                            {"monto", dinero(monto)}});
        // Has to stay between the push_back and the sums: above it the row would vanish from the
        // list, below them it would count as money.
        if (forma == MERCANCIA) continue;
        // Any naturaleza other than "entrada" counts as money going out. Cash entries of 1000 and
        // exits of 300 leave a net of 700.
        const Centavos signo = naturaleza == "entrada" ? 1 : -1;
        (naturaleza == "entrada" ? entradasCaja : salidasCaja) += monto;
        if (forma == "Efectivo") netoEfectivoCaja += signo * monto;
      }

      // The two sums overlap: a merchandise credit counts in both unless its origin is refinancing
      // or adjustment, which only prestado leaves out. An aggregate without GROUP BY gives one row
      // even when nothing matches, and COALESCE turns its null sum into 0; the results are
      // dereferenced on that basis.
      auto credito = ll.db.una(
          "SELECT COALESCE(SUM(CASE WHEN origen NOT IN ('refinanciamiento', 'ajuste') THEN capital END), 0) AS "
          "prestado, COALESCE(SUM(CASE WHEN entrega = ? THEN capital END), 0) AS mercancia FROM disposiciones "
          "WHERE empresa_id = ? AND fecha >= ? AND fecha <= ?",
          {MERCANCIA, n.id, desde, hasta});
      // Counts by the instant of cancellation, not the date of the credit, so a credit lent before
      // the range can appear here without being in prestado.
      auto cancelado = ll.db.una(
          "SELECT COALESCE(SUM(capital), 0) AS c FROM disposiciones WHERE empresa_id = ? AND cancelada_en IS NOT NULL "
          "AND cancelada_en >= ? AND cancelada_en < ?",
          {n.id, rango.desde, rango.hasta});
      // No date filter: this is the portfolio as it stands now, whatever range was asked for.
      auto cartera = ll.db.una(
          "SELECT COALESCE(SUM(saldo_actual), 0) AS por_cobrar, COUNT(CASE WHEN saldo_actual > 0 THEN 1 END) AS "
          "con_deuda FROM clientes WHERE empresa_id = ? AND estado_credito IN ('Activo', 'Buro')",
          {n.id});

      nucleo::CortesDelPeriodo cortes;
      for (const auto& c : ll.db.consultar("SELECT por_forma FROM cortes_turno WHERE empresa_id = ? AND fecha >= ? AND "
                                           "fecha <= ?",
                                           {n.id, desde, hasta}))
        nucleo::sumarCorte(cortes, c.json("por_forma").get<std::vector<nucleo::FormaDelCorte>>());

      Json listaCobros = Json::array();
      for (const auto& [f, m] : cobros) listaCobros.push_back(Json{{"forma", f}, {"monto", dinero(m)}});
      // Collections enter twice by design of the answer, as part of entradas and alone as
      // recuperado: 2000 collected and 500 of other entries give entradas 2500 and recuperado
      // 2000.
      return Json{{"entradas", dinero(cobrado + entradasCaja)},
                  {"salidas", dinero(salidasCaja)},
                  {"efectivo", dinero(cobradoEfectivo + netoEfectivoCaja)},
                  {"mercancia_prestada", dinero(credito->entero("mercancia"))},
                  {"cobros", listaCobros},
                  {"caja", caja},
                  {"cartera", Json{{"prestado", dinero(credito->entero("prestado"))},
                                   {"recuperado", dinero(cobrado)},
                                   {"cancelado", dinero(cancelado->entero("c"))},
                                   {"por_cobrar", dinero(cartera->entero("por_cobrar"))},
                                   {"clientes_con_deuda", cartera->entero("con_deuda")}}},
                  {"cortes", cortes}};
    },
}};

}  // namespace
}  // namespace caja
