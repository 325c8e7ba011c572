#pragma once
// What one cell of the recent-movements grid shows: its mark, amount and texts.
#include "cobranza/registros.hpp"

#include "calendario/fechas.hpp"

#include <optional>
#include <string>
#include <vector>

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

// The delivery payment a cell without a collection record opens: the first non-void one in
// the client file's order (newest first) whose collection date is the cell's `fecha`.
std::optional<long long> abonoDeCelda(const std::vector<RegistroPago>& pagos, std::string fecha, std::optional<int> diaCobro,
                                      std::optional<Periodo> periodo);

}  // namespace nucleo
