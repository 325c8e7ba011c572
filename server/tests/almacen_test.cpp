// The private buckets over HTTP: who may upload, sign and remove, and what a signed link opens.
#include "ayuda.hpp"
#include "auth/jwt.hpp"

#include <gtest/gtest.h>

namespace {

using nube::Json;

// The length 16 is given because the literal contains zero bytes, at which a plain C string would
// end. With the 20 zeros added it makes 36 bytes that begin like a WebP file, though there is no
// picture in them.
const std::string WEBP = std::string("RIFF\x24\0\0\0WEBPVP8 ", 16) + std::string(20, '\0');

// Two businesses on one service: the first one's cashier has clientes_editar, the other's was
// given nothing. The service is declared first because the businesses and the client are built
// from it.
class Almacen : public ::testing::Test {
 protected:
  prueba::ServicioDePrueba s;
  prueba::EmpresaDePrueba e = prueba::crearEmpresaDePrueba(*s.servicio, "Fotos", {"clientes_editar"});
  prueba::EmpresaDePrueba otra = prueba::crearEmpresaDePrueba(*s.servicio, "Ajena");
  httplib::Client c = s.cliente();

  void SetUp() override {
    auto db = s.servicio->base().tomar();
    // Client 7 exists in the first business only, so a path for client 8, or for client 7 of the
    // other business, points at nobody.
    db->ejecutar("INSERT INTO clientes (empresa_id, id, nombre) VALUES (?, 7, 'Cliente de prueba')", {e.id});
  }
  std::string token(const std::string& userId) { return prueba::sesionPara(*s.servicio, userId)["access_token"]; }
  httplib::Result subir(const std::string& userId, const std::string& bucket, const std::string& ruta, const std::string& bytes,
                        const std::string& tipo) {
    // The upload asks not to overwrite, so a path already in use has to be refused.
    return c.Post("/storage/v1/object/" + bucket + "/" + ruta, s.conClave({{"Authorization", "Bearer " + token(userId)}, {"x-upsert", "false"}}),
                  bytes, tipo.c_str());
  }
  // Every call makes a new name. A test that needs the same object again must keep the string.
  std::string foto(const std::string& empresa, int cliente) {
    return empresa + "/clientes/" + std::to_string(cliente) + "/ine-frente-" + nube::uuidNuevo() + ".webp";
  }
};

TEST_F(Almacen, QuienPuedeSubirFotosDeClientes) {
  struct Caso {
    std::string usuario, ruta;
    int estado;
  };
  const std::string buena = foto(e.id, 7);
  // The order matters: the second case is a duplicate only because the first one stored that path.
  for (const auto& caso : std::vector<Caso>{{e.cajeroId, buena, 200},          // clientes_editar
                                            {e.cajeroId, buena, 400},          // the same path again: Duplicate
                                            {e.cajeroId, foto(e.id, 8), 403},  // no such client
                                            {otra.adminId, foto(e.id, 7), 403},
                                            {otra.cajeroId, foto(otra.id, 7), 403}}) {
    auto r = subir(caso.usuario, "documentos", caso.ruta, WEBP, "image/webp");
    EXPECT_EQ(r->status, caso.estado) << caso.ruta << " " << r->body;
  }
  EXPECT_EQ(Json::parse(subir(e.cajeroId, "documentos", buena, WEBP, "image/webp")->body)["error"], "Duplicate");
  // The bytes start like a valid image and exceed 4 MiB by 36, so size is the only reason to
  // refuse them.
  auto grande = subir(e.adminId, "documentos", foto(e.id, 7), WEBP + std::string(4 * 1024 * 1024, 'x'), "image/webp");
  EXPECT_EQ(grande->status, 413);
  // The declared type is acceptable; it is the content that does not match it.
  auto disfrazada = subir(e.adminId, "documentos", foto(e.id, 7), "<script>alert(1)</script>", "image/webp");
  EXPECT_EQ(disfrazada->status, 415);
  auto sinSesion = c.Post("/storage/v1/object/documentos/" + foto(e.id, 7), s.conClave(), WEBP, "image/webp");
  EXPECT_EQ(sinSesion->status, 403);
}

TEST_F(Almacen, ElEnlaceFirmadoAbreSoloSuObjetoYVence) {
  const std::string ruta = foto(e.id, 7);
  ASSERT_EQ(subir(e.cajeroId, "documentos", ruta, WEBP, "image/webp")->status, 200);
  auto ajeno = c.Post("/storage/v1/object/sign/documentos/" + ruta, s.conClave({{"Authorization", "Bearer " + token(otra.adminId)}}),
                      R"({"expiresIn":3600})", "application/json");
  EXPECT_EQ(ajeno->status, 403);
  auto r = c.Post("/storage/v1/object/sign/documentos/" + ruta, s.conClave({{"Authorization", "Bearer " + token(e.adminId)}}),
                  R"({"expiresIn":3600})", "application/json");
  ASSERT_EQ(r->status, 200) << r->body;
  std::string enlace = Json::parse(r->body)["signedURL"];
  // The link comes without the /storage/v1 prefix, which the caller adds. Searching backwards from
  // position 0 tests only whether the text starts this way.
  EXPECT_EQ(enlace.rfind("/object/sign/documentos/" + ruta + "?token=", 0), 0u);
  // No session is sent: the token in the link is enough to open the object.
  auto bajada = c.Get("/storage/v1" + enlace);
  ASSERT_EQ(bajada->status, 200);
  EXPECT_EQ(bajada->body, WEBP);
  EXPECT_EQ(bajada->get_header_value("Content-Type"), "image/webp");
  EXPECT_EQ(bajada->get_header_value("Cache-Control"), "max-age=3600");
  // A token for one object does not open another, and an expired one opens nothing.
  std::string token = enlace.substr(enlace.find("token=") + 6);
  std::string otraRuta = foto(e.id, 7);
  // The second object really exists, so the 400 is about the token and not about a missing file.
  subir(e.cajeroId, "documentos", otraRuta, WEBP, "image/webp");
  EXPECT_EQ(c.Get("/storage/v1/object/sign/documentos/" + otraRuta + "?token=" + token)->status, 400);
  // The right secret and the right object, with an expiry two seconds into 1970, leave the date as
  // the only fault.
  std::string vencido = nube::firmarJwt({{"url", "documentos/" + ruta}, {"iat", 1}, {"exp", 2}}, s.servicio->ajustes().secreto_almacen);
  EXPECT_EQ(Json::parse(c.Get("/storage/v1/object/sign/documentos/" + ruta + "?token=" + vencido)->body)["message"], "jwt expired");
  // This one is current and names the right object but is signed with the session secret, which
  // must not work for links.
  std::string falso = nube::firmarJwt({{"url", "documentos/" + ruta}, {"iat", 1}, {"exp", nube::segundosUnix() + 60}}, s.servicio->ajustes().secreto_jwt);
  EXPECT_EQ(c.Get("/storage/v1/object/sign/documentos/" + ruta + "?token=" + falso)->status, 400);
}

TEST_F(Almacen, BorrarSoloLoPermitidoYCallarLoDemas) {
  const std::string mia = foto(e.id, 7);
  ASSERT_EQ(subir(e.cajeroId, "documentos", mia, WEBP, "image/webp")->status, 200);
  auto borrar = [&](const std::string& userId, const Json& rutas) {
    auto r = c.Delete("/storage/v1/object/documentos", s.conClave({{"Authorization", "Bearer " + token(userId)}}),
                      Json{{"prefixes", rutas}}.dump(), "application/json");
    return Json::parse(r->body);
  };
  // Someone of another business removes nothing and learns nothing.
  EXPECT_EQ(borrar(otra.adminId, {mia}), Json::array());
  // One stored object, one never uploaded and one path outside the bucket's layout: the answer
  // lists only what was removed and passes over the rest without an error.
  auto hecho = borrar(e.cajeroId, {mia, foto(e.id, 7), "../ajustes.json"});
  ASSERT_EQ(hecho.size(), 1u);
  EXPECT_EQ(hecho[0]["name"], mia);
  EXPECT_EQ(hecho[0]["metadata"]["mimetype"], "image/webp");
  // Removing it again is no error; the list is simply empty.
  EXPECT_EQ(borrar(e.cajeroId, {mia}), Json::array());
  auto db = s.servicio->base().tomar();
  // The table's row goes together with the object, and only one had been uploaded.
  EXPECT_EQ(db->valor("SELECT count(*) FROM objetos"), 0);
}

}  // namespace
