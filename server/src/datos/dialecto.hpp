#pragma once
// The few SQL forms that SQLite and PostgreSQL write differently, as text for one engine.
// Everything else the service writes is SQL both accept (docs/datos.md lists the rules):
// ON CONFLICT … DO UPDATE/DO NOTHING instead of INSERT OR REPLACE/IGNORE, lower(x) to
// order without case, upsert columns qualified by their table, `x <> 0` for a flag.
#include "datos/base.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace nube::datos::dialecto {

enum class Elementos { enteros, textos };

// The values of a JSON array bound as one '?', as a row source with the column `value`:
// "FROM " + lista(m, …) + " c" … c.value, or "x IN (SELECT value FROM " + lista(…) + ")".
std::string lista(Motor m, Elementos tipo);

// A JSON array of `expr` over the rows of an aggregate (an empty array without rows).
std::string arregloAgregado(Motor m, std::string_view expr);
// json_array(…) / json_object(…) over a list of expressions already joined by commas.
std::string arreglo(Motor m, std::string_view elementos);
std::string objeto(Motor m, std::string_view paresClaveValor);
// A text holding JSON, embedded as JSON (not as a string) in arreglo/objeto.
std::string comoJson(Motor m, std::string_view expr);
// The value at key `?` of a JSON text (as JSON), or its text (comoTexto).
std::string campoJson(Motor m, std::string_view expr, bool comoTexto);

// The larger and the smaller of two values (SQLite's two-argument max and min).
std::string mayor(Motor m, std::string_view a, std::string_view b);
std::string menor(Motor m, std::string_view a, std::string_view b);

// Pattern matching that ignores ASCII case, as SQLite's LIKE does: "col " + std::string(comoSinMayusculas(m)) + " 'pag%'".
std::string_view comoSinMayusculas(Motor m);

// SQLite's index hint ("INDEXED BY nombre") where its planner needs one; nothing on PostgreSQL.
std::string indice(Motor m, std::string_view nombre);

// A column SQLite's planner must not take an index for ("+columna"); the column elsewhere.
std::string sinIndice(Motor m, std::string_view columna);

// Whether a table exists in the database.
bool existeTabla(Conexion& db, std::string_view tabla);
// The column names of a table, in order.
std::vector<std::string> columnasDe(Conexion& db, std::string_view tabla);

}  // namespace nube::datos::dialecto
