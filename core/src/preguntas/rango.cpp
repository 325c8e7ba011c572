/*
 * Finds the range of dates meant by a question and reports either a range or an error text.
 * Written dates, collected by candidatas, take precedence over named periods; when neither
 * appears, the default range stays. Some periods that cannot be resolved are refused instead of
 * falling back to the default, which would silently answer for another range. Dates are
 * year-month-day texts throughout, so comparing strings compares dates, and the final checks on
 * order and future apply to whatever path set the range.
 */
#include "preguntas/rango.hpp"

#include "calendario/fechas.hpp"
#include "lenguaje/normalizar.hpp"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <vector>

namespace nucleo {

namespace {

// Long names only, for months written without a day; an abbreviation such as "mar" is accepted
// just beside a day number. Both lists are macros so that they can be joined to the raw regex
// literals.
#define MESES_LARGOS "enero|febrero|marzo|abril|mayo|junio|julio|agosto|septiembre|octubre|noviembre|diciembre"
#define MESES "enero|febrero|marzo|abril|mayo|junio|julio|agosto|septiembre|octubre|noviembre|diciembre|" \
              "ene|feb|mar|abr|may|jun|jul|ago|sep|oct|nov|dic"

// Three letters are enough to tell the months apart, so "sep" and "septiembre" both give 9. The 0
// for an unknown name is later rejected by esValida.
int numeroDeMes(const std::string& nombre) {
  static const char* cortos[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
  for (int i = 0; i < 12; ++i)
    if (nombre.compare(0, 3, cortos[i]) == 0) return i + 1;
  return 0;
}

// The zero padding is what makes these texts sort by date.
std::string armarFecha(int y, int m, int d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// Both readers rely on the fixed positions of year-month-day and would throw on a text without
// digits there.
int anioDe(const std::string& fecha) { return std::stoi(fecha.substr(0, 4)); }
int mesDe(const std::string& fecha) { return std::stoi(fecha.substr(5, 2)); }

// Steps back one day from the first of the next month, so the length of the month need not be
// known: for February 2024 that is 2024-03-01 minus one day, 2024-02-29. December moves on to
// January of the next year.
std::string finDeMes(int y, int m) {
  std::string primero = m == 12 ? armarFecha(y + 1, 1, 1) : armarFecha(y, m + 1, 1);
  return sumarDias(primero, -1);
}

// A date as read from the text, not yet checked. An empty anio means that no year was written,
// which the caller fills in.
struct Candidata {
  std::size_t posicion = 0;
  int dia = 0, mes = 0;
  std::optional<int> anio;
};

// Cutting to six digits keeps std::stoi within the range of int. A group that took no part in the
// match gives 0.
int entero(const std::ssub_match& s) { return s.matched ? std::stoi(s.str().substr(0, 6)) : 0; }

// Runs the patterns one after another over the whole text and then restores the order of writing.
// The same day may be listed more than once; the caller compares distinct dates.
std::vector<Candidata> candidatas(const std::string& t) {
  static const std::regex iso(R"(\b(\d{4})-(\d{2})-(\d{2})\b)");
  // Day before month: 3/11 is the third of November.
  static const std::regex barras(R"(\b(\d{1,2})/(\d{1,2})(?:/(\d{4}))?\b)");
  static const std::regex guiones(R"(\b(\d{1,2})-(\d{1,2})-(\d{4})\b)");
  static const std::regex conMes(R"(\b(\d{1,2})\s+(?:de\s+)?()" MESES R"()\b(?:\s+(?:de\s+)?(\d{4})\b)?)");
  // Groups 1 and 2 are the two days; then either 3 and 4 hold a month name and its year, or 5 and
  // 6 a numeric month and its year. Only the first day is taken from here, since the second with
  // its month is also found by conMes or barras.
  static const std::regex entreDias(R"(\b(?:del|de|entre)\s+(?:el\s+)?(\d{1,2})\s+(?:al|a|y)\s+(?:el\s+)?(\d{1,2})\s*(?:(?:de\s+)?()" MESES
                                    R"()\b(?:\s+(?:de\s+)?(\d{4})\b)?|/(\d{1,2})(?:/(\d{4}))?))");
  std::vector<Candidata> r;
  auto recorrer = [&](const std::regex& re, auto leer) {
    for (std::sregex_iterator it(t.begin(), t.end(), re), fin; it != fin; ++it) r.push_back(leer(*it));
  };
  recorrer(iso, [](const std::smatch& m) {
    return Candidata{static_cast<std::size_t>(m.position(0)), entero(m[3]), entero(m[2]), entero(m[1])};
  });
  recorrer(barras, [](const std::smatch& m) {
    Candidata c{static_cast<std::size_t>(m.position(0)), entero(m[1]), entero(m[2]), std::nullopt};
    if (m[3].matched) c.anio = entero(m[3]);
    return c;
  });
  recorrer(guiones, [](const std::smatch& m) {
    return Candidata{static_cast<std::size_t>(m.position(0)), entero(m[1]), entero(m[2]), entero(m[3])};
  });
  recorrer(conMes, [](const std::smatch& m) {
    Candidata c{static_cast<std::size_t>(m.position(0)), entero(m[1]), numeroDeMes(m[2].str()), std::nullopt};
    if (m[3].matched) c.anio = entero(m[3]);
    return c;
  });
  // The first day of "del 3 al 10 de marzo" takes the month (and year) written after the second.
  std::smatch m;
  if (std::regex_search(t, m, entreDias)) {
    Candidata c{static_cast<std::size_t>(m.position(1)), entero(m[1]), 0, std::nullopt};
    if (m[3].matched) {
      c.mes = numeroDeMes(m[3].str());
      if (m[4].matched) c.anio = entero(m[4]);
    } else {
      c.mes = entero(m[5]);
      if (m[6].matched) c.anio = entero(m[6]);
    }
    r.push_back(c);
  }
  // Order of writing decides which date starts the range, and the patterns above added them
  // grouped by format.
  std::stable_sort(r.begin(), r.end(), [](const Candidata& a, const Candidata& b) { return a.posicion < b.posicion; });
  return r;
}

// The numeric limits come first so that armarFecha receives values that fit its format;
// esFechaValida then settles cases such as 30 February.
bool esValida(int y, int m, int d) {
  return y >= 1900 && y <= 2200 && m >= 1 && m <= 12 && d >= 1 && d <= 31 && esFechaValida(armarFecha(y, m, d));
}

// Ends in a space because the note is put directly in front of the answer text.
std::string notaDeAnio(int anio) { return "Para la fecha sin año usé " + std::to_string(anio) + ". "; }

// "quincena" as a period ("la quincena pasada"), not as a payment frequency ("cada quincena").
bool nombraQuincena(const std::string& t) {
  // One mention without "cada " or "por " before it is enough: "pago cada quincena" gives false,
  // "la quincena pasada" true.
  static const std::regex palabra(R"(\bquincena\b)");
  for (std::sregex_iterator it(t.begin(), t.end(), palabra), fin; it != fin; ++it) {
    std::string antes = t.substr(0, static_cast<std::size_t>(it->position(0)));
    bool frecuencia = (antes.size() >= 5 && antes.compare(antes.size() - 5, 5, "cada ") == 0) ||
                      (antes.size() >= 4 && antes.compare(antes.size() - 4, 4, "por ") == 0);
    if (!frecuencia) return true;
  }
  return false;
}

RangoPregunta conError(const char* texto) {
  RangoPregunta r;
  r.error = texto;
  return r;
}

}  // namespace

// The error of the result has to be tested before its range is used, because a refusal returns
// without setting one.
RangoPregunta rangoDePregunta(std::string pregunta, const DatosAnalisis& d, std::optional<RangoConsulta> porOmision) {
  const std::string t = simplificarTexto(pregunta);
  const RangoConsulta omision = porOmision ? *porOmision : historiaCompleta(d);
  const std::string& hoy = d.hoy;
  const int anioActual = anioDe(hoy);
  RangoPregunta r;
  RangoConsulta rango = omision;
  bool conFechas = false;
  static const std::regex palabraSemana("semana");
  static const std::regex palabraAyer(R"(\bayer\b)");
  static const std::regex palabraHoy(R"(\bhoy\b)");
  static const std::regex semanaPasada("semana pasada");
  static const std::regex estaSemana("esta semana");
  static const std::regex esteMes("este mes");
  static const std::regex mesPasado("mes pasado");
  // Patterns are written without accents or ñ because they are tested against t, the output of
  // simplificarTexto.
  static const std::regex esteAnio("este ano");
  static const std::regex anioPasado("ano pasado");
  static const std::regex periodoSinFechas(R"(trimestre|semestre|\bultim[oa]s?\s+(mes|ano))");
  static const std::regex diaSinMes(R"(\b(el|dia)\s+\d{1,2}\b)");
  auto busca = [&](const std::regex& frase) { return std::regex_search(t, frase); };

  std::vector<Candidata> fechas = candidatas(t);
  if (!fechas.empty()) {
    std::set<int> anios;
    for (const auto& c : fechas)
      if (c.anio) anios.insert(*c.anio);
    // A single written year is shared with the dates that lack one: "del 3/11 al 10/11/2025" reads
    // both in 2025. With no year, or with two different ones, the current year is used.
    const int anioSupuesto = anios.size() == 1 ? *anios.begin() : anioActual;
    std::vector<std::string> textos;
    bool sinAnio = false;
    for (auto& c : fechas) {
      if (!c.anio) {
        sinAnio = true;
        c.anio = anioSupuesto;
      }
      // Checked once the year is known, since 29 February depends on it. One impossible date
      // refuses the whole question.
      if (!esValida(*c.anio, c.mes, c.dia)) return conError("Esa fecha no existe. Revisa el día, mes y año.");
      textos.push_back(armarFecha(*c.anio, c.mes, c.dia));
    }
    // Counts distinct dates, so repeating a date in the question is allowed.
    if (std::set<std::string>(textos.begin(), textos.end()).size() > 2)
      return conError("Indica una fecha o un rango con dos fechas por consulta.");
    if (sinAnio) r.nota += notaDeAnio(anioSupuesto);
    conFechas = true;
    if (textos.size() == 1 || std::set<std::string>(textos.begin(), textos.end()).size() == 1) {
      // With the word "semana" a single date stands for the whole collection period that contains
      // it, not for that day.
      if (busca(palabraSemana)) rango = {inicioDePeriodoDe(d, textos.front()), finDePeriodoDe(d, textos.front())};
      else rango = {textos.front(), textos.front()};
    } else {
      // The ends are not swapped when written backwards; the order check at the end rejects "del
      // 10 al 3 de marzo".
      rango = {textos.front(), textos.back()};
    }
  } else {
    static const std::regex ultimos(R"(\bultim[oa]s?\s+(\d+)\s+(dias|semanas|meses))");
    static const std::regex mesCompleto(R"(\b()" MESES_LARGOS R"()\b(?:\s+(?:del?\s+)?(\d{4})\b)?)");
    static const std::regex anioSolo(R"(\b(?:en(?:\s+el\s+ano)?|ano|durante|reporte(?:\s+de)?)\s+(\d{4})\b)");
    const std::string inicioPeriodo = inicioDePeriodoDe(d, hoy);
    const std::string primeroDelMes = hoy.substr(0, 8) + "01";
    std::smatch m;
    // The first phrase that matches decides, so "ayer" wins over a month named in the same
    // question.
    if (busca(palabraAyer)) {
      rango = {sumarDias(hoy, -1), sumarDias(hoy, -1)};
    } else if (busca(palabraHoy)) {
      rango = {hoy, hoy};
    } else if (busca(semanaPasada)) {
      // The day before the current period belongs to the previous one, whose start is then looked
      // up.
      std::string finAnterior = sumarDias(inicioPeriodo, -1);
      rango = {inicioDePeriodoDe(d, finAnterior), finAnterior};
    } else if (busca(estaSemana)) {
      rango = {inicioPeriodo, hoy};
    } else if (busca(esteMes)) {
      // Periods still running end today, as a later end would be refused as a future date.
      rango = {primeroDelMes, hoy};
    } else if (busca(mesPasado)) {
      std::string finAnterior = sumarDias(primeroDelMes, -1);
      rango = {finAnterior.substr(0, 8) + "01", finAnterior};
    } else if (busca(esteAnio)) {
      rango = {armarFecha(anioActual, 1, 1), hoy};
    } else if (busca(anioPasado)) {
      rango = {armarFecha(anioActual - 1, 1, 1), armarFecha(anioActual - 1, 12, 31)};
    } else if (std::regex_search(t, m, ultimos)) {
      const std::string& unidad = m[2].str();
      // Numbers of more than five digits become 0 and fail the next test, so std::stol does not
      // see an overlong text.
      long n = m[1].length() > 5 ? 0 : std::stol(m[1].str());
      if (n < 1 || n > 3660) return conError("Indica un rango de fechas concreto.");
      if (unidad == "dias") {
        // Today is one of the n days: the last 7 days start six days ago.
        rango = {sumarDias(hoy, -static_cast<int>(n - 1)), hoy};
      } else {
        if (unidad == "semanas") {
          // The current week counts as one of the n, so the start moves back n - 1 weeks.
          rango = {sumarDias(inicioPeriodo, -7 * static_cast<int>(n - 1)), hoy};
        } else {
          // Counts months from year zero so that the subtraction crosses years. In February 2026
          // with n = 3, 24312 + 1 - 2 = 24311, which is year 2025 with remainder 11, so the range
          // starts in December 2025.
          long meses = anioActual * 12L + (mesDe(hoy) - 1) - (n - 1);
          rango = {armarFecha(static_cast<int>(meses / 12), static_cast<int>(meses % 12) + 1, 1), hoy};
        }
        r.nota += "Incluye el periodo actual; meses naturales o semanas operativas de la empresa. ";
      }
    } else if (std::regex_search(t, m, mesCompleto)) {
      static const std::regex nombres(R"(\b()" MESES_LARGOS R"()\b)");
      // Only one month can be resolved here; taking the first of several would quietly drop the
      // rest.
      if (std::distance(std::sregex_iterator(t.begin(), t.end(), nombres), std::sregex_iterator()) > 1)
        return conError("Para varios meses indica una fecha de inicio y otra de fin completas.");
      int mes = numeroDeMes(m[1].str());
      int anio = anioActual;
      if (m[2].matched) anio = std::stoi(m[2].str());
      else r.nota += notaDeAnio(anio);
      std::string inicio = armarFecha(anio, mes, 1), fin = finDeMes(anio, mes);
      // The current month is cut at today. A month still to come keeps its real end, so the check
      // for future dates refuses it.
      rango = {inicio, inicio <= hoy && hoy <= fin ? hoy : fin};
    } else if (std::regex_search(t, m, anioSolo) && std::stoi(m[1].str()) >= 1900 && std::stoi(m[1].str()) <= 2199) {
      int anio = std::stoi(m[1].str());
      rango = {armarFecha(anio, 1, 1), anio == anioActual ? hoy : armarFecha(anio, 12, 31)};
    } else if (busca(periodoSinFechas) || nombraQuincena(t)) {
      return conError("Para ese periodo indica inicio y fin concretos, por ejemplo del 1/11/2026 al 22/11/2026.");
    } else if (busca(diaSinMes)) {
      return conError("Falta el mes de la fecha. Por ejemplo: «¿Cuánto pagó el 22 de noviembre de 2026?»");
    }
  }

  // Written dates count as explicit even if they equal the default range; a named period does only
  // when it changes the range.
  r.explicito = conFechas || rango.desde != omision.desde || rango.hasta != omision.hasta;
  if (rango.desde > rango.hasta) return conError("La fecha inicial debe ser anterior o igual a la final.");
  if (rango.desde > hoy || rango.hasta > hoy) {
    RangoPregunta e;
    e.error = "Esa consulta incluye fechas futuras. Los datos están actualizados hasta el " + fechaCorta(hoy) + ".";
    return e;
  }
  r.rango = rango;
  return r;
}

}  // namespace nucleo
