#pragma once
// The procedure registry as data: what the interface's typed client is generated from.
#include "rpc/registro.hpp"

namespace nube {

// Every registered procedure, by name: its p_ parameters with their types and whether they
// may be left out, whether it writes and whether it takes p_solicitud. Sorted by name, so the
// text is the same from one build to the next.
Json descripcionDeProcedimientos();

// The type's name in that description.
const char* claveDeTipo(TipoParametro t);

}  // namespace nube
