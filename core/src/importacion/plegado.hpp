#pragma once
// Canonical decomposition followed by dropping the combining marks, for the Latin letters
// a Spanish-speaking user types: "Ñoño" → "Nono", "Café" → "Cafe". Letters without a
// canonical decomposition (ß, æ, ø, đ) stay as they are.
#include <string>
#include <string_view>

namespace nucleo {

std::string sinMarcas(std::string_view texto);

}  // namespace nucleo
