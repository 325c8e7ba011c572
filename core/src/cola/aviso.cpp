/*
 * Chooses the wording of the queue's banner and of the notice after an upload from a few counts
 * and flags, keeping no state.
 */
#include "cola/aviso.hpp"

namespace nucleo {

EstadoAvisoCola avisoCola(bool enLinea, int porSubir, bool conChoque) {
  EstadoAvisoCola a;
  a.enLinea = enLinea;
  // A negative count is treated as an empty queue.
  if (porSubir < 0) porSubir = 0;
  if (enLinea && porSubir == 0) return a;
  a.visible = true;
  a.texto = enLinea ? "Hay capturas sin conexión por subir."
                    : "Sin conexión: los pagos y faltas que captures se guardan en este equipo y se suben solos al "
                      "volver el internet.";
  if (porSubir > 0) a.cuenta = " " + std::to_string(porSubir) + " por subir.";
  if (enLinea) a.boton = conChoque ? "Revisar" : "Subir ahora";
  return a;
}

AvisoDeSubida avisoDeSubida(int subidas, bool manual, bool choque) {
  // Uploaded entries win over a conflict: 2 uploads and a conflict still give the success notice.
  if (subidas == 1) return {"exito", "Se subió 1 captura sin conexión."};
  if (subidas > 1) return {"exito", "Se subieron " + std::to_string(subidas) + " capturas sin conexión."};
  if (manual && !choque) return {"info", "Todavía no hay conexión con el servidor."};
  return {};
}

}  // namespace nucleo
