// Registration of a client with its first credit (and optionally the money it left), the
// edit of a client's personal data, and new credits for an existing client.
#include "calendario/fechas.hpp"
#include "clientes/formulario.hpp"
#include "comun/texto.hpp"
#include "libro/dinero.hpp"
#include "libro/filas.hpp"

namespace clientes {
namespace {

using namespace libro;

using nube::Parametro;
using nube::TipoParametro;

// Reads and checks the client data, the credit and the optional payment before it takes an id or
// writes anything, then inserts the client row and hands the id to operarCuenta. Its cambiar step
// puts the credit, its charge and the payment in the account, and its asentado step reads the
// resulting balance and next date for the answer. Both registrations below run this function;
// conAbono decides whether p_abono is read at all.
Json crear(nube::Llamada& ll, bool conAbono) {
  Operacion op(ll);
  Json datos = leerDatos(ll.p("p_datos"), ll.db, op.empresa());
  // p_clasificacion is a fallback, used when the data came out with a null classification. It is
  // put into a copy of p_datos and read again through leerDatos, so it passes the same reading as
  // an id sent inside the data.
  if (ll.tiene("p_clasificacion") && datos["clasificacion_id"].is_null()) {
    Json d = ll.p("p_datos");
    d["clasificacion_id"] = ll.p("p_clasificacion");
    datos = leerDatos(d, ll.db, op.empresa());
  }
  CreditoNuevo k = leerCreditoNuevo(ll.p("p_credito"), op.hoy);
  // Counted from the credit's date, not from today, so a credit typed with an earlier date can
  // have a first collection already in the past.
  const std::string primerCobro = nucleo::siguienteDiaDeCobro(k.fecha, op.negocio.diaCobro);
  const Centavos total = totalDe(k.capital, k.interesTipo, k.interesValor);
  std::optional<AbonoEntrega> abono;
  if (conAbono) {
    // The procedure itself asks for clientes_editar; taking money needs this second permission, so
    // a user without it can still register the client with no payment.
    if (!op.puede("cobranza_registrar")) rechazar("Necesitas permiso para registrar pagos.");
    // A first collection that falls today is still accepted; an earlier one is refused before
    // anything is stored.
    if (primerCobro < op.hoy)
      rechazar("El primer cobro ya pasó. Da de alta sin abono inicial y registra ese pago desde Cobranza con su fecha real.");
    // The limit is the total with interest, not the capital, so the payment may settle the whole
    // credit on the first day.
    abono = leerAbono(ll.p("p_abono"), op, total, "El abono debe ser mayor que cero y no superar el total del crédito.");
  }
  const long long id = op.nuevoId("clientes");
  Json fila = datos;
  fila["empresa_id"] = op.empresa();
  fila["id"] = id;
  fila["version"] = 1;
  fila["estado_credito"] = nucleo::ESTADO_ACTIVO;
  fila["fecha_inicio_credito"] = k.fecha;
  // Both amounts hold the capital without interest. The interest reaches the balance through the
  // charge for the total, added in the cambiar step.
  fila["capital_inicial"] = k.capital;
  fila["monto_inicial"] = k.capital;
  fila["ancla_cobro"] = primerCobro;
  fila["origen"] = "alta";
  fila["creado_en"] = ll.instante;
  fila["creado_por"] = op.usuario;
  fila["actualizado_en"] = ll.instante;
  // The row goes in before operarCuenta, which receives just the id of the client to work on.
  insertarDeclaradas(ll.db, tablaClientes(), fila);

  return operarCuenta(op, id, {
      .accion = "crear",
      .cambiar = [&](Cuenta& c, Json& antes) {
        // A new client has no earlier state to show in the audit.
        antes = nullptr;
        tomarCondiciones(c, k);
        c.cliente.ancla = primerCobro;
        // A credit typed with an earlier date starts the ledger on that date, so the collections
        // between then and today can still be captured as earlier payments.
        auto& credito = agregarCredito(c, op, k, std::nullopt, "alta");
        credito.fechaOrden = k.fecha;
        // The id is copied out here, and the steps below use the copy instead of the reference
        // into the account.
        const long long creditoId = credito.id;
        // The charge takes the credit's date too, so both stand on the same day of the ledger.
        agregarMovimiento(c, op, "Crédito inicial", "cargo", total, std::string("Alta del cliente"), false, true, creditoId)
            .fecha = k.fecha;
        // The first collection date is passed along when the payment is meant to fill it;
        // otherwise the payment is recorded without covering a collection.
        if (abono)
          agregarAbonoEntrega(c, op, creditoId, *abono, abono->cubrePrimerCobro ? std::optional(primerCobro) : std::nullopt);
      },
      .asentado = [&](Cuenta& c) -> Asentado {
        // The next date and the balance are read from the account after the change, not worked out
        // again here.
        Json r{{"cliente_id", id}, {"total", dinero(total)}, {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}};
        if (abono) {
          r["abono_inicial"] = Json{{"monto", dinero(abono->monto)}, {"forma_pago", abono->forma}};
          r["saldo_actual"] = dinero(c.cliente.saldo);
        }
        return {.respuesta = r,
                .despues = Json{{"nombre", datos["nombre"]},
                                {"saldo_actual", dinero(c.cliente.saldo)},
                                {"total", dinero(total)},
                                {"frecuencia_pago", k.frecuencia},
                                {"pago_minimo", dinero(k.pagoMinimo)},
                                {"proxima_fecha", fechaONulo(c.cliente.proximaFecha)}}};
      },
  });
}

// Keep this above the two registrations: they copy it while the file's globals are being built,
// which happens from top to bottom.
const std::vector<Parametro> PARAMETROS_ALTA = {{"p_empresa", TipoParametro::uuid},
                                                {"p_datos", TipoParametro::objeto},
                                                {"p_credito", TipoParametro::objeto},
                                                {"p_clasificacion", TipoParametro::entero, false}};

const nube::RegistroDeProcedimiento rCrear{{
    .nombre = "clientes_crear",
    .parametros = PARAMETROS_ALTA,
    .requisito = nube::Requisito::permiso("clientes_editar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) { return crear(ll, false); },
}};

const nube::RegistroDeProcedimiento rCrearConAbono{{
    .nombre = "clientes_crear_con_abono",
    .parametros = [] {
      // Works on a copy, so the shared list that rCrear uses does not gain p_abono. The added
      // parameter is not marked optional.
      auto p = PARAMETROS_ALTA;
      p.push_back({"p_abono", TipoParametro::objeto});
      return p;
    }(),
    .requisito = nube::Requisito::permiso("clientes_editar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) { return crear(ll, true); },
}};

// Photo paths must stay under the client's own folder of the business.
Json rutaDeFoto(const Json& d, const char* c, const std::string& prefijo) {
  auto it = d.find(c);
  // A missing, empty or non-text path answers null instead of being rejected, so an edit that
  // omits a stored photo counts as a change to null.
  if (it == d.end() || !it->is_string() || it->get<std::string>().empty()) return nullptr;
  const std::string ruta = it->get<std::string>();
  // The prefix must match from the first character, and its final slash matters: for client 7,
  // "E/clientes/7/a.jpg" passes while "E/clientes/70/a.jpg" does not. The check for ".." stops
  // "E/clientes/7/../8/a.jpg", which has the right prefix but leaves the folder.
  if (ruta.rfind(prefijo, 0) != 0 || ruta.find("..") != std::string::npos) rechazar("Esa foto no pertenece a este cliente.");
  return ruta;
}

const nube::RegistroDeProcedimiento rActualizar{{
    .nombre = "clientes_actualizar_datos",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_version", TipoParametro::json},
                   {"p_datos", TipoParametro::objeto}},
    .requisito = nube::Requisito::permiso("clientes_editar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const std::string empresa = ll.empresa();
      const long long cliente = ll.entero("p_cliente");
      auto f = ll.db.una("SELECT * FROM clientes WHERE empresa_id = ? AND id = ?", {empresa, cliente});
      if (!f) rechazar("El cliente ya no existe.");
      // The caller sends the version it opened, and each save raises it by one. If two users open
      // version 4, the first save leaves 5 and the second, still sending 4, is refused instead of
      // overwriting the first.
      if (static_cast<long long>(nucleo::numeroDe(ll.p("p_version"))) != f->entero("version"))
        rechazar("Otro usuario cambió los datos de este cliente. Cierra y vuelve a abrir su expediente para ver los cambios.");
      const Json& d = ll.p("p_datos");
      Json datos = leerDatos(d, ll.db, empresa);
      const std::string prefijo = empresa + "/clientes/" + std::to_string(cliente) + "/";
      for (const char* c : {"ine_frente", "ine_reverso"}) datos[c] = rutaDeFoto(d, c, prefijo);
      // Without a guarantor both of its photos become null, whatever paths were sent.
      for (const char* c : {"aval_ine_frente", "aval_ine_reverso"})
        datos[c] = datos["tiene_aval"] == true ? rutaDeFoto(d, c, prefijo) : Json();
      // The status and balance go into the audit even though this edit does not change them; the
      // fields added in the loop are just those that differ.
      Json antes = Json{{"estado_credito", f->texto("estado_credito")},
                        {"saldo_actual", nucleo::deCentavos(f->entero("saldo_actual"))}};
      Json despues = Json::object();
      for (auto it = datos.begin(); it != datos.end(); ++it) {
        Json previo = (*f)[it.key()];
        // The stored flag can come back as a number while the new value is a boolean. JSON holds 1
        // and true to be different, so without this an untouched flag would be audited as a
        // change.
        if (it.key() == "tiene_aval") previo = previo.is_number() ? Json(previo.get<long long>() != 0) : previo;
        if (previo != it.value()) {
          antes[it.key()] = previo;
          despues[it.key()] = it.value();
        }
      }
      // Set after the comparison, so the new timestamp is not listed among the edited fields.
      datos["actualizado_en"] = ll.instante;
      actualizarDeclaradas(ll.db, tablaClientes(), datos, empresa, cliente, "version = version + 1");
      nube::EntradaDeAuditoria e{"cliente", cliente, "editar_datos", cliente, antes, despues};
      ll.auditar(e);
      return Json::object();
    },
}};

}  // namespace
}  // namespace clientes
