/*
 * Works out which slice of a list a page shows.
 */
#include "pantalla/paginacion.hpp"

#include <algorithm>

namespace nucleo {

Paginacion paginacion(int total, std::optional<int> pagina, std::optional<int> tamano) {
  const int t = tamano && *tamano > 0 ? *tamano : TAMANO_PAGINA;
  Paginacion p;
  p.total = std::max(0, total);
  // Rounds up, so 15 items at size 7 give 3 pages; an empty list still has 1.
  p.paginas = std::max(1, (p.total + t - 1) / t);
  p.pagina = std::clamp(pagina.value_or(1), 1, p.paginas);
  p.inicio = (p.pagina - 1) * t;
  if (p.total > 0) {
    p.desde = p.inicio + 1;
    p.hasta = std::min(p.total, p.inicio + t);
  }
  return p;
}

}  // namespace nucleo
