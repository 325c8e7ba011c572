// respaldo_lista, respaldo_guardar and respaldo_abrir_carpeta: dated backup archives, one
// folder per business under Documents, written atomically and pruned to a fixed count.
#include "comandos/argumentos.hpp"
#include "comandos/comandos.hpp"
#include "comandos/escritura.hpp"
#include "comandos/nombres.hpp"
#include "errores.hpp"

#include <algorithm>
#include <system_error>

namespace tandara {
namespace {

namespace fs = std::filesystem;

fs::path carpetaDelNegocio(Plataforma& plataforma, const std::string& negocio) {
  // Checked before the path is built, because negocio becomes a folder name unchanged.
  if (!claveDeNegocioValida(negocio)) throw ErrorDeComando("Nombre de carpeta no válido.");
  try {
    return plataforma.carpetaDocumentos() / "Tandara 2.0 Respaldos" / negocio;
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se encontró la carpeta Documentos: ") + e.what());
  }
}

void crearCarpetaDeRespaldos(const fs::path& carpeta) {
  try {
    crearCarpetas(carpeta);
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se pudo crear la carpeta de respaldos: ") + e.what());
  }
}

// Archive names of the folder, newest first; an unreadable folder has none.
std::vector<std::string> respaldosDe(const fs::path& carpeta) {
  std::vector<std::string> nombres;
  std::error_code error;
  // With an error_code the iterator reports failure instead of throwing. An error midway ends the
  // loop and keeps the names read so far.
  fs::directory_iterator it(carpeta, error), fin;
  for (; !error && it != fin; it.increment(error)) {
    auto nombre = textoDeRuta(it->path().filename());
    if (esRespaldoListado(nombre)) nombres.push_back(std::move(nombre));
  }
  // The order is by name, not by file time: it is newest first as long as the names carry a date
  // written from year down to day.
  std::sort(nombres.begin(), nombres.end(), std::greater<>());
  return nombres;
}

}  // namespace

nucleo::Json respaldoLista(Plataforma& plataforma, const nucleo::Json& args) {
  const std::string negocio = Argumentos("respaldo_lista", args).texto("negocio");
  // The folder is not created here, so a business without backups simply gets an empty list.
  return respaldosDe(carpetaDelNegocio(plataforma, negocio));
}

nucleo::Json respaldoGuardar(Plataforma& plataforma, const nucleo::Json& args) {
  Argumentos a("respaldo_guardar", args);
  // The arguments are all read, and the name and size checked, before anything is created on disk.
  const std::string negocio = a.texto("negocio");
  const std::string nombre = a.texto("nombre");
  const auto datos = a.bytes("datos");
  const long long conservar = a.entero("conservar");

  // The name is joined to the folder path below, so it may hold no separator. Its required
  // beginning and ending also guarantee that respaldosDe will list the new file.
  if (!nombreDeRespaldoValido(nombre)) throw ErrorDeComando("Nombre de respaldo no válido.");
  // 22 bytes is the smallest ZIP file: its end record alone.
  if (datos.size() < 22) throw ErrorDeComando("El respaldo está vacío.");
  const auto carpeta = carpetaDelNegocio(plataforma, negocio);
  crearCarpetaDeRespaldos(carpeta);

  // Written beside and renamed over, so an archive name never holds a partial file.
  const auto destino = carpeta / nombre;
  // Being in the same folder keeps the rename within one file system, and the ".tmp" ending keeps
  // a leftover out of respaldosDe.
  const auto temporal = carpeta / (nombre + ".tmp");
  try {
    // If this fails, an earlier archive of the same name is still intact, since only the temporary
    // file was touched.
    escribirBytes(temporal, datos, /*aDisco=*/true);
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se pudo guardar el respaldo: ") + e.what());
  }
  std::error_code error;
  fs::rename(temporal, destino, error);
  if (error) {
    // A separate code, so that a failed clean-up does not replace the rename error reported below.
    std::error_code ignorado;
    fs::remove(temporal, ignorado);
    throw ErrorDeComando("No se pudo guardar el respaldo: " + error.message());
  }

  // Old archives are removed only after the new one is in place, and the folder is read again so
  // that the count includes it.
  const auto guardados = respaldosDe(carpeta);
  // At least one archive stays even if conservar is 0 or negative; a negative value cast directly
  // would become a huge size_t. With conservar 3 and five archives, the entries at indexes 3 and 4
  // are removed.
  const std::size_t quedan = static_cast<std::size_t>(std::max(1LL, conservar));
  for (std::size_t i = quedan; i < guardados.size(); ++i) {
    std::error_code ignorado;
    // A failed removal is ignored because the backup itself is already saved; the file is listed
    // again at the next save.
    fs::remove(carpeta / guardados[i], ignorado);
  }
  return textoDeRuta(destino);
}

nucleo::Json respaldoAbrirCarpeta(Plataforma& plataforma, const nucleo::Json& args) {
  const std::string negocio = Argumentos("respaldo_abrir_carpeta", args).texto("negocio");
  const auto carpeta = carpetaDelNegocio(plataforma, negocio);
  // Created first, so a business that has no backups yet still has a folder to open.
  crearCarpetaDeRespaldos(carpeta);
  try {
    plataforma.abrirCarpeta(carpeta);
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se pudo abrir la carpeta: ") + e.what());
  }
  return textoDeRuta(carpeta);
}

}  // namespace tandara
