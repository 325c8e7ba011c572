#pragma once
// The columns of a client import file, the way their titles are recognised, and the
// template that shows them.
#include "comun/json.hpp"
#include "libros/xlsx.hpp"

#include <map>
#include <string>
#include <vector>

namespace nucleo {

struct ColumnaImportacion {
  std::string clave;
  std::string titulo;
  bool obligatoria = false;
  std::string ayuda;
  std::string ejemplo;
};
NUCLEO_REGISTRO(ColumnaImportacion, clave, titulo, obligatoria, ayuda, ejemplo)

// In template order.
std::vector<ColumnaImportacion> columnasImportacion();
// Spanish lower case, accents dropped, only a–z, 0–9 and "%" kept: "Saldo que debe hoy" →
// "saldoquedebehoy".
std::string normalizarEncabezado(std::string texto);
// Normalised titles recognised besides each column's own.
std::map<std::string, std::vector<std::string>> sinonimosColumnas();
// The two sheets of plantilla_clientes.xlsx.
std::vector<HojaXlsx> plantillaClientes();

}  // namespace nucleo
