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

namespace {

// The collection list of 5,000 clients, as JSON text of the argument array.
std::string listaDeClientes(const char* busqueda) {
  Json clientes = Json::array();
  const char* nombres[] = {"José", "María", "Ángel", "Lucía", "Iñaki", "Sofía", "Raúl", "Núñez", "Peña", "Ana"};
  const char* apellidos[] = {"Hernández", "García", "Muñoz", "Pérez", "Gómez", "Ibáñez", "Díaz", "Ruiz", "Ortiz", "Soto"};
  for (int i = 0; i < 5000; ++i) {
    nucleo::ClienteResumen c;
    c.id = i + 1;
    c.nombre = std::string(nombres[i % 10]) + " " + apellidos[(i / 10) % 10] + " " + apellidos[(i / 100) % 10];
    c.estadoCredito = "Activo";
    c.saldoActual = 1000 + (i % 37) * 25;
    c.proximaFecha = "2026-01-08";
    c.frecuenciaPago = "Semanal";
    clientes.push_back(c);
  }
  return Json::array({clientes, busqueda}).dump();
}

// The whole list through the boundary per keystroke: an empty search answers all 5,000.
BENCHMARK_CAPTURE(PorTextoJson, filtrarClientesCobranza_todos, "filtrarClientesCobranza", listaDeClientes(""))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PorTextoJson, filtrarClientesCobranza_munoz, "filtrarClientesCobranza", listaDeClientes("muñoz"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The client file from the service's rows (snake_case columns), as the data layer reads it.
std::string filasDelExpediente() {
  auto aFila = [](const Json& o) {
    Json f = Json::object();
    for (auto it = o.begin(); it != o.end(); ++it) {
      std::string k;
      for (char c : it.key()) {
        if (c >= 'A' && c <= 'Z') k += '_', k += static_cast<char>(c + 32);
        else k += c;
      }
      f[k] = it.value();
    }
    return f;
  };
  Json pagos = Json::array();
  for (const auto& r : bancos::registrosDePrueba()) pagos.push_back(aFila(Json(r)));
  return Json::array({aFila(Json(bancos::clienteDePrueba())), Json::array(), pagos, Json::array()}).dump();
}

BENCHMARK_CAPTURE(PorTextoJson, expedienteDeFilas, "expedienteDeFilas", filasDelExpediente())
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// Reference: only the tree of the client file's rows, without the rule.
void SoloArbolDeFilas(benchmark::State& estado) {
  const std::string texto = filasDelExpediente();
  for (auto _ : estado) benchmark::DoNotOptimize(Json::parse(texto));
}
BENCHMARK(SoloArbolDeFilas)->Unit(benchmark::kMicrosecond);
}  // namespace
