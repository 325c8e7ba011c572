// The procedure registry: name and parameter matching, types, requirements, transactions
// and idempotency by p_solicitud.
#include "ayuda.hpp"
#include "datos/dialecto.hpp"
#include "rpc/registro.hpp"

#include <gtest/gtest.h>

namespace {

using nube::Json;
using nube::Llamada;
using nube::Requisito;
using nube::TipoParametro;

// Test-only procedures: one that counts its runs in a table and can be told to fail after
// writing, so atomicity and replay are visible.
const nube::RegistroDeProcedimiento contar{{
    .nombre = "prueba_contar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_monto", TipoParametro::numero}, {"p_fallar", TipoParametro::booleano, false}},
    .requisito = Requisito::permiso("cobranza_registrar"),
    .idempotente = true,
    .cuerpo =
        [](Llamada& ll) {
          ll.db.guion("CREATE TABLE IF NOT EXISTS prueba_corridas (n INTEGER)");
          ll.db.ejecutar("INSERT INTO prueba_corridas VALUES (1)");
          if (ll.p("p_fallar") == true) throw nube::Rechazo("Falló a propósito.");
          auto n = ll.db.valor("SELECT count(*) FROM prueba_corridas").get<std::int64_t>();
          return Json{{"corrida", n}, {"monto", ll.p("p_monto")}};
        },
}};

const nube::RegistroDeProcedimiento leer{{
    .nombre = "prueba_leer",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_dia", TipoParametro::fecha, false}},
    .requisito = Requisito::administrador(),
    .cuerpo = [](Llamada& ll) { return Json{{"empresa", ll.empresa()}, {"usuario", ll.membresia->usuario}}; },
}};

class Registro : public ::testing::Test {
 protected:
  prueba::ServicioDePrueba s;
  prueba::EmpresaDePrueba e = prueba::crearEmpresaDePrueba(*s.servicio, "Registro", {"cobranza_registrar"});
  prueba::EmpresaDePrueba otra = prueba::crearEmpresaDePrueba(*s.servicio, "Otra");

  Json llamar(const std::string& userId, const std::string& nombre, const Json& cuerpo) {
    auto db = s.servicio->base().tomar();
    auto ctx = prueba::contextoDe(*s.servicio, userId);
    return nube::ejecutarProcedimiento(*db, ctx, s.servicio->ajustes(), nombre, cuerpo);
  }
  nube::ErrorServicio fallo(const std::string& userId, const std::string& nombre, const Json& cuerpo) {
    try {
      llamar(userId, nombre, cuerpo);
    } catch (const nube::ErrorServicio& err) {
      return err;
    }
    ADD_FAILURE() << "se esperaba un error de " << nombre;
    return nube::ErrorServicio(0, "", "");
  }
};

TEST_F(Registro, NombreOParametrosQueNoCoincidenDanPGRST202ConElNombre) {
  struct Caso {
    std::string nombre;
    Json cuerpo;
    std::string mensaje;
  };
  std::vector<Caso> casos = {
      {"no_existe", Json::object(), "Could not find the function public.no_existe without parameters in the schema cache"},
      {"no_existe", Json{{"p_b", 1}, {"p_a", 2}}, "Could not find the function public.no_existe(p_a, p_b) in the schema cache"},
      // An unknown key, or a required one missing, is no match either.
      {"prueba_leer", Json{{"p_empresa", e.id}, {"p_otro", 1}}, "Could not find the function public.prueba_leer(p_empresa, p_otro) in the schema cache"},
      {"prueba_leer", Json{{"p_dia", "2026-01-01"}}, "Could not find the function public.prueba_leer(p_dia) in the schema cache"},
  };
  for (const auto& c : casos) {
    auto err = fallo(e.adminId, c.nombre, c.cuerpo);
    EXPECT_EQ(err.estado, 404);
    EXPECT_EQ(err.codigo, "PGRST202");
    EXPECT_EQ(err.mensaje, c.mensaje);
    EXPECT_TRUE(err.pista.is_null());
  }
}

TEST_F(Registro, ValoresDeTipoEquivocadoDan22P02) {
  for (const Json& cuerpo : {Json{{"p_empresa", "no-es-uuid"}}, Json{{"p_empresa", e.id}, {"p_dia", "2026-02-30"}},
                             Json{{"p_empresa", 12}}}) {
    auto err = fallo(e.adminId, "prueba_leer", cuerpo);
    EXPECT_EQ(err.codigo, "22P02") << cuerpo.dump();
  }
  // An optional parameter may be null or absent.
  EXPECT_EQ(llamar(e.adminId, "prueba_leer", {{"p_empresa", e.id}, {"p_dia", nullptr}})["usuario"], "dueno");
}

TEST_F(Registro, ElRequisitoSeCompruebaContraLaEmpresaDelLlamado) {
  // An administrator of another business, a cashier without the role, an anonymous caller.
  auto ajeno = fallo(otra.adminId, "prueba_leer", {{"p_empresa", e.id}});
  EXPECT_EQ(ajeno.estado, 403);
  EXPECT_EQ(ajeno.mensaje, "No perteneces a esta empresa o tu acceso está desactivado.");
  auto cajero = fallo(e.cajeroId, "prueba_leer", {{"p_empresa", e.id}});
  EXPECT_EQ(cajero.mensaje, "Solo el administrador del negocio puede hacer esto.");
  auto sinPermiso = fallo(otra.cajeroId, "prueba_contar",
                          {{"p_empresa", otra.id}, {"p_monto", 1}, {"p_solicitud", nube::uuidNuevo()}});
  EXPECT_EQ(sinPermiso.mensaje, "No tienes permiso para: Registrar pagos y faltas.");
  {
    auto db = s.servicio->base().tomar();
    nube::Contexto anonimo;
    try {
      nube::ejecutarProcedimiento(*db, anonimo, s.servicio->ajustes(), "prueba_leer", {{"p_empresa", e.id}});
      FAIL();
    } catch (const nube::ErrorServicio& err) {
      EXPECT_EQ(err.estado, 401);
      EXPECT_EQ(err.mensaje, "permission denied for function prueba_leer");
    }
  }
  // A deactivated member loses access at once.
  {
    auto db = s.servicio->base().tomar();
    db->ejecutar("UPDATE miembros SET estado = 'inactivo' WHERE user_id = ?", {e.cajeroId});
  }
  EXPECT_EQ(fallo(e.cajeroId, "prueba_contar", {{"p_empresa", e.id}, {"p_monto", 1}, {"p_solicitud", nube::uuidNuevo()}}).mensaje,
            "No perteneces a esta empresa o tu acceso está desactivado.");
}

TEST_F(Registro, UnaSolicitudRepetidaDevuelveLaPrimeraRespuestaSinVolverACorrer) {
  const std::string sol = nube::uuidNuevo();
  Json cuerpo{{"p_empresa", e.id}, {"p_monto", 150.5}, {"p_solicitud", sol}};
  Json primera = llamar(e.cajeroId, "prueba_contar", cuerpo);
  EXPECT_EQ(primera["corrida"], 1);
  // The same payload in another key order (and the amount as numeric text) is the same request.
  Json repetida = llamar(e.cajeroId, "prueba_contar", {{"p_solicitud", sol}, {"p_monto", "150.5"}, {"p_empresa", e.id}});
  EXPECT_EQ(repetida, primera);
  // Other data under the same identifier is refused; a new identifier runs again.
  auto err = fallo(e.cajeroId, "prueba_contar", {{"p_empresa", e.id}, {"p_monto", 99}, {"p_solicitud", sol}});
  EXPECT_EQ(err.codigo, "P0001");
  EXPECT_EQ(err.mensaje, nube::SOLICITUD_CON_OTROS_DATOS);
  EXPECT_EQ(llamar(e.cajeroId, "prueba_contar", {{"p_empresa", e.id}, {"p_monto", 1}, {"p_solicitud", nube::uuidNuevo()}})["corrida"], 2);
  // p_solicitud is required and must be a UUID.
  EXPECT_EQ(fallo(e.cajeroId, "prueba_contar", {{"p_empresa", e.id}, {"p_monto", 1}}).codigo, "PGRST202");
  EXPECT_EQ(fallo(e.cajeroId, "prueba_contar", {{"p_empresa", e.id}, {"p_monto", 1}, {"p_solicitud", "x"}}).codigo, "22P02");
}

TEST_F(Registro, UnFalloDeshaceTodoYNoGuardaRespuesta) {
  const std::string sol = nube::uuidNuevo();
  Json cuerpo{{"p_empresa", e.id}, {"p_monto", 5}, {"p_fallar", true}, {"p_solicitud", sol}};
  auto err = fallo(e.cajeroId, "prueba_contar", cuerpo);
  EXPECT_EQ(err.estado, 400);
  EXPECT_EQ(err.mensaje, "Falló a propósito.");
  auto db = s.servicio->base().tomar();
  EXPECT_EQ(db->valor("SELECT count(*) FROM solicitudes WHERE id = ?", {sol}), 0);
  // The insert before the failure was rolled back with it.
  EXPECT_FALSE(nube::datos::dialecto::existeTabla(*db, "prueba_corridas"));
}

TEST_F(Registro, LasSolicitudesSonPorEmpresa) {
  // The same identifier in two businesses is two requests (the key is business + id).
  const std::string sol = nube::uuidNuevo();
  {
    auto db = s.servicio->base().tomar();
    db->ejecutar("UPDATE miembros SET permisos = '[\"cobranza_registrar\"]' WHERE user_id = ?", {otra.cajeroId});
  }
  llamar(e.cajeroId, "prueba_contar", {{"p_empresa", e.id}, {"p_monto", 1}, {"p_solicitud", sol}});
  EXPECT_EQ(llamar(otra.cajeroId, "prueba_contar", {{"p_empresa", otra.id}, {"p_monto", 1}, {"p_solicitud", sol}})["corrida"], 2);
}

}  // namespace
