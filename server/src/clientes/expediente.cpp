// The client file in pages: the client, its credits and its latest records and movements
// first, older ones on demand, so the first answer stays the same size however long the
// history. Rows come exactly as the table reads answer them (the same columns, types and
// row rules), so a caller reads a page with the same row readers; the four table reads
// remain for a caller that needs the whole file at once.
//
// The figures that count the whole history (ratings, account figures, this period's delivery
// payments) come with the first page, worked out here by the core's rules over every record:
// the records are read with only the columns those rules look at, straight from the rows, so
// their cost is a narrow index walk rather than the whole rows in JSON.
#include "calendario/fechas.hpp"
#include "clientes/expediente.hpp"
#include "clientes/historial.hpp"
#include "credito/cobros.hpp"
#include "comun/fila.hpp"
#include "comun/tiempo.hpp"
#include "credito/filas.hpp"
#include "datos/dialecto.hpp"
#include "dinero/moneda.hpp"
#include "libro/negocio.hpp"
#include "libro/operacion.hpp"
#include "tablas/sql.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace clientes {
namespace {

using libro::Json;
using libro::rechazar;
using nube::TipoParametro;

constexpr std::int64_t PAGINA_POR_OMISION = 50;
constexpr std::int64_t PAGINA_MAXIMA = 500;

// A list of the file: newest first by collection date, then by id.
struct Lista {
  const char* tabla;
  const char* seleccion;
  const char* parametro;  // the cursor that asks for its older rows
  const char* clave;      // its key in the answer
};
const Lista PAGOS{"pagos", "*,asignaciones_abono(disposicion_id,monto)", "p_pagos_antes", "pagos"};
const Lista MOVIMIENTOS{"movimientos_cuenta", "id,fecha,tipo,monto,naturaleza,afecta_caja,motivo,capturado_por",
                        "p_movimientos_antes", "movimientos"};

struct Cursor {
  std::string fecha;
  long long id = 0;
};

std::optional<Cursor> cursorDe(const Json& j) {
  if (j.is_null()) return std::nullopt;
  const Json& fecha = j.value("fecha", Json());
  const Json& id = j.value("id", Json());
  if (!fecha.is_string() || !nucleo::esFechaValida(fecha.get<std::string>()) || !id.is_number_integer())
    rechazar("La página pedida del expediente no es válida.");
  return Cursor{fecha.get<std::string>(), id.get<long long>()};
}

nube::Filtro condicion(const std::string& columna, const std::string& operador, std::vector<std::string> valores) {
  nube::Filtro f;
  f.ref.columna = columna;
  f.operador = operador;
  f.valores = std::move(valores);
  return f;
}

// The rows of a read of the table registry, as the table route answers them.
Json leerFilas(const nube::Llamada& ll, const nube::Plan& plan) {
  auto consulta = nube::sqlDeLectura(plan, ll.contexto, ll.db.motor());
  Json filas = Json::array();
  for (const auto& f : ll.db.consultar(consulta.sql, consulta.parametros)) filas.push_back(Json::parse(f.texto("fila")));
  return filas;
}

nube::Plan planDe(const nube::Llamada& ll, const std::string& tabla, const std::string& seleccion, long long cliente,
                  const std::string& columnaCliente) {
  nube::Plan p;
  p.tabla = tabla;
  p.seleccion = nube::leerSeleccion(seleccion);
  p.filtros = {condicion("empresa_id", "eq", {ll.empresa()}), condicion(columnaCliente, "eq", {std::to_string(cliente)})};
  return p;
}

// One page of a list older than the cursor; the answer's `<clave>_antes` is the cursor of
// the next page, null at the oldest.
void pagina(const nube::Llamada& ll, Json& respuesta, const Lista& l, long long cliente,
            const std::optional<Cursor>& antes, std::int64_t limite) {
  // The page's ids first, on the index by client and date: only they are read whole.
  std::string sql = std::string("SELECT id, fecha FROM ") + l.tabla + " WHERE empresa_id = ? AND cliente_id = ?";
  nube::datos::Parametros p{ll.empresa(), cliente};
  if (antes) {
    sql += " AND (fecha < ? OR (fecha = ? AND id < ?))";
    p.insert(p.end(), {antes->fecha, antes->fecha, antes->id});
  }
  sql += " ORDER BY fecha DESC, id DESC LIMIT ?";
  p.push_back(limite + 1);
  auto ids = ll.db.consultar(sql, p);
  const bool siguen = static_cast<std::int64_t>(ids.size()) > limite;
  if (siguen) ids.pop_back();
  Json filas = Json::array();
  if (!ids.empty()) {
    nube::Plan plan = planDe(ll, l.tabla, l.seleccion, cliente, "cliente_id");
    std::vector<std::string> lista;
    for (const auto& f : ids) lista.push_back(std::to_string(f.entero("id")));
    plan.filtros.push_back(condicion("id", "in", std::move(lista)));
    // No order in the read: with one, the engine would walk the client's whole history in
    // date order instead of looking each id up. The page keeps the ids' order.
    std::map<long long, Json> porId;
    for (auto& f : leerFilas(ll, plan)) porId.emplace(f.value("id", 0LL), std::move(f));
    for (const auto& f : ids)
      if (auto it = porId.find(f.entero("id")); it != porId.end()) filas.push_back(std::move(it->second));
  }
  respuesta[l.clave] = std::move(filas);
  respuesta[std::string(l.clave) + "_antes"] =
      siguen ? Json{{"fecha", ids.back().texto("fecha")}, {"id", ids.back().entero("id")}} : Json();
}

// Every record of the client that counts in a figure (void ones count in none) with what the
// figures' rules read of it (the rest stays at its default), newest first as the file holds
// them; derived fields as the row reader derives them.
void registrosParaCifras(const nube::Llamada& ll, long long cliente, const std::vector<nucleo::Disposicion>& disposiciones,
                         std::vector<nucleo::RegistroPago>& v) {
  std::vector<std::string> canceladas;
  for (const auto& d : disposiciones)
    if (d.estado == nucleo::CREDITO_CANCELADA) canceladas.push_back(std::to_string(d.id));
  // Only money shared to a cancelled credit changes a figure: read just those shares.
  std::map<long long, long long> enCanceladas;  // record id -> cents
  if (!canceladas.empty()) {
    std::string marcas;
    nube::datos::Parametros p{ll.empresa(), cliente};
    for (const auto& id : canceladas) {
      marcas += marcas.empty() ? "?" : ", ?";
      p.push_back(std::stoll(id));
    }
    for (const auto& f : ll.db.consultar("SELECT a.pago_id, a.monto FROM asignaciones_abono a JOIN pagos p ON p.empresa_id = "
                                         "a.empresa_id AND p.id = a.pago_id WHERE a.empresa_id = ? AND p.cliente_id = ? AND "
                                         "a.disposicion_id IN (" + marcas + ")",
                                         p))
      enCanceladas[f.entero("pago_id")] += f.entero("monto");
  }
  std::set<long long> idsCanceladas;
  for (const auto& id : canceladas) idsCanceladas.insert(std::stoll(id));
  v.clear();
  // Void records count in no figure; the rest come from the index in the file's order, each
  // decoded straight from the engine's cells into its record.
  using nube::datos::Celda;
  const auto texto = [](const Celda& c) { return c.clase == Celda::Clase::texto ? c.texto : std::string_view(); };
  // The credit a record paid is looked at only when some credit was cancelled.
  const bool conCanceladas = !idsCanceladas.empty();
  ll.db.recorrer(
      std::string("SELECT id, fecha, estado, monto_abonado, abono_inicial, cubre_primer_cobro, fecha_recepcion") +
          (conCanceladas ? ", abono_disposicion_id" : "") + " FROM pagos " + nube::datos::dialecto::indice(ll.db.motor(), "pagos_cifras_por_cliente") +
          " WHERE empresa_id = ? AND cliente_id = ? AND anulado_en IS NULL ORDER BY fecha DESC, id DESC",
      {ll.empresa(), cliente}, [&](const std::vector<std::string>&, const std::vector<Celda>& c) {
        nucleo::RegistroPago& r = v.emplace_back();
        r.id = c[0].entero;
        r.fecha = texto(c[1]);
        r.estado = texto(c[2]);
        r.montoAbonado = nucleo::deCentavos(c[3].entero);
        r.abonoInicial = c[4].entero != 0;
        r.cubrePrimerCobro = c[5].entero != 0;
        if (c[6].clase == Celda::Clase::texto) r.fechaRecepcion.emplace(c[6].texto);
        if (!conCanceladas) return;
        r.creditoCancelado = c[7].clase == Celda::Clase::entero && idsCanceladas.contains(c[7].entero);
        if (auto it = enCanceladas.find(r.id); it != enCanceladas.end()) r.montoCancelado = nucleo::deCentavos(it->second);
      });
}

// Each worker thread keeps the memory of the last records it read for the figures (up to a
// long history's worth), so a read fills memory already there instead of growing a new
// vector record by record.
constexpr std::size_t REGISTROS_GUARDADOS = 4096;
thread_local std::vector<nucleo::RegistroPago> memoriaDeRegistros;

// The columns of a whole record, and the record from them as the table read and the core's
// row reader give it (money in currency units, booleans as such, texts as stored).
constexpr const char* COLUMNAS_REGISTRO =
    "id, fecha, fecha_recepcion, abono_inicial, cubre_primer_cobro, estado, monto_abonado, capturado_por, legado, "
    "era_buro, capturado_en, interes_cargado, mora_cargada, bajo_minimo, corregido_en, corregido_por, "
    "motivo_correccion, anulado_en, anulado_por, motivo_anulacion";

nucleo::RegistroPago registroEntero(const nube::datos::Fila& f) {
  nucleo::RegistroPago r;
  r.id = f.entero("id");
  r.fecha = f.texto("fecha");
  r.fechaRecepcion = f.textoOpcional("fecha_recepcion");
  r.abonoInicial = f.entero("abono_inicial") != 0;
  r.cubrePrimerCobro = f.entero("cubre_primer_cobro") != 0;
  r.estado = f.texto("estado");
  r.montoAbonado = nucleo::deCentavos(f.entero("monto_abonado"));
  r.capturadoPor = f.textoOpcional("capturado_por");
  r.legado = f.entero("legado") != 0;
  r.eraBuro = f.entero("era_buro") != 0;
  r.capturadoEn = f.textoOpcional("capturado_en");
  r.interesCargado = nucleo::deCentavos(f.entero("interes_cargado"));
  r.moraCargada = nucleo::deCentavos(f.entero("mora_cargada"));
  r.bajoMinimo = f.entero("bajo_minimo") != 0;
  r.corregidoEn = f.textoOpcional("corregido_en");
  r.corregidoPor = f.textoOpcional("corregido_por");
  r.motivoCorreccion = f.textoOpcional("motivo_correccion");
  r.anuladoEn = f.textoOpcional("anulado_en");
  r.anuladoPor = f.textoOpcional("anulado_por");
  r.motivoAnulacion = f.textoOpcional("motivo_anulacion");
  r.anulado = r.anuladoEn.has_value();
  return r;
}

// The figures of the file, by the core's rules over every record and movement. The records
// the rating shows (the latest of the cycle) go out whole.
Json figuras(const nube::Llamada& ll, long long cliente, const Json& filaCliente, const Json& filasCreditos,
             const std::optional<std::string>& hoyPedido) {
  nucleo::Expediente e;
  e.cliente = filaCliente.get<nucleo::FilaDe<nucleo::Cliente>>().registro;
  for (const auto& f : filasCreditos) e.disposiciones.push_back(f.get<nucleo::FilaDe<nucleo::Disposicion>>().registro);
  e.pagos = std::move(memoriaDeRegistros);
  registrosParaCifras(ll, cliente, e.disposiciones, e.pagos);
  using nube::datos::Celda;
  ll.db.recorrer("SELECT tipo, monto, naturaleza, afecta_caja FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ?",
                 {ll.empresa(), cliente}, [&](const std::vector<std::string>&, const std::vector<Celda>& c) {
                   nucleo::MovimientoCuenta& m = e.movimientos.emplace_back();
                   m.tipo = c[0].texto;
                   m.monto = nucleo::deCentavos(c[1].entero);
                   m.naturaleza = c[2].texto;
                   m.afectaCaja = c[3].entero != 0;
                 });
  const libro::Negocio n = libro::cargarNegocio(ll.db, ll.empresa());
  const std::string hoyNegocio = n.hoy(nube::segundosUnix(nube::leerInstante(ll.instante)));
  nucleo::FigurasExpediente x = nucleo::figurasDelExpediente(e, hoyPedido.value_or(hoyNegocio), hoyNegocio, n.periodo);
  e.pagos.clear();
  if (e.pagos.capacity() <= REGISTROS_GUARDADOS) memoriaDeRegistros = std::move(e.pagos);
  auto& ultimos = x.calificaciones.ultimos;
  if (!ultimos.empty()) {
    std::string marcas;
    nube::datos::Parametros p{ll.empresa(), cliente};
    for (const auto& r : ultimos) {
      marcas += marcas.empty() ? "?" : ", ?";
      p.push_back(r.id);
    }
    std::map<long long, nucleo::RegistroPago> enteros;
    for (const auto& f : ll.db.consultar("SELECT " + std::string(COLUMNAS_REGISTRO) +
                                         " FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND id IN (" + marcas + ")",
                                         p)) {
      auto r = registroEntero(f);
      enteros.emplace(r.id, std::move(r));
    }
    for (auto& r : ultimos)
      if (auto it = enteros.find(r.id); it != enteros.end()) {
        // What the narrow read already derived against the credits stays.
        it->second.creditoCancelado = r.creditoCancelado;
        it->second.montoCancelado = r.montoCancelado;
        r = std::move(it->second);
      }
  }
  return x;
}

// The breakdown of the collection period of one record (the movement dialog's "Total del
// periodo"), by the core's rule over the records that can belong to that period: those of its
// collection date and every delivery payment apart from the instalments (attributed by the
// date they were received), newest first as the file holds them.
Json desglose(const nube::Llamada& ll, long long cliente, long long registro) {
  const auto propio = ll.db.consultar("SELECT " + std::string(COLUMNAS_REGISTRO) +
                                          " FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND id = ?",
                                      {ll.empresa(), cliente, registro});
  if (propio.empty()) rechazar("El registro ya no existe.");
  const libro::Negocio n = libro::cargarNegocio(ll.db, ll.empresa());
  const std::string cobro = nucleo::fechaDeCobroAtribuida(registroEntero(propio[0]), n.diaCobro, n.periodo);
  std::vector<nucleo::RegistroPago> candidatos;
  for (const auto& f : ll.db.consultar("SELECT " + std::string(COLUMNAS_REGISTRO) +
                                           " FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND (fecha = ? OR id = ? OR "
                                           "(abono_inicial = 1 AND cubre_primer_cobro = 0)) ORDER BY fecha DESC, id DESC",
                                       {ll.empresa(), cliente, cobro, registro}))
    candidatos.push_back(registroEntero(f));
  auto d = nucleo::desglosePeriodo(candidatos, registro, n.diaCobro, n.periodo);
  return d ? Json(*d) : Json();
}

const nube::RegistroDeProcedimiento rExpediente{{
    .nombre = "clientes_expediente",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_limite", TipoParametro::entero, false},
                   {"p_pagos_antes", TipoParametro::objeto, false},
                   {"p_movimientos_antes", TipoParametro::objeto, false},
                   // The day the ratings count up to (the caller's today; the business's by default).
                   {"p_hoy", TipoParametro::fecha, false},
                   // False: the first page without the latest records (a screen that shows only the figures).
                   {"p_con_pagos", TipoParametro::booleano, false},
                   // One record's collection period broken down (alone: the answer is {nombre, desglose}).
                   {"p_desglose", TipoParametro::entero, false}},
    .requisito = nube::Requisito::miembro(),
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const long long cliente = ll.entero("p_cliente");
      const std::int64_t limite =
          std::clamp<std::int64_t>(ll.tiene("p_limite") ? ll.entero("p_limite") : PAGINA_POR_OMISION, 1, PAGINA_MAXIMA);
      const auto pagosAntes = cursorDe(ll.p("p_pagos_antes"));
      const auto movimientosAntes = cursorDe(ll.p("p_movimientos_antes"));
      Json r = Json::object();
      if (ll.tiene("p_desglose")) {
        const Json nombre = ll.db.valor("SELECT nombre FROM clientes WHERE empresa_id = ? AND id = ?", {ll.empresa(), cliente});
        if (nombre.is_null()) rechazar("El cliente ya no existe.");
        return Json{{"nombre", nombre}, {"desglose", desglose(ll, cliente, ll.entero("p_desglose"))}};
      }
      if (pagosAntes || movimientosAntes) {
        // Older rows on demand: only the lists asked for.
        if (pagosAntes) pagina(ll, r, PAGOS, cliente, pagosAntes, limite);
        if (movimientosAntes) pagina(ll, r, MOVIMIENTOS, cliente, movimientosAntes, limite);
        return r;
      }
      Json fila = leerFilas(ll, planDe(ll, "clientes", "*", cliente, "id"));
      if (fila.empty()) rechazar("El cliente ya no existe.");
      r["cliente"] = std::move(fila[0]);
      nube::Plan creditos = planDe(ll, "disposiciones", "*", cliente, "cliente_id");
      creditos.orden = nube::leerOrden("fecha.asc,id.asc");
      r["disposiciones"] = leerFilas(ll, creditos);
      r["figuras"] = figuras(ll, cliente, r["cliente"], r["disposiciones"], ll.textoOpcional("p_hoy"));
      if (!ll.tiene("p_con_pagos") || ll.p("p_con_pagos").get<bool>()) pagina(ll, r, PAGOS, cliente, std::nullopt, limite);
      pagina(ll, r, MOVIMIENTOS, cliente, std::nullopt, limite);
      return r;
    },
}};

}  // namespace
}  // namespace clientes
