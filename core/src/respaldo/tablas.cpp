#include "respaldo/tablas.hpp"

namespace nucleo {

std::vector<std::string> tablasRespaldo() {
  return {"empresa",           "miembros",           "clasificaciones", "clientes",
          "disposiciones",     "pagos",              "asignaciones_abono", "movimientos_cuenta",
          "cortes_turno",      "gestiones",          "auditoria",       "caja_movimientos"};
}

// Archives made before the cash box existed have no cash-box member.
std::vector<std::string> tablasOpcionales() { return {"caja_movimientos"}; }

}  // namespace nucleo
