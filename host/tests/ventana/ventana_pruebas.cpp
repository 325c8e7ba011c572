// The desktop window under a real X server (the desktop test layer starts Xvfb): the embedded
// page, the bridge called from the page, local storage across restarts and external links.
#include "../apoyo.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Each enLaPagina call starts a new process, while casa lasts for the whole test. Two calls in one
// test therefore share saved data, and separate tests do not.
class Ventana : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "sin pantalla (DISPLAY)";
  }
  // Runs an async function body in the page of a fresh program start and returns its value.
  Json enLaPagina(const std::string& cuerpo) {
    auto s = prueba::ejecutar({PROGRAMA_SONDA, cuerpo}, 90);
    EXPECT_EQ(s.codigo, 0) << s.errores;
    // The embedded service may print its own lines (the demo sign-ins) before the answer.
    std::string linea;
    std::istringstream lineas(s.texto);
    // Later matches overwrite earlier ones, so the last line with either prefix counts as the
    // answer.
    for (std::string l; std::getline(lineas, l);)
      if (l.starts_with("OK ") || l.starts_with("ERROR ")) linea = l;
    if (!linea.starts_with("OK ")) {
      // ASSERT macros need a function that returns void, so the failure is recorded by hand and
      // the caller receives a JSON null.
      ADD_FAILURE() << "la página respondió: " << s.texto << "\n" << s.errores;
      return nullptr;
    }
    return Json::parse(linea.substr(3));
  }

  prueba::CasaTemporal casa;
};

// The title carries the command's answer through the document, which shows that the page could use
// the reply and not merely receive it.
TEST_F(Ventana, LaPaginaLlamaAEquipoInfoPorElPuenteYLeeLaRespuesta) {
  auto pagina = enLaPagina(R"(
    const info = await window.tandaraPuente.invocar('equipo_info');
    document.title = JSON.stringify(info);
    await new Promise((r) => setTimeout(r, 50));
    return { titulo: document.title, plataforma: tandaraPuente.plataforma, version: tandaraPuente.version,
             congelado: Object.isFrozen(tandaraPuente), nube: tandaraPuente.nube,
             seguro: isSecureContext, uuid: crypto.randomUUID(), comprime: typeof CompressionStream,
             origen: location.origin, raiz: !!document.getElementById('root') };)");
  // The command line runs in the same temporary home, so both routes must report the same machine.
  // The answers are compared as parsed JSON, which leaves spacing and key order out of it.
  auto cli = prueba::ejecutar({PROGRAMA_TANDARA, "--comando", "equipo_info", "{}"});
  ASSERT_EQ(cli.codigo, 0);
  EXPECT_EQ(Json::parse(pagina["titulo"].get<std::string>()), Json::parse(cli.texto));
  EXPECT_EQ(pagina["plataforma"], "linux");
  EXPECT_EQ(pagina["version"], "2.0.16");
  EXPECT_EQ(pagina["congelado"], true);
  // The custom scheme has to count as a secure context, because browsers offer crypto.randomUUID
  // only there.
  EXPECT_EQ(pagina["seguro"], true);
  EXPECT_TRUE(std::regex_match(pagina["uuid"].get<std::string>(), std::regex("[0-9a-f-]{36}")));
  EXPECT_EQ(pagina["comprime"], "function");
  EXPECT_EQ(pagina["origen"], "tandara://app");
  EXPECT_EQ(pagina["raiz"], true);
#if TANDARA_CON_NUBE
  ASSERT_TRUE(pagina["nube"].is_object());
  EXPECT_TRUE(pagina["nube"]["url"].get<std::string>().starts_with("http://127.0.0.1:"));
#else
  EXPECT_TRUE(pagina["nube"].is_null());
#endif
}

// The helper motivo turns each rejection into a pair: whether it is a real Error object, and its
// message. The last call succeeds, which shows that the bridge still works after three refusals.
TEST_F(Ventana, ElPuenteRechazaConElMensajeDelComando) {
  auto r = enLaPagina(R"(
    const motivo = async (p) => { try { await p; return 'resolvió'; } catch (e) { return [e instanceof Error, e.message]; } };
    return [
      await motivo(tandaraPuente.invocar('no_existe')),
      await motivo(tandaraPuente.invocar('respaldo_lista', { negocio: 7 })),
      await motivo(tandaraPuente.invocar('respaldo_guardar', { negocio: 'n', nombre: 'respaldo_x.zip', datos: [1, 2], conservar: 3 })),
      await tandaraPuente.invocar('respaldo_lista', { negocio: 'sin-respaldos' }),
    ];)");
  EXPECT_EQ(r, Json::parse(R"([
    [true, "Comando desconocido: «no_existe»."],
    [true, "El comando «respaldo_lista» necesita el argumento «negocio»: texto."],
    [true, "El respaldo está vacío."],
    []
  ])"));
}

// The fallback to index.html must also work through the window's own scheme, while a real file
// such as the logo keeps its type.
TEST_F(Ventana, UnaRutaDesconocidaSirveIndexHtml) {
  auto r = enLaPagina(R"(
    const clientes = await fetch('/clientes');
    const logo = await fetch('/logo.png');
    return { texto: await clientes.text(), tipo: clientes.headers.get('content-type'),
             logo: logo.headers.get('content-type') };)");
  EXPECT_EQ(r["texto"], prueba::leerArchivo(fs::path(CARPETA_INTERFAZ) / "index.html"));
  // Only the start is compared, so a charset after the type is accepted.
  EXPECT_TRUE(r["tipo"].get<std::string>().starts_with("text/html")) << r["tipo"];
  EXPECT_EQ(r["logo"], "image/png");
}

TEST_F(Ventana, ElAlmacenamientoLocalSobreviveAlReinicio) {
  // The process id makes the value differ between runs, so leftovers of another run are unlikely
  // to match.
  const std::string valor = "valor-" + std::to_string(getpid());
  EXPECT_EQ(enLaPagina("localStorage.setItem('tandara.prueba', '" + valor + "'); return localStorage.getItem('tandara.prueba');"),
            valor);
  // This is a new process, so the value can only come from what the first one stored on disk.
  EXPECT_EQ(enLaPagina("return localStorage.getItem('tandara.prueba');"), valor);
  EXPECT_TRUE(fs::is_directory(casa.raiz() / ".local/share/com.morvikforge.tandara/vista-web"));
}

// Six external links are clicked and four must reach the system: both whatsapp links are dropped,
// with and without a new window. The link to "#/clientes" stays inside the page.
TEST_F(Ventana, LosEnlacesExternosVanAlSistemaYWhatsappNoAbreNada) {
  auto r = enLaPagina(R"(
    const clic = (href, extra = {}, target = '') => {
      const a = document.createElement('a');
      a.href = href;
      if (target) a.target = target;
      document.body.appendChild(a);
      a.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ...extra }));
    };
    const espera = (ms) => new Promise((r) => setTimeout(r, ms));
    clic('whatsapp://send?phone=5215512345678');
    clic('whatsapp://send?phone=1', {}, '_blank');
    clic('https://ejemplo.mx/nueva', {}, '_blank');
    clic('https://ejemplo.mx/ctrl', { ctrlKey: true });
    clic('https://ejemplo.mx/misma-ventana');
    clic('tel:5512345678');
    await espera(800);
    clic('#/clientes');
    await espera(200);
    let rechazo = null;
    try { await tandaraPuente.invocar('plugin:opener|open_url', { url: 'whatsapp://send?phone=2' }); }
    catch (e) { rechazo = e.message; }
    return { donde: location.href, rechazo };)");
  // The page is still in place after an external link without a target, and just the fragment has
  // changed.
  EXPECT_EQ(r["donde"], "tandara://app/index.html#/clientes");
  EXPECT_EQ(r["rechazo"], "No se permite abrir la dirección «whatsapp://send?phone=2».");
  auto abiertos = casa.esperarAbiertos(4);
  // The links are handed over separately, so their order of arrival is not relied on.
  std::sort(abiertos.begin(), abiertos.end());
  EXPECT_EQ(abiertos, (std::vector<std::string>{"https://ejemplo.mx/ctrl", "https://ejemplo.mx/misma-ventana",
                                                "https://ejemplo.mx/nueva", "tel:5512345678"}));
}

// Covers the two forms in which a page can pass bytes, a plain array and a Uint8Array, as well as
// an empty array.
TEST_F(Ventana, LosBytesLleganExactosPorElPuente) {
  // The downloads folder is configured before the program starts, so the expected paths do not
  // depend on the system's language.
  casa.carpetasDeUsuario({R"(XDG_DOWNLOAD_DIR="$HOME/Descargas")"});
  // The step of 7 is odd, so the pattern 3, 10, 17 and so on runs through all 256 byte values
  // before it repeats, and 70000 bytes exceed 65536.
  auto r = enLaPagina(R"(
    const largo = Array.from({ length: 70000 }, (_, i) => (i * 7 + 3) & 255);
    return [
      await tandaraPuente.invocar('guardar_archivo', { nombre: 'lista.bin', datos: largo }),
      await tandaraPuente.invocar('guardar_archivo', { nombre: 'tipado.bin', datos: new Uint8Array(largo.slice(0, 1000)) }),
      await tandaraPuente.invocar('guardar_archivo', { nombre: 'corto.bin', datos: [0, 255, 10] }),
      await tandaraPuente.invocar('guardar_archivo', { nombre: 'vacio.bin', datos: [] }),
    ];)");
  const auto descargas = casa.raiz() / "Descargas";
  EXPECT_EQ(r, Json::array({(descargas / "lista.bin").string(), (descargas / "tipado.bin").string(),
                            (descargas / "corto.bin").string(), (descargas / "vacio.bin").string()}));
  std::string largo;
  // Builds the same sequence independently of the page, so a byte altered on the way shows up as a
  // difference.
  for (int i = 0; i < 70000; ++i) largo.push_back(static_cast<char>((i * 7 + 3) & 255));
  EXPECT_EQ(prueba::leerArchivo(descargas / "lista.bin"), largo);
  EXPECT_EQ(prueba::leerArchivo(descargas / "tipado.bin"), largo.substr(0, 1000));
  // The explicit length is needed because the first byte is zero.
  EXPECT_EQ(prueba::leerArchivo(descargas / "corto.bin"), std::string("\x00\xff\n", 3));
  EXPECT_EQ(prueba::leerArchivo(descargas / "vacio.bin"), "");
}

// The text is read back through the same page API. For the camera only the presence of the
// function is checked, and no device is opened.
TEST_F(Ventana, LaPaginaCopiaTextoAlPortapapeles) {
  auto r = enLaPagina(R"(
    await navigator.clipboard.writeText('Lista copiada ñ');
    return { leido: await navigator.clipboard.readText(), camara: typeof navigator.mediaDevices?.getUserMedia };)");
  EXPECT_EQ(r["leido"], "Lista copiada ñ");
  EXPECT_EQ(r["camara"], "function");
}

#if TANDARA_CON_NUBE
TEST_F(Ventana, LaPaginaLlegaAlServicioIntegradoConSuClave) {
  // A refused sign-in still answers: the request crossed CORS with its custom headers.
  auto r = enLaPagina(R"(
    const { url, clave } = tandaraPuente.nube;
    const respuesta = await fetch(url + '/auth/v1/token?grant_type=password', {
      method: 'POST',
      headers: { apikey: clave, authorization: 'Bearer ' + clave, 'content-type': 'application/json' },
      body: JSON.stringify({ email: 'nadie@ejemplo.invalid', password: 'no-es-esta' }),
    });
    return { estado: respuesta.status, cuerpo: await respuesta.json() };)");
  // A status in the 400 range proves that the service itself answered. Had CORS blocked the
  // request, fetch would have thrown and the helper would have reported an error line instead.
  EXPECT_GE(r["estado"].get<int>(), 400) << r.dump();
  EXPECT_LT(r["estado"].get<int>(), 500) << r.dump();
  EXPECT_TRUE(fs::is_directory(casa.raiz() / ".local/share/com.morvikforge.tandara/nube"));
}
#endif

// The real program: its window as the system sees it.
TEST_F(Ventana, ElProgramaAbreLaVentanaMainConSuTamanoYSuMinimo) {
  // The program is started by hand because it has to keep running while the other tools inspect
  // it, and its process id is needed for the signal at the end.
  pid_t pid = fork();
  if (pid == 0) {
    execl(PROGRAMA_TANDARA, PROGRAMA_TANDARA, nullptr);
    _exit(127);
  }
  std::string id;
  // Sleeps at most 200 times 100 ms, 20 seconds, besides the time of the searches, and stops at
  // the first visible window with exactly this title.
  for (int i = 0; i < 200 && id.empty(); ++i) {
    auto s = prueba::ejecutar({"xdotool", "search", "--onlyvisible", "--name", "^Tandara Morvik$"}, 10);
    // Keeps the first line if several windows match; without a match the text is empty and the
    // loop goes on.
    id = s.texto.substr(0, s.texto.find('\n'));
    if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(id.empty()) << "la ventana no apareció";
  auto info = prueba::ejecutar({"xwininfo", "-id", id}).texto;
  EXPECT_NE(info.find("Width: 1280"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 800"), std::string::npos) << info;
  // These window properties hold what a window manager reads: the minimum size, the role, the
  // application class and the icon.
  auto hints = prueba::ejecutar({"xprop", "-id", id, "WM_NORMAL_HINTS", "WM_WINDOW_ROLE", "WM_CLASS", "_NET_WM_ICON"}).texto;
  EXPECT_NE(hints.find(R"(WM_WINDOW_ROLE(STRING) = "main")"), std::string::npos) << hints.substr(0, 400);
  EXPECT_NE(hints.find("com.morvikforge.tandara"), std::string::npos) << hints.substr(0, 400);
  EXPECT_NE(hints.find("minimum size: 360 by 600"), std::string::npos) << hints;
  EXPECT_NE(hints.find("_NET_WM_ICON(CARDINAL)"), std::string::npos) << hints.substr(0, 400);
  // A termination request closes the window and the program ends normally.
  kill(pid, SIGTERM);
  int estado = 0;
  waitpid(pid, &estado, 0);
  // An unhandled SIGTERM would end the process by signal, so a normal exit shows that the program
  // caught the request and shut down by itself.
  EXPECT_TRUE(WIFEXITED(estado)) << "terminó por la señal " << WTERMSIG(estado);
  EXPECT_EQ(WEXITSTATUS(estado), 0);
}

}  // namespace
