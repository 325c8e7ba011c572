// The shift close and the cash box on fixed dates: two members collect in several payment
// forms and record expenses and funds; each closes their own shift with a counted amount;
// a correction or a void after a cut marks it; a retried cut is applied once. Every cut is
// checked against the rows it holds: collected + entries − exits = expected, counted −
// expected = difference, and no row of a member is lost or counted twice.
#include "../libro/escenario.hpp"
#include "credito/cobros.hpp"
#include "dinero/moneda.hpp"
#include "rpc/registro.hpp"

#include <map>

namespace prueba {
namespace {

// Fixture for the shift tests: one business, its administrator and its cashier, with helpers that
// call procedures at a given local time and check the stored rows. Each test gets a new fixture,
// so the dates and amounts of one test do not reach another.
class Turno : public ::testing::Test {
 protected:
  // The list gives the cashier the keys to collect and to record cash movements. The body then
  // fixes two payment forms and two expense types; tests rely on their order, since `por_forma[0]`
  // is read as cash and `por_forma[1]` as transfer.
  Turno()
      : e(crearEmpresaDePrueba(*s.servicio, "Caja Prueba", {"cobranza_registrar", "caja_movimientos"})) {
    admin = contextoDe(*s.servicio, e.adminId);
    cajero = contextoDe(*s.servicio, e.cajeroId);
    auto db = s.servicio->base().tomar();
    db->ejecutar("UPDATE empresas SET formas_pago = ?, tipos_gasto = ? WHERE id = ?",
                 {R"(["Efectivo","Transferencia"])", R"(["Gasolina","Renta"])", e.id});
  }

  // Calls a procedure as `quien` at the local time `cuando`. `p` is a copy, so the caller's body
  // is left alone. Without a `p_solicitud` a new one is made, which makes two equal calls two
  // separate operations; a test of retries has to supply its own.
  Json llamar(const std::string& proc, Json p, const std::string& cuando, const nube::Contexto& quien) {
    p["p_empresa"] = e.id;
    if (!p.contains("p_solicitud")) p["p_solicitud"] = nube::uuidNuevo();
    auto db = s.servicio->base().tomar();
    return libro::llamarEn(*db, quien, s.servicio->ajustes(), proc, p, local(cuando));
  }
  // Returns the message of the refusal, or an empty string when the call was accepted. An accepted
  // call keeps its effects, so a case that unexpectedly passes can change the state that later
  // cases see.
  std::string rechazo(const std::string& proc, Json p, const std::string& cuando, const nube::Contexto& quien) {
    try {
      llamar(proc, std::move(p), cuando, quien);
    } catch (const nube::ErrorServicio& x) {
      return x.mensaje;
    }
    return "";
  }
  // Creates a client with a credit of 2,000, recorded by the administrator on January 5. With the
  // default cash delivery this also leaves a 2,000 exit in the administrator's open shift, which
  // expected amounts have to allow for.
  long long alta(const std::string& nombre, const std::string& entrega = "Efectivo") {
    return llamar("clientes_crear", {{"p_datos", {{"nombre", nombre}}}, {"p_credito", credito(2000, {{"entrega", entrega}})}},
                  "2026-01-05 09:00", admin)["cliente_id"];
  }
  // Collecting takes two calls: the first returns a revision that the second sends back. Both run
  // at the same time and as the same member. The payment form is sent for a payment only; for a
  // missed one it is null, whatever `forma` holds.
  Json cobrar(long long cliente, const std::string& estado, double monto, const std::string& forma,
              const std::string& cuando, const nube::Contexto& quien) {
    Json pl = llamar("cobranza_preparar", {{"p_cliente", cliente}, {"p_estado", estado}}, cuando, quien);
    return llamar("cobranza_registrar",
                  {{"p_cliente", cliente}, {"p_estado", estado}, {"p_revision", pl["revision"]}, {"p_monto", monto},
                   {"p_confirmar_menor", true}, {"p_forma_pago", estado == "Pago" ? Json(forma) : Json()}},
                  cuando, quien);
  }
  nube::datos::Filas filas(const std::string& sql, nube::datos::Parametros p) {
    auto db = s.servicio->base().tomar();
    return db->consultar(sql, p);
  }
  // Reads a cut as JSON, or null if this business has none with that id. Two units meet here:
  // `cobrado_total` and `diferencia_total` are whole cents, while the amounts inside `por_forma`
  // and `detalle` are pesos and go through aCentavos before being compared.
  Json corte(long long id) {
    auto f = filas("SELECT * FROM cortes_turno WHERE empresa_id = ? AND id = ?", {e.id, id});
    if (f.empty()) return nullptr;
    return Json{{"usuario", f[0].texto("usuario")},
                {"cobrado_total", f[0].entero("cobrado_total")},
                {"diferencia_total", f[0].entero("diferencia_total")},
                {"por_forma", f[0].json("por_forma")},
                {"detalle", f[0].json("detalle")},
                {"cambios_posteriores", f[0].entero("cambios_posteriores") != 0},
                {"razon", f[0]["razon"]}};
  }

  // Right after a cut: its figures follow from the rows it now holds, per form.
  void comprobarCorte(long long id) {
    SCOPED_TRACE("corte " + std::to_string(id));
    Json c = corte(id);
    // ASSERT leaves only this helper, not the test that called it; it keeps the code below from
    // reading fields of a null cut.
    ASSERT_FALSE(c.is_null());
    // `neto` gathers, per form and in cents, what the shift should hold: payments plus entries
    // minus exits. A payment of 250 and an expense of 80 in cash give 25000 − 8000 = 17000.
    std::map<std::string, long long> cobrado, neto;
    long long total = 0;
    for (const auto& p : filas("SELECT estado, monto_abonado, forma_pago, capturado_por FROM pagos WHERE empresa_id = ? "
                               "AND corte_id = ?",
                               {e.id, id})) {
      EXPECT_EQ(p.texto("capturado_por"), c["usuario"]);
      // Missed payments belong to the cut and must have the right member, but they bring in no
      // money, so they are skipped only after that check.
      if (!nucleo::esPago(p.texto("estado"))) continue;
      cobrado[p.texto("forma_pago")] += p.entero("monto_abonado");
      neto[p.texto("forma_pago")] += p.entero("monto_abonado");
      total += p.entero("monto_abonado");
    }
    for (const auto& m : filas("SELECT forma, naturaleza, monto, usuario FROM caja_movimientos WHERE empresa_id = ? AND "
                               "corte_id = ?",
                               {e.id, id})) {
      EXPECT_EQ(m.texto("usuario"), c["usuario"]);
      // `monto` carries no sign of its own; `naturaleza` decides whether it adds or subtracts.
      neto[m.texto("forma")] += (m.texto("naturaleza") == "entrada" ? 1 : -1) * m.entero("monto");
    }
    EXPECT_EQ(c["cobrado_total"], total);
    long long detalle = 0;
    // `detalle` is the copy stored in the cut, so its payments are added up separately and must
    // give the same total as the rows in `pagos`.
    for (const auto& d : c["detalle"])
      if (nucleo::esPago(d["estado"].get<std::string>())) detalle += nucleo::aCentavos(d["monto"].get<double>());
    EXPECT_EQ(detalle, total);
    long long diferencias = 0;
    for (const auto& f : c["por_forma"]) {
      const std::string forma = f["forma"];
      const long long registrado = nucleo::aCentavos(f["registrado"].get<double>());
      const long long contado = nucleo::aCentavos(f["contado"].get<double>());
      // Indexing `neto` creates a zero for a form with no rows, so a form listed in the cut
      // without movements must show 0 as registered.
      EXPECT_EQ(registrado, neto[forma]) << forma;
      EXPECT_EQ(nucleo::aCentavos(f["diferencia"].get<double>()), contado - registrado) << forma;
      diferencias += contado - registrado;
      // Forms already checked are removed, so what remains in `neto` has no line in the cut. The
      // loop below accepts such a form only if its net is zero.
      neto.erase(forma);
    }
    for (const auto& [forma, resto] : neto) EXPECT_EQ(resto, 0) << "forma sin fila en el corte: " << forma;
    // The total is the signed sum over the forms, so a shortage in one can offset a surplus in
    // another. With 700 registered and 650 counted in cash and nothing in transfers, it is −5000
    // cents.
    EXPECT_EQ(c["diferencia_total"], diferencias);
  }

  // No record or cash row of a member belongs to two shifts, and none that counts is lost:
  // each one is in a cut of its own member or in that member's open shift.
  void comprobarQueNadaSePierde() {
    // The left join keeps rows that are in no cut yet. Those have a null `corte_id`, belong to an
    // open shift and are passed over; for the rest, the member of the cut must be the one who
    // captured the record.
    for (const auto& p : filas("SELECT p.id, p.capturado_por, p.corte_id, c.usuario FROM pagos p LEFT JOIN cortes_turno c "
                               "ON c.empresa_id = p.empresa_id AND c.id = p.corte_id WHERE p.empresa_id = ? AND "
                               "p.origen <> 'cierre'",
                               {e.id}))
      if (!p.nulo("corte_id")) EXPECT_EQ(p.texto("usuario"), p.texto("capturado_por")) << "registro " << p.entero("id");
    for (const auto& m : filas("SELECT m.id, m.usuario AS quien, m.corte_id, c.usuario FROM caja_movimientos m LEFT JOIN "
                               "cortes_turno c ON c.empresa_id = m.empresa_id AND c.id = m.corte_id WHERE m.empresa_id = ?",
                               {e.id}))
      if (!m.nulo("corte_id")) EXPECT_EQ(m.texto("usuario"), m.texto("quien")) << "caja " << m.entero("id");
    // The daily collection totals the finance summary reads follow every write of a record.
    auto distintos = filas(
        "SELECT * FROM (SELECT d.fecha, d.estado, d.forma, d.monto, (SELECT COALESCE(SUM(monto_abonado), 0) FROM pagos p "
        "WHERE p.empresa_id = d.empresa_id AND p.fecha_recepcion = d.fecha AND p.estado = d.estado AND "
        "COALESCE(p.forma_pago, '') = d.forma AND p.anulado_en IS NULL AND p.monto_abonado > 0) AS suma FROM "
        "cobros_por_dia d WHERE d.empresa_id = ?) x WHERE x.monto <> x.suma",
        {e.id});
    // Each row of `cobros_por_dia` is added up again from `pagos` with the same date, state and
    // form, leaving out voided and zero amounts. A record without a form matches the empty string
    // in the daily table.
    EXPECT_TRUE(distintos.empty()) << distintos.size() << " días con otra suma";
    // The query above starts from the daily rows, so it cannot notice a payment whose daily row
    // does not exist. Comparing the two grand totals covers that case.
    EXPECT_EQ(filas("SELECT COALESCE(SUM(monto), 0) AS s FROM cobros_por_dia WHERE empresa_id = ?", {e.id})[0].entero("s"),
              filas("SELECT COALESCE(SUM(monto_abonado), 0) AS s FROM pagos WHERE empresa_id = ? AND anulado_en IS NULL AND "
                    "monto_abonado > 0",
                    {e.id})[0]
                  .entero("s"));
  }

  // Declaration order matters: the constructor's initialiser for `e` uses `s`, so `s` has to come
  // first. The two contexts are filled in the constructor's body, once the business exists.
  ServicioDePrueba s;
  EmpresaDePrueba e;
  nube::Contexto admin, cajero;
};

// One step of a scenario. Records go on 2026-01-11 (the Sunday collection day), a minute
// apart; `cliente` indexes the scenario's clients.
struct Paso {
  // The scenarios name these fields with designated initialisers, which C++ requires in
  // declaration order, so moving a field breaks the lists. The runner also knows
  // `alta_transferencia`, and a new kind of step needs its own branch there.
  const char* que;  // pago, falta, Gasto, Fondo, Retiro, corte, corregir, anular, cambios
  // Chooses who pays in, records cash or cuts. The steps `corregir` and `anular` run as the
  // administrator whatever this says.
  bool porCajero = false;
  int cliente = 0;
  // In pesos. For `corregir` it is the new amount of the client's payment, not the change.
  double monto = 0;
  const char* forma = "Efectivo";
  // Maps each payment form to its counted pesos. An amount may be negative where the expected one
  // is, as in the transfer scenario.
  Json contado = nullptr;  // corte: the counted amounts
  double esperaCobrado = 0, esperaDiferencia = 0;
  // Zero-based index into the cuts or the cash rows made by this scenario's own steps. The default
  // −1 is out of range, so a step that needs the index and omits it makes `at` throw.
  int corte = -1;  // cambios: which cut of the scenario (in order); anular: which cash row
  bool cambios = false;
};

// `clientes` is how many clients the runner creates first; the `cliente` of each step must be
// below it.
struct Escenario {
  const char* nombre;
  int clientes;
  std::vector<Paso> pasos;
};

// The scenarios run in this order on one business. Expected figures follow from the steps: in the
// second, 400 in cash against 420 counted gives +20, and the later correction to 350 marks that
// cut without entering the next. In the third, the voided withdrawal of 300 drops out, so cash is
// 1,000 − 150 = 850. In the last, the loan sent by transfer leaves −2,000 in that form.
const Escenario ESCENARIOS[] = {
    {"dos miembros, dos formas, cada uno su corte",
     4,
     {
         {.que = "pago", .cliente = 0, .monto = 250},
         {.que = "pago", .cliente = 1, .monto = 300, .forma = "Transferencia"},
         {.que = "pago", .porCajero = true, .cliente = 2, .monto = 200},
         {.que = "falta", .porCajero = true, .cliente = 3},
         {.que = "Gasto", .monto = 80},
         {.que = "Fondo", .porCajero = true, .monto = 500},
         // Admin: cash 250 − 80 = 170, transfer 300; counted right.
         {.que = "corte", .contado = {{"Efectivo", 170}, {"Transferencia", 300}}, .esperaCobrado = 550, .esperaDiferencia = 0},
         // Cashier: cash 200 + 500 = 700, counted 650: fifty short.
         {.que = "corte", .porCajero = true, .contado = {{"Efectivo", 650}, {"Transferencia", 0}}, .esperaCobrado = 200,
          .esperaDiferencia = -50},
         {.que = "cambios", .corte = 0, .cambios = false},
         {.que = "cambios", .corte = 1, .cambios = false},
     }},
    {"una corrección después del corte lo marca y el registro se queda en él",
     2,
     {
         {.que = "pago", .porCajero = true, .cliente = 0, .monto = 400},
         {.que = "pago", .porCajero = true, .cliente = 1, .monto = 100, .forma = "Transferencia"},
         {.que = "corte", .porCajero = true, .contado = {{"Efectivo", 420}, {"Transferencia", 100}}, .esperaCobrado = 500,
          .esperaDiferencia = 20},
         {.que = "corregir", .cliente = 0, .monto = 350},
         {.que = "cambios", .corte = 0, .cambios = true},
         // The corrected record is not counted again in the next shift.
         {.que = "corte", .porCajero = true, .contado = {{"Efectivo", 0}, {"Transferencia", 0}}, .esperaCobrado = 0,
          .esperaDiferencia = 0},
     }},
    {"un gasto anulado después del corte lo marca; uno anulado antes sale del turno",
     1,
     {
         {.que = "pago", .cliente = 0, .monto = 1000},
         {.que = "Gasto", .monto = 150},
         {.que = "Retiro", .monto = 300},
         {.que = "anular", .corte = 1},  // the withdrawal, still in the open shift
         {.que = "corte", .contado = {{"Efectivo", 850}, {"Transferencia", 0}}, .esperaCobrado = 1000, .esperaDiferencia = 0},
         {.que = "cambios", .corte = 0, .cambios = false},
         {.que = "anular", .corte = 0},  // the expense, already in the cut
         {.que = "cambios", .corte = 0, .cambios = true},
     }},
    {"un préstamo por transferencia deja esperado negativo y se confirma así",
     1,
     {
         {.que = "pago", .cliente = 0, .monto = 500},
         {.que = "alta_transferencia"},  // a credit of 2,000 delivered by transfer
         {.que = "corte", .contado = {{"Efectivo", 500}, {"Transferencia", -2000}}, .esperaCobrado = 500,
          .esperaDiferencia = 0},
     }},
};

TEST_F(Turno, Escenarios) {
  // Steps start at `hora0` and the emptying cuts run an hour before it. Adding two hours each time
  // keeps the clock moving forward: the first scenario starts at 10:00, the next is cleared at
  // 11:00 and starts at 12:00.
  int hora0 = 10;  // each scenario an hour of its own on the collection day
  for (const auto& esc : ESCENARIOS) {
    SCOPED_TRACE(esc.nombre);
    std::vector<long long> clientes;
    // Clients come before the emptying cuts on purpose: each one's cash loan lands in the
    // administrator's shift and would otherwise spoil the expected amounts. Four clients leave
    // −8,000 in cash there.
    for (int i = 0; i < esc.clientes; ++i) clientes.push_back(alta(std::string(esc.nombre).substr(0, 10) + " " + std::to_string(i)));
    // Ids in the order the steps create them, which is what `Paso::corte` indexes. The emptying
    // cuts below are not added, so index 0 is the scenario's own first cut.
    std::vector<long long> cortes, cajas;
    // Each scenario starts with both shifts empty.
    char antes[32];
    std::snprintf(antes, sizeof antes, "2026-01-11 %02d:00", hora0 - 1);
    for (const auto* q : {&admin, &cajero}) {
      Json r = llamar("turno_resumen", Json::object(), antes, *q);
      // A null `desde` means the shift holds nothing, so there is nothing to cut.
      if (r["desde"].is_null()) continue;
      Json contado = Json::object();
      // Counting exactly what is registered, negative amounts included, closes the shift with no
      // difference.
      for (const auto& f : r["por_forma"]) contado[f["forma"].get<std::string>()] = f["registrado"];
      llamar("turno_cerrar", {{"p_contado", contado}}, antes, *q);
    }
    int minuto = 0;
    for (const auto& p : esc.pasos) {
      const nube::Contexto& quien = p.porCajero ? cajero : admin;
      char hora[32];
      // One minute per step; past 59 the hour carries over, so 75 minutes after 10:00 would be
      // 11:15.
      std::snprintf(hora, sizeof hora, "2026-01-11 %02d:%02d", hora0 + minuto / 60, minuto % 60);
      ++minuto;
      const std::string que = p.que;
      SCOPED_TRACE(que + " " + hora);
      if (que == "pago" || que == "falta") {
        cobrar(clientes[p.cliente], que == "pago" ? "Pago" : "Falta", p.monto, p.forma, hora, quien);
      } else if (que == "Gasto" || que == "Fondo" || que == "Retiro") {
        // An expense is sent with a category and no reason; a fund or a withdrawal the other way
        // round.
        Json r = llamar("caja_registrar",
                        {{"p_tipo", que}, {"p_forma", p.forma}, {"p_monto", p.monto},
                         {"p_categoria", que == "Gasto" ? Json("Gasolina") : Json()},
                         {"p_motivo", que == "Gasto" ? Json() : Json("Motivo de prueba")}},
                        hora, quien);
        // Keeps the id so that a later `anular` step can find this row by its position.
        cajas.push_back(r["id"]);
      } else if (que == "alta_transferencia") {
        llamar("clientes_crear",
               {{"p_datos", {{"nombre", "Entrega por banco"}}}, {"p_credito", credito(2000, {{"entrega", "Transferencia"}})}},
               hora, quien);
      } else if (que == "corte") {
        // Read before the cut and at the same minute, so that the preview and the cut can be
        // compared over the same rows.
        Json resumen = llamar("turno_resumen", Json::object(), hora, quien);
        EXPECT_DOUBLE_EQ(resumen["cobrado_total"].get<double>(), p.esperaCobrado);
        // The reason is padded with spaces to check that it is stored trimmed; it is kept even
        // when the difference is zero.
        Json r = llamar("turno_cerrar", {{"p_contado", p.contado}, {"p_razon", "  prueba  "}}, hora, quien);
        EXPECT_DOUBLE_EQ(r["cobrado_total"].get<double>(), p.esperaCobrado);
        EXPECT_DOUBLE_EQ(r["diferencia_total"].get<double>(), p.esperaDiferencia);
        // The summary's expected amounts are the cut's.
        for (size_t i = 0; i < r["por_forma"].size(); ++i)
          EXPECT_EQ(r["por_forma"][i]["registrado"], resumen["por_forma"][i]["registrado"]);
        cortes.push_back(r["corte_id"]);
        comprobarCorte(cortes.back());
        EXPECT_EQ(corte(cortes.back())["razon"], "prueba");
        // The shift is empty right after its cut.
        Json despues = llamar("turno_resumen", Json::object(), hora, quien);
        EXPECT_TRUE(despues["desde"].is_null());
        EXPECT_EQ(despues["cobrado_total"], 0);
      } else if (que == "corregir") {
        auto pago = filas("SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND estado = 'Pago'",
                          {e.id, clientes[p.cliente]});
        // The step corrects the client's only payment, so a scenario that collects twice from one
        // client cannot use `corregir` on them.
        ASSERT_EQ(pago.size(), 1u);
        const long long id = pago[0].entero("id");
        // As with collecting, the simulation returns a revision that the save sends back, with the
        // same action, state and amount in both calls.
        Json sim = llamar("historial_preparar",
                          {{"p_pago", id}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", p.monto}}, hora, admin);
        llamar("historial_guardar",
               {{"p_pago", id}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", p.monto},
                {"p_confirmar_menor", true}, {"p_motivo", "Se capturó mal"}, {"p_revision", sim["revision"]}},
               hora, admin);
      } else if (que == "anular") {
        llamar("caja_anular", {{"p_id", cajas.at(p.corte)}, {"p_motivo", "Se registró mal"}}, hora, admin);
      } else if (que == "cambios") {
        EXPECT_EQ(corte(cortes.at(p.corte))["cambios_posteriores"], p.cambios) << "corte #" << p.corte;
      }
    }
    // Looks at all the rows of the business, so it also checks that this scenario has not
    // disturbed the cuts of the earlier ones.
    comprobarQueNadaSePierde();
    hora0 += 2;
  }
}

TEST_F(Turno, ElResumenPorFormaExplicaLoEsperado) {
  long long a = alta("Ana"), b = alta("Beto");
  cobrar(a, "Pago", 250, "Efectivo", "2026-01-11 10:00", cajero);
  cobrar(b, "Falta", 0, "", "2026-01-11 10:05", cajero);
  // Sent in lower case on purpose; the check further down expects the spelling of the business's
  // own list.
  llamar("caja_registrar", {{"p_tipo", "Gasto"}, {"p_forma", "Efectivo"}, {"p_monto", 50}, {"p_categoria", "renta"}},
         "2026-01-11 11:00", cajero);
  llamar("caja_registrar", {{"p_tipo", "Fondo"}, {"p_forma", "Efectivo"}, {"p_monto", 100}, {"p_motivo", "Cambio"}},
         "2026-01-11 11:30", cajero);
  Json r = llamar("turno_resumen", Json::object(), "2026-01-11 12:00", cajero);
  // The shift starts at its first row, the payment at 10:00, not at the previous cut or at
  // midnight.
  EXPECT_EQ(r["desde"], local("2026-01-11 10:00"));
  EXPECT_EQ(r["cobrado_total"], 250);
  EXPECT_EQ(r["clientes_cobrados"], 1);
  EXPECT_EQ(r["faltas"], 1);
  ASSERT_EQ(r["por_forma"].size(), 2u);  // every form of the business, in its order
  // 250 collected + 100 of funds − 50 of expense = 300. The three movements are those rows; the
  // missed payment has no form and is counted under `faltas` instead.
  EXPECT_EQ(r["por_forma"][0], (Json{{"forma", "Efectivo"}, {"registrado", 300}, {"movimientos", 3}, {"cobrado", 250},
                                     {"entradas", 100}, {"salidas", 50}}));
  EXPECT_EQ(r["por_forma"][1]["forma"], "Transferencia");
  EXPECT_EQ(r["por_forma"][1]["registrado"], 0);
  // Payments and missed payments are listed here, while the expense and the fund come apart in
  // `caja`, both in the order they were recorded.
  ASSERT_EQ(r["movimientos"].size(), 2u);
  EXPECT_EQ(r["movimientos"][0]["cliente"], "Ana");
  EXPECT_EQ(r["movimientos"][1]["estado"], "Falta");
  ASSERT_EQ(r["caja"].size(), 2u);
  EXPECT_EQ(r["caja"][0]["categoria"], "Renta");  // stored as the business spells it
  EXPECT_EQ(r["caja"][0]["naturaleza"], "salida");
  // The administrator's shift holds only the credits they delivered.
  Json adm = llamar("turno_resumen", Json::object(), "2026-01-11 12:00", admin);
  EXPECT_EQ(adm["cobrado_total"], 0);
  EXPECT_EQ(adm["por_forma"][0]["salidas"], 4000);  // two loans of 2,000 in cash
}

TEST_F(Turno, RechazosDelCorteYDeLaCaja) {
  long long a = alta("Ana");
  // Gives the cashier's shift 250 in transfers, which the first case leaves out of its count and
  // is refused for.
  cobrar(a, "Pago", 250, "Transferencia", "2026-01-11 10:00", cajero);
  struct Caso {
    const char* proc;
    Json p;
    bool porCajero;
    const char* espera;
  };
  // Each case breaks one rule with the rest of the body valid, so the message shows which check
  // answered. Voiding and the list of expense types go as the administrator, because a cashier
  // would be stopped by their role first. 41 letters is one over the limit, and RENTA repeats
  // Renta because case is ignored.
  const Caso casos[] = {
      {"turno_cerrar", {{"p_contado", {{"Efectivo", 0}}}}, true,
       "Hubo movimientos nuevos en Transferencia desde que abriste Cerrar turno. Vuelve a abrir la pantalla para contarlos."},
      {"turno_cerrar", {{"p_contado", {{"Efectivo", -1}, {"Transferencia", 250}}}}, true, "Los montos no pueden ser negativos."},
      {"turno_cerrar", {{"p_contado", {{"Efectivo", 0}, {"Transferencia", "mucho"}}}}, true,
       "Los montos contados deben ser números."},
      {"caja_registrar", {{"p_tipo", "Fondo"}, {"p_forma", "Efectivo"}, {"p_monto", 100}}, true, "Escribe el motivo."},
      {"caja_registrar", {{"p_tipo", "Gasto"}, {"p_forma", "Efectivo"}, {"p_monto", 0}, {"p_categoria", "Renta"}}, true,
       "Escribe un monto mayor que cero."},
      {"caja_registrar", {{"p_tipo", "Gasto"}, {"p_forma", "Efectivo"}, {"p_monto", 10}}, true, "Elige el tipo de gasto."},
      {"caja_registrar", {{"p_tipo", "Gasto"}, {"p_forma", "Efectivo"}, {"p_monto", 10}, {"p_categoria", "Luz"}}, true,
       "Ese tipo de gasto ya no existe; elige otro."},
      {"caja_registrar", {{"p_tipo", "Retiro"}, {"p_forma", "Cheque"}, {"p_monto", 10}, {"p_motivo", "x"}}, true,
       "Esa forma de pago no está en los ajustes del negocio."},
      {"caja_registrar", {{"p_tipo", "Préstamo"}, {"p_forma", "Efectivo"}, {"p_monto", 10}, {"p_motivo", "x"}}, true,
       "Elige si es gasto, retiro o fondo."},
      {"caja_anular", {{"p_id", 1}, {"p_motivo", "   "}}, false, "Escribe por qué se anula."},
      {"caja_anular", {{"p_id", 1}, {"p_motivo", "No"}}, false,
       "Ese movimiento lo registró otra operación; no se anula desde Caja."},  // the loan of Ana's credit
      {"caja_anular", {{"p_id", 999}, {"p_motivo", "No"}}, false, "Ese movimiento de caja ya no existe."},
      {"caja_tipos_gasto_guardar", {{"p_tipos", {"Renta", "RENTA"}}}, false, "Ese tipo ya está."},
      {"caja_tipos_gasto_guardar", {{"p_tipos", {"Renta", std::string(41, 'x')}}}, false,
       "Cada tipo de gasto lleva de 1 a 40 letras."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.proc) + " " + c.p.dump());
    // The whole text is compared, so changing a message means changing its case here as well.
    EXPECT_EQ(rechazo(c.proc, c.p, "2026-01-11 12:00", c.porCajero ? cajero : admin), c.espera);
  }
  // Nothing was cut by the refused attempts.
  EXPECT_TRUE(filas("SELECT id FROM cortes_turno WHERE empresa_id = ?", {e.id}).empty());
}

TEST_F(Turno, PermisosYRolesPorLaRed) {
  // A cashier without the cash key, and the administrator-only calls, through the registry.
  auto sinCaja = crearEmpresaDePrueba(*s.servicio, "Sin Caja", {"cobranza_registrar"});
  auto db = s.servicio->base().tomar();
  // Goes through the registry with the user's real context and returns the status and the message,
  // or "ok" when nothing was refused, so that permissions and roles can be compared as text.
  auto llamarReg = [&](const std::string& uid, const std::string& emp, const std::string& proc, Json p) -> std::string {
    p["p_empresa"] = emp;
    try {
      nube::ejecutarProcedimiento(*db, contextoDe(*s.servicio, uid), s.servicio->ajustes(), proc, p);
    } catch (const nube::ErrorServicio& x) {
      return std::to_string(x.estado) + " " + x.mensaje;
    }
    return "ok";
  };
  EXPECT_EQ(llamarReg(sinCaja.cajeroId, sinCaja.id, "caja_registrar",
                      {{"p_solicitud", nube::uuidNuevo()}, {"p_tipo", "Retiro"}, {"p_forma", "Efectivo"}, {"p_monto", 5},
                       {"p_motivo", "x"}}),
            "403 No tienes permiso para: Registrar gastos, retiros y fondos de caja.");
  // No cash row exists in this test, so the answer also shows that the role is checked before the
  // row is looked up.
  EXPECT_EQ(llamarReg(e.cajeroId, e.id, "caja_anular", {{"p_solicitud", nube::uuidNuevo()}, {"p_id", 1}, {"p_motivo", "x"}}),
            "403 Solo el administrador del negocio puede hacer esto.");
  EXPECT_EQ(llamarReg(e.cajeroId, e.id, "caja_tipos_gasto_guardar", {{"p_tipos", {"Luz"}}}),
            "403 Solo el administrador del negocio puede hacer esto.");
  // Another business's member reads nothing of this one.
  EXPECT_EQ(llamarReg(sinCaja.adminId, e.id, "turno_resumen", Json::object()).substr(0, 3), "403");
  EXPECT_EQ(llamarReg(sinCaja.adminId, e.id, "caja_lista", {{"p_desde", "2026-01-01"}, {"p_hasta", "2026-12-31"}}).substr(0, 3),
            "403");
  // The saved list answers as stored.
  Json tipos = nube::ejecutarProcedimiento(*db, admin, s.servicio->ajustes(), "caja_tipos_gasto_guardar",
                                           {{"p_empresa", e.id}, {"p_tipos", {" Luz ", "Agua"}}});
  // The spaces around Luz are removed, and the order given is kept.
  EXPECT_EQ(tipos, (Json{"Luz", "Agua"}));
}

TEST_F(Turno, UnCorteReintentadoTrasPerderLaRespuestaSeAplicaUnaVez) {
  long long a = alta("Ana");
  cobrar(a, "Pago", 250, "Efectivo", "2026-01-11 10:00", cajero);
  auto db = s.servicio->base().tomar();
  // The body is constant so that both attempts carry the same `p_solicitud`. It goes straight to
  // the registry instead of through `llamar`.
  const Json cuerpo{{"p_empresa", e.id},
                    {"p_solicitud", nube::uuidNuevo()},
                    {"p_contado", {{"Efectivo", 250}, {"Transferencia", 0}}},
                    {"p_razon", nullptr}};
  Json primera = nube::ejecutarProcedimiento(*db, cajero, s.servicio->ajustes(), "turno_cerrar", cuerpo);
  // Meanwhile the cashier records another payment; the retry must not cut it.
  long long b = alta("Beto");
  cobrar(b, "Pago", 100, "Efectivo", "2026-01-11 11:00", cajero);
  Json segunda = nube::ejecutarProcedimiento(*db, cajero, s.servicio->ajustes(), "turno_cerrar", cuerpo);
  // The retry returns the answer of the first cut instead of cutting again. The payment of 100
  // recorded in between therefore stays in the open shift, as the summary below shows.
  EXPECT_EQ(primera, segunda);
  EXPECT_EQ(filas("SELECT id FROM cortes_turno WHERE empresa_id = ?", {e.id}).size(), 1u);
  Json resumen = nube::ejecutarProcedimiento(*db, cajero, s.servicio->ajustes(), "turno_resumen", {{"p_empresa", e.id}});
  EXPECT_EQ(resumen["cobrado_total"], 100);
  // The same identifier with other counted amounts is refused.
  Json otro = cuerpo;
  // Only the counted cash changes, from 250 to 200. Replaying the first answer here would hide
  // that this count was never applied, so an error is required.
  otro["p_contado"]["Efectivo"] = 200;
  EXPECT_THROW(nube::ejecutarProcedimiento(*db, cajero, s.servicio->ajustes(), "turno_cerrar", otro), nube::ErrorServicio);
  // A cash movement retried with its identifier is recorded once too.
  const Json mov{{"p_empresa", e.id}, {"p_solicitud", nube::uuidNuevo()}, {"p_tipo", "Fondo"}, {"p_forma", "Efectivo"},
                 {"p_monto", 500}, {"p_categoria", nullptr}, {"p_motivo", "Para prestar"}};
  nube::ejecutarProcedimiento(*db, cajero, s.servicio->ajustes(), "caja_registrar", mov);
  nube::ejecutarProcedimiento(*db, cajero, s.servicio->ajustes(), "caja_registrar", mov);
  EXPECT_EQ(filas("SELECT id FROM caja_movimientos WHERE empresa_id = ? AND tipo = 'Fondo'", {e.id}).size(), 1u);
}

TEST_F(Turno, PendienteDeUnDiaAnterior) {
  long long a = alta("Ana");
  cobrar(a, "Pago", 250, "Efectivo", "2026-01-11 10:00", cajero);
  // Rows of the same day are not pending yet, even at 20:00; the reminder appears once the date
  // changes, and gives the day of the rows left without a cut.
  EXPECT_TRUE(llamar("turno_pendiente_anterior", Json::object(), "2026-01-11 20:00", cajero).is_null());
  EXPECT_EQ(llamar("turno_pendiente_anterior", Json::object(), "2026-01-12 08:00", cajero), "2026-01-11");
  // The administrator's own rows (the loan of Ana's credit, recorded on the 5th).
  EXPECT_EQ(llamar("turno_pendiente_anterior", Json::object(), "2026-01-12 08:00", admin), "2026-01-05");
  // A cut made the next morning takes in the rows of the day before, which ends the reminder.
  llamar("turno_cerrar", {{"p_contado", {{"Efectivo", 250}, {"Transferencia", 0}}}}, "2026-01-12 08:05", cajero);
  EXPECT_TRUE(llamar("turno_pendiente_anterior", Json::object(), "2026-01-12 08:10", cajero).is_null());
}

TEST_F(Turno, FinanzasDeUnPeriodo) {
  // Beto's credit is delivered in merchandise, so it counts as money lent but moves no cash.
  long long a = alta("Ana"), b = alta("Beto", "Mercancía");
  cobrar(a, "Pago", 250, "Efectivo", "2026-01-11 10:00", cajero);
  cobrar(b, "Pago", 300, "Transferencia", "2026-01-11 10:05", admin);
  llamar("caja_registrar", {{"p_tipo", "Gasto"}, {"p_forma", "Efectivo"}, {"p_monto", 50}, {"p_categoria", "Gasolina"}},
         "2026-01-11 11:00", cajero);
  Json g = llamar("caja_registrar",
                  {{"p_tipo", "Gasto"}, {"p_forma", "Efectivo"}, {"p_monto", 70}, {"p_categoria", "Gasolina"}},
                  "2026-01-11 11:10", cajero);
  llamar("caja_registrar", {{"p_tipo", "Fondo"}, {"p_forma", "Efectivo"}, {"p_monto", 1000}, {"p_motivo", "Para prestar"}},
         "2026-01-11 23:30", admin);  // still the 11th in the business's zone (05:30 UTC of the 12th)
  // Voids the expense of 70 before the cut, so the cashier's expected cash is 250 − 50 = 200.
  // Counting 180 below leaves a shortage of 20.
  llamar("caja_anular", {{"p_id", g["id"]}, {"p_motivo", "Duplicado"}}, "2026-01-11 12:00", admin);
  llamar("turno_cerrar", {{"p_contado", {{"Efectivo", 180}, {"Transferencia", 0}}}}, "2026-01-11 12:30", cajero);

  // The cashier asks, but the figures cover the whole business, the administrator's transfer and
  // fund included.
  Json f = llamar("finanzas_resumen", {{"p_desde", "2026-01-05"}, {"p_hasta", "2026-01-11"}}, "2026-01-12 09:00", cajero);
  // In: 250 + 300 collected, 1,000 of funds. Out: the cash loan of 2,000 and 50 of fuel.
  EXPECT_EQ(f["entradas"], 1550);
  // The merchandise loan and the voided expense of 70 are left out.
  EXPECT_EQ(f["salidas"], 2050);
  // Cash alone, so the 300 received by transfer is missing from the sum; the result, −800, may be
  // negative.
  EXPECT_EQ(f["efectivo"], 250 + 1000 - 2000 - 50);
  EXPECT_EQ(f["mercancia_prestada"], 2000);
  EXPECT_EQ(f["cartera"]["prestado"], 4000);
  EXPECT_EQ(f["cartera"]["recuperado"], 550);
  EXPECT_EQ(f["cartera"]["por_cobrar"], 4000 - 550);
  EXPECT_EQ(f["cartera"]["clientes_con_deuda"], 2);
  // Shortages are reported as a negative amount in pesos, apart from surpluses, so the two do not
  // cancel out.
  EXPECT_EQ(f["cortes"], (Json{{"n", 1}, {"con_diferencia", 1}, {"faltantes", -20}, {"sobrantes", 0}}));
  std::map<std::string, double> cobros;
  for (const auto& c : f["cobros"]) cobros[c["forma"]] = c["monto"];
  EXPECT_EQ(cobros, (std::map<std::string, double>{{"Efectivo", 250}, {"Transferencia", 300}}));
  // The period's list keeps the voided row, newest first, with its reason.
  Json lista = llamar("caja_lista", {{"p_desde", "2026-01-11"}, {"p_hasta", "2026-01-11"}}, "2026-01-12 09:00", cajero);
  // The fund and the two expenses of the 11th; the cash loan dates from the 5th and falls outside
  // the period.
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0]["tipo"], "Fondo");
  EXPECT_EQ(lista[1]["anulado"], true);
  EXPECT_EQ(lista[1]["motivo_anulacion"], "Duplicado");
  EXPECT_EQ(lista[2]["usuario"], "caja");
  // A day without movements.
  EXPECT_TRUE(llamar("caja_lista", {{"p_desde", "2026-01-12"}, {"p_hasta", "2026-01-12"}}, "2026-01-12 09:00", cajero).empty());
}

}  // namespace
}  // namespace prueba
