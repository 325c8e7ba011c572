// The lenient reading of records that every caller (wasm module, cloud service) relies on.
#include "calendario/fechas.hpp"
#include "dinero/moneda.hpp"

#include <gtest/gtest.h>

namespace {

using nucleo::Json;

// Reads Periodo from loose JSON and writes it back. A missing or null inicio falls back to 4,
// numeric text is converted, and unknown keys are ignored.
TEST(LecturaDeRegistros, CamposAusentesNulosYTextosNumericos) {
  struct Caso {
    const char* json;
    int inicio;
    std::optional<int> anterior;
    std::optional<std::string> cambioDesde;
  };
  const Caso casos[] = {
      {R"({})", 4, std::nullopt, std::nullopt},
      {R"({"inicio": null, "anterior": null})", 4, std::nullopt, std::nullopt},
      {R"({"inicio": "0", "anterior": "4", "cambioDesde": "2026-01-09"})", 0, 4, "2026-01-09"},
      {R"({"inicio": 2.0, "otro": true})", 2, std::nullopt, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.json);
    auto p = Json::parse(c.json).get<nucleo::Periodo>();
    EXPECT_EQ(p.inicio, c.inicio);
    EXPECT_EQ(p.anterior, c.anterior);
    EXPECT_EQ(p.cambioDesde, c.cambioDesde);
  }
}

TEST(LecturaDeRegistros, IdaYVueltaConservaLosNombresDelSistema) {
  nucleo::Periodo p{0, 4, "2026-01-09"};
  Json j = p;
  EXPECT_EQ(j, Json::parse(R"({"inicio":0,"anterior":4,"cambioDesde":"2026-01-09"})"));
  // An empty optional is written as an explicit null; at would throw if the key were left out.
  EXPECT_EQ(Json(nucleo::Periodo{}).at("anterior"), nullptr);
}

// Rounding to whole cents absorbs binary error: 0.1 + 0.2 is slightly above 0.3 but gives 30, and
// three times 33333 equals 99999 exactly.
TEST(Centavos, LosImportesSeGuardanComoCentavosExactos) {
  EXPECT_EQ(nucleo::aCentavos(333.33) * 3, nucleo::aCentavos(999.99));
  EXPECT_EQ(nucleo::aCentavos(0.1 + 0.2), 30);
  EXPECT_EQ(nucleo::aCentavos(-2.505), -250);
  EXPECT_DOUBLE_EQ(nucleo::deCentavos(123456), 1234.56);
}

}  // namespace
