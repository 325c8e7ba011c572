// Client data edits with their version, conditions, a new credit with its delivery payment,
// and the discard of an offline capture.
#include "escenario.hpp"

namespace prueba {

// Edits carry the version the caller last read. An accepted edit raises it by one and a refused
// one leaves it alone, so the calls depend on their order: 1 becomes 2, the stale and
// foreign-photo edits are refused at 2, the guarantor edit takes it to 3.
TEST_F(Libro, EditarDatosConVersionVieja) {
  long long c = alta("Pablo Datos", credito(800));
  // The spaces around the phone number are deliberate: the stored value must come back trimmed.
  Json datos{{"nombre", "Pablo Datos Ruiz"}, {"telefono", " 5512345678 "}, {"tiene_aval", true}, {"aval_nombre", "Rita"},
             {"ine_frente", e.id + "/clientes/" + std::to_string(c) + "/ine-frente-1.webp"}};
  llamar("clientes_actualizar_datos", {{"p_cliente", c}, {"p_version", 1}, {"p_datos", datos}}, "2026-01-06 10:00");
  Json k = cliente(c);
  EXPECT_EQ(k["version"], 2);
  EXPECT_EQ(k["telefono"], "5512345678");
  EXPECT_EQ(k["aval_nombre"], "Rita");
  // Table amounts are in cents, so the credit of 800 reads 80000 here, while the procedures take
  // and return pesos.
  EXPECT_EQ(k["saldo_actual"], 80000);  // the ledger is untouched
  EXPECT_EQ(rechazo("clientes_actualizar_datos", {{"p_cliente", c}, {"p_version", 1}, {"p_datos", datos}}, "2026-01-06 10:05"),
            "Otro usuario cambió los datos de este cliente. Cierra y vuelve a abrir su expediente para ver los cambios.");
  Json ajena = datos;
  // Sent with the current version, 2, so the refusal can come from the photo path and not from a
  // stale version.
  ajena["ine_frente"] = "otra-empresa/clientes/1/ine-frente-1.webp";
  EXPECT_EQ(rechazo("clientes_actualizar_datos", {{"p_cliente", c}, {"p_version", 2}, {"p_datos", ajena}}, "2026-01-06 10:05"),
            "Esa foto no pertenece a este cliente.");
  Json sinAval = datos;
  // The guarantor's name stays in the data sent. With the flag off the stored name must still
  // become null, so the flag decides and not the name.
  sinAval["tiene_aval"] = false;
  llamar("clientes_actualizar_datos", {{"p_cliente", c}, {"p_version", 2}, {"p_datos", sinAval}}, "2026-01-06 10:06");
  EXPECT_TRUE(cliente(c)["aval_nombre"].is_null());
  // Version 3 is current after two accepted edits, which leaves the name as the reason for
  // refusal. A name of spaces alone counts as empty.
  EXPECT_EQ(rechazo("clientes_actualizar_datos", {{"p_cliente", c}, {"p_version", 3}, {"p_datos", {{"nombre", "  "}}}},
                    "2026-01-06 10:07"),
            "El nombre no puede estar vacío.");
}

// Changing the frequency needs a term with it: the first call omits p_plazo and is refused, the
// second gives 5 periods and passes.
TEST_F(Libro, CondicionesCambianElPasoDelCalendario) {
  long long c = alta("Quique Condiciones", credito(1000));
  EXPECT_EQ(rechazo("clientes_cambiar_condiciones", {{"p_cliente", c}, {"p_frecuencia", "Quincenal"}, {"p_pago_minimo", 100}},
                    "2026-01-06 10:00"),
            "El plazo debe ser de al menos 1 periodo.");
  llamar("clientes_cambiar_condiciones", {{"p_cliente", c}, {"p_frecuencia", "Quincenal"}, {"p_pago_minimo", 100}, {"p_plazo", 5}},
         "2026-01-06 10:00");
  cobrar(c, "Pago", 100, "2026-01-11 12:00");
  // Fortnightly from the re-anchored date: the next collection is two weeks later.
  EXPECT_EQ(cliente(c)["proxima_fecha"], "2026-01-25");
  // The new term is written on the credit already open, not just applied to later ones.
  EXPECT_EQ(fila("SELECT plazo_objetivo_periodos FROM disposiciones WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})
                ["plazo_objetivo_periodos"], 5);
  // On a weekly calendar 2026-01-18 would be due and this close would add a miss for it. With the
  // next collection on 2026-01-25 nothing is due yet, so the payment of 2026-01-11 stays the one
  // row.
  cerrar("2026-01-22 21:00");
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["n"], 1);
}

// Balance traced: 1000 owed plus 500 lent, less the 200 paid at delivery, gives 1300. The returned
// total is the new credit's 500, before that payment.
TEST_F(Libro, NuevoCreditoConAbonoQueCubreElCobro) {
  long long c = alta("Rosa Disposición", credito(1000));
  Json r = llamar("clientes_disposicion_con_abono",
                  {{"p_cliente", c}, {"p_credito", credito(500, {{"fecha", "2026-01-07"}})}, {"p_notas", "Para mercancía"},
                   {"p_abono", {{"monto", 200}, {"forma_pago", "Efectivo"}, {"cubre_primer_cobro", true}}}},
                  "2026-01-07 10:00");
  EXPECT_DOUBLE_EQ(r["total"].get<double>(), 500);
  EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 1300);
  // The payment fills the client's next collection, so there is nothing to collect then.
  auto abono = fila("SELECT * FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c});
  EXPECT_EQ(abono["abono_inicial"], 1);
  // The row is dated on the collection it covers, not on the delivery day, 2026-01-07. That fills
  // the slot of 2026-01-11 and moves the next collection one week on.
  EXPECT_EQ(abono["fecha"], "2026-01-11");
  EXPECT_EQ(cliente(c)["proxima_fecha"], "2026-01-18");
  // It was spread on the new credit only.
  long long nuevo = fila("SELECT id FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY id DESC", {e.id, c})["id"];
  EXPECT_EQ(fila("SELECT disposicion_id FROM asignaciones_abono WHERE empresa_id = ? AND pago_id = ?", {e.id, abono["id"]})
                ["disposicion_id"], nuevo);
  // The limit is the new credit's total and not the whole debt: 150 is refused against a credit of
  // 100 although the client owes 1300.
  EXPECT_EQ(rechazo("clientes_disposicion_con_abono",
                    {{"p_cliente", c}, {"p_credito", credito(100, {{"fecha", "2026-01-07"}})},
                     {"p_abono", {{"monto", 150}, {"forma_pago", "Efectivo"}, {"cubre_primer_cobro", false}}}},
                    "2026-01-07 11:00"),
            "El abono debe ser mayor que cero y no superar el total del crédito nuevo.");
  EXPECT_EQ(rechazo("clientes_nueva_disposicion", {{"p_cliente", c}, {"p_credito", credito(100, {{"fecha", "2026-01-07"}})}},
                    "2026-01-07 11:00", &cajero),
            "No tienes permiso para: Nueva disposición de crédito.");
}

// Sending the same discard twice stands for a retry after a lost answer. The second call must
// succeed and yet add neither a discard row nor an audit entry, and no payment row may appear.
TEST_F(Libro, DescartarUnaCapturaSeGuardaUnaVez) {
  long long c = alta("Sara Descarte", credito(1000));
  Json op{{"tipo", "cobro"}, {"cliente_id", c}, {"estado", "Falta"}, {"monto", 0}, {"forma_pago", nullptr},
          {"confirmar_menor", false}, {"capturado_en", local("2026-01-11 09:00")}, {"fecha", "2026-01-11"},
          {"saldo_visto", 1000}, {"estado_visto", "Activo"}};
  for (int i = 0; i < 2; ++i)
    llamar("cola_descartar", {{"p_op", op}, {"p_motivo", "Dejar lo que ya está"}}, "2026-01-11 10:00", &cajero);
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM capturas_descartadas WHERE empresa_id = ?", {e.id})["n"], 1);
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM auditoria WHERE empresa_id = ? AND accion = 'captura_descartada'", {e.id})["n"], 1);
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM pagos WHERE empresa_id = ?", {e.id})["n"], 0);
}

// A miss captured offline for a date the close already marked is adopted, not doubled.
TEST_F(Libro, FaltaSinConexionAdoptaLaFaltaAutomatica) {
  // The fixed late fee makes a doubled miss visible: the close takes 1000 to 1050, and a second
  // miss would take it to 1100.
  long long c = alta("Tere Adopción", credito(1000, {{"mora_tipo", "Monto fijo"}, {"mora_valor", 50}}));
  cerrar("2026-01-15 21:00");
  EXPECT_DOUBLE_EQ(saldo(c), 1050);
  // The balance seen is 1000, from before the close, while the account now stands at 1050. That
  // difference alone must not turn the upload into a conflict.
  Json op{{"tipo", "cobro"}, {"cliente_id", c}, {"estado", "Falta"}, {"monto", 0}, {"forma_pago", nullptr},
          {"confirmar_menor", false}, {"capturado_en", local("2026-01-11 18:00")}, {"fecha", "2026-01-11"},
          {"saldo_visto", 1000}, {"estado_visto", "Activo"}};
  Json r = llamar("cola_aplicar", {{"p_op", op}}, "2026-01-16 09:00", &cajero);
  EXPECT_EQ(r["estado"], "aplicado") << r.dump();
  EXPECT_DOUBLE_EQ(saldo(c), 1050);
  auto falta = fila("SELECT * FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c});
  // The row the close wrote now carries the cashier as its author, which shows the adoption; the
  // count below rules out a second row.
  EXPECT_EQ(falta["capturado_por"], "caja");
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["n"], 1);
}

// A payment taken offline before the close, uploaded after it: the close's miss of that date
// becomes the member's payment, its late fee gone, once; more than the debt is a conflict.
TEST_F(Libro, PagoSinConexionAntesDelCierreReemplazaLaFaltaAutomatica) {
  long long c = alta("Ulises Reemplazo", credito(1000, {{"mora_tipo", "Monto fijo"}, {"mora_valor", 50}, {"pago_minimo", 300}}));
  cerrar("2026-01-15 21:00");
  EXPECT_DOUBLE_EQ(saldo(c), 1050);
  const long long automatica = fila("SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["id"];
  Json op{{"tipo", "cobro"}, {"cliente_id", c}, {"estado", "Pago"}, {"forma_pago", "Efectivo"},
          {"confirmar_menor", true}, {"capturado_en", local("2026-01-11 18:00")}, {"fecha", "2026-01-11"},
          {"saldo_visto", 1000}, {"estado_visto", "Activo"}};
  Json demasiado = op;
  // One cent over the limit. The debt is measured without the automatic miss this payment would
  // replace, so the ceiling is 1000 and not the 1050 on the account.
  demasiado["monto"] = 1000.01;
  Json choque = llamar("cola_aplicar", {{"p_op", demasiado}}, "2026-01-16 09:00", &cajero);
  EXPECT_EQ(choque["estado"], "choque");
  EXPECT_EQ(choque["mensaje"], "El abono ($1,000.01) supera la deuda actual con cargos ($1,000.00).");
  // A conflict writes nothing: the miss and its fee of 50 still stand.
  EXPECT_DOUBLE_EQ(saldo(c), 1050);

  // Below the minimum of 300, to reach the flag checked further down. The balance goes from 1050
  // to 1000 as the fee is dropped, then to 800.
  op["monto"] = 200;
  Json r = llamar("cola_aplicar", {{"p_op", op}}, "2026-01-16 09:05", &cajero);
  EXPECT_EQ(r["estado"], "aplicado") << r.dump();
  // The miss is rewritten in place and keeps its id, so references to that row stay valid.
  EXPECT_EQ(r["pago_id"], automatica);
  EXPECT_DOUBLE_EQ(r["saldo_actual"].get<double>(), 800);
  EXPECT_DOUBLE_EQ(saldo(c), 800);
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["n"], 1);
  auto pago = fila("SELECT * FROM pagos WHERE empresa_id = ? AND id = ?", {e.id, automatica});
  EXPECT_EQ(pago["estado"], "Pago");
  EXPECT_EQ(pago["monto_abonado"], 20000);
  EXPECT_EQ(pago["mora_cargada"], 0);
  EXPECT_EQ(pago["capturado_por"], "caja");
  EXPECT_EQ(pago["forma_pago"], "Efectivo");
  EXPECT_EQ(pago["bajo_minimo"], 1);  // flagged, never refused: the money was received
  EXPECT_EQ(pago["motivo_correccion"], "Pago capturado sin conexión antes del cierre");
  // The audit entry holds both balances in pesos, 1050 with the fee and 800 after the replacement,
  // unlike the cents of the table columns.
  auto bitacora = fila("SELECT datos_antes, datos_despues, detalle FROM auditoria WHERE empresa_id = ? AND cliente_id = ? AND "
                       "accion = 'cobranza_registrar'",
                       {e.id, c});
  ASSERT_FALSE(bitacora.is_null());
  EXPECT_EQ(Json::parse(bitacora["datos_antes"].get<std::string>())["saldo_actual"], 1050);
  EXPECT_EQ(Json::parse(bitacora["datos_despues"].get<std::string>())["saldo_actual"], 800);
  EXPECT_EQ(Json::parse(bitacora["detalle"].get<std::string>())["origen"], "cola");
  comprobarIdentidad(c);
}

}  // namespace prueba
