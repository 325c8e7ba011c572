#pragma once
// The pure parts of making, restoring and exporting backups: when a daily backup is due,
// whether this PC can keep backups, the wording of a failed call, and the whole-business
// export turned into workbook sheets.
#include "comun/json.hpp"
#include "libros/xlsx.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// PC backups need the desktop host's bridge and a user agent without "android".
bool respaldosEnPcDisponibles(bool hayPuente, std::string agenteUsuario);
// Whether some archive name is dated yesterday (hoy at 12:00 UTC minus one day) or later.
bool hayRespaldoReciente(std::vector<std::string> nombres, std::string hoy);

// A failed call as the user reads it; none stands for a failure without any message.
// A failed backup read (respaldo_resumen, respaldo_tabla).
std::string mensajeErrorRespaldo(std::optional<std::string> mensaje);
// A failed respaldo_restaurar.
std::string mensajeErrorRestauracion(std::optional<std::string> mensaje);
// A failed exportar_respaldo.
std::string mensajeErrorExportacion(std::optional<std::string> mensaje);
// A failed importar_clientes.
std::string mensajeErrorImportacion(std::optional<std::string> mensaje);

// One sheet of the whole-business export as the service returns it.
struct HojaExportada {
  std::string titulo;
  std::vector<std::string> encabezados;
  std::vector<int> dinero;
  std::vector<std::vector<Json>> filas;
};
NUCLEO_REGISTRO(HojaExportada, titulo, encabezados, dinero, filas)

struct EmpresaExportada {
  std::string codigo;
  std::string hoy;
};
NUCLEO_REGISTRO(EmpresaExportada, codigo, hoy)

struct Exportacion {
  EmpresaExportada empresa;
  std::vector<HojaExportada> hojas;
};
NUCLEO_REGISTRO(Exportacion, empresa, hojas)

struct LibroExportado {
  std::string archivo;  // "respaldo_" + code (unchanged) + "_" + date + ".xlsx"
  std::vector<HojaXlsx> hojas;
  std::string aviso;    // "Descargado <archivo>: <título> (<filas>) · …."
};
NUCLEO_REGISTRO(LibroExportado, archivo, hojas, aviso)

// Money cells become numbers; null an empty text; yes/no "Sí"/"No"; anything else its text.
LibroExportado libroDeExportacion(Exportacion exportacion);

}  // namespace nucleo
