#include "arranque.hpp"

#include "comandos/comandos.hpp"
#include "errores.hpp"
#include "identidad.hpp"
#include "puente/guion_puente.hpp"

#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#if TANDARA_CON_NUBE
#include "nube/servicio_integrado.hpp"
#endif

namespace tandara {
namespace {

constexpr std::size_t PILA_DEL_CONTEXTO = 8u * 1024 * 1024;

std::string iconoDelPrograma() {
  for (const auto& a : iconosEmbebidos())
    if (std::string_view(a.ruta) == "/icono.png")
      if (auto png = descomprimir(a)) return *png;
  return "";
}

#if TANDARA_CON_NUBE
// The window is gone, so nobody else talks to the service; it gets a few seconds to stop in
// order. Idle keep-alive connections can hold its stop much longer, and the program must end
// when its window closes: past the grace period the process exits (SQLite keeps every
// committed write; an unfinished one is rolled back on the next start).
void terminarServicio(std::unique_ptr<nube::ServicioIntegrado> servicio, int codigo) {
  if (!servicio) return;
  auto detenido = std::make_shared<std::promise<void>>();
  auto listo = detenido->get_future();
  std::thread([servicio = std::move(servicio), detenido]() mutable {
    servicio.reset();
    detenido->set_value();
  }).detach();
  if (listo.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return;
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(codigo);
}
#endif

}  // namespace

int ejecutarPrograma(const OpcionesDeArranque& opciones) {
  auto plataforma = plataformaDelSistema();
  ConfiguracionDeVentana ventana;
  try {
    // The context holds the whole file table; it is put together on a thread with a large stack.
    ejecutarEnHiloConPila(
        [&] {
          ventana.titulo = NOMBRE_PRODUCTO;
          ventana.idAplicacion = ID_APLICACION;
          ventana.archivos = archivosEmbebidos();
          if (!servirArchivo(ventana.archivos, "/index.html"))
            throw FallaDelSistema("faltan los archivos de la interfaz (index.html)");
          ventana.iconoPng = iconoDelPrograma();
          ventana.carpetaDePerfil = plataforma->carpetaDeDatosDelPrograma() / "vista-web";
          ventana.carpetaDeCache = plataforma->carpetaDeCacheDelPrograma() / "vista-web";
        },
        PILA_DEL_CONTEXTO);
  } catch (const std::exception& e) {
    std::cerr << "tandara: no se pudo preparar el programa: " << e.what() << "\n";
    return 1;
  }

  std::optional<DatosDeLaNube> nube = opciones.nube;
#if TANDARA_CON_NUBE
  std::unique_ptr<nube::ServicioIntegrado> servicio;
  try {
    if (!nube) servicio = nube::iniciarServicioIntegrado(plataforma->carpetaDeDatosDelPrograma() / "nube");
    if (servicio) nube = DatosDeLaNube{servicio->url(), servicio->clavePublica()};
  } catch (const std::exception& e) {
    // The interface still opens and says it cannot reach the service.
    std::cerr << "tandara: no se pudo iniciar el servicio integrado: " << e.what() << "\n";
  }
#endif
  ventana.guionPuente = guionDelPuente(plataforma->nombre(), nube);
  ventana.atender = [&](std::string_view comando, const nucleo::Json& argumentos) {
    return atenderComando(*plataforma, comando, argumentos);
  };
  ventana.alCargar = opciones.alCargar;

  int codigo = 0;
  try {
    ejecutarVentana(ventana);
  } catch (const std::exception& e) {
    std::cerr << "tandara: no se pudo abrir la ventana: " << e.what() << "\n";
    codigo = 1;
  }
#if TANDARA_CON_NUBE
  terminarServicio(std::move(servicio), codigo);
#endif
  return codigo;
}

int ejecutarComandoSuelto(const std::string& comando, const std::string& argumentosJson, std::ostream& salida,
                          std::ostream& errores) {
  auto argumentos = nucleo::Json::parse(argumentosJson.empty() ? "{}" : argumentosJson, nullptr, false);
  if (argumentos.is_discarded()) {
    errores << "Los argumentos del comando «" << comando << "» no son JSON válido.\n";
    return 2;
  }
  auto plataforma = plataformaDelSistema();
  const Respuesta r = atenderComando(*plataforma, comando, argumentos);
  if (!r.ok) {
    errores << r.mensaje << "\n";
    return 1;
  }
  salida << r.valor.dump(-1, ' ', false, nucleo::Json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace tandara
