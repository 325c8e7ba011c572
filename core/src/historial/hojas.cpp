/*
 * Builds the payment history workbooks as sheet XML, for one client or for groups.
 * gruposDeHistorial sorts client ids into named groups; libroHistoriales narrows the data to each
 * group and has hojaHistorial draw its matrix, while libroHistorial draws a single matrix from all
 * it gets. Both first ask the joint calendar for its dates and, when there are none, return a book
 * with just its file name. Dates are compared and cut as text, so they must be year-month-day with
 * leading zeros.
 */
#include "historial/hojas.hpp"

#include "cobranza/lista.hpp"
#include "credito/cobros.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace nucleo {
namespace {

constexpr const char* DECLARACION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const MESES[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO",
                             "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
// Styles of the shared workbook stylesheet (estilosXlsx).
enum Estilo { ENCABEZADO = 1, CENTRADO = 2, TEXTO = 3, NUMERO = 4, DINERO = 5, VACIA = 6, PAGADA = 7, FALTA = 8,
              PENDIENTE = 9, PAUSADA = 10, TITULO = 11 };

std::string mayusculas(std::string t) {
  // ASCII upper case; accented letters of a title stay as written.
  for (auto& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

std::string fila(int n, double alto, const std::string& celdas) {
  return "<row r=\"" + std::to_string(n) + "\" ht=\"" + std::to_string(static_cast<int>(alto)) +
         "\" customHeight=\"1\">" + celdas + "</row>";
}

// The order of the tests decides the cell. A paid instalment wins over the rest, with the word
// Pagó in place of the amount when legadoSinMonto is set. If there are delivery payments, the
// amount is shown beside what became of the instalment, so a missed date keeps both facts. Only
// then do FALTA and PAUSA get their plain cells; other states end as pending.
std::string celdaDeFecha(const std::string& ref, const CeldaHistorial* c) {
  if (!c) return celdaTexto(ref, VACIA, "");
  const std::string monto = montoRedondoHistorial(c->monto);
  if (c->estado == "PAGO") return celdaTexto(ref, PAGADA, c->legadoSinMonto ? "Pagó" : monto);
  if (c->abonosEntrega > 0) {
    if (c->estado == "FALTA") return celdaTexto(ref, FALTA, monto + " · Falta");
    const char* resto = c->estado == "ABONO" ? "Entrega (sin cuota programada)" : c->estado == "PAUSA" ? "Pausa" : "Cuota pendiente";
    return celdaTexto(ref, PENDIENTE, monto + " · " + resto);
  }
  if (c->estado == "FALTA") return celdaTexto(ref, FALTA, "");
  if (c->estado == "PAUSA") return celdaTexto(ref, PAUSADA, "Pausa");
  return celdaTexto(ref, PENDIENTE, "");
}

// The clients keep the order of d.clientes, not that of ids; a repeated id adds no second row and
// an unknown one is ignored.
std::vector<ClienteResumen> deGrupo(const DatosHistorial& d, const std::vector<long long>& ids) {
  std::set<long long> quiero(ids.begin(), ids.end());
  std::vector<ClienteResumen> fuera;
  for (const auto& c : d.clientes)
    if (quiero.count(c.id)) fuera.push_back(c);
  return fuera;
}

}  // namespace

HojaPreparada hojaHistorial(const DatosHistorial& d, std::string nombre, std::string titulo) {
  const auto cc = calendarioConjunto(d.clientes, d.pagos, d.diaCobro, d.periodo, d.desde, d.hasta, d.hoy);
  // Five fixed columns come before the dates, so date j sits at zero-based column 5 + j; letra
  // turns 0 into A and 5 into F. The frozen pane relies on the same five.
  const std::size_t columnas = 5 + cc.fechas.size();
  auto letra = [](std::size_t i) { return letraColumna(static_cast<int>(i) + 1); };
  std::string x = DECLARACION;
  x += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  x += "<sheetViews><sheetView workbookViewId=\"0\" zoomScale=\"85\" zoomScaleNormal=\"85\"><pane xSplit=\"5\" "
       "ySplit=\"3\" topLeftCell=\"F4\" activePane=\"bottomRight\" state=\"frozen\"/></sheetView></sheetViews>";
  x += "<cols>";
  const int anchos[] = {28, 16, 14, 16, 14};
  for (std::size_t i = 0; i < columnas; ++i) {
    const std::string n = std::to_string(i + 1);
    x += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + std::to_string(i < 5 ? anchos[i] : 8) + "\" customWidth=\"1\"/>";
  }
  x += "</cols><sheetData>";
  std::vector<std::string> uniones{"A1:" + letra(columnas - 1) + "1"};
  x += fila(1, 28, celdaTexto("A1", TITULO, titulo.empty() ? "GENERAL" : mayusculas(titulo)));
  const char* fijos[] = {"Nombre", "Inicio Crédito", "Monto", "Semanas de Vida", "Saldo"};
  std::string r2, r3;
  for (std::size_t i = 0; i < 5; ++i) {
    r2 += celdaTexto(letra(i) + "2", ENCABEZADO, fijos[i]);
    r3 += celdaTexto(letra(i) + "3", ENCABEZADO, "");
    uniones.push_back(letra(i) + "2:" + letra(i) + "3");
  }
  // Each turn takes the run of dates j to k that share year and month, so the same month of two
  // years gets two headings. With 2024-01-30, 2024-02-06 and 2024-02-13, the first run is F alone
  // and needs no merge; the second puts FEBRERO in G2 and merges G2:H2. Dates out of order would
  // repeat a month's heading.
  for (std::size_t j = 0; j < cc.fechas.size();) {
    std::size_t k = j;
    while (k + 1 < cc.fechas.size() && cc.fechas[k + 1].substr(0, 7) == cc.fechas[j].substr(0, 7)) ++k;
    for (std::size_t m = j; m <= k; ++m) {
      r2 += celdaTexto(letra(5 + m) + "2", CENTRADO, m == j ? MESES[std::stoi(cc.fechas[j].substr(5, 2)) - 1] : "");
      r3 += celdaNumero(letra(5 + m) + "3", CENTRADO, std::stoi(cc.fechas[m].substr(8, 2)));
    }
    if (k > j) uniones.push_back(letra(5 + j) + "2:" + letra(5 + k) + "2");
    j = k + 1;
  }
  x += fila(2, 24, r2) + fila(3, 22, r3);
  int n = 4;
  for (const auto& c : d.clientes) {
    const std::string r = std::to_string(n);
    std::string celdas = celdaTexto("A" + r, TEXTO, c.nombre) + celdaTexto("B" + r, TEXTO, c.fechaInicioCredito.value_or(""));
    celdas += celdaNumero("C" + r, DINERO, std::round(c.montoInicial));
    // Whole weeks since the credit began: 20 days give 2. A missing start date, or one in the
    // future, gives 0.
    const int semanas = c.fechaInicioCredito && !c.fechaInicioCredito->empty() ? std::max(0, diasEntre(*c.fechaInicioCredito, d.hoy) / 7) : 0;
    celdas += celdaNumero("D" + r, NUMERO, semanas) + celdaNumero("E" + r, DINERO, std::round(c.saldoActual));
    const auto& cal = cc.porCliente.at(std::to_string(c.id));
    for (std::size_t j = 0; j < cc.fechas.size(); ++j) {
      auto it = cal.porFecha.find(cc.fechas[j]);
      celdas += celdaDeFecha(letra(5 + j) + r, it == cal.porFecha.end() ? nullptr : &it->second);
    }
    x += fila(n++, 20, celdas);
  }
  x += "</sheetData><mergeCells count=\"" + std::to_string(uniones.size()) + "\">";
  for (const auto& u : uniones) x += "<mergeCell ref=\"" + u + "\"/>";
  x += "</mergeCells><pageMargins left=\"0.3\" right=\"0.3\" top=\"0.4\" bottom=\"0.4\" header=\"0\" footer=\"0\"/>"
       "<pageSetup paperSize=\"1\" orientation=\"landscape\"/></worksheet>";
  return {nombre, x};
}

// Works in two passes: the first finds the client and date pairs in range that hold a separate
// delivery payment, the second lists each payment of those pairs, ordinary instalments included.
std::optional<HojaPreparada> hojaDesgloseRecibos(const DatosHistorial& d) {
  std::map<long long, const ClienteResumen*> porId;
  for (const auto& c : d.clientes) porId[c.id] = &c;
  // The client-and-date pairs that hold a delivery payment apart from the instalments.
  std::set<std::pair<long long, std::string>> pares;
  for (const auto& p : d.pagos) {
    if (!porId.count(p.clienteId) || !esAbonoDeEntregaAparte(p)) continue;
    const std::string f = fechaDeCobroAtribuida(p, d.diaCobro, d.periodo);
    if (f >= d.desde && f <= d.hasta) pares.insert({p.clienteId, f});
  }
  if (pares.empty()) return std::nullopt;
  HojaXlsx h;
  h.nombre = "Desglose de recibos";
  h.titulo = "Desglose: importes ya incluidos en la matriz";
  h.encabezados = {"Cliente", "Folio", "Periodo de cobro", "Tipo", "Cobro que cubrió / registro", "Recepción real", "Importe", "Registro ID"};
  h.dinero = {6};
  for (const auto& p : d.pagos) {
    if (!porId.count(p.clienteId)) continue;
    // The date must be worked out just as in the first pass, or the pair would not be found. The
    // range needs no second test, because the pairs already passed it.
    const std::string f = fechaDeCobroAtribuida(p, d.diaCobro, d.periodo);
    if (!pares.count({p.clienteId, f})) continue;
    h.filas.push_back(Json::array({porId[p.clienteId]->nombre, p.clienteId, f, p.abonoInicial ? "Abono al entregar" : p.estado, p.fecha,
                                   p.fechaRecepcion.value_or("No consta"), p.montoAbonado, p.id}));
  }
  return HojaPreparada{h.nombre, hojaTabla(h)};
}

// Works byte by byte. In the C locale each run of other bytes becomes one underscore, so a letter
// of two UTF-8 bytes leaves a single one: Peña 2 gives Pe_a_2. Underscores already in the name are
// all kept.
std::string archivoHistorialCliente(std::string nombre, std::string fin) {
  std::string limpio;
  bool enTramo = false;
  for (unsigned char c : nombre) {
    const bool vale = std::isalnum(c) || c == '_' || c == '-';
    if (vale) limpio += static_cast<char>(c);
    else if (!enTramo) limpio += '_';
    enTramo = !vale;
  }
  return "historial_" + limpio + "_" + fin + ".xlsx";
}

std::string archivoHistoriales(std::string inicio, std::string fin) {
  return "historiales_clasificaciones_" + inicio + "_a_" + fin + ".xlsx";
}

namespace {
bool sinFechas(const DatosHistorial& d) {
  return calendarioConjunto(d.clientes, d.pagos, d.diaCobro, d.periodo, d.desde, d.hasta, d.hoy).fechas.empty();
}
}  // namespace

LibroHistorial libroHistorial(const DatosHistorial& d) {
  LibroHistorial l;
  l.archivo = archivoHistorialCliente(d.clientes.empty() ? "" : d.clientes.front().nombre, d.hasta);
  if (sinFechas(d)) {
    l.vacio = true;
    return l;
  }
  l.hojas.push_back(hojaHistorial(d, "Historial_Rango", d.clientes.empty() ? "" : d.clientes.front().nombre));
  if (auto h = hojaDesgloseRecibos(d)) l.hojas.push_back(*h);
  return l;
}

std::vector<GrupoHistorial> gruposDeHistorial(const std::vector<ClienteResumen>& clientes,
                                              const std::vector<Clasificacion>& clasificaciones,
                                              std::optional<long long> clasificacionId) {
  std::vector<GrupoHistorial> g;
  auto ids = [&](auto&& si) {
    std::vector<long long> v;
    for (const auto& c : clientes)
      if (si(c)) v.push_back(c.id);
    return v;
  };
  // The id only picks the sheet's name, General when no classification has it. Every client passed
  // in goes on the sheet, so the caller must have filtered them.
  if (clasificacionId) {
    std::string nombre = "General";
    for (const auto& k : clasificaciones)
      if (k.id == *clasificacionId) nombre = k.nombre;
    g.push_back({nombre, ids([](const ClienteResumen&) { return true; })});
    return g;
  }
  auto enCartera = [](const ClienteResumen& c) { return c.estadoCredito != "Buro" && c.estadoCredito != "Liquidado"; };
  g.push_back({"General", ids(enCartera)});
  // General is taken from the start, so a classification of that name adds no second sheet.
  std::set<std::string> vistos{"general"};
  for (const auto& k : clasificaciones) {
    const std::string clave = normalizarBusqueda(k.nombre);
    if (!vistos.insert(clave).second) continue;
    // Every classification spelled this way (ignoring case) goes on one sheet.
    std::set<long long> mismas;
    // With ids 3 Norte and 7 norte, the first adds a sheet named Norte for the clients of both,
    // and the second is then skipped through vistos.
    for (const auto& o : clasificaciones)
      if (normalizarBusqueda(o.nombre) == clave) mismas.insert(o.id);
    g.push_back({k.nombre, ids([&](const ClienteResumen& c) { return enCartera(c) && c.clasificacionId && mismas.count(*c.clasificacionId); })});
  }
  g.push_back({"Buró", ids([](const ClienteResumen& c) { return c.estadoCredito == "Buro"; })});
  g.push_back({"Liquidados", ids([](const ClienteResumen& c) { return c.estadoCredito == "Liquidado"; })});
  return g;
}

LibroHistorial libroHistoriales(const DatosHistorial& d, const std::vector<GrupoHistorial>& grupos) {
  LibroHistorial l;
  l.archivo = archivoHistoriales(d.desde, d.hasta);
  if (sinFechas(d)) {
    l.vacio = true;
    return l;
  }
  std::vector<std::string> usados;
  for (const auto& g : grupos) {
    // Only the clients are narrowed; payments, range and today stay whole, and the sheet's
    // calendar is computed for its own group. A group without clients still gets its sheet.
    DatosHistorial parte = d;
    parte.clientes = deGrupo(d, g.clientes);
    // Sheet names must be unique in a workbook, so each one is recorded before the next is chosen;
    // the title inside the sheet keeps the group's own name.
    const std::string nombre = nombreHojaUnico(g.nombre, usados);
    usados.push_back(nombre);
    l.hojas.push_back(hojaHistorial(parte, nombre, g.nombre));
  }
  // Built from d, not from the groups, so a client on two sheets has its receipts listed once.
  if (auto h = hojaDesgloseRecibos(d)) l.hojas.push_back(*h);
  return l;
}

}  // namespace nucleo
