#pragma once
// Business dates and stored instants: cash rows keep the instant they were recorded, and
// a range of the business's days is the span between two local midnights.
#include "libro/negocio.hpp"

#include <string>

namespace caja {

// The instant (ISO, as the service writes them) at which the business's day begins.
std::string inicioDelDia(const libro::Negocio& n, const std::string& fecha);
struct Intervalo {
  std::string desde;  // included
  std::string hasta;  // excluded
};
// The instants of the days desde..hasta, both included.
Intervalo intervaloDeDias(const libro::Negocio& n, const std::string& desde, const std::string& hasta);

}  // namespace caja
