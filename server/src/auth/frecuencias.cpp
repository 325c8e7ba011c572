#include "auth/frecuencias.hpp"

#include "comun/sha256.hpp"
#include "comun/tiempo.hpp"
#include "datos/candados.hpp"
#include "datos/migraciones.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>

namespace nube {

namespace {

const datos::RegistroDeMigracion m011{11, "frecuencias de llamantes", R"sql(
CREATE TABLE frecuencias (
  id INTEGER PRIMARY KEY,
  clave TEXT NOT NULL,
  instante INTEGER NOT NULL,
  vence INTEGER NOT NULL
);
CREATE INDEX frecuencias_por_clave ON frecuencias (clave, instante);
CREATE INDEX frecuencias_por_vencimiento ON frecuencias (vence);
)sql"};

constexpr std::int64_t BARRER_CADA_MS = 60'000;

std::string guardada(const std::string& clave) { return nucleo::sha256Hex(clave); }

std::string marcas(std::size_t n) {
  std::string t;
  for (std::size_t i = 0; i < n; ++i) t += i ? ",?" : "?";
  return t;
}

// A lone statement that two transactions may meet in an order the engine undoes (a sweep
// and a forget over the same rows): it is only run again.
template <class F>
auto conReintento(F&& f) {
  for (int intento = 1;; ++intento) {
    try {
      return f();
    } catch (const datos::ErrorDeConcurrencia&) {
      if (intento >= 3) throw;
    }
  }
}

}  // namespace

std::int64_t Frecuencias::ahoraMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now().time_since_epoch()).count();
}

std::optional<std::vector<std::int64_t>> Frecuencias::reservar(datos::Conexion& db, const std::vector<Tope>& topes,
                                                               std::int64_t ahora) {
  if (topes.empty()) return std::vector<std::int64_t>{};
  std::vector<std::string> claves;
  for (const auto& t : topes) claves.push_back(guardada(t.clave));
  std::string condiciones;
  datos::Parametros lleno;
  for (std::size_t i = 0; i < topes.size(); ++i) {
    condiciones += i ? " AND " : "";
    condiciones += "(SELECT count(*) FROM frecuencias WHERE clave = ? AND instante >= ?) < ?";
    lleno.push_back(claves[i]);
    lleno.push_back(ahora - topes[i].ventana * 1000);
    lleno.push_back(topes[i].maximo);
  }
  // A key already at its maximum is refused with a read alone: a flood of blocked attempts
  // never takes the write lock that the ledger's writers share (on SQLite, the whole file).
  if (db.valor("SELECT CASE WHEN " + condiciones + " THEN 1 ELSE 0 END", lleno) == 0) return std::nullopt;
  // The new hits only if every key is under its maximum, in one statement.
  std::string filas;
  datos::Parametros p{ahora};
  for (std::size_t i = 0; i < topes.size(); ++i) {
    filas += i ? " UNION ALL " : "";
    filas += "SELECT CAST(? AS TEXT) AS clave, CAST(? AS BIGINT) AS vence";
    p.push_back(claves[i]);
    p.push_back(ahora + topes[i].ventana * 1000);
  }
  p.insert(p.end(), lleno.begin(), lleno.end());
  const std::string sql = "INSERT INTO frecuencias (clave, instante, vence) SELECT c.clave, CAST(? AS BIGINT), c.vence FROM (" +
                          filas + ") c WHERE " + condiciones + " RETURNING id, clave";
  std::map<std::string, std::int64_t> nuevas;
  {
    // A SQLite write transaction holds the whole file from its start; on PostgreSQL the
    // count must see every hit committed before it, so the keys are taken first (in one
    // order for everybody, so two reservations never wait on each other in a circle).
    datos::Transaccion t(db);
    std::vector<std::string> orden = claves;
    std::sort(orden.begin(), orden.end());
    orden.erase(std::unique(orden.begin(), orden.end()), orden.end());
    for (const auto& c : orden) db.bloquear(datos::candadoDeFrecuencia(c));
    for (const auto& f : db.consultar(sql, p)) nuevas[f.texto("clave")] = f.entero("id");
    t.confirmar();
  }
  barrerDeVezEnCuando(db, ahora);
  if (nuevas.empty()) return std::nullopt;
  std::vector<std::int64_t> ids;
  for (const auto& c : claves) ids.push_back(nuevas.at(c));
  return ids;
}

Frecuencias::Golpes Frecuencias::consultar(datos::Conexion& db, const std::string& clave, std::int64_t ventana,
                                          std::int64_t ahora) {
  auto f = db.una("SELECT count(*) AS cuenta, max(instante) AS ultimo FROM frecuencias WHERE clave = ? AND instante >= ?",
                  {guardada(clave), ahora - ventana * 1000});
  Golpes g;
  if (!f) return g;
  g.cuenta = f->entero("cuenta");
  // Another instance's clock may run a little ahead: never a negative wait.
  if (!f->nulo("ultimo")) g.segundosDesdeElUltimo = std::max<std::int64_t>(0, (ahora - f->entero("ultimo")) / 1000);
  return g;
}

void Frecuencias::devolver(datos::Conexion& db, const std::vector<std::int64_t>& ids, const std::vector<std::string>& olvidar) {
  if (ids.empty() && olvidar.empty()) return;
  std::string donde;
  datos::Parametros p;
  if (!ids.empty()) {
    donde = "id IN (" + marcas(ids.size()) + ")";
    p.insert(p.end(), ids.begin(), ids.end());
  }
  if (!olvidar.empty()) {
    donde += donde.empty() ? "" : " OR ";
    donde += "clave IN (" + marcas(olvidar.size()) + ")";
    for (const auto& c : olvidar) p.push_back(guardada(c));
  }
  conReintento([&] { return db.ejecutar("DELETE FROM frecuencias WHERE " + donde, p); });
}

std::int64_t Frecuencias::barrer(datos::Conexion& db, std::int64_t ahora) {
  return conReintento([&] { return db.ejecutar("DELETE FROM frecuencias WHERE vence < ?", {ahora}); });
}

// At most once a minute per instance, after a write and outside its transaction: the hits
// of a quiet minute wait for the next write, which is when the table grows anyway.
void Frecuencias::barrerDeVezEnCuando(datos::Conexion& db, std::int64_t ahora) {
  std::int64_t ultimo = ultimoBarrido_.load();
  if (ahora - ultimo < BARRER_CADA_MS || !ultimoBarrido_.compare_exchange_strong(ultimo, ahora)) return;
  try {
    barrer(db, ahora);
  } catch (const std::exception& e) {
    std::cerr << "barrido de frecuencias: " << e.what() << std::endl;
  }
}

}  // namespace nube
