#include "libro/cierre.hpp"

#include "acceso/auditoria.hpp"
#include "calendario/fechas.hpp"
#include "comun/tiempo.hpp"
#include "datos/candados.hpp"
#include "credito/condiciones.hpp"
#include "libro/captura.hpp"
#include "libro/cuenta.hpp"
#include "libro/dinero.hpp"
#include "libro/operacion.hpp"

#include <cstdio>

namespace libro {

using nube::datos::Conexion;

namespace {

std::string instanteTexto(std::int64_t unix) {
  return nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(unix)));
}

// Writes the automatic misses of one period; returns how many.
int cerrarPeriodo(Conexion& db, const Negocio& n, const std::string& desde, const std::string& hasta,
                  std::int64_t cierre, const std::string& hoy) {
  const std::string instante = instanteTexto(cierre);
  int faltas = 0;
  auto ids = db.consultar(
      "SELECT id FROM clientes WHERE empresa_id = ? AND estado_credito = ? AND saldo_actual > 0 ORDER BY id",
      {n.id, nucleo::ESTADO_ACTIVO});
  for (const auto& fila : ids) {
    // The misses go after everything stored: the replay starts from the stored balances.
    auto cuenta = cargarCuentaReciente(db, n.id, fila.entero("id"),
                                       {.lugar = hasta, .desdeFecha = std::min(desde, n.inicioDe(hoy))});
    if (!cuenta) continue;
    auto& c = *cuenta;
    // Only cycles that had started by the end of the period.
    std::string inicioCiclo;
    for (const auto& m : c.movimientos)
      if (m.secuencia == c.inicioCiclo) inicioCiclo = m.fecha;
    if (inicioCiclo.empty() || inicioCiclo > hasta) continue;
    const auto& k = c.cliente;
    std::string d = k.ancla ? *k.ancla : nucleo::siguienteDiaDeCobro(k.inicioCredito.value_or(hasta), n.diaCobro);
    const int largo = nucleo::diasDelPeriodo(k.frecuencia);
    if (d < desde) d = nucleo::sumarDias(d, ((nucleo::diasEntre(d, desde) + largo - 1) / largo) * largo);
    const auto ocupadas = c.fechasOcupadas();
    std::vector<std::string> pendientes;
    for (; d <= hasta; d = nucleo::sumarDias(d, largo))
      if (!c.ocupada(d, ocupadas) && !enPausa(k, d)) pendientes.push_back(d);
    if (pendientes.empty()) continue;
    std::vector<long long> nuevos;
    Json antes;
    operarCuenta(db, n, hoy, c, {
        .cambiar = [&](Cuenta& cuenta, Json& estado) {
          antes = estado;
          for (const auto& fecha : pendientes) {
            Captura falta;
            falta.estado = nucleo::TIPO_FALTA;
            falta.fecha = fecha;
            falta.recepcion = hasta;
            falta.capturadoEn = instante;
            falta.origen = "cierre";
            nuevos.push_back(agregarCaptura(cuenta, db, falta, CAPTURA_AUTOMATICA, instante));
          }
        },
        // One system row per miss.
        .asentado = [&](Cuenta& cuenta) -> Asentado {
          for (long long id : nuevos) {
            const RegistroLibro* r = cuenta.registro(id);
            nube::EntradaDeAuditoria e;
            e.entidad = "cliente";
            e.entidadId = cuenta.cliente.id;
            e.accion = "falta_automatica";
            e.clienteId = cuenta.cliente.id;
            e.antes = antes;
            e.despues = Json{{"estado", nucleo::TIPO_FALTA},
                             {"fecha", r->fecha},
                             {"mora", nucleo::deCentavos(r->mora())},
                             {"interes", nucleo::deCentavos(r->interes())},
                             {"saldo_actual", nucleo::deCentavos(cuenta.cliente.saldo)},
                             {"proxima_fecha", cuenta.cliente.proximaFecha ? Json(*cuenta.cliente.proximaFecha) : Json()}};
            nube::auditar(db, nube::Contexto{}, n.id, instante, e);
            ++faltas;
          }
          return {};
        },
        // Misses at the end move no money: the account stays as valid as it was.
        .exigirValida = false,
    });
  }
  // Clients whose pause ended inside this period are collected again from the next one: the
  // log says so (a system row, like the automatic misses).
  for (const auto& f : db.consultar("SELECT id, cobros_pausados_hasta FROM clientes WHERE empresa_id = ? AND "
                                    "cobros_pausados_hasta >= ? AND cobros_pausados_hasta <= ? ORDER BY id",
                                    {n.id, desde, hasta})) {
    nube::EntradaDeAuditoria e;
    e.entidad = "cliente";
    e.entidadId = f.entero("id");
    e.accion = "reanudar_tras_pausa";
    e.clienteId = f.entero("id");
    e.despues = Json{{"cobros_pausados_hasta", f.texto("cobros_pausados_hasta")}, {"reanuda_desde", nucleo::sumarDias(hasta, 1)}};
    nube::auditar(db, nube::Contexto{}, n.id, instante, e);
  }
  db.ejecutar(
      "INSERT INTO cierres_periodo (empresa_id, cobro, desde, hasta, cierre_en, procesado_en, "
      "faltas_marcadas) VALUES (?,?,?,?,?,?,?) ON CONFLICT (empresa_id, hasta) DO UPDATE SET cobro = excluded.cobro, "
      "desde = excluded.desde, cierre_en = excluded.cierre_en, procesado_en = excluded.procesado_en, "
      "faltas_marcadas = excluded.faltas_marcadas",
      {n.id, n.cobroDe(desde), desde, hasta, instante, nube::ahoraIso(), faltas});
  return faltas;
}

}  // namespace

std::optional<std::string> cerradoHasta(Conexion& db, const std::string& empresa) {
  auto v = db.valor("SELECT cerrado_hasta FROM libro_empresas WHERE empresa_id = ?", {empresa});
  if (v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

int cerrarPeriodosVencidos(Conexion& db, const Negocio& n, std::int64_t unix) {
  const std::string hoy = n.hoy(unix);
  auto hasta = cerradoHasta(db, n.id);
  // Nothing due: no queueing, so writers of different accounts stay parallel.
  if (hasta && n.cierreDe(n.finDe(nucleo::sumarDias(*hasta, 1))) > unix) return 0;
  // Due (or the first call): one instance closes, the others wait and find it closed.
  db.bloquear(nube::datos::candadoDeCierre(n.id));
  hasta = cerradoHasta(db, n.id);
  if (!hasta) {
    // A business's first ledger call: the periods already over had nothing to close.
    std::string fin = nucleo::sumarDias(n.inicioDe(hoy), -1);
    if (n.cierreDe(n.finDe(hoy)) <= unix) fin = n.finDe(hoy);
    db.ejecutar("INSERT INTO libro_empresas (empresa_id, cerrado_hasta) VALUES (?, ?)", {n.id, fin});
    return 0;
  }
  int faltas = 0;
  for (int vueltas = 0; vueltas < 1000; ++vueltas) {
    const std::string desde = nucleo::sumarDias(*hasta, 1);
    const std::string fin = n.finDe(desde);
    const std::int64_t cierre = n.cierreDe(fin);
    if (cierre > unix) break;
    faltas += cerrarPeriodo(db, n, desde, fin, cierre, hoy);
    db.ejecutar("UPDATE libro_empresas SET cerrado_hasta = ? WHERE empresa_id = ?", {fin, n.id});
    hasta = fin;
  }
  return faltas;
}

namespace {
// Whether a period of the business is over and not closed. A business without ledger
// activity has nothing to close (its first ledger call sets where closing starts).
bool cierrePendiente(Conexion& db, const Negocio& n, std::int64_t unix) {
  auto hasta = cerradoHasta(db, n.id);
  return hasta && n.cierreDe(n.finDe(nucleo::sumarDias(*hasta, 1))) <= unix;
}
}  // namespace

void cerrarAntesDeLeer(Conexion& db, const std::string& empresa, std::int64_t unix) {
  if (empresa.empty() || db.enTransaccion()) return;  // inside a transaction its owner decides
  try {
    Negocio n = cargarNegocio(db, empresa);
    if (!cierrePendiente(db, n, unix)) return;
    nube::datos::Transaccion t(db);
    // Looked at again inside the write transaction: another call may have closed it meanwhile.
    n = cargarNegocio(db, empresa);
    if (cierrePendiente(db, n, unix)) cerrarPeriodosVencidos(db, n, unix);
    t.confirmar();
  } catch (const std::exception& x) {
    // The read is still answered (as before the close); the timer and the next write retry it.
    std::fprintf(stderr, "cierre de periodos antes de leer (%s): %s\n", empresa.c_str(), x.what());
  }
}

}  // namespace libro
