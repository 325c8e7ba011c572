#include "credito/cobros.hpp"

#include "dinero/moneda.hpp"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string_view>

namespace nucleo {

bool estaAnulado(const RegistroPago& r) { return r.anulado || r.anuladoEn.has_value(); }

bool esAbonoDeEntregaAparte(const RegistroPago& r) { return r.abonoInicial && !r.cubrePrimerCobro; }

namespace {
// Lower-casing never turns a non-ASCII letter into one of these ASCII prefixes, so the
// prefix is compared on ASCII case alone.
bool empiezaCon(const std::string& estado, std::string_view prefijo) {
  if (estado.size() < prefijo.size()) return false;
  for (std::size_t i = 0; i < prefijo.size(); ++i) {
    char c = estado[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefijo[i]) return false;
  }
  return true;
}
}  // namespace

bool esPago(std::string estado) { return empiezaCon(estado, "pag"); }

bool esFalta(std::string estado) { return empiezaCon(estado, "falt"); }

bool cuentaComoCobro(const RegistroPago& registro) { return !esAbonoDeEntregaAparte(registro); }

double sumaPagada(const std::vector<RegistroPago>& registros) {
  // Summed in cents so that many records never drift from the shown total.
  long long centavos = 0;
  for (const auto& r : registros)
    if (!estaAnulado(r) && esPago(r.estado)) centavos += aCentavos(r.montoAbonado);
  return deCentavos(centavos);
}

std::string fechaDeCobroAtribuida(const RegistroPago& registro, std::optional<int> diaCobro,
                                  std::optional<Periodo> periodo) {
  if (!esAbonoDeEntregaAparte(registro)) return registro.fecha;
  const std::string& recibido =
      registro.fechaRecepcion && !registro.fechaRecepcion->empty() ? *registro.fechaRecepcion : registro.fecha;
  return cobroDelPeriodo(recibido, diaCobro, periodo);
}

namespace {
// The first ten bytes of a date text as two integers that order as the text does.
struct ClaveDeFecha {
  std::uint64_t alto = 0;
  std::uint16_t bajo = 0;
  explicit ClaveDeFecha(const std::string& f) {
    for (std::size_t i = 0; i < 8; ++i) alto = alto << 8 | (i < f.size() ? static_cast<unsigned char>(f[i]) : 0);
    for (std::size_t i = 8; i < 10; ++i)
      bajo = static_cast<std::uint16_t>(bajo << 8 | (i < f.size() ? static_cast<unsigned char>(f[i]) : 0));
  }
  auto operator<=>(const ClaveDeFecha&) const = default;
};
}  // namespace

std::vector<const RegistroPago*> cobrosPorFecha(const std::vector<RegistroPago>& registros) {
  struct Candidato {
    ClaveDeFecha fecha;
    const RegistroPago* registro;
  };
  std::vector<Candidato> v;
  v.reserve(registros.size());
  for (const auto& r : registros)
    if (!estaAnulado(r) && cuentaComoCobro(r)) v.push_back({ClaveDeFecha(r.fecha), &r});
  // Newest date first and, within a date, the greatest id first; then one per date. A
  // history read in the file's order is already so, and is not sorted again.
  const auto antes = [](const Candidato& a, const Candidato& b) {
    return a.fecha != b.fecha ? a.fecha > b.fecha : a.registro->id > b.registro->id;
  };
  if (!std::is_sorted(v.begin(), v.end(), antes)) std::sort(v.begin(), v.end(), antes);
  std::vector<const RegistroPago*> r;
  r.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    if (i == 0 || v[i].fecha != v[i - 1].fecha) r.push_back(v[i].registro);
  return r;
}

std::vector<RegistroPago> cobrosDelCalendario(const std::vector<RegistroPago>& registros) {
  std::vector<RegistroPago> resultado;
  auto v = cobrosPorFecha(registros);
  resultado.reserve(v.size());
  for (const auto* r : v) resultado.push_back(*r);
  return resultado;
}

}  // namespace nucleo
