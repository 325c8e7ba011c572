/*
 * Turns saved cash cuts into what the cuts list and the finance screen show. corteDeFila makes a
 * JSON row into a CorteDeCaja, which totalesDeCortes, cajasDelCorte and pieDelCorte read to build
 * totals and texts. sumarCorte instead adds into a CortesDelPeriodo that its caller keeps between
 * calls. Sums run in whole cents and become decimal amounts only at the end.
 */
#include "caja/cortes.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

namespace nucleo {

CorteDeCaja corteDeFila(const Json& fila) {
  CorteDeCaja c;
  if (!fila.is_object()) return c;
  leerCampo(fila, "id", c.id);
  leerCampo(fila, "usuario", c.usuario);
  leerCampo(fila, "fecha", c.fecha);
  leerCampo(fila, "desde", c.desde);
  leerCampo(fila, "hora_cierre", c.cierre);
  leerCampo(fila, "cobrado_total", c.cobradoTotal);
  leerCampo(fila, "clientes_cobrados", c.clientesCobrados);
  leerCampo(fila, "clientes_falta", c.faltas);
  leerCampo(fila, "por_forma", c.porForma);
  leerCampo(fila, "diferencia_total", c.diferenciaTotal);
  leerCampo(fila, "razon", c.razon);
  leerCampo(fila, "cambios_posteriores", c.cambiosPosteriores);
  leerCampo(fila, "detalle", c.movimientos);
  return c;
}

std::string traducirErrorCaja(const std::string& mensaje, const std::string& mensajeOperacion) {
  const std::string m = minusculas(mensaje);
  if (recortar(m).empty()) return mensajeOperacion;
  // These words mark technical failures, which are replaced by the operation's own sentence; they
  // are lower-case because m is.
  for (const char* p : {"fetch", "jwt", "permission denied", "network"})
    if (m.find(p) != std::string::npos) return mensajeOperacion;
  return mensaje;
}

RangoDeFechas rangoDeCortes(const std::string& modo, const std::string& fecha) {
  if (modo != "mes") return {fecha, fecha};
  const std::string primero = fecha.substr(0, 7) + "-01";
  std::string ultimo = primero;
  // Walks day by day until the month prefix changes, so month lengths and leap years come from
  // sumarDias: "2024-02" ends at 2024-02-29. A bad date throws there.
  for (std::string d = primero; d.substr(0, 7) == primero.substr(0, 7); d = sumarDias(d, 1)) ultimo = d;
  return {primero, ultimo};
}

TotalesDeCortes totalesDeCortes(const std::vector<CorteDeCaja>& cortes) {
  TotalesDeCortes t;
  t.n = static_cast<int>(cortes.size());
  long long centavos = 0;
  for (const auto& c : cortes) centavos += aCentavos(c.cobradoTotal);
  t.total = deCentavos(centavos);
  t.cuenta = std::to_string(t.n) + " corte(s)";
  t.textoTotal = "Total " + formatoMoneda(t.total);
  return t;
}

std::vector<CajaDeForma> cajasDelCorte(const CorteDeCaja& corte) {
  std::vector<CajaDeForma> r;
  for (const auto& f : corte.porForma) {
    CajaDeForma c;
    c.forma = f.forma;
    c.detalle = "Reg. " + formatoMoneda(f.registrado) + " · " + (f.forma == "Efectivo" ? "Cont. " : "Conf. ") +
                formatoMoneda(f.contado.value_or(0));
    // A recorded difference wins; without one it is counted minus registered, with a missing count
    // as 0. Registered 1000 and counted 950 give -50. Rounding first keeps floating-point residue
    // out of the zero test.
    const double d = redondear(f.diferencia.value_or(f.contado.value_or(0) - f.registrado));
    c.cuadro = d == 0;
    c.resultado = c.cuadro ? "Cuadró" : formatoMoneda(d);
    r.push_back(c);
  }
  return r;
}

std::string pieDelCorte(const CorteDeCaja& corte) {
  std::string r = std::to_string(corte.clientesCobrados) + " cobrado(s) · " + std::to_string(corte.faltas) + " falta(s)";
  if (corte.razon && !corte.razon->empty()) r += " · Razón: " + *corte.razon;
  return r;
}

void sumarCorte(CortesDelPeriodo& total, const std::vector<FormaDelCorte>& porForma) {
  ++total.n;
  bool diferente = false;
  long long faltan = aCentavos(total.faltantes), sobran = aCentavos(total.sobrantes);
  for (const auto& f : porForma) {
    // A missing difference counts as zero here. Shortages and surpluses do not offset each other:
    // -50 and 20 in one cut add -50 to faltantes, 20 to sobrantes and 1 to con_diferencia.
    const long long d = aCentavos(f.diferencia.value_or(0));
    if (d != 0) diferente = true;
    if (d < 0) faltan += d;
    if (d > 0) sobran += d;
  }
  if (diferente) ++total.con_diferencia;
  total.faltantes = deCentavos(faltan);
  total.sobrantes = deCentavos(sobran);
}

}  // namespace nucleo
