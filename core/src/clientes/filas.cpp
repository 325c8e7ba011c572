#include "clientes/filas.hpp"

namespace nucleo {

// Each column read straight from its row (no camelCase copy of the row): the list holds
// thousands of rows and is read on every refresh. Same leniency as clienteResumenDeFila.
std::vector<ClienteResumen> clientesDeFilas(const Json& filas) {
  std::vector<ClienteResumen> r;
  if (!filas.is_array()) return r;
  r.reserve(filas.size());
  for (const auto& f : filas) {
    ClienteResumen c;
    leerCampo(f, "id", c.id);
    leerCampo(f, "nombre", c.nombre);
    leerCampo(f, "estado_credito", c.estadoCredito);
    leerCampo(f, "saldo_actual", c.saldoActual);
    leerCampo(f, "proxima_fecha", c.proximaFecha);
    leerCampo(f, "clasificacion_id", c.clasificacionId);
    leerCampo(f, "telefono", c.telefono);
    leerCampo(f, "frecuencia_pago", c.frecuenciaPago);
    leerCampo(f, "fecha_inicio_credito", c.fechaInicioCredito);
    leerCampo(f, "monto_inicial", c.montoInicial);
    leerCampo(f, "cobros_pausados_hasta", c.cobrosPausadosHasta);
    r.push_back(std::move(c));
  }
  return r;
}

}  // namespace nucleo
