/*
 * Loads a business's settings from its row and answers calendar and payment-form questions with
 * them. cargarNegocio overlays stored values on the defaults of Negocio, so an absent or null
 * setting keeps its default. The date methods then work in the business's zone: hoy turns an
 * instant into a local date, finDe finds a period's last day, and cierreDe turns such a day into
 * the closing instant.
 */
#include "libro/negocio.hpp"

#include "comun/zonas.hpp"
#include "libro/dinero.hpp"

#include <algorithm>

namespace libro {

// Accepts exactly HH:MM, so "08:30" gives 510; malformed or out-of-range text such as "24:00"
// gives 21:00, or 1260.
int minutosDeHora(const std::string& hora) {
  if (hora.size() == 5 && hora[2] == ':' && std::isdigit(static_cast<unsigned char>(hora[0])) &&
      std::isdigit(static_cast<unsigned char>(hora[1])) && std::isdigit(static_cast<unsigned char>(hora[3])) &&
      std::isdigit(static_cast<unsigned char>(hora[4]))) {
    int h = (hora[0] - '0') * 10 + (hora[1] - '0');
    int m = (hora[3] - '0') * 10 + (hora[4] - '0');
    if (h < 24 && m < 60) return h * 60 + m;
  }
  return 21 * 60;
}

std::string Negocio::finDe(const std::string& fecha) const {
  const std::string inicio = inicioDe(fecha);
  std::string fin = fecha;
  // Steps forward while the next day shares the same period start, so a period of unusual length
  // still ends correctly; the cap bounds the walk to seven days.
  for (int i = 0; i < 7; ++i) {
    std::string siguiente = nucleo::sumarDias(fin, 1);
    if (inicioDe(siguiente) != inicio) break;
    fin = siguiente;
  }
  return fin;
}

std::int64_t Negocio::cierreDe(const std::string& ultimoDia) const {
  std::string hora = cierreHora;
  // The earlier hour applies only to periods ending before the change date. The texts are compared
  // directly, which needs year-month-day order.
  if (cierreHoraAnterior && periodo.cambioDesde && ultimoDia < *periodo.cambioDesde) hora = *cierreHoraAnterior;
  std::int64_t local = nucleo::numeroDeDia(ultimoDia) * 86400LL + minutosDeHora(hora) * 60LL;
  // Two passes settle the offset on either side of a change of the zone's offset.
  std::int64_t t = local - nube::desfaseDeZona(zona, local).value_or(0);
  return local - nube::desfaseDeZona(zona, t).value_or(0);
}

std::string Negocio::hoy(std::int64_t unix) const {
  std::int64_t local = unix + nube::desfaseDeZona(zona, unix).value_or(0);
  // Rounds down for negative times: -1 gives day -1, where plain division would give 0.
  long dia = static_cast<long>(local >= 0 ? local / 86400 : (local - 86399) / 86400);
  return nucleo::fechaDeNumero(dia);
}

bool Negocio::tieneForma(const std::string& forma) const {
  return std::find(formasPago.begin(), formasPago.end(), forma) != formasPago.end();
}

std::string Negocio::formaPorOmision() const {
  // "Efectivo" wins wherever it stands in the list; otherwise the first form is used.
  if (tieneForma("Efectivo") || formasPago.empty()) return "Efectivo";
  return formasPago.front();
}

Negocio cargarNegocio(nube::datos::Conexion& db, const std::string& empresa) {
  Negocio n;
  n.id = empresa;
  auto f = db.una("SELECT * FROM empresas WHERE id = ?", {empresa});
  if (!f) return n;
  auto texto = [&](const char* c) -> std::optional<std::string> {
    // Looks for the column first, so a row without it yields none instead of being asked for it.
    for (const auto& col : f->columnas())
      if (col == c) return f->textoOpcional(c);
    return std::nullopt;
  };
  auto entero = [&](const char* c) -> std::optional<long long> {
    for (const auto& col : f->columnas())
      if (col == c && !f->nulo(c)) return f->entero(c);
    return std::nullopt;
  };
  if (auto z = texto("zona_horaria"); z && !z->empty()) n.zona = *z;
  if (auto d = entero("dia_cobro")) n.diaCobro = static_cast<int>(*d);
  if (auto d = entero("periodo_inicio")) n.periodo.inicio = static_cast<int>(*d);
  if (auto d = entero("periodo_inicio_anterior")) n.periodo.anterior = static_cast<int>(*d);
  if (auto d = texto("periodo_cambio_desde"); d && !d->empty()) n.periodo.cambioDesde = d;
  if (auto h = texto("cierre_hora"); h && !h->empty()) n.cierreHora = *h;
  if (auto h = texto("cierre_hora_anterior"); h && !h->empty()) n.cierreHoraAnterior = h;
  if (auto m = texto("moneda"); m && !m->empty()) n.moneda = *m;
  if (auto fp = texto("formas_pago")) {
    // Parsing without exceptions makes malformed text a non-array, which leaves the default forms
    // in place.
    auto j = nlohmann::json::parse(*fp, nullptr, false);
    if (j.is_array() && !j.empty()) {
      n.formasPago.clear();
      for (const auto& x : j)
        if (x.is_string()) n.formasPago.push_back(x.get<std::string>());
    }
  }
  for (const auto& col : f->columnas())
    if (col == "pago_sugerido" && !f->nulo(col)) n.pagoSugerido = f->entero(col);  // stored in cents
  return n;
}

}  // namespace libro
