/*
 * Builds the operation buttons for a client's state and the member's permissions. The order of the
 * tests is the order of the buttons, and an administrator passes every permission test.
 */
#include "cobranza/operaciones_panel.hpp"

#include "credito/registros.hpp"

#include <algorithm>

namespace nucleo {

std::vector<BotonOperacionCobro> botonesOperacionCobro(std::string estado, bool administrador,
                                                        const std::vector<std::string>& permisos) {
  auto tiene = [&](const char* clave) {
    return administrador || std::find(permisos.begin(), permisos.end(), clave) != permisos.end();
  };
  const bool activo = estado == ESTADO_ACTIVO, buro = estado == ESTADO_BURO, liquidado = estado == ESTADO_LIQUIDADO;
  std::vector<BotonOperacionCobro> r;
  // These three share one clave and differ only in label and permission; estado matches at most
  // one of them.
  if (activo && tiene("disposicion_nueva")) r.push_back({"nuevo-credito", "Agregar crédito", false});
  if (buro && tiene("reactivar")) r.push_back({"nuevo-credito", "Reactivar", false});
  if (liquidado && tiene("reactivar")) r.push_back({"nuevo-credito", "Nuevo crédito", false});
  // Tests for not settled, so a state other than the three known ones still gets this button.
  if (!liquidado && tiene("liquidar")) r.push_back({"liquidar", "Liquidar", false});
  if (tiene("saldo_ajustar")) r.push_back({"ajuste", "Ajuste", false});
  if (activo && tiene("buro_mandar")) r.push_back({"buro", "Mandar a buró", true});
  return r;
}

}  // namespace nucleo
