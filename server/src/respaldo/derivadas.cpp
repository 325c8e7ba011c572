// What the per-record triggers of `pagos` would have left after inserting a restore's records
// one by one, written set by set:
//  - dinero_recibido and cobros_por_dia add each counted record to its day's row, so they get
//    each group's sum and count added (onto a row that may already exist, as a trigger would);
//  - informes_marcas gives the date of each inserted record the business's highest mark + 1,
//    so after n records the k-th one's date holds (highest mark before) + k, and a date's
//    final mark is that of its last record in the order they were inserted.
#include "respaldo/derivadas.hpp"

#include "datos/candados.hpp"
#include "datos/dialecto.hpp"

#include <map>
#include <unordered_map>

namespace respaldo {

using nube::datos::Motor;

void apartarDisparadores(nube::datos::Conexion& db, const std::string& empresa) {
  if (db.motor() == Motor::sqlite)
    db.ejecutar("INSERT INTO restauraciones_en_curso (empresa_id) VALUES (?)", {empresa});
  else
    db.valor("SELECT set_config('tandara.restaurando', ?, true)", {empresa});
}

namespace {

void rehacerMarcas(nube::datos::Conexion& db, const std::string& empresa, const std::vector<long long>& orden) {
  if (orden.empty()) return;
  // The triggers raise a business's marks one writer at a time on a server engine.
  if (db.motor() == Motor::postgres) db.bloquear("informes_marcas:" + empresa);
  std::unordered_map<long long, std::string> fechaDe;
  fechaDe.reserve(orden.size());
  for (const auto& f : db.consultar("SELECT id, fecha FROM pagos WHERE empresa_id = ?", {empresa}))
    fechaDe.emplace(f.entero("id"), f.texto("fecha"));
  const long long antes =
      db.valor("SELECT COALESCE(MAX(marca), 0) FROM informes_marcas WHERE empresa_id = ?", {empresa}).get<long long>();
  std::map<std::string, long long> marca;
  for (std::size_t k = 0; k < orden.size(); ++k) {
    auto it = fechaDe.find(orden[k]);
    if (it != fechaDe.end()) marca[it->second] = antes + static_cast<long long>(k) + 1;
  }
  constexpr std::size_t kPorSentencia = 500;
  auto it = marca.begin();
  while (it != marca.end()) {
    std::string sql = "INSERT INTO informes_marcas (empresa_id, fecha, marca) VALUES ";
    nube::datos::Parametros valores;
    for (std::size_t n = 0; n < kPorSentencia && it != marca.end(); ++n, ++it) {
      sql += n ? ", (?, ?, ?)" : "(?, ?, ?)";
      valores.push_back(empresa);
      valores.push_back(it->first);
      valores.push_back(it->second);
    }
    db.ejecutar(sql + " ON CONFLICT (empresa_id, fecha) DO UPDATE SET marca = excluded.marca", valores);
  }
}

}  // namespace

void rehacerDerivadas(nube::datos::Conexion& db, const std::string& empresa, const std::vector<long long>& ordenDePagos) {
  if (db.motor() == Motor::sqlite)
    db.ejecutar("DELETE FROM restauraciones_en_curso WHERE empresa_id = ?", {empresa});
  else
    db.valor("SELECT set_config('tandara.restaurando', '', true)");
  const std::string comoPago = "estado " + std::string(nube::datos::dialecto::comoSinMayusculas(db.motor())) + " 'pag%'";
  db.ejecutar(
      "INSERT INTO dinero_recibido (empresa_id, dia, forma, usuario, monto, pagos) "
      "SELECT empresa_id, substr(COALESCE(NULLIF(fecha_recepcion, ''), fecha), 1, 10), COALESCE(forma_pago, ''), "
      "COALESCE(capturado_por, ''), SUM(monto_abonado), COUNT(*) FROM pagos "
      "WHERE empresa_id = ? AND anulado_en IS NULL AND monto_abonado > 0 AND " + comoPago + " GROUP BY 1, 2, 3, 4 "
      "ON CONFLICT (empresa_id, dia, forma, usuario) DO UPDATE "
      "SET monto = dinero_recibido.monto + excluded.monto, pagos = dinero_recibido.pagos + excluded.pagos",
      {empresa});
  db.ejecutar(
      "INSERT INTO cobros_por_dia (empresa_id, fecha, estado, forma, monto, registros) "
      "SELECT empresa_id, fecha_recepcion, estado, COALESCE(forma_pago, ''), SUM(monto_abonado), COUNT(*) FROM pagos "
      "WHERE empresa_id = ? AND anulado_en IS NULL AND monto_abonado > 0 AND fecha_recepcion IS NOT NULL "
      "GROUP BY empresa_id, fecha_recepcion, estado, COALESCE(forma_pago, '') "
      "ON CONFLICT (empresa_id, fecha, estado, forma) DO UPDATE "
      "SET monto = cobros_por_dia.monto + excluded.monto, registros = cobros_por_dia.registros + excluded.registros",
      {empresa});
  rehacerMarcas(db, empresa, ordenDePagos);
}

}  // namespace respaldo
