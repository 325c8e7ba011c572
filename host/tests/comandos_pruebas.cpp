// The host commands against the real Linux layer, inside a private home.
#include "apoyo.hpp"
#include "comandos/comandos.hpp"
#include "plataforma/linux/plataforma_linux.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace tandara;
using nucleo::Json;
namespace fs = std::filesystem;

// Predictable bytes: seed 7 gives 7, 38, 69 and so on. As 31 is odd, 256 consecutive items cover
// every byte value once, and another seed gives different content of the same length.
Json bytesDe(std::size_t n, int semilla = 7) {
  Json lista = Json::array();
  for (std::size_t i = 0; i < n; ++i) lista.push_back((i * 31 + semilla) % 256);
  return lista;
}

// Base of the command tests. Each test gets a new object, so it starts with an empty home and an
// empty log of opened things. Calls go through atenderComando, the same entry for good and bad
// requests, and the helpers check the outcome before handing back the part worth comparing.
class Comandos : public ::testing::Test {
 protected:
  // Only the configuration is written; the three folders themselves do not exist yet, so a test
  // can tell whether a command created them.
  void SetUp() override {
    casa.carpetasDeUsuario({R"(XDG_DOWNLOAD_DIR="$HOME/Descargas")", R"(XDG_DOCUMENTS_DIR="$HOME/Documentos")",
                            R"(XDG_DESKTOP_DIR="$HOME/Escritorio")"});
  }
  Respuesta llamar(const char* comando, const Json& args) { return atenderComando(plataforma, comando, args); }
  // A failed expectation is recorded but does not stop the test: the value is returned even when
  // the command was refused.
  Json exito(const char* comando, const Json& args) {
    auto r = llamar(comando, args);
    EXPECT_TRUE(r.ok) << comando << ": " << r.mensaje;
    return r.valor;
  }
  // Returns the message so the caller can compare it exactly or by its beginning. An unexpected
  // success prints the value that came back.
  std::string falla(const char* comando, const Json& args) {
    auto r = llamar(comando, args);
    EXPECT_FALSE(r.ok) << comando << " devolvió " << r.valor.dump();
    return r.mensaje;
  }
  fs::path descargas() const { return casa.raiz() / "Descargas"; }
  fs::path respaldos(const std::string& negocio) const {
    return casa.raiz() / "Documentos" / "Tandara 2.0 Respaldos" / negocio;
  }

  // Must stay declared before plataforma: members are built in order and destroyed in reverse, so
  // the private environment is in place for the platform's whole life.
  prueba::CasaTemporal casa;
  linux_::PlataformaLinux plataforma;
};

// --- The bridge's refusals, before any command runs -------------------------------------

TEST_F(Comandos, ArgumentosQueFaltanOTienenOtroTipoSeRechazanNombrandoComandoYArgumento) {
  struct Caso {
    const char* comando;
    Json args;
    const char* mensaje;
  };
  // Each row breaks one rule: a missing argument, a wrong type, 256 as the first value beyond a
  // byte, or a fraction where a whole number is due. The text "30" is not converted to a number,
  // null is not text, an array is not a record of arguments, and command names are case-sensitive.
  const Caso casos[] = {
      {"guardar_archivo", {{"datos", Json::array()}}, "El comando «guardar_archivo» necesita el argumento «nombre»: texto."},
      {"guardar_archivo", {{"nombre", "x.xlsx"}, {"datos", "AAA"}},
       "El comando «guardar_archivo» necesita el argumento «datos»: lista de bytes (0 a 255)."},
      {"guardar_archivo", {{"nombre", "x.xlsx"}, {"datos", {1, 256}}},
       "El comando «guardar_archivo» necesita el argumento «datos»: lista de bytes (0 a 255)."},
      {"guardar_archivo", {{"nombre", "x.xlsx"}, {"datos", {1.5}}},
       "El comando «guardar_archivo» necesita el argumento «datos»: lista de bytes (0 a 255)."},
      {"respaldo_guardar", {{"negocio", "n"}, {"nombre", "respaldo_x.zip"}, {"datos", bytesDe(30)}, {"conservar", "30"}},
       "El comando «respaldo_guardar» necesita el argumento «conservar»: número entero."},
      {"respaldo_guardar", {{"negocio", "n"}, {"nombre", "respaldo_x.zip"}, {"datos", bytesDe(30)}, {"conservar", 2.5}},
       "El comando «respaldo_guardar» necesita el argumento «conservar»: número entero."},
      {"imprimir_ticket_raw", {{"impresora", "x"}, {"texto", nullptr}, {"titulo", ""}},
       "El comando «imprimir_ticket_raw» necesita el argumento «texto»: texto."},
      {"mostrar_en_carpeta", {{"ruta", 5}}, "El comando «mostrar_en_carpeta» necesita el argumento «ruta»: texto."},
      {"respaldo_lista", Json::array(), "El comando «respaldo_lista» necesita sus argumentos en un registro."},
      {"plugin:opener|open_url", Json::object(), "El comando «plugin:opener|open_url» necesita el argumento «url»: texto."},
      {"borrar_todo", Json::object(), "Comando desconocido: «borrar_todo»."},
      {"Equipo_Info", Json::object(), "Comando desconocido: «Equipo_Info»."},
  };
  for (const auto& c : casos) EXPECT_EQ(falla(c.comando, c.args), c.mensaje) << c.args.dump();
  // Nothing ran: no file was written and nothing was opened.
  EXPECT_FALSE(fs::exists(descargas()));
  // Among the refused calls is one to the link opener, which would have left a line here had it
  // run.
  EXPECT_TRUE(casa.abiertos().empty());
}

// --- equipo_info ---------------------------------------------------------------------------

TEST_F(Comandos, EquipoInfoLeeElIdentificadorDeLaMaquina) {
  const auto etc = casa.raiz() / "etc-machine-id", dbus = casa.raiz() / "dbus-machine-id";
  struct Caso {
    const char* etc;  // nullptr: the file does not exist
    const char* dbus;
    const char* id;   // nullptr: the command fails
    const char* mensaje;
  };
  // The first file wins when it holds a usable id; a missing or empty one lets the second answer.
  // Surrounding spaces and line ends are cut. Seven characters are too few, and with no second
  // file the command fails just as it does with neither.
  const Caso casos[] = {
      {"4c4c4544004b3510804bb4c04f4d4d32\n", "ignorado00000000", "4c4c4544004b3510804bb4c04f4d4d32", ""},
      {nullptr, "  0123456789abcdef \n", "0123456789abcdef", ""},
      {"", "fedcba9876543210", "fedcba9876543210", ""},
      {"1234567", nullptr, nullptr, "No se encontró el identificador del equipo."},
      {nullptr, nullptr, nullptr, "No se encontró el identificador del equipo."},
  };
  for (const auto& c : casos) {
    // Both files are removed before each row, since a null entry means absent: the second row
    // would otherwise still find the first row's etc file and get its id.
    fs::remove(etc);
    fs::remove(dbus);
    if (c.etc) prueba::escribirArchivo(etc, c.etc);
    if (c.dbus) prueba::escribirArchivo(dbus, c.dbus);
    linux_::PlataformaLinux conArchivos({etc, dbus});
    auto r = atenderComando(conArchivos, "equipo_info", Json::object());
    if (c.id) {
      // An assertion, because the lines below index into the value, which is only meaningful after
      // a success.
      ASSERT_TRUE(r.ok) << r.mensaje;
      EXPECT_EQ(r.valor["id"], c.id);
      EXPECT_TRUE(r.valor["nombre"].is_string());
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.mensaje, c.mensaje);
    }
  }
}

TEST_F(Comandos, EquipoInfoDelSistemaDaElNombreDelEquipo) {
  auto info = exito("equipo_info", Json::object());
  char nombre[256] = {};
  // One byte less than the buffer is offered, so the last zero survives even if a long name is cut
  // without a terminator.
  gethostname(nombre, sizeof nombre - 1);
  EXPECT_EQ(info["nombre"], nombre);
  // This call reads the real machine's id, so only its minimum length of 8 can be expected, in
  // line with the seven characters refused above.
  EXPECT_GE(info["id"].get<std::string>().size(), 8u);
}

// --- guardar_archivo -------------------------------------------------------------------------

TEST_F(Comandos, GuardarArchivoGuardaEnDescargasConNombreSeguroYLoAbre) {
  // Slashes and colons become underscores, while accents and spaces stay. In the last row the dots
  // are kept, but without separators they can no longer climb out of the folder. An empty name
  // gets a default one.
  const std::pair<const char*, const char*> casos[] = {
      {"a/b:c.xlsx", "a_b_c.xlsx"},
      {"Reporte Ñandú.xlsx", "Reporte Ñandú.xlsx"},
      {"", "archivo.xlsx"},
      {"../../fuera.xlsx", ".._.._fuera.xlsx"},
  };
  // The log grows over the whole test, so the expected count rises by one per file and the newest
  // line is the one to compare.
  std::size_t abiertos = 0;
  for (auto [pedido, guardado] : casos) {
    // 300 bytes include every value from 0 to 255, so a zero byte or a line end altered on the way
    // to disk would show.
    const Json datos = bytesDe(300);
    auto ruta = exito("guardar_archivo", {{"nombre", pedido}, {"datos", datos}});
    EXPECT_EQ(ruta, (descargas() / guardado).string());
    std::string esperado;
    for (int b : datos) esperado.push_back(static_cast<char>(b));
    EXPECT_EQ(prueba::leerArchivo(descargas() / guardado), esperado);
    auto lineas = casa.esperarAbiertos(++abiertos);
    ASSERT_EQ(lineas.size(), abiertos);
    EXPECT_EQ(lineas.back(), (descargas() / guardado).string());
  }
  // Everything stayed inside Downloads.
  for (const auto& e : fs::recursive_directory_iterator(casa.raiz()))
    if (e.is_regular_file() && e.path().extension() == ".xlsx") EXPECT_EQ(e.path().parent_path(), descargas());
}

TEST_F(Comandos, GuardarArchivoReemplazaUnoEscribibleYNumeraCuandoNoSePuedeEscribir) {
  // The old content is longer than the two new bytes, so a write that did not truncate the file
  // would leave a visible tail.
  prueba::escribirArchivo(descargas() / "viejo.xlsx", "contenido anterior mucho más largo");
  EXPECT_EQ(exito("guardar_archivo", {{"nombre", "viejo.xlsx"}, {"datos", {1, 2}}}), (descargas() / "viejo.xlsx").string());
  EXPECT_EQ(prueba::leerArchivo(descargas() / "viejo.xlsx"), std::string("\x01\x02"));

  // A name that cannot be written (here a folder holds it, as a locked file would) gets numbered.
  const std::pair<const char*, const char*> casos[] = {
      {"reporte.xlsx", "reporte (2).xlsx"},
      {".hidden", ".hidden (2)"},
      {"data.", "data. (2)"},
  };
  // The number goes before the extension. The leading dot of ".hidden" does not start one, nor
  // does the final dot of "data.", so both get it at the end.
  for (auto [nombre, numerado] : casos) {
    fs::create_directories(descargas() / nombre);
    EXPECT_EQ(exito("guardar_archivo", {{"nombre", nombre}, {"datos", {65}}}), (descargas() / numerado).string());
    EXPECT_EQ(prueba::leerArchivo(descargas() / numerado), "A");
  }
  // With (3) blocked by a folder, a search that skipped the existing (2) would end at (4), and the
  // path below would not match.
  fs::create_directories(descargas() / "reporte (3).xlsx");
  prueba::escribirArchivo(descargas() / "reporte (2).xlsx", "ya existía");
  // (2) exists but is writable: it is replaced, (3) is never needed.
  EXPECT_EQ(exito("guardar_archivo", {{"nombre", "reporte.xlsx"}, {"datos", {66}}}),
            (descargas() / "reporte (2).xlsx").string());
}

TEST_F(Comandos, GuardarArchivoSinNingunNombreLibreFallaConElErrorDelUltimoIntento) {
  fs::create_directories(descargas() / "r.xlsx");
  // Together with the plain name this blocks all 50 candidates, from "r.xlsx" to "r (50).xlsx".
  // The search must stop there, and the check for (51) proves that it does.
  for (int n = 2; n <= 50; ++n) fs::create_directories(descargas() / ("r (" + std::to_string(n) + ").xlsx"));
  EXPECT_EQ(falla("guardar_archivo", {{"nombre", "r.xlsx"}, {"datos", {1}}}),
            "No se pudo guardar el archivo (cierra Excel si lo tienes abierto): Is a directory");
  EXPECT_FALSE(fs::exists(descargas() / "r (51).xlsx"));
  EXPECT_TRUE(casa.abiertos().empty());
}

TEST_F(Comandos, SinCarpetaDeDescargasUsaElEscritorioYSiNoSePuedeCrearFalla) {
  // A download folder set to the home itself counts as not configured, so the file goes to the
  // desktop folder instead of loose into the home.
  casa.carpetasDeUsuario({R"(XDG_DESKTOP_DIR="$HOME/Escritorio")", R"(XDG_DOWNLOAD_DIR="$HOME/")"});
  EXPECT_EQ(exito("guardar_archivo", {{"nombre", "x.csv"}, {"datos", {1}}}), (casa.raiz() / "Escritorio" / "x.csv").string());

  casa.carpetasDeUsuario({R"(XDG_DOWNLOAD_DIR="$HOME/archivo-comun/Descargas")"});
  // A regular file stands where a parent folder is needed, so Descargas cannot be created.
  prueba::escribirArchivo(casa.raiz() / "archivo-comun", "un archivo, no una carpeta");
  // rfind with position 0 tests only the beginning of the message; the system's own error text
  // after it is left open.
  EXPECT_EQ(falla("guardar_archivo", {{"nombre", "x.csv"}, {"datos", {1}}}).rfind("No se pudo preparar Descargas: ", 0), 0u);
}

// --- mostrar_en_carpeta -----------------------------------------------------------------------

TEST_F(Comandos, MostrarEnCarpetaSinGestorDeArchivosAbreLaCarpeta) {
  // The file is never created: with no session bus, the command falls back to its parent folder,
  // and the log must hold that folder and not the file.
  const auto archivo = descargas() / "reporte.xlsx";
  EXPECT_TRUE(exito("mostrar_en_carpeta", {{"ruta", archivo.string()}}).is_null());
  EXPECT_EQ(casa.esperarAbiertos(1), std::vector<std::string>{descargas().string()});
}

TEST_F(Comandos, MostrarEnCarpetaSinProgramaParaAbrirFalla) {
  // The folder does not exist, so not even the recording xdg-open can be found. The home saved
  // PATH when it was built and restores it at the end, so later tests are not affected.
  setenv("PATH", (casa.raiz() / "vacia").c_str(), 1);
  EXPECT_EQ(falla("mostrar_en_carpeta", {{"ruta", "/tmp/x.xlsx"}}).rfind("No se pudo abrir la carpeta: ", 0), 0u);
}

// --- The link opener ---------------------------------------------------------------------------

TEST_F(Comandos, ElAbridorSoloEntregaDireccionesWebCorreoYTelefono) {
  // The scheme is compared without regard to case, as "HTTPS:" and "Tel:" show.
  const char* permitidas[] = {"https://ejemplo.mx/descarga?x=1", "http://a.b", "HTTPS://A.B", "mailto:ana@ejemplo.mx",
                              "tel:+525512345678", "Tel:5512345678"};
  for (const char* url : permitidas) EXPECT_TRUE(exito("plugin:opener|open_url", {{"url", url}}).is_null()) << url;
  // Only the number of lines is compared, since detached starts may reach the log in any order.
  EXPECT_EQ(casa.esperarAbiertos(std::size(permitidas)).size(), std::size(permitidas));

  // Besides other schemes, the list holds text with no scheme at all: a page path, something that
  // looks like an option, nothing, and an address lacking its colon.
  const char* rechazadas[] = {"whatsapp://send?phone=5215512345678", "whatsapp:+52", "file:///etc/passwd",
                              "javascript:alert(1)", "/clientes", "--help", "", "ftp://x", "https//sin-dos-puntos"};
  for (const char* url : rechazadas)
    EXPECT_EQ(falla("plugin:opener|open_url", {{"url", url}}), std::string("No se permite abrir la dirección «") + url + "».");
  // 100 lines can never arrive, so this waits the full second, 20 reads of 50 ms, giving a late
  // start time to show. The count must still be the 6 allowed ones.
  EXPECT_EQ(casa.esperarAbiertos(100, 1000).size(), std::size(permitidas)) << "una dirección rechazada llegó al sistema";
}

// --- Backups ----------------------------------------------------------------------------------------

TEST_F(Comandos, RespaldoRevisaClaveNombreYTamanoEnEseOrden) {
  struct Caso {
    const char* negocio;
    const char* nombre;
    std::size_t bytes;
    const char* mensaje;  // nullptr: stored
  };
  // Rows with two faults show which check comes first. "Respaldo_x.zip" with 21 bytes is refused
  // for its name, not its size, and ".oculto" with "malo.zip" is refused for the archive name, not
  // the folder. The size limit lies between 21 and 22 bytes, and nothing is required between
  // "respaldo_" and ".zip".
  const Caso casos[] = {
      {"mi-negocio_2", "respaldo_x.zip", 22, nullptr},
      {"mi-negocio_2", "respaldo_.zip", 22, nullptr},
      {"mi-negocio_2", "respaldo_x.zip", 21, "El respaldo está vacío."},
      {"mi-negocio_2", "Respaldo_x.zip", 21, "Nombre de respaldo no válido."},
      {"mi-negocio_2", "respaldo_x.ZIP", 500, "Nombre de respaldo no válido."},
      {"mi-negocio_2", "respaldo_a/b.zip", 500, "Nombre de respaldo no válido."},
      {".oculto", "respaldo_x.zip", 500, "Nombre de carpeta no válido."},
      {"año", "respaldo_x.zip", 500, "Nombre de carpeta no válido."},
      {"mi negocio", "respaldo_x.zip", 500, "Nombre de carpeta no válido."},
      {"..", "respaldo_x.zip", 500, "Nombre de carpeta no válido."},
      {".oculto", "malo.zip", 3, "Nombre de respaldo no válido."},
  };
  for (const auto& c : casos) {
    auto r = llamar("respaldo_guardar", {{"negocio", c.negocio}, {"nombre", c.nombre}, {"datos", bytesDe(c.bytes)}, {"conservar", 30}});
    if (c.mensaje) {
      EXPECT_FALSE(r.ok) << c.negocio << " " << c.nombre;
      EXPECT_EQ(r.mensaje, c.mensaje) << c.negocio << " " << c.nombre;
    } else {
      ASSERT_TRUE(r.ok) << r.mensaje;
      EXPECT_EQ(r.valor, (respaldos(c.negocio) / c.nombre).string());
      EXPECT_EQ(fs::file_size(respaldos(c.negocio) / c.nombre), c.bytes);
    }
  }
  for (const char* negocio : {"año", "mi negocio", ".oculto"})
    EXPECT_EQ(falla("respaldo_lista", {{"negocio", negocio}}), "Nombre de carpeta no válido.");
  // Neither the refused save nor the refused listing may leave a folder behind.
  EXPECT_FALSE(fs::exists(casa.raiz() / "Documentos" / "Tandara 2.0 Respaldos" / "año"));
}

// Turns a running day into a date: 31 gives 2025-01-31 and 32 gives 2025-02-01. Valid from 1 to
// 59, the end of February. The zero padding makes alphabetical order equal to date order, which
// the expected lists below depend on.
std::string fecha(int dia) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "2025-%02d-%02d", dia > 31 ? 2 : 1, dia > 31 ? dia - 31 : dia);
  return texto;
}

TEST_F(Comandos, RespaldoGuardarConservaLosMasNuevos) {
  const std::string negocio = "mi-negocio";
  // The day is also the seed, so each archive differs in content as well as in name. conservar is
  // signed because a negative count is tried too.
  auto guardar = [&](int dia, long long conservar) {
    return llamar("respaldo_guardar", {{"negocio", negocio}, {"nombre", "respaldo_" + negocio + "_" + fecha(dia) + ".zip"},
                                       {"datos", bytesDe(40, dia)}, {"conservar", conservar}});
  };
  // Exactly as many archives as the limit: none may be pruned yet, and the list must come newest
  // first.
  for (int dia = 1; dia <= 30; ++dia) ASSERT_TRUE(guardar(dia, 30).ok);
  auto lista = exito("respaldo_lista", {{"negocio", negocio}});
  ASSERT_EQ(lista.size(), 30u);
  EXPECT_EQ(lista.front(), "respaldo_mi-negocio_2025-01-30.zip");
  EXPECT_EQ(lista.back(), "respaldo_mi-negocio_2025-01-01.zip");

  // The 31st pushes out the oldest.
  ASSERT_TRUE(guardar(31, 30).ok);
  lista = exito("respaldo_lista", {{"negocio", negocio}});
  ASSERT_EQ(lista.size(), 30u);
  EXPECT_EQ(lista.front(), "respaldo_mi-negocio_2025-01-31.zip");
  EXPECT_EQ(lista.back(), "respaldo_mi-negocio_2025-01-02.zip");

  // One older than all kept ones is stored, pruned at once, and its path still returned.
  prueba::escribirArchivo(respaldos(negocio) / "notas.txt", "no es un respaldo");
  // Its date is later than any kept archive's, so if leftovers counted as backups it would head
  // the list and push out a real one.
  prueba::escribirArchivo(respaldos(negocio) / "respaldo_mi-negocio_2025-02-01.zip.tmp", "restos de una falla");
  auto viejo = llamar("respaldo_guardar", {{"negocio", negocio}, {"nombre", "respaldo_mi-negocio_2024-12-31.zip"},
                                           {"datos", bytesDe(40)}, {"conservar", 30}});
  ASSERT_TRUE(viejo.ok) << viejo.mensaje;
  EXPECT_EQ(viejo.valor, (respaldos(negocio) / "respaldo_mi-negocio_2024-12-31.zip").string());
  EXPECT_FALSE(fs::exists(respaldos(negocio) / "respaldo_mi-negocio_2024-12-31.zip"));
  // lista still holds the result from before the old archive was saved, so equality shows that the
  // 30 kept ones did not change.
  EXPECT_EQ(exito("respaldo_lista", {{"negocio", negocio}}), lista);
  // Other files are never touched.
  EXPECT_TRUE(fs::exists(respaldos(negocio) / "notas.txt"));
  EXPECT_TRUE(fs::exists(respaldos(negocio) / "respaldo_mi-negocio_2025-02-01.zip.tmp"));

  // conservar 0 counts as 1: only the newest remains.
  ASSERT_TRUE(guardar(32, 0).ok);
  EXPECT_EQ(exito("respaldo_lista", {{"negocio", negocio}}), Json::array({"respaldo_mi-negocio_2025-02-01.zip"}));
  // Negative counts are also raised to 1, so the archive just saved survives and the previous one
  // goes.
  ASSERT_TRUE(guardar(33, -5).ok);
  EXPECT_EQ(exito("respaldo_lista", {{"negocio", negocio}}), Json::array({"respaldo_mi-negocio_2025-02-02.zip"}));
}

TEST_F(Comandos, RespaldoDelMismoDiaReemplazaAlAnteriorSinDejarTemporal) {
  const Json base = {{"negocio", "n"}, {"nombre", "respaldo_n_2025-03-01.zip"}, {"conservar", 30}};
  auto primero = base, segundo = base;
  primero["datos"] = bytesDe(100, 1);
  // Shorter than the first and from another seed, so any rest of the first archive would break the
  // exact comparison below.
  segundo["datos"] = bytesDe(60, 2);
  exito("respaldo_guardar", primero);
  exito("respaldo_guardar", segundo);
  std::string esperado;
  for (int b : segundo["datos"]) esperado.push_back(static_cast<char>(b));
  EXPECT_EQ(prueba::leerArchivo(respaldos("n") / "respaldo_n_2025-03-01.zip"), esperado);
  EXPECT_FALSE(fs::exists(respaldos("n") / "respaldo_n_2025-03-01.zip.tmp"));
}

TEST_F(Comandos, RespaldoQueNoPuedeEscribirseDejaIntactoElAnterior) {
  exito("respaldo_guardar", {{"negocio", "n"}, {"nombre", "respaldo_n_2025-03-01.zip"}, {"datos", bytesDe(50)}, {"conservar", 30}});
  const auto antes = prueba::leerArchivo(respaldos("n") / "respaldo_n_2025-03-01.zip");
  // The temporary name is taken by a folder, so the write fails before the archive is touched.
  fs::create_directories(respaldos("n") / "respaldo_n_2025-03-01.zip.tmp");
  // The new data has 90 bytes against the 50 stored, so even a partial overwrite would differ from
  // the copy read before.
  EXPECT_EQ(falla("respaldo_guardar", {{"negocio", "n"}, {"nombre", "respaldo_n_2025-03-01.zip"}, {"datos", bytesDe(90)}, {"conservar", 30}}),
            "No se pudo guardar el respaldo: Is a directory");
  EXPECT_EQ(prueba::leerArchivo(respaldos("n") / "respaldo_n_2025-03-01.zip"), antes);
  // The rename fails when a non-empty folder holds the archive name: the temporary file goes.
  fs::remove(respaldos("n") / "respaldo_n_2025-03-01.zip.tmp");
  // escribirArchivo creates missing parent folders, so this makes a folder with the archive's name
  // and a file inside it.
  prueba::escribirArchivo(respaldos("n") / "respaldo_n_2025-04-01.zip" / "dentro", "x");
  EXPECT_EQ(falla("respaldo_guardar", {{"negocio", "n"}, {"nombre", "respaldo_n_2025-04-01.zip"}, {"datos", bytesDe(90)}, {"conservar", 30}})
                .rfind("No se pudo guardar el respaldo: ", 0),
            0u);
  EXPECT_FALSE(fs::exists(respaldos("n") / "respaldo_n_2025-04-01.zip.tmp"));
}

TEST_F(Comandos, NegocioSinRespaldosListaVacioYAbrirCarpetaLaCrea) {
  // Listing only reads: a business without a folder gets an empty list, not an error, and the
  // folder is still absent afterwards. Opening is the call that creates it, parents included.
  EXPECT_EQ(exito("respaldo_lista", {{"negocio", "nuevo"}}), Json::array());
  EXPECT_FALSE(fs::exists(respaldos("nuevo")));
  EXPECT_EQ(exito("respaldo_abrir_carpeta", {{"negocio", "nuevo"}}), respaldos("nuevo").string());
  EXPECT_TRUE(fs::is_directory(respaldos("nuevo")));
  EXPECT_TRUE(fs::is_empty(respaldos("nuevo")));
  EXPECT_EQ(casa.esperarAbiertos(1), std::vector<std::string>{respaldos("nuevo").string()});
}

TEST_F(Comandos, SinCarpetaDocumentosConfiguradaUsaLaDeSiempreDelUsuario) {
  // Overwrites the configuration from SetUp with one that names no folders. The fallback is
  // "Documents", not the "Documentos" configured before, so the expected path also proves that the
  // file is read again on each call.
  casa.carpetasDeUsuario({});
  EXPECT_EQ(exito("respaldo_abrir_carpeta", {{"negocio", "n"}}),
            (casa.raiz() / "Documents" / "Tandara 2.0 Respaldos" / "n").string());
}

}  // namespace
