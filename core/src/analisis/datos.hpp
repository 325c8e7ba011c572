#pragma once
// The complete history of one client as the analysis read delivers it (snake_case names,
// as sent by the service). `hoy` travels in the data, so every answer computed from it is
// deterministic.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct EmpresaAnalisis {
  int dia_cobro = 6;
  int periodo_inicio = 4;
  std::optional<int> periodo_inicio_anterior;
  std::optional<std::string> periodo_cambio_desde;
  std::string zona_horaria;
};
NUCLEO_REGISTRO(EmpresaAnalisis, dia_cobro, periodo_inicio, periodo_inicio_anterior, periodo_cambio_desde,
                zona_horaria)

struct ClienteAnalisis {
  long long id = 0;
  std::string nombre;
  std::string estado_credito;
  double saldo_actual = 0;
  std::optional<std::string> proxima_fecha;
  std::optional<std::string> fecha_inicio_credito;
  std::string frecuencia_pago;
  double pago_minimo = 0;
  std::optional<std::string> cobros_pausados_hasta;
  bool importado = false;
  int veces_buro = 0;
};
NUCLEO_REGISTRO(ClienteAnalisis, id, nombre, estado_credito, saldo_actual, proxima_fecha, fecha_inicio_credito,
                frecuencia_pago, pago_minimo, cobros_pausados_hasta, importado, veces_buro)

struct PagoAnalisis {
  long long id = 0;
  std::string fecha;
  std::optional<std::string> fecha_recepcion;
  std::string estado;
  double monto_abonado = 0;
  double interes_cargado = 0;
  double mora_cargada = 0;
  bool abono_inicial = false;
  bool cubre_primer_cobro = false;
  std::optional<std::string> anulado_en;
  bool legado = false;
  std::optional<double> pago_minimo_aplicado;
  std::optional<std::string> forma_pago;
  std::string capturado_por;
  std::optional<std::string> capturado_en;
  std::optional<std::string> corregido_por;
  std::optional<std::string> corregido_en;
};
NUCLEO_REGISTRO(PagoAnalisis, id, fecha, fecha_recepcion, estado, monto_abonado, interes_cargado, mora_cargada,
                abono_inicial, cubre_primer_cobro, anulado_en, legado, pago_minimo_aplicado, forma_pago,
                capturado_por, capturado_en, corregido_por, corregido_en)

struct PrestamoAnalisis {
  long long id = 0;
  std::string fecha;
  std::string estado;
  double capital = 0;
  double monto_total = 0;
  double saldo_pendiente = 0;
  std::optional<int> plazo_objetivo_periodos;
  std::string interes_tipo;
  std::string mora_tipo;
};
NUCLEO_REGISTRO(PrestamoAnalisis, id, fecha, estado, capital, monto_total, saldo_pendiente, plazo_objetivo_periodos,
                interes_tipo, mora_tipo)

struct MovimientoAnalisis {
  std::string fecha;  // a time stamp; its first ten characters are the date
  std::string tipo;
  double monto = 0;
  std::string naturaleza;
  bool afecta_caja = false;
  std::optional<std::string> motivo;
};
NUCLEO_REGISTRO(MovimientoAnalisis, fecha, tipo, monto, naturaleza, afecta_caja, motivo)

struct AsignacionAnalisis {
  long long pago_id = 0;
  long long disposicion_id = 0;
  double monto = 0;
};
NUCLEO_REGISTRO(AsignacionAnalisis, pago_id, disposicion_id, monto)

struct DatosAnalisis {
  std::string generado_en;
  std::string hoy;
  bool condiciones_cambiadas = false;
  EmpresaAnalisis empresa;
  ClienteAnalisis cliente;
  std::vector<PagoAnalisis> pagos;
  std::vector<PrestamoAnalisis> prestamos;
  std::vector<MovimientoAnalisis> movimientos;
  std::vector<AsignacionAnalisis> asignaciones;
};
NUCLEO_REGISTRO(DatosAnalisis, generado_en, hoy, condiciones_cambiadas, empresa, cliente, pagos, prestamos,
                movimientos, asignaciones)

// A range of dates, both ends included.
struct RangoConsulta {
  std::string desde;
  std::string hasta;
};
NUCLEO_REGISTRO(RangoConsulta, desde, hasta)

// The record rules of the analysis: states are compared exactly here (the data may carry
// states of older versions that a prefix test would misread).
bool esPagoRegistrado(const PagoAnalisis& p);
bool esFaltaRegistrada(const PagoAnalisis& p);
bool esVigente(const PagoAnalisis& p);
bool tieneRecepcion(const PagoAnalisis& p);
bool estaCorregido(const PagoAnalisis& p);
// Receipt date, else the collection date.
std::string fechaDeRecepcionOCobro(const PagoAnalisis& p);
bool estaEnRango(const std::string& fecha, const RangoConsulta& r);
// Texts that may arrive empty count as absent.
bool hayTexto(const std::optional<std::string>& t);
std::string dia10(const std::string& fecha);
// The first day of the period that contains `fecha` and its last day, under the business's rule.
std::string inicioDePeriodoDe(const DatosAnalisis& d, const std::string& fecha);
std::string finDePeriodoDe(const DatosAnalisis& d, const std::string& fecha);
// Amounts and dates as the texts show them.
std::string montoTexto(double monto);
std::string fechaMostrada(const std::string& f);
// A number the way JavaScript writes it (no trailing zeros: 100, 66.67).
std::string numeroTexto(double n);

}  // namespace nucleo
