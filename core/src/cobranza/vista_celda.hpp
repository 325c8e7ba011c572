#pragma once
// What one cell of the recent-movements grid shows: its mark, amount and texts.
#include "cobranza/registros.hpp"

#include <optional>
#include <string>

namespace nucleo {

struct VistaCelda {
  std::string marca;  // "✓" paid, "F" another record, "A" delivery payments only, "+" otherwise
  std::string tono;   // pago, falta, entrega, vacia
  std::string importe;
  std::optional<std::string> detalle;  // "Incluye entrega…" when the date holds delivery payments
  std::string etiqueta;                // accessible label
  std::string ayuda;                   // tooltip
};
NUCLEO_REGISTRO(VistaCelda, marca, tono, importe, detalle, etiqueta, ayuda)

// Amounts in the current currency; dates as the cell holds them.
VistaCelda vistaDeCelda(const CeldaMovimiento& celda);

}  // namespace nucleo
