/*
 * Computes bar chart and ring geometry from loosely typed input. geometriaBarras reads and cleans
 * every value first to find the maximum, then scales the guide lines and bars against it.
 */
#include "pantalla/grafica.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace nucleo {

namespace {
constexpr double ALTO = 174;
constexpr double BASE = 152;
constexpr double BARRA_MAXIMA = 134;
constexpr double MARGEN = 44;
constexpr double ANCHO_MINIMO = 240;
constexpr double ANCHO_SIN_MEDIR = 420;
constexpr double SEPARACION = 2;
constexpr int ETIQUETAS_MAXIMAS = 7;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
double mitadArriba(double v) { return std::floor(v + 0.5); }

std::string conDecimales(double v, int decimales) {
  const double escala = decimales ? 10 : 1;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimales, mitadArriba(v * escala) / escala);
  return buf;
}

double finito(double v) { return std::isfinite(v) ? v : 0; }
}  // namespace

std::string formatoEje(double valor, bool dinero) {
  valor = finito(valor);
  if (!dinero) return valor == std::floor(valor) ? conDecimales(valor, 0) : std::string();
  // The sign is taken off first so that it lands before the currency sign: -1500 gives "-$1.5k".
  const std::string signo = valor < 0 ? "-" : "";
  const double v = std::fabs(valor);
  if (v >= 1000) return signo + "$" + conDecimales(v / 1000, v < 10000 ? 1 : 0) + "k";
  return signo + "$" + conDecimales(v, 0);
}

GeometriaBarras geometriaBarras(std::optional<double> ancho, const Json& puntosDados, bool dinero) {
  GeometriaBarras g;
  g.ancho = ancho ? std::max(ANCHO_MINIMO, finito(*ancho)) : ANCHO_SIN_MEDIR;
  g.alto = ALTO;
  g.base = BASE;
  g.margen = MARGEN;

  std::vector<std::vector<double>> valores;
  double maximo = 0;
  const Json lista = puntosDados.is_array() ? puntosDados : Json::array();
  for (const auto& punto : lista) {
    auto& fila = valores.emplace_back();
    const Json serie = punto.is_array() ? punto : Json::array({punto});
    for (const auto& dato : serie) {
      const double v = std::max(0.0, finito(numeroDe(dato)));  // a bar never grows below the baseline
      fila.push_back(v);
      maximo = std::max(maximo, v);
    }
  }
  g.vacia = maximo == 0;
  // The floor of 1 avoids dividing by zero in altura. With all values 0, the guide lines stand for
  // 0, 0.5 and 1, at y 152, 85 and 18.
  g.maximo = std::max(1.0, maximo);
  const auto altura = [&](double v) { return v / g.maximo * BARRA_MAXIMA; };
  for (double v : {0.0, g.maximo / 2, g.maximo})
    g.lineas.push_back({v, BASE - altura(v), formatoEje(v, dinero), v > 0});

  const auto puntos = static_cast<double>(valores.size());
  // No points means guide lines but no slots, and no division by zero below.
  if (valores.empty()) return g;
  const double ranura = (g.ancho - MARGEN) / puntos;
  // For 20 points the step is 3, so positions 0, 3, up to 18 carry the seven labels.
  const int paso = static_cast<int>(std::ceil(puntos / ETIQUETAS_MAXIMAS));
  for (std::size_t i = 0; i < valores.size(); ++i) {
    Ranura r;
    r.x = MARGEN + static_cast<double>(i) * ranura;
    r.ancho = ranura;
    r.centro = r.x + ranura / 2;
    r.conEtiqueta = valores.size() <= ETIQUETAS_MAXIMAS || static_cast<int>(i) % paso == 0;
    // A point with an empty list counts as one series, which keeps the next division valid.
    const auto series = static_cast<double>(std::max<std::size_t>(1, valores[i].size()));
    // With width 420, 4 points and 2 series, a slot is 94 wide; (94 - 8) / 2 - 2 = 41 is cut to
    // 28, the group takes 58, and its first bar starts 18 into the slot.
    const double anchoBarra = std::clamp((ranura - 8) / series - SEPARACION, 4.0, 28.0);
    const double grupo = series * anchoBarra + (series - 1) * SEPARACION;
    double x = r.x + (ranura - grupo) / 2;
    for (double v : valores[i]) {
      // A small positive value still gets 3 units of height, so it can be told from 0.
      const double alto = v > 0 ? std::max(3.0, altura(v)) : 0;
      r.barras.push_back({x, BASE - alto, anchoBarra, alto, std::min({4.0, anchoBarra / 2, alto})});
      x += anchoBarra + SEPARACION;
    }
    g.ranuras.push_back(std::move(r));
  }
  return g;
}

GeometriaAnillo geometriaAnillo(std::optional<double> porcentaje, std::optional<double> tamano,
                                std::optional<double> grosor) {
  GeometriaAnillo a;
  a.porcentaje = static_cast<int>(std::clamp(mitadArriba(finito(porcentaje.value_or(0))), 0.0, 100.0));
  a.tamano = tamano && *tamano > 0 ? *tamano : 72;
  // A given thickness is capped at half the size, so the radius is then at least a quarter of it.
  // The defaults 72 and 7 give a radius of 32.5.
  a.grosor = grosor && *grosor > 0 ? std::min(*grosor, a.tamano / 2) : 7;
  a.radio = (a.tamano - a.grosor) / 2;
  a.circunferencia = 2 * std::numbers::pi * a.radio;
  a.trazo = a.circunferencia * a.porcentaje / 100;
  return a;
}

}  // namespace nucleo
