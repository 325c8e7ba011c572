#pragma once
// The Windows layer of the host commands: the registry's MachineGuid, known folders, the
// shell for opening, and the print spooler (winspool) for raw tickets.
#include "plataforma/plataforma.hpp"

#include <memory>
#include <string>

namespace tandara::windows {

// The print spooler as a raw job sees it. The real one is winspool; a test puts a stand-in
// in its place to see the job that reaches it.
class Spooler {
 public:
  virtual ~Spooler() = default;
  virtual ListaDeImpresoras listar() = 0;
  // Each step answers whether it worked; escribir answers the bytes written (-1: failed).
  virtual void* abrir(const std::wstring& impresora) = 0;
  virtual bool iniciarTrabajo(void* h, const std::wstring& nombre) = 0;  // data type "RAW"
  virtual bool iniciarPagina(void* h) = 0;
  virtual long escribir(void* h, const std::vector<std::uint8_t>& bytes) = 0;
  virtual void terminarPagina(void* h) = 0;
  virtual void terminarTrabajo(void* h) = 0;
  virtual void cerrar(void* h) = 0;
};
std::unique_ptr<Spooler> spoolerDelSistema();

std::wstring ancho(const std::string& utf8);
std::string estrecho(const std::wstring& texto);

class PlataformaWindows final : public Plataforma {
 public:
  explicit PlataformaWindows(std::unique_ptr<Spooler> spooler = spoolerDelSistema());
  std::string nombre() const override { return "windows"; }
  std::string idDeMaquina() override;
  std::string nombreDelEquipo() override;
  std::filesystem::path carpetaDescargas() override;
  std::filesystem::path carpetaDocumentos() override;
  bool abrirArchivo(const std::filesystem::path& ruta) override;
  void mostrarEnCarpeta(const std::filesystem::path& ruta) override;
  void abrirCarpeta(const std::filesystem::path& ruta) override;
  void abrirDireccion(const std::string& direccion) override;
  std::filesystem::path carpetaDeDatosDelPrograma() override;
  std::filesystem::path carpetaDeCacheDelPrograma() override;
  ListaDeImpresoras listarImpresoras() override;
  void imprimirRaw(const std::string& impresora, const std::string& trabajo,
                   const std::vector<std::uint8_t>& bytes) override;

 private:
  std::unique_ptr<Spooler> spooler_;
};

}  // namespace tandara::windows
