#pragma once
// From a query plan to one SQL statement: every table, column and relation name is checked
// against the registry of exposed tables, every value is bound as a parameter, and each
// table's row rule is added to the query and to every embed. Each result row is one JSON
// object text, with keys in select-list order.
#include "acceso/contexto.hpp"
#include "datos/base.hpp"
#include "tablas/consulta.hpp"
#include "tablas/esquema.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace nube {

inline constexpr std::int64_t FILAS_MAXIMAS = 50000;

struct SqlConsulta {
  std::string sql;
  std::vector<nlohmann::json> parametros;
};

// SELECT <json object> AS fila … with order, limit and offset.
SqlConsulta sqlDeLectura(const Plan& plan, const Contexto& ctx, datos::Motor motor);
// SELECT count(*) with the same filters and row rule.
SqlConsulta sqlDeConteo(const Plan& plan, const Contexto& ctx, datos::Motor motor);

}  // namespace nube
