#pragma once
// What the client file shows beyond the figures: the delivery payments of the current period,
// the banners, the credit conditions line and which movement reasons are worth a line.
#include "calendario/fechas.hpp"
#include "credito/calificacion.hpp"
#include "credito/indicadores.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct AbonoDeEntrega {
  long long id = 0;
  double monto = 0;
  std::string fecha;  // reception date, else the record's date
  std::string nota;
};
NUCLEO_REGISTRO(AbonoDeEntrega, id, monto, fecha, nota)

// The client's non-void delivery payments received in the collection period of `hoy`.
std::vector<AbonoDeEntrega> abonosDeEntrega(const std::vector<RegistroPago>& pagos, std::string hoy,
                                            std::optional<Periodo> regla);

struct AvisosExpediente {
  std::optional<std::string> pausadoHasta;  // collections paused up to this date (today or later)
  std::optional<std::string> motivoPausa;
  std::optional<std::string> buro;       // "En buró desde …"
  std::optional<std::string> liquidado;  // "Liquidado el …"
};
NUCLEO_REGISTRO(AvisosExpediente, pausadoHasta, motivoPausa, buro, liquidado)

AvisosExpediente avisosDelExpediente(const Cliente& cliente, std::string hoy);

// The file's figures that count the client's whole history: its ratings (up to `hoy`), its
// account figures and this period's delivery payments (the period of `hoyNegocio`). Whoever
// holds every record works them out; the service sends them with the file's first page.
struct FigurasExpediente {
  CalificacionesCliente calificaciones;
  IndicadoresCliente indicadores;
  std::vector<AbonoDeEntrega> abonos;
};
NUCLEO_REGISTRO(FigurasExpediente, calificaciones, indicadores, abonos)

FigurasExpediente figurasDelExpediente(const Expediente& expediente, std::string hoy, std::string hoyNegocio,
                                       std::optional<Periodo> regla);

struct CondicionesCredito {
  std::string titulo;     // the note, or "Crédito"
  std::string interes;    // "Interés: Monto fijo ($300.00)"
  std::string mora;       // "Mora: Porcentaje (3%)"
  std::optional<std::string> plazo;  // "Plazo 12 periodos"
  bool cancelada = false;
  std::optional<std::string> motivoCancelacion;  // "Cancelado por ana: Devolvió el producto"
};
NUCLEO_REGISTRO(CondicionesCredito, titulo, interes, mora, plazo, cancelada, motivoCancelacion)

CondicionesCredito condicionesDeCredito(const Disposicion& credito);

// The recovery pace's progress: recuperado ÷ esperado × 100, rounded, kept within 0..100;
// none when nothing was expected yet.
std::optional<int> avanceDelRitmo(double esperado, double recuperado);

// The reason of an account movement as its own line; none when empty or one of the reasons
// every movement of its kind carries.
std::optional<std::string> motivoDeMovimiento(std::optional<std::string> motivo);

}  // namespace nucleo
