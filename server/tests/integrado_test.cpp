// The embedded service the desktop program starts, its demo seed with the steps other areas
// add, and the browser mode's interface files.
#include "ayuda.hpp"
#include "comun/plataforma.hpp"
#include "demo/semilla.hpp"
#include "nube/servicio_integrado.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using nube::Json;

int pasosCorridos = 0;
bool fallarPaso = false;
// A later area's step: it sees the seeded business and may call procedures as its admin.
const nube::RegistroDePasoDeSemilla paso{500, "prueba de la semilla", [](nube::Semilla& s) {
  ++pasosCorridos;
  auto inv = s.llamar("invitacion_crear", {{"p_empresa", s.empresaId}, {"p_rol", "cajero"}});
  EXPECT_EQ(inv["rol"], "cajero");
  EXPECT_EQ(s.hoy.size(), 10u);
  if (fallarPaso) throw std::runtime_error("paso roto");
}};

TEST(ServicioIntegrado, ArrancaEnUnPuertoLibreYSiembraLaDemoUnaSolaVez) {
  auto carpeta = prueba::carpetaTemporal();
  pasosCorridos = 0;
  std::string url, clave;
  {
    testing::internal::CaptureStdout();
    auto servicio = nube::iniciarServicioIntegrado(carpeta);
    std::string salida = testing::internal::GetCapturedStdout();
    url = servicio->url();
    clave = servicio->clavePublica();
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(salida.find("Administrador: correo admin@demo.example, contraseña demo1234"), std::string::npos) << salida;
    EXPECT_NE(salida.find("Colaborador: código demo, usuario cobrador, contraseña demo1234"), std::string::npos);
    EXPECT_EQ(pasosCorridos, 1);

    httplib::Client c(url.substr(7, url.rfind(':') - 7), std::stoi(url.substr(url.rfind(':') + 1)));
    auto ingreso = c.Post("/auth/v1/token?grant_type=password", {{"apikey", clave}},
                          Json{{"email", "cobrador+demo@acceso.tandara.invalid"}, {"password", "demo1234"}}.dump(), "application/json");
    ASSERT_EQ(ingreso->status, 200) << ingreso->body;
    std::string token = Json::parse(ingreso->body)["access_token"];
    auto m = c.Get("/rest/v1/miembros?select=rol,empresa:empresas(codigo,negocio_nombre)", {{"apikey", clave}, {"Authorization", "Bearer " + token}});
    auto j = Json::parse(m->body);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["rol"], "cajero");
    EXPECT_EQ(j[0]["empresa"]["codigo"], "demo");
  }
  // A second start keeps the same key and data and seeds nothing again.
  {
    testing::internal::CaptureStdout();
    auto servicio = nube::iniciarServicioIntegrado(carpeta);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(servicio->clavePublica(), clave);
    EXPECT_EQ(pasosCorridos, 1);
  }
  // The settings file holds the secrets and only the owner may read it (or the data folder).
  if (nube::plataforma::bajoWine()) {
    std::filesystem::remove_all(carpeta);
    GTEST_SKIP() << "Wine no guarda las ACL: el acceso sólo del dueño se verifica en un Windows real";
  }
  EXPECT_TRUE(nube::plataforma::soloElDuenoPuedeLeer(carpeta / "ajustes.json"));
  EXPECT_TRUE(nube::plataforma::soloElDuenoPuedeLeer(carpeta));
  std::filesystem::remove_all(carpeta);
}

TEST(Semilla, UnPasoQueFallaDeshaceTodaLaDemo) {
  prueba::ServicioDePrueba s;
  fallarPaso = true;
  EXPECT_THROW(s.servicio->sembrarDemo(), std::runtime_error);
  fallarPaso = false;
  {
    auto db = s.servicio->base().tomar();
    EXPECT_EQ(db->valor("SELECT count(*) FROM empresas"), 0);
    EXPECT_EQ(db->valor("SELECT count(*) FROM cuentas"), 0);
  }
  EXPECT_TRUE(s.servicio->sembrarDemo());
  EXPECT_FALSE(s.servicio->sembrarDemo());
}

TEST(ModoNavegador, SirveLaInterfazYSuConfiguracion) {
  auto interfaz = prueba::carpetaTemporal();
  std::ofstream(interfaz / "index.html") << "<!doctype html><title>Tandara</title>";
  std::filesystem::create_directories(interfaz / "assets");
  std::ofstream(interfaz / "assets" / "app.js") << "export {}";
  prueba::ServicioDePrueba s;
  s.servicio->servirInterfaz(interfaz);
  auto c = s.cliente();
  auto conf = c.Get("/configuracion.json");
  ASSERT_EQ(conf->status, 200);
  EXPECT_EQ(Json::parse(conf->body)["clave"], s.servicio->ajustes().clave_publica);
  EXPECT_NE(c.Get("/assets/app.js")->get_header_value("Content-Type").find("javascript"), std::string::npos);
  // Routes of the interface answer its page; unknown API paths do not.
  EXPECT_NE(c.Get("/clientes/12")->body.find("<title>Tandara"), std::string::npos);
  EXPECT_EQ(c.Get("/../ajustes.json")->body.find("secreto"), std::string::npos);
  EXPECT_EQ(c.Get("/rest/v1", s.conClave())->status, 404);
  std::filesystem::remove_all(interfaz);
}

}  // namespace
