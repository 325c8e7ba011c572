/*
 * Supplies fixed in-memory data for benchmarks: one client, its records and a current date, all
 * derived from PRIMER_COBRO and REGISTROS so that they agree. Today equals the client's next
 * collection date, one week after the last record.
 */
#pragma once
// A client with 500 weekly records (misses, delivery payments, voided records), newest first
// as a client file holds them. scripts/bancos.d/nucleo-wasm.mjs builds the same client.
#include "calendario/fechas.hpp"
#include "credito/registros.hpp"

#include <algorithm>
#include <vector>

namespace bancos {

inline constexpr int REGISTROS = 500;
inline const std::string PRIMER_COBRO = "2016-06-05";

inline nucleo::Cliente clienteDePrueba() {
  nucleo::Cliente c;
  c.id = 1;
  c.nombre = "Cliente de prueba";
  c.estadoCredito = nucleo::ESTADO_ACTIVO;
  c.frecuenciaPago = "Semanal";
  c.fechaInicioCredito = "2016-06-01";
  c.proximaFecha = nucleo::sumarDias(PRIMER_COBRO, 7 * REGISTROS);
  c.saldoActual = 1500;
  c.pagoMinimo = 250;
  return c;
}

inline std::vector<nucleo::RegistroPago> registrosDePrueba() {
  std::vector<nucleo::RegistroPago> v;
  for (int i = 0; i < REGISTROS; ++i) {
    nucleo::RegistroPago r;
    r.id = i + 1;
    r.fecha = nucleo::sumarDias(PRIMER_COBRO, 7 * i);
    r.fechaRecepcion = r.fecha;
    r.estado = i % 10 == 3 ? "Falta" : "Pago";
    // Payments cycle through 250, 300, 350 and 400 by i % 4; a miss, as at i = 3 or 13, carries 0.
    r.montoAbonado = r.estado == "Falta" ? 0 : 250 + (i % 4) * 50;
    r.capturadoPor = "cobrador";
    r.capturadoEn = r.fecha + "T15:00:00Z";
    if (i % 50 == 0) {
      r.abonoInicial = true;
      r.fechaRecepcion = nucleo::sumarDias(r.fecha, -2);
    }
    // Index 0 meets this test and the one above, so the oldest record is both a delivery payment
    // and voided.
    if (i % 97 == 0) {
      r.anuladoEn = r.fecha + "T18:00:00Z";
      r.anulado = true;
    }
    v.push_back(std::move(r));
  }
  std::reverse(v.begin(), v.end());
  return v;
}

inline std::string hoyDePrueba() { return nucleo::sumarDias(PRIMER_COBRO, 7 * REGISTROS); }

}  // namespace bancos
