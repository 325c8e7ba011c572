// Captures made without connection and uploaded later, one at a time: applied, or set
// aside as a conflict (a record already there, the client changed, or another refusal)
// for the member to resolve.
#include "acceso/auditoria.hpp"
#include "comun/sha256.hpp"
#include "comun/tiempo.hpp"
#include "libro/cierre.hpp"
#include "cobranza/cobro.hpp"
#include "libro/dinero.hpp"
#include "rpc/idempotencia.hpp"

#include <cmath>
#include <tuple>

namespace cobranza {
namespace {

using namespace libro;

using nube::TipoParametro;

// The client as it stands now, sent with a conflict so that it can be set against what the member
// saw. The next date is null when there is none.
Json clienteAhora(const Cuenta& c) {
  return Json{{"saldo", dinero(c.cliente.saldo)},
              {"estado", c.cliente.estado},
              {"proxima_fecha", c.cliente.proximaFecha ? Json(*c.cliente.proximaFecha) : Json()}};
}

// Leaves out the text when it is empty, as for "ya_hay" and "cambio", where the reason is enough,
// and leaves out the client when no account was loaded.
Json choque(const std::string& motivo, const std::string& mensaje, const Cuenta* c) {
  Json j{{"estado", "choque"}, {"motivo", motivo}};
  if (!mensaje.empty()) j["mensaje"] = mensaje;
  if (c) j["cliente"] = clienteAhora(*c);
  return j;
}

// Conflicts are returned as ordinary answers, not raised as refusals. The order decides which one
// the member sees: malformed data, a record already there, a changed client, the refusals that
// cannot be forced and finally the debt. Only the two paths that apply the capture turn
// guardarRespuesta back on.
Json aplicar(nube::Llamada& ll) {
  // A conflict is answered but not kept, so a later forced upload can still apply it.
  ll.guardarRespuesta = false;
  Operacion op(ll);
  const Json& o = ll.p("p_op");
  if (!o.is_object()) return choque("error", "La captura llegó incompleta.", nullptr);
  // The procedure itself requires only membership, so a member who lost this permission gets a
  // conflict for the capture instead of having the call refused.
  if (!op.puede("cobranza_registrar")) return choque("error", "Ya no tienes permiso para registrar pagos y faltas.", nullptr);
  const long long clienteId = static_cast<long long>(nucleo::numeroDe(o.value("cliente_id", Json(0))));
  auto cuenta = cargarCuenta(ll.db, op.empresa(), clienteId);
  if (!cuenta) return choque("error", "El cliente ya no existe.", nullptr);
  Cuenta& c = *cuenta;
  const std::string estado = o.value("estado", "");
  if (estado != nucleo::TIPO_PAGO && estado != nucleo::TIPO_FALTA) return choque("error", "La captura no es un pago ni una falta.", &c);
  const std::string fecha = o.value("fecha", "");
  if (fecha.size() != 10 || !nucleo::esFechaValida(fecha)) return choque("error", "La captura no tiene su día de cobro.", &c);
  // The capture day, by the device's clock in the business's zone, never after today.
  std::string capturadoEn = o.value("capturado_en", "");
  std::string recepcion = op.hoy;
  try {
    auto t = nube::segundosUnix(nube::leerInstante(capturadoEn));
    // A device clock running ahead is cut back to today. If the instant cannot be read, recepcion
    // keeps today's date and the server's instant replaces the device's.
    recepcion = std::min(op.negocio.hoy(t), op.hoy);
  } catch (...) {
    capturadoEn = ll.instante;
  }
  if (capturadoEn.empty()) capturadoEn = ll.instante;
  const bool forzar = ll.p("p_forzar") == true;
  const Json montoJson = o.contains("monto") ? o["monto"] : Json(0);
  // A miss gets a readable zero. An unreadable payment stays empty and is refused further down,
  // after the checks for an existing record and a changed client, which take precedence.
  const std::optional<Centavos> montoLeido = estado == nucleo::TIPO_PAGO ? centavosDeCobro(montoJson) : Centavos{0};
  const Centavos monto = montoLeido.value_or(0);

  // A record already at that collection date.
  bool reemplazaAutomatica = false;
  long long automatica = 0;
  // Clients in buró may have several payments at one date, so no existing record is looked for.
  if (c.cliente.estado != nucleo::ESTADO_BURO) {
    if (const RegistroLibro* existente = c.registroEn(fecha)) {
      const DatosRegistro& d = *c.datosDe(existente->id);
      const bool esAutomatica = d.capturadoPor && *d.capturadoPor == CAPTURA_AUTOMATICA;
      const std::int64_t cierre = op.negocio.cierreDe(op.negocio.finDe(fecha));
      // Starts one second after the close, so an instant that cannot be read does not count as
      // captured in time.
      std::int64_t capturado = cierre + 1;
      try {
        capturado = nube::segundosUnix(nube::leerInstante(capturadoEn));
      } catch (...) {}
      if (esAutomatica && estado == nucleo::TIPO_FALTA) {
        // The member's own miss of a date the close already marked: adopted as theirs.
        const long long adoptada = existente->id;
        operarCuenta(op, c, {
            .cambiar = [&](Cuenta& cuenta, Json&) {
              DatosRegistro& dd = *cuenta.datosDe(adoptada);
              dd.capturadoPor = op.usuario;
              dd.capturadoEn = capturadoEn;
              dd.origen = "cola";
              cuenta.tocarRegistro(adoptada);
            },
            // Only the author changes: the account stays as valid as it was.
            .exigirValida = false,
        });
        ll.guardarRespuesta = true;
        return Json{{"estado", "aplicado"}, {"pago_id", adoptada}, {"fecha", fecha},
                    {"saldo_actual", dinero(c.cliente.saldo)}, {"liquidado", false}, {"ya_aplicado", false}};
      }
      // Strictly before the close: a payment captured at the closing second itself is a conflict,
      // as is any payment over a record that a member made.
      if (esAutomatica && estado == nucleo::TIPO_PAGO && capturado < cierre) {
        reemplazaAutomatica = true;
        automatica = existente->id;
      } else {
        // Reached before p_forzar is looked at, so forcing does not put a second record on the
        // date.
        Json j = choque("ya_hay", "", &c);
        j["existente"] = Json{{"id", existente->id},
                              {"estado", existente->estado},
                              {"monto", dinero(existente->monto)},
                              {"capturado_por", d.capturadoPor ? Json(*d.capturadoPor) : Json()},
                              {"capturado_en", d.capturadoEn ? Json(*d.capturadoEn) : Json()}};
        return j;
      }
    }
  }

  // The client changed since the member looked, unless the member asks to apply it anyway.
  if (!forzar && !reemplazaAutomatica) {
    // A capture without estado_visto is taken as having seen the current status. One without
    // saldo_visto counts as having seen zero, which is a change for any client who owes money.
    bool cambio = c.cliente.estado != o.value("estado_visto", c.cliente.estado) || enPausa(c.cliente, fecha) ||
                  c.cliente.estado == nucleo::ESTADO_LIQUIDADO;
    // Captures of this member's own queue uploaded after this one was captured, but captured
    // before it, were already counted in the balance the member saw.
    Centavos referencia = c.cliente.saldo;
    // Takes the effect of those captures out of the current balance. If an earlier one of the same
    // member moved it from 100000 to 80000 cents, referencia goes from 80000 back to 100000 and
    // matches a saldo_visto of 1000.00. Records by other members or from another origin stay in,
    // and so show up as a change.
    for (size_t i = 0; i < c.registros.size(); ++i) {
      const auto& r = c.registros[i];
      const auto& d = c.datos[i];
      if (r.anulado || d.origen != "cola" || d.capturadoPor != op.usuario) continue;
      if (d.registradoEn && d.capturadoEn && *d.registradoEn > capturadoEn && *d.capturadoEn < capturadoEn)
        referencia -= r.saldoDespues - r.saldoAntes;
    }
    const Centavos visto = centavosDe(o.value("saldo_visto", Json(0)));
    // Both sides are whole cents, so a difference of a single cent is a change.
    if (std::llabs(referencia - visto) >= 1) cambio = true;
    if (cambio) return choque("cambio", "", &c);
  }

  // Refusals that stand even when forced.
  if (estado == nucleo::TIPO_FALTA && c.cliente.estado == nucleo::ESTADO_BURO)
    return choque("error", "Un cliente en buró solo puede registrar pagos, no faltas.", &c);
  // A replacement passes even with nothing owed now, because its debt is worked out below at the
  // place of the miss.
  if (c.cliente.saldo <= 0 && !reemplazaAutomatica) return choque("error", "Crédito liquidado o sin saldo pendiente.", &c);
  // Takes the last place of the receipt day, so structural events of that same day count as
  // earlier than the capture.
  if (c.antesDeEstructural(recepcion, 1LL << 60))
    return choque("error",
                  "Esa captura es anterior a un refinanciamiento, cancelación, buró o liquidación; descártala o "
                  "regístrala con un ajuste.",
                  &c);
  std::optional<std::string> forma;
  if (estado == nucleo::TIPO_PAGO) {
    if (monto <= 0 || !montoLeido) return choque("error", nucleo::MENSAJE_IMPORTE_INVALIDO, &c);
    forma = o.value("forma_pago", Json()).is_string() ? std::optional(o["forma_pago"].get<std::string>()) : std::nullopt;
    // A capture without a usable payment form takes the business's default. One naming a form that
    // is no longer in the settings is refused instead of being changed silently.
    if (!forma || forma->empty()) forma = op.negocio.formaPorOmision();
    if (!op.negocio.tieneForma(*forma))
      return choque("error", "La forma de pago «" + *forma + "» ya no está en los ajustes del negocio.", &c);
  }
  // The miss the close wrote becomes the payment the member took before the close.
  auto reemplazar = [&](Cuenta& cuenta, Centavos abono) {
    // Runs twice: on a copy with a zero amount to find the debt, then on the real account with the
    // money. The record keeps its id and collection date, but moves to the day of receipt in the
    // ledger's order.
    RegistroLibro& r = *cuenta.registro(automatica);
    r.estado = nucleo::TIPO_PAGO;
    r.monto = abono;
    r.fechaOrden = recepcion;
    DatosRegistro& d = *cuenta.datosDe(automatica);
    d.capturadoPor = op.usuario;
    d.capturadoEn = capturadoEn;
    d.fechaRecepcion = recepcion;
    // forma is filled by now: only payments replace a miss, and the payment checks above have set
    // it.
    d.formaPago = *forma;
    d.origen = "cola";
    // Together with the origin and the author, this lets the balance comparison above recognise
    // the record when later captures of the same member arrive.
    d.registradoEn = ll.instante;
    d.corregidoEn = ll.instante;
    d.corregidoPor = op.usuario;
    d.motivoCorreccion = "Pago capturado sin conexión antes del cierre";
    cuenta.tocarRegistro(automatica);
  };
  // The debt with charges at the capture's place.
  Centavos deuda = 0;
  // planDeCobro would add a second record on top of the automatic miss, so the miss is turned into
  // an unpaid payment on a copy and the debt is read from there.
  if (reemplazaAutomatica) {
    Cuenta prueba = c;
    reemplazar(prueba, 0);
    asentar(prueba, op.negocio, op.hoy);
    const RegistroLibro& r = *prueba.registro(automatica);
    deuda = r.saldoAntes + r.interes();
  } else {
    deuda = totalDe(planDeCobro(op, c, estado, fecha, recepcion));
  }
  // Paying the exact debt is allowed; one cent more is a conflict.
  if (estado == nucleo::TIPO_PAGO && monto > deuda)
    return choque("error", "El abono (" + textoDinero(monto, op.negocio.moneda) + ") supera la deuda actual con cargos (" +
                               textoDinero(deuda, op.negocio.moneda) + ").",
                  &c);
  // The money was already received: below the minimum is flagged, never refused.
  const bool bajoMinimo = estado == nucleo::TIPO_PAGO && requiereConfirmar(monto, c.cliente.pagoMinimo, deuda);
  // Stays as the replaced record's id, or is overwritten in cambiar with the new one. asentado
  // reads it, so it depends on cambiar having run first.
  long long id = automatica;
  try {
    operarCuenta(op, c, {
        .accion = "cobranza_registrar",
        .cambiar = [&](Cuenta& cuenta, Json&) {
          if (reemplazaAutomatica) {
            reemplazar(cuenta, monto);
            // Set here and not in reemplazar because it depends on the debt, which is itself found
            // by a first run of reemplazar.
            cuenta.datosDe(automatica)->bajoMinimo = bajoMinimo;
            return;
          }
          Captura k;
          k.estado = estado;
          k.fecha = fecha;
          k.recepcion = recepcion;
          k.monto = monto;
          k.forma = forma;
          k.bajoMinimo = bajoMinimo;
          k.capturadoEn = capturadoEn;
          k.origen = "cola";
          id = agregarCaptura(cuenta, op, k);
        },
        .asentado = [&](Cuenta& cuenta) -> Asentado {
          const RegistroLibro* r = cuenta.registro(id);
          return {.despues = Json{{"estado", estado}, {"fecha", fecha}, {"monto_abonado", dinero(monto)},
                                  {"interes", dinero(r->interes())}, {"mora", dinero(r->mora())},
                                  {"saldo_actual", dinero(cuenta.cliente.saldo)}, {"estado_credito", cuenta.cliente.estado}},
                  .detalle = Json{{"origen", "cola"}, {"capturado_en", capturadoEn}}};
        },
    });
  } catch (const nube::Rechazo& e) {
    // A refusal while applying becomes a conflict too, and as guardarRespuesta is still false the
    // capture can be sent again.
    return choque("error", e.mensaje, &c);
  }
  Json resultado{{"estado", "aplicado"},
                 {"pago_id", id},
                 {"fecha", fecha},
                 {"saldo_actual", dinero(c.cliente.saldo)},
                 {"liquidado", c.cliente.estado == nucleo::ESTADO_LIQUIDADO},
                 {"ya_aplicado", false}};
  ll.guardarRespuesta = true;
  return resultado;
}

const nube::RegistroDeProcedimiento rAplicar{{
    .nombre = "cola_aplicar",
    .parametros = {{"p_solicitud", TipoParametro::uuid},
                   {"p_empresa", TipoParametro::uuid},
                   {"p_op", TipoParametro::objeto},
                   {"p_forzar", TipoParametro::booleano, false}},
    .requisito = nube::Requisito::miembro(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = aplicar,
    // The queued copy of an online attempt may differ in shape from it: applied once.
    .familia = "cobro",
    .huellaLibre = true,
    .repetir = [](const nube::RespuestaPrevia& previa) {
      // The earlier answer may come from cobranza_registrar, which sends neither of these fields.
      // Setting both gives the device the usual shape, with ya_aplicado telling it that nothing
      // new was recorded.
      Json r = previa.resultado;
      r["estado"] = "aplicado";
      r["ya_aplicado"] = true;
      return r;
    },
}};

// Keeps a trace of a capture the member gave up on; it neither loads nor changes the client's
// account.
const nube::RegistroDeProcedimiento rDescartar{{
    .nombre = "cola_descartar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_op", TipoParametro::objeto},
                   {"p_motivo", TipoParametro::texto, false}},
    .requisito = nube::Requisito::miembro(),
    .escribe = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const std::string usuario = ll.membresia ? ll.membresia->usuario : "";
      const Json& o = ll.p("p_op");
      // The call carries no request id: the same capture reported twice is stored once.
      const std::string huella = nucleo::sha256Hex(o.dump() + "|" + usuario);
      const long long cliente = static_cast<long long>(nucleo::numeroDe(o.value("cliente_id", Json(0))));
      auto n = ll.db.ejecutar(
          "INSERT INTO capturas_descartadas (empresa_id, huella, usuario, cliente_id, op, motivo, creado_en) "
          "VALUES (?,?,?,?,?,?,?) ON CONFLICT DO NOTHING",
          {ll.empresa(), huella, usuario, cliente, o.dump(), ll.p("p_motivo"), ll.instante});
      // Zero rows means the capture was already stored, so a repeated call adds no second audit
      // entry and still answers normally.
      if (n > 0) {
        nube::EntradaDeAuditoria e{"cliente", cliente, "captura_descartada", cliente, nullptr,
                                   Json{{"estado", o.value("estado", Json())}, {"fecha", o.value("fecha", Json())},
                                        {"monto", o.value("monto", Json())}, {"motivo", ll.p("p_motivo")}},
                                   Json{{"op", o}}};
        ll.auditar(e);
      }
      return Json::object();
    },
}};

}  // namespace
}  // namespace cobranza
