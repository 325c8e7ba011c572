// Operations on a client's credits besides collections: new credits and reactivation,
// balance adjustments, conditions, refinancing, pauses, settlements, the bureau, deletion
// of a client captured by mistake and the cancellation of one credit with its refund.
#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "credito/condiciones.hpp"
#include "credito/registros.hpp"
#include "libro/cobranza.hpp"
#include "libro/creditos.hpp"
#include "libro/dinero.hpp"

#include <cmath>

namespace libro {
namespace {

using nube::Parametro;
using nube::TipoParametro;

std::string recortado(const nube::Llamada& ll, const char* p) { return nucleo::recortar(ll.texto(p)); }
Json fechaONulo(const std::optional<std::string>& f) { return f ? Json(*f) : Json(); }

// Spreads a reduction oldest credit first over what each credit owes now.
Reparto repartirViejoPrimero(const Cuenta& c, Centavos monto) {
  std::vector<const CreditoLibro*> orden;
  for (const auto& cr : c.creditos)
    if (cr.saldo > 0 && cr.estado == "Activa") orden.push_back(&cr);
  std::stable_sort(orden.begin(), orden.end(), [](auto a, auto b) { return std::tie(a->fecha, a->id) < std::tie(b->fecha, b->id); });
  Reparto r;
  for (auto cr : orden) {
    if (monto <= 0) break;
    Centavos parte = std::min(monto, cr->saldo);
    r.push_back({cr->id, -parte});
    monto -= parte;
  }
  return r;
}

// The effects are negative amounts, one for each active credit that still owes: balances of 300
// and 200 give -300 and -200. It reads the account as it stands, so it must run before a caller
// changes those credits' states and after any payment that lowers their balances has been
// replayed.
Reparto todoACero(const Cuenta& c) {
  Reparto r;
  for (const auto& cr : c.creditos)
    if (cr.saldo > 0 && cr.estado == "Activa") r.push_back({cr.id, -cr.saldo});
  return r;
}

// A settlement payment of the whole amount given, dated in the current collection.
void agregarPagoLiquidacion(Cuenta& c, const Operacion& op, Centavos monto) {
  // The record carries two dates: fecha is the collection date of today's period, while fechaOrden
  // is the day the money was received, so the two differ when a client settles before collection
  // day.
  Captura k;
  k.estado = "Pago Liquidacion";
  k.fecha = op.cobro;
  k.recepcion = op.hoy;
  k.monto = monto;
  k.forma = op.negocio.formaPorOmision();
  k.capturadoEn = op.ll.instante;
  k.origen = "liquidacion";
  RegistroLibro r;
  r.id = op.nuevoId("pagos");
  r.fecha = k.fecha;
  r.fechaOrden = k.recepcion;
  r.secuencia = op.nuevaSecuencia();
  r.estado = k.estado;
  r.monto = monto;
  // Read from the client's current state, so callers must add the payment before they set the
  // client to Liquidado.
  r.eraBuro = c.cliente.estado == "Buro";
  c.registros.push_back(r);
  DatosRegistro d;
  d.fechaRecepcion = k.recepcion;
  d.capturadoPor = op.usuario;
  d.formaPago = k.forma;
  d.origen = k.origen;
  c.datos.push_back(d);
  c.registrosNuevos.push_back({r.id, Json{{"fecha_recepcion", k.recepcion},
                                          {"forma_pago", *k.forma},
                                          {"pago_minimo_aplicado", c.cliente.pagoMinimo},
                                          {"capturado_por", op.usuario},
                                          {"capturado_en", op.ll.instante},
                                          {"registrado_en", op.ll.instante},
                                          {"origen", "liquidacion"}}});
  auto a = asentar(c, op.negocio, op.hoy);
  if (!a.recalculo.valido) rechazar(a.recalculo.error);
}

// Serves both procedures that grant a new credit, with or without a delivery payment. It opens a
// new cycle or adds to the running one, and everything is replayed once before the account is
// saved.
Json nuevaDisposicion(nube::Llamada& ll, bool conAbono) {
  Operacion op(ll);
  Cuenta c = op.cuenta();
  const auto estadoAntes = c.cliente.estado;
  // The permission depends on the client's state, so it can only be checked once the account is
  // loaded: an active client needs disposicion_nueva, while one in any other state needs
  // reactivar.
  ll.exigirPermiso(estadoAntes == "Activo" ? "disposicion_nueva" : "reactivar");
  CreditoNuevo k = leerCreditoNuevo(ll.p("p_credito"), op.hoy);
  // A balance of one centavo or less counts as no debt, so an active client who owes 0.01 starts a
  // new cycle instead of adding to the old one.
  const bool nuevoCiclo = estadoAntes != "Activo" || c.cliente.saldo <= 1;
  const std::string deuda = ll.texto("p_deuda_buro");
  // Old bureau debt needs an explicit choice. With "sumar" nothing more is done to it and the old
  // credits keep their balances; with "condonar" it is written off below. Without a balance the
  // answer isn't needed.
  if (estadoAntes == "Buro" && c.cliente.saldo > 0 && deuda != "sumar" && deuda != "condonar")
    rechazar("Elige si la deuda de buró se suma o se condona.");
  const Centavos total = totalDe(k.capital, k.interesTipo, k.interesValor);
  std::optional<AbonoEntrega> abono;
  if (conAbono)
    abono = leerAbono(ll.p("p_abono"), op, total, "El abono debe ser mayor que cero y no superar el total del crédito nuevo.");
  // Must come before the forgiveness below, or the audit would not show the bureau state and debt
  // the client came with.
  const Json antes = antesDe(c);
  const std::string primerCobro = nucleo::siguienteDiaDeCobro(k.fecha, op.negocio.diaCobro);
  // The collection date the delivery payment may fill.
  const std::optional<std::string> cubrible =
      nuevoCiclo ? std::optional(primerCobro) : c.cliente.proximaFecha;
  if (estadoAntes == "Buro" && c.cliente.saldo > 0 && deuda == "condonar") {
    auto& m = agregarMovimiento(c, op, "Condonación de deuda de buró", "abono", c.cliente.saldo,
                                std::string("Deuda de buró condonada al reactivar"), false, true);
    m.efectos = todoACero(c);
  }
  std::optional<std::string> notas;
  if (auto n = nucleo::recortar(ll.texto("p_notas")); !n.empty()) notas = n;
  // Kept because tomarCondiciones runs later, and the comparison below needs the frequency the
  // client had until now.
  const std::string frecuenciaAntes = c.cliente.frecuencia;
  auto& credito = agregarCredito(c, op, k, notas, nuevoCiclo ? (estadoAntes == "Buro" ? "reactivacion" : "disposicion") : "disposicion");
  const long long creditoId = credito.id;
  if (nuevoCiclo) {
    // A new cycle starts on its credit's date, but never before what the account already holds.
    std::string lugar = k.fecha;
    for (const auto& cr : c.creditos)
      if (cr.id != creditoId) lugar = std::max(lugar, cr.fechaOrden);
    for (const auto& r : c.registros) lugar = std::max(lugar, r.fechaOrden);
    for (const auto& mv : c.movimientos) lugar = std::max(lugar, mv.fecha);
    c.credito(creditoId)->fechaOrden = lugar;
    // The type "Crédito inicial" matters: agregarMovimiento sets inicioCiclo to this movement's
    // sequence when it sees it. The movement is created with today's date, so its place in the
    // order is set right after.
    auto& m = agregarMovimiento(c, op, "Crédito inicial", "cargo", total, std::string("Nuevo crédito"), false, true,
                                Json{{"disposicion_id", creditoId}});
    m.fecha = lugar;
    m.reiniciaIntereses = true;  // older credits carried from the bureau charge from today on
    c.cliente.estado = "Activo";
    c.cliente.inicioCredito = k.fecha;
    // The cycle's fields change twice, in c.cliente for the replay and in clienteCambios under
    // their column names for the save. A change made in only one of them would leave the two
    // apart.
    c.cliente.ancla = primerCobro;
    // A pause belongs to the previous cycle; left in place, it would carry over to the new
    // credit's collections.
    c.cliente.pausaDesde.reset();
    c.cliente.pausaHasta.reset();
    c.clienteCambios["fecha_inicio_credito"] = k.fecha;
    c.clienteCambios["ancla_cobro"] = primerCobro;
    c.clienteCambios["cobros_pausados_desde"] = nullptr;
    c.clienteCambios["cobros_pausados_hasta"] = nullptr;
    c.clienteCambios["motivo_pausa"] = nullptr;
  } else {
    // Within a running cycle this is an ordinary charge. It is not structural and leaves
    // inicioCiclo, the start date and any pause as they are.
    agregarMovimiento(c, op, "Nueva disposición", "cargo", total, notas.value_or("Nuevo crédito"), false, false,
                      Json{{"disposicion_id", creditoId}});
    // When the new credit changes the frequency, the next date already set becomes the anchor, so
    // the new rhythm starts from it and not from the old anchor.
    if (k.frecuencia != frecuenciaAntes && c.cliente.proximaFecha) {
      c.cliente.ancla = c.cliente.proximaFecha;
      c.clienteCambios["ancla_cobro"] = *c.cliente.proximaFecha;
    }
  }
  tomarCondiciones(c, k);
  if (abono) {
    // The delivery payment fills the collection only if the caller asked for it, the date exists
    // and is not past, and no record holds that date yet. Otherwise the payment is still added,
    // but without a collection date.
    const bool puedeCubrir = abono->cubrePrimerCobro && cubrible && *cubrible >= op.hoy && !c.registroEn(*cubrible);
    agregarAbonoEntrega(c, op, creditoId, *abono, puedeCubrir ? cubrible : std::nullopt);
  }
  // A refusal here comes before guardarCuenta, so an account whose replay isn't valid is never
  // saved.
  auto a = asentar(c, op.negocio, op.hoy);
  if (!a.recalculo.valido) rechazar(a.recalculo.error);
  guardarCuenta(ll.db, c);
  // The action follows the earlier state: only a client coming from the bureau is logged as
  // "reactivar". A settled client who starts a new cycle is logged as "nueva_disposicion".
  op.auditarCliente(estadoAntes == "Buro" ? "reactivar" : "nueva_disposicion", c.cliente.id, antes,
                    Json{{"estado_credito", c.cliente.estado},
                         {"saldo_actual", dinero(c.cliente.saldo)},
                         {"total", dinero(total)},
                         {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}},
                    Json{{"deuda_buro", deuda.empty() ? Json() : Json(deuda)}});
  Json r{{"total", dinero(total)}, {"saldo_actual", dinero(c.cliente.saldo)}};
  if (abono) r["abono_inicial"] = Json{{"monto", dinero(abono->monto)}, {"forma_pago", abono->forma}};
  return r;
}

// Shared by the two procedures below. It must stay above them, because objects at namespace scope
// are initialized in the order they are defined in the file and both read it while being built.
const std::vector<Parametro> PARAMETROS_DISPOSICION = {{"p_empresa", TipoParametro::uuid},
                                                       {"p_cliente", TipoParametro::entero},
                                                       {"p_credito", TipoParametro::objeto},
                                                       {"p_notas", TipoParametro::texto, false},
                                                       {"p_deuda_buro", TipoParametro::texto, false}};

const nube::RegistroDeProcedimiento rDisposicion{{
    .nombre = "clientes_nueva_disposicion",
    .parametros = PARAMETROS_DISPOSICION,
    .requisito = nube::Requisito::miembro(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) { return nuevaDisposicion(ll, false); },
}};

// The parameter list is built by a lambda called on the spot, which copies the shared list and
// adds p_abono, so the plain procedure's list doesn't change.
const nube::RegistroDeProcedimiento rDisposicionConAbono{{
    .nombre = "clientes_disposicion_con_abono",
    .parametros = [] {
      auto p = PARAMETROS_DISPOSICION;
      p.push_back({"p_abono", TipoParametro::objeto});
      return p;
    }(),
    .requisito = nube::Requisito::miembro(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) { return nuevaDisposicion(ll, true); },
}};

// Adjusts the balance by a signed amount. An increase becomes a small credit of its own, so the
// added debt has a credit that owes it; a decrease is a payment-like movement spread over the
// existing credits.
const nube::RegistroDeProcedimiento rAjuste{{
    .nombre = "clientes_ajustar_saldo",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_importe", TipoParametro::numero},
                   {"p_motivo", TipoParametro::texto, false},
                   {"p_categoria", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("saldo_ajustar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      const Centavos importe = centavosDe(ll.p("p_importe"));
      if (importe == 0) rechazar("Escribe un importe mayor a 0.");
      const std::string motivo = recortado(ll, "p_motivo");
      if (motivo.empty()) rechazar("El motivo es obligatorio.");
      std::string categoria = ll.texto("p_categoria");
      if (categoria.empty()) categoria = "Corrección";
      if (categoria != "Interés" && categoria != "Mora" && categoria != "Bonificación" && categoria != "Corrección" &&
          categoria != "Otro")
        rechazar("Categoría de ajuste no válida.");
      const Json antes = antesDe(c);
      // The category has no field of its own: it is kept as a prefix of the motive, such as "Mora:
      // recargo de marzo".
      const std::string detalle = categoria + ": " + motivo;
      if (importe > 0) {
        CreditoNuevo k;
        k.fecha = op.hoy;
        k.frecuencia = c.cliente.frecuencia;
        k.capital = importe;
        k.entrega.reset();
        // The note marks this credit as an adjustment. clientes_cambiar_condiciones looks for that
        // same text to leave such credits out when it sets the term.
        agregarCredito(c, op, k, std::string(nucleo::NOTA_AJUSTE_DE_SALDO), "ajuste");
        agregarMovimiento(c, op, "Ajuste de saldo", "cargo", importe, detalle, false, false);
        // An increase gives a settled client debt again, so the client returns to Activo with a
        // collection date counted from today. A client in the bureau stays there.
        if (c.cliente.estado == "Liquidado") {
          c.cliente.estado = "Activo";
          c.cliente.ancla = nucleo::siguienteDiaDeCobro(op.hoy, op.negocio.diaCobro);
          c.clienteCambios["ancla_cobro"] = *c.cliente.ancla;
        }
      } else {
        // A decrease stops at what is owed: -500 against a balance of 300 applies 300. With a
        // balance of 0 the result is 0 and the adjustment is refused.
        const Centavos aplicado = std::min(-importe, c.cliente.saldo);
        if (aplicado <= 0) rechazar("El cliente no tiene saldo que disminuir.");
        auto& m = agregarMovimiento(c, op, "Ajuste de saldo", "abono", aplicado, detalle, false, false);
        // No efectos are set here; the flag leaves the split among credits to the replay.
        m.reparteAbono = true;
      }
      auto a = asentar(c, op.negocio, op.hoy);
      if (!a.recalculo.valido) rechazar(a.recalculo.error);
      guardarCuenta(ll.db, c);
      op.auditarCliente("ajuste_saldo", c.cliente.id, antes,
                        Json{{"saldo_actual", dinero(c.cliente.saldo)},
                             {"estado_credito", c.cliente.estado},
                             {"monto", dinero(importe)},
                             {"motivo", detalle}});
      return Json{{"saldo_actual", dinero(c.cliente.saldo)}};
    },
}};

// Changes the frequency, minimum payment and target term of an active client. No movement is
// added, since the debt itself doesn't change.
const nube::RegistroDeProcedimiento rCondiciones{{
    .nombre = "clientes_cambiar_condiciones",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_frecuencia", TipoParametro::texto},
                   {"p_pago_minimo", TipoParametro::numero, false},
                   {"p_plazo", TipoParametro::numero, false}},
    .requisito = nube::Requisito::permiso("condiciones_cambiar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      if (c.cliente.estado != "Activo") rechazar("Solo se cambian las condiciones de un cliente activo.");
      const std::string frecuencia = ll.texto("p_frecuencia");
      if (frecuencia != "Semanal" && frecuencia != "Quincenal" && frecuencia != "Mensual")
        rechazar("Elige la frecuencia de pago.");
      // A missing minimum counts as 0, which is accepted.
      const double minimo = ll.tiene("p_pago_minimo") ? nucleo::numeroDe(ll.p("p_pago_minimo")) : 0;
      if (!std::isfinite(minimo) || minimo < 0) rechazar("Pago mínimo inválido.");
      // A missing term also counts as 0, but that is refused: the term must be a whole number from
      // 1 up, so 1.5 fails too.
      const double plazo = ll.tiene("p_plazo") ? nucleo::numeroDe(ll.p("p_plazo")) : 0;
      if (!std::isfinite(plazo) || plazo < 1 || plazo != std::floor(plazo)) rechazar("El plazo debe ser de al menos 1 periodo.");
      Json antes = antesDe(c);
      antes["frecuencia_pago"] = c.cliente.frecuencia;
      antes["pago_minimo"] = dinero(c.cliente.pagoMinimo);
      // Must run before the new frequency is stored, since it compares with the old one. The next
      // collection date stays fixed and the new frequency counts from it.
      if (frecuencia != c.cliente.frecuencia && c.cliente.proximaFecha) {
        c.cliente.ancla = c.cliente.proximaFecha;
        c.clienteCambios["ancla_cobro"] = *c.cliente.proximaFecha;
      }
      c.cliente.frecuencia = frecuencia;
      c.cliente.pagoMinimo = nucleo::aCentavos(minimo);
      c.clienteCambios["frecuencia_pago"] = frecuencia;
      c.clienteCambios["pago_minimo"] = c.cliente.pagoMinimo;
      asentar(c, op.negocio, op.hoy);
      guardarCuenta(ll.db, c);
      // Runs after guardarCuenta, so the filters on state and balance read the rows as just saved.
      // The IS NULL test is needed because in SQL a comparison with NULL is not true, and credits
      // without notes would otherwise be skipped.
      ll.db.ejecutar("UPDATE disposiciones SET plazo_objetivo_periodos = ? WHERE empresa_id = ? AND cliente_id = ? AND "
                     "estado = 'Activa' AND saldo_pendiente > 0 AND (notas IS NULL OR notas <> ?)",
                     {static_cast<long long>(plazo), op.empresa(), c.cliente.id, nucleo::NOTA_AJUSTE_DE_SALDO});
      op.auditarCliente("cambiar_condiciones", c.cliente.id, antes,
                        Json{{"frecuencia_pago", frecuencia},
                             {"pago_minimo", dinero(c.cliente.pagoMinimo)},
                             {"plazo", static_cast<long long>(plazo)},
                             {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}});
      return Json::object();
    },
}};

// Replaces the active credits that still owe with a single new one whose capital is the whole
// current balance, plus any interest agreed now.
const nube::RegistroDeProcedimiento rRefinanciar{{
    .nombre = "clientes_refinanciar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_pago_minimo", TipoParametro::numero, false},
                   {"p_plazo", TipoParametro::numero, false},
                   {"p_interes_tipo", TipoParametro::texto, false},
                   {"p_interes_valor", TipoParametro::numero, false},
                   {"p_interes_frecuencia", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("refinanciar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      if (c.cliente.estado != "Activo" || c.cliente.saldo <= 0) rechazar("Solo se refinancia un cliente activo con saldo.");
      const double minimo = ll.tiene("p_pago_minimo") ? nucleo::numeroDe(ll.p("p_pago_minimo")) : 0;
      if (!std::isfinite(minimo) || minimo < 0) rechazar("Pago mínimo inválido.");
      std::optional<long long> plazo;
      // A term of 0 means the same as none: plazo stays empty.
      if (ll.tiene("p_plazo")) {
        double p = nucleo::numeroDe(ll.p("p_plazo"));
        if (!std::isfinite(p) || p < 0 || p != std::floor(p)) rechazar("El plazo debe ser un número entero.");
        if (p > 0) plazo = static_cast<long long>(p);
      }
      const double valor = ll.tiene("p_interes_valor") ? nucleo::numeroDe(ll.p("p_interes_valor")) : 0;
      if (!std::isfinite(valor) || valor < 0) rechazar("El interés no puede ser negativo.");
      std::string tipo = ll.texto("p_interes_tipo");
      // A value of 0 turns any type into "Sin interes", and a missing type drops the value, so
      // type and value never contradict each other.
      if (tipo.empty() || valor == 0) tipo = "Sin interes";
      if (tipo != "Sin interes" && tipo != "Monto fijo" && tipo != "Porcentaje unico" && tipo != "Porcentaje periodico")
        rechazar("Elige un tipo de interés válido.");
      std::string frecuencia = ll.texto("p_interes_frecuencia");
      // Here an unknown or missing frequency isn't refused; it falls back to monthly.
      if (frecuencia != "Semanal" && frecuencia != "Quincenal" && frecuencia != "Mensual") frecuencia = "Mensual";
      const Json antes = antesDe(c);
      const Centavos saldo = c.cliente.saldo;
      CreditoNuevo k;
      k.fecha = op.hoy;
      k.frecuencia = c.cliente.frecuencia;
      k.capital = saldo;
      k.pagoMinimo = nucleo::aCentavos(minimo);
      k.interesTipo = tipo;
      // The value goes through aCentavos also when it is a percentage, so totalDe gets both kinds
      // on the same scale.
      k.interesValor = tipo == "Sin interes" ? 0 : nucleo::aCentavos(valor);
      k.interesFrecuencia = frecuencia;
      // Late-fee terms are not parameters of this procedure, so the new credit keeps those the
      // client had.
      k.moraTipo = c.cliente.moraTipo;
      k.moraValor = c.cliente.moraValor;
      k.plazo = plazo;
      k.entrega.reset();
      const Centavos total = totalDe(saldo, k.interesTipo, k.interesValor);
      Reparto efectos = todoACero(c);
      for (const auto& [id, _] : efectos) c.credito(id)->estado = "Refinanciada";
      // The charge is only what the refinancing adds. With a balance of 1,000 and a new total of
      // 1,100 it is 100, because the other 1,000 just moves: efectos empties the old credits and
      // the new one takes over the full total.
      auto& m = agregarMovimiento(c, op, "Refinanciamiento", "cargo", total - saldo, std::string("Consolidacion de deuda"),
                                  false, true);
      m.efectos = efectos;
      agregarCredito(c, op, k, std::string(nucleo::NOTA_REFINANCIAMIENTO), "refinanciamiento");
      tomarCondiciones(c, k);
      asentar(c, op.negocio, op.hoy);
      guardarCuenta(ll.db, c);
      op.auditarCliente("refinanciar", c.cliente.id, antes,
                        Json{{"saldo_actual", dinero(c.cliente.saldo)},
                             {"total", dinero(total)},
                             {"pago_minimo", dinero(k.pagoMinimo)},
                             {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}});
      return Json{{"saldo_actual", dinero(c.cliente.saldo)}, {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}};
    },
}};

// Pauses collections from today through the given date. A pause set earlier is replaced, and the
// audit's antes keeps its end date.
const nube::RegistroDeProcedimiento rPausar{{
    .nombre = "clientes_pausar_cobros",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_hasta", TipoParametro::fecha},
                   {"p_motivo", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("cobros_pausar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      if (c.cliente.estado != "Activo") rechazar("Solo se pausan los cobros de un cliente activo.");
      const std::string hasta = ll.texto("p_hasta");
      // Both dates are text with the year first, so comparing strings compares days. Pausing until
      // today itself is allowed.
      if (hasta < op.hoy) rechazar("La fecha de la pausa debe ser hoy o después.");
      const std::string motivo = recortado(ll, "p_motivo");
      if (motivo.empty()) rechazar("El motivo es obligatorio.");
      Json antes = antesDe(c);
      antes["cobros_pausados_hasta"] = fechaONulo(c.cliente.pausaHasta);
      c.cliente.pausaDesde = op.hoy;
      c.cliente.pausaHasta = hasta;
      c.clienteCambios["cobros_pausados_desde"] = op.hoy;
      c.clienteCambios["cobros_pausados_hasta"] = hasta;
      c.clienteCambios["motivo_pausa"] = motivo;
      // Informative and with amount 0: it leaves a trace in the account's history without touching
      // the balance.
      agregarMovimiento(c, op, "Pausa de cobros", "informativo", 0, "Hasta " + hasta + " · " + motivo, false, false);
      asentar(c, op.negocio, op.hoy);
      guardarCuenta(ll.db, c);
      op.auditarCliente("pausar_cobros", c.cliente.id, antes,
                        Json{{"cobros_pausados_hasta", hasta}, {"motivo", motivo},
                             {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}});
      return Json::object();
    },
}};

// Settles the full balance. Only an already settled client is refused, so one in the bureau can
// settle as well.
const nube::RegistroDeProcedimiento rLiquidar{{
    .nombre = "clientes_liquidar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_cliente", TipoParametro::entero}},
    .requisito = nube::Requisito::permiso("liquidar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      if (c.cliente.estado == "Liquidado") rechazar("El crédito ya está liquidado.");
      const Json antes = antesDe(c);
      const Centavos monto = c.cliente.saldo;
      // With nothing owed, the client is closed without a payment or movement.
      if (monto > 0) {
        agregarPagoLiquidacion(c, op, monto);
        agregarMovimiento(c, op, "Liquidación", "abono", monto, std::nullopt, true, true);
      }
      // Set after agregarPagoLiquidacion, which still has to read whether the client was in the
      // bureau; the replay below then runs with the final state.
      c.cliente.estado = "Liquidado";
      c.cliente.fechaLiquidado = op.hoy;
      asentar(c, op.negocio, op.hoy);
      guardarCuenta(ll.db, c);
      op.auditarCliente("liquidar", c.cliente.id, antes,
                        Json{{"estado_credito", "Liquidado"}, {"saldo_actual", 0}, {"monto", dinero(monto)}});
      return Json{{"monto", dinero(monto)}};
    },
}};

// Settles for less than the balance: the payment is recorded first and the rest is forgiven, so
// payment plus discount always equals the balance.
const nube::RegistroDeProcedimiento rLiquidarDescuento{{
    .nombre = "clientes_liquidar_con_descuento",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_pago", TipoParametro::numero},
                   {"p_motivo", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("liquidar_descuento"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      if (c.cliente.estado == "Liquidado") rechazar("El crédito ya está liquidado.");
      const Centavos saldo = c.cliente.saldo;
      const double v = nucleo::numeroDe(ll.p("p_pago"));
      const Centavos pago = nucleo::aCentavos(v);
      // Both ends are allowed: 0 forgives the whole debt and the full balance leaves no discount.
      // A client who owes nothing is refused.
      if (saldo <= 0 || !std::isfinite(v) || pago < 0 || pago > saldo)
        rechazar("El pago debe estar entre $0 y " + textoDinero(saldo, op.negocio.moneda) + ".");
      const Json antes = antesDe(c);
      const Centavos descuento = saldo - pago;
      std::optional<std::string> motivo;
      if (auto m = recortado(ll, "p_motivo"); !m.empty()) motivo = m;
      if (pago > 0) {
        agregarPagoLiquidacion(c, op, pago);
        // Exactly one movement of the settlement is structural: this one when there is no
        // discount, otherwise the discount below.
        agregarMovimiento(c, op, "Liquidación", "abono", pago, std::nullopt, true, descuento == 0);
      }
      if (descuento > 0) {
        auto& m = agregarMovimiento(c, op, "Descuento por liquidación", "abono", descuento, motivo, false, true);
        // The payment has already been replayed, so this takes only what it left. With a balance
        // of 1,000 and a payment of 700, the credits still owe 300, which is the discount.
        m.efectos = todoACero(c);
      }
      c.cliente.estado = "Liquidado";
      asentar(c, op.negocio, op.hoy);
      // The state is set before the replay so that it runs as settled, and set again afterwards
      // with the next date cleared, so what is saved doesn't depend on what the replay derived.
      c.cliente.estado = "Liquidado";
      c.cliente.fechaLiquidado = op.hoy;
      c.cliente.proximaFecha.reset();
      guardarCuenta(ll.db, c);
      op.auditarCliente("liquidar_descuento", c.cliente.id, antes,
                        Json{{"estado_credito", "Liquidado"}, {"saldo_actual", 0}, {"monto", dinero(pago)},
                             {"total", dinero(descuento)}, {"motivo", motivo ? Json(*motivo) : Json()}});
      return Json{{"descuento", dinero(descuento)}};
    },
}};

// Moves an active client with debt to the bureau. The credits keep their balances, and
// nuevaDisposicion later asks whether that debt is added or forgiven.
const nube::RegistroDeProcedimiento rBuro{{
    .nombre = "clientes_mandar_a_buro",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_cliente", TipoParametro::entero}},
    .requisito = nube::Requisito::permiso("buro_mandar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      if (c.cliente.estado != "Activo") rechazar("Solo se manda a buró un cliente activo.");
      if (c.cliente.saldo <= 0) rechazar("El cliente no tiene saldo; no hay deuda que mandar a buró.");
      const Json antes = antesDe(c);
      const Centavos deuda = c.cliente.saldo;
      // Informative: the amount records the debt sent and doesn't lower it.
      agregarMovimiento(c, op, "Envío a buró", "informativo", deuda, std::nullopt, false, true);
      c.cliente.estado = "Buro";
      c.clienteCambios["monto_buro"] = deuda;
      c.clienteCambios["fecha_buro"] = op.hoy;
      c.clienteCambios["veces_buro"] = c.cliente.vecesBuro + 1;
      asentar(c, op.negocio, op.hoy);
      guardarCuenta(ll.db, c);
      op.auditarCliente("mandar_buro", c.cliente.id, antes,
                        Json{{"estado_credito", "Buro"}, {"saldo_actual", dinero(deuda)}, {"monto", dinero(deuda)}});
      return Json{{"monto_buro", dinero(deuda)}};
    },
}};

// Deletes a client only while nothing has happened beyond the initial loan. The account is loaded
// for the checks and the audit; it is neither replayed nor saved, since its rows are about to go.
const nube::RegistroDeProcedimiento rEliminar{{
    .nombre = "clientes_eliminar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_cliente", TipoParametro::entero}},
    .requisito = nube::Requisito::permiso("cliente_eliminar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      const auto& e = op.empresa();
      const long long id = c.cliente.id;
      // The client must have no payment or miss records, exactly one credit, no movement besides
      // the initial credit and no cash row besides the loan. The checks in memory come first, so
      // the counts run only if those pass.
      bool conMovimientos = !c.registros.empty() || c.creditos.size() != 1 ||
                            ll.db.valor("SELECT COUNT(*) FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ? "
                                        "AND tipo <> 'Crédito inicial'",
                                        {e, id}).get<long long>() > 0 ||
                            ll.db.valor("SELECT COUNT(*) FROM caja_movimientos WHERE empresa_id = ? AND cliente_id = ? AND "
                                        "tipo <> 'Préstamo'",
                                        {e, id}).get<long long>() > 0;
      // The gestiones table may not exist in a given database, and querying a missing table is an
      // error in SQLite, so its presence is checked first.
      if (!conMovimientos &&
          ll.db.valor("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'gestiones'").get<long long>() > 0)
        conMovimientos = ll.db.valor("SELECT COUNT(*) FROM gestiones WHERE empresa_id = ? AND cliente_id = ?", {e, id})
                             .get<long long>() > 0;
      if (conMovimientos)
        rechazar("No se puede eliminar: el cliente ya tiene pagos, faltas u operaciones registradas. Si ya no trabajará "
                 "con él, liquídalo o mándalo a buró.");
      // Read before the deletes: the name goes to the audit row and the photo references to the
      // answer, and neither could be read afterwards.
      auto fila = ll.db.una("SELECT nombre, ine_frente, ine_reverso, aval_ine_frente, aval_ine_reverso FROM clientes "
                            "WHERE empresa_id = ? AND id = ?",
                            {e, id});
      Json fotos = Json::array();
      for (const char* col : {"ine_frente", "ine_reverso", "aval_ine_frente", "aval_ine_reverso"})
        if (auto f = fila->textoOpcional(col); f && !f->empty()) fotos.push_back(*f);
      // Cash rows that already belong to a cut are kept and marked as annulled, so the cut doesn't
      // lose rows. Those not yet in a cut are simply deleted below.
      ll.db.ejecutar("UPDATE caja_movimientos SET anulado = 1, anulado_en = ?, anulado_por = ?, motivo_anulacion = "
                     "'Cliente eliminado' WHERE empresa_id = ? AND cliente_id = ? AND corte_id IS NOT NULL",
                     {ll.instante, op.usuario, e, id});
      ll.db.ejecutar("DELETE FROM caja_movimientos WHERE empresa_id = ? AND cliente_id = ? AND corte_id IS NULL", {e, id});
      ll.db.ejecutar("DELETE FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ?", {e, id});
      ll.db.ejecutar("DELETE FROM disposiciones WHERE empresa_id = ? AND cliente_id = ?", {e, id});
      ll.db.ejecutar("DELETE FROM clientes WHERE empresa_id = ? AND id = ?", {e, id});
      op.auditarCliente("eliminar", id, Json{{"nombre", fila->texto("nombre")}, {"estado_credito", c.cliente.estado},
                                             {"saldo_actual", dinero(c.cliente.saldo)}},
                        nullptr);
      return Json{{"fotos", fotos}};
    },
}};

// Cancels one credit and leaves the others alone. What it still owes is written off, what was paid
// on it can be refunded, and what the client hands back can be entered in the cash box.
const nube::RegistroDeProcedimiento rCancelar{{
    .nombre = "clientes_cancelar_credito",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_disposicion", TipoParametro::entero},
                   {"p_motivo", TipoParametro::texto, false},
                   {"p_devolver_pagado", TipoParametro::booleano, false},
                   {"p_devolucion_forma", TipoParametro::texto, false},
                   {"p_regresa", TipoParametro::json, false}},
    .requisito = nube::Requisito::permiso("credito_cancelar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      const std::string motivo = recortado(ll, "p_motivo");
      if (motivo.empty()) rechazar("Escribe el motivo (por ejemplo: \"Devolvió el producto\").");
      if (c.cliente.estado != "Activo") rechazar("Solo se cancelan créditos de un cliente activo.");
      const long long id = ll.entero("p_disposicion");
      CreditoLibro* cr = c.credito(id);
      // The account only holds this client's credits, so a second lookup in the whole business
      // tells a credit of another client from one that no longer exists.
      if (!cr) {
        if (ll.db.valor("SELECT COUNT(*) FROM disposiciones WHERE empresa_id = ? AND id = ?", {op.empresa(), id})
                .get<long long>() > 0)
          rechazar("Ese crédito es de otro cliente.");
        rechazar("Ese crédito ya no existe.");
      }
      if (cr->estado != "Activa") rechazar("Ese crédito ya no está activo.");
      const Centavos capital =
          ll.db.valor("SELECT capital FROM disposiciones WHERE empresa_id = ? AND id = ?", {op.empresa(), id}).get<long long>();
      // A payment may be split among credits, so only the part assigned to this one counts: 500
      // split as 300 here and 200 elsewhere adds 300. Annulled records add nothing.
      Centavos pagado = 0;
      for (const auto& r : c.registros)
        if (!r.anulado)
          for (const auto& [disp, monto] : r.asignaciones)
            if (disp == id) pagado += monto;
      const Json& regresa = ll.p("p_regresa");
      std::optional<std::pair<std::string, Centavos>> devuelto;
      // Null means that nothing came back. Anything else must be an object with a known form and
      // an amount above zero, so a value that isn't an object is refused as well.
      if (!regresa.is_null()) {
        const std::string forma = regresa.is_object() ? regresa.value("forma", "") : "";
        const double v = regresa.is_object() && regresa.contains("monto") ? nucleo::numeroDe(regresa["monto"]) : 0;
        if ((forma != "Efectivo" && forma != "Transferencia" && forma != "Mercancía") || !std::isfinite(v) || v <= 0)
          rechazar("Escribe cuánto regresó el cliente, o elige \"Nada\".");
        // The limit is the capital without interest; giving back exactly the capital is accepted.
        if (nucleo::aCentavos(v) > capital)
          rechazar("Lo que regresó no puede superar el capital del crédito (" + textoDinero(capital, op.negocio.moneda) + ").");
        devuelto = std::pair{forma, nucleo::aCentavos(v)};
      }
      // A missing flag compares as false, and with nothing paid there is nothing to refund, so no
      // row of amount 0 is written.
      const bool devolver = ll.p("p_devolver_pagado") == true && pagado > 0;
      std::string formaDevolucion = ll.texto("p_devolucion_forma");
      if (devolver && formaDevolucion != "Efectivo" && formaDevolucion != "Transferencia") formaDevolucion = "Efectivo";
      const Json antes = antesDe(c);
      // Copied before the movement and the replay, because the audit still needs the written-off
      // amount once the credit owes nothing.
      const Centavos pendiente = cr->saldo;
      cr->estado = "Cancelada";
      auto& m = agregarMovimiento(c, op, "Cancelación de crédito", "abono", pendiente, motivo, false, true,
                                  Json{{"disposicion_id", id}});
      // The effect names this credit alone, so the write-off isn't spread over the client's other
      // credits.
      m.efectos = {{id, -pendiente}};
      if (devolver) {
        // The refund leaves the cash box, but in the account it is only informative: the debt was
        // already cleared by the cancellation movement.
        agregarCaja(op, "Devolución de pagos", "salida", formaDevolucion, pagado, c.cliente.id, motivo, id);
        agregarMovimiento(c, op, "Devolución al cliente", "informativo", pagado, motivo, true, false,
                          Json{{"disposicion_id", id}});
      }
      if (devuelto)
        agregarCaja(op, "Devolución del cliente", "entrada", devuelto->first, devuelto->second, c.cliente.id, motivo, id);
      asentar(c, op.negocio, op.hoy);
      guardarCuenta(ll.db, c);
      // These columns are not part of the account in memory, so they are written directly after
      // guardarCuenta, in the same transaction.
      ll.db.ejecutar("UPDATE disposiciones SET motivo_cancelacion = ?, cancelada_por = ?, cancelada_en = ? WHERE "
                     "empresa_id = ? AND id = ?",
                     {motivo, op.usuario, ll.instante, op.empresa(), id});
      op.auditarCliente("cancelar_credito", c.cliente.id, antes,
                        Json{{"saldo_actual", dinero(c.cliente.saldo)}, {"estado_credito", c.cliente.estado},
                             {"monto", dinero(pendiente)}, {"motivo", motivo}},
                        Json{{"disposicion_id", id}, {"devuelto", devolver ? dinero(pagado) : Json(0)}});
      // The client may still owe on other credits, so sin_deuda looks at the whole balance after
      // the replay.
      return Json{{"sin_deuda", c.cliente.saldo == 0}, {"saldo_actual", dinero(c.cliente.saldo)}};
    },
}};

}  // namespace
}  // namespace libro
