#pragma once
// Tables readable at GET /rest/v1/<tabla>. Only registered tables and their listed columns
// exist for a request; every name in a query is checked against this registry and every
// value is bound, so no text of a request reaches SQL. Each area registers its tables:
//
//   static const nube::RegistroDeTabla t{{
//       .nombre = "pagos",
//       .columnas = {{"id", TipoColumna::entero}, {"empresa_id", TipoColumna::uuid}, {"monto", TipoColumna::dinero}, …},
//       .relaciones = {{.tabla = "clientes", .columnas = {{"empresa_id", "empresa_id"}, {"cliente_id", "id"}}},
//                      {.tabla = "asignaciones_abono", .columnas = {{"empresa_id", "empresa_id"}, {"id", "pago_id"}}, .aMuchos = true}},
//       .visibles = nube::visiblesPorEmpresa(),
//   }};
#include "acceso/contexto.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nube {

namespace datos {
class Conexion;
}

// How a stored value is answered and how a filter value is read for it.
enum class TipoColumna {
  texto,
  entero,
  real,
  dinero,    // integer cents in the database, a number of currency units on the wire
  booleano,  // 0/1 in the database, true/false on the wire
  json,      // JSON text in the database, the JSON value on the wire
  uuid,
  fecha,     // YYYY-MM-DD text
  instante,  // ISO time stamp text
  libre,     // as stored: integers answer as numbers, texts as texts
};

struct Columna {
  std::string nombre;
  TipoColumna tipo = TipoColumna::texto;
};

// An embeddable resource: `tabla` joined on pairs (this table's column, that table's column).
// Many-to-one answers an object or null; one-to-many (aMuchos) an array, [] when none.
struct Relacion {
  std::string tabla;
  std::vector<std::pair<std::string, std::string>> columnas;
  bool aMuchos = false;
};

// A row filter in SQL, written by the area (never from a request): "{t}" stands for the
// table's alias, "{textos}" for the rows (column value) of a JSON array of texts bound as
// one parameter, in the engine's dialect; values go in parametros.
struct CondicionSql {
  std::string sql;
  std::vector<nlohmann::json> parametros;
};
using Visibilidad = std::function<CondicionSql(const Contexto&)>;

struct TablaExpuesta {
  std::string nombre;
  std::vector<Columna> columnas;  // in the order select=* answers them
  std::vector<Relacion> relaciones;
  Visibilidad visibles;  // applied to every read and every embed, like a row policy
  std::string sqlTabla;  // the table or view in the database when it differs from nombre
  // Runs before a read, outside its snapshot (the ledger closes overdue periods here).
  std::function<void(datos::Conexion&, const Contexto&)> antesDeLeer;
};

struct RegistroDeTabla {
  explicit RegistroDeTabla(TablaExpuesta t);
};

const TablaExpuesta* tablaExpuesta(const std::string& nombre);
const Columna* columnaDe(const TablaExpuesta& t, const std::string& nombre);

// The usual row rules.
Visibilidad visiblesPorEmpresa(std::string columna = "empresa_id");          // active members
Visibilidad visiblesParaAdministradores(std::string columna = "empresa_id");  // active administrators
Visibilidad visiblesDelUsuario(std::string columna = "user_id");             // the caller's own rows

}  // namespace nube
