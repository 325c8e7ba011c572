#include "libro/reloj.hpp"

#include "rpc/registro.hpp"

namespace libro {

nlohmann::json llamarEn(nube::datos::Conexion& db, const nube::Contexto& ctx, const nube::Ajustes& ajustes,
                        const std::string& procedimiento, const nlohmann::json& parametros, const std::string& instante) {
  const nube::Procedimiento* p = nube::buscarProcedimiento(procedimiento);
  if (!p) throw nube::ErrorServicio(404, "PGRST202", "Could not find the function public." + procedimiento);
  const std::string empresa = parametros.value("p_empresa", "");
  const nube::Membresia& m = nube::exigirMiembro(ctx, empresa);
  if (p->requisito.clase == nube::Requisito::Clase::permiso) nube::exigirPermiso(ctx, empresa, p->requisito.clave);
  if (p->requisito.clase == nube::Requisito::Clase::administrador) nube::exigirAdministrador(ctx, empresa);
  nube::datos::Transaccion t(db, true);
  nube::Llamada ll{db, ctx, ajustes, parametros, p->nombre, instante, &m};
  nlohmann::json r = p->cuerpo(ll);
  t.confirmar();
  return r;
}

}  // namespace libro
