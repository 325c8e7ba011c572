// The backup as the interface reads it: the summary (what the manifest records) and every
// table page by page, in the order the rows were stored, so a table read while nobody
// writes comes back whole and in the same order each time.
#include "comun/tiempo.hpp"
#include "datos/dialecto.hpp"
#include "libro/operacion.hpp"
#include "libro/dinero.hpp"
#include "respaldo/archivo.hpp"
#include "respaldo/tablas.hpp"
#include "rpc/registro.hpp"

#include <algorithm>

namespace respaldo {
namespace {

// The cursor of a page: SQLite's rowid; on PostgreSQL, the row's id, or for a table without
// one the rows already read (in the order of all its columns).
std::string paginaDeRespaldo(nube::datos::Conexion& db, const std::string& tabla) {
  if (db.motor() == nube::datos::Motor::sqlite)
    return "SELECT rowid AS fila_respaldo, * FROM " + tabla + " WHERE empresa_id = ? AND rowid > ? ORDER BY rowid LIMIT ?";
  const auto columnas = nube::datos::dialecto::columnasDe(db, tabla);
  if (std::find(columnas.begin(), columnas.end(), "id") != columnas.end())
    return "SELECT id AS fila_respaldo, * FROM " + tabla + " WHERE empresa_id = ? AND id > ? ORDER BY id LIMIT ?";
  std::string orden;
  for (const auto& c : columnas) orden += (orden.empty() ? "" : ", ") + c;
  return "SELECT * FROM (SELECT row_number() OVER (ORDER BY " + orden + ") AS fila_respaldo, * FROM " + tabla +
         " WHERE empresa_id = ?) t WHERE fila_respaldo > ? ORDER BY fila_respaldo LIMIT ?";
}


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
      long long despues = 0;
      if (ll.tiene("p_despues")) {
        const std::string c = ll.texto("p_despues");
        if (c.empty() || c.find_first_not_of("0123456789") != std::string::npos || c.size() > 18)
          libro::rechazar("El cursor del respaldo no es válido.");
        despues = std::stoll(c);
      }
      // One row more than asked tells whether another page follows.
      auto filas = ll.db.consultar(paginaDeRespaldo(ll.db, tabla), {ll.empresa(), despues, limite + 1});
      Json salida = Json::array();
      long long ultimo = despues;
      for (std::size_t i = 0; i < filas.size() && static_cast<long long>(i) < limite; ++i) {
        Json o = filaComoObjeto(filas[i]);
        ultimo = o["fila_respaldo"].get<long long>();
        o.erase("fila_respaldo");
        salida.push_back(std::move(o));
      }
      const bool hayMas = static_cast<long long>(filas.size()) > limite;
      return Json{{"filas", salida}, {"siguiente", hayMas ? Json(std::to_string(ultimo)) : Json()}};
    },
}};

}  // namespace
}  // namespace respaldo
