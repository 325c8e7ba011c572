#pragma once
// The Linux layer: XDG folders, xdg-open, the freedesktop file manager, CUPS and machine-id.
#include "plataforma/plataforma.hpp"

#include <filesystem>
#include <vector>

namespace tandara::linux_ {

class PlataformaLinux : public Plataforma {
 public:
  // The files that may hold the machine identifier, in order of preference.
  explicit PlataformaLinux(std::vector<std::filesystem::path> archivosDeIdentificador = {
                               "/etc/machine-id", "/var/lib/dbus/machine-id"});

  std::string nombre() const override { return "linux"; }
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
  std::vector<std::filesystem::path> archivosDeIdentificador_;
};

}  // namespace tandara::linux_
