// The record a "Cobro ya registrado" refusal points at (the shared tables cover the texts).
#include "cobranza/panel.hpp"

#include <gtest/gtest.h>

namespace {

using namespace nucleo;

RegistroPago registro(long long id, std::string fecha, std::string estado) {
  RegistroPago p;
  p.id = id;
  p.fecha = std::move(fecha);
  p.estado = std::move(estado);
  return p;
}

// A payment is looked up on the queried date, 01-10, but a miss on the client's next date: "Falta"
// finds id 6 when that is 01-17, and nothing when it is 01-24 or absent.
TEST(RegistroExistenteCobro, SaltaAnuladosLegadosYLiquidaciones) {
  auto anulado = registro(1, "2026-01-10", "Pago");
  // The flag and the void date are set on separate records, so each must be enough to void by
  // itself.
  anulado.anulado = true;
  auto anuladoPorFecha = registro(2, "2026-01-10", "Pago");
  anuladoPorFecha.anuladoEn = "2026-01-10T10:00:00Z";
  auto legado = registro(3, "2026-01-10", "Pago");
  legado.legado = true;
  // The four records to skip come before id 5, so taking the first one of that date would fail.
  // "Pago Parcial" still answers a search for "Pago".
  const std::vector<RegistroPago> pagos = {anulado, anuladoPorFecha, legado, registro(4, "2026-01-10", "Pago Liquidacion"),
                                           registro(5, "2026-01-10", "Pago Parcial"), registro(6, "2026-01-17", "Falta")};
  struct Caso {
    std::string tipo;
    std::optional<std::string> proxima;
    std::optional<long long> espera;
  };
  for (const auto& c : std::vector<Caso>{{"Pago", "2026-01-17", 5}, {"Falta", "2026-01-17", 6}, {"Falta", std::nullopt, std::nullopt},
                                         {"Falta", "2026-01-24", std::nullopt}}) {
    SCOPED_TRACE(c.tipo + " " + c.proxima.value_or("-"));
    const auto hallado = registroExistenteCobro(pagos, c.tipo, "2026-01-10", c.proxima);
    ASSERT_EQ(hallado.has_value(), c.espera.has_value());
    if (hallado) EXPECT_EQ(hallado->id, *c.espera);
  }
}

}  // namespace
