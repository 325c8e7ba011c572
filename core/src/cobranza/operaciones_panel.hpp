#pragma once
// The credit-operation buttons of the collection panel: each shown only with its permission
// (an administrator holds them all) and for the client's state.
#include "comun/json.hpp"

#include <string>
#include <vector>

namespace nucleo {

struct BotonOperacionCobro {
  std::string clave;     // the operation dialog it opens: nuevo-credito, liquidar, ajuste, buro
  std::string etiqueta;  // "Agregar crédito", "Reactivar", "Nuevo crédito", "Liquidar", "Ajuste", "Mandar a buró"
  bool peligro = false;
};
NUCLEO_REGISTRO(BotonOperacionCobro, clave, etiqueta, peligro)

std::vector<BotonOperacionCobro> botonesOperacionCobro(std::string estado, bool administrador,
                                                        const std::vector<std::string>& permisos);

}  // namespace nucleo
