// Speed of the three report procedures on large generated businesses: N clients collected
// every week for W weeks (a payment or a miss per client and week, about one in twelve
// clients late at the end, one in ten without a minimum), written straight into the tables
// the reports read. Each procedure runs through the registry as a call would, inside the
// process; the figures are the median and the slowest of the runs.
#include "../tests/ayuda.hpp"
#include "calendario/fechas.hpp"
#include "libro/negocio.hpp"
#include "rpc/registro.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Json = nlohmann::json;

void generar(nube::datos::Conexion& db, const std::string& e, int clientes, int semanas, const std::string& hoy) {
  const auto n = libro::cargarNegocio(db, e);
  const std::string cobro = n.cobroDe(hoy);
  // The last collection date with records: this week's once it came, else last week's.
  const std::string ultima = hoy >= cobro ? cobro : nucleo::sumarDias(cobro, -7);
  const std::string inicio = nucleo::sumarDias(ultima, -7 * (semanas - 1) - 3);
  nube::datos::Transaccion t(db);
  db.ejecutar(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO clientes (empresa_id, "
      "id, nombre, telefono, direccion, estado_credito, saldo_actual, proxima_fecha, frecuencia_pago, "
      "fecha_inicio_credito, capital_inicial, monto_inicial, pago_minimo, creado_en) SELECT ?, i, 'Cliente ' || "
      "printf('%05d', i), '55' || (10000000 + i), 'Calle ' || (i % 90), CASE WHEN i % 20 = 0 THEN 'Liquidado' ELSE "
      "'Activo' END, CASE WHEN i % 20 = 0 THEN 0 ELSE 150000 + (i % 7) * 10000 END, CASE WHEN i % 20 = 0 THEN NULL "
      "WHEN i % 9 = 0 AND ? < ? THEN ? ELSE date(?, '+7 days') END, 'Semanal', ?, 500000, 500000, CASE WHEN i % 10 = "
      "3 THEN 0 ELSE 25000 END, ? FROM n",
      {clientes, e, ultima, cobro, cobro, ultima, inicio, inicio + "T16:00:00Z"});
  db.ejecutar("INSERT INTO disposiciones (empresa_id, id, cliente_id, fecha, capital, monto_total, saldo_pendiente, "
              "estado, origen, creado_en, fecha_orden, secuencia) SELECT empresa_id, id, id, ?, 500000, 650000, "
              "saldo_actual, CASE WHEN saldo_actual > 0 THEN 'Activa' ELSE 'Liquidada' END, 'alta', creado_en, ?, id "
              "FROM clientes WHERE empresa_id = ?",
              {inicio, inicio, e});
  // Week k (0 oldest) of client i (every earlier shift closed: only today's records are in
  // an open one): a miss when the hash says so, and the late clients'
  // last (i % 5 + 1) weeks; a client without a minimum pays 300.
  db.ejecutar(
      "WITH RECURSIVE w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < ? - 1), r AS (SELECT c.id AS "
      "cliente, c.pago_minimo AS minimo, w.k AS k, date(?, '-' || (7 * (? - 1 - w.k)) || ' days') AS fecha, CASE "
      "WHEN (c.id % 12 = 0 AND w.k >= ? - 1 - c.id % 5) OR ((c.id * 7919 + w.k * 104729) % 100 < 12) THEN 'Falta' "
      "ELSE 'Pago' END AS estado FROM clientes c, w WHERE c.empresa_id = ?) INSERT INTO pagos (empresa_id, id, "
      "cliente_id, fecha, fecha_recepcion, estado, monto_abonado, mora_cargada, bajo_minimo, pago_minimo_aplicado, "
      "forma_pago, capturado_por, capturado_en, saldo_antes, saldo_despues, origen, fecha_orden, secuencia, corte_id) SELECT "
      "?, cliente * 1000 + k, cliente, fecha, fecha, estado, CASE WHEN estado = 'Falta' THEN 0 WHEN minimo = 0 THEN "
      "30000 WHEN (cliente + k) % 17 = 0 THEN 15000 ELSE minimo END, CASE WHEN estado = 'Falta' THEN 5000 ELSE 0 "
      "END, CASE WHEN estado = 'Pago' AND minimo > 0 AND (cliente + k) % 17 = 0 THEN 1 ELSE 0 END, minimo, CASE "
      "WHEN estado = 'Pago' THEN CASE WHEN k % 4 = 0 THEN 'Transferencia' ELSE 'Efectivo' END END, CASE WHEN "
      "cliente % 3 = 0 THEN 'cobrador' ELSE 'dueno' END, fecha || 'T18:00:00Z', 200000, 190000, 'cobranza', fecha, "
      "cliente * 1000 + k, CASE WHEN fecha < ? THEN 1 END FROM r",
      {semanas, ultima, semanas, semanas, e, e, hoy});
  db.ejecutar("INSERT INTO asignaciones_abono (empresa_id, pago_id, disposicion_id, monto) SELECT empresa_id, id, "
              "cliente_id, monto_abonado FROM pagos WHERE empresa_id = ? AND monto_abonado > 0",
              {e});
  db.ejecutar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) INSERT INTO gestiones "
              "(empresa_id, id, cliente_id, tipo, nota, usuario, fecha, creado_en) SELECT c.empresa_id, c.id * 10 + "
              "n.i, c.id, CASE n.i WHEN 1 THEN 'Llamada' WHEN 2 THEN 'Visita' ELSE 'Nota' END, 'Sin novedad', "
              "'dueno', date(?, '-' || n.i || ' days'), ? FROM clientes c, n WHERE c.empresa_id = ? AND c.id % 12 = 0",
              {hoy, hoy + "T17:00:00Z", e});
  db.ejecutar("INSERT OR REPLACE INTO libro_empresas (empresa_id, cerrado_hasta) VALUES (?, ?)",
              {e, n.finDe(nucleo::sumarDias(n.inicioDe(hoy), -1))});
  db.ejecutar("ANALYZE");
  t.confirmar();
}

struct Tiempo {
  double mediana = 0, peor = 0;
};

Tiempo medir(nube::Servicio& s, const nube::Contexto& ctx, const std::string& proc, const Json& p, int veces) {
  std::vector<double> ms;
  for (int i = 0; i < veces; ++i) {
    auto db = s.base().tomar();
    const auto t0 = std::chrono::steady_clock::now();
    nube::ejecutarProcedimiento(*db, ctx, s.ajustes(), proc, p);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<int, int>> casos = {{1250, 156}, {2500, 156}, {5000, 52}, {5000, 104}, {5000, 156}};
  if (argc > 2) casos = {{std::atoi(argv[1]), std::atoi(argv[2])}};
  std::printf("%-8s %-7s %-9s | %-22s | %-22s | %-22s\n", "clientes", "semanas", "registros", "dashboard_resumen",
              "atrasados_lista", "informes_semana");
  for (auto [clientes, semanas] : casos) {
    const auto carpeta = prueba::carpetaTemporal();
    {
      nube::Servicio s(nube::cargarAjustes(carpeta, {{"argon2_memoria_kib", "8192"}, {"argon2_pasadas", "1"}}));
      const auto e = prueba::crearEmpresaDePrueba(s, "Banco de pruebas");
      long long registros = 0;
      {
        auto db = s.base().tomar();
        const auto n = libro::cargarNegocio(*db, e.id);
        const std::string hoy = n.hoy(nube::segundosUnix());
        generar(*db, e.id, clientes, semanas, hoy);
        registros = db->valor("SELECT COUNT(*) FROM pagos WHERE empresa_id = ?", {e.id}).get<long long>();
      }
      const auto ctx = prueba::contextoDe(s, e.adminId);
      const Json p{{"p_empresa", e.id}};
      const auto d = medir(s, ctx, "dashboard_resumen", p, 15);
      const auto a = medir(s, ctx, "atrasados_lista", p, 15);
      const auto w = medir(s, ctx, "informes_semana", p, 15);
      std::printf("%-8d %-7d %-9lld | %8.1f ms (peor %5.1f) | %8.1f ms (peor %5.1f) | %8.1f ms (peor %5.1f)\n",
                  clientes, semanas, registros, d.mediana, d.peor, a.mediana, a.peor, w.mediana, w.peor);
      std::fflush(stdout);
    }
    std::error_code ec;
    if (argc > 3) std::printf("datos en %s\n", carpeta.c_str());  // kept to look into
    else std::filesystem::remove_all(carpeta, ec);
  }
}
