// The registry as data, as the interface's typed client is generated from it.
#include "rpc/exportar.hpp"

#include <gtest/gtest.h>

namespace {

using nube::Json;

// The result points into lista, so the list has to outlive it. An unknown name gives null, which
// callers check before using it.
const Json* buscar(const Json& lista, const std::string& nombre) {
  for (const auto& p : lista)
    if (p["nombre"] == nombre) return &p;
  return nullptr;
}

TEST(ExportarProcedimientos, CadaProcedimientoConSusParametrosTiposYSiSonOpcionales) {
  const Json lista = nube::descripcionDeProcedimientos();
  ASSERT_TRUE(lista.is_array());
  // A strict comparison of neighbours proves both that the list is sorted and that no name appears
  // twice.
  for (std::size_t i = 1; i < lista.size(); ++i) EXPECT_LT(lista[i - 1]["nombre"], lista[i]["nombre"]);

  const Json* crear = buscar(lista, "clientes_crear");
  ASSERT_NE(crear, nullptr);
  EXPECT_EQ((*crear)["idempotente"], true);
  EXPECT_EQ((*crear)["escribe"], true);
  // Indexed by name, so the checks below do not depend on the order in which the parameters are
  // declared.
  Json porNombre = Json::object();
  for (const auto& p : (*crear)["parametros"]) porNombre[p["nombre"].get<std::string>()] = p;
  // p_solicitud is declared by the registry itself for idempotent procedures.
  EXPECT_EQ(porNombre["p_solicitud"], (Json{{"nombre", "p_solicitud"}, {"tipo", "uuid"}, {"requerido", true}}));
  EXPECT_EQ(porNombre["p_empresa"]["tipo"], "uuid");
  EXPECT_EQ(porNombre["p_datos"]["tipo"], "objeto");
  EXPECT_EQ(porNombre["p_clasificacion"], (Json{{"nombre", "p_clasificacion"}, {"tipo", "entero"}, {"requerido", false}}));

  const Json* listas = buscar(lista, "clientes_listas_especiales");
  ASSERT_NE(listas, nullptr);
  // The counterpart of clientes_crear: not being idempotent, it gets no p_solicitud added, and its
  // parameter list has a single entry.
  EXPECT_EQ((*listas)["idempotente"], false);
  EXPECT_EQ((*listas)["parametros"].size(), 1u);
}

}  // namespace
