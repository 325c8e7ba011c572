#pragma once
// The load file the previous version of the program leaves (migracion_v1/carga_v1.json):
// the interface checks it and shows its summary; the service reads every client of it with
// the same rules before creating anything.
#include "comun/json.hpp"

#include <map>
#include <string>
#include <vector>

namespace nucleo {

struct ResumenCargaV1 {
  std::string generado;
  std::string ultimoCobro;
  int clientes = 0;
  int activos = 0;
  int buro = 0;
  int liquidados = 0;
  double saldoActivos = 0;  // sums of saldo_final, rounded to cents at the end
  double saldoBuro = 0;
  int pagos = 0;
  int faltas = 0;
};
NUCLEO_REGISTRO(ResumenCargaV1, generado, ultimoCobro, clientes, activos, buro, liquidados, saldoActivos, saldoBuro,
                pagos, faltas)

struct CargaV1 {
  Json carga;  // the parsed file, every member as it came
  ResumenCargaV1 resumen;
};
NUCLEO_REGISTRO(CargaV1, carga, resumen)

// Parses and checks the file's text; throws the message for the user (std::runtime_error).
CargaV1 leerCargaV1(std::string texto);
// The same checks over an already parsed file (what the service receives).
ResumenCargaV1 resumenDeCargaV1(Json carga);

// One payment or miss of a client's last months in the previous version.
struct EventoV1 {
  std::string estado;  // "Pagó" (a payment whose amount may be unknown) or "Falta"
  std::string fecha;   // YYYY-MM-DD
  double monto = 0;
};
NUCLEO_REGISTRO(EventoV1, estado, fecha, monto)

struct ClienteV1 {
  std::string nombre;
  std::string estado;  // Activo, Buro or Liquidado
  double saldo = 0;    // today's balance, in cents' precision; 0 for a settled client
  std::string frecuencia = "Semanal";
  double pagoMinimo = 0;
  std::map<std::string, std::string> datos;  // contact columns that came filled
  std::vector<EventoV1> eventos;             // payments and misses, in the file's order
  std::vector<Json> otrosEventos;            // events of any other kind, kept as they came
};
NUCLEO_REGISTRO(ClienteV1, nombre, estado, saldo, frecuencia, pagoMinimo, datos, eventos, otrosEventos)

// Client `posicion` (from 1) of a load, checked against `hoy` (no event after it); throws
// "El cliente <posicion> de la carga no se pudo leer: <problema>.".
ClienteV1 clienteDeCargaV1(Json cliente, int posicion, std::string hoy);

// A failed migracion_v1_cargar as the user reads it; none stands for no message.
std::string mensajeErrorCargaV1(std::optional<std::string> mensaje);

}  // namespace nucleo
