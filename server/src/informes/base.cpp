#include "informes/base.hpp"

#include "comun/error.hpp"
#include "comun/tiempo.hpp"
#include "dinero/moneda.hpp"
#include "libro/cierre.hpp"

#include <set>

namespace informes {

using nube::datos::Fila;

namespace {
const char* const DINERO_RECIBIDO =
    "p.anulado_en IS NULL AND p.monto_abonado > 0 AND p.estado LIKE 'pag%'";
}

Consulta::Consulta(nube::datos::Conexion& d, const std::string& empresa, std::int64_t u) : db(d), unix(u) {
  negocio = libro::cargarNegocio(db, empresa);
  hoy = negocio.hoy(unix);
  actual = periodoDe(hoy);
  inicio = std::chrono::steady_clock::now();
}

Consulta::Consulta(nube::Llamada& ll)
    : Consulta(ll.db, ll.empresa(), nube::segundosUnix(nube::leerInstante(ll.instante))) {
  if (ll.membresia) {
    admin = ll.membresia->esAdministrador();
    usuario = ll.membresia->usuario;
  }
  // The business's totals are for administrators: the permission list has no key for them.
  completa = admin;
  limiteMs = ll.ajustes.limite_informes_ms;
}

Periodo Consulta::periodoDe(const std::string& fecha) const {
  return {negocio.inicioDe(fecha), negocio.finDe(fecha), negocio.cobroDe(fecha)};
}

std::optional<std::string> Consulta::cerradoHasta() const { return libro::cerradoHasta(db, empresa()); }

void Consulta::vigilar() const {
  if (limiteMs <= 0) return;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
  if (ms > limiteMs) throw nube::ErrorServicio(500, "57014", "canceling statement due to statement timeout");
}

const char* const COLUMNAS_REGISTRO =
    "p.id, p.cliente_id, p.fecha, p.fecha_recepcion, p.estado, p.monto_abonado, p.interes_cargado, p.mora_cargada, "
    "p.saldo_antes, p.pago_minimo_aplicado, p.bajo_minimo, p.abono_inicial, p.cubre_primer_cobro, p.era_buro, "
    "p.anulado_en, p.forma_pago, p.capturado_por, p.capturado_en";

nucleo::RegistroCobro registroDe(const Fila& f) {
  nucleo::RegistroCobro r;
  r.id = f[0].get<long long>();
  r.cliente_id = f[1].get<long long>();
  r.fecha = f[2].get<std::string>();
  if (f[3].is_string()) r.fecha_recepcion = f[3].get<std::string>();
  r.estado = f[4].get<std::string>();
  r.monto = f[5].get<long long>();
  r.interes = f[6].get<long long>();
  r.mora = f[7].get<long long>();
  r.saldo_antes = f[8].get<long long>();
  if (f[9].is_number()) r.minimo = f[9].get<long long>();
  r.bajo_minimo = f[10].get<long long>() != 0;
  r.abono_inicial = f[11].get<long long>() != 0;
  r.cubre_primer_cobro = f[12].get<long long>() != 0;
  r.era_buro = f[13].get<long long>() != 0;
  r.anulado = !f[14].is_null();
  if (f[15].is_string()) r.forma = f[15].get<std::string>();
  if (f[16].is_string()) r.capturado_por = f[16].get<std::string>();
  if (f[17].is_string()) r.capturado_en = f[17].get<std::string>();
  return r;
}

std::map<long long, std::vector<nucleo::RegistroCobro>> registrosEn(const Consulta& q, const std::string& cobro) {
  std::map<long long, std::vector<nucleo::RegistroCobro>> porCliente;
  for (const auto& f : q.db.consultar(std::string("SELECT ") + COLUMNAS_REGISTRO +
                                          " FROM pagos p WHERE p.empresa_id = ? AND p.fecha = ? AND p.anulado_en IS "
                                          "NULL AND p.era_buro = 0",
                                      {q.empresa(), cobro})) {
    auto r = registroDe(f);
    if (nucleo::esCobroDeCalendario(r)) porCliente[r.cliente_id].push_back(std::move(r));
  }
  return porCliente;
}

namespace {
// The client's last positive instalments before a date, newest first.
std::vector<long long> abonosAntesDe(const Consulta& q, long long cliente, const std::string& fecha) {
  std::vector<long long> v;
  for (const auto& f : q.db.consultar(
           "SELECT p.monto_abonado FROM pagos p WHERE p.empresa_id = ? AND p.cliente_id = ? AND p.fecha < ? AND " +
               std::string(DINERO_RECIBIDO) + " AND p.abono_inicial = 0 ORDER BY p.fecha DESC, p.id DESC LIMIT 5",
           {q.empresa(), cliente, fecha}))
    v.push_back(f[0].get<long long>());
  return v;
}

bool pausadoEn(const Fila& c, const std::string& fecha) {
  auto hasta = c.textoOpcional("cobros_pausados_hasta");
  if (!hasta || hasta->empty() || *hasta < fecha) return false;
  auto desde = c.textoOpcional("cobros_pausados_desde");
  return !desde || desde->empty() || *desde <= fecha;
}
}  // namespace

std::vector<nucleo::Debido> debidosEn(const Consulta& q, const std::string& cobro, bool conPendientes) {
  std::vector<nucleo::Debido> debidos;
  for (auto& [cliente, registros] : registrosEn(q, cobro)) {
    nucleo::Debido d;
    d.cliente_id = cliente;
    for (auto& r : registros)
      if (!d.registro || r.id > d.registro->id) d.registro = r;
    debidos.push_back(std::move(d));
  }
  if (conPendientes) {
    std::set<long long> conRegistro;
    for (const auto& d : debidos) conRegistro.insert(d.cliente_id);
    for (const auto& c : q.db.consultar(
             "SELECT id, pago_minimo, saldo_actual, cobros_pausados_desde, cobros_pausados_hasta FROM clientes WHERE "
             "empresa_id = ? AND estado_credito = 'Activo' AND saldo_actual > 0 AND proxima_fecha = ?",
             {q.empresa(), cobro})) {
      const long long id = c.entero("id");
      if (conRegistro.count(id) || pausadoEn(c, cobro)) continue;
      nucleo::Debido d;
      d.cliente_id = id;
      d.minimo = c.entero("pago_minimo");
      d.saldo = c.entero("saldo_actual");
      debidos.push_back(std::move(d));
    }
  }
  for (auto& d : debidos) {
    const long long minimo = d.registro ? d.registro->minimo.value_or(0) : d.minimo;
    if (minimo <= 0) d.abonos = abonosAntesDe(q, d.cliente_id, cobro);
  }
  return debidos;
}

std::vector<nucleo::Entrada> entradasEntre(const Consulta& q, const std::string& desde, const std::string& hasta,
                                           const std::optional<std::string>& usuario) {
  const std::string despues = nucleo::sumarDias(hasta, 1);
  std::string sql =
      "SELECT substr(COALESCE(NULLIF(p.fecha_recepcion, ''), p.fecha), 1, 10) AS dia, p.forma_pago, "
      "SUM(p.monto_abonado), COUNT(*) FROM pagos p WHERE p.empresa_id = ? AND " +
      std::string(DINERO_RECIBIDO) +
      " AND ((p.fecha_recepcion >= ? AND p.fecha_recepcion < ?) OR ((p.fecha_recepcion IS NULL OR "
      "p.fecha_recepcion = '') AND p.fecha >= ? AND p.fecha < ?))";
  nube::datos::Parametros ps{q.empresa(), desde, despues, desde, despues};
  if (usuario) {
    sql += " AND p.capturado_por = ?";
    ps.push_back(*usuario);
  }
  sql += " GROUP BY 1, 2";
  std::vector<nucleo::Entrada> v;
  for (const auto& f : q.db.consultar(sql, ps)) {
    nucleo::Entrada e;
    e.dia = f[0].get<std::string>();
    if (f[1].is_string()) e.forma = f[1].get<std::string>();
    e.monto = f[2].get<long long>();
    e.pagos = f[3].get<long long>();
    v.push_back(std::move(e));
  }
  return v;
}

CobroDelPeriodo cobroDelPeriodo(const Consulta& q, const Periodo& p) {
  CobroDelPeriodo c;
  c.periodo = p;
  c.actual = p.desde <= q.hoy && q.hoy <= p.hasta;
  c.debidos = debidosEn(q, p.cobro, c.actual);
  c.cuenta = nucleo::cuentaDeCobro(c.debidos, q.negocio.pagoSugerido);
  c.entradas = nucleo::entradasDelPeriodo(p.desde, p.hasta, entradasEntre(q, p.desde, p.hasta));
  return c;
}

nlohmann::json turnoDelMiembro(const Consulta&) {
  return nlohmann::json{{"cobrado", 0}, {"movimientos", 0}, {"desde", nullptr}};
}

nlohmann::json cortesEntre(const Consulta& q, const std::string& desde, const std::string& hasta) {
  nlohmann::json cortes = nlohmann::json::array();
  const bool hayTabla =
      q.db.valor("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'cortes_turno'").get<long long>() > 0;
  if (!hayTabla) return cortes;
  for (const auto& f : q.db.consultar("SELECT usuario, fecha, cobrado_total, diferencia_total FROM cortes_turno WHERE "
                                      "empresa_id = ? AND fecha >= ? AND fecha <= ? ORDER BY fecha, id",
                                      {q.empresa(), desde, hasta}))
    cortes.push_back(nlohmann::json{{"usuario", f["usuario"]},
                                    {"fecha", f["fecha"]},
                                    {"cobrado", nucleo::deCentavos(f.entero("cobrado_total"))},
                                    {"diferencia", nucleo::deCentavos(f.entero("diferencia_total"))}});
  return cortes;
}

}  // namespace informes
