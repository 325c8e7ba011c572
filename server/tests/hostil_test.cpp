// Requests a careless or hostile client sends: each gets a clean 4xx with the platform's code,
// no internal text, and nothing it asks for beyond what it may have.
#include "auth/jwt.hpp"
#include "ayuda.hpp"
#include "comun/cripto.hpp"
#include "comun/plataforma.hpp"
#include "tablas/centavos.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

namespace {

using nube::Json;

// The raw answer to raw bytes: for requests no well-behaved client library would send.
std::string crudo(int puerto, const std::string& peticion) {
  namespace so = nube::plataforma;
  int fd = so::conectarLocal(puerto, 10);
  // An empty answer stands for no connection; estadoDe turns it into 0, which matches no expected
  // status.
  if (fd < 0) return "";
  so::enviar(fd, peticion.data(), peticion.size());
  std::string respuesta;
  char buf[4096];
  // Reads until the connection ends or the answer is whole. The second way out is needed because a
  // server may keep the connection open after answering, and the next read would then just wait.
  for (long n; (n = so::recibir(fd, buf, sizeof buf)) > 0;) {
    respuesta.append(buf, static_cast<std::size_t>(n));
    if (respuesta.find("\r\n\r\n") != std::string::npos) {
      auto largo = respuesta.find("Content-Length: ");
      auto fin = respuesta.find("\r\n\r\n");
      // Accepted only before the blank line, so the same words inside a body are not taken for the
      // header. "Content-Length: " has 16 characters, hence the offset below. With the blank line
      // at 100 and a length of 20, the answer is whole at 124 bytes.
      if (largo != std::string::npos && largo < fin) {
        std::size_t n2 = std::stoul(respuesta.substr(largo + 16));
        if (respuesta.size() >= fin + 4 + n2) break;
      }
    }
  }
  so::cerrar(fd);
  return respuesta;
}

// In "HTTP/1.1 413 ..." the status is the three characters from position 9. Anything too short to
// hold one gives 0.
int estadoDe(const std::string& crudo) { return crudo.size() > 12 ? std::stoi(crudo.substr(9, 3)) : 0; }

// The members build on one another: the business, the client and the token all need the running
// service, so s must stay the first.
class Hostil : public ::testing::Test {
 protected:
  prueba::ServicioDePrueba s;
  prueba::EmpresaDePrueba e = prueba::crearEmpresaDePrueba(*s.servicio, "Hostil");
  httplib::Client c = s.cliente();
  std::string token = prueba::sesionPara(*s.servicio, e.adminId)["access_token"];

  httplib::Headers conSesion() { return s.conClave({{"Authorization", "Bearer " + token}}); }
};

TEST_F(Hostil, LoMalFormadoEsUn4xxLimpioSinTextoInterno) {
  // A select that names id 1001 times, to go past the number of columns a request may ask for.
  std::string columnas;
  for (int i = 0; i < 1001; ++i) columnas += (i ? "," : "") + std::string("id");
  // A token of the right shape whose alg is a number where text is expected. It must end as an
  // invalid token, not as an error from reading the JSON.
  const std::string cabeceraRara = nube::base64Url(R"({"alg":1})") + "." + nube::base64Url(R"({"sub":"x"})") + ".x";
  struct Caso {
    std::string ruta;
    std::string token;  // empty: the signed-in administrator
    int estado;
    std::string codigo;
  };
  // The arrows ask for a JSON path on nombre, in the order, the filter and the select in turn,
  // since each of those is a separate place in a request. The amounts are numbers in form but too
  // large to hold as centavos, so they are refused and not wrapped round.
  for (const auto& caso : std::vector<Caso>{
           {"/rest/v1/clientes?select=id", cabeceraRara, 401, "PGRST301"},
           {"/rest/v1/clientes?select=id&order=nombre->x", "", 400, "42883"},
           {"/rest/v1/clientes?select=id&nombre->x=eq.1", "", 400, "42883"},
           {"/rest/v1/clientes?select=nombre->x", "", 400, "42883"},
           {"/rest/v1/clientes?select=" + columnas, "", 400, "PGRST100"},
           {"/rest/v1/clientes?select=id&saldo_actual=gt.1e300", "", 400, "22003"},
           {"/rest/v1/clientes?select=id&saldo_actual=gt.93000000000000000", "", 400, "22003"},
           {"/rest/v1/clientes?select=id&saldo_actual=in.(1,1e40)", "", 400, "22003"},
       }) {
    auto r = c.Get(caso.ruta, s.conClave({{"Authorization", "Bearer " + (caso.token.empty() ? token : caso.token)}}));
    // The route with 1001 columns would fill the failure messages, so it is cut for display.
    const std::string ruta = caso.ruta.substr(0, 90);
    ASSERT_TRUE(r) << ruta;
    EXPECT_EQ(r->status, caso.estado) << ruta << " → " << r->body.substr(0, 300);
    // Parsed without exceptions: an answer that is not JSON fails the check below and does not
    // stop the test with an error.
    auto j = Json::parse(r->body, nullptr, false);
    ASSERT_TRUE(j.is_object()) << ruta;
    EXPECT_EQ(j.value("code", ""), caso.codigo) << ruta << " → " << r->body.substr(0, 300);
    for (const char* interno : {"SELECT", "json_object", "sqlite", "FROM "})
      EXPECT_EQ(r->body.find(interno), std::string::npos) << ruta << " → " << r->body.substr(0, 300);
  }
  // An empty in() on a JSON path matches nothing and is no error.
  auto r = c.Get("/rest/v1/miembros?select=id&permisos->x=in.()&id=gt.0", conSesion());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(r->body, "[]");
}

TEST(CentavosExactos, ElValorSeLeeSinRedondeoNiDesborde) {
  struct Caso {
    std::string texto;
    nube::LecturaCentavos lectura;
    std::int64_t piso;
    bool exacto;
  };
  using L = nube::LecturaCentavos;
  // piso is the amount in centavos rounded down, and exacto tells whether anything was lost. So
  // 10.005 is 1000.5 centavos and gives 1000, while -10.005 gives -1001, because down means away
  // from zero for negatives; -0.001 gives -1 for the same reason. The last amount in range is
  // 9999999999999.99. A larger one such as 93000000000000000 would not even fit in 64 bits once
  // multiplied by 100.
  for (const auto& caso : std::vector<Caso>{{"10", L::valida, 1000, true},
                                            {"10.5", L::valida, 1050, true},
                                            {"10.005", L::valida, 1000, false},
                                            {"-10.005", L::valida, -1001, false},
                                            {"0.001", L::valida, 0, false},
                                            {"-0.001", L::valida, -1, false},
                                            {"1e2", L::valida, 10000, true},
                                            {"1.5E-1", L::valida, 15, true},
                                            {"000.10", L::valida, 10, true},
                                            {"-0", L::valida, 0, true},
                                            {"+7.", L::valida, 700, true},
                                            {".25", L::valida, 25, true},
                                            {"9999999999999.99", L::valida, 999999999999999, true},
                                            {"10000000000000", L::fueraDeRango, 0, true},
                                            {"1e300", L::fueraDeRango, 0, true},
                                            {"93000000000000000", L::fueraDeRango, 0, true},
                                            {"1e-300", L::valida, 0, false},
                                            {"abc", L::invalida, 0, true},
                                            {"1e", L::invalida, 0, true},
                                            {"1.2.3", L::invalida, 0, true},
                                            {"0x10", L::invalida, 0, true},
                                            {"", L::invalida, 0, true},
                                            {"Infinity", L::invalida, 0, true}}) {
    nube::CentavosLeidos l;
    auto lectura = nube::leerCentavos(caso.texto, l);
    EXPECT_EQ(lectura, caso.lectura) << caso.texto;
    // The other readings leave no amount to compare, so piso and exacto in those rows of the table
    // are just placeholders.
    if (lectura == L::valida) {
      EXPECT_EQ(l.piso, caso.piso) << caso.texto;
      EXPECT_EQ(l.exacto, caso.exacto) << caso.texto;
    }
  }
}

TEST_F(Hostil, UnCuerpoGrandeSeRechazaSinLeerloSalvoLaRestauracionDeUnAdministrador) {
  const std::string clave = s.servicio->ajustes().clave_publica;
  // Declares 200 MiB and sends a single brace. A server that tried to read the body first would
  // wait and never answer in time. Whatever is passed as extra goes between the headers, so it
  // must end with its own line break.
  auto peticion = [&](const std::string& ruta, const std::string& extra) {
    return "POST " + ruta + " HTTP/1.1\r\nHost: x\r\napikey: " + clave + "\r\nContent-Type: application/json\r\n" + extra +
           "Content-Length: 209715200\r\n\r\n{";
  };
  // Nothing of the 200 MB is sent: the answer comes from the headers alone.
  for (const std::string ruta : {"/auth/v1/token?grant_type=password", "/functions/v1/usuarios", "/rest/v1/rpc/equipo_registrar",
                                 "/rest/v1/rpc/respaldo_restaurar"}) {
    // The restore is in this list too: without a session it has no larger allowance than the other
    // routes.
    auto r = crudo(s.puerto, peticion(ruta, ""));
    EXPECT_EQ(estadoDe(r), 413) << ruta << " → " << r;
  }
  // A signed-in administrator may send a restore of up to the large limit…
  auto admin = crudo(s.puerto, "POST /rest/v1/rpc/respaldo_restaurar HTTP/1.1\r\nHost: x\r\napikey: " + clave +
                                   "\r\nAuthorization: Bearer " + token +
                                   "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
  // Any status but 413 will do, since what the restore makes of an empty object is not the
  // question here.
  EXPECT_NE(estadoDe(admin), 413) << admin;
  // …but the cashier may not, and nobody may exceed it.
  std::string cajero = prueba::sesionPara(*s.servicio, e.cajeroId)["access_token"];
  EXPECT_EQ(estadoDe(crudo(s.puerto, peticion("/rest/v1/rpc/respaldo_restaurar", "Authorization: Bearer " + cajero + "\r\n"))), 413);
  // Even the administrator has a ceiling: the declared length is far above it and is refused
  // before any body arrives.
  EXPECT_EQ(estadoDe(crudo(s.puerto, "POST /rest/v1/rpc/respaldo_restaurar HTTP/1.1\r\nHost: x\r\napikey: " + clave +
                                         "\r\nAuthorization: Bearer " + token + "\r\nContent-Length: 999999999999\r\n\r\n")),
            413);
  // A body of unknown length is refused where the ordinary limit holds.
  auto troceado = crudo(s.puerto, "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: x\r\napikey: " + clave +
                                      "\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n");
  // With chunked encoding there is no length to compare with the limit, so the answer is 411,
  // which asks for one, and not 413.
  EXPECT_EQ(estadoDe(troceado), 411) << troceado;
}

TEST_F(Hostil, UnTokenDeRenovacionReusadoEnLaGraciaDevuelveElMismoHijo) {
  auto sesion = prueba::sesionPara(*s.servicio, e.adminId);
  const std::string padre = sesion["refresh_token"];
  // Uses EXPECT and not ASSERT because a fatal check cannot be used in a function that returns a
  // value. With no answer it returns a null value, which the checks after the calls then report.
  auto renovar = [&](const std::string& t) {
    auto r = c.Post("/auth/v1/token?grant_type=refresh_token", s.conClave(), Json{{"refresh_token", t}}.dump(), "application/json");
    EXPECT_TRUE(r);
    return r ? Json::parse(r->body) : Json();
  };
  // The same parent is presented twice, as a client does when the first answer gets lost. The
  // second call must not start a new branch, so both give the same child.
  auto uno = renovar(padre), dos = renovar(padre);
  ASSERT_TRUE(uno.contains("refresh_token")) << uno;
  EXPECT_EQ(dos["refresh_token"], uno["refresh_token"]);
  // The chain goes on from that child; the parent again gives the newest token, never a second chain.
  auto nieto = renovar(uno["refresh_token"]);
  // By now the chain is parent, child, grandchild. Presenting the parent once more must give the
  // grandchild, the one token still at the end of the chain.
  ASSERT_TRUE(nieto.contains("refresh_token")) << nieto;
  EXPECT_NE(nieto["refresh_token"], uno["refresh_token"]);
  EXPECT_EQ(renovar(padre)["refresh_token"], nieto["refresh_token"]);
  // The query joins each token with those that name it as padre_id and puts the largest family
  // first, so a 1 there holds for all the others.
  auto db = s.servicio->base().tomar();
  // No token of the session ever got two children.
  EXPECT_EQ(db->valor("SELECT count(*) FROM tokens_renovacion r JOIN tokens_renovacion h ON h.padre_id = r.id "
                      "GROUP BY r.id ORDER BY count(*) DESC LIMIT 1")
                .get<std::int64_t>(),
            1);
}

TEST(HostilIngreso, LosIntentosEnParaleloNoPasanDelLimite) {
  // The limit for the IP is set far above the 40 attempts, so the limit of 10 for the address is
  // the one at work. Sixteen threads let many attempts be checked at the same time, when a count
  // read before the others were written would let too many through.
  prueba::ServicioDePrueba s({{"intentos_ingreso", "10"}, {"intentos_ingreso_ip", "1000"}, {"hilos", "16"}});
  prueba::crearEmpresaDePrueba(*s.servicio, "Limite");
  std::atomic<int> revisados{0}, frenados{0};
  std::vector<std::thread> hilos;
  for (int i = 0; i < 40; ++i)
    hilos.emplace_back([&] {
      auto c = s.cliente();
      // Forty sign-ins wait for sixteen threads and each checked password costs a hash, so the
      // timeouts are long enough for a slow machine.
      c.set_connection_timeout(60);
      c.set_read_timeout(60);
      auto r = c.Post("/auth/v1/token?grant_type=password", s.conClave(),
                      R"({"email":"dueno@limite.example","password":"equivocada"})", "application/json");
      // A 400 means that the password was compared and found wrong, and a 429 that the attempt was
      // stopped by the limit.
      if (r && r->status == 400) ++revisados;
      if (r && r->status == 429) ++frenados;
    });
  for (auto& h : hilos) h.join();
  EXPECT_LE(revisados.load(), 10);
  // Together they must account for all 40, so a lost connection or a 500 also fails the test.
  EXPECT_EQ(revisados + frenados, 40);
}

TEST_F(Hostil, VidaDeEnlaceFirmadoSoloEnSegundosEnteros) {
  // Each value goes into the body as written, so "abc" keeps its quotes and arrives as text, while
  // the others arrive as numbers: a fraction, zero and a negative.
  for (const std::string vida : {R"("abc")", "1.5", "0", "-3"}) {
    auto r = c.Post("/storage/v1/object/sign/documentos/" + e.id + "/clientes/1/ine-frente-0b6f1c9e-1d2a-4c3b-8e4f-5a6b7c8d9e0f.jpg", conSesion(),
                    R"({"expiresIn":)" + vida + "}", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << vida << " → " << r->body;
  }
}

TEST(HostilArchivos, RutaConNulYArchivosSinAdivinarTipo) {
  prueba::ServicioDePrueba s;
  std::filesystem::create_directories(s.carpeta / "pagina");
  std::ofstream(s.carpeta / "pagina" / "a.txt") << "hola";
  std::ofstream(s.carpeta / "pagina" / "index.html") << "<html></html>";
  s.servicio->servirInterfaz(s.carpeta / "pagina");
  auto c = s.cliente();
  // %00 decodes to a NUL character. A name handed to the system as a C string would end there and
  // open a.txt, although the route appears to ask for an .html file.
  auto nul = c.Get("/a.txt%00.html");
  ASSERT_TRUE(nul);
  EXPECT_EQ(nul->status, 400);
  EXPECT_EQ(nul->body.find("hola"), std::string::npos);
  // The same file under its plain name is served, which shows that the refusal above comes from
  // the NUL and not from the folder.
  auto bien = c.Get("/a.txt");
  ASSERT_TRUE(bien);
  EXPECT_EQ(bien->body, "hola");
  // Tells the browser to keep to the declared type and not to guess one from the content.
  EXPECT_EQ(bien->get_header_value("X-Content-Type-Options"), "nosniff");
}

TEST(HostilArchivos, LosRestosDeEscriturasCortadasSeBorranAlArrancar) {
  std::string base;
  // The leftovers must be in place before the service is built, so the folder is made directly and
  // not through ServicioDePrueba; for the same reason the test has to clean up by itself at the
  // end.
  auto carpeta = prueba::carpetaDeServicio(&base);
  std::filesystem::create_directories(carpeta / "objetos" / "ab");
  std::filesystem::create_directories(carpeta / "correo");
  std::ofstream(carpeta / "objetos" / "ab" / "abcd.tmp") << "";
  // A finished object beside the unfinished one: the sweep must go by the .tmp ending and leave
  // this file alone.
  std::ofstream(carpeta / "objetos" / "ab" / "abce") << "guardado";
  std::ofstream(carpeta / "correo" / "x.json.tmp") << "";
  {
    // Building the service is enough to run the sweep, so it is never bound or served. The block
    // destroys it before the folder and the database are removed.
    nube::Servicio s(nube::cargarAjustes(carpeta, {{"puerto", "0"}}));
  }
  EXPECT_FALSE(std::filesystem::exists(carpeta / "objetos" / "ab" / "abcd.tmp"));
  EXPECT_TRUE(std::filesystem::exists(carpeta / "objetos" / "ab" / "abce"));
  EXPECT_FALSE(std::filesystem::exists(carpeta / "correo" / "x.json.tmp"));
  std::error_code e;
  std::filesystem::remove_all(carpeta, e);
  prueba::borrarBaseDePrueba(base);
}

}  // namespace
