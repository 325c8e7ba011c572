#pragma once
// Page arithmetic of the long lists: which slice of a list a page shows.
#include "comun/json.hpp"

#include <optional>

namespace nucleo {

inline constexpr int TAMANO_PAGINA = 7;

// One page of a list of `total` items. `desde`/`hasta` count from 1 (0 for an empty
// list); `inicio` is the index of the first item, for slicing.
struct Paginacion {
  int pagina = 1;
  int paginas = 1;
  int desde = 0;
  int hasta = 0;
  int total = 0;
  int inicio = 0;
};
NUCLEO_REGISTRO(Paginacion, pagina, paginas, desde, hasta, total, inicio)

// The page is clamped to 1..paginas; a missing or non-positive size means 7.
Paginacion paginacion(int total, std::optional<int> pagina, std::optional<int> tamano);

}  // namespace nucleo
