// What an operator running the service behind a reverse proxy relies on: the health answer,
// passwords kept out of the log, the caller's address through a trusted proxy, and two
// instances started on one data folder signing with the same secrets.
#include "ayuda.hpp"

#include "comun/secretos.hpp"
#include "datos/migraciones.hpp"
#include "http/servidor.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>

namespace {

TEST(Secretos, LaContrasenaDeLaConexionNuncaLlegaAlRegistro) {
  struct Caso {
    std::string entrada, esperado;
  };
  const std::vector<Caso> casos = {
      {"postgresql://tandara:s3cr3t@db.interna:5432/tandara", "postgresql://tandara:***@db.interna:5432/tandara"},
      {"postgres://tandara:p@ss@db/x?sslmode=require", "postgres://tandara:***@db/x?sslmode=require"},
      {"postgresql://tandara@db/x?password=abc&sslmode=require", "postgresql://tandara@db/x?password=***&sslmode=require"},
      {"postgresql:///tandara?host=/tmp/sock", "postgresql:///tandara?host=/tmp/sock"},
      {"host=/tmp/pg dbname=tandara password=abc user=t", "host=/tmp/pg dbname=tandara password=*** user=t"},
      {"password = 'con espacio \\' y comilla' host=h", "password = *** host=h"},
      {"dbname=x nopassword=1", "dbname=x nopassword=1"},
      {"/var/lib/tandara/nube.db", "/var/lib/tandara/nube.db"},
  };
  for (const auto& c : casos) EXPECT_EQ(nube::sinContrasena(c.entrada), c.esperado) << c.entrada;
}

TEST(Proxies, LaDireccionDelLlamanteSoloSeCreeDeUnProxyConfiable) {
  const std::vector<std::string> confiables = {"10.0.0.5", "10.0.0.6"};
  struct Caso {
    std::string par, reenviado, esperado;
  };
  const std::vector<Caso> casos = {
      {"203.0.113.9", "198.51.100.1", "203.0.113.9"},            // not a proxy: its header is ignored
      {"10.0.0.5", "", "10.0.0.5"},                               // a proxy without the header
      {"10.0.0.5", "198.51.100.1", "198.51.100.1"},
      {"10.0.0.5", "1.2.3.4, 198.51.100.1", "198.51.100.1"},     // the left part is the client's own text
      {"10.0.0.5", "198.51.100.1, 10.0.0.6", "198.51.100.1"},    // two proxies in a row
      {"10.0.0.5", " 10.0.0.6 ,10.0.0.5", "10.0.0.6"},           // only proxies: the left-most
      {"10.0.0.5", " , ", "10.0.0.5"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(nube::direccionDelCliente(c.par, c.reenviado, confiables), c.esperado) << c.par << " / " << c.reenviado;
}

TEST(Salud, RespondeElMotorYElEsquemaSinClave) {
  prueba::ServicioDePrueba s;
  auto r = s.cliente().Get("/salud");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  auto j = nlohmann::json::parse(r->body);
  EXPECT_EQ(j["estado"], "ok");
  EXPECT_EQ(j["motor"], s.servicio->base().motor() == nube::datos::Motor::postgres ? "postgresql" : "sqlite");
  const int ultima = nube::datos::migraciones().rbegin()->first;
  EXPECT_EQ(j["esquema"], ultima);
  EXPECT_EQ(j["esquema_programa"], ultima);
  EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
}

TEST(Instancias, DosArranquesSobreUnaCarpetaFirmanConLosMismosSecretos) {
  const auto carpeta = prueba::carpetaTemporal();
  auto cargar = [&] { return nube::cargarAjustes(carpeta, {{"puerto", "0"}}); };
  for (int vuelta = 0; vuelta < 20; ++vuelta) {
    std::filesystem::remove(carpeta / "ajustes.json");
    auto a = std::async(std::launch::async, cargar);
    auto b = std::async(std::launch::async, cargar);
    auto x = a.get(), y = b.get();
    ASSERT_EQ(x.secreto_jwt, y.secreto_jwt);
    ASSERT_EQ(x.clave_publica, y.clave_publica);
    ASSERT_EQ(x.secreto_almacen, y.secreto_almacen);
    ASSERT_EQ(nube::cargarAjustes(carpeta).secreto_jwt, x.secreto_jwt);
  }
  std::error_code e;
  std::filesystem::remove_all(carpeta, e);
}

}  // namespace
