// The backup as the interface reads it: the summary (what the manifest records) and every
// table page by page in the order of its key, so a table read while nobody writes comes back
// whole and in the same order each time.
#include "comun/tiempo.hpp"
#include "libro/operacion.hpp"
#include "libro/dinero.hpp"
#include "respaldo/archivo.hpp"
#include "respaldo/tablas.hpp"
#include "rpc/registro.hpp"
#include "comun/escritura.hpp"
#include "rpc/texto_json.hpp"

#include <algorithm>
#include <stdexcept>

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

// A page is written as JSON text straight from the statement's cells (rpc/texto_json.hpp):
// the same rows, keys and values the rows as objects would give, without building them.
const nube::RegistroDeProcedimiento rTabla{{
    .nombre = "respaldo_tabla",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_tabla", TipoParametro::texto},
                   {"p_despues", TipoParametro::texto, false},
                   {"p_limite", TipoParametro::entero, false}},
    .requisito = nube::Requisito::administrador(),
    .cuerpoEnTexto = [](nube::Llamada& ll) -> std::string {
      const std::string tabla = ll.texto("p_tabla");
      if (!esTablaDeRespaldo(tabla)) libro::rechazar("La tabla " + tabla + " no está en el respaldo.");
      if (tabla == "empresa")
        return Json{{"filas", Json::array({filaEmpresa(ll.db, ll.empresa())})}, {"siguiente", nullptr}}.dump(
            -1, ' ', false, Json::error_handler_t::replace);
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

      // The last page's size is a fair guess for the next one's.
      thread_local std::size_t tamanoPrevio = 1 << 16;
      std::string salida;
      salida.reserve(tamanoPrevio + tamanoPrevio / 8);
      salida += "{\"filas\":[";
      nube::EscritorDeFilas escritor;
      std::vector<std::size_t> posicionesClave;
      long long escritas = 0;
      bool hayMas = false;
      std::string ultimo;
      ll.db.recorrer("SELECT * FROM " + tabla + " WHERE empresa_id = ?" + condicion + " ORDER BY " + columnas + " LIMIT ?",
                     valores, [&](const std::vector<std::string>& nombres, const std::vector<nube::datos::Celda>& celdas) {
                       if (escritas == limite) {
                         hayMas = true;
                         return;
                       }
                       if (posicionesClave.empty())
                         for (const auto& k : clave)
                           posicionesClave.push_back(static_cast<std::size_t>(
                               std::find(nombres.begin(), nombres.end(), k) - nombres.begin()));
                       if (escritas) salida += ',';
                       escritor.escribir(salida, nombres, celdas);
                       ultimo.clear();
                       for (std::size_t p : posicionesClave) {
                         if (p >= celdas.size() || celdas[p].clase != nube::datos::Celda::Clase::entero)
                           throw std::runtime_error("la clave de " + tabla + " no es un número");
                         ultimo += (ultimo.empty() ? "" : "-") + std::to_string(celdas[p].entero);
                       }
                       ++escritas;
                     });
      salida += "],\"siguiente\":";
      if (hayMas) nucleo::escritura::texto(salida, ultimo);
      else salida += "null";
      salida += '}';
      tamanoPrevio = salida.size();
      return salida;
    },
}};

}  // namespace
}  // namespace respaldo
