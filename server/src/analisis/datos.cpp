// Everything the client analysis needs for one client, read in one snapshot: the business's
// calendar, the client, every record (voided ones included), its credits, its movements and
// how each payment was applied. The rules that explain it run in the interface; the read
// is never answered from an earlier one.
#include "libro/dinero.hpp"
#include "libro/operacion.hpp"

namespace analisis {
namespace {

using libro::Json;
using nube::TipoParametro;

// The field is emitted even when the column holds no value, as null, so the interface can tell
// "not recorded" from a text. The optional fields of the answer, such as `anulado_en` or
// `proxima_fecha`, go through here.
Json textoONulo(const nube::datos::Fila& f, const char* columna) {
  auto t = f.textoOpcional(columna);
  return t ? Json(*t) : Json(nullptr);
}
// The null test comes before the read because 0 is a real value for these columns: a term that was
// never set must arrive as null, not as 0 periods.
Json enteroONulo(const nube::datos::Fila& f, const char* columna) {
  return f.nulo(columna) ? Json(nullptr) : Json(f.entero(columna));
}
// Keeps a missing amount apart from an amount of zero. A record with no `pago_minimo_aplicado`
// sends null, while one whose minimum was 0 sends the amount 0.
Json dineroONulo(const nube::datos::Fila& f, const char* columna) {
  return f.nulo(columna) ? Json(nullptr) : libro::dinero(f.entero(columna));
}
// For amounts read with no null test. Columns that may be null go through `dineroONulo` instead.
Json dineroDe(const nube::datos::Fila& f, const char* columna) { return libro::dinero(f.entero(columna)); }
// Flags are stored as integers; any value other than 0 becomes true, so the interface gets a real
// boolean.
bool siNo(const nube::datos::Fila& f, const char* columna) { return f.entero(columna) != 0; }

// The body checks the client first and only then reads the business and the four lists, so a folio
// that does not exist costs one query. Each query filters by `empresa_id` besides the client,
// because folios are only looked up within a business. The procedure is declared with `escribe =
// false`, so nothing in its body may write.
const nube::RegistroDeProcedimiento rDatos{{
    .nombre = "analisis_cliente_datos",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_cliente", TipoParametro::entero}},
    .requisito = nube::Requisito::miembro(),
    .escribe = false,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      // The `false` matches `escribe` above. The operation also supplies today's date and the
      // business's collection day and period used in the answer.
      const libro::Operacion op(ll, false);
      auto& db = ll.db;
      const std::string& empresa = ll.empresa();
      const long long id = ll.entero("p_cliente");
      // The business is part of the key: a folio that belongs to another business finds no row and
      // gets the same refusal as one that never existed.
      auto c = db.una(
          "SELECT id, nombre, estado_credito, saldo_actual, proxima_fecha, fecha_inicio_credito, frecuencia_pago, "
          "pago_minimo, cobros_pausados_hasta, origen, veces_buro FROM clientes WHERE empresa_id = ? AND id = ?",
          {empresa, id});
      // The later `c->` reads depend on this refusal ending the call; below this line the client
      // row is taken as present.
      if (!c) libro::rechazar("El cliente ya no existe.");
      // Unlike the client, this row may be missing without stopping the read. Each use of `e`
      // tests it first and falls back to the operation's value or to null.
      auto e = db.una(
          "SELECT dia_cobro, periodo_inicio, periodo_inicio_anterior, periodo_cambio_desde, zona_horaria "
          "FROM empresas WHERE id = ?",
          {empresa});

      // There is deliberately no filter on `anulado_en`: a void record travels with its void date
      // filled in, and the reader must tell it apart by that field. The order is `fecha_orden`,
      // then `secuencia`, with `id` settling ties, so two records of one date come out in the same
      // order at each read.
      Json pagos = Json::array();
      for (const auto& f : db.consultar(
               "SELECT id, fecha, fecha_recepcion, estado, monto_abonado, interes_cargado, mora_cargada, abono_inicial, "
               "cubre_primer_cobro, anulado_en, legado, pago_minimo_aplicado, forma_pago, capturado_por, capturado_en, "
               "corregido_por, corregido_en FROM pagos WHERE empresa_id = ? AND cliente_id = ? "
               "ORDER BY fecha_orden, secuencia, id",
               {empresa, id}))
        pagos.push_back(Json{{"id", f.entero("id")},
                             {"fecha", f.texto("fecha")},
                             {"fecha_recepcion", textoONulo(f, "fecha_recepcion")},
                             {"estado", f.texto("estado")},
                             {"monto_abonado", dineroDe(f, "monto_abonado")},
                             {"interes_cargado", dineroDe(f, "interes_cargado")},
                             {"mora_cargada", dineroDe(f, "mora_cargada")},
                             {"abono_inicial", siNo(f, "abono_inicial")},
                             {"cubre_primer_cobro", siNo(f, "cubre_primer_cobro")},
                             {"anulado_en", textoONulo(f, "anulado_en")},
                             {"legado", siNo(f, "legado")},
                             {"pago_minimo_aplicado", dineroONulo(f, "pago_minimo_aplicado")},
                             {"forma_pago", textoONulo(f, "forma_pago")},
                             {"capturado_por", textoONulo(f, "capturado_por")},
                             {"capturado_en", textoONulo(f, "capturado_en")},
                             {"corregido_por", textoONulo(f, "corregido_por")},
                             {"corregido_en", textoONulo(f, "corregido_en")}});

      // Credits in any state are included, in the same order as the payments.
      // `plazo_objetivo_periodos` is the one column here that may be null, and it stays null
      // rather than turning into a term of 0.
      Json prestamos = Json::array();
      for (const auto& f : db.consultar(
               "SELECT id, fecha, estado, capital, monto_total, saldo_pendiente, plazo_objetivo_periodos, interes_tipo, "
               "mora_tipo FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY fecha_orden, secuencia, id",
               {empresa, id}))
        prestamos.push_back(Json{{"id", f.entero("id")},
                                 {"fecha", f.texto("fecha")},
                                 {"estado", f.texto("estado")},
                                 {"capital", dineroDe(f, "capital")},
                                 {"monto_total", dineroDe(f, "monto_total")},
                                 {"saldo_pendiente", dineroDe(f, "saldo_pendiente")},
                                 {"plazo_objetivo_periodos", enteroONulo(f, "plazo_objetivo_periodos")},
                                 {"interes_tipo", f.texto("interes_tipo")},
                                 {"mora_tipo", f.texto("mora_tipo")}});

      // Movements are ordered by `secuencia` and not by `fecha`, so one entered with an earlier
      // date keeps its place in the sequence. A reader that needs them by date has to sort them
      // again.
      Json movimientos = Json::array();
      for (const auto& f : db.consultar(
               "SELECT fecha, tipo, monto, naturaleza, afecta_caja, motivo FROM movimientos_cuenta "
               "WHERE empresa_id = ? AND cliente_id = ? ORDER BY secuencia, id",
               {empresa, id}))
        movimientos.push_back(Json{{"fecha", f.texto("fecha")},
                                   {"tipo", f.texto("tipo")},
                                   {"monto", dineroDe(f, "monto")},
                                   {"naturaleza", f.texto("naturaleza")},
                                   {"afecta_caja", siNo(f, "afecta_caja")},
                                   {"motivo", textoONulo(f, "motivo")}});

      // The client is filtered on `pagos`, which is why the join is needed, and the join matches
      // the business as well as the payment folio so equal folios of two businesses do not mix. A
      // payment 7 split between credits 3 and 4 gives two entries, (7, 3) and then (7, 4); their
      // folios match the `id` of the payments and credits lists.
      Json asignaciones = Json::array();
      for (const auto& f : db.consultar(
               "SELECT a.pago_id, a.disposicion_id, a.monto FROM asignaciones_abono a JOIN pagos p "
               "ON p.empresa_id = a.empresa_id AND p.id = a.pago_id WHERE a.empresa_id = ? AND p.cliente_id = ? "
               "ORDER BY a.pago_id, a.disposicion_id",
               {empresa, id}))
        asignaciones.push_back(Json{{"pago_id", f.entero("pago_id")},
                                    {"disposicion_id", f.entero("disposicion_id")},
                                    {"monto", dineroDe(f, "monto")}});

      // Changed conditions and refinancing both replace the plan the history was made under.
      const bool cambiadas = db.una(
                                 "SELECT 1 AS si FROM auditoria WHERE empresa_id = ? AND cliente_id = ? "
                                 "AND accion IN ('cambiar_condiciones', 'refinanciar') LIMIT 1",
                                 {empresa, id})
                                 .has_value();

      // The collection day is the stored one when the column has a value, otherwise the one the
      // operation works with, so it is never null here. `importado` is true only when `origen` is
      // exactly "v1". The four arrays are moved in, so they must not be used after this point.
      return Json{
          {"generado_en", ll.instante},
          {"hoy", op.hoy},
          {"condiciones_cambiadas", cambiadas},
          {"empresa",
           {{"dia_cobro", e && !e->nulo("dia_cobro") ? Json(e->entero("dia_cobro")) : Json(op.negocio.diaCobro)},
            {"periodo_inicio", op.negocio.periodo.inicio},
            {"periodo_inicio_anterior", e ? enteroONulo(*e, "periodo_inicio_anterior") : Json(nullptr)},
            {"periodo_cambio_desde", e ? textoONulo(*e, "periodo_cambio_desde") : Json(nullptr)},
            {"zona_horaria", e ? textoONulo(*e, "zona_horaria") : Json(nullptr)}}},
          {"cliente",
           {{"id", c->entero("id")},
            {"nombre", c->texto("nombre")},
            {"estado_credito", c->texto("estado_credito")},
            {"saldo_actual", dineroDe(*c, "saldo_actual")},
            {"proxima_fecha", textoONulo(*c, "proxima_fecha")},
            {"fecha_inicio_credito", textoONulo(*c, "fecha_inicio_credito")},
            {"frecuencia_pago", c->texto("frecuencia_pago")},
            {"pago_minimo", dineroDe(*c, "pago_minimo")},
            {"cobros_pausados_hasta", textoONulo(*c, "cobros_pausados_hasta")},
            {"importado", c->texto("origen") == "v1"},
            {"veces_buro", c->entero("veces_buro")}}},
          {"pagos", std::move(pagos)},
          {"prestamos", std::move(prestamos)},
          {"movimientos", std::move(movimientos)},
          {"asignaciones", std::move(asignaciones)},
      };
    },
}};

}  // namespace
}  // namespace analisis
