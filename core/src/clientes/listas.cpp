/*
 * Turns the rows of the bureau and settled lists into what the filtered client list shows: a
 * summary sentence, an order and a detail line per client. Records built by
 * listasEspecialesDeFilas are the input of the other functions, which keep no state between calls.
 * vistaListaEspecial joins the pieces: it summarises the rows of one state, sorts them, then
 * arranges the caller's client ids by that order.
 */
#include "clientes/listas.hpp"

#include "calendario/fechas.hpp"
#include "cobranza/lista.hpp"
#include "credito/calificacion.hpp"
#include "credito/filas.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace nucleo {

namespace {
// Rounds to the nearest whole number, halves away from zero: 66.67 gives "67".
std::string sinDecimales(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }
}  // namespace

std::vector<FilaListaEspecial> listasEspecialesDeFilas(const Json& filas) {
  std::vector<FilaListaEspecial> r;
  // Anything but an array, null included, gives an empty list.
  if (!filas.is_array()) return r;
  for (const auto& f : filas) {
    Json c = clavesEnCamello(f);
    // Rows may name the state `estado_credito`; it fills `estado` only when the row has none of
    // its own.
    if (c.contains("estadoCredito") && !c.contains("estado")) c["estado"] = c["estadoCredito"];
    r.push_back(c.get<FilaListaEspecial>());
  }
  return r;
}

// Works back from today's balance by adding what was paid in the bureau and removing the interest
// charged there: 800 + 300 - 100 = 1000.
double deudaAlIrseABuro(const FilaListaEspecial& fila) {
  return redondear(fila.saldoActual + fila.abonadoBuro - fila.interesBuro);
}

std::vector<FilaListaEspecial> ordenListaEspecial(const std::vector<FilaListaEspecial>& filas, std::string estado) {
  std::vector<FilaListaEspecial> r;
  for (const auto& f : filas)
    if (f.estado == estado) r.push_back(f);
  const bool buro = estado == "Buro";
  // Bureau rows go by largest balance, the others by latest settlement date; ties fall to the
  // name, and equal names keep their incoming order.
  std::stable_sort(r.begin(), r.end(), [buro](const FilaListaEspecial& a, const FilaListaEspecial& b) {
    if (buro) {
      if (a.saldoActual != b.saldoActual) return a.saldoActual > b.saldoActual;
    } else {
      const std::string fa = a.fechaLiquidado.value_or(""), fb = b.fechaLiquidado.value_or("");
      if (fa != fb) {
        // The two differ here, so at most one is empty and the comparison stays consistent.
        if (fa.empty() || fb.empty()) return fb.empty();  // a missing date last
        return fa > fb;
      }
    }
    return compararNombres(a.nombre, b.nombre) < 0;
  });
  return r;
}

std::string resumenListaEspecial(const std::vector<FilaListaEspecial>& filas, std::string estado) {
  int n = 0;
  if (estado == "Buro") {
    double fueron = 0, abonaron = 0, deben = 0;
    for (const auto& f : filas) {
      if (f.estado != "Buro") continue;
      ++n;
      fueron += deudaAlIrseABuro(f);
      abonaron += f.abonadoBuro;
      deben += f.saldoActual;
    }
    return std::to_string(n) + " en buró · se fueron con " + formatoMoneda(redondear(fueron)) + " · abonaron " +
           formatoMoneda(redondear(abonaron)) + " · deben hoy " + formatoMoneda(redondear(deben));
  }
  double buenos = 0, total = 0;
  for (const auto& f : filas) {
    if (f.estado != "Liquidado") continue;
    ++n;
    buenos += f.buenosHistorial;
    total += f.totalHistorial;
  }
  // The percentage weighs clients by their number of records: 9 good of 10 and 1 of 30 give 10 /
  // 40 = 25%, not an average of both rates. Without records it is 0.
  const double pct = total > 0 ? buenos / total * 100 : 0;
  return std::to_string(n) + " liquidados · cumplimiento histórico " + sinDecimales(pct) + "%";
}

std::vector<Tramo> detalleListaEspecial(const FilaListaEspecial& f) {
  if (f.estado == "Buro") {
    std::string t = "Desde " + fechaCorta(f.fechaBuro) + " · se fue con " + formatoMoneda(deudaAlIrseABuro(f));
    if (f.abonadoBuro > 0) t += " · abonó " + formatoMoneda(f.abonadoBuro);
    return {{t, false}};
  }
  const auto ultimo = calificacion(f.totalUltimo, f.buenosUltimo, std::string("SIN REGISTROS"));
  const auto historia = calificacion(f.totalHistorial, f.buenosHistorial, std::string("SIN REGISTROS"));
  return {{fechaCorta(f.fechaLiquidado) + " · último: ", false}, {ultimo.texto, true}, {" · historial: " + historia.texto, false}};
}

VistaListaEspecial vistaListaEspecial(const std::vector<long long>& clientes, const std::vector<FilaListaEspecial>& filas,
                                      std::string estado) {
  VistaListaEspecial v;
  v.resumen = resumenListaEspecial(filas, estado);
  const auto orden = ordenListaEspecial(filas, estado);
  std::map<long long, std::size_t> posicion;
  // emplace keeps the first position if a client appears twice.
  for (std::size_t i = 0; i < orden.size(); ++i) posicion.emplace(orden[i].clienteId, i);
  std::vector<std::pair<std::size_t, long long>> llaves;
  for (long long id : clientes) {
    auto it = posicion.find(id);
    // A client without a row takes the position past the end, so it sorts last and gets an empty
    // detail below.
    llaves.emplace_back(it == posicion.end() ? orden.size() : it->second, id);
  }
  std::stable_sort(llaves.begin(), llaves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [p, id] : llaves) v.clientes.push_back({id, p < orden.size() ? detalleListaEspecial(orden[p]) : std::vector<Tramo>{}});
  return v;
}

}  // namespace nucleo
