/*
 * Builds small value-and-label tables in a fixed order and searches them. Tables are returned by
 * value and built again on each call, so a caller may change its copy without touching any shared
 * state. etiquetaDe searches whichever table it is handed.
 */
#include "credito/vocabulario.hpp"

#include <algorithm>

namespace nucleo {

namespace {
std::vector<Opcion> iguales(std::initializer_list<const char*> valores) {
  std::vector<Opcion> r;
  for (const char* v : valores) r.push_back({v, v});
  return r;
}
}  // namespace

std::vector<Opcion> estadosCliente() {
  return {{ESTADO_ACTIVO, "Activo"}, {ESTADO_LIQUIDADO, "Liquidado"}, {ESTADO_BURO, "En buró"}};
}
std::vector<Opcion> estadosCredito() { return iguales({CREDITO_ACTIVA, CREDITO_LIQUIDADA, CREDITO_REFINANCIADA, CREDITO_CANCELADA}); }
std::vector<Opcion> estadosRegistro() { return iguales({TIPO_PAGO, TIPO_FALTA, PAGO_LIQUIDACION, PAGO_LEGADO}); }
std::vector<Opcion> frecuenciasPago() { return iguales({"Semanal", "Quincenal", "Mensual"}); }
// The stored values have no accents and the labels do, so "Sin interes" is what must be compared
// or saved, never "Sin interés".
std::vector<Opcion> tiposInteres() {
  return {{"Sin interes", "Sin interés"},
          {"Monto fijo", "Monto fijo"},
          {"Porcentaje unico", "Porcentaje único"},
          {"Porcentaje periodico", "Porcentaje periódico"}};
}
std::vector<Opcion> tiposMora() { return iguales({"Sin mora", "Monto fijo", "Porcentaje"}); }
std::vector<Opcion> categoriasAjuste() { return iguales({"Interés", "Mora", "Bonificación", "Corrección", "Otro"}); }
std::vector<Opcion> formasEntrega() { return iguales({"Efectivo", "Transferencia", "Mercancía"}); }

std::string etiquetaDe(const std::vector<Opcion>& tabla, std::string valor) {
  // The first match wins.
  for (const auto& o : tabla)
    if (o.valor == valor) return o.etiqueta;
  return valor;
}

std::vector<Clasificacion> clasificacionesConGeneralPrimero(std::vector<Clasificacion> clasificaciones) {
  auto general = std::find_if(clasificaciones.begin(), clasificaciones.end(),
                              [](const Clasificacion& c) { return c.nombre == CLASIFICACION_GENERAL; });
  // Rotating just this span shifts the entries before it by one and keeps their order: A, B,
  // General, C becomes General, A, B, C. A swap would give General, B, A, C.
  if (general != clasificaciones.end()) std::rotate(clasificaciones.begin(), general, general + 1);
  return clasificaciones;
}

}  // namespace nucleo
