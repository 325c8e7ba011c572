/*
 * Checks archive table names, turns stored rows into JSON objects and counts a business's rows for
 * the backup procedures.
 */
#include "respaldo/archivo.hpp"

#include "respaldo/tablas.hpp"

#include <algorithm>

namespace respaldo {

bool esTablaDeRespaldo(const std::string& tabla) {
  const auto todas = nucleo::tablasRespaldo();
  return std::find(todas.begin(), todas.end(), tabla) != todas.end();
}

Json filaComoObjeto(const nube::datos::Fila& f) {
  Json o = Json::object();
  const auto& columnas = f.columnas();
  for (std::size_t i = 0; i < columnas.size(); ++i) o[columnas[i]] = f[i];
  return o;
}

Json filaEmpresa(nube::datos::Conexion& db, const std::string& empresa) {
  // The left join keeps a business that has no ledger row yet; its cerrado_hasta is then null.
  auto filas = db.consultar(
      "SELECT e.*, l.cerrado_hasta FROM empresas e LEFT JOIN libro_empresas l ON l.empresa_id = e.id WHERE e.id = ?",
      {empresa});
  return filas.empty() ? Json() : filaComoObjeto(filas[0]);
}

long long contarFilas(nube::datos::Conexion& db, const std::string& empresa, const std::string& tabla) {
  if (tabla == "empresa") return 1;
  // A table name cannot be a bound parameter and is joined into the SQL, so this check must come
  // first.
  if (!esTablaDeRespaldo(tabla)) return 0;
  return db.valor("SELECT count(*) FROM " + tabla + " WHERE empresa_id = ?", {empresa}).get<long long>();
}

}  // namespace respaldo
