/*
 * Supports closing a shift, from the typed amounts to the saved cut. The check, the amounts sent
 * and the search for differences all read the typed values through valorDe, so they agree on what
 * counts as typed. comprobarCorte belongs before contadoDelCorte, because the latter turns a
 * missing value into 0 without complaint. After the service answers, corteGuardado joins its
 * figures with the shift summary.
 */
#include "caja/corte.hpp"

#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

#include <cmath>

namespace nucleo {
namespace {

// Keeps "nothing typed" apart from a typed zero: an absent form, a null, a value of another type
// or a textos that is not an object gives none. Plain numbers are accepted beside text.
std::optional<double> valorDe(const Json& textos, const std::string& forma) {
  if (!textos.is_object()) return std::nullopt;
  auto it = textos.find(forma);
  if (it == textos.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (!it->is_string()) return std::nullopt;
  return leerImporte(it->get<std::string>());
}

std::string unirConY(const std::vector<std::string>& nombres) {
  std::string r;
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    if (i) r += " y ";
    r += nombres[i];
  }
  return r;
}

}  // namespace

std::optional<std::string> comprobarCorte(const std::vector<FormaDelTurno>& porForma, const Json& textos) {
  std::vector<std::string> faltan;
  bool negativo = false;
  for (const auto& f : porForma) {
    auto v = valorDe(textos, f.forma);
    // A form with nothing expected may be left blank; a typed 0 counts as an answer even where
    // money is expected.
    if (!v && redondear(f.registrado) > 0) faltan.push_back(f.forma);
    // A form whose expected amount is below zero (more went out than came in, e.g. a loan
    // delivered by transfer) is confirmed with that negative net; any other stays ≥ 0.
    if (v && *v < 0 && redondear(f.registrado) >= 0) negativo = true;
  }
  // Missing amounts are reported before negative ones, so a screen with both problems shows only
  // this message first.
  if (!faltan.empty()) return "Escribe cuánto hay de " + unirConY(faltan) + ".";
  if (negativo) return std::string("Los montos no pueden ser negativos.");
  return std::nullopt;
}

Json contadoDelCorte(const std::vector<FormaDelTurno>& porForma, const Json& textos) {
  Json r = Json::object();
  for (const auto& f : porForma) r[f.forma] = redondear(valorDe(textos, f.forma).value_or(0));
  return r;
}

std::optional<std::string> textoDiferencia(const std::string& texto, double registrado) {
  // The difference is counted minus expected: 1270 typed against 1250 gives 20 and "Sobran
  // $20.00".
  auto d = diferenciaContada(leerImporte(texto), registrado);
  if (!d) return std::nullopt;
  if (*d == 0) return std::string("Cuadra");
  if (*d > 0) return "Sobran " + formatoMoneda(*d);
  // The sign is turned because the word already says that money is short.
  return "Faltan " + formatoMoneda(-*d);
}

bool hayDiferencia(const std::vector<FormaDelTurno>& porForma, const Json& textos) {
  for (const auto& f : porForma) {
    // A form left blank gives no difference and is passed over, so an untouched screen does not
    // ask for a reason.
    auto d = diferenciaContada(valorDe(textos, f.forma), f.registrado);
    if (d && *d != 0) return true;
  }
  return false;
}

std::optional<std::string> lineaDebeHaber(const FormaDelTurno& fila) {
  const double entradas = fila.entradas.value_or(0), salidas = fila.salidas.value_or(0);
  // Without cash-box money the expected amount is just what was collected, and the sum would
  // explain nothing.
  if (entradas <= 0 && salidas <= 0) return std::nullopt;
  std::string r = "Cobrado " + formatoMoneda(fila.cobrado.value_or(0));
  if (entradas > 0) r += " + entradas " + formatoMoneda(entradas);
  if (salidas > 0) r += " \u2212 salidas " + formatoMoneda(salidas);
  return r + " = debe haber " + formatoMoneda(fila.registrado);
}

std::string etiquetaContado(const std::string& forma) {
  if (forma == "Efectivo") return "Efectivo contado en caja";
  return forma + " confirmada (lo que viste en el banco)";
}

std::string resumenDeForma(const FormaDelTurno& fila) {
  return std::to_string(fila.movimientos) + " movimiento(s) · esperado " + formatoMoneda(fila.registrado);
}

LineaDeCaja lineaDeCajaDelTurno(const MovimientoDeCajaDelTurno& m) {
  LineaDeCaja l;
  l.texto = m.tipo;
  if (m.categoria && !m.categoria->empty()) l.texto += " · " + *m.categoria;
  // The reason is shown only when the row names no client.
  if (m.cliente && !m.cliente->empty()) l.texto += " · " + *m.cliente;
  else if (m.motivo && !m.motivo->empty()) l.texto += " · " + *m.motivo;
  l.monto = (m.naturaleza == "salida" ? "\u2212" : "+") + formatoMoneda(m.monto);
  return l;
}

std::optional<std::string> lineaDeFaltas(const std::vector<MovimientoDelCorte>& movimientos) {
  std::string r;
  for (const auto& m : movimientos) {
    // Finding "falt" at position 0 makes this a prefix test, and lowering the case first lets
    // "Falta" match too.
    if (minusculas(m.estado).rfind("falt", 0) != 0) continue;
    if (!r.empty()) r += ", ";
    r += m.cliente;
  }
  if (r.empty()) return std::nullopt;
  return "Faltas: " + r;
}

CorteDeCaja corteGuardado(const CorteCerrado& respuesta, const ResumenDelTurno& resumen, const std::string& usuario,
                          const std::string& cierre, const std::string& razon) {
  // The totals and the amounts per form come from the answer, not from the summary's own
  // cobrado_total and por_forma, so the cut shows what the service returned.
  CorteDeCaja c;
  c.id = respuesta.corte_id;
  c.usuario = usuario;
  c.desde = resumen.desde;
  c.cierre = cierre;
  c.cobradoTotal = respuesta.cobrado_total;
  c.clientesCobrados = resumen.clientes_cobrados;
  c.faltas = resumen.faltas;
  c.porForma = respuesta.por_forma;
  c.diferenciaTotal = respuesta.diferencia_total;
  // A reason of blanks only is trimmed to nothing and leaves razon unset.
  const std::string r = recortar(razon);
  if (!r.empty()) c.razon = r;
  c.cambiosPosteriores = false;
  c.movimientos = resumen.movimientos;
  return c;
}

}  // namespace nucleo
