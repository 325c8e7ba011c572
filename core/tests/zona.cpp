// Dates in a time zone: the core asks its caller's zone database. Natively these tests answer
// from the system's zone files through the core's TZif reader (as the service does); the
// shared cases in casos/calendario.json run the same rules here and, in the rules module,
// against the page's Intl, so both databases must agree.
#include "calendario/zona.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

namespace nucleo {
namespace {

std::optional<std::int64_t> desdeArchivos(const std::string& zona, std::int64_t unix) {
  static std::map<std::string, std::optional<TransicionesDeZona>> leidas;
  auto it = leidas.find(zona);
  if (it == leidas.end()) {
    std::ifstream in("/usr/share/zoneinfo/" + zona, std::ios::binary);
    std::string datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    it = leidas.emplace(zona, in ? leerTzif(datos) : std::nullopt).first;
  }
  if (!it->second) return std::nullopt;
  return desfaseEn(*it->second, unix);
}

// Every test of this program sees the zone database, the shared cases included.
struct BaseDeZonas : ::testing::Environment {
  void SetUp() override { fijarConsultaDeDesfase(&desdeArchivos); }
};
[[maybe_unused]] const auto* entorno = ::testing::AddGlobalTestEnvironment(new BaseDeZonas);

TEST(Zona, HorarioDeVeranoYSusDiasDeCambio) {
  struct Caso {
    const char* instante;
    const char* zona;
    const char* fechaYHora;
  };
  const Caso casos[] = {
      // New York moves from -5 to -4 at 02:00 local on 2026-03-08 (07:00 UTC) and back on 2026-11-01.
      {"2026-03-08T06:59:00Z", "America/New_York", "8 mar 2026, 01:59"},
      {"2026-03-08T07:00:00Z", "America/New_York", "8 mar 2026, 03:00"},
      {"2026-11-01T05:59:00Z", "America/New_York", "1 nov 2026, 01:59"},
      {"2026-11-01T06:00:00Z", "America/New_York", "1 nov 2026, 01:00"},
      // The local day changes at the zone's midnight, not at UTC's.
      {"2026-07-01T03:30:00Z", "America/New_York", "30 jun 2026, 23:30"},
      {"2026-07-01T04:30:00Z", "America/New_York", "1 jul 2026, 00:30"},
      // Mexico City kept daylight saving time until 2022: its last change was 2022-10-30.
      {"2022-10-30T06:30:00Z", "America/Mexico_City", "30 oct 2022, 01:30"},
      {"2022-10-30T07:30:00Z", "America/Mexico_City", "30 oct 2022, 01:30"},
      {"2026-07-01T05:30:00Z", "America/Mexico_City", "30 jun 2026, 23:30"},
      // A stamp with its own offset, and the default zone of a business without one.
      {"2026-03-08T01:59:00-05:00", "America/New_York", "8 mar 2026, 01:59"},
      {"2026-01-10T05:00:00Z", "", "9 ene 2026, 23:00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.instante) + " " + c.zona);
    EXPECT_EQ(fechaYHoraEnZona(c.instante, c.zona), c.fechaYHora);
  }
  EXPECT_EQ(fechaEnZona("2026-03-08T04:59:00Z", "America/New_York"), "2026-03-07");
  // An unknown zone, or a stamp without offset, keeps the written date.
  EXPECT_EQ(fechaEnZona("2026-03-08T04:59:00Z", "Marte/Olimpo"), "2026-03-08");
  EXPECT_EQ(fechaEnZona("2026-03-08T23:00:00", "America/New_York"), "2026-03-08");
  EXPECT_EQ(fechaEnZona("../../etc/passwd", "America/New_York"), "../../etc/");
  EXPECT_FALSE(desfaseEnZona("../etc/passwd", 0).has_value());
}

}  // namespace
}  // namespace nucleo
