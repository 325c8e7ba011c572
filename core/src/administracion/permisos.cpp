/*
 * Keeps the permission catalogue as one literal table and walks it to derive the label map, the
 * single-label lookup, the known-key test and a new cashier's defaults, so a row added there
 * reaches them without further edits. No state is held: each call builds the table again. Role
 * labels are separate literals, and the last function chooses which sentence a failed call shows.
 */
#include "administracion/permisos.hpp"

#include "comun/texto.hpp"

namespace nucleo {

std::vector<PermisoCatalogo> catalogoPermisos() {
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

// The map sorts by key, so the listing order of the catalogue is lost; take catalogoPermisos where
// order matters.
std::map<std::string, std::string> etiquetasPermiso() {
  std::map<std::string, std::string> j;
  for (const auto& p : catalogoPermisos()) j[p.clave] = p.etiqueta;
  return j;
}

std::map<std::string, std::string> etiquetasRol() { return {{"administrador", "Administrador"}, {"cajero", "Cajero"}}; }

std::vector<OpcionRol> opcionesRol() {
  return {{"cajero", "Cajero"}, {"administrador", "Administrador (puede todo)"}};
}

std::string etiquetaPermiso(std::string clave) {
  for (const auto& p : catalogoPermisos())
    if (p.clave == clave) return p.etiqueta;
  return clave;
}

bool esPermisoConocido(const std::string& clave) {
  for (const auto& p : catalogoPermisos())
    if (p.clave == clave) return true;
  return false;
}

// Keeps catalogue order. With the present flags it gives cobranza_registrar, clientes_editar,
// atrasados_gestionar and caja_movimientos.
std::vector<std::string> permisosCajeroPorDefecto() {
  std::vector<std::string> v;
  for (const auto& p : catalogoPermisos())
    if (p.cajeroPorDefecto) v.push_back(p.clave);
  return v;
}

}  // namespace nucleo

namespace nucleo {
std::string falloDeAdministracion(std::optional<std::string> mensaje, std::string fijo) {
  const std::string m = mensaje ? *mensaje : "";
  if (recortar(m).empty()) return fijo;
  // Only this search copy is lowercased: "JWT expired" matches "jwt", while an accepted message is
  // returned with its own capitals and outer spaces.
  const std::string t = minusculas(m);
  for (const char* p : {"permission denied", "jwt", "fetch", "syntax"})
    if (t.find(p) != std::string::npos) return fijo;
  return m;
}
}  // namespace nucleo
