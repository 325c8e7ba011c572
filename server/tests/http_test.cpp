// The HTTP surface shared by every area: CORS, the API key, tokens and the procedure route.
#include "auth/jwt.hpp"
#include "ayuda.hpp"

#include <gtest/gtest.h>

namespace {

using nube::Json;

// The framework builds a fresh fixture for each test, so a session ended or a device registered in
// one test is not there in the next.
class Http : public ::testing::Test {
 protected:
  // Must stay declared first: members are built in declaration order, and both the business and
  // the client below are made from this service.
  prueba::ServicioDePrueba s;
  prueba::EmpresaDePrueba e = prueba::crearEmpresaDePrueba(*s.servicio, "Http");
  httplib::Client c = s.cliente();
};

TEST_F(Http, LasPaginasDeEstaPcPasanCorsYLasDemasNo) {
  struct Caso {
    std::string origen;
    bool permitido;
  };
  for (const auto& caso : std::vector<Caso>{{"tandara://app", true},
                                            {"http://127.0.0.1:5173", true},
                                            {"http://localhost:8080", true},
                                            {"http://localhost", true},
                                            {"http://[::1]:3000", true},
                                            {"https://evil.example", false},
                                            {"http://127.0.0.1.evil.example", false},
                                            {"http://localhost:80abc", false},
                                            {"tandara://app.evil", false}}) {
    // The preflight goes without the API key, as a browser sends it, so it has to be answered
    // before the key is asked for.
    auto r = c.Options("/rest/v1/rpc/equipo_registrar",
                       {{"Origin", caso.origen},
                        {"Access-Control-Request-Method", "POST"},
                        {"Access-Control-Request-Headers", "authorization, apikey, x-equipo"}});
    // A failed connection leaves the result empty, so the test must stop here before it is
    // dereferenced.
    ASSERT_TRUE(r) << caso.origen;
    EXPECT_EQ(r->status, 204);
    // A refused origin still gets 204; the refusal shows in the missing header, which the client
    // library reads as an empty string.
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), caso.permitido ? caso.origen : "") << caso.origen;
    if (caso.permitido) {
      EXPECT_EQ(r->get_header_value("Access-Control-Allow-Headers"), "authorization, apikey, x-equipo");
      EXPECT_NE(r->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    }
  }
  // A real answer carries the origin and exposes the headers the client reads.
  auto r = c.Post("/rest/v1/rpc/x", s.conClave({{"Origin", "tandara://app"}}), "{}", "application/json");
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "tandara://app");
  EXPECT_NE(r->get_header_value("Access-Control-Expose-Headers").find("X-Supabase-Api-Version"), std::string::npos);
}

TEST_F(Http, SinLaClavePublicaNadaResponde) {
  // Both refusals are 401, so the message is what tells an absent key from a wrong one.
  auto sin = c.Post("/rest/v1/rpc/equipo_registrar", "{}", "application/json");
  EXPECT_EQ(sin->status, 401);
  EXPECT_EQ(Json::parse(sin->body)["message"], "No API key found in request");
  auto otra = c.Post("/rest/v1/rpc/equipo_registrar", {{"apikey", "sb_publishable_otra"}}, "{}", "application/json");
  EXPECT_EQ(otra->status, 401);
  EXPECT_EQ(Json::parse(otra->body)["message"], "Invalid API key");
}

TEST_F(Http, ProcedimientoDesconocidoYVerbosNoPermitidos) {
  // The error names the function with the argument keys of the body: {"p_empresa":"x"} gives
  // no_existe(p_empresa).
  auto r = c.Post("/rest/v1/rpc/no_existe", s.conClave(), R"({"p_empresa":"x"})", "application/json");
  EXPECT_EQ(r->status, 404);
  auto j = Json::parse(r->body);
  EXPECT_EQ(j["code"], "PGRST202");
  EXPECT_EQ(j["message"], "Could not find the function public.no_existe(p_empresa) in the schema cache");
  EXPECT_TRUE(j.contains("details") && j.contains("hint"));
  // The same unknown name answers 405 instead of 404 under GET, so the verb is judged before the
  // procedure is looked up.
  auto g = c.Get("/rest/v1/rpc/no_existe", s.conClave());
  EXPECT_EQ(g->status, 405);
  EXPECT_EQ(Json::parse(g->body)["code"], "PGRST101");
  auto malo = c.Post("/rest/v1/rpc/equipo_registrar", s.conClave(), "{no json", "application/json");
  EXPECT_EQ(Json::parse(malo->body)["code"], "PGRST102");
}

TEST_F(Http, TokensVencidosFalsosOSinSesionSeRechazanConJWT) {
  auto sesion = prueba::sesionPara(*s.servicio, e.adminId);
  const std::string bueno = sesion["access_token"];
  Json cuerpo{{"p_empresa", e.id}, {"p_equipo", nullptr}, {"p_plataforma", nullptr}, {"p_nombre", nullptr}};
  // Every call repeats the same body and key, so a change from 200 to 401 can come only from the
  // token or its session.
  auto llamar = [&](const std::string& token) {
    return c.Post("/rest/v1/rpc/equipo_registrar", s.conClave({{"Authorization", "Bearer " + token}}), cuerpo.dump(),
                  "application/json");
  };
  // The untouched token has to work first; otherwise the 401s below would prove nothing.
  EXPECT_EQ(llamar(bueno)->status, 200);

  const auto& a = s.servicio->ajustes();
  // A token is header.claims.signature, and this cuts out what lies between the first and last
  // dot. In "aa.bbbb.cc" the dots are at 2 and 7, so it takes 7 - 2 - 1 = 4 characters from
  // position 3: "bbbb".
  auto claims = Json::parse(*nube::deBase64Url(bueno.substr(bueno.find('.') + 1, bueno.rfind('.') - bueno.find('.') - 1)));
  Json vencido = claims;
  // One second past is enough to be refused: no grace period is allowed. It is signed with the
  // real secret, so the expiry is the sole reason.
  vencido["exp"] = nube::segundosUnix() - 1;
  Json otraAudiencia = claims;
  otraAudiencia["aud"] = "anon";
  // The final dot leaves an empty signature, keeping the three-part shape with otherwise genuine
  // claims.
  std::string sinFirma = nube::base64Url(R"({"alg":"none","typ":"JWT"})") + "." + nube::base64Url(claims.dump()) + ".";
  // The last item is wrapped in std::string because a braced list in a range-for needs all its
  // items to be of one type.
  for (const std::string& malo : {nube::firmarJwt(vencido, a.secreto_jwt), nube::firmarJwt(claims, "otro-secreto"),
                                  nube::firmarJwt(otraAudiencia, a.secreto_jwt), sinFirma, std::string("basura")}) {
    auto r = llamar(malo);
    EXPECT_EQ(r->status, 401) << malo;
    EXPECT_NE(Json::parse(r->body)["message"].get<std::string>().find("JWT"), std::string::npos);
  }
  // Ending the session kills its still-unexpired token at once.
  {
    auto db = s.servicio->base().tomar();
    nube::terminarSesiones(*db, e.adminId, nube::ahoraIso());
  }
  // This token gave 200 above and neither its signature nor its expiry has changed, so the server
  // must also check that its session is alive.
  EXPECT_EQ(llamar(bueno)->status, 401);
}

TEST_F(Http, EquipoRegistrarGuardaElEquipoYSuVersion) {
  std::string token = prueba::sesionPara(*s.servicio, e.cajeroId)["access_token"];
  auto h = s.conClave({{"Authorization", "Bearer " + token}});
  const std::string equipo = "3f2b8c1e-9d4a-4c6b-8e2f-1a2b3c4d5e6f";
  auto r = c.Post("/rest/v1/rpc/equipo_registrar_version", h,
                  Json{{"p_empresa", e.id}, {"p_equipo", equipo}, {"p_plataforma", "linux"}, {"p_nombre", "  Caja 1  "},
                       {"p_version", "2.0.16"}, {"p_build", 2000016}}.dump(), "application/json");
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(Json::parse(r->body), (Json{{"ok", true}}));
  // The older procedure keeps the stored version.
  c.Post("/rest/v1/rpc/equipo_registrar", h,
         Json{{"p_empresa", e.id}, {"p_equipo", equipo}, {"p_plataforma", "linux"}, {"p_nombre", "Caja 1"}}.dump(),
         "application/json");
  auto db = s.servicio->base().tomar();
  // The query does not name the device, so it relies on the cashier having a single row: both
  // calls sent the same identifier, and the second device is not added until later.
  auto f = db->una("SELECT nombre, version, build FROM equipos_miembro WHERE empresa_id = ? AND user_id = ?", {e.id, e.cajeroId});
  ASSERT_TRUE(f);
  EXPECT_EQ(f->texto("nombre"), "Caja 1");
  // The second call sent no version or build, so both values must survive from the first one.
  EXPECT_EQ(f->texto("version"), "2.0.16");
  EXPECT_EQ(f->entero("build"), 2000016);
  EXPECT_FALSE(db->una("SELECT ultimo_acceso FROM miembros WHERE user_id = ?", {e.cajeroId})->nulo("ultimo_acceso"));
  // A device that only travels in x-equipo is noted as seen, and grants nothing.
  const std::string otro = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
  // A copy, so that the last request of this test still goes without x-equipo.
  auto conCabecera = h;
  conCabecera.emplace("x-equipo", otro);
  c.Post("/rest/v1/rpc/equipo_registrar", conCabecera,
         Json{{"p_empresa", e.id}, {"p_equipo", nullptr}, {"p_plataforma", nullptr}, {"p_nombre", nullptr}}.dump(), "application/json");
  // The body sent p_equipo as null, so a row with this identifier can only have come from the
  // header.
  EXPECT_FALSE(db->valor("SELECT visto_en FROM equipos_miembro WHERE equipo_id = ? AND user_id = ?", {otro, e.cajeroId}).is_null());
  // Another business's id is refused in Spanish.
  auto otra = prueba::crearEmpresaDePrueba(*s.servicio, "Ajena");
  auto ajena = c.Post("/rest/v1/rpc/equipo_registrar", h,
                      Json{{"p_empresa", otra.id}, {"p_equipo", nullptr}, {"p_plataforma", nullptr}, {"p_nombre", nullptr}}.dump(),
                      "application/json");
  // 403 and not 401: the token is valid, but its user is not a member of the business asked for.
  EXPECT_EQ(ajena->status, 403);
  EXPECT_EQ(Json::parse(ajena->body)["message"], "No perteneces a esta empresa o tu acceso está desactivado.");
}

}  // namespace
