// guardar_archivo and mostrar_en_carpeta: exports saved in Downloads and shown to the user.
#include "comandos/argumentos.hpp"
#include "comandos/comandos.hpp"
#include "comandos/escritura.hpp"
#include "comandos/nombres.hpp"
#include "errores.hpp"

namespace tandara {

// Carries out two commands of the interface: saving an export in Downloads and showing a path in
// its folder. Both read their arguments through Argumentos and turn FallaDelSistema into
// ErrorDeComando with a message in Spanish that says which step failed. Saving tries the requested
// name and then numbered ones until a write succeeds, opens the file and returns its path.
nucleo::Json guardarArchivo(Plataforma& plataforma, const nucleo::Json& args) {
  Argumentos a("guardar_archivo", args);
  const std::string pedido = a.texto("nombre");
  const auto datos = a.bytes("datos");

  const std::string nombre = nombreSeguro(pedido);
  std::filesystem::path carpeta;
  try {
    carpeta = plataforma.carpetaDescargas();
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se encontró la carpeta de Descargas: ") + e.what());
  }
  try {
    crearCarpetas(carpeta);
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se pudo preparar Descargas: ") + e.what());
  }

  // A file held open by a spreadsheet program cannot be replaced; numbered names go beside it.
  const auto partes = partirNombre(nombre);
  std::string ultimoError;
  // The first attempt uses the plain name and the next ones the numbers 2 to 50. A write that
  // fails for another reason also goes through all the names, and the last reason is the one
  // reported.
  for (int n = 1; n <= 50; ++n) {
    const auto ruta = carpeta / rutaDeTexto(n == 1 ? nombre : nombreNumerado(partes, n));
    try {
      escribirBytes(ruta, datos);
    } catch (const FallaDelSistema& e) {
      ultimoError = e.what();
      continue;
    }
    // Outside the try, so a failure to open is not mistaken for a failed write and does not
    // produce a second copy.
    plataforma.abrirArchivo(ruta);
    // This is the path actually written, which may carry a number the caller did not ask for.
    return textoDeRuta(ruta);
  }
  throw ErrorDeComando("No se pudo guardar el archivo (cierra Excel si lo tienes abierto): " + ultimoError);
}

nucleo::Json mostrarEnCarpeta(Plataforma& plataforma, const nucleo::Json& args) {
  const std::string ruta = Argumentos("mostrar_en_carpeta", args).texto("ruta");
  try {
    plataforma.mostrarEnCarpeta(rutaDeTexto(ruta));
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se pudo abrir la carpeta: ") + e.what());
  }
  // Becomes a JSON null: the command succeeded and has no value to give.
  return nullptr;
}

}  // namespace tandara
