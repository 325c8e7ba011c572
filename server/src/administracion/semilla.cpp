// The demo business's classifications: three groups, with most clients in one of them, so
// the client filters and the "Clasific." tab have something to show.
#include "demo/semilla.hpp"

namespace {

void clasificaciones(nube::Semilla& s) {
  std::vector<long long> ids;
  for (const char* nombre : {"Mercado", "Tianguis", "Tienda"})
    ids.push_back(s.llamar("clasificacion_guardar", {{"p_empresa", s.empresaId}, {"p_id", nullptr}, {"p_nombre", nombre}})["id"]);
  // Every fourth client stays in "General".
  for (const auto& f : s.db.consultar("SELECT id FROM clientes WHERE empresa_id = ? ORDER BY id", {s.empresaId})) {
    const long long id = f.entero("id");
    if (id % 4 == 0) continue;
    s.db.ejecutar("UPDATE clientes SET clasificacion_id = ? WHERE empresa_id = ? AND id = ?",
                  {ids[static_cast<std::size_t>(id % 3)], s.empresaId, id});
  }
}

const nube::RegistroDePasoDeSemilla paso{210, "clasificaciones", clasificaciones};

}  // namespace
