/*
 * Turns late clients into display-ready values: texts, links, colour buckets, bar widths and sheet
 * rows. Weeks late drive the buckets, tabs and filters, while montoAtraso supplies the money that
 * the ranking and the distribution use. The distribution sums in whole cents and goes back to
 * pesos-and-cents doubles only for its results. The workbook filters the clients once per sheet
 * with coincideSemanas and hands each subset to filasAtrasados, which reuses the period words and
 * the follow-up line. No state is kept between calls.
 */
#include "atrasados/reglas.hpp"

#include "calendario/fechas.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>

namespace nucleo {

namespace {
// Rounds halves upwards, so 2.5 gives 3 and -2.5 gives -2.
int redondo(double x) { return static_cast<int>(std::floor(x + 0.5)); }

// Drops spaces, dashes, brackets and other characters. With conMas a "+" is kept wherever it
// stands, and an absent text gives an empty string.
std::string soloDigitos(const std::optional<std::string>& t, bool conMas) {
  std::string s;
  if (!t) return s;
  for (char c : *t)
    if ((c >= '0' && c <= '9') || (conMas && c == '+')) s += c;
  return s;
}

// An amount as a plain number: "250", "250.5", "1234.56".
std::string numeroPlano(double x) {
  // Splitting whole cents avoids stray binary decimals. For 1234.5, 123450 cents give "1234" and a
  // rest of 50, so ".50" is added and loses its last zero. A rest of 5 needs the padding zero to
  // read ".05" instead of ".5".
  const long long c = aCentavos(x);
  std::string t = std::to_string(std::llabs(c) / 100);
  const long long resto = std::llabs(c) % 100;
  if (resto) {
    t += "." + std::string(resto < 10 ? "0" : "") + std::to_string(resto);
    if (t.back() == '0') t.pop_back();
  }
  return (c < 0 ? "-" : "") + t;
}

const char* const COLORES[] = {"sky", "amber", "orange", "purple", "red"};
}  // namespace

std::string periodosEnPalabras(int cantidad, std::string frecuencia) {
  const bool uno = cantidad == 1;
  std::string palabra;
  if (frecuencia == "Quincenal") palabra = uno ? "quincena" : "quincenas";
  else if (frecuencia == "Mensual") palabra = uno ? "mes" : "meses";
  else palabra = uno ? "semana" : "semanas";
  return std::to_string(cantidad) + " " + palabra;
}

bool atendidoHoy(const Atrasado& c, std::string hoy) {
  if (c.atendido_hoy) return *c.atendido_hoy;
  // Only the first ten characters are compared, so the follow-up's date may carry a clock time,
  // but hoy must be a bare date in the same format.
  if (!c.gestion || !c.gestion->fecha || c.gestion->fecha->substr(0, 10) != hoy) return false;
  const auto& t = c.gestion->tipo;
  return t == "Visita" || t == "Llamada" || t == "WhatsApp";
}

std::string enlaceTelefono(std::optional<std::string> telefono) {
  const std::string s = soloDigitos(telefono, true);
  return s.size() >= 7 ? "tel:" + s : "tel:";
}

std::string enlaceWhatsApp(std::optional<std::string> telefono, std::optional<std::string> codigoPais) {
  const std::string d = soloDigitos(telefono, false);
  if (d.size() < 7) return "whatsapp://";
  // Eleven or more digits are taken to include the country code. With "+52" as codigoPais, ten
  // digits get "52" in front; without a code they go out as they are.
  if (d.size() > 10) return "https://wa.me/" + d;
  return "https://wa.me/" + soloDigitos(codigoPais, false) + d;
}

std::string nombreDeTipoGestion(std::string tipo) { return tipo == "Visita" ? "Visitado" : tipo; }

std::string textoGestion(std::optional<GestionCobro> g) {
  if (!g || g->tipo.empty()) return "";
  std::string t = nombreDeTipoGestion(g->tipo) + " " + fechaCorta(g->fecha);
  if (g->usuario && !g->usuario->empty()) t += " (" + *g->usuario + ")";
  if (g->nota && !g->nota->empty()) t += " · " + *g->nota;
  if (g->compromiso && !g->compromiso->empty()) t += " · promete pagar el " + fechaCorta(g->compromiso);
  return t;
}

Cubeta cubetaDeGestion(int semanas) {
  // Zero or negative weeks match none of the tests and fall to index 4, unlike cubetaDeAtraso,
  // which puts them at index 0.
  int i = semanas == 1 ? 0 : semanas == 2 ? 1 : semanas == 3 ? 2 : (semanas == 4 || semanas == 5) ? 3 : 4;
  const char* const ETIQUETAS[] = {"1 sem", "2 sem", "3 sem", "4-5 sem", "6+ sem"};
  return {i, ETIQUETAS[i], COLORES[i]};
}

Cubeta cubetaDeAtraso(int semanas) {
  int i = semanas <= 1 ? 0 : semanas >= 5 ? 4 : semanas - 1;
  const char* const ETIQUETAS[] = {"1 sem", "2 sem", "3 sem", "4 sem", "5+ sem"};
  return {i, ETIQUETAS[i], COLORES[i]};
}

std::vector<OpcionSemanas> opcionesSemanas() {
  return {{"todos", "Todos", "Todos"}, {"1", "1 semana", "1 s"},  {"2", "2 semanas", "2 s"},
          {"3", "3 semanas", "3 s"},   {"4", "4 semanas", "4 s"}, {"5", "5 o más sem", "5+ s"}};
}

bool coincideSemanas(std::string clave, int semanas) {
  if (clave == "todos") return true;
  if (clave == "5") return semanas >= 5;
  // The size test comes first so that clave[0] is read only from a one-character key. A key
  // outside the known ones matches no client.
  return clave.size() == 1 && clave[0] >= '1' && clave[0] <= '4' && semanas == clave[0] - '0';
}

std::vector<PestanaAtraso> pestanasAtraso() {
  return {{1, "1 sem", "exactamente 1 semana de atraso", "sky"},
          {2, "2 sem", "exactamente 2 semanas de atraso", "amber"},
          {3, "3 sem", "exactamente 3 semanas de atraso", "orange"},
          {4, "4 sem", "exactamente 4 semanas de atraso", "purple"},
          {5, "5+ sem", "5 o más semanas de atraso", "red"}};
}

bool enPestanaAtraso(int pestana, int semanas) { return pestana == 5 ? semanas >= 5 : semanas == pestana; }

DistribucionAtraso distribucionAtraso(const std::vector<Atrasado>& clientes) {
  DistribucionAtraso d;
  long long centavos[5] = {0, 0, 0, 0, 0};
  long long total = 0;
  for (const auto& c : clientes) {
    const long long m = aCentavos(montoAtraso(c).monto);
    // The total takes every client, also one with fewer than 1 week, which gets no segment; the
    // widths can then add up to less than 100.
    total += m;
    // Exact counts of weeks; the last bucket holds 5 or more.
    if (c.semanas >= 1) centavos[std::min(c.semanas, 5) - 1] += m;
  }
  d.total = deCentavos(total);
  // Leaving here also keeps the division by d.total below from meeting a zero.
  if (total <= 0) return d;
  for (int i = 0; i < 5; ++i) {
    if (centavos[i] <= 0) continue;
    const double monto = deCentavos(centavos[i]);
    // Position i stands for i + 1 weeks, so index 4 asks for the bucket of 5 or more. A segment of
    // 1 in a total of 1000 rounds to 0 percent and is raised to 2 to stay visible, so the widths
    // can also pass 100.
    d.segmentos.push_back({cubetaDeAtraso(i + 1), monto, std::max(2, redondo(monto / d.total * 100))});
  }
  return d;
}

int anchoDeBarra(double monto, double mayor, int minimo) {
  // The floor of 1 under mayor prevents a division by zero when no row has money.
  return std::max(minimo, redondo(monto / std::max(1.0, mayor) * 100));
}

std::vector<Atrasado> ordenarAtrasados(std::vector<Atrasado> clientes) {
  // The stable sort keeps clients equal in both amount and weeks in the order they came, so the
  // list does not shuffle between calls.
  std::stable_sort(clientes.begin(), clientes.end(), [](const Atrasado& a, const Atrasado& b) {
    const double ma = montoAtraso(a).monto, mb = montoAtraso(b).monto;
    if (ma != mb) return ma > mb;
    return a.semanas > b.semanas;
  });
  return clientes;
}

HojaAtrasados filasAtrasados(const std::vector<Atrasado>& clientes, std::string nombre,
                             std::optional<std::string> titulo) {
  HojaAtrasados h;
  h.nombre = std::move(nombre);
  h.titulo = std::move(titulo);
  // One client with a date is enough to change the heading of the whole sheet, while each row
  // below picks its text from its own date.
  const bool conCobro =
      std::any_of(clientes.begin(), clientes.end(), [](const Atrasado& c) { return c.fecha_cobro.has_value(); });
  h.encabezados = {"Cliente",  "Teléfono", "Dirección", conCobro ? "Cobro pendiente" : "Atraso", "Atraso registrado",
                   "Saldo",    "Último pago", "Última gestión"};
  // Zero-based columns holding money, "Atraso registrado" and "Saldo". They must move along with
  // the headings and with the order of the row arrays below.
  h.dinero = {4, 5};
  for (const auto& c : clientes) {
    const std::string atraso = c.fecha_cobro ? "Cobro " + *c.fecha_cobro + " · " + c.estado_cobro.value_or("")
                                             : periodosEnPalabras(c.semanas, c.frecuencia);
    const std::string ultimo =
        c.ultimo_pago ? *c.ultimo_pago + " (" + numeroPlano(c.ultimo_pago_monto) + ")" : "Nunca";
    h.filas.push_back(Json::array({c.nombre, c.telefono.value_or(""), c.direccion.value_or(""), atraso,
                                   redondear(c.atraso), redondear(c.saldo), ultimo, textoGestion(c.gestion)}));
  }
  return h;
}

std::vector<HojaAtrasados> libroAtrasados(const std::vector<Atrasado>& clientes) {
  struct Hoja {
    const char* nombre;
    const char* titulo;
    const char* clave;
  };
  // Each clave must be one that coincideSemanas knows, or its sheet stays without rows.
  const Hoja hojas[] = {{"Todos", "ATRASADOS · TODOS", "todos"},
                        {"1 semana", "ATRASADOS · 1 SEMANA", "1"},
                        {"2 semanas", "ATRASADOS · 2 SEMANAS", "2"},
                        {"3 semanas", "ATRASADOS · 3 SEMANAS", "3"},
                        {"4 semanas", "ATRASADOS · 4 SEMANAS", "4"},
                        {"5 o más semanas", "ATRASADOS · 5 O MÁS SEMANAS", "5"}};
  std::vector<HojaAtrasados> libro;
  for (const auto& h : hojas) {
    std::vector<Atrasado> de;
    for (const auto& c : clientes)
      if (coincideSemanas(h.clave, c.semanas)) de.push_back(c);
    libro.push_back(filasAtrasados(de, h.nombre, std::string(h.titulo)));
  }
  return libro;
}

}  // namespace nucleo
