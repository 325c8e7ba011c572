#pragma once
// The demo business (code "demo"): seeded on the first start of the embedded service, or
// of a shared one started with demo on. Other areas add fictitious history after the
// foundation's step by registering their own steps:
//
//   static const nube::RegistroDePasoDeSemilla paso{100, "clientes de muestra", [](nube::Semilla& s) {
//     s.llamar("clientes_crear", {{"p_empresa", s.empresaId}, …});
//   }};
//
// Steps run in `orden` order inside the one transaction that creates the business; a step
// that throws undoes the whole seed (it is tried again on the next start).
#include "acceso/contexto.hpp"
#include "datos/base.hpp"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace nube {

class Servicio;

struct Semilla {
  Servicio& servicio;
  datos::Conexion& db;
  std::string empresaId;
  std::string administradorId;
  std::string colaboradorId;
  std::string instante;  // when the seed runs
  std::string hoy;       // today's date in the business's zone

  // Runs a registered procedure as the demo administrator (or the collaborator).
  nlohmann::json llamar(const std::string& procedimiento, const nlohmann::json& parametros, bool comoAdministrador = true);
};

struct RegistroDePasoDeSemilla {
  RegistroDePasoDeSemilla(int orden, std::string nombre, std::function<void(Semilla&)> paso);
};

// Prints the two demo sign-ins on stdout.
void imprimirAccesosDemo(Servicio& s, bool recienCreada);

}  // namespace nube
