/*
 * Turns table rows into the records the other credit code works on. Most conversions hand back the
 * record the row already holds, but a payment also needs the client's credits to tell how much of
 * it went to cancelled ones. For that reason expedienteDeFilas fills the credits before it
 * converts the payments.
 */
#include "credito/filas.hpp"

#include "dinero/moneda.hpp"

#include <algorithm>
#include <set>

namespace nucleo {

Json clavesEnCamello(const Json& fila) {
  if (!fila.is_object()) return Json::object();
  Json r = Json::object();
  for (auto it = fila.begin(); it != fila.end(); ++it) {
    std::string clave;
    bool mayuscula = false;
    for (char c : it.key()) {
      if (c == '_') {
        // A leading underscore is dropped without raising the next letter: `_monto_total` becomes
        // `montoTotal`. If two keys end up equal, the one visited later replaces the other.
        mayuscula = !clave.empty();
        continue;
      }
      clave += mayuscula && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
      mayuscula = false;
    }
    r[clave] = it.value();
  }
  return r;
}

ClienteResumen clienteResumenDeFila(const FilaDe<ClienteResumen>& fila) { return fila.registro; }

Cliente clienteDeFila(const FilaDe<Cliente>& fila) { return fila.registro; }

Disposicion disposicionDeFila(const FilaDe<Disposicion>& fila) { return fila.registro; }

RegistroPago registroPagoDeFila(const FilaDe<PagoConAsignaciones>& fila, const std::vector<Disposicion>& disposiciones) {
  const PagoConAsignaciones& p = fila.registro;
  // Copies just the RegistroPago part; the credit id and the shares are used below and do not
  // travel further.
  RegistroPago r = p;
  // The derived fields come from the row, never from what the row may claim about them.
  r.anulado = r.anuladoEn.has_value();

  std::set<long long> canceladas;
  for (const auto& d : disposiciones)
    if (d.estado == CREDITO_CANCELADA) canceladas.insert(d.id);
  r.creditoCancelado = p.abonoDisposicionId && canceladas.contains(*p.abonoDisposicionId);

  double cancelado = 0;
  // With shares of 300 and 200 where only the second credit is cancelled, montoCancelado is 200. A
  // share without a credit id is skipped.
  for (const auto& a : p.asignacionesAbono.filas)
    if (a.registro.disposicionId && canceladas.contains(*a.registro.disposicionId)) cancelado += a.registro.monto;
  r.montoCancelado = redondear(cancelado);
  return r;
}

MovimientoCuenta movimientoDeFila(const FilaDe<MovimientoCuenta>& fila) { return fila.registro; }

namespace {
// Ties on date go to the greater id, and equal elements compare false, as the sort requires.
template <typename T> bool masNuevo(const T& a, const T& b) {
  return a.fecha != b.fecha ? a.fecha > b.fecha : a.id > b.id;
}
}  // namespace

Expediente expedienteDeFilas(const FilaDe<Cliente>& cliente, const Filas<FilaDe<Disposicion>>& disposiciones,
                             const Filas<FilaDe<PagoConAsignaciones>>& pagos,
                             const Filas<FilaDe<MovimientoCuenta>>& movimientos) {
  Expediente e;
  e.cliente = cliente.registro;
  e.disposiciones.reserve(disposiciones.filas.size());
  for (const auto& f : disposiciones.filas) e.disposiciones.push_back(f.registro);
  // The swapped arguments reverse the order to oldest first. ritmoDelCliente keeps the first of
  // equal paces, so given this list a tie goes to the oldest credit.
  std::stable_sort(e.disposiciones.begin(), e.disposiciones.end(),
                   [](const Disposicion& a, const Disposicion& b) { return masNuevo(b, a); });
  e.pagos.reserve(pagos.filas.size());
  for (const auto& f : pagos.filas) e.pagos.push_back(registroPagoDeFila(f, e.disposiciones));
  std::stable_sort(e.pagos.begin(), e.pagos.end(), masNuevo<RegistroPago>);
  e.movimientos.reserve(movimientos.filas.size());
  for (const auto& f : movimientos.filas) e.movimientos.push_back(f.registro);
  std::stable_sort(e.movimientos.begin(), e.movimientos.end(), masNuevo<MovimientoCuenta>);
  return e;
}

}  // namespace nucleo
