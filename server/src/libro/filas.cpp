/*
 * Binds columns of the ledger tables to C++ fields through functions that give the stored value
 * and fill the field from a row. The valorDe and leerDe overloads convert by field type, and
 * campo, clave and ajena build the entries that the table functions list. TablaDeFilas walks those
 * entries: leer runs the readers on a fresh row, while insertar and actualizar pick columns by
 * their Escritura. Moving a column to another Escritura therefore changes which saves carry it.
 * Charges and spreads are kept as JSON text, whose writer and reader must agree on the keys.
 */
#include "libro/filas.hpp"

namespace libro {

using nube::datos::Fila;
using T = nube::TipoColumna;
using E = Escritura;

namespace {

// Stored values of the field types the records use.
Json valorDe(const std::string& v) { return v; }
// An empty optional gives a JSON null, which stays distinct from a present but empty text.
Json valorDe(const std::optional<std::string>& v) { return v ? Json(*v) : Json(); }
Json valorDe(long long v) { return v; }
Json valorDe(int v) { return v; }
Json valorDe(bool v) { return v; }
Json valorDe(const std::optional<long long>& v) { return v ? Json(*v) : Json(); }

// These overloads mirror valorDe: a field of a new type needs one in each set, since campo and
// clave pick them by the field's type when the table is compiled.
void leerDe(const Fila& f, const std::string& c, std::string& v) { v = f.texto(c); }
void leerDe(const Fila& f, const std::string& c, std::optional<std::string>& v) { v = f.textoOpcional(c); }
void leerDe(const Fila& f, const std::string& c, long long& v) { v = f.entero(c); }
// The column is read as a 64-bit integer and narrowed, so the stored value has to fit an int.
void leerDe(const Fila& f, const std::string& c, int& v) { v = static_cast<int>(f.entero(c)); }
void leerDe(const Fila& f, const std::string& c, bool& v) { v = f.entero(c) != 0; }
void leerDe(const Fila& f, const std::string& c, std::optional<long long>& v) {
  // Null is tested before reading the integer, so a missing value stays apart from a stored 0.
  v = f.nulo(c) ? std::nullopt : std::optional<long long>(f.entero(c));
}

// A column bound to a field of one part of the row (the replayed event or its facts).
template <class R, class Parte, class M>
Campo<R> campo(const char* columna, T tipo, bool expuesta, E escritura, Parte R::*parte, M Parte::*m) {
  // The lambdas copy the column pointer and both member pointers, so they outlive this call; the
  // name must outlive them too, which string literals do. The expression r.*parte.*m first picks
  // the part of the row, then the field inside it, so one helper serves both the replayed event
  // and its facts.
  return {columna, tipo, expuesta, escritura, [=](const R& r) { return valorDe(r.*parte.*m); },
          [=](R& r, const Fila& f) { leerDe(f, columna, r.*parte.*m); }};
}
// A column bound to a field of the row itself (the keys).
template <class R, class M>
Campo<R> clave(const char* columna, T tipo, M R::*m) {
  // Keys are written by insertar and never by actualizar, whose WHERE clause already finds the row
  // by empresa_id and id. Changing a key in memory therefore does not move a stored row.
  return {columna, tipo, true, E::alCrear, [=](const R& r) { return valorDe(r.*m); },
          [=](R& r, const Fila& f) { leerDe(f, columna, r.*m); }};
}
// A column the ledger only reads or never touches (personal data, the shift's columns).
template <class R>
Campo<R> ajena(const char* columna, T tipo, bool expuesta = true) {
  // With both functions null, leer, insertar and actualizar skip the column. The entry still
  // counts for expuestas, and for the name check in insertarDeclaradas and actualizarDeclaradas,
  // which is how such a column can be written.
  return {columna, tipo, expuesta, E::nunca, nullptr, nullptr};
}

// Starts from an explicit array so that an empty spread is stored as [] and not as null. A spread
// of 15000 cents to credit 7 becomes [{"disposicion_id":7,"monto":15000}], in the spread's own
// order.
Json repartoJson(const Reparto& r) {
  Json a = Json::array();
  for (const auto& [id, m] : r) a.push_back({{"disposicion_id", id}, {"monto", m}});
  return a;
}

// Inverse of repartoJson, using the same two keys. Anything but an array reads as an empty spread,
// and a missing key reads as 0; an element that is not an object makes value() throw.
Reparto repartoDe(const Json& j) {
  Reparto r;
  if (!j.is_array()) return r;
  for (const auto& e : j) r.push_back({e.value("disposicion_id", 0LL), e.value("monto", 0LL)});
  return r;
}

}  // namespace

// The cargos column of tablaPagos stores this array as text and reads it back by the same three
// keys, so a renamed key must change in both places. Amounts stay in integer cents here, without
// conversion to currency units.
Json cargosJson(const std::vector<CargoCredito>& cargos) {
  Json a = Json::array();
  for (const auto& c : cargos) a.push_back({{"disposicion_id", c.disposicion}, {"interes", c.interes}, {"mora", c.mora}});
  return a;
}

// A replay-level update writes the state, the amount, the charges and the two balances; a touched
// record also gets its dates, capture, correction and void columns. interes_cargado and
// mora_cargada have no reader because they are totals taken from the record: on load the charges
// come back from cargos alone, so editing only the total columns in the table does not alter the
// loaded record.
const TablaDeFilas<FilaPago>& tablaPagos() {
  using R = FilaPago;
  // These member pointers choose which half of the row a column belongs to: reg is the event the
  // replay works on, dat the facts kept around it.
  constexpr auto reg = &R::registro;
  constexpr auto dat = &R::datos;
  using L = RegistroLibro;
  using D = DatosRegistro;
  // Built on the first call and kept for the life of the process, so the returned reference and
  // pointers to its entries stay valid.
  static const TablaDeFilas<R> t{
      "pagos",
      {
          campo("id", T::entero, true, E::alCrear, reg, &L::id),
          clave("empresa_id", T::uuid, &R::empresa),
          clave("cliente_id", T::entero, &R::cliente),
          campo("fecha", T::fecha, true, E::siempre, reg, &L::fecha),
          campo("fecha_recepcion", T::fecha, true, E::siempre, dat, &D::fechaRecepcion),
          campo("estado", T::texto, true, E::reproducida, reg, &L::estado),
          campo("monto_abonado", T::dinero, true, E::reproducida, reg, &L::monto),
          {"interes_cargado", T::dinero, true, E::reproducida, [](const R& r) { return Json(r.registro.interes()); }, nullptr},
          {"mora_cargada", T::dinero, true, E::reproducida, [](const R& r) { return Json(r.registro.mora()); }, nullptr},
          campo("bajo_minimo", T::booleano, true, E::siempre, dat, &D::bajoMinimo),
          campo("abono_inicial", T::booleano, true, E::alCrear, reg, &L::abonoInicial),
          campo("cubre_primer_cobro", T::booleano, true, E::alCrear, reg, &L::cubrePrimerCobro),
          campo("abono_disposicion_id", T::entero, true, E::alCrear, reg, &L::abonoDisposicion),
          campo("legado", T::booleano, true, E::alCrear, reg, &L::legado),
          campo("era_buro", T::booleano, true, E::alCrear, reg, &L::eraBuro),
          campo("capturado_por", T::texto, true, E::siempre, dat, &D::capturadoPor),
          campo("capturado_en", T::instante, true, E::siempre, dat, &D::capturadoEn),
          campo("corregido_en", T::instante, true, E::siempre, dat, &D::corregidoEn),
          campo("corregido_por", T::texto, true, E::siempre, dat, &D::corregidoPor),
          campo("motivo_correccion", T::texto, true, E::siempre, dat, &D::motivoCorreccion),
          {"anulado_en", T::instante, true, E::siempre, [](const R& r) { return valorDe(r.datos.anuladoEn); },
           [](R& r, const Fila& f) {
             // One column feeds two fields: the text in datos and the flag in registro. Only the
             // text is written back, so a void made in memory must set both; the flag alone would
             // be lost on the next load.
             r.datos.anuladoEn = f.textoOpcional("anulado_en");
             r.registro.anulado = r.datos.anuladoEn.has_value();
           }},
          campo("anulado_por", T::texto, true, E::siempre, dat, &D::anuladoPor),
          campo("motivo_anulacion", T::texto, true, E::siempre, dat, &D::motivoAnulacion),
          campo("forma_pago", T::texto, true, E::siempre, dat, &D::formaPago),
          campo("pago_minimo_aplicado", T::dinero, true, E::alCrear, dat, &D::pagoMinimoAplicado),
          campo("origen", T::texto, true, E::siempre, dat, &D::origen),
          campo("corte_id", T::entero, true, E::nunca, dat, &D::corteId),
          campo("registrado_en", T::instante, true, E::siempre, dat, &D::registradoEn),
          // Only the service reads these: the record's place in the ledger and the replay's results.
          campo("fecha_orden", T::fecha, false, E::siempre, reg, &L::fechaOrden),
          campo("secuencia", T::entero, false, E::alCrear, reg, &L::secuencia),
          {"cargos", T::json, false, E::reproducida, [](const R& r) { return Json(cargosJson(r.registro.cargos).dump()); },
           [](R& r, const Fila& f) {
             // Appends to the list, which is right only because leer starts from an empty record;
             // reading twice into the same one would double its charges. A key absent from an
             // entry reads as 0.
             for (const auto& e : f.json("cargos"))
               r.registro.cargos.push_back({e.value("disposicion_id", 0LL), e.value("interes", 0LL), e.value("mora", 0LL)});
           }},
          campo("saldo_antes", T::dinero, false, E::reproducida, reg, &L::saldoAntes),
          campo("saldo_despues", T::dinero, false, E::reproducida, reg, &L::saldoDespues),
      }};
  return t;
}

// A replay-level update rewrites only saldo_pendiente and estado. An update from siempre adds the
// target term and the cancellation columns. The total, interest and late-charge terms are written
// with the new row alone, so changing them in memory never reaches a stored credit through
// actualizar.
const TablaDeFilas<FilaCredito>& tablaCreditos() {
  using R = FilaCredito;
  constexpr auto cr = &R::credito;
  constexpr auto dat = &R::datos;
  using L = CreditoLibro;
  using D = DatosCredito;
  // interes_valor and mora_valor are declared as dinero whatever interes_tipo or mora_tipo says,
  // so the column's type does not tell a reader how to interpret the number. The columns marked
  // false are loaded into the record but left out of expuestas.
  static const TablaDeFilas<R> t{
      "disposiciones",
      {
          campo("id", T::entero, true, E::alCrear, cr, &L::id),
          clave("empresa_id", T::uuid, &R::empresa),
          clave("cliente_id", T::entero, &R::cliente),
          campo("fecha", T::fecha, true, E::alCrear, cr, &L::fecha),
          campo("capital", T::dinero, true, E::alCrear, dat, &D::capital),
          campo("monto_total", T::dinero, true, E::alCrear, cr, &L::montoTotal),
          campo("saldo_pendiente", T::dinero, true, E::reproducida, cr, &L::saldo),
          campo("plazo_objetivo_periodos", T::entero, true, E::siempre, dat, &D::plazo),
          campo("interes_tipo", T::texto, true, E::alCrear, cr, &L::interesTipo),
          campo("interes_valor", T::dinero, true, E::alCrear, cr, &L::interesValor),
          campo("interes_frecuencia", T::texto, true, E::alCrear, cr, &L::interesFrecuencia),
          campo("mora_tipo", T::texto, true, E::alCrear, cr, &L::moraTipo),
          campo("mora_valor", T::dinero, true, E::alCrear, cr, &L::moraValor),
          campo("estado", T::texto, true, E::reproducida, cr, &L::estado),
          campo("notas", T::texto, true, E::alCrear, dat, &D::notas),
          campo("motivo_cancelacion", T::texto, true, E::siempre, dat, &D::motivoCancelacion),
          campo("cancelada_por", T::texto, true, E::siempre, dat, &D::canceladaPor),
          campo("cancelada_en", T::instante, true, E::siempre, dat, &D::canceladaEn),
          campo("entrega", T::texto, true, E::alCrear, dat, &D::entrega),
          campo("origen", T::texto, false, E::alCrear, dat, &D::origen),
          campo("creado_en", T::instante, true, E::alCrear, dat, &D::creadoEn),
          campo("creado_por", T::texto, false, E::alCrear, dat, &D::creadoPor),
          campo("fecha_orden", T::fecha, false, E::alCrear, cr, &L::fechaOrden),
          campo("secuencia", T::entero, false, E::alCrear, cr, &L::secuencia),
      }};
  return t;
}

// Past creation only efectos can change, so actualizar writes that single column whether it is
// asked for siempre or reproducida. A correction to any other field of a stored movement would be
// dropped silently.
const TablaDeFilas<FilaMovimiento>& tablaMovimientos() {
  using R = FilaMovimiento;
  constexpr auto mv = &R::movimiento;
  constexpr auto dat = &R::datos;
  using L = MovimientoLibro;
  using D = DatosMovimiento;
  // The fecha reader keeps the first ten characters, and a shorter text whole. Since that column
  // is written only at creation, shortening it in memory leaves the older stored text as it was.
  static const TablaDeFilas<R> t{
      "movimientos_cuenta",
      {
          campo("id", T::entero, true, E::alCrear, mv, &L::id),
          clave("empresa_id", T::uuid, &R::empresa),
          clave("cliente_id", T::entero, &R::cliente),
          // Older rows may hold an instant here; the ledger places them by its date.
          {"fecha", T::fecha, true, E::alCrear, [](const R& r) { return Json(r.movimiento.fecha); },
           [](R& r, const Fila& f) { r.movimiento.fecha = f.texto("fecha").substr(0, 10); }},
          campo("tipo", T::texto, true, E::alCrear, dat, &D::tipo),
          campo("monto", T::dinero, true, E::alCrear, mv, &L::monto),
          campo("naturaleza", T::texto, true, E::alCrear, dat, &D::naturaleza),
          campo("afecta_caja", T::booleano, true, E::alCrear, dat, &D::afectaCaja),
          campo("motivo", T::texto, true, E::alCrear, dat, &D::motivo),
          campo("capturado_por", T::texto, true, E::alCrear, dat, &D::capturadoPor),
          campo("disposicion_id", T::entero, true, E::alCrear, dat, &D::disposicion),
          campo("creado_en", T::instante, true, E::alCrear, dat, &D::creadoEn),
          {"efectos", T::json, false, E::reproducida, [](const R& r) { return Json(repartoJson(r.movimiento.efectos).dump()); },
           [](R& r, const Fila& f) { r.movimiento.efectos = repartoDe(f.json("efectos")); }},
          campo("estructural", T::booleano, false, E::alCrear, mv, &L::estructural),
          campo("reparte_abono", T::booleano, false, E::alCrear, mv, &L::reparteAbono),
          campo("reinicia_intereses", T::booleano, false, E::alCrear, mv, &L::reiniciaIntereses),
          campo("secuencia", T::entero, false, E::alCrear, mv, &L::secuencia),
      }};
  return t;
}

// Columns fall into three groups: those the ledger does not load, nombre and telefono, which it
// loads but does not write, and the account fields it owns. Since insertar skips the first two
// groups, a client's personal data has to enter through the helpers that take column and value
// pairs.
const TablaDeFilas<FilaCliente>& tablaClientes() {
  using R = FilaCliente;
  // The whole ledger side of a client sits in one part, so there is no second pointer for facts as
  // in the other tables.
  constexpr auto f = &R::ficha;
  using L = FichaCliente;
  // Replay-level updates cover estado_credito, saldo_actual, proxima_fecha, fecha_liquidado and
  // revision_cuenta, so a new revision is saved even when no term changed. Terms, pause and bureau
  // fields need an update from siempre.
  static const TablaDeFilas<R> t{
      "clientes",
      {
          campo("id", T::entero, true, E::alCrear, f, &L::id),
          clave("empresa_id", T::uuid, &R::empresa),
          ajena<R>("version", T::entero),
          campo("nombre", T::texto, true, E::nunca, f, &L::nombre),
          campo("telefono", T::texto, true, E::nunca, f, &L::telefono),
          ajena<R>("direccion", T::texto),
          ajena<R>("notas", T::texto),
          ajena<R>("referencia_nombre", T::texto),
          ajena<R>("referencia_telefono", T::texto),
          ajena<R>("referencia_nota", T::texto),
          ajena<R>("tiene_aval", T::booleano),
          ajena<R>("aval_nombre", T::texto),
          ajena<R>("aval_telefono", T::texto),
          ajena<R>("aval_direccion", T::texto),
          ajena<R>("ine_frente", T::texto),
          ajena<R>("ine_reverso", T::texto),
          ajena<R>("aval_ine_frente", T::texto),
          ajena<R>("aval_ine_reverso", T::texto),
          ajena<R>("clasificacion_id", T::entero),
          campo("estado_credito", T::texto, true, E::reproducida, f, &L::estado),
          campo("saldo_actual", T::dinero, true, E::reproducida, f, &L::saldo),
          campo("proxima_fecha", T::fecha, true, E::reproducida, f, &L::proximaFecha),
          campo("frecuencia_pago", T::texto, true, E::siempre, f, &L::frecuencia),
          campo("fecha_inicio_credito", T::fecha, true, E::siempre, f, &L::inicioCredito),
          ajena<R>("capital_inicial", T::dinero),
          ajena<R>("monto_inicial", T::dinero),
          campo("pago_minimo", T::dinero, true, E::siempre, f, &L::pagoMinimo),
          campo("interes_tipo", T::texto, true, E::siempre, f, &L::interesTipo),
          campo("interes_valor", T::dinero, true, E::siempre, f, &L::interesValor),
          campo("interes_frecuencia", T::texto, true, E::siempre, f, &L::interesFrecuencia),
          campo("mora_tipo", T::texto, true, E::siempre, f, &L::moraTipo),
          campo("mora_valor", T::dinero, true, E::siempre, f, &L::moraValor),
          campo("monto_buro", T::dinero, true, E::siempre, f, &L::montoBuro),
          campo("fecha_buro", T::fecha, true, E::siempre, f, &L::fechaBuro),
          campo("fecha_liquidado", T::fecha, true, E::reproducida, f, &L::fechaLiquidado),
          campo("cobros_pausados_hasta", T::fecha, true, E::siempre, f, &L::pausaHasta),
          campo("motivo_pausa", T::texto, true, E::siempre, f, &L::motivoPausa),
          campo("veces_buro", T::entero, true, E::siempre, f, &L::vecesBuro),
          ajena<R>("origen", T::texto),
          ajena<R>("creado_en", T::instante),
          ajena<R>("actualizado_en", T::instante),
          ajena<R>("creado_por", T::texto, false),
          campo("ancla_cobro", T::fecha, false, E::siempre, f, &L::ancla),
          campo("cobros_pausados_desde", T::fecha, false, E::siempre, f, &L::pausaDesde),
          campo("revision_cuenta", T::entero, false, E::reproducida, f, &L::revision),
      }};
  return t;
}

// A bare column list, with no readers or writers, because no row struct maps this table; code that
// writes it has to keep these names and types in step by itself.
std::vector<nube::Columna> columnasAsignaciones() {
  return {{"empresa_id", T::uuid}, {"pago_id", T::entero}, {"disposicion_id", T::entero}, {"monto", T::dinero}};
}

}  // namespace libro
