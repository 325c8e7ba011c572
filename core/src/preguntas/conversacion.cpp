/*
 * Runs one exchange of the questions tab and supplies its starter topics. The typed text is
 * trimmed, merged with the remembered renewal question when it is a follow-up, and answered. The
 * caller carries the memory: it passes recordada in and hands the returned value back with the
 * next question.
 */
#include "preguntas/conversacion.hpp"

#include "analisis/pestanas.hpp"
#include "comun/texto.hpp"
#include "lenguaje/normalizar.hpp"
#include "preguntas/responder.hpp"
#include "renovacion/propuesta.hpp"

namespace nucleo {

std::vector<TemaSugerido> temasSugeridos() {
  return {{"Comportamiento", "¿Cómo viene pagando?"},
          {"Renovación", "¿Qué revisar antes de renovar?"},
          {"Atrasos", "¿Cuánto tiene atrasado?"},
          {"Calificación", "¿Cuál es su calificación?"},
          {"Buró", "¿Ha estado en buró?"},
          {"Liquidación", "¿Cuál es la fecha estimada de liquidación?"},
          {"Faltas", "¿Cuántas faltas tiene?"},
          {"Reporte", "Reporte de este mes"}};
}

std::optional<IntercambioPregunta> intercambioDePregunta(std::string pregunta, const DatosAnalisis& datos,
                                                         std::optional<std::string> recordada,
                                                         std::optional<RangoConsulta> rangoDelReporte) {
  IntercambioPregunta i;
  i.pregunta = recortar(pregunta);
  if (i.pregunta.empty()) return std::nullopt;
  // The range only gates the exchange here: a result from revisarRangoDelReporte stops it before
  // any answer is built.
  if (rangoDelReporte && revisarRangoDelReporte(rangoDelReporte, datos.hoy)) return std::nullopt;
  const SeguimientoCombinado s = combinarSeguimiento(i.pregunta, recordada);
  i.respuesta = responderPregunta(s.pregunta, datos);
  if (s.combinada)
    i.respuesta.texto = "Retomo la propuesta anterior con el plazo o frecuencia que acabas de indicar.\n\n" +
                        i.respuesta.texto;
  // A renewal question is remembered in its merged form, so later follow-ups build on it; any
  // other question leaves the earlier memory in place.
  i.recordada = esPreguntaDeRenovacion(normalizarPregunta(s.pregunta)) ? std::optional<std::string>(s.pregunta)
                                                                       : recordada;
  return i;
}

}  // namespace nucleo
