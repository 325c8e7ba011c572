/*
 * Turns the procedure registry into a JSON array by walking the sorted names, looking each one up
 * and writing its parameters and flags, with parameter types as fixed text keys.
 */
#include "rpc/exportar.hpp"

namespace nube {

const char* claveDeTipo(TipoParametro t) {
  switch (t) {
    case TipoParametro::uuid: return "uuid";
    case TipoParametro::texto: return "texto";
    case TipoParametro::entero: return "entero";
    case TipoParametro::numero: return "numero";
    case TipoParametro::booleano: return "booleano";
    case TipoParametro::fecha: return "fecha";
    case TipoParametro::objeto: return "objeto";
    case TipoParametro::lista: return "lista";
    case TipoParametro::json: return "json";
  }
  // Reached only by a value that is none of the enumerators, which is then described as json.
  return "json";
}

Json descripcionDeProcedimientos() {
  Json lista = Json::array();
  for (const auto& nombre : nombresDeProcedimientos()) {
    const Procedimiento* p = buscarProcedimiento(nombre);
    // The names come from the same table as the look-up, so this guards a dereference rather than
    // filtering entries.
    if (!p) continue;
    Json parametros = Json::array();
    for (const auto& par : p->parametros)
      parametros.push_back({{"nombre", par.nombre}, {"tipo", claveDeTipo(par.tipo)}, {"requerido", par.requerido}});
    lista.push_back({{"nombre", p->nombre},
                     {"parametros", parametros},
                     {"escribe", p->escribe},
                     {"idempotente", p->idempotente}});
  }
  return lista;
}

}  // namespace nube
