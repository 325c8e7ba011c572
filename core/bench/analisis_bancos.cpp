// responderPregunta over a weekly client with 1,000 records (one miss caught up with a double
// payment every ten collections), through the same registry the wasm module uses. The node
// script scripts/bancos.d/analisis.sh builds the same client and times the wasm module.
#include "modulo/registro.hpp"

#include "calendario/fechas.hpp"

#include <benchmark/benchmark.h>

namespace {

using nucleo::Json;

// Builds a client whose books balance every ten weeks: eight payments of 250, one miss and one
// payment of 500 add up to 2,500, the same as ten charges of 250. With n = 1000 both the total and
// the received sum reach 250,000, so the balance is 0; with n = 5 the last week is a miss and 250
// stays owed.
Json clienteConRegistros(int n) {
  const std::string hoy = "2026-03-10";
  // Counts back from a fixed last collection, so the last of the n records falls on 2026-03-08,
  // two days before hoy, whatever n is.
  const std::string primero = nucleo::sumarDias("2026-03-08", -7 * (n - 1));
  Json pagos = Json::array(), asignaciones = Json::array();
  double recibido = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string fecha = nucleo::sumarDias(primero, 7 * (i - 1));
    const bool falta = i % 10 == 5;
    const double monto = falta ? 0 : (i % 10 == 6 ? 500 : 250);
    recibido += monto;
    pagos.push_back({{"id", i}, {"fecha", fecha}, {"fecha_recepcion", falta ? Json() : Json(fecha)},
                     {"estado", falta ? "Falta" : "Pago"}, {"monto_abonado", monto}, {"pago_minimo_aplicado", 250},
                     {"capturado_por", "cajero1"}, {"capturado_en", fecha + "T18:00:00-06:00"}});
    // A miss gets no assignment, so the assigned amounts add up to recibido.
    if (!falta) asignaciones.push_back({{"pago_id", i}, {"disposicion_id", 1}, {"monto", monto}});
  }
  const double total = 250.0 * n;
  const std::string inicio = nucleo::sumarDias(primero, -2);
  return {{"generado_en", hoy + "T12:00:00-06:00"},
          {"hoy", hoy},
          {"empresa", {{"dia_cobro", 6}, {"periodo_inicio", 4}, {"zona_horaria", "America/Mexico_City"}}},
          {"cliente",
           {{"id", 1}, {"nombre", "Cliente de prueba"}, {"estado_credito", "Activo"}, {"saldo_actual", total - recibido},
            {"proxima_fecha", "2026-03-15"}, {"fecha_inicio_credito", inicio}, {"frecuencia_pago", "Semanal"},
            {"pago_minimo", 250}}},
          {"pagos", pagos},
          {"prestamos", Json::array({{{"id", 1}, {"fecha", inicio}, {"estado", "Activa"}, {"capital", total * 0.8},
                                      {"monto_total", total}, {"saldo_pendiente", total - recibido},
                                      {"plazo_objetivo_periodos", n}, {"interes_tipo", "Monto fijo"},
                                      {"mora_tipo", "Sin mora"}}})},
          {"movimientos", Json::array({{{"fecha", inicio + "T09:00:00-06:00"}, {"tipo", "Crédito inicial"},
                                        {"monto", total}, {"naturaleza", "cargo"}}})},
          {"asignaciones", asignaciones}};
}

// The benchmark's range argument is an index into this list, so a question added here is timed
// without further changes.
const char* const PREGUNTAS[] = {
    "¿Cuántas faltas tiene?",           "¿Cuánto tiene atrasado?",        "¿Cuál es su calificación?",
    "Pide 2000, total 2800 en 14 semanas", "Reporte de este mes",         "¿Cuánto pagó del 3 al 10 de marzo?",
    "¿Cuándo termina si paga 200 cada semana?", "hola",
};

// The client is built once and kept for every question, and the arguments are assembled before the
// timed loop, so only the rule call is measured.
void BM_responderPregunta(benchmark::State& state) {
  static const Json datos = clienteConRegistros(1000);
  const Json args = Json::array({PREGUNTAS[state.range(0)], datos});
  for (auto _ : state) benchmark::DoNotOptimize(nucleo::llamarRegla("responderPregunta", args));
  state.SetLabel(PREGUNTAS[state.range(0)]);
}
// DenseRange includes both ends, hence the size minus one.
BENCHMARK(BM_responderPregunta)->DenseRange(0, std::size(PREGUNTAS) - 1)->Unit(benchmark::kMicrosecond);

void BM_evaluarCliente(benchmark::State& state) {
  static const Json datos = clienteConRegistros(1000);
  const Json args = Json::array({datos, nullptr});
  for (auto _ : state) benchmark::DoNotOptimize(nucleo::llamarRegla("evaluarCliente", args));
}
BENCHMARK(BM_evaluarCliente)->Unit(benchmark::kMicrosecond);

}  // namespace
