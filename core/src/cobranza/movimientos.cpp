#include "cobranza/movimientos.hpp"

#include "credito/cobros.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <array>

namespace nucleo {

namespace {
// The latest distinct day numbers seen, oldest first; only these become cells.
class UltimosDias {
 public:
  void ver(long dia) {
    if (n_ == dias_.size() && dia <= dias_[0]) return;
    auto fin = dias_.begin() + n_;
    auto pos = std::lower_bound(dias_.begin(), fin, dia);
    if (pos != fin && *pos == dia) return;
    if (n_ < dias_.size()) {
      std::move_backward(pos, fin, fin + 1);
      *pos = dia;
      ++n_;
    } else {  // drop the oldest
      std::move(dias_.begin() + 1, pos, dias_.begin());
      *(pos - 1) = dia;
    }
  }
  int indice(long dia) const {
    auto fin = dias_.begin() + n_;
    auto pos = std::lower_bound(dias_.begin(), fin, dia);
    return pos != fin && *pos == dia ? static_cast<int>(pos - dias_.begin()) : -1;
  }
  std::size_t cuantos() const { return n_; }
  long operator[](std::size_t i) const { return dias_[i]; }

 private:
  std::array<long, CELDAS_DE_MOVIMIENTOS> dias_{};
  std::size_t n_ = 0;
};

struct Anotado {
  long dia;
  const RegistroPago* registro;
};

long long centavosPagados(const RegistroPago& r) { return !estaAnulado(r) && esPago(r.estado) ? aCentavos(r.montoAbonado) : 0; }
}  // namespace

std::vector<CeldaMovimiento> ultimosMovimientos(const ClienteResumen& cliente, const std::vector<RegistroPago>& pagos,
                                                std::string hoy, std::optional<int> diaCobro,
                                                std::optional<Periodo> periodo) {
  const std::optional<long> inicio = cliente.fechaInicioCredito && esFechaValida(*cliente.fechaInicioCredito)
                                         ? std::optional<long>(numeroDeDia(*cliente.fechaInicioCredito))
                                         : std::nullopt;
  UltimosDias ultimos;

  // Delivery payments that are extra money belong to the collection date of the period in
  // which they were received. A record without a readable date has no place in the grid.
  std::vector<Anotado> entregas, cobros;
  for (const auto& p : pagos) {
    if (estaAnulado(p) || cuentaComoCobro(p)) continue;
    const std::string& recibido = p.fechaRecepcion && !p.fechaRecepcion->empty() ? *p.fechaRecepcion : p.fecha;
    if (!esFechaValida(recibido)) continue;
    entregas.push_back({numeroDeDia(fechaDeCobroAtribuida(p, diaCobro, periodo)), &p});
    ultimos.ver(entregas.back().dia);
  }
  std::vector<long> diasDeEntrega;
  for (const auto& e : entregas) diasDeEntrega.push_back(e.dia);
  std::sort(diasDeEntrega.begin(), diasDeEntrega.end());

  // Collection records of this cycle, or of a date that holds a delivery payment.
  for (const auto& p : pagos) {
    if (estaAnulado(p) || !cuentaComoCobro(p) || !esFechaValida(p.fecha)) continue;
    const long dia = numeroDeDia(p.fecha);
    if (inicio && dia < *inicio && !std::binary_search(diasDeEntrega.begin(), diasDeEntrega.end(), dia)) continue;
    cobros.push_back({dia, &p});
    ultimos.ver(dia);
  }

  // Scheduled collections before today, stepped by the client's frequency: every one of them
  // is a cell (pending when it has no record), so only the latest few can matter.
  long primero = 0, paso = 1, ultimoProgramado = 0;
  bool hayProgramados = false;
  if (inicio && cliente.estadoCredito != ESTADO_LIQUIDADO) {
    paso = diasDelPeriodo(cliente.frecuenciaPago);
    primero = numeroDeDia(siguienteDiaDeCobro(fechaDeNumero(*inicio), diaCobro.value_or(DIA_COBRO_POR_OMISION)));
    const long fin = numeroDeDia(hoy);
    if (primero < fin) {
      hayProgramados = true;
      ultimoProgramado = primero + (fin - 1 - primero) / paso * paso;
      for (long d = ultimoProgramado, k = 0; d >= primero && k < static_cast<long>(CELDAS_DE_MOVIMIENTOS); d -= paso, ++k)
        ultimos.ver(d);
    }
  }

  std::vector<CeldaMovimiento> celdas(ultimos.cuantos());
  std::vector<const RegistroPago*> registroDe(celdas.size(), nullptr);
  std::vector<long long> centavos(celdas.size(), 0);
  for (const auto& c : cobros) {
    const int i = ultimos.indice(c.dia);
    if (i >= 0 && (!registroDe[i] || c.registro->id > registroDe[i]->id)) registroDe[i] = c.registro;
  }
  for (const auto& e : entregas) {
    const int i = ultimos.indice(e.dia);
    if (i < 0) continue;
    ++celdas[i].abonosEntrega;
    centavos[i] += centavosPagados(*e.registro);
  }
  for (std::size_t i = 0; i < celdas.size(); ++i) {
    const long dia = ultimos[i];
    auto& c = celdas[i];
    c.fecha = fechaDeNumero(dia);
    if (registroDe[i]) {
      c.pago = *registroDe[i];
      centavos[i] += centavosPagados(*registroDe[i]);
    }
    c.montoTotal = deCentavos(centavos[i]);
    c.cuotaPendiente = !registroDe[i] && hayProgramados && dia >= primero && dia <= ultimoProgramado &&
                       (dia - primero) % paso == 0;
  }
  return celdas;
}

}  // namespace nucleo
