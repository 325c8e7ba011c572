// The host commands on loopback, as the Windows program serves them: only this program's page
// (its Host, its origin, this start's secret) reaches a command, and a raw ticket reaches the
// spooler byte for byte. Runs under Wine in the test layer.
#include "anfitrion.hpp"
#include "plataforma/windows/plataforma_windows.hpp"
#include "servicio.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <random>
#include <thread>

namespace {

using nucleo::Json;
using namespace tandara;
namespace fs = std::filesystem;

// Records what reaches the spooler, in place of winspool.
struct Grabado {
  // Calls in the order they arrive, so a test can check the sequence as well as the content.
  std::vector<std::string> pasos;
  std::wstring impresora, trabajo;
  std::vector<std::uint8_t> bytes;
};
class SpoolerDePrueba final : public windows::Spooler {
 public:
  explicit SpoolerDePrueba(Grabado& g) : g_(g) {}
  ListaDeImpresoras listar() override { return {{"Caja 1", "Térmica"}, "Térmica"}; }
  // The comparison is exact, so a name with stray spaces would fail to open. The handle is this
  // object itself, since the other methods ignore it and need only a non-null value.
  void* abrir(const std::wstring& impresora) override {
    g_.pasos.push_back("abrir");
    g_.impresora = impresora;
    return impresora == L"Caja 1" ? this : nullptr;
  }
  bool iniciarTrabajo(void*, const std::wstring& nombre) override {
    g_.pasos.push_back("trabajo");
    g_.trabajo = nombre;
    return true;
  }
  // push_back returns nothing, so the comma operator supplies the true that reports success.
  bool iniciarPagina(void*) override { return g_.pasos.push_back("pagina"), true; }
  // Returning the full size reports that the whole ticket was accepted.
  long escribir(void*, const std::vector<std::uint8_t>& bytes) override {
    g_.pasos.push_back("escribir");
    g_.bytes = bytes;
    return static_cast<long>(bytes.size());
  }
  void terminarPagina(void*) override { g_.pasos.push_back("fin-pagina"); }
  void terminarTrabajo(void*) override { g_.pasos.push_back("fin-trabajo"); }
  void cerrar(void*) override { g_.pasos.push_back("cerrar"); }

 private:
  Grabado& g_;
};

// The random suffix keeps runs from sharing a folder, so each test starts with no earlier data.
fs::path carpetaTemporal(const char* prefijo) {
  std::random_device r;
  auto c = fs::temp_directory_path() / (std::string(prefijo) + std::to_string(r()));
  fs::create_directories(c);
  return c;
}

// Runs the real service on its own thread for each test and talks to it over HTTP; only the
// spooler is replaced. The order in SetUp matters: bind, fill in the Anfitrion, install the guard
// and routes, serve the interface, then start listening.
class Anfitrion : public ::testing::Test {
 protected:
  void SetUp() override {
    datos = carpetaTemporal("tandara-anfitrion-");
    interfaz = datos / "interfaz";
    fs::create_directories(interfaz);
    std::ofstream(interfaz / "index.html") << "<!doctype html><html><head><title>T</title></head><body></body></html>";
    testing::internal::CaptureStdout();
    servicio = std::make_unique<nube::Servicio>(
        nube::cargarAjustes(datos / "nube", {{"direccion", "127.0.0.1"}, {"puerto", "0"}, {"url_publica", ""}}));
    // Port 0 lets the system pick a free one. The real number must be known before
    // instalarAnfitrion, which builds the accepted Host and Origin from it.
    anfitrion.puerto = servicio->enlazar();
    anfitrion.llave = windows::llaveNueva();
    anfitrion.plataforma = &plataforma;
    windows::instalarAnfitrion(*servicio, anfitrion);
    servicio->servirInterfaz(interfaz, "<script src=\"/anfitrion/puente.js\"></script>");
    hilo = std::thread([this] { servicio->atender(); });
    while (!servicio->atendiendo()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    testing::internal::GetCapturedStdout();
    origen = "http://127.0.0.1:" + std::to_string(anfitrion.puerto);
  }
  void TearDown() override {
    // The thread is joined before the service it uses is destroyed, and the folder goes last.
    // Resetting the service here also matters because its handlers refer to anfitrion, which is
    // declared later and so would be destroyed first.
    servicio->detener();
    hilo.join();
    servicio.reset();
    std::error_code e;
    // The error_code overload keeps a failed deletion from throwing out of the teardown.
    fs::remove_all(datos, e);
  }

  httplib::Result invocar(const Json& cuerpo, httplib::Headers cabeceras) {
    httplib::Client c("127.0.0.1", anfitrion.puerto);
    return c.Post(windows::RUTA_INVOCAR, cabeceras, cuerpo.dump(), "application/json");
  }
  // The only headers the guard accepts for a command; the client fills in a matching Host by
  // itself.
  httplib::Headers propias() const { return {{"Origin", origen}, {windows::CABECERA_LLAVE, anfitrion.llave}}; }
  // Returns the command's valor. EXPECT is used because ASSERT needs a void function; the null
  // returned without a response cannot pass unnoticed, since the test has already been marked as
  // failed.
  Json exito(const Json& cuerpo) {
    auto r = invocar(cuerpo, propias());
    EXPECT_TRUE(r);
    if (!r) return nullptr;
    EXPECT_EQ(r->status, 200) << r->body;
    auto j = Json::parse(r->body);
    EXPECT_TRUE(j["ok"].get<bool>()) << r->body;
    return j["valor"];
  }

  // Declared before plataforma, whose spooler keeps a reference to it, so it is built first and
  // destroyed last.
  Grabado grabado;
  windows::PlataformaWindows plataforma{std::make_unique<SpoolerDePrueba>(grabado)};
  fs::path datos, interfaz;
  std::unique_ptr<nube::Servicio> servicio;
  windows::Anfitrion anfitrion;
  std::thread hilo;
  std::string origen;
};

TEST_F(Anfitrion, SoloLaPaginaDelProgramaLlegaAUnComando) {
  const Json imprimir = {{"comando", "imprimir_ticket_raw"},
                         {"argumentos", {{"impresora", "Caja 1"}, {"texto", "x"}, {"titulo", "t"}}}};
  const std::string puerto = std::to_string(anfitrion.puerto);
  struct Caso {
    const char* que;
    httplib::Headers cabeceras;
    int estado;
  };
  // Each case breaks one thing and keeps the rest valid, so a refusal can only come from the check
  // named. The last one expects 421 rather than 403 because the Host is examined before anything
  // else.
  const Caso casos[] = {
      {"otro sitio", {{"Origin", "https://malo.example"}, {windows::CABECERA_LLAVE, anfitrion.llave}}, 403},
      {"otra página local", {{"Origin", "http://127.0.0.1:1"}, {windows::CABECERA_LLAVE, anfitrion.llave}}, 403},
      {"el mismo puerto con otro nombre", {{"Origin", "http://localhost:" + puerto}, {windows::CABECERA_LLAVE, anfitrion.llave}}, 403},
      {"sin origen", {{windows::CABECERA_LLAVE, anfitrion.llave}}, 403},
      {"sin la llave", {{"Origin", origen}}, 403},
      {"con la llave de otro arranque", {{"Origin", origen}, {windows::CABECERA_LLAVE, windows::llaveNueva()}}, 403},
      {"un nombre que apunta aquí (DNS)", {{"Host", "malo.example:" + puerto}, {"Origin", origen}, {windows::CABECERA_LLAVE, anfitrion.llave}}, 421},
  };
  for (const auto& c : casos) {
    auto r = invocar(imprimir, c.cabeceras);
    ASSERT_TRUE(r) << c.que;
    EXPECT_EQ(r->status, c.estado) << c.que;
    EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin")) << c.que;
    EXPECT_FALSE(Json::parse(r->body)["ok"].get<bool>()) << c.que;
  }
  // The request names a printer the fake can open, so a call that slipped through would have left
  // steps here.
  EXPECT_TRUE(grabado.pasos.empty()) << "un comando rechazado llegó a la impresora";

  // A preflight from another site gets no CORS permission at all.
  httplib::Client c("127.0.0.1", anfitrion.puerto);
  auto previo = c.Options(windows::RUTA_INVOCAR, {{"Origin", "https://malo.example"},
                                                  {"Access-Control-Request-Method", "POST"},
                                                  {"Access-Control-Request-Headers", windows::CABECERA_LLAVE}});
  ASSERT_TRUE(previo);
  EXPECT_EQ(previo->status, 403);
  EXPECT_FALSE(previo->has_header("Access-Control-Allow-Origin"));
  // And the service itself answers nobody who names another host.
  auto pagina = c.Get("/", {{"Host", "malo.example:" + puerto}});
  ASSERT_TRUE(pagina);
  // The Host check comes before the path check, so it also covers pages outside /anfitrion/.
  EXPECT_EQ(pagina->status, 421);
}

TEST_F(Anfitrion, UnTicketLlegaALaColaDeImpresionByteAByte) {
  // The spaces around the printer and the title must be trimmed: the fake opens only the exact
  // name, and the title is compared below.
  EXPECT_EQ(exito({{"comando", "imprimir_ticket_raw"},
                   {"argumentos", {{"impresora", "  Caja 1 "}, {"texto", "Ñandú\n\n\n"}, {"titulo", " Ticket 7 "}}}}),
            nullptr);
  const std::vector<std::string> pasos{"abrir", "trabajo", "pagina", "escribir", "fin-pagina", "fin-trabajo", "cerrar"};
  EXPECT_EQ(grabado.pasos, pasos);
  EXPECT_EQ(grabado.impresora, L"Caja 1");
  EXPECT_EQ(grabado.trabajo, L"Ticket 7");
  // Ñ and ú are expected as the single bytes A5 and A3, not as two-byte UTF-8, with "and"
  // unchanged between them. The text ends in three newlines, yet six CR LF pairs must come before
  // the three closing bytes.
  std::vector<std::uint8_t> esperado{0x1B, 0x40, 0x1B, 0x61, 0x00, 0xA5, 0x61, 0x6E, 0x64, 0xA3};
  for (int i = 0; i < 6; ++i) esperado.insert(esperado.end(), {0x0D, 0x0A});
  esperado.insert(esperado.end(), {0x1D, 0x56, 0x00});
  EXPECT_EQ(grabado.bytes, esperado);

  // A printer the spooler cannot open: the command's own message, nothing written.
  grabado = {};
  auto r = invocar({{"comando", "imprimir_ticket_raw"}, {"argumentos", {{"impresora", "Otra"}, {"texto", "x"}, {"titulo", ""}}}},
                   propias());
  ASSERT_TRUE(r);
  EXPECT_EQ(Json::parse(r->body)["mensaje"], "No se pudo abrir la impresora 'Otra'.");
  // With no handle there is nothing to write or close, so not even "cerrar" may follow.
  EXPECT_EQ(grabado.pasos, std::vector<std::string>{"abrir"});

  // No argumentos is sent, which also exercises the empty object the route puts in its place.
  EXPECT_EQ(exito({{"comando", "listar_impresoras"}}),
            (Json{{"impresoras", {"Caja 1", "Térmica"}}, {"predeterminada", "Térmica"}}));
}

TEST_F(Anfitrion, LosRespaldosLleganEnBase64YSeGuardanEnDocumentos) {
  std::string datosZip(64, '\0');
  // The values wrap past 255, as in 37 * 7 = 259, stored as 3. That gives a zero byte and bytes
  // above 127, which handling the data as text could damage.
  for (std::size_t i = 0; i < datosZip.size(); ++i) datosZip[i] = static_cast<char>(i * 7);
  // The same 64 bytes in base64: 21 groups of three and one byte left over, hence the final "==".
  const std::string b64 = "AAcOFRwjKjE4P0ZNVFtiaXB3foWMk5qhqK+2vcTL0tng5+71/AMKERgfJi00O0JJUFdeZWxzeoGIj5adpKuyuQ==";
  // The backup goes to the real documents folder, so part of the random secret makes a name that
  // should not meet an existing one.
  const std::string negocio = "prueba-" + anfitrion.llave.substr(0, 8);
  // The object with the single key __bytes_base64__ stands for raw bytes; the route unpacks it
  // before the command sees its arguments.
  const Json ruta = exito({{"comando", "respaldo_guardar"},
                           {"argumentos", {{"negocio", negocio}, {"nombre", "respaldo_x_2025-01-01.zip"},
                                           {"datos", {{"__bytes_base64__", b64}}}, {"conservar", 30}}}});
  ASSERT_TRUE(ruta.is_string());
  const fs::path guardado = plataforma.carpetaDocumentos() / "Tandara 2.0 Respaldos" / negocio / "respaldo_x_2025-01-01.zip";
  // Binary mode matters on Windows, where text mode would alter line endings and the comparison
  // would be meaningless.
  std::ifstream in(guardado, std::ios::binary);
  std::string leido((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(leido, datosZip);
  // Compared as paths, not as strings, so a difference in separators does not count.
  EXPECT_EQ(rutaDeTexto(ruta.get<std::string>()), guardado);
  EXPECT_EQ(exito({{"comando", "respaldo_lista"}, {"argumentos", {{"negocio", negocio}}}}),
            Json::array({"respaldo_x_2025-01-01.zip"}));
  std::error_code e;
  // Removes only this test's business folder; the parent may hold real backups.
  fs::remove_all(guardado.parent_path(), e);
}

TEST_F(Anfitrion, LaPaginaCargaElPuenteAntesQueLaInterfaz) {
  httplib::Client c("127.0.0.1", anfitrion.puerto);
  // SetUp writes only index.html, so /clientes shows that a route of the interface with no file of
  // its own also gets the page, script included.
  for (const char* ruta : {"/", "/index.html", "/clientes"}) {
    auto r = c.Get(ruta);
    ASSERT_TRUE(r) << ruta;
    EXPECT_EQ(r->status, 200) << ruta;
    // Matching from <head> through <title> checks the position too: the bridge must come before
    // anything else in the head.
    EXPECT_NE(r->body.find("<head><script src=\"/anfitrion/puente.js\"></script><title>"), std::string::npos) << r->body;
  }
  auto guion = c.Get(windows::RUTA_PUENTE);
  ASSERT_TRUE(guion);
  EXPECT_EQ(guion->status, 200);
  EXPECT_NE(guion->body.find(R"("plataforma":"windows")"), std::string::npos);
  EXPECT_NE(guion->body.find(servicio->ajustes().clave_publica), std::string::npos);
  // The script's route asks for no secret, so its text must not contain it; the page gets it from
  // the address the program opens.
  EXPECT_EQ(guion->body.find(anfitrion.llave), std::string::npos) << "el guion no lleva la llave";
}

}  // namespace
