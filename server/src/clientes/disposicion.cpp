// A new credit for an existing client: another credit of the same cycle, or a new cycle
// (a settled client, or a client in the bureau reactivated adding or forgiving its debt).
#include "calendario/fechas.hpp"
#include "clientes/formulario.hpp"
#include "comun/texto.hpp"
#include "libro/dinero.hpp"

namespace clientes {
namespace {

using namespace libro;
using nube::Parametro;
using nube::TipoParametro;

// Loads the account first, because its status and balance decide the permission, whether a new
// cycle starts and whether the bureau debt needs an answer. That same account then goes to
// operarCuenta, which forgives the old debt if asked, adds the credit and its charge, sets the
// client's terms and last of all enters the delivery payment. Both registrations below share it
// and differ in conAbono.
Json nuevaDisposicion(nube::Llamada& ll, bool conAbono) {
  Operacion op(ll);
  Cuenta c = op.cuenta();
  const auto estadoAntes = c.cliente.estado;
  ll.exigirPermiso(estadoAntes == nucleo::ESTADO_ACTIVO ? "disposicion_nueva" : "reactivar");
  CreditoNuevo k = leerCreditoNuevo(ll.p("p_credito"), op.hoy);
  // A balance of one cent or less counts as settled: an active client owing 0.01 starts a new
  // cycle, one owing 0.02 gets another credit in the same cycle. A client who is not active starts
  // a new one whatever the balance.
  const bool nuevoCiclo = estadoAntes != nucleo::ESTADO_ACTIVO || c.cliente.saldo <= 1;
  const std::string deuda = ll.texto("p_deuda_buro");
  // The choice is demanded just when there is bureau debt to decide on; in other cases
  // p_deuda_buro may be blank.
  if (estadoAntes == nucleo::ESTADO_BURO && c.cliente.saldo > 0 && deuda != "sumar" && deuda != "condonar")
    rechazar("Elige si la deuda de buró se suma o se condona.");
  const Centavos total = totalDe(k.capital, k.interesTipo, k.interesValor);
  std::optional<AbonoEntrega> abono;
  if (conAbono)
    abono = leerAbono(ll.p("p_abono"), op, total, "El abono debe ser mayor que cero y no superar el total del crédito nuevo.");
  return operarCuenta(op, c, {
      .accion = estadoAntes == nucleo::ESTADO_BURO ? "reactivar" : "nueva_disposicion",
      .cambiar = [&](Cuenta& c, Json&) {
        const std::string primerCobro = nucleo::siguienteDiaDeCobro(k.fecha, op.negocio.diaCobro);
        // The collection date the delivery payment may fill.
        const std::optional<std::string> cubrible = nuevoCiclo ? std::optional(primerCobro) : c.cliente.proximaFecha;
        if (estadoAntes == nucleo::ESTADO_BURO && c.cliente.saldo > 0 && deuda == "condonar") {
          auto& m = agregarMovimiento(c, op, "Condonación de deuda de buró", "abono", c.cliente.saldo,
                                      std::string("Deuda de buró condonada al reactivar"), false, true);
          m.efectos = c.todoACero();
        }
        std::optional<std::string> notas;
        if (auto n = nucleo::recortar(ll.texto("p_notas")); !n.empty()) notas = n;
        // Kept because the comparison further down needs the frequency from before the new
        // credit's terms are taken.
        const std::string frecuenciaAntes = c.cliente.frecuencia;
        // The credit is marked as a reactivation only when the client comes from the bureau; a
        // settled client's new cycle is marked like any other new credit.
        auto& credito = agregarCredito(c, op, k, notas,
                                       nuevoCiclo ? (estadoAntes == nucleo::ESTADO_BURO ? "reactivacion" : "disposicion") : "disposicion");
        const long long creditoId = credito.id;
        if (nuevoCiclo) {
          // A new cycle starts on its credit's date, but never before what the account already holds.
          std::string lugar = k.fecha;
          // The credit just added is skipped, so its own order date cannot push its place forward.
          for (const auto& cr : c.creditos)
            if (cr.id != creditoId) lugar = std::max(lugar, cr.fechaOrden);
          for (const auto& r : c.registros) lugar = std::max(lugar, r.fechaOrden);
          // Ends with the latest date of all. A credit dated the 3rd, in an account whose last
          // record is from the 10th, takes its place on the 10th.
          for (const auto& mv : c.movimientos) lugar = std::max(lugar, mv.fecha);
          c.credito(creditoId)->fechaOrden = lugar;
          auto& m = agregarMovimiento(c, op, "Crédito inicial", "cargo", total, std::string("Nuevo crédito"), false, true,
                                      creditoId);
          m.fecha = lugar;
          m.reiniciaIntereses = true;  // older credits carried from the bureau charge from today on
          c.cliente.estado = nucleo::ESTADO_ACTIVO;
          // The start and the anchor keep the credit's own date and its first collection, even
          // when its place in the ledger was moved later.
          c.cliente.inicioCredito = k.fecha;
          c.cliente.ancla = primerCobro;
          // A pause from the earlier cycle must not carry over into the new one.
          c.cliente.pausaDesde.reset();
          c.cliente.pausaHasta.reset();
          c.cliente.motivoPausa.reset();
        } else {
          agregarMovimiento(c, op, "Nueva disposición", "cargo", total, notas.value_or("Nuevo crédito"), false, false,
                            creditoId);
          // Within the same cycle the pending date is kept as the new anchor, so a change of
          // frequency counts from the collection already expected.
          if (k.frecuencia != frecuenciaAntes && c.cliente.proximaFecha) c.cliente.ancla = c.cliente.proximaFecha;
        }
        tomarCondiciones(c, k);
        if (abono) {
          // The payment fills the collection date only if the user asked for it, the date exists,
          // is not past and has no record yet. Otherwise the payment is still entered, but covers
          // no collection.
          const bool puedeCubrir = abono->cubrePrimerCobro && cubrible && *cubrible >= op.hoy && !c.registroEn(*cubrible);
          agregarAbonoEntrega(c, op, creditoId, *abono, puedeCubrir ? cubrible : std::nullopt);
        }
      },
      .asentado = [&](Cuenta& c) -> Asentado {
        Json r{{"total", dinero(total)}, {"saldo_actual", dinero(c.cliente.saldo)}};
        if (abono) r["abono_inicial"] = Json{{"monto", dinero(abono->monto)}, {"forma_pago", abono->forma}};
        return {.respuesta = r,
                .despues = Json{{"estado_credito", c.cliente.estado},
                                {"saldo_actual", dinero(c.cliente.saldo)},
                                {"total", dinero(total)},
                                {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}},
                .detalle = Json{{"deuda_buro", deuda.empty() ? Json() : Json(deuda)}}};
      },
  });
}

const std::vector<Parametro> PARAMETROS_DISPOSICION = {{"p_empresa", TipoParametro::uuid},
                                                       {"p_cliente", TipoParametro::entero},
                                                       {"p_credito", TipoParametro::objeto},
                                                       {"p_notas", TipoParametro::texto, false},
                                                       {"p_deuda_buro", TipoParametro::texto, false}};

// Membership is enough at this point because the real permission depends on the client's status,
// which is known once the account is loaded.
const nube::RegistroDeProcedimiento rDisposicion{{
    .nombre = "clientes_nueva_disposicion",
    .parametros = PARAMETROS_DISPOSICION,
    .requisito = nube::Requisito::miembro(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) { return nuevaDisposicion(ll, false); },
}};

const nube::RegistroDeProcedimiento rDisposicionConAbono{{
    .nombre = "clientes_disposicion_con_abono",
    .parametros = [] {
      // Extends a copy, leaving the shared list without p_abono for the other registration.
      auto p = PARAMETROS_DISPOSICION;
      p.push_back({"p_abono", TipoParametro::objeto});
      return p;
    }(),
    .requisito = nube::Requisito::miembro(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) { return nuevaDisposicion(ll, true); },
}};

}  // namespace
}  // namespace clientes
