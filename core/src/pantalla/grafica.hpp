#pragma once
// Geometry of the bar chart and the progress ring: pure numbers, the interface only
// draws them.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// Axis label of a grid value: money as "$2.5k" / "$12k" / "$480", plain whole numbers
// as they are (a fractional plain value has no label).
std::string formatoEje(double valor, bool dinero);

struct Barra {
  double x = 0;
  double y = 0;
  double ancho = 0;
  double alto = 0;
  double radio = 0;  // of the two top corners
};
NUCLEO_REGISTRO(Barra, x, y, ancho, alto, radio)

struct Ranura {
  double x = 0;
  double ancho = 0;
  double centro = 0;
  bool conEtiqueta = true;  // whether its label is written under the axis
  std::vector<Barra> barras;
};
NUCLEO_REGISTRO(Ranura, x, ancho, centro, conEtiqueta, barras)

struct LineaGuia {
  double valor = 0;
  double y = 0;
  std::string etiqueta;
  bool discontinua = false;
};
NUCLEO_REGISTRO(LineaGuia, valor, y, etiqueta, discontinua)

struct GeometriaBarras {
  double ancho = 0;
  double alto = 0;
  double base = 0;
  double margen = 0;
  double maximo = 1;
  bool vacia = true;  // every value is 0: the chart shows its empty text instead
  std::vector<LineaGuia> lineas;
  std::vector<Ranura> ranuras;
};
NUCLEO_REGISTRO(GeometriaBarras, ancho, alto, base, margen, maximo, vacia, lineas, ranuras)

// `valores` holds one list per point with one value per series (numbers or numeric
// texts); `ancho` is the container's measured width (none before it is measured).
GeometriaBarras geometriaBarras(std::optional<double> ancho, const Json& valores, bool dinero);

struct GeometriaAnillo {
  int porcentaje = 0;  // rounded, 0..100
  double tamano = 72;
  double grosor = 7;
  double radio = 0;
  double circunferencia = 0;
  double trazo = 0;  // length of the arc
};
NUCLEO_REGISTRO(GeometriaAnillo, porcentaje, tamano, grosor, radio, circunferencia, trazo)

GeometriaAnillo geometriaAnillo(std::optional<double> porcentaje, std::optional<double> tamano,
                                std::optional<double> grosor);

}  // namespace nucleo
