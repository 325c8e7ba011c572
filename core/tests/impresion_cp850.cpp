// The code page 850 table is typed by hand; these checks catch a shifted or repeated entry.
#include "impresion/ticket_raw.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

TEST(TicketCp850, CadaLetraLatinaTieneSuPropioByteAlto) {
  const std::set<char32_t> comoInterrogacion = {0xA6, 0xAD, 0xB8, 0xCC, 0xDE, 0xFE};
  std::set<std::uint8_t> usados;
  for (char32_t c = 0xA1; c <= 0xFF; ++c) {
    auto bytes = nucleo::textoEnCp850(utf8(c));
    ASSERT_EQ(bytes.size(), 1u) << std::hex << static_cast<unsigned>(c);
    if (comoInterrogacion.count(c)) {
      EXPECT_EQ(bytes[0], 0x3F) << std::hex << static_cast<unsigned>(c);
      continue;
    }
    EXPECT_GE(bytes[0], 0x80) << std::hex << static_cast<unsigned>(c);
    EXPECT_TRUE(usados.insert(bytes[0]).second) << "byte repetido para U+" << std::hex << static_cast<unsigned>(c);
  }
  // Spot checks against the printed code page 850 chart, one per row of the table.
  EXPECT_EQ(nucleo::textoEnCp850(utf8(0xA3))[0], 0x9C);  // £
  EXPECT_EQ(nucleo::textoEnCp850(utf8(0xBF))[0], 0xA8);  // ¿
  EXPECT_EQ(nucleo::textoEnCp850(utf8(0xC9))[0], 0x90);  // É
  EXPECT_EQ(nucleo::textoEnCp850(utf8(0xDC))[0], 0x9A);  // Ü
  EXPECT_EQ(nucleo::textoEnCp850(utf8(0xE7))[0], 0x87);  // ç
  EXPECT_EQ(nucleo::textoEnCp850(utf8(0xFF))[0], 0x98);  // ÿ
}

TEST(TicketCp850, ElTrabajoNoLlevaNingunaOrdenDeTablaDeCaracteres) {
  // ESC t n would override the printer's setting; only the five framing bytes lead.
  auto trabajo = nucleo::trabajoDeTicketRaw("Recibo\nÑandú");
  ASSERT_GE(trabajo.size(), 5u);
  for (std::size_t i = 0; i + 1 < trabajo.size(); ++i)
    EXPECT_FALSE(trabajo[i] == 0x1B && trabajo[i + 1] == 0x74) << "en la posición " << i;
}

}  // namespace
