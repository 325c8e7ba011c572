#pragma once
// What the host commands need from the operating system. Each system has its own layer
// (plataforma/linux/ here); the commands never call the system directly.
// Calls that can fail throw FallaDelSistema with the system's own error text.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tandara {

struct ListaDeImpresoras {
  std::vector<std::string> impresoras;  // sorted, no empty names
  std::string predeterminada;           // "" when there is none
};

// The step of a raw print job that failed; the command words the message.
enum class PasoDeImpresion { abrir, iniciarTrabajo, iniciarPagina, enviar };
struct FallaDeImpresion {
  PasoDeImpresion paso;
};

class Plataforma {
 public:
  virtual ~Plataforma() = default;

  virtual std::string nombre() const = 0;  // "linux", "windows"

  // The machine's stable identifier as the system stores it; "" when it has none.
  virtual std::string idDeMaquina() = 0;
  // The computer's name, "" when unknown or not valid text.
  virtual std::string nombreDelEquipo() = 0;

  // The user's Downloads folder, or the Desktop when the system has no Downloads folder.
  virtual std::filesystem::path carpetaDescargas() = 0;
  virtual std::filesystem::path carpetaDocumentos() = 0;

  // Opens a file with its associated program, without waiting; false when it could not start.
  virtual bool abrirArchivo(const std::filesystem::path& ruta) = 0;
  // Opens the file manager with the item selected (or at least its folder shown).
  virtual void mostrarEnCarpeta(const std::filesystem::path& ruta) = 0;
  virtual void abrirCarpeta(const std::filesystem::path& ruta) = 0;
  // Hands an address to the system's default handler.
  virtual void abrirDireccion(const std::string& direccion) = 0;

  // Per-user folders of this program (keyed by the application identifier).
  virtual std::filesystem::path carpetaDeDatosDelPrograma() = 0;
  virtual std::filesystem::path carpetaDeCacheDelPrograma() = 0;

  virtual ListaDeImpresoras listarImpresoras() = 0;
  // Sends the bytes unchanged as one raw job; throws FallaDeImpresion.
  virtual void imprimirRaw(const std::string& impresora, const std::string& trabajo,
                           const std::vector<std::uint8_t>& bytes) = 0;
};

// Paths to and from UTF-8 text, alike on every system (a std::string path is the ANSI code
// page on Windows).
inline std::string textoDeRuta(const std::filesystem::path& ruta) {
  auto u8 = ruta.u8string();
  return std::string(u8.begin(), u8.end());
}
inline std::filesystem::path rutaDeTexto(const std::string& texto) {
  return std::filesystem::path(std::u8string(texto.begin(), texto.end()));
}

// A letter or a digit of any script (saved file names keep them).
bool esLetraODigito(char32_t c);
// std::fopen for a path in any script; and the push of a written file's bytes to the disk.
std::FILE* abrirFlujo(const std::filesystem::path& ruta, const char* modo);
bool llevarADisco(std::FILE* f);

// The layer of the system this program was built for.
std::unique_ptr<Plataforma> plataformaDelSistema();

// Runs a task on a new thread with the given stack size and waits for it; throws
// FallaDelSistema when the thread cannot be created, and rethrows the task's exception.
void ejecutarEnHiloConPila(const std::function<void()>& tarea, std::size_t bytesDePila);

}  // namespace tandara
