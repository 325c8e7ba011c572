#pragma once
// The close of collection periods: at the closing hour of a period's last day, every
// active client with a balance whose scheduled collection in that period has no record
// gets an automatic miss (with its late fee). Runs from a timer inside the service and,
// as a catch-up, before every ledger procedure and every read of the ledger, always in date
// order.
#include "datos/base.hpp"
#include "libro/negocio.hpp"

#include <cstdint>

namespace libro {

inline constexpr const char* CAPTURA_AUTOMATICA = "Cierre automático";

// Closes every period of the business whose closing instant is at or before `unix` and
// that is not closed yet. Returns how many misses were written. Runs in the caller's
// write transaction.
int cerrarPeriodosVencidos(nube::datos::Conexion& db, const Negocio& n, std::int64_t unix);
// The catch-up before a read of a business's ledger (tables and read-only procedures), run
// outside any transaction: when a closing hour has passed and no timer or write has closed
// that period yet, closes it in its own write transaction; otherwise only looks.
void cerrarAntesDeLeer(nube::datos::Conexion& db, const std::string& empresa, std::int64_t unix);
// The last day of the last closed period, once the business has ledger activity.
std::optional<std::string> cerradoHasta(nube::datos::Conexion& db, const std::string& empresa);

}  // namespace libro
