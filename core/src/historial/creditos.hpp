#pragma once
// The credit changes of the history screen: which credit was new, a renewal, an increase, a
// reactivation, a refinancing or an adjustment, and where each client's current credit starts.
#include "calendario/fechas.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct PrestamoHistorial {
  long long id = 0;
  long long clienteId = 0;
  std::string fecha;
  double capital = 0;
  double montoTotal = 0;
  double saldoPendiente = 0;
  std::string estado;
  std::optional<std::string> notas;
  std::optional<std::string> creadoEn;
};
NUCLEO_REGISTRO(PrestamoHistorial, id, clienteId, fecha, capital, montoTotal, saldoPendiente, estado, notas, creadoEn)

// An audit row of a credit operation: the client's state and balance before it.
struct OperacionDeCredito {
  long long clienteId = 0;
  std::string accion;
  std::optional<std::string> creadoEn;
  std::optional<std::string> estadoAnterior;
  std::optional<double> saldoAnterior;
};
NUCLEO_REGISTRO(OperacionDeCredito, clienteId, accion, creadoEn, estadoAnterior, saldoAnterior)

struct HistorialCreditos {
  std::vector<PrestamoHistorial> prestamos;
  std::vector<OperacionDeCredito> operaciones;  // empty for members who are not administrators
};
NUCLEO_REGISTRO(HistorialCreditos, prestamos, operaciones)

struct CambioDeCredito {
  long long prestamoId = 0;
  long long clienteId = 0;
  std::string fecha;
  std::string fechaCobro;  // the collection date of the period it was granted in
  std::string tipo;
  double capital = 0;
  double total = 0;
  std::string estado;
  std::optional<std::string> nota;
};
NUCLEO_REGISTRO(CambioDeCredito, prestamoId, clienteId, fecha, fechaCobro, tipo, capital, total, estado, nota)

// By date, then id.
std::vector<CambioDeCredito> clasificarCreditos(const HistorialCreditos& historial, int diaCobro,
                                                std::optional<Periodo> periodo);

struct InicioDeCredito {
  std::optional<std::string> inicio;
  int vigentes = 0;
  std::string origen;  // "vigente" or "ficha"
};
NUCLEO_REGISTRO(InicioDeCredito, inicio, vigentes, origen)
InicioDeCredito inicioDeCredito(const ClienteResumen& cliente, const std::vector<PrestamoHistorial>& creditos);

}  // namespace nucleo
