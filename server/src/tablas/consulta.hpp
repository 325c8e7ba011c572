#pragma once
// The PostgREST query language as supabase-js sends it, read into a typed plan. Nothing here
// knows the schema; tablas/sql.hpp checks every name and binds every value.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nube {

// col, col->a->b (JSON value) or col->a->>b (text value).
struct Referencia {
  std::string columna;
  std::vector<std::string> ruta;
  bool rutaComoTexto = false;
};

struct ItemSeleccion {
  enum class Clase { columna, todas, incrustado };
  Clase clase = Clase::columna;
  std::string alias;  // empty: the column's (or the path's last key, or the table's) name
  Referencia ref;     // columna
  std::string tabla;  // incrustado
  std::vector<ItemSeleccion> hijos;
};

struct Filtro {
  enum class Clase { condicion, y, o };
  Clase clase = Clase::condicion;
  bool negado = false;
  // condicion
  Referencia ref;
  std::string operador;  // eq neq gt gte lt lte in is like ilike
  std::vector<std::string> valores;  // one value, or the items of in.(…)
  // y / o
  std::vector<Filtro> hijos;
};

struct Orden {
  Referencia ref;
  bool descendente = false;
  std::optional<bool> nulosPrimero;  // none: PostgreSQL's default (last ascending, first descending)
};

struct Plan {
  std::string tabla;
  std::vector<ItemSeleccion> seleccion;  // empty: select=*
  std::vector<Filtro> filtros;           // all must hold
  std::vector<Orden> orden;
  std::optional<std::int64_t> limite;
  std::int64_t desplazamiento = 0;
};

// Reads the decoded query parameters of GET /rest/v1/<tabla>; throws ErrorServicio
// 400 PGRST100 for anything malformed.
Plan leerConsulta(const std::string& tabla, const std::vector<std::pair<std::string, std::string>>& parametros);

// Parts of the grammar, exposed for the tests.
std::vector<ItemSeleccion> leerSeleccion(const std::string& texto);
Filtro leerCondicion(const std::string& ref, const std::string& expresion);
Filtro leerLogico(bool esY, bool negado, const std::string& textoEntreParentesis);
std::vector<Orden> leerOrden(const std::string& texto);

}  // namespace nube
