/*
 * Gathers numbered schema migrations in a process-wide map and applies the pending ones in
 * ascending order. RegistroDeMigracion objects fill the map as they are constructed; migrar then
 * walks it, using the migraciones_aplicadas table to tell what this database already has.
 * Registration must be finished before migrar runs.
 */
#include "datos/migraciones.hpp"

#include "datos/candados.hpp"

#include <stdexcept>

namespace nube::datos {

namespace {
// Built on first use, because registrars in different .cpp files are initialised in no fixed
// order.
std::map<int, Migracion>& tabla() {
  static std::map<int, Migracion> t;
  return t;
}
std::string& duplicada() {
  static std::string d;
  return d;
}
}  // namespace

RegistroDeMigracion::RegistroDeMigracion(int numero, std::string nombre, std::string sql) {
  auto [it, nueva] = tabla().emplace(numero, Migracion{numero, nombre, std::move(sql)});
  // emplace keeps the first entry. The clash is only noted here, since an exception during static
  // initialisation would end the process; migrar throws it.
  if (!nueva) duplicada() += " " + std::to_string(numero) + " (" + it->second.nombre + " y " + nombre + ")";
}

const std::map<int, Migracion>& migraciones() { return tabla(); }

int versionDelEsquema(Conexion& c) {
  auto v = c.valor("SELECT MAX(numero) FROM migraciones_aplicadas");
  return v.is_number() ? v.get<int>() : 0;
}

int migrar(Conexion& c) {
  if (!duplicada().empty()) throw std::logic_error("Migraciones con el mismo número:" + duplicada());
  // Instances starting together: one applies each migration, the others wait for it and
  // then find it applied.
  {
    Transaccion t(c);
    c.bloquear(candadoDeMigraciones());
    c.guion("CREATE TABLE IF NOT EXISTS migraciones_aplicadas (numero INTEGER PRIMARY KEY, nombre TEXT NOT NULL, "
            "aplicada_en TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%f+00:00','now')))");
    t.confirmar();
  }
  int aplicadas = 0;
  for (const auto& [numero, m] : tabla()) {
    Transaccion t(c);
    c.bloquear(candadoDeMigraciones());
    // Asked again under the lock, as another instance may have just applied it.
    if (!c.valor("SELECT numero FROM migraciones_aplicadas WHERE numero = ?", {numero}).is_null()) continue;
    try {
      c.guion(m.sql);
    } catch (const std::exception& e) {
      throw std::runtime_error("La migración " + std::to_string(numero) + " (" + m.nombre + ") falló: " + e.what());
    }
    // Shares the script's transaction, so the number and the schema change commit together.
    c.ejecutar("INSERT INTO migraciones_aplicadas (numero, nombre) VALUES (?, ?)", {numero, m.nombre});
    t.confirmar();
    ++aplicadas;
  }
  return aplicadas;
}

}  // namespace nube::datos
