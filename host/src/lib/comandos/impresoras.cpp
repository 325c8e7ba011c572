// listar_impresoras and imprimir_ticket_raw: receipt printers without a print dialog.
#include "comandos/argumentos.hpp"
#include "comandos/comandos.hpp"
#include "comun/texto.hpp"
#include "errores.hpp"
#include "impresion/ticket_raw.hpp"

namespace tandara {

nucleo::Json listarImpresoras(Plataforma& plataforma, const nucleo::Json& args) {
  // No argument is read; the temporary only refuses a value that is not a record.
  Argumentos("listar_impresoras", args);
  ListaDeImpresoras lista;
  try {
    lista = plataforma.listarImpresoras();
  } catch (const FallaDelSistema& e) {
    throw ErrorDeComando(std::string("No se pudieron consultar las impresoras: ") + e.what());
  }
  return {{"impresoras", lista.impresoras}, {"predeterminada", lista.predeterminada}};
}

nucleo::Json imprimirTicketRaw(Plataforma& plataforma, const nucleo::Json& args) {
  Argumentos a("imprimir_ticket_raw", args);
  const std::string impresora = nucleo::recortar(a.texto("impresora"));
  // Passed on as it came, without recortar, so leading and trailing blanks of the ticket reach
  // trabajoDeTicketRaw.
  const std::string texto = a.texto("texto");
  std::string titulo = nucleo::recortar(a.texto("titulo"));

  // texto has made sure the key exists, but its value may still be blank; that is refused before
  // the printer is touched.
  if (impresora.empty()) throw ErrorDeComando("Selecciona una impresora válida.");
  // A blank title gets a default, while a missing "titulo" key has already been refused by texto.
  if (titulo.empty()) titulo = "Tandara Ticket";
  const auto trabajo = nucleo::trabajoDeTicketRaw(texto);
  try {
    plataforma.imprimirRaw(impresora, titulo, trabajo);
  } catch (const FallaDeImpresion& falla) {
    // Each step that can fail has its own sentence. enviar leaves the switch and reaches the throw
    // after it, which also catches a value outside the listed steps, so no print failure can fall
    // through to the successful return.
    switch (falla.paso) {
      case PasoDeImpresion::abrir:
        throw ErrorDeComando("No se pudo abrir la impresora '" + impresora + "'.");
      case PasoDeImpresion::iniciarTrabajo:
        throw ErrorDeComando("No se pudo iniciar el trabajo RAW en '" + impresora + "'.");
      case PasoDeImpresion::iniciarPagina:
        throw ErrorDeComando("No se pudo iniciar la página en '" + impresora + "'.");
      case PasoDeImpresion::enviar:
        break;
    }
    throw ErrorDeComando("No se pudieron enviar los datos a '" + impresora + "'.");
  }
  // There is nothing to report beyond success, which atenderComando expresses with ok.
  return nullptr;
}

}  // namespace tandara
