// The files built into the program, the bridge script and the command-line entry.
#include "apoyo.hpp"
#include "embebidos/archivos_embebidos.hpp"
#include "puente/guion_puente.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;
using nucleo::Json;

// The comparison runs both ways: each regular file on disk must be in the table and come back byte
// for byte, and the final count then rules out table entries that have no file behind them. The
// set holds the table's paths so that membership can be checked apart from serving.
TEST(ArchivosEmbebidos, CadaArchivoDeLaInterfazVuelveIgualYComprimido) {
  std::set<std::string> enLaTabla;
  for (const auto& a : tandara::archivosEmbebidos()) enLaTabla.insert(a.ruta);
  std::size_t vistos = 0;
  for (const auto& e : fs::recursive_directory_iterator(CARPETA_INTERFAZ)) {
    if (!e.is_regular_file()) continue;
    // Table paths start with a slash and use forward slashes, so assets/x.js below the folder is
    // looked up as "/assets/x.js".
    const std::string ruta = "/" + fs::relative(e.path(), CARPETA_INTERFAZ).generic_string();
    SCOPED_TRACE(ruta);
    // Membership is asserted before serving because servirArchivo answers an unknown path with
    // index.html, so a missing file would otherwise look like one with the wrong contents.
    ASSERT_TRUE(enLaTabla.count(ruta));
    auto servido = tandara::servirArchivo(tandara::archivosEmbebidos(), ruta);
    ASSERT_TRUE(servido);
    EXPECT_EQ(servido->contenido, prueba::leerArchivo(e.path()));
    ++vistos;
  }
  // Each visited path was already found in the set, so equal counts leave no room for an extra
  // entry.
  EXPECT_EQ(vistos, enLaTabla.size()) << "la tabla tiene archivos que la carpeta no tiene";
  for (const auto& a : tandara::archivosEmbebidos()) {
    // Compression is real: text files shrink.
    if (tandara::tipoPorExtension(a.ruta).starts_with("text/"))
      EXPECT_LT(a.tamano, fs::file_size(fs::path(CARPETA_INTERFAZ) / (a.ruta + 1))) << a.ruta;
  }
}

// The served file decides the type, not the requested path: "/assets/no-existe.js" must come back
// as text/html along with the index page. The empty path and one containing ".." get the same
// answer.
TEST(ArchivosEmbebidos, RutaDesconocidaRespondeIndexHtml) {
  const auto indice = prueba::leerArchivo(fs::path(CARPETA_INTERFAZ) / "index.html");
  for (const char* ruta : {"/clientes", "/", "", "/assets/no-existe.js", "/index.html", "/../index.html"}) {
    auto servido = tandara::servirArchivo(tandara::archivosEmbebidos(), ruta);
    ASSERT_TRUE(servido) << ruta;
    EXPECT_EQ(servido->contenido, indice) << ruta;
    EXPECT_EQ(servido->tipo, "text/html") << ruta;
  }
}

// The extension is matched without regard to case, as ".CSS" shows, and counts only in the last
// path segment: the dot in "/carpeta.v2/archivo" belongs to a folder, so the type falls back to
// application/octet-stream.
TEST(ArchivosEmbebidos, TipoDeContenidoPorExtension) {
  const std::pair<const char*, const char*> casos[] = {
      {"/index.html", "text/html"},     {"/assets/index-4f2a.js", "text/javascript"}, {"/assets/x.CSS", "text/css"},
      {"/logo.png", "image/png"},       {"/assets/inter-latin.woff2", "font/woff2"},  {"/icono.svg", "image/svg+xml"},
      {"/sin-extension", "application/octet-stream"}, {"/carpeta.v2/archivo", "application/octet-stream"},
  };
  for (auto [ruta, tipo] : casos) EXPECT_EQ(tandara::tipoPorExtension(ruta), tipo) << ruta;
}

TEST(ArchivosEmbebidos, ElIconoDelProgramaEsUnPng) {
  auto iconos = tandara::iconosEmbebidos();
  // This must be an ASSERT, since the next line indexes the first icon.
  ASSERT_EQ(iconos.size(), 1u);
  auto png = tandara::descomprimir(iconos[0]);
  ASSERT_TRUE(png);
  // These eight bytes are the PNG signature. It contains both CR LF and a lone LF, so a
  // line-ending conversion on the way would show up here.
  EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// The placeholder must be gone after the substitution, and a missing cloud is written as an
// explicit null, so the page can read the key either way.
TEST(GuionDelPuente, LlevaLaPlataformaLaVersionYLaNube) {
  auto sin = tandara::guionDelPuente("linux", std::nullopt);
  EXPECT_EQ(sin.find("__CONFIGURACION__"), std::string::npos);
  EXPECT_NE(sin.find(R"({"nube":null,"plataforma":"linux","version":"2.0.16"})"), std::string::npos);
  // A value that could end the expression early stays inside its string.
  auto con = tandara::guionDelPuente("linux", tandara::DatosDeLaNube{"http://127.0.0.1:5", "cla\"ve\u2028</script>"});
  EXPECT_NE(con.find(R"("nube":{"clave":"cla\"ve\u2028</script>","url":"http://127.0.0.1:5"})"), std::string::npos);
}

TEST(LineaDeOrdenes, EjecutaUnComandoSinVentana) {
  prueba::CasaTemporal casa;
  unsetenv("DISPLAY");
  auto info = prueba::ejecutar({PROGRAMA_TANDARA, "--comando", "equipo_info", "{}"});
  ASSERT_EQ(info.codigo, 0) << info.errores;
  auto valor = Json::parse(info.texto);
  EXPECT_GE(valor["id"].get<std::string>().size(), 8u);
  EXPECT_TRUE(valor["nombre"].is_string());

  // A business without backups is not an error: the exit code is 0 and the output is an empty JSON
  // array with a line end.
  auto lista = prueba::ejecutar({PROGRAMA_TANDARA, "--comando", "respaldo_lista", R"({"negocio":"nadie"})"});
  EXPECT_EQ(lista.codigo, 0);
  EXPECT_EQ(lista.texto, "[]\n");

  struct Caso {
    std::vector<std::string> argv;
    int codigo;
    const char* errores;
  };
  // Exit code 1 means the command was unknown or refused the request, and 2 means its arguments
  // could not be parsed as JSON. In both cases the message goes to the error stream and standard
  // output stays empty.
  const Caso fallas[] = {
      {{"--comando", "respaldo_lista", R"({"negocio":".x"})"}, 1, "Nombre de carpeta no válido.\n"},
      {{"--comando", "no_existe", "{}"}, 1, "Comando desconocido: «no_existe».\n"},
      {{"--comando", "respaldo_lista", "{"}, 2, "Los argumentos del comando «respaldo_lista» no son JSON válido.\n"},
      {{"--comando", "plugin:opener|open_url", R"({"url":"whatsapp://send"})"}, 1,
       "No se permite abrir la dirección «whatsapp://send».\n"},
  };
  for (const auto& f : fallas) {
    std::vector<std::string> argv = {PROGRAMA_TANDARA};
    argv.insert(argv.end(), f.argv.begin(), f.argv.end());
    auto s = prueba::ejecutar(argv);
    EXPECT_EQ(s.codigo, f.codigo) << f.argv[1];
    EXPECT_EQ(s.errores, f.errores);
    EXPECT_EQ(s.texto, "");
  }
  // The refused whatsapp address must not have reached the system's opener either, which the exit
  // code alone would not show.
  EXPECT_TRUE(casa.esperarAbiertos(1, 1000).empty());
}

TEST(LineaDeOrdenes, SinPantallaLaVentanaFallaConUnMensajeClaro) {
  prueba::CasaTemporal casa;
  // Both variables are removed because either one could give the program a screen to open its
  // window on.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  auto s = prueba::ejecutar({PROGRAMA_TANDARA});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_NE(s.errores.find("tandara: no se pudo abrir la ventana: no hay una pantalla disponible"), std::string::npos) << s.errores;
}

}  // namespace

namespace {

// Binary arguments arrive as an object whose single key holds base64, and desempacarBytes replaces
// that object in place with a JSON binary value.
TEST(GuionDelPuente, LosBytesEnBase64VuelvenComoBinario) {
  struct Caso {
    const char* base64;
    std::vector<std::uint8_t> bytes;
  };
  // The cases cover two, one and no padding signs, and the "/" and "+" of the standard alphabet.
  // For "AP8=" the sextets 0, 15 and 60 give the bits 00000000 11111111 plus two spare zeros,
  // hence the bytes 0 and 255.
  const Caso casos[] = {
      {"", {}},
      {"AA==", {0}},
      {"AP8=", {0, 255}},
      {"AQID", {1, 2, 3}},
      {"/+7dzA==", {0xFF, 0xEE, 0xDD, 0xCC}},
  };
  for (const auto& c : casos) {
    Json args = {{"datos", {{"__bytes_base64__", c.base64}}}, {"nombre", "x"}};
    tandara::desempacarBytes(args);
    ASSERT_TRUE(args["datos"].is_binary()) << c.base64;
    // The binary value carries an optional subtype besides its bytes, so the range is copied into
    // a plain vector to compare the bytes alone.
    EXPECT_EQ(std::vector<std::uint8_t>(args["datos"].get_binary().begin(), args["datos"].get_binary().end()), c.bytes);
    EXPECT_EQ(args["nombre"], "x");
  }
  // Broken base64, or a record that merely looks alike, stays as sent (and a command refuses it).
  for (const char* roto : {"AQI", "A===", "AQ=D", "AQ!D", "=AQI"}) {
    // The broken inputs are, in order: a length that is not a multiple of four, too much padding,
    // padding before the end, a sign outside the alphabet and padding at the start.
    Json args = {{"datos", {{"__bytes_base64__", roto}}}};
    tandara::desempacarBytes(args);
    EXPECT_TRUE(args["datos"].is_object()) << roto;
  }
  // The base64 here is valid, but the second key makes this an ordinary record, so it must not be
  // converted.
  Json otro = {{"datos", {{"__bytes_base64__", "AQID"}, {"otra", 1}}}};
  tandara::desempacarBytes(otro);
  EXPECT_TRUE(otro["datos"].is_object());
}

}  // namespace
