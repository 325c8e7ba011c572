/*
 * Takes a question through a chain of early returns, so the first step that applies gives the
 * whole answer. The range found on the way is stored in a Consulta, which the topics and then the
 * table of intents share.
 */
#include "preguntas/responder.hpp"

#include "preguntas/consulta.hpp"
#include "preguntas/intenciones.hpp"
#include "lenguaje/normalizar.hpp"
#include "preguntas/rango.hpp"
#include "preguntas/temas.hpp"
#include "renovacion/propuesta.hpp"
#include "renovacion/revision.hpp"

namespace nucleo {

namespace {
RespuestaCliente respuesta(std::string titulo, std::string texto) {
  RespuestaCliente r;
  r.titulo = std::move(titulo);
  r.texto = std::move(texto);
  return r;
}
}  // namespace

RespuestaCliente responderPregunta(std::string pregunta, const DatosAnalisis& d) {
  const std::string q = normalizarPregunta(pregunta);
  if (q.empty())
    return respuesta("Escribe una pregunta", "Puedes preguntar por pagos, faltas, fechas, importes, préstamos, cargos, "
                                             "comportamiento o pedir un reporte.");
  // Refused before anything is computed. The word boundaries let through questions such as "pagos
  // registrados", where "registra" is only part of a word.
  static const Patrones ordenes{R"(\b(borra|elimina|registra|anula|modifica|actualiza)\b)",
                                R"(\bcambia\s+(el|su)\s+(saldo|pago))"};
  if (ordenes.hay(q))
    return respuesta("Solo consulta", "Este espacio no registra ni corrige movimientos. Usa los controles de Cobranza "
                                      "para realizar una operación y confirmarla.");
  static const Patrones otrosClientes{"todos los clientes|otro cliente|cartera completa"};
  if (otrosClientes.hay(q))
    return respuesta("Cliente seleccionado", "Esta consulta corresponde únicamente a " + d.cliente.nombre + ", folio " +
                                                 std::to_string(d.cliente.id) + ".");
  // Serves as the default range and as the range for renewal questions, which leave here before
  // any date in them is read.
  const RangoConsulta historia = historiaCompleta(d);
  if (esPreguntaDeRenovacion(q)) return revisionRenovacion(q, d, historia);

  const RangoPregunta rango = rangoDePregunta(q, d, historia);
  if (rango.error) return respuesta("Revisa la fecha", *rango.error);

  const Consulta c(q, d, *rango.rango, rango.explicito, rango.nota);
  if (auto tema = respuestaPorTemasDe(c)) {
    // The topics do not add the note about an assumed year themselves, so it is put in front here.
    // The intents get it through c.
    if (!rango.nota.empty()) tema->texto = rango.nota + tema->texto;
    return *tema;
  }
  for (const auto& intencion : intenciones()) {
    // An intent needs a match in si, another in tambien if that list is not empty, and no match in
    // no. The order of the table therefore settles questions that fit several.
    if (!c.hay(intencion.si) || (!intencion.tambien.vacio() && !c.hay(intencion.tambien)) || c.hay(intencion.no))
      continue;
    // Title and text are moved out of s below; its sources and report flag are still read
    // afterwards.
    Seccion s = intencion.construir(c);
    RespuestaCliente r = respuesta(std::move(s.titulo), std::move(s.texto));
    agregarFuentes(r.fuentes, s.fuentes);
    if (s.reporte) {
      r.reporte = true;
      r.rangoReporte = c.rango;
    }
    return r;
  }
  return respuesta("", "");  // the last intent matches every question
}

}  // namespace nucleo
