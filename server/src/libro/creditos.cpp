#include "libro/creditos.hpp"

#include "credito/condiciones.hpp"
#include "libro/dinero.hpp"

#include <cmath>

namespace libro {

namespace {

bool uno(const std::string& v, std::initializer_list<const char*> opciones) {
  for (auto o : opciones)
    if (v == o) return true;
  return false;
}

std::string textoDe(const Json& j, const char* c) {
  auto it = j.find(c);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool numeroValido(const Json& j, const char* c, double& v) {
  auto it = j.find(c);
  if (it == j.end() || it->is_null()) return false;
  if (!it->is_number() && !it->is_string()) return false;
  v = nucleo::numeroDe(*it);
  return std::isfinite(v);
}

}  // namespace

Centavos totalDe(Centavos capital, const std::string& tipo, Centavos valor) {
  return nucleo::aCentavos(nucleo::totalDelCredito(nucleo::deCentavos(capital), tipo, nucleo::deCentavos(valor)).total);
}

CreditoNuevo leerCreditoNuevo(const Json& j, const std::string& hoy) {
  if (!j.is_object()) rechazar("Revisa la fecha del crédito.");
  CreditoNuevo k;
  k.fecha = textoDe(j, "fecha");
  if (k.fecha.size() != 10 || !nucleo::esFechaValida(k.fecha)) rechazar("Revisa la fecha del crédito.");
  double v = 0;
  if (!numeroValido(j, "capital", v) || v <= 0) rechazar("Ingresa un capital mayor a 0.");
  k.capital = nucleo::aCentavos(v);
  if (k.capital <= 0) rechazar("Ingresa un capital mayor a 0.");
  v = 0;
  if (j.contains("pago_minimo") && !j["pago_minimo"].is_null() && (!numeroValido(j, "pago_minimo", v) || v < 0))
    rechazar("Pago mínimo inválido. Ingresa un número mayor o igual a 0.");
  k.pagoMinimo = nucleo::aCentavos(v);
  k.interesTipo = textoDe(j, "interes_tipo");
  if (k.interesTipo.empty()) k.interesTipo = "Sin interes";
  if (!uno(k.interesTipo, {"Sin interes", "Monto fijo", "Porcentaje unico", "Porcentaje periodico"}))
    rechazar("Elige un tipo de interés válido.");
  if (k.interesTipo != "Sin interes") {
    if (!numeroValido(j, "interes_valor", v) || v <= 0) rechazar("Ingresa un interés válido mayor a 0.");
    k.interesValor = nucleo::aCentavos(v);
  }
  k.interesFrecuencia = textoDe(j, "interes_frecuencia");
  if (!uno(k.interesFrecuencia, {"Semanal", "Quincenal", "Mensual"})) k.interesFrecuencia = "Mensual";
  k.moraTipo = textoDe(j, "mora_tipo");
  if (k.moraTipo.empty()) k.moraTipo = "Sin mora";
  if (!uno(k.moraTipo, {"Sin mora", "Monto fijo", "Porcentaje"})) rechazar("Elige un tipo de mora válido.");
  if (k.moraTipo != "Sin mora") {
    if (!numeroValido(j, "mora_valor", v) || v <= 0) rechazar("Ingresa una mora válida mayor a 0.");
    k.moraValor = nucleo::aCentavos(v);
  }
  if (j.contains("plazo") && !j["plazo"].is_null()) {
    if (!numeroValido(j, "plazo", v) || v < 0 || v != std::floor(v)) rechazar("El plazo debe ser un número entero de periodos.");
    k.plazo = static_cast<long long>(v);
  }
  k.entrega = textoDe(j, "entrega");
  if (!uno(*k.entrega, {"Efectivo", "Transferencia", "Mercancía"}))
    rechazar("Elige cómo lo entregaste: efectivo, transferencia o mercancía.");
  k.frecuencia = textoDe(j, "frecuencia_pago");
  if (!uno(k.frecuencia, {"Semanal", "Quincenal", "Mensual"})) rechazar("Elige la frecuencia de pago.");
  if (k.fecha > hoy) rechazar("La fecha del crédito no puede ser posterior a hoy.");
  return k;
}

AbonoEntrega leerAbono(const Json& j, const Operacion& op, Centavos total, const std::string& mensajeMonto) {
  if (!op.puede("cobranza_registrar")) rechazar("Necesitas permiso para registrar pagos.");
  AbonoEntrega a;
  double v = 0;
  if (!j.is_object() || !numeroValido(j, "monto", v) || v <= 0) rechazar(mensajeMonto);
  a.monto = nucleo::aCentavos(v);
  if (a.monto <= 0 || a.monto > total) rechazar(mensajeMonto);
  a.forma = textoDe(j, "forma_pago");
  if (a.forma.empty()) a.forma = op.negocio.formaPorOmision();
  if (!op.negocio.tieneForma(a.forma)) rechazar("Esa forma de pago no está en los ajustes del negocio.");
  a.cubrePrimerCobro = j.value("cubre_primer_cobro", false) == true;
  return a;
}

CreditoLibro& agregarCredito(Cuenta& c, const Operacion& op, const CreditoNuevo& k, std::optional<std::string> notas,
                             const std::string& origen) {
  CreditoLibro cr;
  cr.id = op.nuevoId("disposiciones");
  cr.fecha = k.fecha;
  cr.fechaOrden = op.hoy;
  cr.secuencia = op.nuevaSecuencia();
  cr.montoTotal = totalDe(k.capital, k.interesTipo, k.interesValor);
  cr.interesTipo = k.interesTipo;
  cr.interesValor = k.interesValor;
  cr.interesFrecuencia = k.interesFrecuencia;
  cr.moraTipo = k.moraTipo;
  cr.moraValor = k.moraValor;
  cr.estado = "Activa";
  cr.saldo = cr.montoTotal;
  c.creditos.push_back(cr);
  c.notasCredito.push_back(notas.value_or(""));
  Json extra{{"capital", k.capital},
             {"plazo_objetivo_periodos", k.plazo ? Json(*k.plazo) : Json()},
             {"notas", notas ? Json(*notas) : Json()},
             {"entrega", k.entrega ? Json(*k.entrega) : Json()},
             {"origen", origen},
             {"creado_en", op.ll.instante},
             {"creado_por", op.usuario}};
  c.creditosNuevos.push_back({cr.id, extra});
  if (k.entrega)
    agregarCaja(op, "Préstamo", "salida", *k.entrega, k.capital, c.cliente.id, "Crédito #" + std::to_string(cr.id), cr.id);
  return c.creditos.back();
}

long long agregarAbonoEntrega(Cuenta& c, const Operacion& op, long long credito, const AbonoEntrega& a,
                              const std::optional<std::string>& cubre) {
  RegistroLibro r;
  r.id = op.nuevoId("pagos");
  r.fecha = cubre.value_or(op.hoy);
  r.fechaOrden = op.hoy;
  r.secuencia = op.nuevaSecuencia();
  r.estado = "Pago";
  r.monto = a.monto;
  r.abonoInicial = true;
  r.cubrePrimerCobro = cubre.has_value();
  r.abonoDisposicion = credito;
  c.registros.push_back(r);
  DatosRegistro d;
  d.fechaRecepcion = op.hoy;
  d.capturadoPor = op.usuario;
  d.capturadoEn = op.ll.instante;
  d.formaPago = a.forma;
  d.origen = "entrega";
  c.datos.push_back(d);
  c.registrosNuevos.push_back({r.id, Json{{"fecha_recepcion", op.hoy},
                                          {"forma_pago", a.forma},
                                          {"pago_minimo_aplicado", c.cliente.pagoMinimo},
                                          {"capturado_por", op.usuario},
                                          {"capturado_en", op.ll.instante},
                                          {"registrado_en", op.ll.instante},
                                          {"origen", "entrega"}}});
  return r.id;
}

void tomarCondiciones(Cuenta& c, const CreditoNuevo& k) {
  auto& f = c.cliente;
  f.frecuencia = k.frecuencia;
  f.pagoMinimo = k.pagoMinimo;
  f.interesTipo = k.interesTipo;
  f.interesValor = k.interesValor;
  f.interesFrecuencia = k.interesFrecuencia;
  f.moraTipo = k.moraTipo;
  f.moraValor = k.moraValor;
  c.clienteCambios["frecuencia_pago"] = k.frecuencia;
  c.clienteCambios["pago_minimo"] = k.pagoMinimo;
  c.clienteCambios["interes_tipo"] = k.interesTipo;
  c.clienteCambios["interes_valor"] = k.interesValor;
  c.clienteCambios["interes_frecuencia"] = k.interesFrecuencia;
  c.clienteCambios["mora_tipo"] = k.moraTipo;
  c.clienteCambios["mora_valor"] = k.moraValor;
}

}  // namespace libro
