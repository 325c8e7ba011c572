#pragma once
// The records of clients and credits as the interface holds them (camelCase names), read
// leniently from JSON: money fields missing or null read as 0, dates stay 'YYYY-MM-DD'
// texts, texts that may be null are std::optional.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// Client credit states.
inline constexpr const char* ESTADO_ACTIVO = "Activo";
inline constexpr const char* ESTADO_LIQUIDADO = "Liquidado";
inline constexpr const char* ESTADO_BURO = "Buro";
// Credit (disposición) states.
inline constexpr const char* CREDITO_ACTIVA = "Activa";
inline constexpr const char* CREDITO_LIQUIDADA = "Liquidada";
inline constexpr const char* CREDITO_REFINANCIADA = "Refinanciada";
inline constexpr const char* CREDITO_CANCELADA = "Cancelada";
// Payment and miss record states: a payment, a miss, the payment of a settlement, and a
// payment brought from the previous version of the program (its amount may be unknown).
inline constexpr const char* TIPO_PAGO = "Pago";
inline constexpr const char* TIPO_FALTA = "Falta";
inline constexpr const char* PAGO_LIQUIDACION = "Pago Liquidacion";
inline constexpr const char* PAGO_LEGADO = "Pagó";
// Notes that mark credits the cloud service creates itself.
inline constexpr const char* NOTA_REFINANCIAMIENTO = "Saldo consolidado por refinanciamiento";
inline constexpr const char* NOTA_AJUSTE_DE_SALDO = "Ajuste de saldo";

// One row of the client list.
struct ClienteResumen {
  long long id = 0;
  std::string nombre;
  std::string estadoCredito;
  double saldoActual = 0;
  std::optional<std::string> proximaFecha;
  std::optional<long long> clasificacionId;
  std::optional<std::string> telefono;
  std::string frecuenciaPago;
  std::optional<std::string> fechaInicioCredito;
  double montoInicial = 0;
  std::optional<std::string> cobrosPausadosHasta;
};
NUCLEO_REGISTRO(ClienteResumen, id, nombre, estadoCredito, saldoActual, proximaFecha, clasificacionId, telefono,
                frecuenciaPago, fechaInicioCredito, montoInicial, cobrosPausadosHasta)

// The client of a client file: every list field and the rest of the client row.
struct Cliente : ClienteResumen {
  std::optional<std::string> empresaId;
  Json version;  // as stored; sent back unchanged on an edit
  double capitalInicial = 0;
  double pagoMinimo = 0;
  std::string interesTipo;
  double interesValor = 0;
  std::string interesFrecuencia;
  std::string moraTipo;
  double moraValor = 0;
  double montoBuro = 0;
  std::optional<std::string> fechaBuro;
  std::optional<std::string> fechaLiquidado;
  std::optional<std::string> motivoPausa;
  int vecesBuro = 0;
  std::optional<std::string> direccion;
  std::optional<std::string> notas;
  std::optional<std::string> referenciaNombre;
  std::optional<std::string> referenciaTelefono;
  std::optional<std::string> referenciaNota;
  std::optional<std::string> ineFrente;
  std::optional<std::string> ineReverso;
  bool tieneAval = false;
  std::optional<std::string> avalNombre;
  std::optional<std::string> avalTelefono;
  std::optional<std::string> avalDireccion;
  std::optional<std::string> avalIneFrente;
  std::optional<std::string> avalIneReverso;
};
NUCLEO_REGISTRO(Cliente, id, nombre, estadoCredito, saldoActual, proximaFecha, clasificacionId, telefono,
                frecuenciaPago, fechaInicioCredito, montoInicial, cobrosPausadosHasta, empresaId, version,
                capitalInicial, pagoMinimo, interesTipo, interesValor, interesFrecuencia, moraTipo, moraValor,
                montoBuro, fechaBuro, fechaLiquidado, motivoPausa, vecesBuro, direccion, notas, referenciaNombre,
                referenciaTelefono, referenciaNota, ineFrente, ineReverso, tieneAval, avalNombre, avalTelefono,
                avalDireccion, avalIneFrente, avalIneReverso)

// One credit (a loan or a merchandise advance).
struct Disposicion {
  long long id = 0;
  std::string fecha;
  double capital = 0;
  double montoTotal = 0;
  double saldoPendiente = 0;
  std::optional<int> plazoObjetivoPeriodos;
  std::string interesTipo;
  double interesValor = 0;
  std::string moraTipo;
  double moraValor = 0;
  std::string estado;
  std::optional<std::string> notas;
  std::optional<std::string> motivoCancelacion;
  std::optional<std::string> canceladaPor;
};
NUCLEO_REGISTRO(Disposicion, id, fecha, capital, montoTotal, saldoPendiente, plazoObjetivoPeriodos, interesTipo,
                interesValor, moraTipo, moraValor, estado, notas, motivoCancelacion, canceladaPor)

// One payment or miss record. `anulado`, `creditoCancelado` and `montoCancelado` are
// derived when the record is read from its row (see registroPagoDeFila).
struct RegistroPago {
  long long id = 0;
  std::string fecha;
  std::optional<std::string> fechaRecepcion;
  bool abonoInicial = false;
  bool cubrePrimerCobro = false;
  std::string estado;
  double montoAbonado = 0;
  std::optional<std::string> capturadoPor;
  bool legado = false;
  bool eraBuro = false;
  std::optional<std::string> capturadoEn;
  double interesCargado = 0;
  double moraCargada = 0;
  bool bajoMinimo = false;
  std::optional<std::string> corregidoEn;
  std::optional<std::string> corregidoPor;
  std::optional<std::string> motivoCorreccion;
  std::optional<std::string> anuladoEn;
  std::optional<std::string> anuladoPor;
  std::optional<std::string> motivoAnulacion;
  bool anulado = false;
  bool creditoCancelado = false;
  double montoCancelado = 0;
};
NUCLEO_REGISTRO(RegistroPago, id, fecha, fechaRecepcion, abonoInicial, cubrePrimerCobro, estado, montoAbonado,
                capturadoPor, legado, eraBuro, capturadoEn, interesCargado, moraCargada, bajoMinimo, corregidoEn,
                corregidoPor, motivoCorreccion, anuladoEn, anuladoPor, motivoAnulacion, anulado, creditoCancelado,
                montoCancelado)

// One line of a client's account statement.
struct MovimientoCuenta {
  long long id = 0;
  std::string fecha;
  std::string tipo;
  double monto = 0;
  std::string naturaleza;
  bool afectaCaja = false;
  std::optional<std::string> motivo;
  std::optional<std::string> capturadoPor;
};
NUCLEO_REGISTRO(MovimientoCuenta, id, fecha, tipo, monto, naturaleza, afectaCaja, motivo, capturadoPor)

struct Clasificacion {
  long long id = 0;
  std::string nombre;
};
NUCLEO_REGISTRO(Clasificacion, id, nombre)

// A client file: credits oldest first, payments and movements newest first.
struct Expediente {
  Cliente cliente;
  std::vector<Disposicion> disposiciones;
  std::vector<RegistroPago> pagos;
  std::vector<MovimientoCuenta> movimientos;
};
NUCLEO_REGISTRO(Expediente, cliente, disposiciones, pagos, movimientos)

// A record is void when it says so or carries a voiding time.
bool estaAnulado(const RegistroPago& r);
// A delivery payment that does not also cover the first collection: extra money that
// never fills a collection date by itself.
bool esAbonoDeEntregaAparte(const RegistroPago& r);

}  // namespace nucleo
