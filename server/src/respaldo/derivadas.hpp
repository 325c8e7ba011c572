#pragma once
// The tables kept from the records of `pagos` by its insert triggers (money received per day,
// the reports' date marks, collections per day), written once for a whole restore instead of
// once per record.
#include "datos/base.hpp"

#include <string>
#include <vector>

namespace respaldo {

// From here until rehacerDerivadas, the insert triggers of `pagos` leave this business's new
// records out. Only inside the restore's transaction.
void apartarDisparadores(nube::datos::Conexion& db, const std::string& empresa);

// The triggers count this business's records again, and the three tables get what the
// triggers would have written for the records with these ids, inserted in this order.
void rehacerDerivadas(nube::datos::Conexion& db, const std::string& empresa, const std::vector<long long>& ordenDePagos);

}  // namespace respaldo
