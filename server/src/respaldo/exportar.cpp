// The whole business as sheets for a spreadsheet: what an accountant reads (clients with
// their balance, credits, records, adjustments, cuts, late-collection notes and users),
// without passwords or photos. Money columns come as amounts of the currency.
#include "libro/dinero.hpp"
#include "libro/operacion.hpp"
#include "rpc/registro.hpp"

namespace respaldo {
namespace {

using Json = nlohmann::json;
using nube::TipoParametro;

// One sheet of the export. Names, money positions and query columns are matched by position alone,
// and nothing here checks that they agree, so a column added or moved in one member has to be
// added or moved in the others too.
struct Hoja {
  std::string titulo;
  std::vector<std::string> encabezados;
  // Zero-based positions, shared by the headers and the SELECT list. In "Créditos", {3, 4, 5} are
  // Capital, Total and Saldo pendiente; its Interés and Mora hold types, not amounts, so they stay
  // out, while the columns of the same names in "Movimientos" are charges and are listed.
  std::vector<int> dinero;
  // Takes exactly one bound value, since the caller passes the business's id and nothing else.
  std::string sql;  // one column per header, money in cents; `?` is the business
};

// Built on the first call and kept for the life of the process, so the reference stays valid; the
// order here is the order of the sheets in the answer. The LEFT JOINs keep a client without a
// classification and a note without a matching client, with a null in that column, where a plain
// JOIN would drop the row.
const std::vector<Hoja>& hojas() {
  static const std::vector<Hoja> h = {
      {"Clientes",
       {"Folio", "Nombre", "Teléfono", "Dirección", "Clasificación", "Estado", "Saldo", "Próximo cobro", "Frecuencia",
        "Pago mínimo", "Aval", "Referencia", "Notas", "Alta"},
       {6, 9},
       "SELECT c.id, c.nombre, c.telefono, c.direccion, k.nombre, c.estado_credito, c.saldo_actual, c.proxima_fecha, "
       "c.frecuencia_pago, c.pago_minimo, c.aval_nombre, c.referencia_nombre, c.notas, substr(c.creado_en, 1, 10) "
       "FROM clientes c LEFT JOIN clasificaciones k ON k.empresa_id = c.empresa_id AND k.id = c.clasificacion_id "
       "WHERE c.empresa_id = ? ORDER BY c.id"},
      {"Créditos",
       {"Folio", "Cliente", "Fecha", "Capital", "Total", "Saldo pendiente", "Interés", "Mora", "Estado", "Notas"},
       {3, 4, 5},
       "SELECT d.id, c.nombre, d.fecha, d.capital, d.monto_total, d.saldo_pendiente, d.interes_tipo, d.mora_tipo, "
       "d.estado, d.notas FROM disposiciones d JOIN clientes c ON c.empresa_id = d.empresa_id AND c.id = d.cliente_id "
       "WHERE d.empresa_id = ? ORDER BY d.id"},
      {"Movimientos",
       {"Folio", "Cliente", "Fecha", "Estado", "Abono", "Interés", "Mora", "Saldo después", "Forma de pago", "Capturó",
        "Anulado"},
       {4, 5, 6, 7},
       "SELECT p.id, c.nombre, p.fecha, p.estado, p.monto_abonado, p.interes_cargado, p.mora_cargada, p.saldo_despues, "
       "p.forma_pago, p.capturado_por, CASE WHEN p.anulado_en IS NULL THEN 'No' ELSE 'Sí' END "
       "FROM pagos p JOIN clientes c ON c.empresa_id = p.empresa_id AND c.id = p.cliente_id "
       "WHERE p.empresa_id = ? ORDER BY p.fecha, p.id"},
      {"Ajustes",
       {"Folio", "Cliente", "Fecha", "Tipo", "Naturaleza", "Monto", "Motivo", "Capturó"},
       {5},
       "SELECT m.id, c.nombre, m.fecha, m.tipo, m.naturaleza, m.monto, m.motivo, m.capturado_por "
       "FROM movimientos_cuenta m JOIN clientes c ON c.empresa_id = m.empresa_id AND c.id = m.cliente_id "
       "WHERE m.empresa_id = ? ORDER BY m.fecha, m.id"},
      {"Cortes",
       {"Folio", "Usuario", "Fecha", "Cierre", "Cobrado", "Clientes cobrados", "Faltas", "Diferencia", "Razón"},
       {4, 7},
       "SELECT id, usuario, fecha, hora_cierre, cobrado_total, clientes_cobrados, clientes_falta, diferencia_total, razon "
       "FROM cortes_turno WHERE empresa_id = ? ORDER BY id"},
      {"Gestiones",
       {"Folio", "Cliente", "Fecha", "Tipo", "Nota", "Compromiso", "Usuario"},
       {},
       "SELECT g.id, c.nombre, g.fecha, g.tipo, g.nota, g.compromiso, g.usuario FROM gestiones g "
       "LEFT JOIN clientes c ON c.empresa_id = g.empresa_id AND c.id = g.cliente_id WHERE g.empresa_id = ? ORDER BY g.id"},
      {"Usuarios",
       {"Usuario", "Nombre", "Rol", "Estado", "Último acceso"},
       {},
       "SELECT usuario, nombre_completo, rol, estado, ultimo_acceso FROM miembros WHERE empresa_id = ? ORDER BY id"},
  };
  return h;
}

// Runs each sheet's query in turn and gathers all the rows in memory before answering; unlike
// respaldo_tabla, it has no pages or limit.
const nube::RegistroDeProcedimiento rExportar{{
    .nombre = "exportar_respaldo",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = nube::Requisito::administrador(),
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const libro::Operacion op(ll, false);
      const auto codigo = ll.db.valor("SELECT codigo FROM empresas WHERE id = ?", {ll.empresa()});
      Json salida = Json::array();
      for (const auto& h : hojas()) {
        Json filas = Json::array();
        for (const auto& f : ll.db.consultar(h.sql, {ll.empresa()})) {
          Json fila = Json::array();
          for (std::size_t i = 0; i < f.size(); ++i) {
            const bool esDinero = std::find(h.dinero.begin(), h.dinero.end(), static_cast<int>(i)) != h.dinero.end();
            // The integer test lets a null in a money column through as null, where get<long
            // long>() would throw. In "Clientes", position 6 is converted from cents, position 7
            // goes out as read, and position 9 is converted only when it holds an integer.
            fila.push_back(esDinero && f[i].is_number_integer() ? libro::dinero(f[i].get<long long>()) : f[i]);
          }
          filas.push_back(std::move(fila));
        }
        // Every inner pair starts with a string, so the JSON library builds an object, not a
        // nested array. A query without rows still gives its sheet, with the headers and an empty
        // "filas".
        salida.push_back({{"titulo", h.titulo}, {"encabezados", h.encabezados}, {"dinero", h.dinero}, {"filas", filas}});
      }
      return Json{{"empresa", {{"codigo", codigo}, {"hoy", op.hoy}}}, {"hojas", salida}};
    },
}};

}  // namespace
}  // namespace respaldo
