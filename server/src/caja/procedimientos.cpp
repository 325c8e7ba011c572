// The cash box: hand-recorded expenses, withdrawals and funds (caja_registrar), their
// voiding by an administrator (caja_anular), the business's expense types and the list of
// a period's cash rows. A recorded row enters the member's open shift.
#include "caja/caja.hpp"
#include "caja/dias.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"
#include "libro/cuenta.hpp"
#include "rpc/registro.hpp"

namespace caja {
namespace {

using nube::TipoParametro;
using Json = nlohmann::json;

// Keeps an absent text as JSON null rather than "", both for bound parameters and for answers.
Json textoONulo(const std::optional<std::string>& t) { return t ? Json(*t) : Json(); }

// A missing business, a null column or JSON that is not an array all give an empty list. Elements
// that are not strings are skipped and the rest keep their order.
std::vector<std::string> tiposGuardados(nube::datos::Conexion& db, const std::string& empresa) {
  auto f = db.una("SELECT tipos_gasto FROM empresas WHERE id = ?", {empresa});
  std::vector<std::string> r;
  if (!f || f->nulo("tipos_gasto")) return r;
  Json j = f->json("tipos_gasto");
  if (j.is_array())
    for (const auto& t : j)
      if (t.is_string()) r.push_back(t.get<std::string>());
  return r;
}

// The checks all come before the id is taken and the row inserted, so a refused request gets as
// far as neither. The answer and the audit entry are then built from the values that were stored,
// not from the raw parameters.
const nube::RegistroDeProcedimiento rRegistrar{{
    .nombre = "caja_registrar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_tipo", TipoParametro::texto},
                   {"p_forma", TipoParametro::texto, false},
                   {"p_monto", TipoParametro::numero},
                   {"p_categoria", TipoParametro::texto, false},
                   {"p_motivo", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("caja_movimientos"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const auto n = libro::cargarNegocio(ll.db, ll.empresa());
      const std::string tipo = ll.texto("p_tipo");
      const double monto = nucleo::numeroDe(ll.p("p_monto"));
      std::optional<std::string> categoria, motivo;
      // Only a "Gasto" carries a category; for other kinds one that was sent is dropped without an
      // error. A category of blanks stays present as an empty string, so the check below still
      // gets to see it.
      if (auto c = ll.textoOpcional("p_categoria"); c && tipo == "Gasto") categoria = nucleo::recortar(*c);
      // A reason of only blanks becomes an absent one and is stored as null.
      if (auto m = ll.textoOpcional("p_motivo")) {
        std::string r = nucleo::recortar(*m);
        if (!r.empty()) motivo = r;
      }
      if (auto error = nucleo::comprobarMovimientoCaja(tipo, monto, categoria, motivo)) throw nube::Rechazo(*error);
      // Length is counted in UTF-16 units, as JavaScript counts strings, so a character outside
      // the basic plane, such as most emoji, takes two of the 500.
      if (motivo && nucleo::largoUtf16(*motivo) > 500) throw nube::Rechazo("El motivo es muy largo (máximo 500 letras).");
      const std::string forma = ll.tiene("p_forma") ? nucleo::recortar(ll.texto("p_forma")) : n.formaPorOmision();
      // A business with no forms configured can still record in Efectivo. Once it has a list,
      // Efectivo must pass tieneForma like the others.
      if (!n.tieneForma(forma) && !(n.formasPago.empty() && forma == "Efectivo"))
        throw nube::Rechazo("Esa forma de pago no está en los ajustes del negocio.");
      if (categoria) {
        bool existe = false;
        // Matching ignores case and surrounding blanks, and the saved spelling replaces the typed
        // one: with "Gasolina" saved, " gasolina " is recorded as "Gasolina". Without this,
        // grouping by category would split the same expense.
        for (const auto& t : tiposGuardados(ll.db, n.id))
          if (nucleo::minusculas(nucleo::recortar(t)) == nucleo::minusculas(*categoria)) existe = true, categoria = t;
        if (!existe) throw nube::Rechazo("Ese tipo de gasto ya no existe; elige otro.");
      }
      const long long centavos = nucleo::aCentavos(monto);
      // Dereferenced without a test, so each kind that comprobarMovimientoCaja accepts must have a
      // naturaleza here. Keep that in step when adding a kind.
      const std::string naturaleza = *nucleo::naturalezaDeMovimientoCaja(tipo);
      const std::string usuario = ll.membresia ? ll.membresia->usuario : std::string();
      const long long id = libro::siguienteId(ll.db, n.id, "caja_movimientos");
      // fecha holds the full instant, not a business date, which is why the readers of this table
      // turn days into instants with intervaloDeDias. The amount is stored in cents and its
      // direction in naturaleza.
      ll.db.ejecutar(
          "INSERT INTO caja_movimientos (empresa_id, id, fecha, tipo, categoria, motivo, forma, naturaleza, monto, "
          "usuario, creado_en) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
          {n.id, id, ll.instante, tipo, textoONulo(categoria), textoONulo(motivo), forma, naturaleza, centavos, usuario,
           ll.instante});
      nube::EntradaDeAuditoria a;
      a.entidad = "caja";
      a.entidadId = id;
      a.accion = "registrar";
      a.despues = Json{{"tipo", tipo},         {"categoria", textoONulo(categoria)},
                       {"forma", forma},       {"naturaleza", naturaleza},
                       {"monto", nucleo::deCentavos(centavos)}, {"motivo", textoONulo(motivo)}};
      ll.auditar(a);
      return Json{{"id", id}, {"tipo", tipo}, {"monto", nucleo::deCentavos(centavos)}};
    },
}};

// Voiding marks the row and never deletes it: caja_lista goes on showing it with its reason, while
// finanzas_resumen filters it out of its sums.
const nube::RegistroDeProcedimiento rAnular{{
    .nombre = "caja_anular",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_id", TipoParametro::entero},
                   {"p_motivo", TipoParametro::texto, false}},
    .requisito = nube::Requisito::administrador(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      // The parameter is declared optional, yet a reason is required: a blank one is refused here
      // with its own message.
      const std::string motivo = nucleo::recortar(ll.texto("p_motivo"));
      if (motivo.empty()) throw nube::Rechazo("Escribe por qué se anula.");
      if (nucleo::largoUtf16(motivo) > 500) throw nube::Rechazo("El motivo es muy largo (máximo 500 letras).");
      // The id is looked up together with the business, so a row of another business is answered
      // as not existing.
      auto f = ll.db.una("SELECT tipo, anulado, monto, naturaleza, corte_id FROM caja_movimientos WHERE empresa_id = ? AND id = ?",
                         {ll.empresa(), ll.entero("p_id")});
      if (!f) throw nube::Rechazo("Ese movimiento de caja ya no existe.");
      // Voiding twice answers as the first time: a retry after a lost answer comes with a
      // new request identifier.
      if (f->entero("anulado")) return Json{{"ok", true}, {"ya_anulado", true}};
      // Comes after the test for an already voided row, so a repeated request gets its answer
      // without the kind being judged again.
      if (!nucleo::esAnulableEnCaja(f->texto("tipo"), false))
        throw nube::Rechazo("Ese movimiento lo registró otra operación; no se anula desde Caja.");
      const std::string usuario = ll.membresia ? ll.membresia->usuario : std::string();
      ll.db.ejecutar("UPDATE caja_movimientos SET anulado = 1, anulado_en = ?, anulado_por = ?, motivo_anulacion = ? "
                     "WHERE empresa_id = ? AND id = ?",
                     {ll.instante, usuario, motivo, ll.empresa(), ll.entero("p_id")});
      nube::EntradaDeAuditoria a;
      a.entidad = "caja";
      a.entidadId = ll.entero("p_id");
      a.accion = "anular";
      // anulado can be written as a plain false because a voided row has already returned above.
      a.antes = Json{{"tipo", f->texto("tipo")}, {"monto", nucleo::deCentavos(f->entero("monto"))}, {"anulado", false}};
      a.despues = Json{{"anulado", true}, {"motivo_anulacion", motivo}};
      // Records which cut the row belonged to, or null if none. Nothing here changes the cut
      // itself.
      a.detalle = Json{{"corte_id", f->nulo("corte_id") ? Json() : Json(f->entero("corte_id"))}};
      ll.auditar(a);
      return Json{{"ok", true}, {"ya_anulado", false}};
    },
}};

// Replaces the whole list. Recorded movements hold their category as text, so removing a type
// leaves old rows as they were and only stops new ones from using it.
const nube::RegistroDeProcedimiento rTipos{{
    .nombre = "caja_tipos_gasto_guardar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_tipos", TipoParametro::lista}},
    .requisito = nube::Requisito::administrador(),
    .escribe = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      std::vector<std::string> tipos;
      for (const auto& t : ll.p("p_tipos")) {
        if (!t.is_string()) throw nube::Rechazo("Cada tipo de gasto lleva de 1 a 40 letras.");
        tipos.push_back(t.get<std::string>());
      }
      // Counts the entries as received, before normalizing: 200 pass and 201 are refused, whatever
      // normalizing would leave of them.
      if (tipos.size() > 200) throw nube::Rechazo("Son demasiados tipos de gasto (máximo 200).");
      auto r = nucleo::normalizarTiposGasto(tipos);
      if (r.error) throw nube::Rechazo(*r.error);
      // Must be read before the UPDATE, or the audit entry would show the new list as the old one.
      const auto antes = tiposGuardados(ll.db, ll.empresa());
      ll.db.ejecutar("UPDATE empresas SET tipos_gasto = ?, actualizado_en = ? WHERE id = ?",
                     {Json(r.tipos).dump(), ll.instante, ll.empresa()});
      nube::EntradaDeAuditoria a;
      a.entidad = "empresa";
      a.entidadId = ll.empresa();
      a.accion = "tipos_gasto";
      a.antes = Json{{"tipos_gasto", Json(antes).dump()}};
      a.despues = Json{{"tipos_gasto", Json(r.tipos).dump()}};
      ll.auditar(a);
      // Answers the normalized list, which can differ from what was sent, so the caller can show
      // what was really saved.
      return Json(r.tipos);
    },
}};

const nube::RegistroDeProcedimiento rLista{{
    .nombre = "caja_lista",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_desde", TipoParametro::fecha}, {"p_hasta", TipoParametro::fecha}},
    .requisito = nube::Requisito::miembro(),
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const auto n = libro::cargarNegocio(ll.db, ll.empresa());
      const auto rango = intervaloDeDias(n, ll.texto("p_desde"), ll.texto("p_hasta"));
      Json filas = Json::array();
      // The LEFT JOIN keeps rows that have no client, with cliente as null. Voided rows are
      // included and flagged, so adding up this list does not give the totals of finanzas_resumen.
      // The id settles the order of rows recorded at the same instant.
      for (const auto& m : ll.db.consultar(
               "SELECT m.id, m.fecha, m.tipo, m.categoria, c.nombre, m.motivo, m.forma, m.naturaleza, m.monto, "
               "m.usuario, m.anulado, m.motivo_anulacion FROM caja_movimientos m LEFT JOIN clientes c ON "
               "c.empresa_id = m.empresa_id AND c.id = m.cliente_id WHERE m.empresa_id = ? AND m.fecha >= ? AND "
               "m.fecha < ? ORDER BY m.fecha DESC, m.id DESC",
               {n.id, rango.desde, rango.hasta}))
        filas.push_back(Json{{"id", m.entero("id")},
                             {"fecha", m.texto("fecha")},
                             {"tipo", m.texto("tipo")},
                             {"categoria", textoONulo(m.textoOpcional("categoria"))},
                             {"cliente", textoONulo(m.textoOpcional("nombre"))},
                             {"motivo", textoONulo(m.textoOpcional("motivo"))},
                             {"forma", m.textoOpcional("forma").value_or(n.formaPorOmision())},
                             {"naturaleza", m.texto("naturaleza")},
                             {"monto", nucleo::deCentavos(m.entero("monto"))},
                             {"usuario", textoONulo(m.textoOpcional("usuario"))},
                             {"anulado", m.entero("anulado") != 0},
                             {"motivo_anulacion", textoONulo(m.textoOpcional("motivo_anulacion"))}});
      return filas;
    },
}};

}  // namespace
}  // namespace caja
