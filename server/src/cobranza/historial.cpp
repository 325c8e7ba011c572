// Corrections of a recorded payment or miss: the view of the record as stored, the
// simulation of a change (the whole account replayed in memory) and its saving.
#include "credito/cobros.hpp"
#include "comun/texto.hpp"
#include "cobranza/cobro.hpp"
#include "libro/dinero.hpp"

namespace cobranza {
namespace {

using namespace libro;

using nube::TipoParametro;

struct Vista {
  Cuenta cuenta;
  long long pago = 0;
  bool editable = true;
  std::string motivoBloqueo;
  bool soloAnular = false;
  Centavos deuda = 0;
  Json json;
};

Json fecha(const std::optional<std::string>& f) { return f ? Json(*f) : Json(); }

Vista vistaDe(const Operacion& op, long long pago) {
  auto fila = op.db().una("SELECT cliente_id FROM pagos WHERE empresa_id = ? AND id = ?", {op.empresa(), pago});
  if (!fila) rechazar("Ese registro ya no existe.");
  Vista v{op.cuenta(fila->entero("cliente_id"))};
  v.pago = pago;
  Cuenta& c = v.cuenta;
  const RegistroLibro& r = *c.registro(pago);
  const DatosRegistro& d = *c.datosDe(pago);
  auto bloquear = [&](const std::string& m) {
    if (v.editable) v.editable = false, v.motivoBloqueo = m;
  };
  if (r.anulado) bloquear("Este registro está anulado.");
  if (r.legado || r.estado == nucleo::PAGO_LEGADO) bloquear("Es un registro traído de la versión anterior; no se corrige.");
  bool cancelado = false;
  for (const auto& cr : c.creditos) {
    if (cr.estado != nucleo::CREDITO_CANCELADA) continue;
    if (r.abonoDisposicion == cr.id) cancelado = true;
    for (const auto& [id, _] : r.asignaciones)
      if (id == cr.id) cancelado = true;
  }
  if (cancelado) bloquear("El crédito de este registro fue cancelado.");
  if (r.estado == nucleo::PAGO_LIQUIDACION) {
    for (const auto& otro : c.registros)
      if (!otro.anulado && otro.estado == nucleo::PAGO_LIQUIDACION && otro.id < r.id && otro.secuencia > c.inicioCiclo &&
          r.secuencia > c.inicioCiclo)
        v.soloAnular = true;
    if (!v.soloAnular) bloquear("Es el pago de una liquidación; para corregirla usa un ajuste de saldo o un nuevo crédito.");
  }
  if (!v.soloAnular && c.antesDeEstructural(r.fechaOrden, r.secuencia))
    bloquear("Hay una operación posterior (refinanciamiento, cancelación, buró o liquidación) que ya tomó este saldo. "
             "Para corregir, usa un ajuste de saldo.");
  v.deuda = r.saldoAntes + r.interes();
  Centavos minimo = d.pagoMinimoAplicado.value_or(c.cliente.pagoMinimo);
  Centavos sugerido = minimo > 0 ? minimo : sugeridoDe(c, op.negocio, v.deuda);
  sugerido = std::min(sugerido, v.deuda);
  v.json = Json{{"estado_original", r.estado},
                {"monto_original", dinero(r.monto)},
                {"interes_original", dinero(r.interes())},
                {"mora_original", dinero(r.mora())},
                {"bajo_minimo_original", d.bajoMinimo},
                {"abono_inicial", r.abonoInicial},
                {"cubre_primer_cobro", r.cubrePrimerCobro},
                {"fecha", r.fecha},
                {"fecha_recepcion", fecha(d.fechaRecepcion)},
                {"capturado_en", fecha(d.capturadoEn)},
                {"capturado_por", fecha(d.capturadoPor)},
                {"corregido_por", fecha(d.corregidoPor)},
                {"motivo_correccion", fecha(d.motivoCorreccion)},
                {"editable", v.editable},
                {"motivo_bloqueo", v.motivoBloqueo},
                {"puede_corregir", op.puede("cobranza_corregir")},
                {"solo_anular", v.soloAnular},
                {"estado_cliente_antes", c.cliente.estado},
                {"sugerido", dinero(std::max<Centavos>(0, sugerido))},
                {"deuda_en_fecha", dinero(v.deuda)},
                {"pago_minimo", dinero(minimo)},
                {"revision", "v|" + std::to_string(c.cliente.revision) + "|" + std::to_string(pago)}};
  return v;
}

struct Simulacion {
  Cuenta cuenta;  // the account after the change
  Json json;
  bool bajoMinimo = false;
  Centavos minimo = 0;
};

// Applies the change to a copy of the account and replays it; refuses what cannot be saved.
Simulacion simular(const Operacion& op, const Vista& v, const std::string& accion, const std::string& estado,
                   const Json& monto) {
  if (!op.puede("cobranza_corregir")) rechazar("No tienes permiso para corregir o anular pagos y faltas.");
  Simulacion s{v.cuenta};
  Cuenta& c = s.cuenta;
  RegistroLibro& r = *c.registro(v.pago);
  const DatosRegistro& d = *c.datosDe(v.pago);
  Centavos nuevoMonto = 0;
  if (accion == "anular") {
    if (!v.soloAnular) rechazar("Solo se puede anular una liquidación duplicada.");
    r.anulado = true;
  } else if (accion == "corregir") {
    if (estado != nucleo::TIPO_PAGO && estado != nucleo::TIPO_FALTA) rechazar("Elige si el registro queda como pago o como falta.");
    if (estado == nucleo::TIPO_FALTA && r.abonoInicial) rechazar("Un abono de entrega no se puede cambiar a falta.");
    if (estado == nucleo::TIPO_FALTA && r.eraBuro) rechazar("Un pago de un cliente en buró no se puede cambiar a falta.");
    if (estado == nucleo::TIPO_PAGO) {
      if (auto m = validarMonto(monto, v.deuda, nuevoMonto)) rechazar(*m);
    }
    const bool igual = nucleo::esPago(r.estado) == (estado == nucleo::TIPO_PAGO) && (estado == nucleo::TIPO_FALTA || nuevoMonto == r.monto);
    if (igual) rechazar("Modifica el monto para poder guardar el cambio.");
    r.estado = r.estado == nucleo::PAGO_LIQUIDACION && estado == nucleo::TIPO_PAGO ? r.estado : estado;
    r.monto = nuevoMonto;
  } else {
    rechazar("Elige la corrección que quieres hacer.");
  }
  const Json antesFecha = fecha(c.cliente.proximaFecha);
  const std::string estadoAntes = c.cliente.estado;
  const Centavos saldoAntes = c.cliente.saldo;
  asentarValido(c, op.negocio, op.hoy);
  const RegistroLibro& nuevo = *c.registro(v.pago);
  const Centavos minimo = d.pagoMinimoAplicado.value_or(c.cliente.pagoMinimo);
  s.bajoMinimo = estado == nucleo::TIPO_PAGO && requiereConfirmar(nuevoMonto, minimo, v.deuda);
  s.minimo = minimo;
  s.json = v.json;
  s.json["revision"] = "h|" + std::to_string(v.cuenta.cliente.revision) + "|" + std::to_string(v.pago) + "|" + accion +
                       "|" + estado + "|" + std::to_string(nuevoMonto);
  s.json["saldo_actual_antes"] = dinero(saldoAntes);
  s.json["interes_nuevo"] = dinero(nuevo.anulado ? 0 : nuevo.interes());
  s.json["mora_nueva"] = dinero(nuevo.anulado ? 0 : nuevo.mora());
  s.json["saldo_nuevo"] = dinero(c.cliente.saldo);
  s.json["estado_cliente_antes"] = estadoAntes;
  s.json["estado_cliente_nuevo"] = c.cliente.estado;
  s.json["proxima_fecha_antes"] = antesFecha;
  s.json["proxima_fecha_nueva"] = fecha(c.cliente.proximaFecha);
  s.json["bajo_minimo_nuevo"] = s.bajoMinimo;
  s.json["pago_minimo"] = dinero(minimo);
  s.json["posteriores_recalculados"] = static_cast<long long>(c.recalculados.size());
  return s;
}

const nube::RegistroDeProcedimiento rPreparar{{
    .nombre = "historial_preparar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_pago", TipoParametro::entero},
                   {"p_accion", TipoParametro::texto, false},
                   {"p_estado", TipoParametro::texto, false},
                   {"p_monto", TipoParametro::json, false}},
    .requisito = nube::Requisito::miembro(),
    .escribe = false,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll, false);
      Vista v = vistaDe(op, ll.entero("p_pago"));
      std::string accion = ll.texto("p_accion");
      if (accion.empty() || accion == "vista") return v.json;
      if (!v.editable) {
        if (!op.puede("cobranza_corregir")) rechazar("No tienes permiso para corregir o anular pagos y faltas.");
        return v.json;
      }
      return simular(op, v, accion, ll.texto("p_estado"), ll.p("p_monto")).json;
    },
}};

const nube::RegistroDeProcedimiento rGuardar{{
    .nombre = "historial_guardar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_pago", TipoParametro::entero},
                   {"p_accion", TipoParametro::texto},
                   {"p_estado", TipoParametro::texto, false},
                   {"p_monto", TipoParametro::json, false},
                   {"p_confirmar_menor", TipoParametro::booleano, false},
                   {"p_motivo", TipoParametro::texto, false},
                   {"p_revision", TipoParametro::texto}},
    .requisito = nube::Requisito::permiso("cobranza_corregir"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Vista v = vistaDe(op, ll.entero("p_pago"));
      if (!v.editable) rechazar(v.motivoBloqueo);
      const std::string accion = ll.texto("p_accion");
      const std::string estado = ll.texto("p_estado");
      Simulacion s = simular(op, v, accion, estado, ll.p("p_monto"));
      if (s.json["revision"] != ll.texto("p_revision"))
        rechazar("El registro o el saldo del cliente cambiaron desde la simulación. Vuelve a elegir la corrección para "
                 "recalcular.");
      const std::string motivo = nucleo::recortar(ll.texto("p_motivo"));
      if (motivo.empty()) rechazar("El motivo es obligatorio.");
      if (s.bajoMinimo && ll.p("p_confirmar_menor") != true)
        rechazar("El pago queda por debajo del mínimo (" + textoDinero(s.minimo, op.negocio.moneda) +
                 "); marca la confirmación para guardarlo.");
      // The simulated account is what is saved: its replay already ran and passed.
      Cuenta& c = s.cuenta;
      const RegistroLibro& antes = *v.cuenta.registro(v.pago);
      const RegistroLibro& r = *c.registro(v.pago);
      DatosRegistro& d = *c.datosDe(v.pago);
      if (accion == "anular") {
        d.anuladoEn = ll.instante;
        d.anuladoPor = op.usuario;
        d.motivoAnulacion = motivo;
      } else {
        d.corregidoEn = ll.instante;
        d.corregidoPor = op.usuario;
        d.motivoCorreccion = motivo;
        d.bajoMinimo = s.bajoMinimo;
        if (r.estado == nucleo::TIPO_FALTA) d.formaPago.reset();
        else if (!d.formaPago) d.formaPago = op.negocio.formaPorOmision();
      }
      c.tocarRegistro(v.pago);
      guardarCuenta(ll.db, c);
      op.auditarCliente(accion == "anular" ? "historial_anular" : "historial_corregir", c.cliente.id,
                        Json{{"estado_credito", v.cuenta.cliente.estado},
                             {"saldo_actual", dinero(v.cuenta.cliente.saldo)},
                             {"estado", antes.estado},
                             {"monto_abonado", dinero(antes.monto)},
                             {"fecha", antes.fecha}},
                        Json{{"estado_credito", c.cliente.estado},
                             {"saldo_actual", dinero(c.cliente.saldo)},
                             {"estado", r.estado},
                             {"monto_abonado", dinero(r.anulado ? 0 : r.monto)},
                             {"motivo", motivo}},
                        Json{{"pago_id", v.pago}});
      return Json{{"saldo_actual", dinero(c.cliente.saldo)}};
    },
}};

}  // namespace
}  // namespace cobranza
