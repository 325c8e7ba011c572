// Sign-in rules over HTTP: codes, refresh rotation, password change and the usuarios
// function's checks.
#include "almacen/almacen.hpp"
#include "ayuda.hpp"
#include "comun/sha256.hpp"
#include "identidad/acceso.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using nube::Json;

std::string codificar(const std::string& t) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : t) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') r += static_cast<char>(c);
    else { r += '%'; r += hex[c >> 4]; r += hex[c & 15]; }
  }
  return r;
}

class Auth : public ::testing::Test {
 protected:
  prueba::ServicioDePrueba s{{{"gracia_renovacion_segundos", "5"}, {"correo_intervalo_segundos", "0"}}};
  httplib::Client c = s.cliente();

  httplib::Result post(const std::string& ruta, const Json& cuerpo, const std::string& token = "") {
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    return c.Post(ruta, s.conClave(h), cuerpo.dump(), "application/json");
  }
  std::string ultimoCorreo(const std::string& para) {
    std::string ultimo;
    std::vector<std::filesystem::path> archivos;
    for (const auto& a : std::filesystem::directory_iterator(s.carpeta / "correo")) archivos.push_back(a.path());
    std::sort(archivos.begin(), archivos.end());
    for (const auto& a : archivos) {
      std::ifstream in(a);
      auto j = Json::parse(in);
      if (j["para"] == para) ultimo = j["texto"];
    }
    return ultimo;
  }
  static std::string codigoEn(const std::string& texto) {
    for (std::size_t i = 0; i + 6 <= texto.size(); ++i)
      if (std::all_of(texto.begin() + i, texto.begin() + i + 6, ::isdigit)) return texto.substr(i, 6);
    return "";
  }
  // A new owner's session from an e-mail code.
  Json sesionPorCodigo(const std::string& correo) {
    EXPECT_EQ(post("/auth/v1/otp", {{"email", correo}, {"create_user", true}})->status, 200);
    auto r = post("/auth/v1/verify", {{"email", correo}, {"token", codigoEn(ultimoCorreo(correo))}, {"type", "email"}});
    EXPECT_EQ(r->status, 200) << r->body;
    return Json::parse(r->body);
  }
};

TEST_F(Auth, UnCodigoSoloValeElUltimoYCincoIntentosLoQueman) {
  const std::string correo = "dueno@ejemplo.mx";
  post("/auth/v1/otp", {{"email", correo}});
  std::string primero = codigoEn(ultimoCorreo(correo));
  post("/auth/v1/otp", {{"email", correo}});
  std::string segundo = codigoEn(ultimoCorreo(correo));
  if (primero != segundo) {
    auto viejo = post("/auth/v1/verify", {{"email", correo}, {"token", primero}, {"type", "email"}});
    EXPECT_EQ(viejo->status, 403);
    EXPECT_EQ(Json::parse(viejo->body)["code"], "otp_expired");
  }
  std::string malo = segundo == "000000" ? "111111" : "000000";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(post("/auth/v1/verify", {{"email", correo}, {"token", malo}, {"type", "email"}})->status, 403);
  auto tarde = post("/auth/v1/verify", {{"email", correo}, {"token", segundo}, {"type", "email"}});
  EXPECT_EQ(tarde->status, 403) << "five wrong attempts burn the code";
  // The error carries what auth-js reads under both of its rules.
  auto j = Json::parse(tarde->body);
  EXPECT_EQ(j["error_code"], "otp_expired");
  EXPECT_EQ(j["msg"], j["message"]);
  EXPECT_EQ(tarde->get_header_value("X-Supabase-Api-Version"), "2024-01-01");
}

TEST_F(Auth, LasDireccionesSinteticasNoRecibenCorreo) {
  for (const std::string& correo : {nucleo::correoDeAcceso("demo", "juan"), std::string("alguien@algo.invalid"), std::string("sin-arroba")}) {
    auto r = post("/auth/v1/otp", {{"email", correo}});
    EXPECT_EQ(r->status, 400) << correo;
    EXPECT_EQ(Json::parse(r->body)["code"], "email_address_invalid");
  }
  EXPECT_FALSE(std::filesystem::exists(s.carpeta / "correo"));
}

TEST_F(Auth, RenovarRotaElTokenConGraciaCortaYElReusoTardioTerminaLaSesion) {
  auto e = prueba::crearEmpresaDePrueba(*s.servicio, "Renovar");
  Json sesion = prueba::sesionPara(*s.servicio, e.adminId);
  const std::string t0 = sesion["refresh_token"];
  auto r1 = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", t0}});
  ASSERT_EQ(r1->status, 200);
  std::string t1 = Json::parse(r1->body)["refresh_token"];
  EXPECT_NE(t1, t0);
  // A racing second refresh with the same token inside the grace window still works.
  auto gemela = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", t0}});
  EXPECT_EQ(gemela->status, 200);
  // Past the window the reuse ends the whole session, the fresh child included.
  {
    auto db = s.servicio->base().tomar();
    db->ejecutar("UPDATE tokens_renovacion SET usado_en = '2020-01-01T00:00:00.000000+00:00' WHERE token_hash = ?",
                 {nucleo::sha256Hex(t0)});
  }
  auto robo = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", t0}});
  EXPECT_EQ(Json::parse(robo->body)["code"], "refresh_token_already_used");
  auto hijo = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", t1}});
  EXPECT_EQ(Json::parse(hijo->body)["code"], "refresh_token_not_found");
  EXPECT_EQ(Json::parse(post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", "inventado"}})->body)["code"],
            "refresh_token_not_found");
}

TEST_F(Auth, CambiarLaContrasena) {
  auto e = prueba::crearEmpresaDePrueba(*s.servicio, "Cambio");
  Json sesion = prueba::sesionPara(*s.servicio, e.adminId);
  Json otra = prueba::sesionPara(*s.servicio, e.adminId);
  std::string token = sesion["access_token"];
  auto cambiar = [&](const std::string& clave) {
    return c.Put("/auth/v1/user", s.conClave({{"Authorization", "Bearer " + token}}), Json{{"password", clave}}.dump(),
                 "application/json");
  };
  struct Caso {
    std::string clave;
    int estado;
    std::string codigo;
  };
  for (const auto& caso : std::vector<Caso>{{"secreto-1234", 422, "same_password"}, {"corta", 422, "weak_password"}}) {
    auto r = cambiar(caso.clave);
    EXPECT_EQ(r->status, caso.estado);
    EXPECT_EQ(Json::parse(r->body)["code"], caso.codigo);
  }
  EXPECT_EQ(Json::parse(cambiar("corta")->body)["weak_password"]["reasons"], Json::array({"length"}));
  ASSERT_EQ(cambiar("otra-clave-99")->status, 200);
  // The other sessions end; this one keeps working.
  EXPECT_EQ(Json::parse(post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", otra["refresh_token"]}})->body)["code"],
            "refresh_token_not_found");
  EXPECT_EQ(c.Get("/auth/v1/user", s.conClave({{"Authorization", "Bearer " + token}}))->status, 200);
  auto ingreso = post("/auth/v1/token?grant_type=password", {{"email", "dueno@cambio.example"}, {"password", "otra-clave-99"}});
  EXPECT_EQ(ingreso->status, 200);

  // A session older than the limit must sign in again first.
  {
    auto db = s.servicio->base().tomar();
    db->ejecutar("UPDATE sesiones SET creado_en = '2020-01-01T00:00:00.000000+00:00' WHERE cuenta_id = ?", {e.adminId});
  }
  auto vieja = cambiar("tercera-clave-1");
  EXPECT_EQ(vieja->status, 400);
  EXPECT_EQ(Json::parse(vieja->body)["code"], "reauthentication_needed");
}

TEST_F(Auth, ElEnlaceDeRecuperacionSoloRegresaAOrigenesPermitidos) {
  auto e = prueba::crearEmpresaDePrueba(*s.servicio, "Recupera");
  (void)e;
  struct Caso {
    std::string regreso;
    std::string empiezaCon;
  };
  const std::string pagina = s.servicio->ajustes().urlPublica() + "/auth/v1/recuperar?token_hash=";
  for (const auto& caso : std::vector<Caso>{{"http://127.0.0.1:5173/?recuperar=1", "http://127.0.0.1:5173/?recuperar=1&token_hash="},
                                            {"http://localhost:4000/app?recuperar=1", "http://localhost:4000/app?recuperar=1&token_hash="},
                                            {"https://evil.example/?recuperar=1", pagina},
                                            {"http://127.0.0.1:5173@evil.example/", pagina},
                                            {"tandara://app/index.html?recuperar=1", pagina},
                                            {"", pagina}}) {
    auto r = c.Post("/auth/v1/recover?redirect_to=" + codificar(caso.regreso), s.conClave(),
                    Json{{"email", "dueno@recupera.example"}}.dump(), "application/json");
    ASSERT_EQ(r->status, 200) << caso.regreso;
    std::string texto = ultimoCorreo("dueno@recupera.example");
    EXPECT_NE(texto.find(caso.empiezaCon), std::string::npos) << caso.regreso << "\n" << texto;
  }
  // The fallback page opens without headers.
  EXPECT_EQ(c.Get("/auth/v1/recuperar?token_hash=x")->status, 200);
}

TEST_F(Auth, CrearEmpresaPideUnaSesionRecienteDeCodigo) {
  Json sesion = sesionPorCodigo("nueva@ejemplo.mx");
  std::string token = sesion["access_token"];
  auto crear = [&](const Json& cuerpo, const std::string& t) {
    httplib::Headers h = s.conClave(t.empty() ? httplib::Headers{} : httplib::Headers{{"Authorization", "Bearer " + t}});
    return c.Post("/functions/v1/usuarios", h, cuerpo.dump(), "application/json");
  };
  Json bueno{{"accion", "crear_empresa"}, {"nombre_dueno", "Nueva Dueña"}, {"nombre_empresa", "  Ñandú Préstamos & Co.  "}, {"contrasena", "clave-nueva-1"}};
  struct Caso {
    Json cambio;
    int estado;
    std::string error;
  };
  for (const auto& caso : std::vector<Caso>{{{{"nombre_dueno", "A"}}, 400, "Escribe tu nombre (al menos 2 letras)."},
                                            {{{"nombre_empresa", " "}}, 400, "Escribe el nombre de tu empresa (al menos 2 letras)."},
                                            {{{"nombre_empresa", std::string(151, 'x')}}, 400, "El nombre lleva máximo 150 letras."},
                                            {{{"contrasena", "corta"}}, 400, "La contraseña debe tener al menos 8 caracteres."},
                                            {{{"accion", "otra"}}, 400, "Acción desconocida."}}) {
    Json cuerpo = bueno;
    cuerpo.update(caso.cambio);
    auto r = crear(cuerpo, token);
    EXPECT_EQ(r->status, caso.estado) << caso.cambio.dump();
    EXPECT_EQ(Json::parse(r->body)["error"], caso.error);
  }
  EXPECT_EQ(crear(bueno, "")->status, 401);
  auto r = crear(bueno, token);
  ASSERT_EQ(r->status, 200) << r->body;
  auto j = Json::parse(r->body);
  EXPECT_EQ(j["correo"], "nueva@ejemplo.mx");
  EXPECT_EQ(j["empresa_codigo"], "nandu-prestamos-co");
  EXPECT_EQ(j["usuario"], "nueva");
  // A retry after a lost answer gives the same business.
  EXPECT_EQ(Json::parse(crear(bueno, token)->body)["empresa_id"], j["empresa_id"]);
  // A password session (not a fresh code) may not create businesses.
  auto ingreso = post("/auth/v1/token?grant_type=password", {{"email", "nueva@ejemplo.mx"}, {"password", "clave-nueva-1"}});
  ASSERT_EQ(ingreso->status, 200);
  auto conClave = crear(bueno, Json::parse(ingreso->body)["access_token"]);
  EXPECT_EQ(conClave->status, 401);
}

TEST_F(Auth, UnirseYLasAccionesDelAdministrador) {
  auto e = prueba::crearEmpresaDePrueba(*s.servicio, "Equipo");
  std::string admin = prueba::sesionPara(*s.servicio, e.adminId)["access_token"];
  std::string cajero = prueba::sesionPara(*s.servicio, e.cajeroId)["access_token"];
  auto funcion = [&](const Json& cuerpo, const std::string& t = "") {
    httplib::Headers h = s.conClave(t.empty() ? httplib::Headers{} : httplib::Headers{{"Authorization", "Bearer " + t}});
    auto r = c.Post("/functions/v1/usuarios", h, cuerpo.dump(), "application/json");
    return std::make_pair(r->status, Json::parse(r->body));
  };
  auto inv = Json::parse(post("/rest/v1/rpc/invitacion_crear", {{"p_empresa", e.id}, {"p_rol", "cajero"}}, admin)->body);
  Json unirse{{"accion", "unirse"}, {"codigo", inv["codigo"]}, {"nombre", "Rosa Díaz"}, {"usuario", "rosa"}, {"contrasena", "clave-rosa"}};
  auto usado = unirse;
  usado["usuario"] = "caja";  // taken in this business
  EXPECT_EQ(funcion(usado).first, 409);
  auto [estado, respuesta] = funcion(unirse);
  ASSERT_EQ(estado, 200) << respuesta;
  EXPECT_EQ(respuesta["usuario"], "rosa");
  // The same person retrying gets the same answer; anyone else is told the code is spent.
  EXPECT_EQ(funcion(unirse).first, 200);
  auto otro = unirse;
  otro["contrasena"] = "otra-clave";
  EXPECT_EQ(funcion(otro).second["error"], "Ese código ya se usó. Pide uno nuevo al administrador.");
  EXPECT_EQ(funcion({{"accion", "unirse"}, {"codigo", "ZZZZ-ZZZZ"}, {"nombre", "X Y"}, {"usuario", "xy"}, {"contrasena", "clave-xy-1"}}).second["error"],
            "El código de invitación no es válido o ya venció. Pide uno nuevo al administrador.");
  auto rosa = post("/auth/v1/token?grant_type=password", {{"email", nucleo::correoDeAcceso("equipo", "rosa")}, {"password", "clave-rosa"}});
  EXPECT_EQ(rosa->status, 200);

  Json crear{{"accion", "crear"}, {"empresa_id", e.id}, {"usuario", "pedro"}, {"nombre", "Pedro"}, {"rol", "cajero"},
             {"contrasena", "clave-pedro"}, {"permisos", {"cobranza_registrar"}}, {"equipo", nullptr}};
  EXPECT_EQ(funcion(crear, cajero).first, 403);
  auto malos = crear;
  malos["permisos"] = {"volar"};
  EXPECT_EQ(funcion(malos, admin).second["error"], "Permiso desconocido: volar.");
  auto creado = funcion(crear, admin);
  ASSERT_EQ(creado.first, 200) << creado.second;
  EXPECT_EQ(creado.second["empresa_codigo"], "equipo");

  Json contrasena{{"accion", "contrasena"}, {"empresa_id", e.id}, {"user_id", creado.second["user_id"]}, {"contrasena", "nueva-pedro"}, {"equipo", nullptr}};
  EXPECT_EQ(funcion(contrasena, admin).first, 200);
  EXPECT_EQ(post("/auth/v1/token?grant_type=password", {{"email", nucleo::correoDeAcceso("equipo", "pedro")}, {"password", "nueva-pedro"}})->status, 200);
  auto propia = contrasena;
  propia["user_id"] = e.adminId;
  EXPECT_EQ(funcion(propia, admin).second["error"], "Para cambiar tu propia contraseña usa «Cambiar contraseña» en tu menú.");
  auto db = s.servicio->base().tomar();
  EXPECT_EQ(db->valor("SELECT count(*) FROM auditoria WHERE empresa_id = ? AND entidad = 'usuario'", {e.id}), 3);
  EXPECT_EQ(db->valor("SELECT count(*) FROM auditoria WHERE datos_despues LIKE '%clave%'"), 0);
}

TEST(RutasDeObjeto, SoloLasFormasDeCadaBucket) {
  const std::string e = "3f2b8c1e-9d4a-4c6b-8e2f-1a2b3c4d5e6f", u = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
  struct Caso {
    std::string bucket, ruta;
    bool valida;
  };
  for (const auto& c : std::vector<Caso>{{"logos", e + "/logo-1767229200000.webp", true},
                                         {"logos", e + "/logo-1.png", true},
                                         {"logos", e + "/logo-1.gif", false},
                                         {"logos", e + "/../logo-1.png", false},
                                         {"logos", e + "/logo-1.png/../../x", false},
                                         {"logos", "../" + e + "/logo-1.png", false},
                                         {"logos", e + "//logo-1.png", false},
                                         {"logos", "/" + e + "/logo-1.png", false},
                                         {"documentos", e + "/clientes/12/ine-frente-" + u + ".webp", true},
                                         {"documentos", e + "/clientes/12/aval-ine-reverso-" + u + ".jpg", true},
                                         {"documentos", e + "/clientes/0/ine-frente-" + u + ".webp", false},
                                         {"documentos", e + "/clientes/12/selfie-" + u + ".webp", false},
                                         {"documentos", e + "/clientes/12/ine-frente-" + u + ".webp\n", false},
                                         {"logos", e + "/clientes/12/ine-frente-" + u + ".webp", false},
                                         {"versiones", "windows/ultima.json", false}}) {
    EXPECT_EQ(nube::leerRutaDeObjeto(c.bucket, c.ruta).has_value(), c.valida) << c.bucket << " " << c.ruta;
  }
  for (const auto& [ruta, valida] : std::vector<std::pair<std::string, bool>>{
           {"windows/ultima.json", true}, {"android/tandara-2.0.17.apk", true}, {"../ajustes.json", false},
           {"windows/../../nube.db", false}, {".oculto", false}, {"windows/", false}, {"a\\b", false}, {"/etc/passwd", false}}) {
    EXPECT_EQ(nube::esRutaPublicaValida(ruta), valida) << ruta;
  }
}

TEST(TiposDeObjeto, ElTipoDeclaradoDebeCoincidirConLosBytes) {
  std::string png("\x89PNG\r\n\x1a\n....", 12), jpg("\xFF\xD8\xFF\xE0....", 8), webp("RIFF....WEBPVP8 ", 16);
  EXPECT_TRUE(nube::tipoPermitido("logos", "image/png", png));
  EXPECT_TRUE(nube::tipoPermitido("documentos", "image/webp", webp));
  EXPECT_TRUE(nube::tipoPermitido("documentos", "image/jpeg", jpg));
  EXPECT_FALSE(nube::tipoPermitido("documentos", "image/png", png));   // not a document type
  EXPECT_FALSE(nube::tipoPermitido("logos", "image/png", jpg));        // bytes of another kind
  EXPECT_FALSE(nube::tipoPermitido("logos", "text/html", "<html>"));
}

}  // namespace
