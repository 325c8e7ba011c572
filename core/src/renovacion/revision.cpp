/*
 * Builds the answer to a renewal question as a list of paragraphs joined by blank lines. The marks
 * of the consulted range give the risk signals and the opening verdict; the question text gives
 * the proposal, which is echoed, checked and, when complete, turned into an instalment. An error
 * in the proposal suppresses the calculations but not the rest of the answer. The closing
 * paragraph about missing income data is added in every case.
 */
#include "renovacion/revision.hpp"

#include "credito/calificacion.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"
#include "lenguaje/normalizar.hpp"
#include "lenguaje/patrones.hpp"
#include "renovacion/propuesta.hpp"

#include <algorithm>

namespace nucleo {

namespace {
// Counts the half-open range from desde up to but not including hasta; a mark that is not a
// registered miss counts as a payment. The caller keeps hasta within the vector.
std::string cuentaMarcas(const std::vector<PagoAnalisis>& marcas, std::size_t desde, std::size_t hasta) {
  int pagos = 0, faltas = 0;
  for (std::size_t i = desde; i < hasta; ++i) (esFaltaRegistrada(marcas[i]) ? faltas : pagos)++;
  return std::to_string(pagos) + " pagos y " + std::to_string(faltas) + " faltas";
}
}  // namespace

RespuestaCliente revisionRenovacion(std::string pregunta, const DatosAnalisis& d, std::optional<RangoConsulta> rango) {
  const std::string t = normalizarPregunta(pregunta);
  // Without a range the whole history is used, and the evaluation and the marks must share the
  // same one to agree.
  const RangoConsulta r = rango ? *rango : historiaCompleta(d);
  const EvaluacionCliente e = evaluarCliente(d, r);
  const std::vector<PagoAnalisis> marcas = marcasDelRango(d, r);
  const auto& c = d.cliente;
  const int total = static_cast<int>(marcas.size());
  const int faltas = static_cast<int>(std::count_if(marcas.begin(), marcas.end(), esFaltaRegistrada));

  std::vector<std::string> senales;
  if (c.estado_credito == ESTADO_BURO) senales.push_back("Actualmente está en buró.");
  // A single miss at the end is not a signal; two or more are.
  if (int seguidas = faltasAlFinal(marcas); seguidas >= 2)
    senales.push_back("Los últimos " + std::to_string(seguidas) +
                      " registros consecutivos son faltas (regla de riesgo del Dashboard).");
  // Passes the total and the marks that are not misses: 10 marks with 4 misses pass 10 and 6. Just
  // the two worst grades add a signal.
  const Calificacion nota = calificacion(total, total - faltas, std::string("NUEVO"));
  if (nota.texto == "MALA" || nota.texto == "MUY MALA")
    senales.push_back("La calificación por marcas es " + nota.texto + "; registra " + std::to_string(faltas) +
                      " faltas de " + std::to_string(total) + " movimientos.");

  std::vector<std::string> p;
  // Lack of marks takes precedence over signals in the opening sentence. A client in the bureau
  // with no marks gets the "no data" opening, and the bureau signal still follows it.
  if (marcas.empty())
    p.push_back("No hay datos suficientes para evaluar una renovación: no hay pagos ni faltas disponibles.");
  else if (!senales.empty())
    p.push_back("Hay señales de riesgo que requieren revisión antes de renovar o agregar otro préstamo.");
  else
    p.push_back("El historial permite revisar la solicitud, pero no basta para afirmar que una renovación sea segura.");
  p.insert(p.end(), senales.begin(), senales.end());

  // Written without accents because it is matched against the normalised question.
  static const Patrones limite{"maximo", "limite", "hasta cuanto", "cuanto (le )?(puedo|podemos)"};
  if (limite.hay(t))
    p.push_back("No hay un límite de crédito aprobado ni datos de capacidad de pago para indicar cuánto es seguro "
                "prestar. Un abono habitual no se convierte en un monto máximo autorizado.");

  const PropuestaRenovacion propuesta = interpretarPropuesta(t);
  if (propuesta.error) p.push_back(*propuesta.error);
  if (propuesta.capital || propuesta.total)
    p.push_back("Propuesta entendida: " +
                (propuesta.capital ? montoTexto(*propuesta.capital) + " de capital nuevo"
                                   : std::string("capital nuevo no indicado")) +
                "; " +
                (propuesta.total ? montoTexto(*propuesta.total) + " a pagar en el préstamo propuesto"
                                 : std::string("total con intereses no indicado")) +
                ".");
  // The difference cannot be negative: a total below the capital would have set error. Capital
  // 3000 and total 3600 give 600.
  if (propuesta.capital && propuesta.total && !propuesta.error)
    p.push_back("Diferencia propuesta por intereses/cargos: " + montoTexto(*propuesta.total - *propuesta.capital) +
                ". Es el escenario escrito, no una cotización del sistema.");
  // The current balance is reported beside the proposal and never enters its figures.
  p.push_back("Saldo actual del servidor: " + montoTexto(c.saldo_actual) + ". " +
              (c.saldo_actual > 0 ? "Confirma si seguirá aparte o se incluirá en el nuevo total; no lo sumo ni lo "
                                    "cancelo automáticamente."
                                  : "No hay saldo pendiente guardado."));
  if (!marcas.empty()) p.push_back("Calificación de los registros consultados: " + calificacionMarcas(marcas));
  if (marcas.size() > 6) {
    // Splits off the last six marks and up to six before them; the test on corte prevents an
    // unsigned underflow. With 9 marks corte is 3 and inicio 0, so 3 earlier marks are compared;
    // with 20 they are 14 and 8, so 6 are.
    std::size_t fin = marcas.size(), corte = fin - 6, inicio = corte >= 6 ? corte - 6 : 0;
    p.push_back("Últimos 6: " + cuentaMarcas(marcas, corte, fin) + "; en los " + std::to_string(corte - inicio) +
                " anteriores: " + cuentaMarcas(marcas, inicio, corte) + ". La mejoría no borra las faltas previas.");
  }
  if (propuesta.total && propuesta.cuotas && propuesta.dias && !propuesta.error) {
    // cuotas is between 1 and 520 here, since error is empty. 3600 in 12 instalments gives 300.
    const double cuota = redondear(*propuesta.total / *propuesta.cuotas);
    const char* cada = *propuesta.dias == 7 ? "semanales" : *propuesta.dias == 14 ? "quincenales" : "cada 28 días";
    std::string s = "Simulación: " + montoTexto(*propuesta.total) + " en " + std::to_string(*propuesta.cuotas) +
                    " cuotas " + cada + " ≈ " + montoTexto(cuota) +
                    " por cuota; el último pago ajustaría los centavos. ";
    // The instalment is compared with the usual payment just when both cover the same number of
    // days; a weekly payment set against a 28-day instalment would mislead. The median may also be
    // absent.
    if (*propuesta.dias == diasDelPeriodo(c.frecuencia_pago) && e.historial.mediana)
      s += "Su abono positivo habitual registrado es " + montoTexto(*e.historial.mediana) + ". La cuota propuesta es " +
           (cuota > *e.historial.mediana ? "mayor" : "menor o igual") +
           " a esa referencia; esto no prueba capacidad de pago porque los periodos sin abono también importan.";
    else
      s += "No comparo automáticamente esa cuota con sus abonos: falta una referencia de la misma frecuencia.";
    p.push_back(s);
  } else if (!propuesta.error) {
    // At least one item is missing here, because frecuencia is set exactly when dias is. A total
    // of 3600 in 12 "pagos" with no frequency asks for the frequency alone. With an error, neither
    // this list nor the simulation appears.
    std::vector<std::string> faltan;
    if (!propuesta.total) faltan.push_back("el total a pagar");
    if (!propuesta.cuotas) faltan.push_back("el número de cuotas o plazo");
    if (!propuesta.frecuencia) faltan.push_back("la frecuencia de pago");
    p.push_back("Falta " + unirLineas(faltan, ", ") + ". Sin esos datos no puedo evaluar la nueva cuota.");
  }
  if (c.importado)
    p.push_back("La revisión aprovecha la historia importada disponible; no demuestra cómo terminó todo el crédito "
                "anterior.");
  p.push_back("No hay datos de ingresos, gastos u otras deudas para confirmar capacidad de pago. Es una revisión del "
              "historial y del escenario, no una aprobación ni garantía.");

  RespuestaCliente respuesta;
  respuesta.titulo = "Elementos para decidir";
  respuesta.texto = unirLineas(p, "\n\n");
  // The sources are the same marks that the counts and the grade were taken from.
  respuesta.fuentes = marcas;
  return respuesta;
}

}  // namespace nucleo
