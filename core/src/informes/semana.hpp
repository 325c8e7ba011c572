#pragma once
// The weekly report as the screen and the printed page show it: the state of each row, the
// filters, the derived figures (avance, faltan, a tiempo, pago promedio, puntualidad), the
// money of each day, the clients' behaviour bar, the deliveries block, the export file
// name and the printable body.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct FilaSemana {
  long long cliente_id = 0;
  std::string nombre;
  std::optional<std::string> telefono;
  std::string estado;  // Pago, Falta, Pendiente, Abono inicial
  bool bajo_minimo = false;
  double monto = 0;
  double minimo = 0;
  double mora = 0;
  std::optional<std::string> forma;
  std::optional<std::string> cobro_por;
  std::optional<std::string> recibido;
};
NUCLEO_REGISTRO(FilaSemana, cliente_id, nombre, telefono, estado, bajo_minimo, monto, minimo, mora, forma, cobro_por,
                recibido)

struct FormaSemana {
  std::string forma;
  long long pagos = 0;
  double monto = 0;
};
NUCLEO_REGISTRO(FormaSemana, forma, pagos, monto)

struct CorteSemana {
  std::string usuario;
  std::string fecha;
  double cobrado = 0;
  double diferencia = 0;
};
NUCLEO_REGISTRO(CorteSemana, usuario, fecha, cobrado, diferencia)

// informes_semana's answer.
struct SemanaCobro {
  std::string fecha, desde, hasta, hoy;
  bool abierta = false;
  double cobrado = 0, esperado = 0, mora = 0;
  int pagaron = 0, faltas = 0, bajo_minimo = 0, pendientes = 0, cayeron = 0, al_corriente = 0;
  std::vector<FormaSemana> por_forma;
  std::vector<CorteSemana> cortes;
  std::optional<bool> vista_completa;
  bool es_admin = false;
  std::vector<FilaSemana> filas;
};
NUCLEO_REGISTRO(SemanaCobro, fecha, desde, hasta, hoy, abierta, cobrado, esperado, mora, pagaron, faltas, bajo_minimo,
                pendientes, cayeron, al_corriente, por_forma, cortes, vista_completa, es_admin, filas)

struct EtiquetaEstado {
  std::string etiqueta;
  std::string color;  // rojo, ambar, verde, tenue
};
NUCLEO_REGISTRO(EtiquetaEstado, etiqueta, color)
EtiquetaEstado etiquetaEstado(const FilaSemana& fila);

struct FiltroSemana {
  std::string clave;     // Todos, Pagaron, Faltas, Bajo el mínimo, Pendientes
  std::string etiqueta;  // the short label
  int cantidad = 0;
};
NUCLEO_REGISTRO(FiltroSemana, clave, etiqueta, cantidad)
// "Pendientes" only while the week is open.
std::vector<FiltroSemana> filtrosSemana(const SemanaCobro& semana);
bool pasaFiltroSemana(const FilaSemana& fila, std::string clave);
// "semana_2026-01-11_bajo_el_mínimo.xlsx".
std::string archivoSemana(std::string fecha, std::string filtro);

struct CifrasSemana {
  int avance = 0;  // percent
  double faltan = 0;
  int a_tiempo = 0;
  double pago_promedio = 0;
  int puntualidad = 0;  // percent
  int clientes = 0;     // distinct clients among the rows, at least 1
};
NUCLEO_REGISTRO(CifrasSemana, avance, faltan, a_tiempo, pago_promedio, puntualidad, clientes)
CifrasSemana cifrasSemana(const SemanaCobro& semana);

struct DiaSemana {
  std::string fecha;
  std::string dia;  // lun … dom
  double monto = 0;
  int pagos = 0;
};
NUCLEO_REGISTRO(DiaSemana, fecha, dia, monto, pagos)
// From desde to hasta (at most 7 days): the money and the count of payment rows received each day.
std::vector<DiaSemana> diasDeLaSemana(const SemanaCobro& semana);
// "lun" … "dom" (Monday first).
std::vector<std::string> diasCortos();

struct SegmentoComportamiento {
  std::string clave;  // a_tiempo, bajo_minimo, faltas, pendientes
  std::string etiqueta;
  std::string color;
  int cantidad = 0;
  int ancho = 0;  // round(cantidad ÷ clientes × 100); zero counts are left out
};
NUCLEO_REGISTRO(SegmentoComportamiento, clave, etiqueta, color, cantidad, ancho)
std::vector<SegmentoComportamiento> comportamientoSemana(const SemanaCobro& semana);

// The deliveries block: per client with an "Abono inicial" row, in order of first
// appearance, its total over all its rows and those rows.
struct AbonoAlEntregar {
  long long cliente_id = 0;
  std::string nombre;
  double total = 0;
  double abono = 0;  // the delivery payments alone
  std::vector<FilaSemana> filas;
};
NUCLEO_REGISTRO(AbonoAlEntregar, cliente_id, nombre, total, abono, filas)
std::vector<AbonoAlEntregar> abonosAlEntregar(const std::vector<FilaSemana>& filas);

// The body of the printed weekly report (HTML for the printable document), with its
// colours exactly as printed.
std::string reporteSemanal(const SemanaCobro& semana, std::string negocio);

}  // namespace nucleo
