#pragma once
// The review of an import file before anything is sent: the header mapped to the import
// columns, every data row cleaned and checked against the business's rules.
#include "calendario/fechas.hpp"
#include "comun/json.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct ContextoImportacion {
  std::string hoy;  // today in the business's time zone
  std::optional<int> diaCobro;
  std::optional<Periodo> periodo;
  std::vector<std::string> clasificaciones;  // names of the business's classifications
  std::vector<std::string> clientes;         // names of its clients
};
NUCLEO_REGISTRO(ContextoImportacion, hoy, diaCobro, periodo, clasificaciones, clientes)

struct FilaImportacion {
  int renglon = 0;                            // row number in the file, from 1
  std::map<std::string, std::string> valores;  // key → cleaned text
  std::vector<std::string> errores;
  bool existe = false;
};
NUCLEO_REGISTRO(FilaImportacion, renglon, valores, errores, existe)

struct AnalisisImportacion {
  std::vector<FilaImportacion> filas;
  std::vector<std::string> columnasIgnoradas;
  std::vector<std::string> faltanColumnas;
  int aImportar = 0;
  int saltados = 0;
  int conErrores = 0;
};
NUCLEO_REGISTRO(AnalisisImportacion, filas, columnasIgnoradas, faltanColumnas, aImportar, saltados, conErrores)

AnalisisImportacion analizarImportacion(std::vector<std::vector<std::string>> filas, ContextoImportacion contexto);
// What importar_clientes receives: one object per row without errors (existing clients
// too) with only its non-empty values.
std::vector<std::map<std::string, std::string>> cargaDeImportacion(AnalisisImportacion analisis);

}  // namespace nucleo
