#pragma once
// The program's one window with its web view, as the start-up sees it.
#include "comandos/comandos.hpp"
#include "embebidos/archivos_embebidos.hpp"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tandara {

class Ventana {
 public:
  virtual ~Ventana() = default;
  // Runs the body of an async JavaScript function in the page; the answer comes as JSON text,
  // or ok = false with the exception's message.
  virtual void evaluar(const std::string& cuerpo, std::function<void(bool ok, std::string json)> alTerminar) = 0;
  virtual void cerrar() = 0;
};

struct ConfiguracionDeVentana {
  std::string etiqueta = "main";     // the window's role, as the system sees it
  std::string idAplicacion;         // the window class, so the desktop ties it to its launcher
  std::string titulo;
  int ancho = 1280, alto = 800;
  int anchoMinimo = 360, altoMinimo = 600;
  std::string iconoPng;  // the application icon's bytes
  std::span<const ArchivoEmbebido> archivos;
  std::string primeraPagina = "/index.html";
  std::filesystem::path carpetaDePerfil;  // local storage and the rest of the web view's data
  std::filesystem::path carpetaDeCache;
  std::string guionPuente;  // injected at document start
  std::function<Respuesta(std::string_view comando, const nucleo::Json& argumentos)> atender;
  std::function<void(Ventana&)> alCargar;  // once, after the first page has loaded
};

inline constexpr const char* ESQUEMA = "tandara";
inline constexpr const char* ORIGEN = "tandara://app";

// Shows the window and runs until it is closed. Throws FallaDelSistema when the window or the
// web view cannot be built.
void ejecutarVentana(const ConfiguracionDeVentana& configuracion);

}  // namespace tandara
