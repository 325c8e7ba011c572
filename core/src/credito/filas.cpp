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

ClienteResumen clienteResumenDeFila(const Json& fila) { return clavesEnCamello(fila).get<ClienteResumen>(); }

Cliente clienteDeFila(const Json& fila) { return clavesEnCamello(fila).get<Cliente>(); }

Disposicion disposicionDeFila(const Json& fila) { return clavesEnCamello(fila).get<Disposicion>(); }

RegistroPago registroPagoDeFila(const Json& fila, const std::vector<Disposicion>& disposiciones) {
  Json camello = clavesEnCamello(fila);
  // The derived fields come from the row, never from what the row may claim about them.
  camello.erase("anulado");
  camello.erase("creditoCancelado");
  camello.erase("montoCancelado");
  RegistroPago r = camello.get<RegistroPago>();
  r.anulado = r.anuladoEn.has_value();

  std::set<long long> canceladas;
  for (const auto& d : disposiciones)
    if (d.estado == CREDITO_CANCELADA) canceladas.insert(d.id);
  std::optional<long long> credito;
  leerCampo(camello, "abonoDisposicionId", credito);
  r.creditoCancelado = credito && canceladas.contains(*credito);

  double cancelado = 0;
  if (auto it = camello.find("asignacionesAbono"); it != camello.end() && it->is_array())
    for (const auto& a : *it) {
      std::optional<long long> id;
      leerCampo(a, "disposicion_id", id);
      if (id && canceladas.contains(*id)) cancelado += numeroDe(a.value("monto", Json()));
    }
  r.montoCancelado = redondear(cancelado);
  return r;
}

MovimientoCuenta movimientoDeFila(const Json& fila) { return clavesEnCamello(fila).get<MovimientoCuenta>(); }

namespace {
template <typename T> bool masNuevo(const T& a, const T& b) {
  return a.fecha != b.fecha ? a.fecha > b.fecha : a.id > b.id;
}
}  // namespace

Expediente expedienteDeFilas(const Json& cliente, const Json& disposiciones, const Json& pagos,
                             const Json& movimientos) {
  Expediente e;
  e.cliente = clienteDeFila(cliente);
  if (disposiciones.is_array())
    for (const auto& f : disposiciones) e.disposiciones.push_back(disposicionDeFila(f));
  std::stable_sort(e.disposiciones.begin(), e.disposiciones.end(),
                   [](const Disposicion& a, const Disposicion& b) { return masNuevo(b, a); });
  if (pagos.is_array())
    for (const auto& f : pagos) e.pagos.push_back(registroPagoDeFila(f, e.disposiciones));
  std::stable_sort(e.pagos.begin(), e.pagos.end(), masNuevo<RegistroPago>);
  if (movimientos.is_array())
    for (const auto& f : movimientos) e.movimientos.push_back(movimientoDeFila(f));
  std::stable_sort(e.movimientos.begin(), e.movimientos.end(), masNuevo<MovimientoCuenta>);
  return e;
}

}  // namespace nucleo
