// How long the shift close and the finance summary take on SQLite, in the service's
// process: turno_resumen and turno_cerrar for a shift of 2,000 payments, and
// finanzas_resumen over a year of a business with 5,000 weekly clients (about 260,000
// payments). The rows are written straight to the tables; each call goes through the
// procedure registry with its membership check and transaction. Figures in docs/caja.md.
#include "acceso/empresas.hpp"
#include "auth/cuentas.hpp"
#include "calendario/fechas.hpp"
#include "comun/cripto.hpp"
#include "comun/tiempo.hpp"
#include "rpc/registro.hpp"
#include "servicio.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

namespace {

using Json = nlohmann::json;

// Both figures are in milliseconds.
struct Cifras {
  double mediana, maximo;
};

// Runs f veces times and times each call whole, including whatever f's own locals do on
// destruction. veces must be at least 1, since an empty list has no back().
Cifras medir(int veces, const std::function<void()>& f) {
  std::vector<double> ms;
  for (int i = 0; i < veces; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // After sorting, index size/2 is the upper of the two middle values for an even count: with 20
  // runs it is ms[10], the eleventh fastest. The last element is the slowest run.
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

// The result stays on the UTC date of fecha only while segundo is below 32400. The largest value
// used here is 30000, which gives 23:20 UTC.
std::string instanteDe(const std::string& fecha, int segundo) {
  // 15:00 UTC (09:00 in Mexico City) plus a few seconds, so each row has its own instant.
  std::int64_t t = nucleo::numeroDeDia(fecha) * 86400LL + 15 * 3600 + segundo;
  // The sum counts seconds from the Unix epoch, so the clock's time_point can be built from it
  // directly.
  return nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(t)));
}

}  // namespace

// Fills a fresh database, times the three procedures on it and turns the outcome into the exit
// status.
int main() {
  // The UUID gives each run its own folder, so two runs at once don't share a database.
  auto carpeta = std::filesystem::temp_directory_path() / ("tandara-banco-caja-" + nube::uuidNuevo());
  std::filesystem::create_directories(carpeta);
  int fallos = 0;
  {
    // The service and its connection live in this inner block so that both are destroyed before
    // the folder is removed below.
    nube::Servicio servicio(nube::cargarAjustes(carpeta, {{"argon2_memoria_kib", "8192"}, {"argon2_pasadas", "1"}}));
    auto db = servicio.base().tomar();
    const std::string ahora = nube::ahoraIso();
    const std::string hoy = nube::hoyEnZona("America/Mexico_City");
    // Going back 364 days makes the span 365 dates with both ends counted, and exactly 52 weeks up
    // to yesterday.
    const std::string inicioAno = nucleo::sumarDias(hoy, -364);

    std::string empresa, adminId, cajeroId;
    {
      // One transaction holds all the generated rows. Left to itself SQLite would commit after
      // each INSERT, which is very slow for hundreds of thousands of rows.
      nube::datos::Transaccion t(*db);
      adminId = nube::crearCuenta(*db, servicio.ajustes(),
                                  {.correo = "banco@caja.example", .tipo = "correo", .contrasena = "secreto-1234", .confirmada = true},
                                  ahora);
      empresa = nube::crearEmpresa(*db, servicio.ajustes(), {.nombre = "Banco Caja", .codigo = "banco-caja", .duenoId = adminId}, ahora);
      nube::crearMiembro(*db, {.empresaId = empresa, .userId = adminId, .usuario = "dueno", .rol = "administrador"}, ahora);
      cajeroId = nube::crearCuenta(*db, servicio.ajustes(),
                                   {.correo = "turno+banco@acceso.tandara.invalid", .tipo = "codigo", .contrasena = "secreto-1234",
                                    .confirmada = true},
                                   ahora);
      // The user name "turno" ties this account to the open shift: today's payments and cash rows
      // below carry the same name.
      nube::crearMiembro(*db, {.empresaId = empresa, .userId = cajeroId, .usuario = "turno", .rol = "cajero",
                               .permisos = std::vector<std::string>{"caja_movimientos"}},
                         ahora);
      db->ejecutar("UPDATE empresas SET formas_pago = '[\"Efectivo\",\"Transferencia\"]', tipos_gasto = '[\"Gasolina\"]' WHERE id = ?",
                   {empresa});

      // The seed is fixed and the dates are offsets from today, so each run draws the same misses,
      // payment forms and number of payments.
      std::mt19937 azar(20260105);
      const char* cobradores[] = {"ana", "beto", "carla", "dueno"};
      // Ids are numbered by hand. secuencia is shared by disposiciones and pagos, so it orders the
      // rows of both tables in one series.
      long long pago = 0, secuencia = 0, caja = 0, corte = 0;
      for (int c = 1; c <= 5000; ++c) {
        // The offset runs from -60 to -31 days, so credits start before the measured year. The
        // cast to int comes before the subtraction because the generator's type is unsigned and
        // would wrap below zero.
        const std::string alta = nucleo::sumarDias(inicioAno, static_cast<int>(azar() % 30) - 60);
        db->ejecutar("INSERT INTO clientes (empresa_id, id, nombre, estado_credito, saldo_actual) VALUES (?,?,?,?,?)",
                     {empresa, c, "Cliente " + std::to_string(c), c % 20 == 0 ? "Liquidado" : "Activo", 100000 + c});
        db->ejecutar("INSERT INTO disposiciones (empresa_id, id, cliente_id, fecha, capital, monto_total, saldo_pendiente, "
                     "entrega, origen, creado_en, fecha_orden, secuencia) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                     {empresa, c, c, alta, 500000, 600000, 100000, c % 5 == 0 ? "Mercancía" : "Efectivo", "alta", ahora, alta,
                      ++secuencia});
        // Every fifth credit is handed over as goods, so no cash leaves and it gets no cash row;
        // the other 4,000 do.
        if (c % 5 != 0)
          db->ejecutar("INSERT INTO caja_movimientos (empresa_id, id, fecha, tipo, cliente_id, forma, naturaleza, monto, "
                       "usuario, corte_id, creado_en) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                       {empresa, ++caja, instanteDe(alta, c), "Préstamo", c, "Efectivo", "salida", 500000, "dueno", 1, ahora});
        // ISO dates compare correctly as text. A credit that starts 60 days before inicioAno gets
        // 60 payments, 8 of them before the year and 52 inside it. Stopping before hoy leaves
        // today to the open shift.
        for (std::string d = nucleo::sumarDias(alta, 7); d < hoy; d = nucleo::sumarDias(d, 7)) {
          // About one in ten is a miss, stored with amount 0 and no payment form. corte_id 1 puts
          // these old rows in a closed cut, while today's rows leave the column out.
          const bool falta = azar() % 10 == 0;
          db->ejecutar("INSERT INTO pagos (empresa_id, id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, "
                       "forma_pago, capturado_por, registrado_en, origen, corte_id, fecha_orden, secuencia) VALUES "
                       "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       {empresa, ++pago, c, d, d, falta ? "Falta" : "Pago", falta ? 0 : 25000,
                        falta ? Json() : Json(azar() % 6 == 0 ? "Transferencia" : "Efectivo"), cobradores[c % 4],
                        instanteDe(d, c), "cobranza", 1, d, ++secuencia});
        }
      }
      // A year of daily cuts of four members, and the expenses of each day.
      for (std::string d = inicioAno; d < hoy; d = nucleo::sumarDias(d, 1)) {
        // The counted cash falls short by 10 per member: k = 2 counts 980 against 1000, a
        // difference of -20.
        for (int k = 0; k < 4; ++k)
          db->ejecutar("INSERT INTO cortes_turno (empresa_id, id, usuario, fecha, desde, hora_cierre, por_forma, detalle) "
                       "VALUES (?,?,?,?,?,?,?,'[]')",
                       {empresa, ++corte, cobradores[k], d, instanteDe(d, 0), instanteDe(d, 30000),
                        Json::array({Json{{"forma", "Efectivo"}, {"registrado", 1000}, {"contado", 1000 - k * 10},
                                          {"diferencia", -k * 10}}})
                            .dump()});
        db->ejecutar("INSERT INTO caja_movimientos (empresa_id, id, fecha, tipo, categoria, forma, naturaleza, monto, usuario, "
                     "corte_id, creado_en) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                     {empresa, ++caja, instanteDe(d, 100), "Gasto", "Gasolina", "Efectivo", "salida", 15000, "ana", 1, ahora});
      }
      // Today's open shift of the member "turno": 2,000 payments and 20 cash rows.
      for (int i = 0; i < 2000; ++i)
        db->ejecutar("INSERT INTO pagos (empresa_id, id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, "
                     "forma_pago, capturado_por, registrado_en, origen, fecha_orden, secuencia) VALUES "
                     "(?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     {empresa, ++pago, 1 + i % 5000, hoy, hoy, i % 15 == 0 ? "Falta" : "Pago", i % 15 == 0 ? 0 : 20000 + i,
                      i % 15 == 0 ? Json() : Json(i % 4 == 0 ? "Transferencia" : "Efectivo"), "turno",
                      nube::instanteIso(nube::Reloj::now() - std::chrono::seconds(4000 - i)), "cobranza", hoy, ++secuencia});
      // Even rows are expenses going out and odd ones funds coming in, ten of each for the same
      // amount, so together they cancel out. Their instants fall among those of the payments.
      for (int i = 0; i < 20; ++i)
        db->ejecutar("INSERT INTO caja_movimientos (empresa_id, id, fecha, tipo, categoria, forma, naturaleza, monto, usuario, "
                     "creado_en) VALUES (?,?,?,?,?,?,?,?,?,?)",
                     {empresa, ++caja, nube::instanteIso(nube::Reloj::now() - std::chrono::seconds(3000 - i)),
                      i % 2 ? "Fondo" : "Gasto", i % 2 ? Json() : Json("Gasolina"), "Efectivo", i % 2 ? "entrada" : "salida",
                      10000, "turno", ahora});
      // siguiente is one past the last id used by hand: 364 days of four cuts end at 1456, so
      // cortes_turno continues at 1457.
      for (auto [tabla, siguiente] : {std::pair<const char*, long long>{"caja_movimientos", caja + 1}, {"cortes_turno", corte + 1}})
        db->ejecutar("INSERT INTO secuencias (empresa_id, tabla, siguiente) VALUES (?,?,?)", {empresa, tabla, siguiente});
      // Without this call the transaction would be undone at the end of the block.
      t.confirmar();
      std::printf("datos: %lld pagos, %lld filas de caja, %lld cortes, 5000 clientes\n", pago, caja, corte);
    }
    // Gathers SQLite's planner statistics once the tables are full; taken earlier they would
    // describe empty tables.
    db->ejecutar("ANALYZE");

    // The contexts are built by hand, with just the account id and its memberships. The cashier
    // runs the two shift procedures and the administrator the finance summary.
    nube::Contexto cajero;
    cajero.usuario = nube::Usuario{.id = cajeroId};
    cajero.membresias = nube::Servicio::membresiasDe(*db, cajeroId);
    nube::Contexto admin;
    admin.usuario = nube::Usuario{.id = adminId};
    admin.membresias = nube::Servicio::membresiasDe(*db, adminId);
    const auto& aj = servicio.ajustes();

    Json resumen;
    auto r1 = medir(20, [&] { resumen = nube::ejecutarProcedimiento(*db, cajero, aj, "turno_resumen", {{"p_empresa", empresa}}); });
    Json contado = Json::object();
    // Counts exactly what was registered for each payment form, so the close meets no difference.
    for (const auto& f : resumen["por_forma"]) contado[f["forma"].get<std::string>()] = f["registrado"];
    Json corte;
    // Each cut runs inside an outer transaction that is then undone, so every run closes
    // the same 2,000-payment shift.
    auto r2 = medir(20, [&] {
      // t is never confirmed, so it is undone when the lambda returns. That undo falls inside the
      // measured time; a final commit does not.
      nube::datos::Transaccion t(*db);
      corte = nube::ejecutarProcedimiento(*db, cajero, aj, "turno_cerrar",
                                          {{"p_empresa", empresa}, {"p_solicitud", nube::uuidNuevo()}, {"p_contado", contado}});
    });
    Json finanzas;
    // The shift is open again here, because every close above was undone.
    auto r3 = medir(20, [&] {
      finanzas = nube::ejecutarProcedimiento(*db, admin, aj, "finanzas_resumen",
                                             {{"p_empresa", empresa}, {"p_desde", inicioAno}, {"p_hasta", hoy}});
    });
    const int registros = static_cast<int>(resumen["movimientos"].size());
    std::printf("turno_resumen (%d registros, %zu filas de caja): mediana %.1f ms, máximo %.1f ms\n", registros,
                resumen["caja"].size(), r1.mediana, r1.maximo);
    // corte was declared outside the transaction, so the last answer can still be read after its
    // rows are gone.
    std::printf("turno_cerrar (el mismo turno): mediana %.1f ms, máximo %.1f ms (cobrado %.2f)\n", r2.mediana, r2.maximo,
                corte["cobrado_total"].get<double>());
    std::printf("finanzas_resumen (%s a %s): mediana %.1f ms, máximo %.1f ms (recuperado %.2f, %d cortes)\n", inicioAno.c_str(),
                hoy.c_str(), r3.mediana, r3.maximo, finanzas["cartera"]["recuperado"].get<double>(),
                finanzas["cortes"]["n"].get<int>());
    // The limit applies to the median alone: a median of 80 ms with a maximum of 250 passes, and
    // so does exactly 100.
    for (auto [nombre, c] : {std::pair<const char*, Cifras>{"turno_resumen", r1}, {"turno_cerrar", r2}, {"finanzas_resumen", r3}})
      if (c.mediana > 100) {
        std::printf("  %s pasa de 100 ms\n", nombre);
        ++fallos;
      }
    // Each of today's payment rows should appear once in movimientos, misses included; the 20 cash
    // rows are listed apart in caja. Another count means the timings were taken on the wrong
    // shift.
    if (registros != 2000) ++fallos;
  }
  std::error_code e;
  // With an error_code the removal doesn't throw, and a leftover folder doesn't change the exit
  // status.
  std::filesystem::remove_all(carpeta, e);
  return fallos ? 1 : 0;
}
