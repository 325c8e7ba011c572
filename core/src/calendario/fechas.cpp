/*
 * Does calendar arithmetic on date texts by turning each one into a day number and back. leer
 * checks and splits the text, diasDesdeCivil and civilDesdeDias convert, and sumarDias, diasEntre
 * and diaSemana build on them. The collection-period functions rest on these in turn. Weekdays run
 * from 0 for Monday to 6 for Sunday. A bad date throws from numeroDeDia, while esFechaValida and
 * fechaCorta answer without throwing.
 */
#include "calendario/fechas.hpp"

#include <cstdio>
#include <stdexcept>

namespace nucleo {

namespace {
// Days from civil and back (proleptic Gregorian calendar).
long diasDesdeCivil(long y, unsigned m, unsigned d) {
  // Years count from March, so January and February belong to the year before and the leap day
  // falls last. 1970-01-01 becomes month 10 of 1969 and comes out as day 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilDesdeDias(long z, long& y, unsigned& m, unsigned& d) {
  z += 719468;
  // The subtraction makes the division round down for negative z; plain division would round
  // toward zero.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool leer(const std::string& f, long& y, unsigned& m, unsigned& d) {
  // Only the first ten characters are read, so a full time stamp passes too.
  if (f.size() < 10 || f[4] != '-' || f[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (f[i] < '0' || f[i] > '9') return false;
  // Digits already checked: read them in place (dates are parsed on every record).
  auto cifra = [&](int i) { return static_cast<unsigned>(f[i] - '0'); };
  y = cifra(0) * 1000 + cifra(1) * 100 + cifra(2) * 10 + cifra(3);
  m = cifra(5) * 10 + cifra(6);
  d = cifra(8) * 10 + cifra(9);
  if (m < 1 || m > 12 || d < 1) return false;
  static const unsigned largo[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= largo[m - 1] + (m == 2 && bisiesto ? 1 : 0);
}

std::string ultimo(const std::string& fecha, int w) {
  // Goes back 0 to 6 days: from a Wednesday (2) to w = 4 it is (2 - 4 + 7) % 7 = 5 days, the
  // Friday before.
  return sumarDias(fecha, -((diaSemana(fecha) - w + 7) % 7));
}
}  // namespace

bool esFechaValida(const std::string& fecha) {
  long y;
  unsigned m, d;
  return leer(fecha, y, m, d);
}

long numeroDeDia(const std::string& fecha) {
  long y;
  unsigned m, d;
  if (!leer(fecha, y, m, d)) throw std::invalid_argument("Fecha no válida: \"" + fecha + "\"");
  return diasDesdeCivil(y, m, d);
}

std::string fechaDeNumero(long dia) {
  long y;
  unsigned m, d;
  civilDesdeDias(dia, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", y, m, d);
  return buf;
}

std::string sumarDias(std::string fecha, int dias) { return fechaDeNumero(numeroDeDia(fecha) + dias); }

int diasEntre(std::string a, std::string b) { return static_cast<int>(numeroDeDia(b) - numeroDeDia(a)); }

int diaSemana(std::string fecha) {
  // 1970-01-01 was a Thursday (3 when Monday is 0).
  long n = numeroDeDia(fecha);
  // n % 7 can be negative before 1970, hence the extra 7: n = -1 gives (-1 + 7 + 3) % 7 = 2, a
  // Wednesday.
  return static_cast<int>(((n % 7) + 7 + 3) % 7);
}

std::string siguienteDiaDeCobro(std::string fecha, int w) {
  return sumarDias(fecha, ((w - diaSemana(fecha)) % 7 + 7) % 7);
}

std::string inicioDelPeriodo(std::string fecha, std::optional<Periodo> regla) {
  Periodo r = regla.value_or(Periodo{});
  std::string d = fecha.substr(0, 10);
  // Days before the change keep the old start weekday. Comparing texts orders the dates because
  // they are zero-padded, year first.
  if (r.cambioDesde && r.anterior && d < r.cambioDesde->substr(0, 10)) return ultimo(d, *r.anterior);
  std::string s = ultimo(d, r.inicio);
  // If the latest start falls before the change, the period starts on the change day itself: with
  // Friday starts and a change on Wednesday 2026-03-11, 2026-03-12 gives 2026-03-11, not Friday
  // 2026-03-06.
  if (r.cambioDesde && s < r.cambioDesde->substr(0, 10)) return r.cambioDesde->substr(0, 10);
  return s;
}

std::string cobroDelPeriodo(std::string fecha, std::optional<int> diaCobro, std::optional<Periodo> regla) {
  return siguienteDiaDeCobro(inicioDelPeriodo(fecha, regla), diaCobro.value_or(DIA_COBRO_POR_OMISION));
}

// A period starting on 4 (Friday) ends on 3 (Thursday).
int ultimoDiaDelPeriodo(int inicio) { return ((inicio + 6) % 7 + 7) % 7; }

std::string fechaCorta(std::optional<std::string> fecha) {
  if (!fecha || fecha->empty()) return "—";
  long y;
  unsigned m, d;
  if (!leer(*fecha, y, m, d)) return "—";
  return std::to_string(d) + " " + mesesCortos()[m - 1] + " " + std::to_string(y);
}

std::vector<std::string> diasSemana() {
  return {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
}

std::vector<std::string> mesesCortos() {
  return {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
}

}  // namespace nucleo
