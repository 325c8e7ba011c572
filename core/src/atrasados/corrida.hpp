#pragma once
// A client's late run and how it changed at a collection date, from its records: the
// consecutive misses at the end of its calendar (one record per date, the latest by id,
// bureau payments left out). Any payment, even below the minimum, ends a run.
#include "informes/cobros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct CorridaDeAtraso {
  int semanas = 0;       // dates missed in a row, up to the last one
  long long atraso = 0;  // their minimums, never above the balance (0 without minimums)
  // The run starts after a payment held in the records; false when the records end
  // before one was reached (the caller then reads older records).
  bool acotada = false;
};
NUCLEO_REGISTRO(CorridaDeAtraso, semanas, atraso, acotada)

// `registros`: one client's records (any order); `saldo`: its current balance.
CorridaDeAtraso corridaDeAtraso(const std::vector<RegistroCobro>& registros, long long saldo);

// How a client's standing changed at the collection date `fecha`.
enum class CambioDeAtraso { ninguno, cayo, alCorriente };
// Fell behind: its record at the date is a miss and the one before is not, or there is
// none before. Caught up: its record at the date is a payment and the one before a miss.
CambioDeAtraso cambioEn(const std::vector<RegistroCobro>& registros, const std::string& fecha);

// Whether the client stood late at `fecha`: its last calendar record on or before that
// date is a miss and lies within `ventana` days of it (a client paused, sent to the
// bureau or gone for longer is no longer in the count).
bool atrasadoEn(const std::vector<RegistroCobro>& registros, const std::string& fecha,
                std::optional<int> ventana = std::nullopt);

}  // namespace nucleo
