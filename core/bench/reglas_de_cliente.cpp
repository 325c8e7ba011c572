// The two client-file rules that walk every record: typed calls, and the same calls through
// the registry over JSON text, the path the wasm module takes.
#include "cliente_de_prueba.hpp"
#include "cobranza/movimientos.hpp"
#include "credito/calificacion.hpp"
#include "modulo/registro.hpp"

#include <benchmark/benchmark.h>

namespace {

using nucleo::Json;

void UltimosMovimientos(benchmark::State& estado) {
  const auto cliente = bancos::clienteDePrueba();
  const auto registros = bancos::registrosDePrueba();
  const auto hoy = bancos::hoyDePrueba();
  for (auto _ : estado) benchmark::DoNotOptimize(nucleo::ultimosMovimientos(cliente, registros, hoy, 6, std::nullopt));
}
BENCHMARK(UltimosMovimientos)->Unit(benchmark::kMicrosecond);

void CalificacionesDelCliente(benchmark::State& estado) {
  const auto cliente = bancos::clienteDePrueba();
  const auto registros = bancos::registrosDePrueba();
  const auto hoy = bancos::hoyDePrueba();
  for (auto _ : estado) benchmark::DoNotOptimize(nucleo::calificacionesDelCliente(cliente, registros, hoy));
}
BENCHMARK(CalificacionesDelCliente)->Unit(benchmark::kMicrosecond);

// Arguments as JSON text in, answer as JSON text out, as JavaScript calls the module: read
// in one pass straight into the records (the module's path)...
void PorTextoJson(benchmark::State& estado, const char* regla, std::string argumentos) {
  for (auto _ : estado) benchmark::DoNotOptimize(nucleo::llamarReglaTexto(regla, argumentos));
}

// ...and, for comparison, through a document tree first (the service's readers).
void PorArbolJson(benchmark::State& estado, const char* regla, std::string argumentos) {
  for (auto _ : estado) {
    Json r = nucleo::llamarRegla(regla, Json::parse(argumentos));
    benchmark::DoNotOptimize(r.dump());
  }
}

std::string argumentos(bool conCalendario) {
  Json a = Json::array({Json(bancos::clienteDePrueba()), Json(bancos::registrosDePrueba()), bancos::hoyDePrueba()});
  if (conCalendario) {
    a.push_back(6);
    a.push_back(nullptr);
  }
  return a.dump();
}

BENCHMARK_CAPTURE(PorTextoJson, ultimosMovimientos, "ultimosMovimientos", argumentos(true))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PorTextoJson, calificacionesDelCliente, "calificacionesDelCliente", argumentos(false))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PorArbolJson, ultimosMovimientos, "ultimosMovimientos", argumentos(true))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PorArbolJson, calificacionesDelCliente, "calificacionesDelCliente", argumentos(false))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
