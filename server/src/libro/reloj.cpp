/*
 * Packs the instant and a demand for membership into an invocation, then hands the procedure's
 * name and parameters to the registry and returns its answer.
 */
#include "libro/reloj.hpp"

#include "rpc/registro.hpp"

namespace libro {

nlohmann::json llamarEn(nube::datos::Conexion& db, const nube::Contexto& ctx, const nube::Ajustes& ajustes,
                        const std::string& procedimiento, const nlohmann::json& parametros, const std::string& instante) {
  nube::Invocacion como;
  como.instante = instante;
  como.soloDeclarados = false;
  como.exigirMembresia = true;
  return nube::ejecutarProcedimiento(db, ctx, ajustes, procedimiento, parametros, como);
}

}  // namespace libro
