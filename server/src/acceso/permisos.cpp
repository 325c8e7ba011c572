#include "acceso/permisos.hpp"

namespace nube {

const std::vector<Permiso>& catalogoDePermisos() {
  static const std::vector<Permiso> c = {
      {"cobranza_registrar", "Registrar pagos y faltas", true},
      {"cobranza_corregir", "Corregir o anular pagos y faltas", false},
      {"clientes_editar", "Dar de alta clientes y editar sus datos", true},
      {"disposicion_nueva", "Nueva disposición de crédito", false},
      {"condiciones_cambiar", "Cambiar condiciones de pago", false},
      {"cobros_pausar", "Pausar cobros", false},
      {"saldo_ajustar", "Ajuste de saldo", false},
      {"refinanciar", "Refinanciar deuda", false},
      {"liquidar", "Liquidar crédito", false},
      {"liquidar_descuento", "Liquidar con descuento", false},
      {"buro_mandar", "Mandar a buró", false},
      {"reactivar", "Reactivar crédito (liquidado o en buró)", false},
      {"cliente_eliminar", "Eliminar cliente sin movimientos", false},
      {"atrasados_gestionar", "Anotar visitas, llamadas y compromisos de clientes atrasados", true},
      {"credito_cancelar", "Cancelar un crédito (devolución)", false},
      {"caja_movimientos", "Registrar gastos, retiros y fondos de caja", true},
  };
  return c;
}

bool esPermisoConocido(const std::string& clave) {
  for (const auto& p : catalogoDePermisos())
    if (p.clave == clave) return true;
  return false;
}

std::string etiquetaDePermiso(const std::string& clave) {
  for (const auto& p : catalogoDePermisos())
    if (p.clave == clave) return p.descripcion;
  return clave;
}

std::vector<std::string> permisosDeCajeroPorDefecto() {
  std::vector<std::string> v;
  for (const auto& p : catalogoDePermisos())
    if (p.cajeroPorDefecto) v.push_back(p.clave);
  return v;
}

}  // namespace nube
