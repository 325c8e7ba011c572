/*
 * Turns a ticket's UTF-8 text into the bytes a receipt printer takes. The text first gets uniform
 * line breaks, then each code point becomes exactly one byte, and the result goes between a reset
 * prefix and a feed-and-cut suffix. The last function drives the other two in that order and keeps
 * no state between jobs.
 */
#include "impresion/ticket_raw.hpp"

#include "comun/texto.hpp"

#include <array>

namespace nucleo {
namespace {

constexpr std::uint8_t INTERROGACION = 0x3F;

// Code page 850 bytes for U+00A1 to U+00FF. Six characters print as "?" on purpose:
// ¦, the soft hyphen, ¸, Ì, Þ and þ.
constexpr std::array<std::uint8_t, 0x100 - 0xA1> LATIN1_A_CP850 = {
    0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0x3F, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA,
    0x3F, 0xA9, 0xEE, 0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0x3F,
    0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8, 0xB7, 0xB5, 0xB6, 0xC7, 0x8E,
    0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0x3F, 0xD6, 0xD7, 0xD8, 0xD1,
    0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A,
    0xED, 0x3F, 0xE1, 0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A,
    0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0xD0, 0xA4, 0x95, 0xA2, 0x93,
    0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0x3F, 0x98,
};

// The table is indexed from U+00A1: "é" is U+00E9, so entry 0x48, which holds 0x82. U+0080 to
// U+00A0 lie outside both ranges and reach the default.
std::uint8_t byteCp850(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  if (c >= 0xA1 && c <= 0xFF) return LATIN1_A_CP850[c - 0xA1];
  switch (c) {
    case 0x0192: return 0x9F;                 // ƒ
    case 0x2013: case 0x2014: return 0x2D;    // en and em dash
    case 0x2026: return 0x2E;                 // ellipsis
    default: return INTERROGACION;
  }
}

}  // namespace

std::string normalizarTextoDeTicket(std::string texto) {
  std::string lf;
  lf.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r') {
      lf.push_back('\n');
      // Skips the LF of a CR LF pair, so the pair counts as one break.
      if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    } else {
      lf.push_back(texto[i]);
    }
  }
  while (!lf.empty() && lf.back() == '\n') lf.pop_back();
  std::string crlf;
  crlf.reserve(lf.size() + lf.size() / 16);
  for (char c : lf) {
    // No CR survives the first pass, so this cannot double one.
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  return crlf;
}

std::vector<std::uint8_t> textoEnCp850(std::string texto) {
  std::vector<std::uint8_t> bytes;
  for (char32_t c : puntosDeCodigo(texto)) bytes.push_back(byteCp850(c));
  return bytes;
}

std::vector<std::uint8_t> trabajoDeTicketRaw(std::string texto) {
  std::vector<std::uint8_t> trabajo = {0x1B, 0x40, 0x1B, 0x61, 0x00};
  auto cuerpo = textoEnCp850(normalizarTextoDeTicket(std::move(texto)));
  trabajo.insert(trabajo.end(), cuerpo.begin(), cuerpo.end());
  // Trailing breaks were trimmed above, so the feed before the cut is the same however the text
  // ended.
  for (int i = 0; i < 6; ++i) {
    trabajo.push_back(0x0D);
    trabajo.push_back(0x0A);
  }
  trabajo.insert(trabajo.end(), {0x1D, 0x56, 0x00});
  return trabajo;
}

}  // namespace nucleo
