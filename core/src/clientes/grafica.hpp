#pragma once
// The bar chart of a client's last collections: scale, bars, labels and the minimum line.
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

inline constexpr int ALTO_GRAFICA_COBROS = 128;
inline constexpr int ALTO_MINIMO_BARRA = 8;

struct BarraCobro {
  long long id = 0;
  int alto = 0;        // pixels
  std::string tono;    // pago, bajo (below the minimum), falta
  std::string etiqueta;  // "$900", "✓" or "F"
  std::string titulo;    // the tooltip
};
NUCLEO_REGISTRO(BarraCobro, id, alto, tono, etiqueta, titulo)

struct GraficaCobros {
  double tope = 0;
  double paso = 0;
  std::vector<std::string> ejes;  // top, half, "$0"
  std::vector<BarraCobro> barras;  // oldest first
  std::optional<int> lineaMinimo;  // pixels from the bottom
  std::string tituloMinimo;
  std::string periodo;  // first — last date
  std::string leyendaMinimo;
};
NUCLEO_REGISTRO(GraficaCobros, tope, paso, ejes, barras, lineaMinimo, tituloMinimo, periodo, leyendaMinimo)

GraficaCobros graficaUltimosCobros(const std::vector<RegistroPago>& ultimos, double pagoMinimo);

}  // namespace nucleo
