// bitacora: the administrator's activity log, newest first, 200 rows a page, filtered by
// dates of the business's calendar, user and client.
#include "administracion/ajustes_negocio.hpp"
#include "calendario/fechas.hpp"
#include "comun/tiempo.hpp"
#include "comun/zonas.hpp"
#include "rpc/registro.hpp"

namespace nube::administracion {
namespace {

using Json = nlohmann::json;

constexpr int FILAS_POR_PAGINA = 200;

// The instant (UTC, as stored) at which a local date of the zone begins.
std::string inicioDelDia(const std::string& zona, const std::string& fecha) {
  // The offset depends on the UTC instant, which is not known until the offset is. The first pass
  // reads the offset as if local midnight were UTC, and the second reads it again at the instant
  // found, which matters close to a clock change. In a zone six hours behind UTC the offset is
  // -21600 seconds, so the day begins at 06:00 UTC. A zone without a known offset is treated as
  // UTC.
  const std::int64_t local = nucleo::numeroDeDia(fecha) * 86400LL;
  std::int64_t t = local - desfaseDeZona(zona, local).value_or(0);
  t = local - desfaseDeZona(zona, t).value_or(0);
  return instanteIso(Reloj::time_point(std::chrono::seconds(t)));
}

const RegistroDeProcedimiento bitacora{{
    .nombre = "bitacora",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_desde", TipoParametro::fecha, false},
                   {"p_hasta", TipoParametro::fecha, false},
                   {"p_usuario", TipoParametro::texto, false},
                   {"p_cliente", TipoParametro::entero, false},
                   {"p_saltar", TipoParametro::entero, false}},
    .requisito = Requisito::administrador(),
    .cuerpo =
        [](Llamada& ll) -> Json {
          const auto zonaJ = ll.db.valor("SELECT zona_horaria FROM empresas WHERE id = ?", {ll.empresa()});
          const std::string zona = zonaJ.is_string() ? zonaJ.get<std::string>() : "America/Mexico_City";
          // The left join keeps entries that have no client or whose client row no longer exists.
          // Each filter below adds its placeholder and its parameter together, since they are
          // matched by position.
          std::string sql =
              "SELECT a.id, a.entidad, a.accion, a.creado_en, a.usuario, a.cliente_id, c.nombre AS cliente, a.datos_antes, "
              "a.datos_despues FROM auditoria a LEFT JOIN clientes c ON c.empresa_id = a.empresa_id AND c.id = a.cliente_id "
              "WHERE a.empresa_id = ?";
          datos::Parametros p{ll.empresa()};
          if (ll.tiene("p_desde")) {
            sql += " AND a.creado_en >= ?";
            p.push_back(inicioDelDia(zona, ll.texto("p_desde")));
          }
          if (ll.tiene("p_hasta")) {
            sql += " AND a.creado_en < ?";
            // The end date is included whole by stopping before the start of the next day: up to
            // 2024-03-10 means earlier than local midnight of 2024-03-11.
            p.push_back(inicioDelDia(zona, nucleo::sumarDias(ll.texto("p_hasta"), 1)));
          }
          if (ll.tiene("p_usuario")) {
            sql += " AND a.usuario = ?";
            p.push_back(ll.texto("p_usuario"));
          }
          if (ll.tiene("p_cliente")) {
            sql += " AND a.cliente_id = ?";
            p.push_back(ll.entero("p_cliente"));
          }
          // A negative skip counts as zero.
          const std::int64_t saltar = ll.tiene("p_saltar") ? std::max<std::int64_t>(0, ll.entero("p_saltar")) : 0;
          // The id settles entries written at the same instant; without it two pages could repeat
          // or miss one of them.
          sql += " ORDER BY a.creado_en DESC, a.id DESC LIMIT ? OFFSET ?";
          p.push_back(FILAS_POR_PAGINA);
          p.push_back(saltar);

          Json filas = Json::array();
          for (const auto& f : ll.db.consultar(sql, p)) {
            Json r{{"id", f.entero("id")}, {"entidad", f["entidad"]}, {"accion", f["accion"]}, {"creado_en", f["creado_en"]}};
            // Absent values are left out of the row instead of being sent as null, so a reader has
            // to test for the key.
            if (!f.nulo("usuario")) r["usuario"] = f["usuario"];
            if (!f.nulo("cliente_id")) r["cliente_id"] = f.entero("cliente_id");
            if (!f.nulo("cliente")) r["cliente"] = f["cliente"];
            if (Json a = f.json("datos_antes"); !a.is_null()) r["antes"] = a;
            if (Json d = f.json("datos_despues"); !d.is_null()) r["despues"] = d;
            filas.push_back(std::move(r));
          }
          // Every user name of the whole log, one index step per name.
          Json usuarios = Json::array();
          // Starts at the smallest name and keeps asking for the next larger one: with "ana" and
          // "beto" it yields ana, beto and then null, which ends the recursion and is filtered
          // out. The filters above do not apply, so the list of users stays the same whatever is
          // being searched. Numbering the placeholder lets one parameter serve both places.
          for (const auto& f : ll.db.consultar(
                   "WITH RECURSIVE u(x) AS (SELECT MIN(usuario) FROM auditoria WHERE empresa_id = ?1 "
                   "UNION ALL SELECT (SELECT MIN(usuario) FROM auditoria WHERE empresa_id = ?1 AND usuario > u.x) "
                   "FROM u WHERE u.x IS NOT NULL) SELECT x FROM u WHERE x IS NOT NULL",
                   {ll.empresa()}))
            usuarios.push_back(f[0]);
          return Json{{"filas", filas}, {"usuarios", usuarios}};
        },
}};

}  // namespace
}  // namespace nube::administracion
