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

// The small marks of the joint view: the credit changes of one client granted in the period
// of one collection date of the range, and the range's dates with those of the marks added.
struct MarcaDeCredito {
  long long clienteId = 0;
  std::string fecha;  // the column: the changes' fechaCobro
  std::string texto;  // the type, or "N créditos"; " · Cancelado" when one was cancelled
  std::string ayuda;  // one line per change
};
NUCLEO_REGISTRO(MarcaDeCredito, clienteId, fecha, texto, ayuda)
struct MarcasDeCredito {
  std::vector<std::string> fechas;
  std::vector<MarcaDeCredito> marcas;  // by client, then date
};
NUCLEO_REGISTRO(MarcasDeCredito, fechas, marcas)
// Only the changes of `clientes` whose fechaCobro lies in [desde, hasta].
MarcasDeCredito marcasDeCredito(const std::vector<CambioDeCredito>& cambios, const std::vector<long long>& clientes,
                                const std::vector<std::string>& fechas, std::string desde, std::string hasta);

struct InicioDeCredito {
  std::optional<std::string> inicio;
  int vigentes = 0;
  std::string origen;  // "vigente" or "ficha"
};
NUCLEO_REGISTRO(InicioDeCredito, inicio, vigentes, origen)
InicioDeCredito inicioDeCredito(const ClienteResumen& cliente, const std::vector<PrestamoHistorial>& creditos);
// inicioDeCredito of each client, in their order, with the credits crossed once.
std::vector<InicioDeCredito> iniciosDeCredito(const std::vector<ClienteResumen>& clientes,
                                              const std::vector<PrestamoHistorial>& creditos);

}  // namespace nucleo
