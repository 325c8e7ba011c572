/*
 * Maps command names to functions and runs them. atenderComando looks for an exact name in TABLA,
 * calls its function with the platform and the JSON as received, and folds the outcome into a
 * Respuesta. Argument checks are left to the functions; nothing here looks inside the JSON.
 * nombresDeComandos is built from the same table, so the two cannot disagree.
 */
#include "comandos/comandos.hpp"

#include "comandos/argumentos.hpp"
#include "errores.hpp"

#include <utility>

namespace tandara {
namespace {

using Comando = nucleo::Json (*)(Plataforma&, const nucleo::Json&);

// A command becomes callable through its row here; declaring it in the header is not enough.
constexpr std::pair<std::string_view, Comando> TABLA[] = {
    {"equipo_info", equipoInfo},
    {"guardar_archivo", guardarArchivo},
    {"mostrar_en_carpeta", mostrarEnCarpeta},
    {"listar_impresoras", listarImpresoras},
    {"imprimir_ticket_raw", imprimirTicketRaw},
    {"respaldo_lista", respaldoLista},
    {"respaldo_guardar", respaldoGuardar},
    {"respaldo_abrir_carpeta", respaldoAbrirCarpeta},
    {COMANDO_ABRIDOR, abrirEnlace},
};

}  // namespace

const std::vector<std::string>& nombresDeComandos() {
  // Built once, on first use, so the returned reference stays valid between calls.
  static const std::vector<std::string> nombres = [] {
    std::vector<std::string> n;
    for (auto [nombre, _] : TABLA) n.emplace_back(nombre);
    return n;
  }();
  return nombres;
}

Respuesta atenderComando(Plataforma& plataforma, std::string_view comando, const nucleo::Json& argumentos) {
  for (auto [nombre, ejecutar] : TABLA) {
    if (nombre != comando) continue;
    // ErrorDeComando is itself a std::exception, so its handler must come first, or its message
    // would get the "Falla inesperada" prefix.
    try {
      return {true, ejecutar(plataforma, argumentos), ""};
    } catch (const ErrorDeComando& e) {
      return {false, nullptr, e.what()};
    } catch (const std::exception& e) {
      // Every command words its own failures; this is a last guard so the window lives on.
      return {false, nullptr, std::string("Falla inesperada en «") + std::string(comando) + "»: " + e.what()};
    }
  }
  return {false, nullptr, "Comando desconocido: «" + std::string(comando) + "»."};
}

}  // namespace tandara
