#pragma once
// What the backup procedures share: which stored table holds each table of an archive and
// how a stored row becomes an archive row (every column, as stored: money in cents).
#include "datos/base.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace respaldo {

using Json = nlohmann::json;

// Whether the name is one of the archive's tables (the only names that reach SQL).
bool esTablaDeRespaldo(const std::string& tabla);
// A stored row as an object of its columns.
Json filaComoObjeto(const nube::datos::Fila& f);
// The business's row: the columns of `empresas` and the last closed day of the ledger.
Json filaEmpresa(nube::datos::Conexion& db, const std::string& empresa);
// Rows of the table in the business, by count.
long long contarFilas(nube::datos::Conexion& db, const std::string& empresa, const std::string& tabla);

}  // namespace respaldo
