/*
 * Builds the fixed list of permission keys, each with its Spanish label and a flag for whether a
 * new cashier starts with it.
 */
#include "permisos/catalogo.hpp"

namespace nucleo {

// Returns a fresh vector on every call, so a caller can change its copy freely. The flag is set on
// 4 of the 16 entries; one more true here widens what a new cashier starts with.
std::vector<Permiso> catalogoDePermisos() {
  return {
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
}

}  // namespace nucleo
