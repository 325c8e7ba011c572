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

// The record under correction with the whole account it belongs to. vistaDe fills it from the
// database; the preview and the saving both start from cuenta. editable and motivoBloqueo go
// together: the reason is set at the moment editable turns false. soloAnular marks a duplicated
// payoff, the one case in which the action anular is accepted.
struct Vista {
  Cuenta cuenta;
  long long pago = 0;
  bool editable = true;
  std::string motivoBloqueo;
  bool soloAnular = false;
  Centavos deuda = 0;
  Json json;
};

// An absent value becomes a JSON null. It serves any optional text, so the view also passes user
// and reason fields through it.
Json fecha(const std::optional<std::string>& f) { return f ? Json(*f) : Json(); }

// Loads the account that owns the record and decides whether the record may be corrected. Both
// procedures begin here, so the preview and the saving apply the same blocks and use the same
// debt.
Vista vistaDe(const Operacion& op, long long pago) {
  // The company is part of the condition, so a record of another company is answered like one that
  // does not exist.
  auto fila = op.db().una("SELECT cliente_id FROM pagos WHERE empresa_id = ? AND id = ?", {op.empresa(), pago});
  // rechazar must not return: the next line dereferences fila. The checks in this file rely on
  // that throughout.
  if (!fila) rechazar("Ese registro ya no existe.");
  Vista v{op.cuenta(fila->entero("cliente_id"))};
  v.pago = pago;
  Cuenta& c = v.cuenta;
  const RegistroLibro& r = *c.registro(pago);
  const DatosRegistro& d = *c.datosDe(pago);
  // Only the first reason is kept, so the order of the checks decides what the user reads: a
  // record that is both annulled and legacy is reported as annulled.
  auto bloquear = [&](const std::string& m) {
    if (v.editable) v.editable = false, v.motivoBloqueo = m;
  };
  if (r.anulado) bloquear("Este registro está anulado.");
  if (r.legado || r.estado == nucleo::PAGO_LEGADO) bloquear("Es un registro traído de la versión anterior; no se corrige.");
  bool cancelado = false;
  // A record touches a credit through abonoDisposicion or through one of its asignaciones. One
  // cancelled credit among them is enough to block it.
  for (const auto& cr : c.creditos) {
    if (cr.estado != nucleo::CREDITO_CANCELADA) continue;
    if (r.abonoDisposicion == cr.id) cancelado = true;
    for (const auto& [id, _] : r.asignaciones)
      if (id == cr.id) cancelado = true;
  }
  if (cancelado) bloquear("El crédito de este registro fue cancelado.");
  // A payoff counts as a duplicate when another payoff that is not annulled has a lower id and
  // both come after inicioCiclo. With payoffs 10 and 12 in the current cycle, 12 gets soloAnular
  // and 10 is blocked.
  if (r.estado == nucleo::PAGO_LIQUIDACION) {
    for (const auto& otro : c.registros)
      if (!otro.anulado && otro.estado == nucleo::PAGO_LIQUIDACION && otro.id < r.id && otro.secuencia > c.inicioCiclo &&
          r.secuencia > c.inicioCiclo)
        v.soloAnular = true;
    if (!v.soloAnular) bloquear("Es el pago de una liquidación; para corregirla usa un ajuste de saldo o un nuevo crédito.");
  }
  // A duplicated payoff skips this check, so an operation recorded after it does not stop it from
  // being annulled. The blocks set above still hold for it.
  if (!v.soloAnular && c.antesDeEstructural(r.fechaOrden, r.secuencia))
    bloquear("Hay una operación posterior (refinanciamiento, cancelación, buró o liquidación) que ya tomó este saldo. "
             "Para corregir, usa un ajuste de saldo.");
  // What was owed when the record was made: the balance before it plus its interest, without the
  // mora. A balance of 100000 and interest of 5000 give 105000 centavos. The new amount is
  // validated against this figure, not against today's balance.
  v.deuda = r.saldoAntes + r.interes();
  // The minimum stored with the record wins over the client's present one, so a later change of
  // the client's terms does not alter how an old payment is judged.
  Centavos minimo = d.pagoMinimoAplicado.value_or(c.cliente.pagoMinimo);
  // Without a positive minimum the suggestion comes from sugeridoDe. Either way it is capped at
  // the debt: a minimum of 20000 against a debt of 15000 suggests 15000. The JSON below raises a
  // negative result to 0.
  Centavos sugerido = minimo > 0 ? minimo : sugeridoDe(c, op.negocio, v.deuda);
  sugerido = std::min(sugerido, v.deuda);
  // simulacion copies this object and replaces some of its keys. The revision here starts with
  // "v|" and the one of a correction with "h|", so the revision of a plain view can never be used
  // to save.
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

// A correction as asked, checked against the record as stored before anything is replayed.
struct Correccion {
  std::string accion;  // anular or corregir
  // For corregir, TIPO_PAGO or TIPO_FALTA. It is not checked for anular, though it still becomes
  // part of the revision.
  std::string estado;
  // Stays 0 unless a payment is asked for, which is how a miss ends up with no amount.
  Centavos monto = 0;
  bool bajoMinimo = false;
  Centavos minimo = 0;
  std::string revision;  // what the saving must be asked with
};

// Turns the request into a Correccion or refuses it. The preview and the saving both call it with
// the view they have just loaded, so the same request on the same account yields the same
// revision.
Correccion leerCorreccion(const Operacion& op, Vista& v, const std::string& accion, const std::string& estado,
                          const Json& monto) {
  if (!op.puede("cobranza_corregir")) rechazar("No tienes permiso para corregir o anular pagos y faltas.");
  Cuenta& c = v.cuenta;
  const RegistroLibro& r = *c.registro(v.pago);
  const DatosRegistro& d = *c.datosDe(v.pago);
  Correccion k{accion, estado};
  if (accion == "anular") {
    if (!v.soloAnular) rechazar("Solo se puede anular una liquidación duplicada.");
  } else if (accion == "corregir") {
    if (estado != nucleo::TIPO_PAGO && estado != nucleo::TIPO_FALTA) rechazar("Elige si el registro queda como pago o como falta.");
    if (estado == nucleo::TIPO_FALTA && r.abonoInicial) rechazar("Un abono de entrega no se puede cambiar a falta.");
    if (estado == nucleo::TIPO_FALTA && r.eraBuro) rechazar("Un pago de un cliente en buró no se puede cambiar a falta.");
    if (estado == nucleo::TIPO_PAGO) {
      // validarMonto returns a message when the amount is not acceptable and otherwise leaves it
      // in k.monto. The comparison below needs that value, so this must run first.
      if (auto m = validarMonto(monto, v.deuda, k.monto)) rechazar(*m);
    }
    // Refuses a correction that changes nothing. A payment of 50000 asked again as 50000 is equal,
    // while 40000 is a change. A miss asked again as a miss is equal whatever amount was sent.
    const bool igual = nucleo::esPago(r.estado) == (estado == nucleo::TIPO_PAGO) && (estado == nucleo::TIPO_FALTA || k.monto == r.monto);
    if (igual) rechazar("Modifica el monto para poder guardar el cambio.");
  } else {
    rechazar("Elige la corrección que quieres hacer.");
  }
  k.minimo = d.pagoMinimoAplicado.value_or(c.cliente.pagoMinimo);
  // A miss never needs the confirmation. The saving insists on it when this is true, and the
  // preview reports it as bajo_minimo_nuevo.
  k.bajoMinimo = estado == nucleo::TIPO_PAGO && requiereConfirmar(k.monto, k.minimo, v.deuda);
  // Ties the saving to one preview: client revision 7, record 42 and an amount of 50000 give
  // "h|7|42|corregir|", the state and "|50000". The reason and the confirmation are left out, so
  // they can be supplied after the preview.
  k.revision = "h|" + std::to_string(c.cliente.revision) + "|" + std::to_string(v.pago) + "|" + accion + "|" + estado +
               "|" + std::to_string(k.monto);
  return k;
}

// The record as the correction leaves it (the account is replayed afterwards).
void aplicar(Cuenta& c, long long pago, const Correccion& k) {
  // Changes only the record itself; balances and later records follow from the replay. Annulling
  // keeps the stored state and amount, so code that shows an annulled record must count it as 0 by
  // itself.
  RegistroLibro& r = *c.registro(pago);
  if (k.accion == "anular") {
    r.anulado = true;
    return;
  }
  r.estado = r.estado == nucleo::PAGO_LIQUIDACION && k.estado == nucleo::TIPO_PAGO ? r.estado : k.estado;
  r.monto = k.monto;
}

// The preview of a correction: the whole account replayed in memory with the change.
Json simulacion(const Operacion& op, const Vista& v, const Correccion& k) {
  // The change goes through the same aplicar as the saving, which keeps the two results alike.
  // v.cuenta is constant here and stays as the "before" side, while the figures marked as new are
  // read from the returned account.
  Cuenta c = simularCuenta(op, v.cuenta, {.cambiar = [&](Cuenta& cuenta, Json&) { aplicar(cuenta, v.pago, k); }});
  const Cuenta& antes = v.cuenta;
  const RegistroLibro& nuevo = *c.registro(v.pago);
  Json j = v.json;
  j["revision"] = k.revision;
  j["saldo_actual_antes"] = dinero(antes.cliente.saldo);
  j["interes_nuevo"] = dinero(nuevo.anulado ? 0 : nuevo.interes());
  j["mora_nueva"] = dinero(nuevo.anulado ? 0 : nuevo.mora());
  j["saldo_nuevo"] = dinero(c.cliente.saldo);
  j["estado_cliente_antes"] = antes.cliente.estado;
  j["estado_cliente_nuevo"] = c.cliente.estado;
  j["proxima_fecha_antes"] = fecha(antes.cliente.proximaFecha);
  j["proxima_fecha_nueva"] = fecha(c.cliente.proximaFecha);
  j["bajo_minimo_nuevo"] = k.bajoMinimo;
  j["pago_minimo"] = dinero(k.minimo);
  j["posteriores_recalculados"] = static_cast<long long>(c.recalculados.size());
  return j;
}

// Answers with the plain view or with a simulation. The action, state and amount are optional
// because the view needs none of them.
const nube::RegistroDeProcedimiento rPreparar{{
    .nombre = "historial_preparar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_pago", TipoParametro::entero},
                   {"p_accion", TipoParametro::texto, false},
                   {"p_estado", TipoParametro::texto, false},
                   {"p_monto", TipoParametro::json, false}},
    .requisito = nube::Requisito::miembro(),
    // Runs the period close first (a write), so a plan prepared just after the closing hour
    // already counts the automatic misses and is not refused as stale when saved.
    .escribe = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Vista v = vistaDe(op, ll.entero("p_pago"));
      std::string accion = ll.texto("p_accion");
      // The view does not require cobranza_corregir; the caller learns from puede_corregir whether
      // corrections are open to the user.
      if (accion.empty() || accion == "vista") return v.json;
      // A blocked record returns its view rather than an error, so the caller can show
      // motivo_bloqueo. A user without the permission is refused first.
      if (!v.editable) {
        if (!op.puede("cobranza_corregir")) rechazar("No tienes permiso para corregir o anular pagos y faltas.");
        return v.json;
      }
      return simulacion(op, v, leerCorreccion(op, v, accion, ll.texto("p_estado"), ll.p("p_monto")));
    },
}};

// Rebuilds the view and the correction from the stored account. Nothing calculated in the preview
// is taken from the caller except the revision, which is only compared.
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
      // Here a block is an error, unlike in historial_preparar.
      if (!v.editable) rechazar(v.motivoBloqueo);
      const Correccion k = leerCorreccion(op, v, ll.texto("p_accion"), ll.texto("p_estado"), ll.p("p_monto"));
      const std::string motivo = nucleo::recortar(ll.texto("p_motivo"));
      const bool anular = k.accion == "anular";
      return operarCuenta(op, v.cuenta, {
          .accion = anular ? "historial_anular" : "historial_corregir",
          .cambiar = [&](Cuenta& c, Json& antes) {
            // The old values must be copied before aplicar runs, because r refers to the very
            // record it overwrites.
            const RegistroLibro& r = *c.registro(v.pago);
            antes["estado"] = r.estado;
            antes["monto_abonado"] = dinero(r.monto);
            antes["fecha"] = r.fecha;
            aplicar(c, v.pago, k);
            DatosRegistro& d = *c.datosDe(v.pago);
            if (anular) {
              d.anuladoEn = ll.instante;
              d.anuladoPor = op.usuario;
              d.motivoAnulacion = motivo;
            } else {
              d.corregidoEn = ll.instante;
              d.corregidoPor = op.usuario;
              d.motivoCorreccion = motivo;
              d.bajoMinimo = k.bajoMinimo;
              // r already holds the new state. A miss keeps no form of payment, and a miss turned
              // into a payment takes the business's default one; an existing form is left alone.
              if (r.estado == nucleo::TIPO_FALTA) d.formaPago.reset();
              else if (!d.formaPago) d.formaPago = op.negocio.formaPorOmision();
            }
            c.tocarRegistro(v.pago);
          },
          // After the replay, as the preview showed it: what was simulated is what is saved.
          .revisar = [&](const Cuenta&) {
            // k.revision was computed from the account as loaded for this call, before the change.
            // If the client's revision went from 7 to 8 since the preview, or the amount sent
            // differs from the simulated one, the texts differ and the saving is refused.
            if (k.revision != ll.texto("p_revision"))
              rechazar("El registro o el saldo del cliente cambiaron desde la simulación. Vuelve a elegir la corrección "
                       "para recalcular.");
            if (motivo.empty()) rechazar("El motivo es obligatorio.");
            // Anything other than a JSON true counts as not confirmed.
            if (k.bajoMinimo && ll.p("p_confirmar_menor") != true)
              rechazar("El pago queda por debajo del mínimo (" + textoDinero(k.minimo, op.negocio.moneda) +
                       "); marca la confirmación para guardarlo.");
          },
          .asentado = [&](Cuenta& c) -> Asentado {
            // estado and monto_abonado repeat the keys stored in antes, so both sides can be
            // compared. An annulled record is reported as 0 although its stored amount is
            // untouched.
            const RegistroLibro& r = *c.registro(v.pago);
            return {.respuesta = Json{{"saldo_actual", dinero(c.cliente.saldo)}},
                    .despues = Json{{"estado_credito", c.cliente.estado},
                                    {"saldo_actual", dinero(c.cliente.saldo)},
                                    {"estado", r.estado},
                                    {"monto_abonado", dinero(r.anulado ? 0 : r.monto)},
                                    {"motivo", motivo}},
                    .detalle = Json{{"pago_id", v.pago}}};
          },
      });
    },
}};

}  // namespace
}  // namespace cobranza
