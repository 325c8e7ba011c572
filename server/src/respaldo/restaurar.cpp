// Restoring an archive into a business that has no clients yet: the archive is checked with
// the same rule the interface uses (format, tables, counts), its rows are written as they
// were with this business's id, the numbering continues after the restored ids, and then
// every client's ledger is replayed: a balance that does not follow from the restored rows
// refuses the whole restore. Everything happens in the call's one transaction, so a refusal
// or a service stopped halfway leaves the business as it was.
#include "datos/dialecto.hpp"
#include "libro/cuenta.hpp"
#include "libro/dinero.hpp"
#include "libro/operacion.hpp"
#include "respaldo/archivo.hpp"
#include "respaldo/derivadas.hpp"
#include "respaldo/revision.hpp"
#include "respaldo/tablas.hpp"
#include "rpc/registro.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <future>
#include <map>
#include <limits>
#include <set>
#include <stdexcept>
#include <thread>

namespace respaldo {
namespace {

using libro::rechazar;
using nube::TipoParametro;

// Tables written in this order (parents before the rows that name them). The members keep
// their own accounts and the business its identity: neither is replaced.
const std::vector<std::string> kEscritas = {"clasificaciones", "clientes",     "disposiciones", "pagos",
                                            "asignaciones_abono", "movimientos_cuenta", "cortes_turno", "gestiones",
                                            "caja_movimientos",   "auditoria"};
// The settings of the business that the ledger depends on (its calendar and closes).
const std::vector<std::string> kAjustes = {"dia_cobro",      "periodo_inicio", "periodo_inicio_anterior",
                                           "periodo_cambio_desde", "cierre_hora", "cierre_hora_anterior",
                                           "formas_pago",    "pago_sugerido",  "codigo_pais", "zona_horaria",
                                           "tipos_gasto",    "credito_pequeno_hasta"};

std::set<std::string> columnasDe(nube::datos::Conexion& db, const std::string& tabla) {
  auto nombres = nube::datos::dialecto::columnasDe(db, tabla);
  return {nombres.begin(), nombres.end()};
}

nube::datos::Valor valorGuardable(const Json& v) {
  if (v.is_object() || v.is_array()) return v.dump();
  return v;
}

// Rows go in many to a statement (as many as fit under the engines' limit of bound values):
// one statement per row paid its parse, bind and step overhead 200,000 times.
constexpr std::size_t kValoresPorSentencia = 30000;
constexpr std::size_t kFilasPorSentencia = 500;

// A table's rows as the statements that write them, built on a thread of their own while the
// connection writes the tables before (reading the archive's values and copying them costs a
// sixth of the writing).
struct Lote {
  std::string sentencia;
  nube::datos::Parametros valores;
};
struct TablaPreparada {
  std::vector<Lote> lotes;
  bool danada = false;         // a damaged row comes after the last batch
  std::vector<long long> ids;  // with `conIds`: the rows' ids in the order they are written
};

TablaPreparada prepararTabla(const std::set<std::string>& columnas, const std::string& empresa, const std::string& tabla,
                             const Json& filas, bool conIds) {
  TablaPreparada p;
  const bool conId = columnas.count("id") && tabla != "auditoria";
  std::string nombresPendientes;
  Lote lote;
  std::size_t filasPendientes = 0, porFila = 0;
  auto cerrar = [&] {
    if (filasPendientes == 0) return;
    p.lotes.push_back(std::move(lote));
    lote = Lote();
    filasPendientes = 0;
  };
  std::vector<const Json*> propios;
  for (const auto& fila : filas) {
    // A damaged row is refused after the rows before it were written, so a row that breaks a
    // constraint earlier in the table is the one reported, as when each row went alone.
    if (!fila.is_object()) {
      cerrar();
      p.danada = true;
      return p;
    }
    std::string nombres = "empresa_id";
    propios.clear();
    for (auto it = fila.begin(); it != fila.end(); ++it) {
      // Only the table's own columns reach SQL; a column this version does not have is left out.
      if (it.key() == "empresa_id" || !columnas.count(it.key())) continue;
      if (tabla == "auditoria" && it.key() == "id") continue;  // numbered by the whole service
      nombres += ", " + it.key();
      propios.push_back(&it.value());
    }
    if (conId && !(fila.contains("id") && fila["id"].is_number_integer())) {
      cerrar();
      p.danada = true;
      return p;
    }
    if (conIds && conId) p.ids.push_back(fila["id"].get<long long>());
    // Consecutive rows with the same columns share a statement.
    if (filasPendientes > 0 && (nombres != nombresPendientes || filasPendientes >= kFilasPorSentencia ||
                                lote.valores.size() + propios.size() + 1 > kValoresPorSentencia))
      cerrar();
    if (filasPendientes == 0) {
      nombresPendientes = nombres;
      porFila = propios.size() + 1;
      lote.sentencia = "INSERT INTO " + tabla + " (" + nombres + ") VALUES ";
    }
    std::string marcas = "(?";
    for (std::size_t i = 1; i < porFila; ++i) marcas += ", ?";
    lote.sentencia += (filasPendientes ? ", " : "") + marcas + ")";
    lote.valores.push_back(empresa);
    for (const Json* v : propios) lote.valores.push_back(valorGuardable(*v));
    ++filasPendientes;
  }
  cerrar();
  return p;
}

void escribirTabla(nube::datos::Conexion& db, const std::string& tabla, TablaPreparada& p) {
  for (auto& lote : p.lotes) {
    try {
      db.ejecutar(lote.sentencia, lote.valores);
    } catch (const nube::datos::ErrorDeRestriccion&) {
      rechazar("El respaldo tiene datos que no cuadran en la tabla " + tabla + ".");
    }
    lote = Lote();  // written: its copies are not needed any more
  }
  if (p.danada) rechazar("La tabla " + tabla + " del respaldo está dañada.");
}

void ponerAjustes(nube::datos::Conexion& db, const std::string& empresa, const Json& filas) {
  if (!filas.is_array() || filas.empty() || !filas[0].is_object()) return;
  const Json& e = filas[0];
  for (const auto& c : kAjustes) {
    if (!e.contains(c)) continue;
    try {
      db.ejecutar("UPDATE empresas SET " + c + " = ? WHERE id = ?", {valorGuardable(e[c]), empresa});
    } catch (const nube::datos::ErrorDeRestriccion&) {
      rechazar("El respaldo tiene datos que no cuadran en la tabla empresa.");
    }
  }
  // The closed periods: the next close starts after the archive's last one.
  if (e.contains("cerrado_hasta") && e["cerrado_hasta"].is_string())
    db.ejecutar(
        "INSERT INTO libro_empresas (empresa_id, cerrado_hasta) VALUES (?, ?) "
        "ON CONFLICT (empresa_id) DO UPDATE SET cerrado_hasta = excluded.cerrado_hasta",
        {empresa, e["cerrado_hasta"]});
}

// Numbering continues after the restored rows; the ledger order after the last place used.
void seguirNumeracion(nube::datos::Conexion& db, const std::string& empresa) {
  auto poner = [&](const std::string& clave, long long siguiente) {
    db.ejecutar(
        "INSERT INTO secuencias (empresa_id, tabla, siguiente) VALUES (?, ?, ?) "
        "ON CONFLICT (empresa_id, tabla) DO UPDATE SET siguiente = " +
            nube::datos::dialecto::mayor(db.motor(), "secuencias.siguiente", "excluded.siguiente"),
        {empresa, clave, siguiente});
  };
  long long lugar = 0;
  for (const auto& t : kEscritas) {
    const auto columnas = columnasDe(db, t);
    if (columnas.count("id") && t != "auditoria")
      poner(t, db.valor("SELECT coalesce(max(id), 0) + 1 FROM " + t + " WHERE empresa_id = ?", {empresa}).get<long long>());
    if (columnas.count("secuencia"))
      lugar = std::max(lugar, db.valor("SELECT coalesce(max(secuencia), 0) FROM " + t + " WHERE empresa_id = ?", {empresa})
                                  .get<long long>());
  }
  poner("libro", lugar + 1);
}

// The identity of every balance: replaying each client's restored rows gives its stored
// balance, credit by credit; and the balances add up to the archive's total. The accounts are
// read with one query per table (the rows are this transaction's own) and replayed side by
// side (the replay reads nothing); the first client, by id, that does not add up is reported.
long long comprobarSaldos(nube::datos::Conexion& db, const libro::Operacion& op, const Json& manifiesto) {
  struct Revision {
    std::string nombre;
    libro::Centavos guardado = 0;
    std::vector<libro::Centavos> guardados;
    std::optional<libro::Cuenta> cuenta;
    bool cuadra = false;
    std::exception_ptr error;  // a refusal of the service's own, given as it is
  };
  std::vector<Revision> revisiones;
  for (auto& c : libro::cargarCuentas(db, op.empresa())) {
    Revision r{.nombre = c.cliente.nombre, .guardado = c.cliente.saldo};
    for (const auto& k : c.creditos) r.guardados.push_back(k.saldo);
    r.cuenta = std::move(c);
    revisiones.push_back(std::move(r));
  }
  std::atomic<std::size_t> siguiente{0};
  auto reproducir = [&] {
    for (std::size_t i; (i = siguiente++) < revisiones.size();) {
      Revision& r = revisiones[i];
      try {
        libro::asentar(*r.cuenta, op.negocio, op.hoy);
      } catch (const nube::ErrorServicio&) {
        r.error = std::current_exception();
        continue;
      } catch (const std::exception&) {
        continue;
      }
      r.cuadra = r.cuenta->cliente.saldo == r.guardado;
      for (std::size_t k = 0; r.cuadra && k < r.guardados.size(); ++k) r.cuadra = r.cuenta->creditos[k].saldo == r.guardados[k];
      r.cuenta.reset();  // freed here, beside the others
    }
  };
  const unsigned hilos = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> obreros;
  for (unsigned i = 1; i < hilos && i < revisiones.size() / 64; ++i) obreros.emplace_back(reproducir);
  reproducir();
  for (auto& o : obreros) o.join();

  long long total = 0;
  for (const auto& r : revisiones) {
    if (r.error) std::rethrow_exception(r.error);
    if (!r.cuadra) rechazar("El saldo de " + r.nombre + " no cuadra con sus movimientos; no se restauró nada.");
    total += r.guardado;
  }
  if (manifiesto.contains("saldo_total") && manifiesto["saldo_total"].is_number() &&
      libro::centavosDe(manifiesto["saldo_total"]) != total)
    rechazar("El saldo total del respaldo no cuadra con sus clientes; no se restauró nada.");
  return total;
}

// SQLite keeps 2 MB of pages per connection by default: a restore's transaction writes a few
// hundred megabytes of table and index pages, and with the small cache it spills them to the
// log and reads them back over and over while the indexes grow. While it runs its connection
// keeps up to 512 MB; afterwards the default again.
struct CacheAmplia {
  explicit CacheAmplia(nube::datos::Conexion& c) : db(c) {
    if (db.motor() == nube::datos::Motor::sqlite) db.ejecutar("PRAGMA cache_size = -524288");
  }
  ~CacheAmplia() {
    try {
      if (db.motor() == nube::datos::Motor::sqlite) db.ejecutar("PRAGMA cache_size = -2000");
    } catch (...) {
    }
  }
  nube::datos::Conexion& db;
};

const nube::RegistroDeProcedimiento rRestaurar{{
    .nombre = "respaldo_restaurar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_solicitud", TipoParametro::uuid},
                   {"p_respaldo", TipoParametro::objeto}},
    .requisito = nube::Requisito::administrador(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      auto& db = ll.db;
      const Json& r = ll.p("p_respaldo");
      const Json manifiestoDado = r.contains("manifiesto") ? r["manifiesto"] : Json();
      static const Json sinTablas = Json::object();
      const Json& tablas = r.contains("tablas") && r["tablas"].is_object() ? r["tablas"] : sinTablas;
      std::map<std::string, nucleo::MiembroTabla> formas;
      for (const auto& t : nucleo::tablasRespaldo())
        if (tablas.contains(t))
          formas[t] = {true, tablas[t].is_array(), tablas[t].is_array() ? static_cast<long long>(tablas[t].size()) : 0};
      Json manifiesto;
      try {
        manifiesto = nucleo::revisarRespaldo(manifiestoDado.is_object() ? std::optional(manifiestoDado.dump()) : std::nullopt,
                                             formas);
      } catch (const std::runtime_error& e) {
        rechazar(e.what());
      }
      if (db.valor("SELECT count(*) FROM clientes WHERE empresa_id = ?", {ll.empresa()}).get<long long>() > 0)
        rechazar("Solo se puede restaurar un respaldo en un negocio sin clientes.");
      // A business that has clients' history of any kind (removed clients' rows) is not empty either.
      for (const auto& t : kEscritas)
        if (t != "auditoria" && t != "clasificaciones" && contarFilas(db, ll.empresa(), t) > 0)
          rechazar("Solo se puede restaurar un respaldo en un negocio sin clientes.");

      // Each table's statements are built a few tables ahead of the one being written.
      std::vector<std::string> escritas;
      std::map<std::string, std::set<std::string>> columnas;
      for (const auto& t : kEscritas)
        if (tablas.contains(t)) escritas.push_back(t), columnas[t] = columnasDe(db, t);
      const std::string empresa = ll.empresa();
      std::vector<std::future<TablaPreparada>> preparadas(escritas.size());
      auto preparar = [&](std::size_t i) {
        if (i < escritas.size() && !preparadas[i].valid())
          preparadas[i] = std::async(std::launch::async, [&, i] {
            return prepararTabla(columnas.at(escritas[i]), empresa, escritas[i], tablas[escritas[i]], escritas[i] == "pagos");
          });
      };
      for (std::size_t k = 0; k <= 3; ++k) preparar(k);
      CacheAmplia cache(db);
      db.ejecutar("DELETE FROM clasificaciones WHERE empresa_id = ?", {ll.empresa()});
      ponerAjustes(db, ll.empresa(), tablas.value("empresa", Json::array()));
      for (std::size_t i = 0; i < escritas.size(); ++i) {
        for (std::size_t k = i; k <= i + 3; ++k) preparar(k);
        TablaPreparada p = preparadas[i].get();
        const std::string& t = escritas[i];
        if (t != "pagos") {
          escribirTabla(db, t, p);
          continue;
        }
        // The records' day totals and report marks are written once for all of them, right
        // after them (before the next table, so a fault is still reported for its table).
        apartarDisparadores(db, empresa);
        escribirTabla(db, t, p);
        rehacerDerivadas(db, empresa, p.ids);
      }
      seguirNumeracion(db, ll.empresa());

      libro::Operacion op(ll, false);
      const long long total = comprobarSaldos(db, op, manifiesto);
      const Json origen = tablas.contains("empresa") && tablas["empresa"].is_array() && !tablas["empresa"].empty()
                              ? tablas["empresa"][0]
                              : Json::object();
      const std::string de = origen.value("negocio_nombre", Json()).is_string() &&
                                     !origen["negocio_nombre"].get<std::string>().empty()
                                 ? origen["negocio_nombre"].get<std::string>()
                                 : (origen.value("nombre", Json()).is_string() ? origen["nombre"].get<std::string>() : "");
      const long long clientes = contarFilas(db, ll.empresa(), "clientes");
      const long long pagos = contarFilas(db, ll.empresa(), "pagos");
      ll.auditar({.accion = "respaldo:restaurar",
                  .detalle = Json{{"respaldo_de", de}, {"clientes", clientes}, {"pagos", pagos},
                                  {"saldo_total", libro::dinero(total)}}});
      return Json{{"clientes", clientes}, {"pagos", pagos}, {"respaldo_de", de}, {"saldo_total", libro::dinero(total)}};
    },
    // The size of this body was decided from its headers before it was read: up to
    // limite_respaldo_bytes, and only for an administrator's session (Servicio::cuerpoAdmitido).
    .limiteCuerpoBytes = std::numeric_limits<std::int64_t>::max(),
}};

}  // namespace
}  // namespace respaldo
