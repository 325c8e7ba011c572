#pragma once
// How often a caller did something (failed sign-ins per address and per IP, mails, join
// attempts), counted over a sliding window in the database: every instance over one database
// counts the same hits, so N instances allow the limit once, not N times.
//
// One row per hit (the key stored as its SHA-256, never the address or IP itself) with the
// instant and the moment it stops counting. Rows past that moment are swept now and then by
// the instance that writes, so the table holds only the last window's hits.
#include "datos/base.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nube {

class Frecuencias {
 public:
  struct Tope {
    std::string clave;
    std::int64_t maximo;   // hits allowed within the window
    std::int64_t ventana;  // seconds
  };
  struct Golpes {
    std::int64_t cuenta = 0;                  // within the window
    std::int64_t segundosDesdeElUltimo = -1;  // -1 without a hit in the window
  };

  // Milliseconds since 1970 UTC: hits are compared across instances (and processes).
  static std::int64_t ahoraMs();

  // Checks and counts in one step: one hit on every key when each has fewer than its maximum
  // within its window, else nothing. Parallel attempts on any instance thus cannot all pass a
  // check made before any of them was counted. Answers the new hits' ids in the order of
  // `topes` (to give one back later), or nothing when refused.
  std::optional<std::vector<std::int64_t>> reservar(datos::Conexion& db, const std::vector<Tope>& topes,
                                                    std::int64_t ahora = ahoraMs());
  Golpes consultar(datos::Conexion& db, const std::string& clave, std::int64_t ventana, std::int64_t ahora = ahoraMs());
  // Takes back the hits `ids` (attempts that turned out well or sent nothing) and forgets
  // every hit of the keys `olvidar`, in one statement.
  void devolver(datos::Conexion& db, const std::vector<std::int64_t>& ids, const std::vector<std::string>& olvidar = {});
  // Deletes the hits that no longer count; answers how many.
  std::int64_t barrer(datos::Conexion& db, std::int64_t ahora = ahoraMs());

 private:
  void barrerDeVezEnCuando(datos::Conexion& db, std::int64_t ahora);
  std::atomic<std::int64_t> ultimoBarrido_{0};
};

}  // namespace nube
