#pragma once
// The detail of one payment or miss record and its corrections: the period breakdown, the
// record summary, which corrections fit, each action's form texts, the simulation lines and
// the wording of the history procedures' errors.
#include "calendario/fechas.hpp"
#include "clientes/errores.hpp"
#include "clientes/listas.hpp"
#include "clientes/nuevo_credito.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

std::string traducirErrorHistorial(const ErrorDeLlamada& error, const std::string& mensajeOperacion);

// The record as the service shows it (historial_preparar, vista).
struct VistaRegistro {
  std::string estadoOriginal;
  double montoOriginal = 0, interesOriginal = 0, moraOriginal = 0;
  bool bajoMinimoOriginal = false, abonoInicial = false, cubrePrimerCobro = false;
  std::string fecha;
  std::optional<std::string> fechaRecepcion, capturadoEn, capturadoPor, corregidoPor, motivoCorreccion;
  bool editable = false;
  std::optional<std::string> motivoBloqueo;
  bool puedeCorregir = false, soloAnular = false;
  std::string estadoClienteAntes;
  double sugerido = 0;
  std::optional<double> deudaEnFecha;
  double pagoMinimo = 0;
  std::string revision;
};
NUCLEO_REGISTRO(VistaRegistro, estadoOriginal, montoOriginal, interesOriginal, moraOriginal, bajoMinimoOriginal, abonoInicial,
                cubrePrimerCobro, fecha, fechaRecepcion, capturadoEn, capturadoPor, corregidoPor, motivoCorreccion, editable,
                motivoBloqueo, puedeCorregir, soloAnular, estadoClienteAntes, sugerido, deudaEnFecha, pagoMinimo, revision)
VistaRegistro vistaRegistroDeFila(const Json& fila);

// The simulation of a correction (historial_preparar, corregir or anular).
struct SimulacionCorreccion {
  std::string revision;
  double saldoActualAntes = 0, interesNuevo = 0, moraNueva = 0, saldoNuevo = 0;
  std::string estadoClienteAntes, estadoClienteNuevo;
  std::optional<std::string> proximaFechaAntes, proximaFechaNueva;
  bool bajoMinimoNuevo = false;
  double pagoMinimo = 0;
};
NUCLEO_REGISTRO(SimulacionCorreccion, revision, saldoActualAntes, interesNuevo, moraNueva, saldoNuevo, estadoClienteAntes,
                estadoClienteNuevo, proximaFechaAntes, proximaFechaNueva, bajoMinimoNuevo, pagoMinimo)
SimulacionCorreccion simulacionDeFila(const Json& fila);

struct RegistroDelPeriodo {
  long long id = 0;
  std::string titulo;
  std::string linea;
  double monto = 0;
};
NUCLEO_REGISTRO(RegistroDelPeriodo, id, titulo, linea, monto)

struct DesglosePeriodo {
  std::string cobro;  // "Cobro del …"
  double total = 0;
  std::vector<RegistroDelPeriodo> registros;
};
NUCLEO_REGISTRO(DesglosePeriodo, cobro, total, registros)
// Only when the opened record's period holds an extra delivery payment.
std::optional<DesglosePeriodo> desglosePeriodo(const std::vector<RegistroPago>& pagos, long long registro,
                                               std::optional<int> diaCobro, std::optional<Periodo> periodo);

struct ResumenMovimiento {
  std::string insignia;
  bool pagado = false;
  bool bajoMinimo = false;
  std::string monto;
  std::string tituloFecha;  // "Recepción del abono" or "Cobranza que cubrió"
  std::string fecha;
  std::string fechaRegistro;
  std::string registradoPor;
  std::string cargos;  // "interés / mora"
  std::vector<Tramo> corregido;  // empty when never corrected
};
NUCLEO_REGISTRO(ResumenMovimiento, insignia, pagado, bajoMinimo, monto, tituloFecha, fecha, fechaRegistro, registradoPor, cargos,
                corregido)
// `fechaCaptura` and `horaCaptura` are the capture instant's date and "HH:MM" in the business's
// time zone (empty without one).
ResumenMovimiento resumenMovimiento(const VistaRegistro& v, std::string fechaCaptura, std::string horaCaptura);

struct AccionCorreccion {
  std::string accion;  // cambiar_monto, cambiar_a_falta, cambiar_a_pago, anular
  std::string boton;
  std::string titulo;
  std::string pAccion;  // corregir or anular
  std::optional<std::string> estado;  // Pago, Falta or none
  bool conMonto = false;
  bool peligro = false;
  std::string texto;  // the action's explanation, if any
  std::string montoInicial;
};
NUCLEO_REGISTRO(AccionCorreccion, accion, boton, titulo, pAccion, estado, conMonto, peligro, texto, montoInicial)
std::vector<AccionCorreccion> accionesDeCorreccion(const VistaRegistro& v, double pagoSugerido);

// The chosen action would leave the record as it is.
bool correccionSinCambio(const AccionCorreccion& a, const VistaRegistro& v, std::string monto);
// The amount's problem (against the debt on the record's date), none when valid.
std::optional<std::string> montoDeCorreccion(const VistaRegistro& v, std::string monto);
std::vector<LineaVista> lineasDeSimulacion(const SimulacionCorreccion& s, const AccionCorreccion& a);
std::string avisoDeCorreccion(const AccionCorreccion& a, const Json& resultado);

}  // namespace nucleo
