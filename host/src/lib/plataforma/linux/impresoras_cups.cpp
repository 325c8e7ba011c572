// Printers through CUPS: the destinations the user's scheduler knows, and raw jobs.
#include "errores.hpp"
#include "plataforma/linux/plataforma_linux.hpp"

#include <cups/cups.h>

#include <algorithm>
#include <strings.h>

namespace tandara::linux_ {

ListaDeImpresoras PlataformaLinux::listarImpresoras() {
  // A scheduler that cannot be reached simply has no printers.
  cups_dest_t* destinos = nullptr;
  const int cuantos = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
  ListaDeImpresoras lista;
  bool conPredeterminada = false;
  for (int i = 0; i < cuantos; ++i) {
    const cups_dest_t& d = destinos[i];
    if (d.instance || !d.name || !*d.name) continue;  // instances are option sets of a queue
    lista.impresoras.emplace_back(d.name);
    if (d.is_default && !conPredeterminada) {
      lista.predeterminada = d.name;
      conPredeterminada = true;
    }
  }
  cupsFreeDests(cuantos, destinos);
  std::stable_sort(lista.impresoras.begin(), lista.impresoras.end(),
                   [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return lista;
}

void PlataformaLinux::imprimirRaw(const std::string& impresora, const std::string& trabajo,
                                  const std::vector<std::uint8_t>& bytes) {
  cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, impresora.c_str(), nullptr);
  if (!destino) throw FallaDeImpresion{PasoDeImpresion::abrir};
  cupsFreeDests(1, destino);

  const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, impresora.c_str(), trabajo.c_str(), 0, nullptr);
  if (id <= 0) throw FallaDeImpresion{PasoDeImpresion::iniciarTrabajo};
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, impresora.c_str(), id, trabajo.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, impresora.c_str(), id, 0);
    throw FallaDeImpresion{PasoDeImpresion::iniciarPagina};
  }
  // One write of the whole job; the document is finished whatever the write returned.
  const bool escrito = !bytes.empty() && cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(bytes.data()),
                                                              bytes.size()) == HTTP_STATUS_CONTINUE;
  const bool terminado = cupsFinishDocument(CUPS_HTTP_DEFAULT, impresora.c_str()) == IPP_STATUS_OK;
  if (!escrito || !terminado) throw FallaDeImpresion{PasoDeImpresion::enviar};
}

}  // namespace tandara::linux_
