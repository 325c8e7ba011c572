#pragma once
// Money on the wire and in the tables. Amounts travel as JSON numbers in currency units
// (numeric texts accepted); the ledger stores integer cents, rounded by the core's rule.
#include "comun/json.hpp"
#include "dinero/moneda.hpp"
#include "libro/recalculo.hpp"

#include <optional>
#include <string>

namespace libro {

inline Centavos centavosDe(const nucleo::Json& valor) { return nucleo::aCentavos(nucleo::numeroDe(valor)); }
inline nucleo::Json dinero(Centavos c) { return nucleo::deCentavos(c); }
// Whether a wire amount carries at most two decimals (collections accept whole cents only).
bool centavosExactos(const nucleo::Json& valor);
// A collection's wire amount (a number, or a numeric text) in cents; none when it is not a
// finite amount of at most two decimals at or above zero. Beyond any real debt it reads as
// a very large amount rather than overflowing.
std::optional<Centavos> centavosDeCobro(const nucleo::Json& valor);
// The business currency's display text of an amount, e.g. "$1,250.00".
std::string textoDinero(Centavos c, const std::string& moneda);

}  // namespace libro
