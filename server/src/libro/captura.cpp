/*
 * Builds a ledger record and its descriptive data from a capture and appends both to the account
 * in memory. The database is used here only for numbering; registrarCaptura passes the step to
 * operarCuenta, which runs it on the account.
 */
#include "libro/captura.hpp"

#include "credito/cobros.hpp"
#include "libro/operacion.hpp"

namespace libro {

long long agregarCaptura(Cuenta& c, nube::datos::Conexion& db, const Captura& k, const std::string& capturadoPor,
                         const std::string& registradoEn) {
  const bool falta = nucleo::esFalta(k.estado);
  RegistroLibro r;
  r.id = siguienteId(db, c.empresa, "pagos");
  r.fecha = k.fecha;
  r.fechaOrden = k.recepcion;
  r.secuencia = siguienteSecuencia(db, c.empresa);
  r.estado = k.estado;
  // A miss drops the amount and, below, the payment form: a Falta captured with 5000 cents is kept
  // as 0.
  r.monto = falta ? 0 : k.monto;
  r.abonoInicial = k.abonoInicial;
  r.cubrePrimerCobro = k.cubrePrimerCobro;
  r.abonoDisposicion = k.abonoDisposicion;
  r.eraBuro = c.cliente.estado == nucleo::ESTADO_BURO;
  DatosRegistro d;
  d.fechaRecepcion = k.recepcion;
  d.capturadoPor = capturadoPor;
  d.capturadoEn = k.capturadoEn;
  d.registradoEn = registradoEn;
  d.formaPago = falta ? std::nullopt : k.forma;
  d.pagoMinimoAplicado = c.cliente.pagoMinimo;
  d.origen = k.origen;
  d.bajoMinimo = k.bajoMinimo;
  // Both vectors share positions, which is how datosDe pairs them, so the two pushes must stay
  // together.
  c.registros.push_back(r);
  c.datos.push_back(d);
  c.registrosNuevos.insert(r.id);
  return r.id;
}

long long agregarCaptura(Cuenta& c, const Operacion& op, const Captura& k) {
  return agregarCaptura(c, op.db(), k, op.usuario, op.ll.instante);
}

long long registrarCaptura(const Operacion& op, Cuenta& c, const Captura& k) {
  long long id = 0;
  operarCuenta(op, c, {.cambiar = [&](Cuenta& cuenta, Json&) { id = agregarCaptura(cuenta, op, k); }});
  return id;
}

}  // namespace libro
