// Properties of the chart geometry and the printable page over many shapes of input;
// the shared case tables pin the exact figures of a few charts.
#include "pantalla/grafica.hpp"
#include "pantalla/impresion.hpp"
#include "pantalla/paginacion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using nucleo::Json;

// Runs the chart, ring, printable page and pagination functions over grids of sizes and compares
// the results with formulas restated here. The bar tests feed geometriaBarras a JSON array of
// points, each an array with one value per series, which this helper builds. Values grow with the
// point and the series, so the last bar of the last point is the tallest, and the full-height
// check depends on that. The functions are called with plain values and the tests keep no state
// between them.
Json puntos(int n, int series, double valor) {
  Json lista = Json::array();
  for (int i = 0; i < n; ++i) {
    Json punto = Json::array();
    for (int s = 0; s < series; ++s) punto.push_back(valor * (i + 1) * (s + 1));
    lista.push_back(punto);
  }
  return lista;
}

TEST(GeometriaBarras, LasBarrasQuedanCentradasEnSuRanuraYDentroDeLosLimites) {
  // The 100 px case lies below the minimum width of 240, so it checks that the chart is widened
  // and that the slots are laid out from the widened value.
  for (double ancho : {100.0, 240.0, 390.0, 800.0, 1280.0})
    for (int n : {1, 2, 6, 7, 8, 14, 15, 31, 52})
      for (int series : {1, 2}) {
        SCOPED_TRACE(testing::Message() << ancho << " px, " << n << " puntos, " << series << " series");
        const auto g = nucleo::geometriaBarras(ancho, puntos(n, series, 10), true);
        ASSERT_EQ(g.ranuras.size(), static_cast<std::size_t>(n));
        EXPECT_DOUBLE_EQ(g.ancho, std::max(240.0, ancho));
        // Dividing by 7.0 avoids integer division before the ceiling. With 15 points the step is
        // 3, so slots 0, 3, 6, 9 and 12 carry a label; up to 7 points, all slots do.
        const int paso = static_cast<int>(std::ceil(n / 7.0));
        for (int i = 0; i < n; ++i) {
          const auto& r = g.ranuras[i];
          // The first 44 px are left of the slots and the rest is shared equally. At 240 px with 7
          // points each slot is 28 px wide, so slot 3 starts at 44 + 84 = 128.
          EXPECT_DOUBLE_EQ(r.x, 44 + i * (g.ancho - 44) / n);
          EXPECT_EQ(r.conEtiqueta, n <= 7 || i % paso == 0);
          ASSERT_EQ(r.barras.size(), static_cast<std::size_t>(series));
          const auto& primera = r.barras.front();
          const auto& ultima = r.barras.back();
          EXPECT_GE(primera.ancho, 4);
          EXPECT_LE(primera.ancho, 28);
          // Side by side with 2 px between them, the group centred on the slot.
          EXPECT_NEAR((primera.x + ultima.x + ultima.ancho) / 2, r.centro, 1e-9);
          if (series == 2) EXPECT_NEAR(ultima.x - (primera.x + primera.ancho), 2, 1e-9);
          for (const auto& b : r.barras) {
            // Small positive values are raised to 3 px. With 52 points and two series the first
            // bar is 10 of 1040, about 1.3 px by pure scale.
            EXPECT_GE(b.alto, 3);
            EXPECT_LE(b.alto, 134 + 1e-9);
            // Bars stand on a common base at y = 152, so the tallest one, 134 px high, starts at y
            // = 18.
            EXPECT_DOUBLE_EQ(b.y + b.alto, 152);
            // The corner radius is capped by half the width and by the height: a bar 4 px wide
            // gets at most 2.
            EXPECT_DOUBLE_EQ(b.radio, std::min({4.0, b.ancho / 2, b.alto}));
          }
        }
        // The largest value reaches the full height.
        EXPECT_NEAR(g.ranuras.back().barras.back().alto, 134, 1e-9);
      }
}

TEST(GeometriaBarras, ValoresRarosNoRompenLaEscala) {
  // Negative, missing, non-numeric and infinite values draw no bar and never scale the chart.
  const Json valores = Json::parse(R"([[-50], [null], ["abc"], [5]])");
  auto g = nucleo::geometriaBarras(300, valores, false);
  EXPECT_DOUBLE_EQ(g.maximo, 5);
  EXPECT_FALSE(g.vacia);
  // These heights are exactly 0: the 3 px minimum applied to small positive values must not turn
  // an unusable value into a visible bar.
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(g.ranuras[i].barras[0].alto, 0);
  // Infinity has no JSON notation, so this input is built in code instead of parsed. With no
  // finite positive value left, the maximum falls back to 1, not 0.
  g = nucleo::geometriaBarras(300, Json::array({Json::array({INFINITY}), Json::array({-1})}), false);
  EXPECT_TRUE(g.vacia);
  EXPECT_DOUBLE_EQ(g.maximo, 1);
  // No points at all: the grid alone, marked empty.
  g = nucleo::geometriaBarras(std::nullopt, Json::array(), true);
  EXPECT_TRUE(g.vacia);
  EXPECT_TRUE(g.ranuras.empty());
  EXPECT_EQ(g.lineas.size(), 3u);
}

TEST(GeometriaAnillo, ElPorcentajeSeRedondeaYSeLimita) {
  struct Caso { std::optional<double> dado; int porcentaje; };
  for (auto [dado, esperado] : {Caso{55.5, 56}, Caso{55.4, 55}, Caso{-3, 0}, Caso{180, 100},
                                Caso{std::nullopt, 0}, Caso{NAN, 0}, Caso{100, 100}}) {
    // Without a size or thickness the ring takes 72 and 7, and its radius runs along the middle of
    // the stroke: (72 - 7) / 2 = 32.5.
    const auto a = nucleo::geometriaAnillo(dado, std::nullopt, std::nullopt);
    EXPECT_EQ(a.porcentaje, esperado);
    EXPECT_DOUBLE_EQ(a.tamano, 72);
    EXPECT_DOUBLE_EQ(a.grosor, 7);
    EXPECT_DOUBLE_EQ(a.radio, 32.5);
    EXPECT_NEAR(a.circunferencia, 2 * std::numbers::pi * 32.5, 1e-9);
    // The stroke follows the rounded percentage, not the given one: 55.5 draws 56% of the
    // circumference, so the arc agrees with the number.
    EXPECT_NEAR(a.trazo, a.circunferencia * esperado / 100, 1e-9);
  }
  const auto grande = nucleo::geometriaAnillo(25, 120, 12);
  // (120 - 12) / 2 = 54, and a quarter of 2π · 54 is 27π.
  EXPECT_DOUBLE_EQ(grande.radio, 54);
  EXPECT_NEAR(grande.trazo, std::numbers::pi * 27, 1e-9);
}

// The title is escaped but the body is inserted as it stands, so a caller must pass a body that is
// already HTML.
TEST(DocumentoImprimible, LaPaginaLlevaCodificacionPapelYTituloEscapado) {
  const auto vertical = nucleo::documentoImprimible("Corte <A&B>", "<p>cuerpo</p>", false);
  const auto horizontal = nucleo::documentoImprimible("Lista", "", true);
  EXPECT_NE(vertical.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(vertical.find("<title>Corte &lt;A&amp;B&gt;</title>"), std::string::npos);
  EXPECT_NE(vertical.find("size:letter;margin:10mm"), std::string::npos);
  EXPECT_NE(horizontal.find("size:letter landscape;margin:10mm"), std::string::npos);
  EXPECT_NE(vertical.find("<body><p>cuerpo</p></body>"), std::string::npos);
}

TEST(Paginacion, CadaElementoApareceEnExactamenteUnaPagina) {
  for (int total : {0, 1, 6, 7, 8, 13, 14, 15, 100})
    for (int tamano : {1, 7, 200}) {
      // The first element the next page must show, counted from 1. For 15 elements in pages of 7
      // the ranges are 1-7, 8-14 and 15-15, leaving 16 here; a gap or an overlap breaks the chain.
      int siguiente = 1;
      const auto primera = nucleo::paginacion(total, 1, tamano);
      for (int p = 1; p <= primera.paginas; ++p) {
        const auto pag = nucleo::paginacion(total, p, tamano);
        // With no elements there is no range to compare, whatever number of pages is reported.
        if (total == 0) break;
        EXPECT_EQ(pag.desde, siguiente) << total << "/" << tamano << " p" << p;
        EXPECT_EQ(pag.inicio, pag.desde - 1);
        siguiente = pag.hasta + 1;
      }
      // The check inside the loop cannot notice a missing last page; this one does, since the
      // chain must end just past the total.
      if (total > 0) EXPECT_EQ(siguiente, total + 1) << total << "/" << tamano;
    }
}

}  // namespace
