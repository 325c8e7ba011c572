// Registration of a client with its first credit (and optionally the money it left), the
// edit of a client's personal data, and new credits for an existing client.
#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "libro/creditos.hpp"
#include "libro/dinero.hpp"

namespace libro {
namespace {

using nube::Parametro;
using nube::TipoParametro;

// A missing field, a value that is not text and a blank string all become null, so "  " is stored
// as null and not as an empty string.
Json textoONulo(const Json& j, const char* c) {
  auto it = j.find(c);
  if (it == j.end() || !it->is_string()) return nullptr;
  std::string t = nucleo::recortar(it->get<std::string>());
  return t.empty() ? Json(nullptr) : Json(t);
}

// The personal data of a client as the form sends them, checked and trimmed.
Json leerDatos(const Json& d, nube::datos::Conexion& db, const std::string& empresa) {
  if (!d.is_object()) rechazar("El nombre no puede estar vacío.");
  Json r = Json::object();
  Json nombre = textoONulo(d, "nombre");
  if (nombre.is_null()) rechazar("El nombre no puede estar vacío.");
  r["nombre"] = nombre;
  for (const char* c : {"telefono", "direccion", "notas", "referencia_nombre", "referencia_telefono", "referencia_nota"})
    r[c] = textoONulo(d, c);
  // The flag rules the three fields below: when it is off they become null even if the form still
  // sent them, and when it is on the name is required.
  const bool aval = d.value("tiene_aval", false) == true;
  r["tiene_aval"] = aval;
  for (const char* c : {"aval_nombre", "aval_telefono", "aval_direccion"}) r[c] = aval ? textoONulo(d, c) : Json();
  if (aval && r["aval_nombre"].is_null()) rechazar("Escribe el nombre del aval.");
  Json clasificacion = d.contains("clasificacion_id") ? d["clasificacion_id"] : Json();
  if (!clasificacion.is_null()) {
    long long id = static_cast<long long>(nucleo::numeroDe(clasificacion));
    // Looked up within the business, so the id of another business's classification is refused
    // too.
    if (db.valor("SELECT COUNT(*) FROM clasificaciones WHERE empresa_id = ? AND id = ?", {empresa, id}).get<long long>() == 0)
      rechazar("Esa clasificación ya no existe.");
    r["clasificacion_id"] = id;
  } else {
    // Written as an explicit null so that an edit clears the column.
    r["clasificacion_id"] = nullptr;
  }
  return r;
}

// Shared by both registration procedures; `conAbono` adds the delivery payment. The input is read
// and checked before the client's id is taken, then the client row is inserted, and the ledger
// entries are built on its account and saved together.
Json crear(nube::Llamada& ll, bool conAbono) {
  Operacion op(ll);
  Json datos = leerDatos(ll.p("p_datos"), ll.db, op.empresa());
  // The separate parameter counts only when the form's data has no classification. It is put into
  // a copy and read again so that it goes through the same existence check.
  if (ll.tiene("p_clasificacion") && datos["clasificacion_id"].is_null()) {
    Json d = ll.p("p_datos");
    d["clasificacion_id"] = ll.p("p_clasificacion");
    datos = leerDatos(d, ll.db, op.empresa());
  }
  CreditoNuevo k = leerCreditoNuevo(ll.p("p_credito"), op.hoy);
  const std::string primerCobro = nucleo::siguienteDiaDeCobro(k.fecha, op.negocio.diaCobro);
  const Centavos total = totalDe(k.capital, k.interesTipo, k.interesValor);
  std::optional<AbonoEntrega> abono;
  if (conAbono) {
    // The procedure itself asks only for the right to edit clients, so taking money is checked
    // here.
    if (!op.puede("cobranza_registrar")) rechazar("Necesitas permiso para registrar pagos.");
    // A first collection falling today is still accepted; only an earlier one is refused.
    if (primerCobro < op.hoy)
      rechazar("El primer cobro ya pasó. Da de alta sin abono inicial y registra ese pago desde Cobranza con su fecha real.");
    // The credit's total, interest included, is passed as the ceiling for the payment.
    abono = leerAbono(ll.p("p_abono"), op, total, "El abono debe ser mayor que cero y no superar el total del crédito.");
  }
  const long long id = op.nuevoId("clientes");
  Json fila = datos;
  fila["empresa_id"] = op.empresa();
  fila["id"] = id;
  fila["version"] = 1;
  fila["estado_credito"] = "Activo";
  fila["fecha_inicio_credito"] = k.fecha;
  // Both initial amounts hold the capital without interest; the total with interest enters the
  // ledger as the charge below.
  fila["capital_inicial"] = k.capital;
  fila["monto_inicial"] = k.capital;
  fila["ancla_cobro"] = primerCobro;
  fila["origen"] = "alta";
  fila["creado_en"] = ll.instante;
  fila["creado_por"] = op.usuario;
  fila["actualizado_en"] = ll.instante;
  // Columns, marks and values grow in the same pass, so the nth value meets the nth column. The
  // keys go into the SQL text as they are, so `fila` must hold only names written in this code;
  // `leerDatos` picks fixed fields and does not copy the form's own keys.
  std::string columnas, marcas;
  nube::datos::Parametros valores;
  for (auto it = fila.begin(); it != fila.end(); ++it) {
    columnas += (columnas.empty() ? "" : ", ") + it.key();
    marcas += marcas.empty() ? "?" : ", ?";
    valores.push_back(it.value());
  }
  ll.db.ejecutar("INSERT INTO clientes (" + columnas + ") VALUES (" + marcas + ")", valores);

  // The account is opened by id, so the client row has to be inserted first.
  Cuenta c = op.cuenta(id);
  tomarCondiciones(c, k);
  c.cliente.ancla = primerCobro;
  // A credit typed with an earlier date starts the ledger on that date, so the collections
  // between then and today can still be captured as earlier payments.
  auto& credito = agregarCredito(c, op, k, std::nullopt, "alta");
  credito.fechaOrden = k.fecha;
  // Copied now, because the calls below add to the same account and should not depend on the
  // reference staying valid.
  const long long creditoId = credito.id;
  // The charge is for the whole total and is dated on the credit's day, not on the day of capture,
  // to agree with the order date set above.
  agregarMovimiento(c, op, "Crédito inicial", "cargo", total, std::string("Alta del cliente"), false, true,
                    Json{{"disposicion_id", creditoId}})
      .fecha = k.fecha;
  // Tied to the first collection date only when the payment covers it; otherwise no date is
  // passed.
  if (abono) agregarAbonoEntrega(c, op, creditoId, *abono, abono->cubrePrimerCobro ? std::optional(primerCobro) : std::nullopt);
  // Runs once the charge and any payment are in the account and before it is saved. The balance
  // and next date used in the audit entry and the reply are read after it.
  asentar(c, op.negocio, op.hoy);
  guardarCuenta(ll.db, c);
  op.auditarCliente("crear", id, nullptr,
                    Json{{"nombre", datos["nombre"]},
                         {"saldo_actual", dinero(c.cliente.saldo)},
                         {"total", dinero(total)},
                         {"frecuencia_pago", k.frecuencia},
                         {"pago_minimo", dinero(k.pagoMinimo)},
                         {"proxima_fecha", c.cliente.proximaFecha ? Json(*c.cliente.proximaFecha) : Json()}});
  Json r{{"cliente_id", id},
         {"total", dinero(total)},
         {"proxima_fecha", c.cliente.proximaFecha ? Json(*c.cliente.proximaFecha) : Json()}};
  // The payment and the resulting balance are added to the reply only when money was taken at
  // registration.
  if (abono) {
    r["abono_inicial"] = Json{{"monto", dinero(abono->monto)}, {"forma_pago", abono->forma}};
    r["saldo_actual"] = dinero(c.cliente.saldo);
  }
  return r;
}

// Must stay above the two registrations: globals of one source file are initialized in the order
// they are written, and both copy this list.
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

// The parameter list is a copy of the shared one plus the payment, made by a lambda called on the
// spot, so `clientes_crear` does not gain `p_abono`.
const nube::RegistroDeProcedimiento rCrearConAbono{{
    .nombre = "clientes_crear_con_abono",
    .parametros = [] {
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
  // A missing or empty path gives null, which removes the photo from the client when the edit is
  // saved.
  auto it = d.find(c);
  if (it == d.end() || !it->is_string() || it->get<std::string>().empty()) return nullptr;
  const std::string ruta = it->get<std::string>();
  // The path must begin with the prefix, whose final slash keeps client 7 apart from client 70.
  // The ".." test refuses a path such as "E/clientes/7/../8/a.jpg", which passes the first test
  // but leads to another folder.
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
      // The form sends back the version it was opened with. If two users open version 3, the first
      // save makes it 4 and the second is refused instead of overwriting the first.
      if (static_cast<long long>(nucleo::numeroDe(ll.p("p_version"))) != f->entero("version"))
        rechazar("Otro usuario cambió los datos de este cliente. Cierra y vuelve a abrir su expediente para ver los cambios.");
      const Json& d = ll.p("p_datos");
      Json datos = leerDatos(d, ll.db, empresa);
      const std::string prefijo = empresa + "/clientes/" + std::to_string(cliente) + "/";
      for (const char* c : {"ine_frente", "ine_reverso"}) datos[c] = rutaDeFoto(d, c, prefijo);
      // Without an aval its photos are set to null, like its other fields.
      for (const char* c : {"aval_ine_frente", "aval_ine_reverso"})
        datos[c] = datos["tiene_aval"] == true ? rutaDeFoto(d, c, prefijo) : Json();
      // State and balance go into the audit entry even though this edit does not touch them;
      // `despues` holds changed fields only.
      Json antes = Json{{"estado_credito", f->texto("estado_credito")},
                        {"saldo_actual", nucleo::deCentavos(f->entero("saldo_actual"))}};
      Json despues = Json::object();
      std::string asignaciones;
      nube::datos::Parametros valores;
      for (auto it = datos.begin(); it != datos.end(); ++it) {
        Json previo = (*f)[it.key()];
        // The column may come back as a number while the form has a boolean. JSON 1 and true are
        // not equal, so without this step an untouched flag would be logged as a change.
        if (it.key() == "tiene_aval") previo = previo.is_number() ? Json(previo.get<long long>() != 0) : previo;
        if (previo != it.value()) {
          antes[it.key()] = previo;
          despues[it.key()] = it.value();
        }
        // Every field is written, changed or not, so the caller has to send the full form: one
        // left out is saved as null.
        asignaciones += (asignaciones.empty() ? "" : ", ") + it.key() + " = ?";
        valores.push_back(it.value());
      }
      // These three follow the field values because their marks come last in the statement:
      // instant, business, client.
      valores.push_back(ll.instante);
      valores.push_back(empresa);
      valores.push_back(cliente);
      // The version goes up on every save, even one that changes no field, so other forms opened
      // earlier must be reloaded.
      ll.db.ejecutar("UPDATE clientes SET " + asignaciones +
                         ", version = version + 1, actualizado_en = ? WHERE empresa_id = ? AND id = ?",
                     valores);
      nube::EntradaDeAuditoria e{"cliente", cliente, "editar_datos", cliente, antes, despues};
      ll.auditar(e);
      return Json::object();
    },
}};

}  // namespace
}  // namespace libro
