// Scenarios of the ledger's rules on fixed dates: charges per interest and late-fee type,
// the close of a period, corrections recomputing later records, refinancing, the bureau,
// cancellation with refund, settlement with discount and exact cents.
#include "escenario.hpp"

#include <map>

namespace prueba {

// Plays business scenarios against the ledger's procedures at fixed local times and compares their
// answers with the stored rows. A scenario opens a client with a credit, moves through
// collections, closes or account operations, and checks amounts, states and the sentences of
// refusals. Answers carry pesos while the tables hold integer cents, so 750 in an answer is 75000
// in a row. This shared check rebuilds a credit as its total plus charges, minus allocations, plus
// movement effects, then compares it with the stored balance and the client's sum.
void Libro::comprobarIdentidad(long long id) {
  auto db = s.servicio->base().tomar();
  std::map<long long, long long> calculado;
  long long suma = 0;
  for (const auto& d : db->consultar("SELECT id, monto_total, saldo_pendiente FROM disposiciones WHERE empresa_id = ? "
                                     "AND cliente_id = ?",
                                     {e.id, id}))
    calculado[d.entero("id")] = d.entero("monto_total");
  // Voided payments are left out here and in the allocations query below. The two filters have to
  // stay alike: dropping only one would count a voided payment's charges without its allocations,
  // or the reverse.
  for (const auto& p : db->consultar("SELECT cargos FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND anulado_en IS NULL",
                                     {e.id, id}))
    for (const auto& c : p.json("cargos")) calculado[c["disposicion_id"]] += c["interes"].get<long long>() + c["mora"].get<long long>();
  // An allocation is tied to its client and to the void mark through its payment, hence the join
  // on both business and payment id.
  for (const auto& a : db->consultar("SELECT a.disposicion_id, a.monto FROM asignaciones_abono a JOIN pagos p ON "
                                     "p.empresa_id = a.empresa_id AND p.id = a.pago_id WHERE a.empresa_id = ? AND "
                                     "p.cliente_id = ? AND p.anulado_en IS NULL",
                                     {e.id, id}))
    calculado[a.entero("disposicion_id")] -= a.entero("monto");
  // Effects carry their own sign and are added as they stand: a forgiven debt lowers the credit
  // through a negative amount.
  for (const auto& m : db->consultar("SELECT efectos FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ?", {e.id, id}))
    for (const auto& x : m.json("efectos")) calculado[x["disposicion_id"]] += x["monto"].get<long long>();
  for (const auto& d : db->consultar("SELECT id, saldo_pendiente FROM disposiciones WHERE empresa_id = ? AND cliente_id = ?",
                                     {e.id, id})) {
    // Both sides are integer cents, so the comparison is exact. A credit of 100000 with one
    // payment of 25000 and no charges must be stored as 75000.
    EXPECT_EQ(calculado[d.entero("id")], d.entero("saldo_pendiente")) << "crédito " << d.entero("id");
    suma += d.entero("saldo_pendiente");
  }
  // Closed credits take part in the sum with the balance they hold. cliente() takes its own
  // database handle while db is still held here, so tomar() has to allow that within one thread.
  EXPECT_EQ(suma, cliente(id)["saldo_actual"].get<long long>());
}

// A weekly credit with a periodic percentage, followed collection by collection: interest is
// charged once per elapsed interest period on the balance, the late fee on a miss, and the
// close of an unpaid period writes the miss by itself.
TEST_F(Libro, PorcentajePeriodicoSemanalPeriodoAPeriodo) {
  // The credit starts on 2026-01-05 by the default of credito(), so its first interest week ends
  // on 2026-01-12, one day after the first collection on Sunday the 11th.
  long long c = alta("Ana Periódica", credito(1000, {{"interes_tipo", "Porcentaje periodico"}, {"interes_valor", 5},
                                                      {"interes_frecuencia", "Semanal"}, {"mora_tipo", "Porcentaje"},
                                                      {"mora_valor", 2}, {"pago_minimo", 250}}));
  struct Paso {
    const char* cuando;
    const char* estado;
    double monto, interes, mora, saldo;
  };
  // An expected balance is the previous one plus interest and late fee minus the amount: 802.50 +
  // 40.13 − 250 = 592.63. Both percentages apply to the balance before charges; 2 % over a balance
  // already raised by interest would give 15.75 on the miss, not 15.00.
  const Paso pasos[] = {
      {"2026-01-11 12:00", "Pago", 250, 0, 0, 750},            // no interest period has ended yet
      {"2026-01-18 12:00", "Falta", 0, 37.50, 15.00, 802.50},  // 5 % and 2 % of 750
      {"2026-01-25 12:00", "Pago", 250, 40.13, 0, 592.63},     // 5 % of 802.50, halves up
  };
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.cuando);
    // This plan is asked for only to compare its charges; cobrar() prepares another one and
    // registers with that revision. Preparing twice must therefore leave the client as it was.
    Json pl = plan(c, p.estado, p.cuando);
    EXPECT_DOUBLE_EQ(pl["interes"].get<double>(), p.interes);
    EXPECT_DOUBLE_EQ(pl["mora"].get<double>(), p.mora);
    Json r = cobrar(c, p.estado, p.monto, p.cuando);
    EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), p.saldo);
  }
  // Nobody records 2026-02-01; its period closes on Thursday 2026-02-05 at 21:00.
  EXPECT_EQ(cliente(c)["proxima_fecha"], "2026-02-01");
  // The two calls sit on either side of the closing hour: at 20:59 the period is still open and no
  // row may appear, while 21:00 itself already closes it.
  cerrar("2026-02-05 20:59");
  EXPECT_TRUE(fila("SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = '2026-02-01'", {e.id, c}).is_null());
  cerrar("2026-02-05 21:00");
  Json falta = fila("SELECT * FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = '2026-02-01'", {e.id, c});
  ASSERT_FALSE(falta.is_null());
  EXPECT_EQ(falta["estado"], "Falta");
  EXPECT_EQ(falta["capturado_por"], "Cierre automático");
  EXPECT_EQ(falta["interes_cargado"], 2963);  // 5 % of 592.63
  EXPECT_EQ(falta["mora_cargada"], 1185);     // 2 % of 592.63
  // 592.63 + 29.63 + 11.85 = 634.11, with both charges rounded to the cent before they are added.
  EXPECT_DOUBLE_EQ(saldo(c), 634.11);
  // The automatic miss uses up its collection date just as a recorded one does, so the next date
  // moves one week ahead.
  EXPECT_EQ(cliente(c)["proxima_fecha"], "2026-02-08");
  comprobarIdentidad(c);
}

// Runs the same missed collection under the three kinds of late fee. The credit bears no interest,
// so whatever the balance gains over 1000 is the late fee alone: 0, the fixed 50, or 3 % of 1000 =
// 30.
TEST_F(Libro, UnaFaltaConCadaTipoDeMora) {
  struct Caso {
    const char* tipo;
    double valor, mora;
  } casos[] = {{"Sin mora", 0, 0}, {"Monto fijo", 50, 50}, {"Porcentaje", 3, 30}};
  int i = 0;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.tipo);
    long long c = alta("Cliente mora " + std::to_string(i++), credito(1000, {{"mora_tipo", k.tipo}, {"mora_valor", k.valor}}));
    // A miss can't be prepared before its collection date: on Saturday the 10th the collection of
    // the 11th is still ahead, and the client may yet pay.
    EXPECT_EQ(rechazo("cobranza_preparar", {{"p_cliente", c}, {"p_estado", "Falta"}}, "2026-01-10 12:00"),
              "Disponible cuando llegue la fecha de cobro.");
    Json r = cobrar(c, "Falta", 0, "2026-01-11 12:00");
    EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 1000 + k.mora);
    // The column holds the value times 100 whatever its type, so a rate of 3 % is stored as 300
    // just as a fee of 50 pesos is stored as 5000.
    EXPECT_DOUBLE_EQ(cliente(c)["mora_valor"].get<long long>() / 100.0, k.valor);
    comprobarIdentidad(c);
  }
}

// Correcting the first payment of three recomputes the interest of the two later ones.
TEST_F(Libro, CorreccionDeUnPagoViejoRecalculaLosPosteriores) {
  // With 10 % weekly on the running balance, the later interest depends on how much the first
  // payment took off, which is what makes a correction spread forward.
  long long c = alta("Berta Corrección", credito(1000, {{"interes_tipo", "Porcentaje periodico"}, {"interes_valor", 10},
                                                         {"interes_frecuencia", "Semanal"}}));
  cobrar(c, "Pago", 300, "2026-01-11 12:00");  // 700
  cobrar(c, "Pago", 300, "2026-01-18 12:00");  // +70 → 470
  Json r = cobrar(c, "Pago", 300, "2026-01-25 12:00");  // +47 → 217
  EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 217);
  long long primero = fila("SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = '2026-01-11'", {e.id, c})["id"];
  // The preparation only simulates: it answers the balance the correction would leave and a
  // revision that the save must hand back. The stored rows still hold 217 at this point.
  Json sim = llamar("historial_preparar", {{"p_pago", primero}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", 100}},
                    "2026-01-26 10:00");
  // 1000 − 100 = 900; +90 − 300 = 690; +69 − 300 = 459.
  EXPECT_DOUBLE_EQ(sim["saldo_nuevo"].get<double>(), 459);
  EXPECT_EQ(sim["posteriores_recalculados"], 3);
  EXPECT_EQ(rechazo("historial_guardar", {{"p_pago", primero}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", 100},
                                          {"p_motivo", ""}, {"p_revision", sim["revision"]}},
                    "2026-01-26 10:01"),
            "El motivo es obligatorio.");
  // The revision belongs to the simulated change as well as to the client's state. Nothing was
  // stored since the simulation, yet saving 150 with the revision obtained for 100 is refused, so
  // an amount nobody saw simulated can't be written.
  EXPECT_EQ(rechazo("historial_guardar", {{"p_pago", primero}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", 150},
                                          {"p_motivo", "Tecleó mal"}, {"p_revision", sim["revision"]}},
                    "2026-01-26 10:01"),
            "El registro o el saldo del cliente cambiaron desde la simulación. Vuelve a elegir la corrección para recalcular.");
  // The same revision still holds after the two refusals, which shows that a refused save leaves
  // the client untouched.
  Json g = llamar("historial_guardar", {{"p_pago", primero}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", 100},
                                        {"p_motivo", "Tecleó mal"}, {"p_revision", sim["revision"]}},
                  "2026-01-26 10:01");
  EXPECT_DOUBLE_EQ(g["saldo_actual"].get<double>(), 459);
  // The stored charges were rewritten, not just the balance: 10 % of 900 is 9000 cents, where the
  // original payment had charged 7000.
  EXPECT_EQ(fila("SELECT interes_cargado FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = '2026-01-18'", {e.id, c})
                ["interes_cargado"], 9000);
  EXPECT_EQ(fila("SELECT interes_cargado FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = '2026-01-25'", {e.id, c})
                ["interes_cargado"], 6900);
  // The correction is signed with the administrator's user, because llamar() acts as admin when no
  // other context is passed.
  EXPECT_EQ(fila("SELECT corregido_por FROM pagos WHERE empresa_id = ? AND id = ?", {e.id, primero})["corregido_por"], "dueno");
  comprobarIdentidad(c);
  // A correction that would leave a later payment above its debt is refused whole.
  long long d = alta("Bruno Exceso", credito(1000));
  cobrar(d, "Pago", 300, "2026-01-11 12:00");
  cobrar(d, "Pago", 300, "2026-01-18 12:00");
  // 300 + 300 + 400 covers the 1000 exactly, so the last payment settles the client and leaves no
  // room for a larger earlier one.
  Json ultimo = cobrar(d, "Pago", 400, "2026-01-25 12:00");
  EXPECT_TRUE(ultimo["liquidado"].get<bool>());
  long long uno = fila("SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = '2026-01-11'", {e.id, d})["id"];
  // With 500 in the first payment, 500 − 300 leaves 200 before the last one, and its 400 no longer
  // fits. The refusal names that payment by date and record number so the user knows which one to
  // correct first.
  EXPECT_EQ(rechazo("historial_preparar", {{"p_pago", uno}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", 500}},
                    "2026-01-26 10:02"),
            "El cambio deja el pago posterior del 25 ene 2026 (Registro #" + std::to_string(ultimo["pago_id"].get<long long>()) +
                ") por encima de la deuda; corrige primero ese pago.");
  // Lowering it instead reopens the settled client.
  Json menos = llamar("historial_preparar", {{"p_pago", uno}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", 200}},
                      "2026-01-26 10:03");
  // 1000 − 200 − 300 − 400 leaves 100 owing, so a client with no debt before the correction would
  // go back to active after it.
  EXPECT_EQ(menos["estado_cliente_antes"], "Liquidado");
  EXPECT_EQ(menos["estado_cliente_nuevo"], "Activo");
  EXPECT_DOUBLE_EQ(menos["saldo_nuevo"].get<double>(), 100);
}

// Refinancing closes the old credit and opens a new one for what was owed. From then on the
// earlier payment is locked, since changing it would alter a balance the new credit has already
// taken as its capital.
TEST_F(Libro, RefinanciarConsolidaYCierraLaCorreccionDeLoAnterior) {
  long long c = alta("Carla Refinanciada", credito(1000, {{"mora_tipo", "Monto fijo"}, {"mora_valor", 40}}));
  cobrar(c, "Pago", 400, "2026-01-11 12:00");
  long long pago = fila("SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["id"];
  Json r = llamar("clientes_refinanciar", {{"p_cliente", c}, {"p_pago_minimo", 100}, {"p_plazo", 6},
                                           {"p_interes_tipo", "Porcentaje unico"}, {"p_interes_valor", 10},
                                           {"p_interes_frecuencia", "Mensual"}},
                  "2026-01-12 10:00");
  EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 660);  // 600 + 10 %
  // The collection of the 11th is already paid, so the new credit's first date is the following
  // Sunday and not the day of the refinancing.
  EXPECT_EQ(r["proxima_fecha"], "2026-01-18");
  // fila() returns the first row of the result, so the order decides which credit is read:
  // ascending id gives the original, descending gives the one just created.
  auto viejo = fila("SELECT estado, saldo_pendiente FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY id", {e.id, c});
  EXPECT_EQ(viejo["estado"], "Refinanciada");
  EXPECT_EQ(viejo["saldo_pendiente"], 0);
  auto nuevo = fila("SELECT * FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY id DESC", {e.id, c});
  EXPECT_EQ(nuevo["notas"], "Saldo consolidado por refinanciamiento");
  // The capital is the consolidated 600 without the single 10 %; those 60 raise the debt to 660
  // but are not capital.
  EXPECT_EQ(nuevo["capital"], 60000);
  EXPECT_EQ(nuevo["mora_tipo"], "Monto fijo");  // the client's late-fee terms go on
  // Without p_accion the preparation answers whether the record can be edited, and the reason when
  // it can't, instead of simulating a change.
  Json vista = llamar("historial_preparar", {{"p_pago", pago}}, "2026-01-12 10:05");
  EXPECT_FALSE(vista["editable"].get<bool>());
  EXPECT_EQ(vista["motivo_bloqueo"],
            "Hay una operación posterior (refinanciamiento, cancelación, buró o liquidación) que ya tomó este saldo. Para "
            "corregir, usa un ajuste de saldo.");
  // The refinanced credit charges its late fee on the next miss.
  EXPECT_DOUBLE_EQ(cobrar(c, "Falta", 0, "2026-01-18 12:00")["saldo_actual"].get<double>(), 700);
  // Payments covered only 400 of the old credit, so its balance of 0 adds up here only if the
  // refinancing's movement carries an effect of −600.
  comprobarIdentidad(c);
}

// Follows a client into the bureau and back out through a new credit. The two cases share their
// steps and differ in what becomes of the 600 still owed: forgiven, it leaves just the new 500;
// added, it gives 600 + 500 = 1100.
TEST_F(Libro, BuroPagosSinFaltasYReactivacion) {
  struct Caso {
    const char* deuda;
    double saldoFinal;
  } casos[] = {{"condonar", 500}, {"sumar", 1100}};
  int i = 0;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.deuda);
    long long c = alta("Daniel Buró " + std::to_string(i++), credito(1000));
    EXPECT_DOUBLE_EQ(llamar("clientes_mandar_a_buro", {{"p_cliente", c}}, "2026-01-06 10:00")["monto_buro"].get<double>(), 1000);
    EXPECT_EQ(cliente(c)["estado_credito"], "Buro");
    EXPECT_EQ(rechazo("cobranza_preparar", {{"p_cliente", c}, {"p_estado", "Falta"}}, "2026-01-11 12:00"),
              "Un cliente en buró solo puede registrar pagos, no faltas.");
    cobrar(c, "Pago", 200, "2026-01-07 12:00");
    Json r = cobrar(c, "Pago", 200, "2026-01-08 12:00");  // a bureau client may pay again in the same period
    EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 600);
    Json listas = llamar("clientes_listas_especiales", Json::object(), "2026-01-08 13:00");
    // Without this flag a client missing from the list would pass unnoticed, because the checks
    // inside the loop would not run.
    bool visto = false;
    for (const auto& f : listas)
      if (f["cliente_id"] == c) {
        visto = true;
        EXPECT_DOUBLE_EQ(f["abonado_buro"].get<double>(), 400);
        // Balance plus what was paid in the bureau, less the interest charged there, must return
        // the debt sent to it: 600 + 400 − 0 = 1000.
        EXPECT_DOUBLE_EQ(f["saldo_actual"].get<double>() + f["abonado_buro"].get<double>() - f["interes_buro"].get<double>(), 1000);
      }
    EXPECT_TRUE(visto);
    // The choice about the old debt has no default. This refusal must also leave nothing behind,
    // because the next call grants the same credit with the choice made.
    EXPECT_EQ(rechazo("clientes_nueva_disposicion", {{"p_cliente", c}, {"p_credito", credito(500, {{"fecha", "2026-01-09"}})}},
                      "2026-01-09 10:00"),
              "Elige si la deuda de buró se suma o se condona.");
    Json n = llamar("clientes_nueva_disposicion",
                    {{"p_cliente", c}, {"p_credito", credito(500, {{"fecha", "2026-01-09"}})}, {"p_deuda_buro", k.deuda}},
                    "2026-01-09 10:00");
    EXPECT_DOUBLE_EQ(n["saldo_actual"].get<double>(), k.saldoFinal);
    EXPECT_EQ(cliente(c)["estado_credito"], "Activo");
    // The new credit is dated Friday the 9th and its first collection is the coming Sunday. The
    // date is set afresh by the reactivation, not a week after the payments made in the bureau.
    EXPECT_EQ(cliente(c)["proxima_fecha"], "2026-01-11");
    EXPECT_EQ(fila("SELECT accion FROM auditoria WHERE empresa_id = ? AND cliente_id = ? ORDER BY id DESC", {e.id, c})["accion"],
              "reactivar");
    // In the forgiven case no payment covers the last 600 of the first credit, so the rebuilt
    // balance matches only if a movement records that amount as an effect.
    comprobarIdentidad(c);
  }
}

// Cancels two credits of one client in turn. The first was partly paid, so money goes both ways;
// the second is untouched and is the last debt, so cancelling it also ends the client's active
// state.
TEST_F(Libro, CancelarUnCreditoConDevolucion) {
  long long c = alta("Elena Cancelación", credito(1000));
  cobrar(c, "Pago", 300, "2026-01-11 12:00");
  llamar("clientes_nueva_disposicion", {{"p_cliente", c}, {"p_credito", credito(500, {{"fecha", "2026-01-12"}})}},
         "2026-01-12 10:00");
  EXPECT_DOUBLE_EQ(saldo(c), 1200);
  // The lowest id is the credit of 1000, which took the payment of 300 before the second credit
  // existed.
  long long a = fila("SELECT id FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY id", {e.id, c})["id"];
  // p_devolver_pagado gives the client back what was paid on this credit, while p_regresa is cash
  // the client hands in. They are separate cash movements and are not netted into one.
  Json r = llamar("clientes_cancelar_credito",
                  {{"p_cliente", c}, {"p_disposicion", a}, {"p_motivo", "Devolvió el producto"}, {"p_devolver_pagado", true},
                   {"p_devolucion_forma", "Efectivo"}, {"p_regresa", {{"forma", "Efectivo"}, {"monto", 200}}}},
                  "2026-01-13 10:00");
  EXPECT_FALSE(r["sin_deuda"].get<bool>());
  // The 700 still owed on the cancelled credit leaves the balance: 1200 − 700 = 500, exactly the
  // other credit.
  EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 500);
  // This variable hides the helper credito() until the end of the test, so any new credit the
  // scenario needs has to be built above this line.
  auto credito = fila("SELECT * FROM disposiciones WHERE empresa_id = ? AND id = ?", {e.id, a});
  EXPECT_EQ(credito["estado"], "Cancelada");
  EXPECT_EQ(credito["capital"], 100000);  // capital and total stay as given
  EXPECT_EQ(credito["motivo_cancelacion"], "Devolvió el producto");
  // The refund is 30000 cents, the whole payment of 300, and is independent of the 200 that the
  // client returns.
  EXPECT_EQ(fila("SELECT monto, naturaleza FROM caja_movimientos WHERE empresa_id = ? AND tipo = 'Devolución de pagos'", {e.id})["monto"],
            30000);
  EXPECT_EQ(fila("SELECT naturaleza FROM caja_movimientos WHERE empresa_id = ? AND tipo = 'Devolución del cliente'", {e.id})["naturaleza"],
            "entrada");
  long long b = fila("SELECT id FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY id DESC", {e.id, c})["id"];
  Json r2 = llamar("clientes_cancelar_credito", {{"p_cliente", c}, {"p_disposicion", b}, {"p_motivo", "No lo quiso"}},
                   "2026-01-13 11:00");
  EXPECT_TRUE(r2["sin_deuda"].get<bool>());
  EXPECT_EQ(cliente(c)["estado_credito"], "Liquidado");
  // The refusal speaks of the client's state and not of the credit's: once the last debt is gone,
  // the client is settled and no cancellation goes through.
  EXPECT_EQ(rechazo("clientes_cancelar_credito", {{"p_cliente", c}, {"p_disposicion", b}, {"p_motivo", "Otra vez"}},
                    "2026-01-13 11:05"),
            "Solo se cancelan créditos de un cliente activo.");
  comprobarIdentidad(c);
}

// A settlement with discount splits the debt in two: the money received becomes a payment and the
// forgiven rest an account movement. Here 750 = 500 + 250, and the client ends with no balance and
// no next collection date.
TEST_F(Libro, LiquidarConDescuento) {
  long long c = alta("Fernanda Descuento", credito(1000));
  cobrar(c, "Pago", 250, "2026-01-11 12:00");
  // The upper limit is what is owed now, 750 after the first payment, not the 1000 first lent.
  EXPECT_EQ(rechazo("clientes_liquidar_con_descuento", {{"p_cliente", c}, {"p_pago", 800}}, "2026-01-12 10:00"),
            "El pago debe estar entre $0 y $750.00.");
  Json r = llamar("clientes_liquidar_con_descuento", {{"p_cliente", c}, {"p_pago", 500}, {"p_motivo", "Liquidación negociada"}},
                  "2026-01-12 10:00");
  EXPECT_DOUBLE_EQ(r["descuento"].get<double>(), 250);
  Json k = cliente(c);
  EXPECT_EQ(k["estado_credito"], "Liquidado");
  EXPECT_EQ(k["saldo_actual"], 0);
  EXPECT_TRUE(k["proxima_fecha"].is_null());
  // The settlement has a payment state of its own, and its row holds just the 500 received. The
  // discount must stay out of it, or it would pass for collected money.
  auto liquidacion = fila("SELECT * FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND estado = 'Pago Liquidacion'", {e.id, c});
  EXPECT_EQ(liquidacion["monto_abonado"], 50000);
  EXPECT_EQ(fila("SELECT monto FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ? AND tipo = 'Descuento por liquidación'",
                 {e.id, c})["monto"], 25000);
  EXPECT_EQ(rechazo("clientes_liquidar", {{"p_cliente", c}}, "2026-01-12 11:00"), "El crédito ya está liquidado.");
  comprobarIdentidad(c);
}

// 999.99 paid as three payments of 333.33 through three roads: the delivery payment, an
// offline capture and the exact rest at the collection screen.
TEST_F(Libro, TresPagosDe333Con33Liquidan999Con99) {
  // cubre_primer_cobro is false, so the delivery payment lowers the balance but leaves the
  // collection of the 11th open. The offline capture below needs that date free.
  Json r = llamar("clientes_crear_con_abono",
                  {{"p_datos", {{"nombre", "Gabriel Centavos"}}}, {"p_credito", credito(999.99)},
                   {"p_abono", {{"monto", 333.33}, {"forma_pago", "Efectivo"}, {"cubre_primer_cobro", false}}}},
                  "2026-01-05 10:00");
  long long c = r["cliente_id"];
  EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 666.66);
  // A queued capture carries the balance and state the cashier saw, so the service can tell
  // whether the client changed in between. It was taken on the 11th and is uploaded the next
  // morning.
  Json op{{"tipo", "cobro"}, {"cliente_id", c}, {"estado", "Pago"}, {"monto", 333.33}, {"forma_pago", "Efectivo"},
          {"confirmar_menor", false}, {"capturado_en", local("2026-01-11 11:00")}, {"fecha", "2026-01-11"},
          {"saldo_visto", 666.66}, {"estado_visto", "Activo"}};
  Json cola = llamar("cola_aplicar", {{"p_op", op}, {"p_forzar", false}}, "2026-01-12 09:00", &cajero);
  EXPECT_EQ(cola["estado"], "aplicado") << cola.dump();
  EXPECT_DOUBLE_EQ(saldo(c), 333.33);
  Json pl = plan(c, "Pago", "2026-01-18 12:00");
  EXPECT_DOUBLE_EQ(pl["total"].get<double>(), 333.33);
  // 333.33 is the entire remaining debt and is accepted with its cents, while
  // ReglasDelMontoYDelMinimo shows 100.5 refused against a debt of 1000.
  Json fin = cobrar(c, "Pago", 333.33, "2026-01-18 12:00");
  EXPECT_DOUBLE_EQ(fin["saldo_actual"].get<double>(), 0);
  EXPECT_TRUE(fin["liquidado"].get<bool>());
  // The sum needs no client filter because the fixture creates a new business for this test and
  // Gabriel is its one client: 3 × 33333 = 99999 cents.
  EXPECT_EQ(fila("SELECT SUM(monto) AS s FROM asignaciones_abono WHERE empresa_id = ?", {e.id})["s"], 99999);
  EXPECT_EQ(cliente(c)["estado_credito"], "Liquidado");
  comprobarIdentidad(c);
}

// Amounts the collection screen would refuse are refused by the service too.
TEST_F(Libro, ReglasDelMontoYDelMinimo) {
  long long c = alta("Hugo Montos", credito(1000, {{"pago_minimo", 200}}));
  // This one plan serves the refusals and the final registration alike. Its revision stays valid
  // only as long as the refused calls change nothing.
  Json pl = plan(c, "Pago", "2026-01-11 12:00");
  EXPECT_DOUBLE_EQ(pl["sugerido"].get<double>(), 200);
  // The first four cases confirm the low amount beforehand, so the minimum can't be the cause of
  // their refusal; the last one leaves it unconfirmed to reach that rule. 1000.001 is also above
  // the debt, but its message shows that the number's form is checked before its size.
  struct Caso {
    Json monto;
    bool confirmar;
    std::string mensaje;
  } casos[] = {
      {100.5, true, "No se permiten centavos: escribe solo pesos enteros."},
      {1000.001, true, "Escribe un importe válido en pesos enteros."},
      {0, true, "El pago debe ser mayor que cero. Si no pagó, registra Falta."},
      {1001, true, "El abono no puede superar la deuda total con cargos."},
      {150, false, "El abono es menor al pago mínimo ($200.00). Marca la confirmación para registrarlo."},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.monto.dump());
    EXPECT_EQ(rechazo("cobranza_registrar", {{"p_cliente", c}, {"p_estado", "Pago"}, {"p_revision", pl["revision"]},
                                             {"p_monto", k.monto}, {"p_confirmar_menor", k.confirmar},
                                             {"p_forma_pago", "Efectivo"}},
                      "2026-01-11 12:00"),
              k.mensaje);
  }
  EXPECT_EQ(rechazo("cobranza_registrar", {{"p_cliente", c}, {"p_estado", "Pago"}, {"p_revision", pl["revision"]},
                                           {"p_monto", 200}, {"p_forma_pago", "Cheque"}},
                    "2026-01-11 12:00"),
            "Esa forma de pago no está en los ajustes del negocio.");
  // The same 150 refused above goes through once confirmed, and the row keeps the mark that it was
  // below the minimum of 200.
  Json r = llamar("cobranza_registrar", {{"p_cliente", c}, {"p_estado", "Pago"}, {"p_revision", pl["revision"]},
                                         {"p_monto", 150}, {"p_confirmar_menor", true}, {"p_forma_pago", "Efectivo"}},
                  "2026-01-11 12:00");
  EXPECT_EQ(fila("SELECT bajo_minimo FROM pagos WHERE empresa_id = ? AND id = ?", {e.id, r["pago_id"]})["bajo_minimo"], 1);
  // A collection date admits one record. An hour later the answer points to the history, where
  // that record can be corrected, instead of offering a second payment.
  EXPECT_EQ(rechazo("cobranza_preparar", {{"p_cliente", c}, {"p_estado", "Pago"}}, "2026-01-11 13:00"),
            "Cobro ya registrado para el cobro del 11 ene 2026. Si hay un error, corrígelo desde su historial.");
}

// One key space for the online registration and the queue; a stale plan is refused.
TEST_F(Libro, UnaSolicitudSeAplicaUnaVez) {
  long long c = alta("Irma Solicitud", credito(1000));
  Json pl = plan(c, "Pago", "2026-01-11 12:00");
  const std::string id = nube::uuidNuevo();
  // The request id is set here by hand; llamar() would otherwise put a new one in every call and
  // the repetition below would count as another payment.
  Json p{{"p_solicitud", id}, {"p_cliente", c}, {"p_estado", "Pago"}, {"p_revision", pl["revision"]}, {"p_monto", 300},
         {"p_confirmar_menor", false}, {"p_forma_pago", "Efectivo"}};
  Json primero = llamar("cobranza_registrar", p, "2026-01-11 12:00");
  // The repeated request gets the first answer back. Its revision is out of date by now, since the
  // first call lowered the balance, so the id has to be looked up before the revision is compared.
  EXPECT_EQ(llamar("cobranza_registrar", p, "2026-01-11 12:01"), primero);
  Json otro = p;
  // An id stands for its data as well: the same id with another amount is neither applied nor
  // answered with the earlier result.
  otro["p_monto"] = 400;
  EXPECT_EQ(rechazo("cobranza_registrar", otro, "2026-01-11 12:01"),
            "Esta solicitud ya se usó con otros datos. Cierra la ventana e inténtalo de nuevo.");
  Json op{{"tipo", "cobro"}, {"cliente_id", c}, {"estado", "Pago"}, {"monto", 300}, {"forma_pago", "Efectivo"},
          {"confirmar_menor", false}, {"capturado_en", local("2026-01-11 11:59")}, {"fecha", "2026-01-11"},
          {"saldo_visto", 1000}, {"estado_visto", "Activo"}};
  // The same collection now arrives through the queue under the id used online, as happens when a
  // device never got the answer. It is reported as applied, with ya_aplicado set, and the single
  // row and the balance of 700 show that it wasn't charged twice.
  Json cola = llamar("cola_aplicar", {{"p_solicitud", id}, {"p_op", op}}, "2026-01-11 12:30");
  EXPECT_EQ(cola["estado"], "aplicado");
  EXPECT_TRUE(cola["ya_aplicado"].get<bool>());
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["n"], 1);
  EXPECT_DOUBLE_EQ(saldo(c), 700);
  // A plan prepared before another change no longer holds.
  long long d = alta("Julio Revisión", credito(1000));
  Json viejo = plan(d, "Pago", "2026-01-11 12:00");
  // The adjustment alters the balance without recording a collection, which is enough to void the
  // plan prepared five minutes earlier. The registration that follows carries a new request id, so
  // the revision alone stops it.
  llamar("clientes_ajustar_saldo", {{"p_cliente", d}, {"p_importe", -100}, {"p_motivo", "Bonificación"}, {"p_categoria", "Bonificación"}},
         "2026-01-11 12:05");
  EXPECT_EQ(rechazo("cobranza_registrar", {{"p_cliente", d}, {"p_estado", "Pago"}, {"p_revision", viejo["revision"]},
                                           {"p_monto", 100}, {"p_forma_pago", "Efectivo"}},
                    "2026-01-11 12:10"),
            "El cliente cambió desde que se preparó el cobro (otro registro, un ajuste o el cierre del periodo). Pulsa "
            "«Actualizar resumen» y vuelve a confirmar.");
}

// A queued capture meets what the cloud holds: a record already there, a client that
// changed, and a payment taken before the close that replaces the automatic miss.
TEST_F(Libro, ColaYaHayCambioYFaltaAutomatica) {
  long long c = alta("Karla Cola", credito(1000, {{"mora_tipo", "Monto fijo"}, {"mora_valor", 50}}));
  // Builds a capture as a device would queue it. The balance seen is a parameter because the
  // conflict rules below turn on whether it still matches.
  auto op = [&](const std::string& estado, double monto, const std::string& capturado, const std::string& fecha, double visto) {
    return Json{{"tipo", "cobro"}, {"cliente_id", c}, {"estado", estado}, {"monto", monto},
                {"forma_pago", estado == "Pago" ? Json("Efectivo") : Json()}, {"confirmar_menor", false},
                {"capturado_en", local(capturado)}, {"fecha", fecha}, {"saldo_visto", visto}, {"estado_visto", "Activo"}};
  };
  cobrar(c, "Pago", 100, "2026-01-11 10:00");
  // The cashier's capture was taken an hour before the administrator's, but the one already stored
  // stays. The balance seen, 1000 against 900, differs too, yet the reason given is ya_hay: an
  // existing record takes precedence over a changed balance.
  Json yaHay = llamar("cola_aplicar", {{"p_op", op("Pago", 200, "2026-01-11 09:00", "2026-01-11", 1000)}}, "2026-01-11 11:00", &cajero);
  EXPECT_EQ(yaHay["estado"], "choque");
  EXPECT_EQ(yaHay["motivo"], "ya_hay");
  EXPECT_EQ(yaHay["existente"]["capturado_por"], "dueno");
  EXPECT_DOUBLE_EQ(yaHay["cliente"]["saldo"].get<double>(), 900);
  // Nothing recorded for 2026-01-18: the close marks the miss with its fee...
  cerrar("2026-01-23 09:00");
  EXPECT_DOUBLE_EQ(saldo(c), 950);
  // ...and a payment the cashier took on the 18th, uploaded later, replaces it.
  Json cambio = llamar("cola_aplicar", {{"p_op", op("Pago", 100, "2026-01-18 10:00", "2026-01-18", 900)}}, "2026-01-23 10:00", &cajero);
  EXPECT_EQ(cambio["estado"], "aplicado") << cambio.dump();
  EXPECT_DOUBLE_EQ(saldo(c), 800);
  auto r = fila("SELECT * FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = '2026-01-18'", {e.id, c});
  EXPECT_EQ(r["estado"], "Pago");
  EXPECT_EQ(r["capturado_por"], "caja");
  EXPECT_EQ(r["mora_cargada"], 0);
  // A capture whose seen balance no longer holds is a change, unless forced.
  Json viejo = op("Pago", 100, "2026-01-25 10:00", "2026-01-25", 1000);
  Json ch = llamar("cola_aplicar", {{"p_op", viejo}}, "2026-01-25 11:00", &cajero);
  EXPECT_EQ(ch["motivo"], "cambio");
  // Forcing skips the comparison of balances but still works from the stored one: 800 − 100 = 700.
  // The refused attempt before it had applied nothing.
  Json forzado = llamar("cola_aplicar", {{"p_op", viejo}, {"p_forzar", true}}, "2026-01-25 11:01", &cajero);
  EXPECT_EQ(forzado["estado"], "aplicado");
  EXPECT_DOUBLE_EQ(saldo(c), 700);
  comprobarIdentidad(c);
}

// Records a payment received long ago for a collection date that was left as a gap, and carries
// its effect into the charges of the payment already stored after it.
TEST_F(Libro, PagoAnteriorRecalculaCargosPosteriores) {
  // Captured on 2026-01-05 with the date it was really given: 2025-12-21 and 2025-12-28 are
  // gaps (their periods closed before the credit was captured), not misses.
  long long c = alta("Luis Atrasado", credito(1000, {{"interes_tipo", "Porcentaje periodico"}, {"interes_valor", 10},
                                                      {"interes_frecuencia", "Semanal"}, {"fecha", "2025-12-15"}}),
                     "2026-01-05 10:00");
  // The payment belongs to the collection of Sunday 2026-01-04, and interest runs up to that date:
  // the weeks ended on 2025-12-22 and 2025-12-29 count. Counting up to the day of capture would
  // add a third week, which ends on 2026-01-05.
  cobrar(c, "Pago", 300, "2026-01-05 12:00");  // two periods of 10 % on 1000 → 1200 − 300 = 900
  EXPECT_DOUBLE_EQ(saldo(c), 900);
  // p_fecha names the collection being covered and p_recepcion the day the money came in. They
  // coincide here, but they are checked by separate rules, as the refusals below show.
  Json p = llamar("cobranza_atrasada_preparar",
                  {{"p_cliente", c}, {"p_fecha", "2025-12-28"}, {"p_recepcion", "2025-12-28"}, {"p_monto", 250}},
                  "2026-01-12 10:00");
  // By 2025-12-28 one week had ended, so the debt on that date is 1000 + 100. The later payment
  // then charges just the second week, on 850 instead of 1000.
  EXPECT_DOUBLE_EQ(p["deuda_en_fecha"].get<double>(), 1100);
  EXPECT_DOUBLE_EQ(p["interes_nuevo"].get<double>(), 100);
  EXPECT_EQ(p["posteriores_recalculados"], 1);
  // 1000 +100 −250 = 850; then +85 −300 = 635.
  EXPECT_DOUBLE_EQ(p["saldo_nuevo"].get<double>(), 635);
  Json r = llamar("cobranza_atrasada_registrar",
                  {{"p_cliente", c}, {"p_fecha", "2025-12-28"}, {"p_recepcion", "2025-12-28"}, {"p_monto", 250},
                   {"p_forma_pago", "Efectivo"}, {"p_revision", p["revision"]}},
                  "2026-01-12 10:01");
  EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 635);
  // The first date was filled a moment ago. 2025-12-14 falls before the credit and 2025-12-27 is a
  // Saturday, not a collection day. The last two use the gap still open on 2025-12-21, so they
  // reach the check on reception: today is too late, and 2025-12-01 is before the credit began.
  struct Caso {
    const char* fecha;
    const char* recepcion;
    const char* mensaje;
  } casos[] = {
      {"2025-12-28", "2025-12-28", "Ese día de cobro ya tiene un registro; corrígelo desde su historial."},
      {"2025-12-14", "2025-12-28", "Esa fecha no es un cobro anterior de este cliente."},
      {"2025-12-27", "2025-12-28", "Esa fecha no es un cobro anterior de este cliente."},
      {"2025-12-21", "2026-01-12", "La fecha en que recibiste el dinero debe estar entre el inicio del crédito y ayer."},
      {"2025-12-21", "2025-12-01", "La fecha en que recibiste el dinero debe estar entre el inicio del crédito y ayer."},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.fecha);
    EXPECT_EQ(rechazo("cobranza_atrasada_preparar",
                      {{"p_cliente", c}, {"p_fecha", k.fecha}, {"p_recepcion", k.recepcion}, {"p_monto", 10}},
                      "2026-01-12 10:02"),
              k.mensaje);
  }
  comprobarIdentidad(c);
}

// A pause skips its collection dates: no payment or miss is offered and the close marks none.
TEST_F(Libro, PausaSaltaSusCobros) {
  // The fixed late fee makes a wrongly marked miss visible in the balance as well as in the count
  // of records.
  long long c = alta("Mario Pausa", credito(1000, {{"mora_tipo", "Monto fijo"}, {"mora_valor", 50}}));
  EXPECT_EQ(rechazo("clientes_pausar_cobros", {{"p_cliente", c}, {"p_hasta", "2026-01-05"}, {"p_motivo", ""}}, "2026-01-06 10:00"),
            "La fecha de la pausa debe ser hoy o después.");
  llamar("clientes_pausar_cobros", {{"p_cliente", c}, {"p_hasta", "2026-01-20"}, {"p_motivo", "Viaje"}}, "2026-01-06 10:00");
  // The pause covers the 11th and the 18th, so the next collection is the first Sunday after its
  // last day.
  EXPECT_EQ(cliente(c)["proxima_fecha"], "2026-01-25");
  EXPECT_EQ(rechazo("cobranza_preparar", {{"p_cliente", c}, {"p_estado", "Pago"}}, "2026-01-11 10:00"),
            "Cobros pausados hasta 2026-01-20.");
  // By this moment the periods of the 11th and the 18th have both passed their closing hour, so
  // the close had two chances to write a miss and must have taken neither.
  cerrar("2026-01-23 09:00");
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["n"], 0);
  EXPECT_EQ(fila("SELECT motivo FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ? AND tipo = 'Pausa de cobros'",
                 {e.id, c})["motivo"], "Hasta 2026-01-20 · Viaje");
  // 1000 − 100 = 900 confirms that no fee of 50 was added for the skipped dates.
  EXPECT_DOUBLE_EQ(cobrar(c, "Pago", 100, "2026-01-25 10:00")["saldo_actual"].get<double>(), 900);
}

// Deletion is meant for a client entered by mistake. Granting the credit doesn't count as
// activity, but a payment does, and from then on the client must stay because records depend on
// it.
TEST_F(Libro, EliminarSoloSinMovimientos) {
  long long limpio = alta("Nora Error", credito(500));
  long long conPago = alta("Olga Pagos", credito(500));
  cobrar(conPago, "Pago", 100, "2026-01-11 12:00");
  EXPECT_EQ(rechazo("clientes_eliminar", {{"p_cliente", conPago}}, "2026-01-11 13:00"),
            "No se puede eliminar: el cliente ya tiene pagos, faltas u operaciones registradas. Si ya no trabajará con él, "
            "liquídalo o mándalo a buró.");
  Json r = llamar("clientes_eliminar", {{"p_cliente", limpio}}, "2026-01-11 13:00");
  EXPECT_TRUE(r["fotos"].is_array());
  // fila() answers a null Json when the query finds no row, which is how these checks tell that
  // the client, its credits and its cash movements went together.
  EXPECT_TRUE(cliente(limpio).is_null());
  EXPECT_TRUE(fila("SELECT id FROM disposiciones WHERE empresa_id = ? AND cliente_id = ?", {e.id, limpio}).is_null());
  EXPECT_TRUE(fila("SELECT id FROM caja_movimientos WHERE empresa_id = ? AND cliente_id = ?", {e.id, limpio}).is_null());
  // The audit entry outlives the client it speaks of. It is looked up by business, newest first,
  // instead of by the deleted client.
  EXPECT_EQ(fila("SELECT accion FROM auditoria WHERE empresa_id = ? ORDER BY id DESC", {e.id})["accion"], "eliminar");
}

}  // namespace prueba

namespace prueba {

// Just after a closing hour that no timer has processed yet, preparing a collection closes the
// period first, so what it answers already counts the automatic miss. The same close logs,
// without a user, the clients whose pause ended in that period.
TEST_F(Libro, PrepararTrasElCierreCierraPrimeroYRegistraLosQueReanudan) {
  long long c = alta("Lucía Tras Cierre", credito(1000));
  long long pausado = alta("Mario Pausado", credito(1000));
  // The pause ends on Tuesday the 13th, inside the period that closes on Thursday the 15th, so
  // that close is the one that must log the return.
  llamar("clientes_pausar_cobros", {{"p_cliente", pausado}, {"p_hasta", "2026-01-13"}, {"p_motivo", "Viaje"}}, "2026-01-06 10:00");
  // Nobody records 2026-01-11; its period closes on Thursday 2026-01-15 at 21:00. A plan asked
  // for at 21:30 sees the automatic miss at once instead of a plan refused later as stale.
  EXPECT_EQ(rechazo("cobranza_preparar", {{"p_cliente", c}, {"p_estado", "Pago"}}, "2026-01-15 21:30"),
            "Cobro ya registrado para el cobro del 11 ene 2026. Si hay un error, corrígelo desde su historial.");
  // The 11th already has its miss, so this payment counts for the 18th and is taken two days ahead
  // of it. That leaves the miss in place for the checks below.
  cobrar(c, "Pago", 100, "2026-01-16 09:00");
  Json falta = fila("SELECT estado, capturado_por FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = '2026-01-11'", {e.id, c});
  ASSERT_FALSE(falta.is_null());
  EXPECT_EQ(falta["estado"], "Falta");
  EXPECT_EQ(falta["capturado_por"], "Cierre automático");
  // The credit has no late fee, so the miss adds nothing and the balance is simply 1000 − 100.
  EXPECT_DOUBLE_EQ(saldo(c), 900);
  Json reanuda = fila("SELECT accion, usuario FROM auditoria WHERE empresa_id = ? AND cliente_id = ? AND accion = 'reanudar_tras_pausa'",
                      {e.id, pausado});
  ASSERT_FALSE(reanuda.is_null());
  // The close acts for no one, so the entry's user is null even though a person's request set it
  // off.
  EXPECT_TRUE(reanuda["usuario"].is_null());
  // The client that was never paused went through the same close and must have no such entry.
  EXPECT_TRUE(fila("SELECT id FROM auditoria WHERE empresa_id = ? AND cliente_id = ? AND accion = 'reanudar_tras_pausa'", {e.id, c})
                  .is_null());
  comprobarIdentidad(c);
}

}  // namespace prueba

namespace prueba {

// Reads see the period close too: a read-only procedure just after a closing hour, and a
// plain table read months later with the service's timer never run, both answer the
// automatic misses; a second read writes nothing more.
TEST_F(Libro, LasLecturasCierranLosPeriodosVencidosPrimero) {
  long long c = alta("Rosa Sin Visitas", credito(1000));
  const std::string faltas = "SELECT COUNT(*) AS n FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND capturado_por = 'Cierre automático'";
  // The answers of these two calls are ignored; what matters is whether asking writes the miss.
  // One minute before the closing hour it must not, and half an hour after it must.
  llamar("analisis_cliente_datos", {{"p_cliente", c}}, "2026-01-15 20:59");
  EXPECT_EQ(fila(faltas, {e.id, c})["n"], 0);
  llamar("analisis_cliente_datos", {{"p_cliente", c}}, "2026-01-15 21:30");
  EXPECT_EQ(fila(faltas, {e.id, c})["n"], 1);

  // Requests over HTTP carry no fixed time as llamar() does, so from here on the read runs at the
  // current date and the checks compare with limits instead of exact dates.
  auto http = s.cliente();
  const std::string token = sesionPara(*s.servicio, e.cajeroId)["access_token"];
  auto leer = [&] {
    auto r = http.Get("/rest/v1/pagos?select=fecha,estado,capturado_por&cliente_id=eq." + std::to_string(c) + "&empresa_id=eq." + e.id +
                          "&order=fecha",
                      s.conClave({{"Authorization", "Bearer " + token}}));
    EXPECT_TRUE(r && r->status == 200);
    // If the request failed, an empty list is parsed in place of the body, so the test fails on
    // its assertions instead of dereferencing a null response.
    return Json::parse(r ? r->body : "[]");
  };
  // Every weekly collection from 11 Jan up to the last closed period of today is a miss.
  Json filas = leer();
  // The last closed date is taken after the first read, since that read is what brings the closes
  // up to date.
  const auto cerradas = libro::cerradoHasta(*s.servicio->base().tomar(), e.id);
  ASSERT_TRUE(cerradas.has_value());
  // The test needs a clock late enough for this date to have closed. From 2026-01-11 to 2026-05-31
  // there are 21 Sundays, which is what makes more than 20 rows certain below.
  EXPECT_GT(*cerradas, std::string("2026-06-01"));
  ASSERT_GT(filas.size(), 20u);
  EXPECT_EQ(filas[0]["fecha"], "2026-01-11");
  for (const auto& f : filas) {
    EXPECT_EQ(f["estado"], "Falta");
    EXPECT_EQ(f["capturado_por"], "Cierre automático");
    // Dates are ISO strings, whose alphabetical order is also their order in time, so a plain
    // comparison shows that no miss was written for a period still open.
    EXPECT_LE(f["fecha"].get<std::string>(), *cerradas);
  }
  // The periods closed by the first read must not be closed again: the same number of rows means
  // the second read added no duplicate misses.
  EXPECT_EQ(leer().size(), filas.size());
  comprobarIdentidad(c);
}

}  // namespace prueba
