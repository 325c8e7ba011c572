#pragma once
// Text helpers shared by the rules. Texts are UTF-8; lengths that the interface
// measures in JavaScript are counted in UTF-16 code units, as JavaScript does.
#include <string>
#include <string_view>
#include <vector>

namespace nucleo {

// Removes leading and trailing white space (ASCII, no-break spaces, BOM).
std::string recortar(std::string_view texto);
// Lower case for ASCII and the accented Latin letters (À–Þ, Latin Extended-A pairs).
std::string minusculas(std::string_view texto);
std::string mayusculas(std::string_view texto);
// Length as JavaScript's String.length counts it.
std::size_t largoUtf16(std::string_view texto);
// The code points of a UTF-8 text (invalid bytes become U+FFFD).
std::vector<char32_t> puntosDeCodigo(std::string_view texto);
std::string aUtf8(const std::vector<char32_t>& puntos);
void agregarUtf8(std::string& destino, char32_t punto);

}  // namespace nucleo
