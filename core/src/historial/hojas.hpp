#pragma once
// The payment history workbook: one matrix sheet per group of clients (a row per client, a
// column per collection date, coloured as on screen) and the breakdown of delivery payments.
#include "historial/calendario.hpp"
#include "libros/xlsx.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct DatosHistorial {
  std::vector<ClienteResumen> clientes;
  std::vector<PagoHistorial> pagos;
  int diaCobro = DIA_COBRO_POR_OMISION;
  std::optional<Periodo> periodo;
  std::string desde;
  std::string hasta;
  std::string hoy;
};
NUCLEO_REGISTRO(DatosHistorial, clientes, pagos, diaCobro, periodo, desde, hasta, hoy)

// The matrix sheet of these clients under a title (upper case, "GENERAL" when empty).
HojaPreparada hojaHistorial(const DatosHistorial& datos, std::string nombre, std::string titulo);
// Every record behind a date that holds a delivery payment apart from the instalments; none
// when there is no such date.
std::optional<HojaPreparada> hojaDesgloseRecibos(const DatosHistorial& datos);

struct LibroHistorial {
  std::string archivo;
  std::vector<HojaPreparada> hojas;
  bool vacio = false;  // no date at all in the calendars: nothing to save
};
NUCLEO_REGISTRO(LibroHistorial, archivo, hojas, vacio)

// One client: the sheet "Historial_Rango" and the breakdown, saved as historial_<name>_<end>.xlsx.
LibroHistorial libroHistorial(const DatosHistorial& datos);

// Several clients in groups: with a classification, one sheet named after it; otherwise
// "General" (clients neither in the bureau nor settled), one sheet per classification among
// them, "Buró" and "Liquidados"; then the breakdown. Saved as historiales_clasificaciones_….
struct GrupoHistorial {
  std::string nombre;
  std::vector<long long> clientes;
};
NUCLEO_REGISTRO(GrupoHistorial, nombre, clientes)
std::vector<GrupoHistorial> gruposDeHistorial(const std::vector<ClienteResumen>& clientes,
                                              const std::vector<Clasificacion>& clasificaciones,
                                              std::optional<long long> clasificacionId);
LibroHistorial libroHistoriales(const DatosHistorial& datos, const std::vector<GrupoHistorial>& grupos);

std::string archivoHistorialCliente(std::string nombre, std::string fin);
std::string archivoHistoriales(std::string inicio, std::string fin);

}  // namespace nucleo
