// Ticket layouts: local time of the computer, and the blocks of the cash-cut ticket that
// appear only for some cuts.
#include "comun/texto.hpp"
#include "comun/tiempo_civil.hpp"
#include "dinero/moneda.hpp"
#include "tickets/corte.hpp"
#include "tickets/lineas.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

namespace {

using namespace nucleo;

// Splits a ticket into lines so that the tests can look for whole lines and their neighbours. The
// time tests run in a fixture that changes the time zone of the process and puts it back, while
// the cash-cut tests start from corteBase and change only what they need. The currency is also
// shared by the process, so each cash-cut test sets it before building a ticket. Two paper sizes
// appear: "80" with lines of 48 characters and "58" with 32.
std::vector<std::string> lineasDe(const std::string& ticket) {
  std::vector<std::string> r;
  std::stringstream s(ticket);
  for (std::string l; std::getline(s, l);) r.push_back(l);
  return r;
}

// Tests that change the time zone use this fixture, because the zone belongs to the whole process.
// TearDown runs even after a failed assertion, so later tests find the earlier zone.
class ZonaHoraria : public ::testing::Test {
 protected:
  void fijar(const char* zona) { fijarZonaDelProceso(std::string(zona)); }
  void TearDown() override { fijarZonaDelProceso(anterior_); }

 private:
  // Read when the fixture is built, before the test body calls fijar. The value is copied into a
  // string because the pointer from getenv may not survive a change of the environment; nullopt
  // means TZ was not set.
  std::optional<std::string> anterior_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(ZonaHoraria, ElMomentoSeMuestraEnLaHoraLocal) {
  fijar("CST6");  // six hours behind UTC, no summer time
  struct Caso {
    const char* momento;
    const char* esperado;
  };
  // The explicit offset is removed before the local one is applied: 15:37 at +0530 is 10:07 UTC,
  // which is 04:07 six hours behind. An impossible month or an unreadable offset gives a dash.
  const Caso casos[] = {
      {"2025-12-05T20:07:00Z", "5/12/2025 14:07"},
      {"2025-12-05T20:07:00.123456+00:00", "5/12/2025 14:07"},
      {"2025-12-05 20:07:00+00", "5/12/2025 14:07"},
      {"2025-12-05T15:37:00+0530", "5/12/2025 04:07"},
      {"2025-12-05T14:07:00", "5/12/2025 14:07"},  // no zone: already local
      {"2025-12-05", "4/12/2025 18:00"},           // a bare date is midnight UTC
      {"2026-01-01T03:00:00Z", "31/12/2025 21:00"},
      {"2025-13-05T14:07:00", "—"},
      {"2025-12-05T14:07:00+zz", "—"},
  };
  for (const auto& c : casos) EXPECT_EQ(fechaHoraTicket(c.momento), c.esperado) << c.momento;
}

// The smallest cut with one cash payment of 200, repeated in the form totals, the movements and
// the overall total, which must agree if one is changed. The two nullopt values stand for amounts
// that were not recorded.
CorteDeCaja corteBase() {
  CorteDeCaja c;
  c.id = 3;
  c.usuario = "luis";
  c.cierre = "2025-12-05T14:07:00";
  c.porForma = {{"Efectivo", 200, std::nullopt, std::nullopt}};
  c.movimientos = {{"Efectivo", "Ana", 200, "Pago"}};
  c.cobradoTotal = 200;
  c.clientesCobrados = 1;
  return c;
}

TEST(TicketCorte, SinFaltasNiRazonNiCambiosNoHayEsosBloques) {
  fijarMoneda("MXN");
  auto l = lineasDe(ticketCorte(corteBase(), "Caja", "80"));
  // Width is measured in UTF-16 units, not bytes: "Razón:" is 6 units but 7 bytes in UTF-8, so a
  // byte count would reject lines that fit.
  for (const auto& linea : l) EXPECT_LE(largoUtf16(linea), 48u) << linea;
  EXPECT_EQ(std::count(l.begin(), l.end(), "Razón:"), 0);
  EXPECT_TRUE(std::none_of(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("FALTAS"); }));
  EXPECT_TRUE(std::none_of(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("* Tuvo"); }));
  // An absent counted amount and difference show as money zero.
  EXPECT_NE(std::find(l.begin(), l.end(), lineaPar("  Contado", "$0.00", 48)), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), lineaPar("  Diferencia", "$0.00", 48)), l.end());
  EXPECT_EQ(l.back(), "Firma: ____________________");  // getline drops the final empty line
}

// The first word has 40 letters and the paper holds 32. It must follow the heading directly, with
// no empty line from wrapping before any text has been placed.
TEST(TicketCorte, UnaRazonQueEmpiezaConUnaPalabraLarga) {
  fijarMoneda("MXN");
  auto c = corteBase();
  c.razon = "Desfasedecajaporerrordecapturaenlamañana y cambio";
  auto l = lineasDe(ticketCorte(c, "Caja", "58"));
  auto razon = std::find(l.begin(), l.end(), "Razón:");
  // Stops the test if the heading is absent, since the lines around it are reached through this
  // iterator.
  ASSERT_NE(razon, l.end());
  EXPECT_EQ(*(razon - 1), "");
  EXPECT_EQ(*(razon + 1), "Desfasedecajaporerrordecapturaenlamañana");  // alone and uncut
  EXPECT_EQ(*(razon + 2), "y cambio");
}

TEST(TicketCorte, LosImportesSiguenLaMonedaActual) {
  fijarMoneda("PEN");
  auto texto = ticketCorte(corteBase(), "Caja", "58");
  // The ticket is already plain text, so restoring the currency here does not alter it, and a
  // failed check below cannot leave PEN set.
  fijarMoneda("MXN");
  EXPECT_NE(texto.find(lineaPar("TOTAL COBRADO", "S/ 200.00", 32)), std::string::npos);
  EXPECT_TRUE(texto.ends_with("\n"));
}

}  // namespace
