#pragma once
// The payment history of clients over a range: each collection date paid, missed, paused,
// not recorded, or holding only money received at the delivery of a credit.
#include "credito/registros.hpp"
#include "calendario/fechas.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct RangoHistorial {
  std::string inicio;
  std::string fin;
};
NUCLEO_REGISTRO(RangoHistorial, inicio, fin)

// The same day N months away, or that month's last day when it is shorter.
std::string sumarMeses(std::string fecha, int meses);
// The last collection weekday on or before today and N months before it.
RangoHistorial rangoDeMeses(std::string hoy, int diaCobro, int meses);

// The clients of a state (all for "Todos") and classification (all when none) that match the
// search, in Spanish name order.
std::vector<ClienteResumen> filtrarClientesHistorial(const std::vector<ClienteResumen>& clientes, std::string busqueda,
                                                     std::string estado, std::optional<long long> clasificacionId);

// A payment record together with the client it belongs to (the range read holds every client).
struct PagoHistorial : RegistroPago {
  long long clienteId = 0;
};
NUCLEO_REGISTRO(PagoHistorial, id, fecha, fechaRecepcion, abonoInicial, cubrePrimerCobro, estado, montoAbonado,
                capturadoPor, legado, eraBuro, capturadoEn, interesCargado, moraCargada, bajoMinimo, corregidoEn,
                corregidoPor, motivoCorreccion, anuladoEn, anuladoPor, motivoAnulacion, anulado, creditoCancelado,
                montoCancelado, clienteId)

// Scheduled collection dates from the credit's start, in [desde, hasta], at most 600 steps.
std::vector<std::string> fechasProgramadas(const ClienteResumen& cliente, int diaCobro, std::string desde,
                                           std::string hasta);

struct PeriodoPausa {
  std::string desde;
  std::string hasta;
};
NUCLEO_REGISTRO(PeriodoPausa, desde, hasta)
std::vector<PeriodoPausa> periodosDePausa(const ClienteResumen& cliente, const std::vector<MovimientoCuenta>& movimientos,
                                          std::string hoy);

struct CeldaHistorial {
  std::string fecha;
  int diaMes = 0;
  std::string diaSemanaCorto;
  std::string estado;  // PAGO, FALTA, PAUSA, ABONO, SIN_REGISTRO
  double monto = 0;
  int abonosEntrega = 0;
  bool legadoSinMonto = false;
  bool bajoMinimo = false;
  bool corregido = false;
  std::optional<std::string> capturadoPor;
  std::optional<std::string> fechaRecepcion;
  std::optional<long long> pagoId;
};
NUCLEO_REGISTRO(CeldaHistorial, fecha, diaMes, diaSemanaCorto, estado, monto, abonosEntrega, legadoSinMonto, bajoMinimo,
                corregido, capturadoPor, fechaRecepcion, pagoId)

struct MesHistorial {
  std::string clave;  // YYYY-MM
  int anio = 0;
  int mes = 0;
  std::string titulo;  // "MARZO 2026"
  std::vector<CeldaHistorial> celdas;
};
NUCLEO_REGISTRO(MesHistorial, clave, anio, mes, titulo, celdas)

struct CalendarioHistorial {
  int pagos = 0;
  int faltas = 0;
  int sinRegistro = 0;
  int pausas = 0;
  double cumplimiento = 0;
  std::vector<MesHistorial> meses;  // newest first
  std::map<std::string, CeldaHistorial> porFecha;
};
NUCLEO_REGISTRO(CalendarioHistorial, pagos, faltas, sinRegistro, pausas, cumplimiento, meses, porFecha)

// `pagos` may hold other clients' records: only this client's are used. Without movements
// only the current pause is known.
CalendarioHistorial calendarioCliente(const ClienteResumen& cliente, const std::vector<PagoHistorial>& pagos,
                                      int diaCobro, std::optional<Periodo> periodo, std::string desde, std::string hasta,
                                      std::optional<std::vector<MovimientoCuenta>> movimientos, std::string hoy);

struct CalendarioConjunto {
  std::vector<std::string> fechas;  // the ordered union of every calendar's dates
  std::map<std::string, CalendarioHistorial> porCliente;  // by client id
};
NUCLEO_REGISTRO(CalendarioConjunto, fechas, porCliente)
CalendarioConjunto calendarioConjunto(const std::vector<ClienteResumen>& clientes, const std::vector<PagoHistorial>& pagos,
                                      int diaCobro, std::optional<Periodo> periodo, std::string desde, std::string hasta,
                                      std::string hoy);

// The joint view of one page of clients: every client counts toward the dates (the ordered
// union of their calendars'), only the clients of `pagina` bring their cells, with the texts
// the table shows. Cheaper than calendarioConjunto for many clients.
struct CeldaConjunta {
  std::string fecha;
  std::string estado;
  std::string texto;  // textoCeldaHistorial(celda, true)
  std::string ayuda;  // ayudaCeldaHistorial(celda)
  bool bajoMinimo = false;
  std::optional<long long> pagoId;
};
NUCLEO_REGISTRO(CeldaConjunta, fecha, estado, texto, ayuda, bajoMinimo, pagoId)
struct FilaConjunta {
  long long clienteId = 0;
  std::vector<CeldaConjunta> celdas;  // in date order
};
NUCLEO_REGISTRO(FilaConjunta, clienteId, celdas)
struct VistaConjunta {
  std::vector<std::string> fechas;
  std::vector<FilaConjunta> filas;  // in the order of the clients given
};
NUCLEO_REGISTRO(VistaConjunta, fechas, filas)
VistaConjunta vistaConjunta(const std::vector<ClienteResumen>& clientes, const std::vector<PagoHistorial>& pagos,
                            int diaCobro, std::optional<Periodo> periodo, std::string desde, std::string hasta,
                            std::string hoy, const std::vector<long long>& pagina);

// The text of a cell ("$1,250", "Falta", "Pagó", "—", "$300 · Entrega"…); `conjunto` says
// "Sin registro" for an empty cell and marks below-minimum ones with " *".
std::string textoCeldaHistorial(const CeldaHistorial& celda, bool conjunto);
// The tooltip of a cell: date · text · received · by · delivery · below minimum · corrected.
std::string ayudaCeldaHistorial(const CeldaHistorial& celda);
// Dollar sign and the amount rounded to a whole number with es-MX grouping: "$1,250".
std::string montoRedondoHistorial(double monto);

}  // namespace nucleo
