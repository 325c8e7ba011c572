#pragma once
// The stored values of each domain of client and credit records, in their order, with the
// label screens show for them; and the classification list with "General" first.
#include "credito/registros.hpp"

#include <string>
#include <vector>

namespace nucleo {

struct Opcion {
  std::string valor;     // as stored
  std::string etiqueta;  // as shown
};
NUCLEO_REGISTRO(Opcion, valor, etiqueta)

std::vector<Opcion> estadosCliente();
std::vector<Opcion> estadosCredito();
std::vector<Opcion> estadosRegistro();
std::vector<Opcion> frecuenciasPago();
std::vector<Opcion> tiposInteres();
std::vector<Opcion> tiposMora();
std::vector<Opcion> categoriasAjuste();
std::vector<Opcion> formasEntrega();

// The label of a stored value in a table; the value itself when the table has none.
std::string etiquetaDe(const std::vector<Opcion>& tabla, std::string valor);

inline constexpr const char* CLASIFICACION_GENERAL = "General";
// In the given (name) order, with the one named exactly "General" moved to the front.
std::vector<Clasificacion> clasificacionesConGeneralPrimero(std::vector<Clasificacion> clasificaciones);

}  // namespace nucleo
