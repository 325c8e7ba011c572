// The backup as the interface reads it: the summary (what the manifest records) and every
// table page by page in the order of its key, so a table read while nobody writes comes back
// whole and in the same order each time.
#include "comun/tiempo.hpp"
#include "libro/operacion.hpp"
#include "libro/dinero.hpp"
#include "respaldo/archivo.hpp"
#include "respaldo/tablas.hpp"
#include "rpc/registro.hpp"

#include <algorithm>

namespace respaldo {
namespace {

using nube::TipoParametro;

const nube::RegistroDeProcedimiento rResumen{{
    .nombre = "respaldo_resumen",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = nube::Requisito::administrador(),
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const libro::Operacion op(ll, false);
      auto& db = ll.db;
      const auto& empresa = ll.empresa();
      Json e = filaEmpresa(db, empresa);
      Json conteos = Json::object();
      for (const auto& t : nucleo::tablasRespaldo()) conteos[t] = contarFilas(db, empresa, t);
      const long long saldo =
          db.valor("SELECT coalesce(sum(saldo_actual), 0) FROM clientes WHERE empresa_id = ?", {empresa}).get<long long>();
      return Json{{"empresa", {{"id", empresa}, {"codigo", e["codigo"]}, {"nombre", e["nombre"]},
                               {"negocio_nombre", e["negocio_nombre"]}}},
                  {"hoy", op.hoy},
                  {"generado_en", ll.instante},
                  {"conteos", conteos},
                  {"saldo_total", libro::dinero(saldo)}};
    },
}};

const nube::RegistroDeProcedimiento rTabla{{
    .nombre = "respaldo_tabla",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_tabla", TipoParametro::texto},
                   {"p_despues", TipoParametro::texto, false},
                   {"p_limite", TipoParametro::entero, false}},
    .requisito = nube::Requisito::administrador(),
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const std::string tabla = ll.texto("p_tabla");
      if (!esTablaDeRespaldo(tabla)) libro::rechazar("La tabla " + tabla + " no está en el respaldo.");
      if (tabla == "empresa") return Json{{"filas", Json::array({filaEmpresa(ll.db, ll.empresa())})}, {"siguiente", nullptr}};
      long long limite = ll.tiene("p_limite") ? ll.entero("p_limite") : 2000;
      limite = std::clamp<long long>(limite, 1, 5000);
      // Pages follow the table's key within the business: each page is read straight from
      // the key's index, so a table costs the same per row however many pages it takes (an
      // order by storage place sorted the business's whole table again for every page).
      const std::vector<std::string> clave =
          tabla == "asignaciones_abono" ? std::vector<std::string>{"pago_id", "disposicion_id"} : std::vector<std::string>{"id"};
      std::vector<long long> despues;
      if (ll.tiene("p_despues")) {
        // The cursor is the last row's key, its parts joined by "-".
        const std::string c = ll.texto("p_despues");
        std::size_t desde = 0;
        for (std::size_t i = 0; i < clave.size(); ++i) {
          const std::size_t fin = i + 1 < clave.size() ? c.find('-', desde) : c.size();
          const std::string parte = fin == std::string::npos ? std::string() : c.substr(desde, fin - desde);
          if (parte.empty() || parte.size() > 18 || parte.find_first_not_of("0123456789") != std::string::npos)
            libro::rechazar("El cursor del respaldo no es válido.");
          despues.push_back(std::stoll(parte));
          desde = fin + 1;
        }
      }
      std::string columnas, marcas;
      for (const auto& k : clave) {
        columnas += (columnas.empty() ? "" : ", ") + k;
        marcas += marcas.empty() ? "?" : ", ?";
      }
      nube::datos::Parametros valores{ll.empresa()};
      std::string condicion;
      if (!despues.empty()) {
        condicion = clave.size() > 1 ? " AND (" + columnas + ") > (" + marcas + ")" : " AND " + columnas + " > ?";
        for (long long v : despues) valores.push_back(v);
      }
      valores.push_back(limite + 1);  // one row more than asked tells whether another page follows
      auto filas = ll.db.consultar("SELECT * FROM " + tabla + " WHERE empresa_id = ?" + condicion + " ORDER BY " + columnas +
                                       " LIMIT ?",
                                   valores);
      Json salida = Json::array();
      std::string ultimo;
      for (std::size_t i = 0; i < filas.size() && static_cast<long long>(i) < limite; ++i) {
        Json o = filaComoObjeto(filas[i]);
        ultimo.clear();
        for (const auto& k : clave) ultimo += (ultimo.empty() ? "" : "-") + std::to_string(o[k].get<long long>());
        salida.push_back(std::move(o));
      }
      const bool hayMas = static_cast<long long>(filas.size()) > limite;
      return Json{{"filas", std::move(salida)}, {"siguiente", hayMas ? Json(ultimo) : Json()}};
    },
}};

}  // namespace
}  // namespace respaldo
