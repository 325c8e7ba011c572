/*
 * Adds credits and delivery payments to an account in memory and copies a credit's terms onto the
 * client. The ids given to new entries tell the later save to insert rows instead of updating
 * them.
 */
#include "libro/creditos.hpp"

#include "credito/condiciones.hpp"
#include "libro/captura.hpp"
#include "libro/dinero.hpp"


namespace libro {

// Both numbers go through the same hundredths conversion: a capital of 100000 is 1000.00, and a
// valor of 1050 is 10.50, read as money or percent according to tipo.
Centavos totalDe(Centavos capital, const std::string& tipo, Centavos valor) {
  return nucleo::aCentavos(nucleo::totalDelCredito(nucleo::deCentavos(capital), tipo, nucleo::deCentavos(valor)).total);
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
  cr.estado = nucleo::CREDITO_ACTIVA;
  cr.saldo = cr.montoTotal;
  DatosCredito d;
  d.capital = k.capital;
  d.plazo = k.plazo;
  d.notas = notas;
  d.entrega = k.entrega;
  d.origen = origen;
  d.creadoEn = op.ll.instante;
  d.creadoPor = op.usuario;
  c.creditos.push_back(cr);
  c.datosCreditos.push_back(d);
  c.creditosNuevos.insert(cr.id);
  if (k.entrega)
    agregarCaja(op, "Préstamo", "salida", *k.entrega, k.capital, c.cliente.id, "Crédito #" + std::to_string(cr.id), cr.id);
  // The reference points into the vector, so adding another credit can invalidate it.
  return c.creditos.back();
}

long long agregarAbonoEntrega(Cuenta& c, const Operacion& op, long long credito, const AbonoEntrega& a,
                              const std::optional<std::string>& cubre) {
  Captura k;
  k.estado = nucleo::TIPO_PAGO;
  // Without a date to fill, the payment is dated today and cubrePrimerCobro stays false, which
  // keeps it from moving the interest pointer when a recent load rebuilds its base.
  k.fecha = cubre.value_or(op.hoy);
  k.recepcion = op.hoy;
  k.monto = a.monto;
  k.forma = a.forma;
  k.capturadoEn = op.ll.instante;
  k.origen = "entrega";
  k.abonoInicial = true;
  k.cubrePrimerCobro = cubre.has_value();
  k.abonoDisposicion = credito;
  return agregarCaptura(c, op, k);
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
}

}  // namespace libro
